#include "VelUI/Controls/VelUIDrawingBase.h"
#include "VelUI/Core/VelUIPane.h"

namespace VelUI {

namespace {

struct Paint {
  const VelUIPane* pane;
  VelUIDrawingBase* context;
};

// The panes being painted, innermost last. Main thread only, as all drawing.
std::vector<Paint>& Paints()
{
  static std::vector<Paint> paints;
  return paints;
}

// The pane whose context a pane draws into: itself, or its nearest ancestor with a native element.
const VelUIPane* PaintedPaneOf(const VelUIPane* pane)
{
  while (pane && IsPaneLightweight(*pane))
    pane = pane->GetParent();
  return pane;
}

} // namespace

VelUIDrawingBase::~VelUIDrawingBase() = default;

VelUIPaintScope::VelUIPaintScope(const VelUIPane& pane, VelUIDrawingBase& context)
{
  Paints().push_back({&pane, &context});
}

VelUIPaintScope::~VelUIPaintScope() { Paints().pop_back(); }

VelUIDrawing::VelUIDrawing(const VelUIPane* pane, OriginLocation)
{
  const VelUIPane* painted = pane ? PaintedPaneOf(pane) : nullptr;
  if (!painted)
    return;
  const std::vector<Paint>& paints = Paints();
  for (auto paint = paints.rbegin(); paint != paints.rend(); ++paint) {
    if (paint->pane == painted) {
      mContext = paint->context;
      break;
    }
  }
  if (!mContext)
    return;
  mContext->Save();
  if (painted != pane) {
    const auto& from = painted->GetWindowBounds();
    const auto& to = pane->GetWindowBounds();
    mContext->Translate(to.left - from.left, to.top - from.top);
  }
}

VelUIDrawing::~VelUIDrawing()
{
  if (mContext)
    mContext->Restore();
}

void VelUIDrawing::Save()
{
  if (mContext)
    mContext->Save();
}

void VelUIDrawing::Restore()
{
  if (mContext)
    mContext->Restore();
}

void VelUIDrawing::Translate(double horizontal, double vertical)
{
  if (mContext)
    mContext->Translate(horizontal, vertical);
}

void VelUIDrawing::SetFillColor(const VelUIRGBColor& color, double alpha)
{
  if (mContext)
    mContext->SetFillColor(color, alpha);
}

void VelUIDrawing::FillRectangle(const VelSys::TemplateRectangle<int>& rectangle)
{
  if (mContext)
    mContext->FillRectangle(rectangle);
}

void VelUIDrawing::DrawListBoxFrame(const VelSys::TemplateRectangle<int>& frame, bool active)
{
  if (mContext)
    mContext->DrawListBoxFrame(frame, active);
}

} // namespace VelUI
