/*
 * Stores a lightweight pane's state and turns its changes of text, rectangle and visibility into a
 * redraw of an ancestor, since the pane has no native element to invalidate.
 */
#include "VelUI/Controls/VelUIPaneLightweightImp.h"
#include "VelUI/Core/VelUIPane.h"

namespace VelUI {

VelUIPaneLightweightImp::VelUIPaneLightweightImp(VelUIPane& pane) : VelUIPaneImp(pane) {}

VelUIPaneLightweightImp::~VelUIPaneLightweightImp() = default;

void VelUIPaneLightweightImp::SetText(const Uni16String& text)
{
  mText = text;
  InvalidateRect(nullptr);
}

void VelUIPaneLightweightImp::SetControlRectangle(const VelSys::TemplateRectangle<int>&) { InvalidateRect(nullptr); }

void VelUIPaneLightweightImp::RemoveSubPane(VelUIPane*) {}

void VelUIPaneLightweightImp::InvalidateRect(const VelSys::TemplateRectangle<int>*)
{
  // The walk starts at the pane itself and passes nested lightweight panes, so a pane inside a
  // lightweight container still reaches the native pane around both. If no such ancestor exists,
  // nothing is redrawn.
  for (VelUIPane* pane = &GetPane(); pane; pane = pane->GetParent()) {
    if (!IsPaneLightweight(*pane)) {
      pane->Invalidate();
      return;
    }
  }
}

void VelUIPaneLightweightImp::SetVisible(bool visible)
{
  mVisible = visible;
  InvalidateRect(nullptr);
}

} // namespace VelUI
