#pragma once
// The touches of a list whose items are objects it holds in rows (ListProperty::Touches): the
// whole, after any change of the rows, or the items touched since, by object, placed in their
// rows when taken. An object touched that is in no row makes the whole touched.
#include "StepKernel/ListProperty.h"

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace StepKernel {

class ItemTouches {
public:
  void TouchWhole();
  void TouchItem(const void* item);
  // Rows were added at the end or taken from it, leaving the rows before `row` as they were.
  void TouchRowsFrom(int32_t row);
  // The row at `row` was taken out and the rows after it moved up: they are not touched.
  void TouchRowRemoved(int32_t row);
  bool IsTouched() const { return mWhole || !mItems.empty(); }
  // What was touched, forgotten afterwards. `itemAt` answers the object of each of the `rows`;
  // the rows are looked at once after they changed, so a later item costs no search.
  ListProperty::Touches Take(int32_t rows, const std::function<const void*(int32_t)>& itemAt);

private:
  bool mWhole = true;
  std::vector<const void*> mItems;
  int32_t mNewFrom = -1;
  std::vector<int32_t> mRemoved;
  std::unordered_map<const void*, int32_t> mRows;
  bool mRowsKept = false;
};

} // namespace StepKernel
