#pragma once
// A list model of owned item models that knows what of it was touched (StepKernel::ItemTouches):
// every change of its rows touches the whole, and an item's 'modc', or TouchItem, touches that
// item. The lists that are list parameters and the panes' working rows use it, so that an edit
// costs what it touched.
#include "StepKernel/ItemTouches.h"
#include "VelUI/Models/VelUIDefaultListModel.h"

namespace Halix {

class TouchedListModel : public VelUI::VelUIDefaultListModel {
public:
  // Without `touchOnItemChange` an item's 'modc' touches nothing: the items touch their row
  // themselves on every change of what is stored (TouchItem), and announce what is only shown.
  explicit TouchedListModel(bool touchOnItemChange = true) : mTouchOnItemChange(touchOnItemChange) {}
  void SetItem(int index, VelUI::VelUIModel* item) override;
  void InsertItem(int index, VelUI::VelUIModel* item) override;
  VelUI::VelUIModel* ExtractItem(int index) override;
  void InsertItems(int index, const std::vector<VelUI::VelUIModel*>& items) override;
  std::vector<VelUI::VelUIModel*> ExtractItems(const std::vector<int>& rows) override;
  void Clear() override;
  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

  void TouchItem(const VelUI::VelUIModel& item) { mTouches.TouchItem(&item); }
  bool IsTouched() const { return mTouches.IsTouched(); }
  // What was touched since last asked: the whole, or the rows of the items touched.
  StepKernel::ListProperty::Touches TakeRowTouches();

private:
  bool mTouchOnItemChange;
  StepKernel::ItemTouches mTouches;
};

} // namespace Halix
