/*
 * Broadcasts row changes and shifts sets of row indices to match them. The three row notifications
 * go through one sender that attaches an event, while the batch brackets go out without a
 * parameter. The index functions work on a plain set and send nothing, so reporting the change
 * stays with the caller.
 */
#include "VelUI/Models/VelUIListModel.h"

#include <vector>

namespace VelUI {

void VelUIListModel::NotifyItems(ListModelUpdateEvent::Action action, int first, int last)
{
  const ListModelUpdateEvent event(action, first, last);
  ListModelUpdateParameter parameter(&event);
  DoSendMessage(kListModelChangedMessage, &parameter);
}

void VelUIListModel::NotifyItemsInserted(int first, int last)
{
  NotifyItems(ListModelUpdateEvent::kInserted, first, last);
}

void VelUIListModel::NotifyItemsRemoved(int first, int last)
{
  NotifyItems(ListModelUpdateEvent::kRemoved, first, last);
}

void VelUIListModel::NotifyItemsUpdated(int first, int last)
{
  NotifyItems(ListModelUpdateEvent::kUpdated, first, last);
}

void VelUIListModel::NotifyBeginAction()
{
  DoSendMessage(kBeginActionMessage);
}

void VelUIListModel::NotifyEndAction()
{
  DoSendMessage(kEndActionMessage);
}

namespace {

// Replaces the elements from `from` to the end by themselves plus `delta`.
void ShiftTail(std::set<int>& indices, std::set<int>::iterator from, int delta)
{
  // Set elements can't be changed in place, so the shifted values are collected before the old
  // tail is erased.
  std::vector<int> moved;
  for (auto it = from; it != indices.end(); ++it)
    moved.push_back(*it + delta);
  indices.erase(from, indices.end());
  indices.insert(moved.begin(), moved.end());
}

} // namespace

void InsertIndices(std::set<int>& indices, int first, int last)
{
  if (last < first)
    return;
  // Inserting rows 2..3 turns {1, 2, 5} into {1, 4, 7}: an index equal to `first` moves too.
  ShiftTail(indices, indices.lower_bound(first), last - first + 1);
}

void RemoveIndices(std::set<int>& indices, int first, int last)
{
  // A reversed range would hand erase an end before its begin.
  if (last < first)
    return;
  indices.erase(indices.lower_bound(first), indices.upper_bound(last));
  // Removing rows 2..3 from {1, 3, 5} erases 3, then moves 5 into the gap, giving {1, 3}.
  ShiftTail(indices, indices.upper_bound(last), -(last - first + 1));
}

} // namespace VelUI
