/*
 * Keeps a vector of owned item models in row order and tells list listeners about every change to
 * it. The editing methods alter the vector first and notify afterwards, so a listener that reads
 * the list during a message sees the new state. Changes inside an item arrive through
 * ListenToMessageSelf, which looks up the sender's row in a map from item to row. That map is
 * valid only while mRowsKept is true: an edit either patches it or clears the flag, and the next
 * item change rebuilds it.
 */
#include "VelUI/Models/VelUIDefaultListModel.h"

#include <iterator>
#include <stdexcept>

namespace VelUI {

VelUIDefaultListModel::~VelUIDefaultListModel()
{
  for (VelUIModel* item : mItems)
    delete item;
}

std::size_t VelUIDefaultListModel::CheckedIndex(int index) const
{
  // Compared unsigned, so a negative index is out of range too.
  if (static_cast<std::size_t>(static_cast<unsigned int>(index)) >= mItems.size())
    throw std::out_of_range("list model row out of range");
  return static_cast<std::size_t>(index);
}

int VelUIDefaultListModel::GetNumberOfItems() const
{
  return static_cast<int>(mItems.size());
}

VelUIModel* VelUIDefaultListModel::GetItem(int index) const
{
  return mItems[CheckedIndex(index)];
}

bool VelUIDefaultListModel::CanInsertItem(int) const
{
  return true;
}

bool VelUIDefaultListModel::CanExtractItem(int) const
{
  return true;
}

void VelUIDefaultListModel::SetItem(int index, VelUIModel* item)
{
  const std::size_t row = CheckedIndex(index);
  VelUIModel* old = mItems[row];
  // Replacing an item by itself would delete the item the row keeps.
  if (item == old)
    return;
  mItems[row] = item;
  // A map that is already out of date is left alone, since the next lookup rebuilds it from the
  // vector.
  if (mRowsKept) {
    mRows.erase(old);
    mRows[item] = row;
  }
  // The old item is still alive during this message, so listeners can let go of it before it is
  // deleted.
  NotifyItemsUpdated(index, index);
  item->AddListener(this);
  // The old item's 'modd' ends its registration; the list ignores it.
  delete old;
}

void VelUIDefaultListModel::InsertItem(int index, VelUIModel* item)
{
  InsertRange(index, &item, &item + 1);
}

void VelUIDefaultListModel::InsertItems(int index, const std::vector<VelUIModel*>& items)
{
  InsertRange(index, items.data(), items.data() + items.size());
}

void VelUIDefaultListModel::InsertRange(int index, VelUIModel* const* first, VelUIModel* const* last)
{
  if (index < 0 || static_cast<std::size_t>(index) > mItems.size())
    throw std::out_of_range("list model insertion position out of range");
  // An empty range would otherwise be reported with a last row below its first one.
  if (first == last)
    return;
  const bool atEnd = static_cast<std::size_t>(index) == mItems.size();
  mItems.insert(mItems.begin() + index, first, last);
  // Rows that only grow at the end keep their index.
  if (mRowsKept && atEnd) {
    // Two items appended to a list of three enter the map as rows 3 and 4; the earlier entries
    // stay right.
    for (std::size_t row = static_cast<std::size_t>(index); row < mItems.size(); ++row)
      mRows[mItems[row]] = row;
  } else {
    mRowsKept = false;
  }
  // The last row is inclusive: three items inserted at 2 are reported as rows 2 to 4.
  NotifyItemsInserted(index, index + static_cast<int>(last - first) - 1);
  for (; first != last; ++first)
    (*first)->AddListener(this);
}

VelUIModel* VelUIDefaultListModel::ExtractItem(int index)
{
  const std::size_t row = CheckedIndex(index);
  VelUIModel* item = mItems[row];
  // Ends the registration before the caller gets the item, so its later changes no longer reach
  // this list.
  item->RemoveListener(this);
  mItems.erase(mItems.begin() + static_cast<std::ptrdiff_t>(row));
  mRowsKept = false;
  NotifyItemsRemoved(index, index);
  return item;
}

std::vector<VelUIModel*> VelUIDefaultListModel::ExtractItems(const std::vector<int>& rows)
{
  // Both the single pass and the search for runs below rely on strictly ascending rows.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    CheckedIndex(rows[i]);
    if (i > 0 && rows[i] <= rows[i - 1])
      throw std::out_of_range("list model rows to extract out of order");
  }
  std::vector<VelUIModel*> items;
  if (rows.empty())
    return items;
  items.reserve(rows.size());
  // One pass closes every gap: erasing row by row would move the tail once for each row.
  std::size_t kept = static_cast<std::size_t>(rows.front());
  auto next = rows.begin();
  // `kept` is the next place to fill. Taking rows 1 and 3 out of A B C D E moves C to 1 and E to
  // 2, and the resize then cuts the list to 3.
  for (std::size_t row = kept; row < mItems.size(); ++row) {
    if (next != rows.end() && static_cast<std::size_t>(*next) == row) {
      items.push_back(mItems[row]);
      ++next;
    } else {
      mItems[kept++] = mItems[row];
    }
  }
  mItems.resize(kept);
  mRowsKept = false;
  for (VelUIModel* item : items)
    item->RemoveListener(this);

