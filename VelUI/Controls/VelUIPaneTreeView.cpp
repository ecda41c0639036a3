/*
 * Joins a tree view frame and a column header inside a scroll view: the frame gets the header and
 * both scroll bars, and the scroll view gets the frame as its viewport. Showing or hiding the
 * header changes only the scroll view's side; the frame keeps its pointer until the destructor
 * cuts the links. Messages about opened and closed nodes pass from the frame through
 * ListenToMessageSelf to the tree view's own listeners.
 */
#include "VelUI/Controls/VelUIPaneTreeView.h"
#include "VelUI/Controls/VelUITreeSelectors.h"
#include "VelSys/FourCharCode.h"
#include <algorithm>

namespace VelUI {

VelUIPaneTreeView::VelUIPaneTreeView(VelUIPane* parent, unsigned int id) : VelUIPaneScrollView(parent, id)
{
  mFrame = new VelUIPaneTreeViewFrame(this);
  mHeader = new VelUIPaneListHeader(this, 0);
  mHeader->SetResizePolicy(VelUIPaneListHeader::kProportional);
  mFrame->SetVerticalScrollBar(GetVerticalScrollBar());
  mFrame->SetHorizontalScrollBar(GetHorizontalScrollBar());
  mFrame->SetHeader(mHeader);
  SetViewport(mFrame, false);
  SetHeader(mHeader);
  SetHorizontalScrollBarPolicy(kPolicyNever);
  mFrame->SetNumberOfColumns(1);
  if (mHeader->IsVisible()) {
    mHeader->Hide();
    SetHeader(nullptr);
    UpdateGeometry();
  }
  mFrame->AddListener(this);
}

VelUIPaneTreeView::~VelUIPaneTreeView()
{
  // The header and bars may go before the frame with the children: the frame must not hear them.
  mFrame->SetHeader(nullptr);
  mFrame->SetVerticalScrollBar(nullptr);
  mFrame->SetHorizontalScrollBar(nullptr);
}

unsigned int VelUIPaneTreeView::GetClassID() const { return VelSys::FourCC("trev"); }

void VelUIPaneTreeView::SetShowHeader(bool show)
{
  if (mHeader->IsVisible() == show)
    return;
  if (show) {
    mHeader->Show();
    SetHeader(mHeader);
  } else {
    mHeader->Hide();
    SetHeader(nullptr);
  }
  UpdateGeometry();
}

void VelUIPaneTreeView::SetSelectionMode(int mode)
{
  // Building each selector on the frame's existing selection object is what keeps the selection
  // across a change of mode.
  if (mode == kSelectionSingle)
    mFrame->SetSelector(new VelUISingleTreeSelector(mFrame->GetSelection()));
  else if (mode == kSelectionMultiple)
    mFrame->SetSelector(new VelUIPlatformTreeSelector(mFrame->GetSelection()));
  else
    mFrame->SetSelector(nullptr);
}

int VelUIPaneTreeView::GetDesiredColumnWidth(int column)
{
  return std::max(mFrame->GetDesiredColumnWidth(column), mHeader->GetDesiredColumnWidth(column));
}

VelUITreePath VelUIPaneTreeView::GetPath(const VelSys::TemplatePoint<double>& point, bool clip) const
{
  const Rectangle& bounds = mFrame->GetLocalBounds();
  if (clip && (point.v < bounds.top || point.v > bounds.bottom || point.h < bounds.left || point.h > bounds.right)) {
    VelUITreePath none;
    none.SetInvalid();
    return none;
  }
  // The frame takes a point counted from its own corner, v first: with bounds.top at 20, a v of 50
  // becomes 30. Without clip, points outside the frame get here too and may turn negative.
  return mFrame->GetPath({point.v - bounds.top, point.h - bounds.left});
}

bool VelUIPaneTreeView::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                            VelSys::BroadcastParameter* parameter)
{
  if (sender == mFrame && (message == kTreeNodeExpandedMessage || message == kTreeNodeCollapsedMessage))
    DoSendMessage(message, parameter);
  // Runs for the forwarded messages as well, so the base class still sees everything.
  return VelUIPaneScrollView::ListenToMessageSelf(sender, message, parameter);
}

void VelUIPaneTreeView::SetAcceptDropsSelf(bool accept) { mFrame->SetAcceptDrops(accept); }

bool VelUIPaneTreeView::IsAcceptingDropsSelf() const { return mFrame->IsAcceptingDrops(); }

void RevealItem(VelUIPaneTreeView* view, const VelUITreePath& path)
{
  if (!view || !path.IsValid())
    return;
  // Goes upward on a copy of the path: from depth 3 it expands the nodes at depths 3, 2 and 1,
  // then stops at the root's depth 0.
  for (VelUITreePath node = path; node.GetDepth() > 0; node.ToParent())
    view->GetFrame()->SetExpanded(node, true);
}

} // namespace VelUI
