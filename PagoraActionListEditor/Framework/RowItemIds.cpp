#include "Framework/RowItemIds.h"

#include "VelUI/Models/VelUIModel.h"

namespace PagoraProcessor {

RowItemIds::~RowItemIds() = default;

void RowItemIds::Set(const VelUI::VelUIModel& row, uint64_t id)
{
  if (id == 0) {
    mIds.erase(&row);
    row.RemoveListener(this);
    return;
  }
  mIds[&row] = id;
  row.AddListener(this);
}

uint64_t RowItemIds::Get(const VelUI::VelUIModel& row) const
{
  const auto found = mIds.find(&row);
  return found == mIds.end() ? 0 : found->second;
}

void RowItemIds::Pass(const VelUI::VelUIModel& before, const VelUI::VelUIModel& now)
{
  if (&before == &now)
    return;
  const uint64_t id = Get(before);
  Set(before, 0);
  Set(now, id);
}

bool RowItemIds::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                     VelSys::BroadcastParameter*)
{
  if (message == VelUI::kModelDestroyedMessage)
    mIds.erase(sender);
  return false;
}

void IdentifiedStringList::AddString(const Uni16String& text, uint64_t itemId)
{
  AddString(text);
  mItemIds.Set(*GetItem(GetNumberOfItems() - 1), itemId);
}

void IdentifiedStringList::SetItem(int index, VelUI::VelUIModel* item)
{
  const uint64_t id = GetRowItemId(index);
  VelUI::VelUIStringListModel::SetItem(index, item);
  if (id != 0)
    mItemIds.Set(*item, id);
}

} // namespace PagoraProcessor
