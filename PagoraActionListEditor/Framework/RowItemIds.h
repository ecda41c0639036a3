#pragma once
// The identity of the stored list item each row of a toolkit list was read as
// (StepKernel/ListItemIdentity.h), kept beside the rows by their models: a row moved within its
// list is the same model and keeps it, a row made new (added, copied) has none, and a row's
// model deleted takes it away, so that no later row finds it at the same address.
#include "VelSys/Broadcaster.h"
#include "VelSys/Uni16String.h"
#include "VelUI/Models/VelUIStringListModel.h"

#include <cstdint>
#include <unordered_map>

namespace VelUI {
class VelUIModel;
}

namespace PagoraProcessor {

class RowItemIds : private VelSys::Listener {
public:
  RowItemIds() = default;
  RowItemIds(const RowItemIds&) = delete;
  RowItemIds& operator=(const RowItemIds&) = delete;
  ~RowItemIds() override;

  // The row read as the item of identity `id`; 0 forgets the row's.
  void Set(const VelUI::VelUIModel& row, uint64_t id);
  // 0 for a row that was not read.
  uint64_t Get(const VelUI::VelUIModel& row) const;
  // `now` takes the place of `before` in its row (an edit that replaces the row's model).
  void Pass(const VelUI::VelUIModel& before, const VelUI::VelUIModel& now);

private:
  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

  std::unordered_map<const VelSys::Broadcaster*, uint64_t> mIds;
};

// A list of texts whose rows keep the stored item each was read as; a row's text set anew
// (SetString, which replaces the row's model) is an edit of that row and keeps it.
class IdentifiedStringList : public VelUI::VelUIStringListModel {
public:
  IdentifiedStringList() : VelUI::VelUIStringListModel(0) {}

  void AddString(const Uni16String& text, uint64_t itemId);
  using VelUI::VelUIStringListModel::AddString;
  uint64_t GetRowItemId(int index) const { return mItemIds.Get(*GetItem(index)); }
  void SetItem(int index, VelUI::VelUIModel* item) override;

private:
  RowItemIds mItemIds;
};

} // namespace PagoraProcessor
