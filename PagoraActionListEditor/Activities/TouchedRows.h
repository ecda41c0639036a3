#pragma once
// A toolkit list of owned item models (List, a VelUI::VelUIDefaultListModel) that knows what of
// it was touched (StepKernel::ItemTouches): every change of its rows touches the whole, and an
// item's 'modc' touches that item. Whoever changes an item calls NotifyModelChanged afterwards.
// For list parameters whose models come from another list class; Halix::TouchedListModel is
// the plain one.
#include "StepKernel/ItemTouches.h"
#include "StepKernel/ListProperty.h"
#include "VelUI/Models/VelUIModel.h"

#include <cstdint>
#include <vector>

namespace PagoraProcessor {

template <class List>
class TouchedRows : public List {
public:
  using List::List;

  void SetItem(int index, VelUI::VelUIModel* item) override
  {
    mTouches.TouchWhole();
    List::SetItem(index, item);
  }
  void InsertItem(int index, VelUI::VelUIModel* item) override
  {
    mTouches.TouchWhole();
    List::InsertItem(index, item);
  }
  VelUI::VelUIModel* ExtractItem(int index) override
  {
    mTouches.TouchWhole();
    return List::ExtractItem(index);
  }
  void InsertItems(int index, const std::vector<VelUI::VelUIModel*>& items) override
  {
    mTouches.TouchWhole();
    List::InsertItems(index, items);
  }
  std::vector<VelUI::VelUIModel*> ExtractItems(const std::vector<int>& rows) override
  {
    mTouches.TouchWhole();
    return List::ExtractItems(rows);
  }
  void Clear() override
  {
    mTouches.TouchWhole();
    List::Clear();
  }
  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override
  {
    if (message == VelUI::kModelChangedMessage)
      mTouches.TouchItem(sender);
    return List::ListenToMessageSelf(sender, message, parameter);
  }

protected:
  // What was touched since last asked: the whole, or the rows of the items touched.
  StepKernel::ListProperty::Touches TakeRowTouches()
  {
    return mTouches.Take(this->GetNumberOfItems(), [this](int32_t row) -> const void* {
      return static_cast<const VelSys::Broadcaster*>(this->GetItem(row));
    });
  }
  bool IsTouched() const { return mTouches.IsTouched(); }

private:
  StepKernel::ItemTouches mTouches;
};

} // namespace PagoraProcessor
