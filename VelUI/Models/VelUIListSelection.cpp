/*
 * Keeps the selected set, lead and anchor consistent and broadcasts changes to them. Row shifts
 * run between a suspend and a resume, so they nest inside a caller's own suspension. Each suspend
 * needs its matching resume.
 */
#include "VelUI/Models/VelUIListSelection.h"

#include "VelUI/Models/VelUIListModel.h"

namespace VelUI {

void VelUIListSelection::NotifySelectionChanged() const
{
  if (mSuspension.IsNotifying())
    DoSendMessage(kListSelectionChangedMessage);
}

void VelUIListSelection::Clear()
{
  mLeadIndex = -1;
  mAnchorIndex = -1;
  mSelected.clear();
  NotifySelectionChanged();
}

void VelUIListSelection::SetSelected(int index, bool selected)
{
  if (selected) {
    if (!mSelected.insert(index).second)
      return;
    mAnchorIndex = index;
    mLeadIndex = index;
  } else {
    if (mSelected.erase(index) == 0)
      return;
    // The lead is settled first because the anchor may copy it: deselecting 4 when both are 4
    // leaves both at -1.
    if (mLeadIndex == index)
      mLeadIndex = -1;
    if (mAnchorIndex == index)
      mAnchorIndex = mLeadIndex;
  }
  NotifySelectionChanged();
}

void VelUIListSelection::SuspendNotifications()
{
  mSuspension.Suspend(mSelected);
}

void VelUIListSelection::ResumeNotifications()
{
  if (mSuspension.Resume(mSelected))
    DoSendMessage(kListSelectionChangedMessage);
}

void VelUIListSelection::InsertIndices(int first, int last)
{
  if (last < first)
    return;
  SuspendNotifications();
  // The qualifier is required, since the member of the same name hides the free function.
  VelUI::InsertIndices(mSelected, first, last);
  const int count = last - first + 1;
  if (mLeadIndex >= first)
    mLeadIndex += count;
  if (mAnchorIndex >= first)
    mAnchorIndex += count;
  // Resuming last lets listeners read the shifted lead and anchor together with the set.
  ResumeNotifications();
}

void VelUIListSelection::RemoveIndices(int first, int last)
{
  if (last < first)
    return;
  SuspendNotifications();
  VelUI::RemoveIndices(mSelected, first, last);
  const int count = last - first + 1;
  if (mLeadIndex > last)
    mLeadIndex -= count;
  else if (mLeadIndex >= first)
    mLeadIndex = -1;
  // Uses the lead as already adjusted: removing 2..3 with lead 6 and anchor 2 leaves both at 4.
  if (mAnchorIndex > last)
    mAnchorIndex -= count;
  else if (mAnchorIndex >= first)
    mAnchorIndex = mLeadIndex;
  ResumeNotifications();
}

} // namespace VelUI
