#include "StepKernel/ItemTouches.h"

#include <algorithm>

namespace StepKernel {

void ItemTouches::TouchWhole()
{
  mWhole = true;
  mItems.clear();
  mRowsKept = false;
}

void ItemTouches::TouchItem(const void* item)
{
  if (!mWhole)
    mItems.push_back(item);
}

ListProperty::Touches ItemTouches::Take(int32_t rows, const std::function<const void*(int32_t)>& itemAt)
{
  ListProperty::Touches touches;
  touches.whole = mWhole;
  if (!mRowsKept) {
    mRows.clear();
    mRows.reserve(static_cast<std::size_t>(std::max(rows, 0)));
    for (int32_t row = 0; row < rows; ++row)
      mRows.emplace(itemAt(row), row);
    mRowsKept = true;
  }
  for (std::size_t i = 0; !touches.whole && i < mItems.size(); ++i) {
    const auto found = mRows.find(mItems[i]);
    if (found == mRows.end())
      touches.whole = true;
    else
      touches.items.push_back(found->second);
  }
  if (touches.whole) {
    touches.items.clear();
  } else {
    std::sort(touches.items.begin(), touches.items.end());
    touches.items.erase(std::unique(touches.items.begin(), touches.items.end()), touches.items.end());
  }
  mWhole = false;
  mItems.clear();
  return touches;
}

} // namespace StepKernel
