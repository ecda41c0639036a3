#include "VelUI/Models/VelUIDefaultListModel.h"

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
  if (mRowsKept) {
    mRows.erase(old);
    mRows[item] = row;
  }
  NotifyItemsUpdated(index, index);
  item->AddListener(this);
  // The old item's 'modd' ends its registration; the list ignores it.
  delete old;
}

void VelUIDefaultListModel::InsertItem(int index, VelUIModel* item)
{
  if (index < 0 || static_cast<std::size_t>(index) > mItems.size())
    throw std::out_of_range("list model insertion position out of range");
  mItems.insert(mItems.begin() + index, item);
  if (mRowsKept && static_cast<std::size_t>(index) + 1 == mItems.size())
    mRows[item] = static_cast<std::size_t>(index);
  else
    mRowsKept = false;
  NotifyItemsInserted(index, index);
  item->AddListener(this);
}

VelUIModel* VelUIDefaultListModel::ExtractItem(int index)
{
  const std::size_t row = CheckedIndex(index);
  VelUIModel* item = mItems[row];
  item->RemoveListener(this);
  mItems.erase(mItems.begin() + static_cast<std::ptrdiff_t>(row));
  mRowsKept = false;
  NotifyItemsRemoved(index, index);
  return item;
}

bool VelUIDefaultListModel::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                                VelSys::BroadcastParameter*)
{
  if (message == kModelChangedMessage) {
    const std::size_t row = RowOf(sender);
    if (row < mItems.size())
      NotifyItemsUpdated(static_cast<int>(row), static_cast<int>(row));
  }
  return true;
}

std::size_t VelUIDefaultListModel::RowOf(const VelSys::Broadcaster* item)
{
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
