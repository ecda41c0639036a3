#include "VelUI/Models/VelUITreeSelection.h"

#include "VelUI/Models/VelUIModel.h"

namespace VelUI {

VelUITreeSelection::VelUITreeSelection()
{
  mLeadPath.SetInvalid();
  mAnchorPath.SetInvalid();
}

void VelUITreeSelection::NotifySelectionChanged() const
{
  if (mSuspension.IsNotifying())
    DoSendMessage(kTreeSelectionChangedMessage);
}

void VelUITreeSelection::Clear()
{
  mSelected.clear();
  mLeadPath.SetInvalid();
  mAnchorPath.SetInvalid();
  NotifySelectionChanged();
}

void VelUITreeSelection::SetSelected(const VelUITreePath& path, bool selected)
{
  if (selected) {
    if (!mSelected.insert(path).second)
      return;
    mAnchorPath = path;
    mLeadPath = path;
  } else {
    if (mSelected.erase(path) == 0)
      return;
    if (mLeadPath == path)
      mLeadPath.SetInvalid();
    if (mAnchorPath == path)
      mAnchorPath = mLeadPath;
  }
  NotifySelectionChanged();
}

void VelUITreeSelection::SuspendNotifications()
{
  mSuspension.Suspend(mSelected);
}

void VelUITreeSelection::ResumeNotifications()
{
  if (mSuspension.Resume(mSelected))
    DoSendMessage(kTreeSelectionChangedMessage);
}

void VelUITreeSelection::InsertPaths(const VelUITreePath& parent, int first, int last)
{
  if (last < first)
    return;
  SuspendNotifications();
  VelUI::InsertPaths(mSelected, parent, first, last);
  const int level = parent.GetDepth();
  const int count = last - first + 1;
  for (VelUITreePath* path : {&mLeadPath, &mAnchorPath}) {
    if (IsChild(parent, *path) && path->At(level) >= first)
      path->At(level) += count;
  }
  ResumeNotifications();
}

void VelUITreeSelection::RemovePaths(const VelUITreePath& parent, int first, int last)
{
  if (last < first)
    return;
  SuspendNotifications();
  VelUI::RemovePaths(mSelected, parent, first, last);
  const int level = parent.GetDepth();
  const int count = last - first + 1;
  if (IsChild(parent, mLeadPath)) {
    int& index = mLeadPath.At(level);
    if (index > last)
      index -= count;
    else if (index >= first)
      mLeadPath.SetInvalid();
  }
  if (IsChild(parent, mAnchorPath)) {
    int& index = mAnchorPath.At(level);
    if (index > last)
      index -= count;
    else if (index >= first)
      mAnchorPath = mLeadPath;
  }
  ResumeNotifications();
}

VelUITreeSelection GetTrimmedSelection(const VelUITreeSelection& selection)
{
  VelUITreeSelection trimmed;
  for (auto it = selection.Begin(); it != selection.End(); ++it) {
    const VelUITreePath& path = *it;
    bool covered = false;
    if (path.IsValid() && path.GetDepth() > 0) {
      VelUITreePath ancestor = path;
      do {
        ancestor.ToParent();
        covered = selection.IsSelected(ancestor);
      } while (!covered && ancestor.GetDepth() > 0);
    }
    if (!covered)
      trimmed.SetSelected(path, true);
  }
  return trimmed;
}

} // namespace VelUI
