#include "StepKernel/ItemTouches.h"

#include <algorithm>

namespace StepKernel {

void ItemTouches::TouchWhole()
{
  mWhole = true;
  mItems.clear();
  mNewFrom = -1;
  mRemoved.clear();
  mRowsKept = false;
}

void ItemTouches::TouchRowsFrom(int32_t row)
{
  // The rows are placed again when an item touched asks for them.
  mRowsKept = false;
  if (!mWhole)
    mNewFrom = mNewFrom < 0 ? row : std::min(mNewFrom, row);
}

void ItemTouches::TouchRowRemoved(int32_t row)
{
  mRowsKept = false;
  if (mWhole)
    return;
  // An object touched before may be one that moved (or the one taken out): it would be placed
  // in another row.
  if (!mItems.empty() || row < 0) {
    TouchWhole();
    return;
  }
  // A row among those new from mNewFrom on is written with them.
  if (mNewFrom >= 0 && row >= mNewFrom)
    return;
  if (mNewFrom >= 0)
    --mNewFrom;
  mRemoved.push_back(row);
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
  touches.newFrom = mWhole ? -1 : mNewFrom;
  if (!mWhole)
    touches.removed = std::move(mRemoved);
  if (!mRowsKept && !touches.whole && !mItems.empty()) {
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
    else if (touches.newFrom < 0 || found->second < touches.newFrom)
      touches.items.push_back(found->second); // a new row is written whole
  }
  if (touches.whole) {
    touches.items.clear();
    touches.newFrom = -1;
    touches.removed.clear();
  } else {
    std::sort(touches.items.begin(), touches.items.end());
    touches.items.erase(std::unique(touches.items.begin(), touches.items.end()), touches.items.end());
  }
  mWhole = false;
  mItems.clear();
  mNewFrom = -1;
  mRemoved.clear();
  return touches;
}

} // namespace StepKernel
