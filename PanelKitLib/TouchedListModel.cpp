#include "PanelKitLib/TouchedListModel.h"

namespace Halix {

void TouchedListModel::SetItem(int index, VelUI::VelUIModel* item)
{
  mTouches.TouchWhole();
  VelUI::VelUIDefaultListModel::SetItem(index, item);
}

void TouchedListModel::InsertItem(int index, VelUI::VelUIModel* item)
{
  mTouches.TouchWhole();
  VelUI::VelUIDefaultListModel::InsertItem(index, item);
}

VelUI::VelUIModel* TouchedListModel::ExtractItem(int index)
{
  mTouches.TouchWhole();
  return VelUI::VelUIDefaultListModel::ExtractItem(index);
}

void TouchedListModel::InsertItems(int index, const std::vector<VelUI::VelUIModel*>& items)
{
  mTouches.TouchWhole();
  VelUI::VelUIDefaultListModel::InsertItems(index, items);
}

std::vector<VelUI::VelUIModel*> TouchedListModel::ExtractItems(const std::vector<int>& rows)
{
  mTouches.TouchWhole();
  return VelUI::VelUIDefaultListModel::ExtractItems(rows);
}

void TouchedListModel::Clear()
{
  mTouches.TouchWhole();
  VelUI::VelUIDefaultListModel::Clear();
}

bool TouchedListModel::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                           VelSys::BroadcastParameter* parameter)
{
  if (mTouchOnItemChange && message == VelUI::kModelChangedMessage)
    if (const auto* item = dynamic_cast<const VelUI::VelUIModel*>(sender))
      mTouches.TouchItem(item);
  return VelUI::VelUIDefaultListModel::ListenToMessageSelf(sender, message, parameter);
}

StepKernel::ListProperty::Touches TouchedListModel::TakeRowTouches()
{
  return mTouches.Take(GetNumberOfItems(), [this](int32_t row) -> const void* { return GetItem(row); });
}

} // namespace Halix
