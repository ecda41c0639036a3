/*
 * Builds the list control from a scroll view, a frame that draws the rows and a header that keeps
 * the columns. The constructor links them: the frame gets both scroll bars and the header to
 * listen to, and the scroll view gets the frame as its viewport. Hiding the header takes it out of
 * the scroll view but not from the frame, which goes on reading columns and sort order from it.
 */
#include "VelUI/Controls/VelUIPaneListView.h"
#include "VelUI/Models/VelUIPlatformListSelector.h"
#include "VelUI/Models/VelUISingleListSelector.h"
#include "VelSys/FourCharCode.h"
#include <algorithm>

namespace VelUI {

VelUIPaneListView::VelUIPaneListView(VelUIPane* parent, unsigned int id) : VelUIPaneScrollView(parent, id)
{
  mFrame = new VelUIPaneListViewFrame(this);
  mHeader = new VelUIPaneListHeader(this, 0);
  mHeader->SetResizePolicy(VelUIPaneListHeader::kProportional);
  mFrame->SetVerticalScrollBar(GetVerticalScrollBar());
  mFrame->SetHorizontalScrollBar(GetHorizontalScrollBar());
  mFrame->SetHeader(mHeader);
  SetViewport(mFrame, false);
  SetHeader(mHeader);
  SetHorizontalScrollBarPolicy(kPolicyNever);
  // Must follow SetHeader on the frame, which makes header columns only once it has a header.
  mFrame->SetNumberOfColumns(1);
  if (mHeader->IsVisible()) {
    mHeader->Hide();
    SetHeader(nullptr);
    UpdateGeometry();
  }
}

VelUIPaneListView::~VelUIPaneListView()
{
  // The header goes before the frame with the children: the frame must not hear it then.
  mFrame->SetHeader(nullptr);
  mFrame->SetVerticalScrollBar(nullptr);
  mFrame->SetHorizontalScrollBar(nullptr);
}

unsigned int VelUIPaneListView::GetClassID() const { return VelSys::FourCC("lstv"); }

void VelUIPaneListView::SetShowHeader(bool show)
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

void VelUIPaneListView::SetSelectionMode(int mode)
{
  if (mode == kSelectionSingle)
    mFrame->SetSelector(new VelUISingleListSelector(mFrame->GetSelection()));
  else if (mode == kSelectionMultiple)
    mFrame->SetSelector(new VelUIPlatformListSelector(mFrame->GetSelection()));
  else
    mFrame->SetSelector(nullptr);
}

int VelUIPaneListView::GetDesiredColumnWidth(int column)
{
  return std::max(mFrame->GetDesiredColumnWidth(column), mHeader->GetDesiredColumnWidth(column));
}

int VelUIPaneListView::GetIndex(const VelSys::TemplatePoint<double>& point, bool within) const
{
  const Rectangle& bounds = mFrame->GetLocalBounds();
  if (within && (point.v < bounds.top || point.v > bounds.bottom || point.h < bounds.left || point.h > bounds.right))
    return -1;
  // The frame counts rows from its own top edge: with bounds.top 24, a point at 60 is passed on as
  // 36.
  return mFrame->GetIndex({point.v - bounds.top, point.h - bounds.left});
}

void VelUIPaneListView::SetAcceptDropsSelf(bool accept) { mFrame->SetAcceptDrops(accept); }

bool VelUIPaneListView::IsAcceptingDropsSelf() const { return mFrame->IsAcceptingDrops(); }

} // namespace VelUI
