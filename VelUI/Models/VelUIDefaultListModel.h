#pragma once
// A list that owns its item models and listens to them: an item's 'modc' becomes a 'limc'
// update of that item's row.
#include "VelUI/Models/VelUIListModel.h"
#include "VelUI/Models/VelUIMutableListModel.h"

#include <unordered_map>
#include <vector>

namespace VelUI {

class VelUIDefaultListModel : public VelUIListModel, public VelUIMutableListModel, public VelSys::Listener {
public:
  VelUIDefaultListModel() = default;
  VelUIDefaultListModel(const VelUIDefaultListModel&) = delete;
  VelUIDefaultListModel& operator=(const VelUIDefaultListModel&) = delete;
  // Deletes the items, first to last, without a list message; the model base then sends 'modd'.
  ~VelUIDefaultListModel() override;

  int GetNumberOfItems() const override;
  // Throws std::out_of_range outside the rows.
  VelUIModel* GetItem(int index) const override;

  // Always true.
  bool CanInsertItem(int index) const override;
  bool CanExtractItem(int index) const override;
  // Stores the new item, sends the update of the row, then deletes the old item. The item
  // already in the row changes nothing. Throws std::out_of_range outside the rows.
  void SetItem(int index, VelUIModel* item) override;
  // Inserts before `index`; a position outside 0..count throws std::out_of_range. The
  // insertion is sent before the list listens to the item.
  void InsertItem(int index, VelUIModel* item) override;
  // Throws std::out_of_range outside the rows.
  VelUIModel* ExtractItem(int index) override;
  // One insertion message for all the items (none for no items), then the list listens to
  // each. A position outside 0..count throws std::out_of_range.
  void InsertItems(int index, const std::vector<VelUIModel*>& items) override;
  // Removes every row in one pass, then sends a removal for each run of adjacent rows, from the
  // last run to the first, bracketed as one batch when there are several; during those messages
  // the list already lacks all the rows. Rows outside the list, out of order or twice throw
  // std::out_of_range before anything changes.
  std::vector<VelUIModel*> ExtractItems(const std::vector<int>& rows) override;

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

  // Sends the removal of every row (when there were any), then 'modc', then deletes the items.
  virtual void Clear();

  // InsertItem at the end, both called virtually.
  void PushBackItem(VelUIModel* item);

private:
  std::size_t CheckedIndex(int index) const;
  // Inserts [first, last) before `index` and sends one insertion; the list listens to them.
  void InsertRange(int index, VelUIModel* const* first, VelUIModel* const* last);
  // The row of an item; made on the first item change and kept while rows only grow at the end.
  std::size_t RowOf(const VelSys::Broadcaster* item);

  std::vector<VelUIModel*> mItems;
  std::unordered_map<const VelSys::Broadcaster*, std::size_t> mRows;
  bool mRowsKept = false;
};

} // namespace VelUI
