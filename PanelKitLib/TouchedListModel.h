#pragma once
// List models of owned item models that know what of them was touched (StepKernel::ItemTouches):
// every change of the rows touches the whole, and an item's 'modc', or TouchItem, touches that
// item. The lists that are list parameters and the panes' working rows use them, so that an edit
// costs what it touched.
#include "StepKernel/ItemTouches.h"
#include "VelUI/Models/VelUIDefaultListModel.h"
#include "VelUI/Models/VelUIModel.h"

#include <vector>

namespace Halix {

// `Rows` is a VelUI::VelUIDefaultListModel or one derived from it (a list of texts).
template <class Rows>
class TouchedRows : public Rows {
public:
  // Without `touchOnItemChange` an item's 'modc' touches nothing: the items touch their row
  // themselves on every change of what is stored (TouchItem), and announce what is only shown.
  // With `rowsAtEnd` a row added at the end or taken from it touches the rows from there on
  // (ListProperty::Touches::newFrom), and a row taken from before the end that row alone
  // (ListProperty::Touches::removed), not the whole: its reader writes what changed.
  explicit TouchedRows(bool touchOnItemChange = true, bool rowsAtEnd = false)
      : mTouchOnItemChange(touchOnItemChange), mRowsAtEnd(rowsAtEnd)
  {
  }

  void SetItem(int index, VelUI::VelUIModel* item) override
  {
    mTouches.TouchWhole();
    Rows::SetItem(index, item);
  }
  void InsertItem(int index, VelUI::VelUIModel* item) override
  {
    TouchRows(index, index == this->GetNumberOfItems());
    Rows::InsertItem(index, item);
  }
  VelUI::VelUIModel* ExtractItem(int index) override
  {
    if (index == this->GetNumberOfItems() - 1)
      TouchRows(index, true);
    else
      TouchRemoved({index});
    return Rows::ExtractItem(index);
  }
  void InsertItems(int index, const std::vector<VelUI::VelUIModel*>& items) override
  {
    mTouches.TouchWhole();
    Rows::InsertItems(index, items);
  }
  std::vector<VelUI::VelUIModel*> ExtractItems(const std::vector<int>& rows) override
  {
    // The last rows, one after another: the rows before them stay.
    bool atEnd = !rows.empty();
    for (std::size_t i = 0; atEnd && i < rows.size(); ++i)
      atEnd = rows[i] == this->GetNumberOfItems() - static_cast<int>(rows.size() - i);
    if (atEnd)
      TouchRows(rows.front(), true);
    else
      TouchRemoved(rows);
    return Rows::ExtractItems(rows);
  }
  void Clear() override
  {
    mTouches.TouchWhole();
    Rows::Clear();
  }
  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override
  {
    if (mTouchOnItemChange && message == VelUI::kModelChangedMessage)
      if (const auto* item = dynamic_cast<const VelUI::VelUIModel*>(sender))
        mTouches.TouchItem(item);
    return Rows::ListenToMessageSelf(sender, message, parameter);
  }

  void TouchItem(const VelUI::VelUIModel& item) { mTouches.TouchItem(&item); }
  bool IsTouched() const { return mTouches.IsTouched(); }
  // What was touched since last asked: the whole, or the rows of the items touched.
  StepKernel::ListProperty::Touches TakeRowTouches()
  {
    return mTouches.Take(this->GetNumberOfItems(), [this](int32_t row) -> const void* { return this->GetItem(row); });
  }

private:
  void TouchRows(int from, bool atEnd)
  {
    if (mRowsAtEnd && atEnd)
      mTouches.TouchRowsFrom(from);
    else
      mTouches.TouchWhole();
  }
  // `rows` ascending, as they stand before they go. Many rows at once cost the whole once
  // rather than a pass over the rows after each.
  void TouchRemoved(const std::vector<int>& rows)
  {
    constexpr std::size_t kRemovedOneByOne = 16;
    const int count = this->GetNumberOfItems();
    bool placed = mRowsAtEnd && !rows.empty() && rows.size() <= kRemovedOneByOne;
    for (std::size_t i = 0; placed && i < rows.size(); ++i)
      placed = rows[i] >= 0 && rows[i] < count && (i == 0 || rows[i] > rows[i - 1]);
    if (!placed) {
      mTouches.TouchWhole();
      return;
    }
    // Each at its place once the rows before it in `rows` went.
    for (std::size_t i = 0; i < rows.size(); ++i)
      mTouches.TouchRowRemoved(rows[i] - static_cast<int>(i));
  }

  bool mTouchOnItemChange;
  bool mRowsAtEnd;
  StepKernel::ItemTouches mTouches;
};

class TouchedListModel : public TouchedRows<VelUI::VelUIDefaultListModel> {
public:
  using TouchedRows::TouchedRows;
};

} // namespace Halix