  // The runs from the last one up, so that each run's rows are the places they held.
  const bool severalRuns = rows.back() - rows.front() + 1 != static_cast<int>(rows.size());
  // Rows 2, 3, 4 cover 4 - 2 + 1 = 3 places for 3 rows, a single run; rows 1 and 3 cover 3 places
  // for 2 rows, so the messages need brackets.
  if (severalRuns)
    BeginAction();
  try {
    // For rows 1, 2, 5 this sends 5 to 5 and then 1 to 2; `first` walks down to the low end of
    // each run.
    for (auto last = rows.rbegin(); last != rows.rend();) {
      auto first = last;
      while (std::next(first) != rows.rend() && *std::next(first) == *first - 1)
        ++first;
      NotifyItemsRemoved(*first, *last);
      last = std::next(first);
    }
  } catch (...) {
    // Listeners count the brackets; the items, out of the list, would reach no one.
    if (severalRuns)
      EndAction();
    for (VelUIModel* item : items)
      delete item;
    throw;
  }
  if (severalRuns)
    EndAction();
  return items;
}

bool VelUIDefaultListModel::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                                VelSys::BroadcastParameter*)
{
  if (message == kModelChangedMessage) {
    // RowOf answers the item count for a sender that is in no row, so no update goes out for it.
    const std::size_t row = RowOf(sender);
    if (row < mItems.size())
      NotifyItemsUpdated(static_cast<int>(row), static_cast<int>(row));
  }
  return true;
}

std::size_t VelUIDefaultListModel::RowOf(const VelSys::Broadcaster* item)
{
  // Rebuilding only here means that a series of edits without an item change costs no work on the
  // map.
  if (!mRowsKept) {
    mRows.clear();
    mRows.reserve(mItems.size());
    for (std::size_t i = 0; i < mItems.size(); ++i)
      mRows.emplace(mItems[i], i);
    mRowsKept = true;
  }
  const auto found = mRows.find(item);
  return found == mRows.end() ? mItems.size() : found->second;
}

void VelUIDefaultListModel::Clear()
{
  // The list already reads as empty during both messages, while the old items live on in this
  // local vector until the end.
  std::vector<VelUIModel*> items;
  items.swap(mItems);
  mRows.clear();
  mRowsKept = false;
  if (!items.empty())
    NotifyItemsRemoved(0, static_cast<int>(items.size()) - 1);
  NotifyModelChanged();
  for (VelUIModel* item : items)
    delete item;
}

void VelUIDefaultListModel::PushBackItem(VelUIModel* item)
{
  InsertItem(GetNumberOfItems(), item);
}

} // namespace VelUI
