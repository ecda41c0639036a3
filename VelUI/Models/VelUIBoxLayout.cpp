/*
 * Lays items out one after another along one axis, giving fixed items their standard length and
 * dividing the rest by proportion. Items and proportions sit in parallel vectors, and the running
 * total of proportions must match them, since it is the divisor when space is shared out.
 * Placement collects standard sizes, subtracts the minimum length from the given one, turns what
 * is left into lengths and walks the items with a moving position.
 */
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIPaneLayout.h"
#include <algorithm>

namespace VelUI {

namespace {

// Rounds up, so 10 over 3 gives 4; b must not be zero, which callers ensure by passing only
// proportions above zero.
unsigned int CeilDivide(unsigned int a, unsigned int b) { return (a + b - 1) / b; }

// An empty box counts -1 gaps, which would multiply as a huge unsigned number if it were not
// raised to 0.
unsigned int GapsFactor(long long factor) { return factor < 0 ? 0u : static_cast<unsigned int>(factor); }

} // namespace

VelUIBoxLayout::VelUIBoxLayout(Orientation orientation, unsigned int border, unsigned int space)
    : VelUIContainingLayout(border, space), mOrientation(orientation)
{
}

VelUIBoxLayout::~VelUIBoxLayout() = default;

void VelUIBoxLayout::AddItem(VelUILayout* item, unsigned int proportion)
{
  if (!item)
    return;
  mItems.emplace_back(item);
  mProportions.push_back(proportion);
  mTotalProportion += proportion;
}

void VelUIBoxLayout::AddItem(VelUIPane* pane, unsigned int proportion, SizeHint horizontal, SizeHint vertical)
{
  AddItem(new VelUIPaneLayout(pane, horizontal, vertical), proportion);
}

VelUIBoxLayout::Sizes VelUIBoxLayout::CollectStandardSizes() const
{
  Sizes sizes;
  sizes.width.resize(mItems.size());
  sizes.height.resize(mItems.size());
  for (std::size_t i = 0; i < mItems.size(); ++i)
    mItems[i]->GetStandardSize(sizes.width[i], sizes.height[i]);
  return sizes;
}

unsigned int& VelUIBoxLayout::Main(Sizes& sizes, std::size_t i) const
{
  return mOrientation == kVertical ? sizes.height[i] : sizes.width[i];
}

unsigned int& VelUIBoxLayout::Cross(Sizes& sizes, std::size_t i) const
{
  return mOrientation == kVertical ? sizes.width[i] : sizes.height[i];
}

unsigned int VelUIBoxLayout::StandardMainLength(Sizes& sizes) const
{
  // unit is the length per point of proportion that lets every stretched item reach its standard
  // length. Items of 30 with proportion 1 and 40 with proportion 2 need 30 and 20, so unit is 30
  // and they take 90 together; a fixed item of 10 and two gaps of 5 bring the total to 110.
  unsigned int unit = 0, fixed = 0, empty = 0, stretched = 0;
  for (std::size_t i = 0; i < mItems.size(); ++i) {
    const unsigned int main = Main(sizes, i);
    if (mProportions[i] > 0) {
      unit = std::max(unit, CeilDivide(main, mProportions[i]));
      ++stretched;
    } else {
      fixed += main;
      if (main == 0)
        ++empty;
    }
  }
  long long gaps = static_cast<long long>(mItems.size()) - 1 - empty;
  // When unit is 0 the stretched items are all empty, so they take no gaps either.
  if (unit == 0)
    gaps -= stretched;
  return fixed + unit * mTotalProportion + GetSpace() * GapsFactor(gaps);
}

void VelUIBoxLayout::GetStandardSize(unsigned int& width, unsigned int& height) const
{
  Sizes sizes = CollectStandardSizes();
  // The width at which wrapping items are asked: the widest item in a vertical box, the width per
  // point of proportion in a horizontal one. Fixed items in a horizontal box keep their standard
  // height, since they keep their standard width.
  unsigned int reference = 0;
  for (std::size_t i = 0; i < mItems.size(); ++i) {
    if (mOrientation == kVertical)
      reference = std::max(reference, sizes.width[i]);
    else if (mProportions[i] > 0)
      reference = std::max(reference, CeilDivide(sizes.width[i], mProportions[i]));
  }
  for (std::size_t i = 0; i < mItems.size(); ++i) {
    if (!mItems[i]->HasHeightForWidth())
      continue;
    if (mOrientation == kVertical)
      sizes.height[i] = static_cast<unsigned int>(VelUI::GetHeightForWidth(*mItems[i], static_cast<int>(reference)));
    else if (mProportions[i] > 0)
      sizes.height[i] = static_cast<unsigned int>(
          VelUI::GetHeightForWidth(*mItems[i], static_cast<int>(mProportions[i] * reference)));
  }
  // Must follow the loop above, since in a vertical box the wrapped heights are the main lengths.
  const unsigned int main = StandardMainLength(sizes);
  unsigned int cross = 0;
  for (std::size_t i = 0; i < mItems.size(); ++i)
    cross = std::max(cross, Cross(sizes, i));
  const unsigned int border2 = 2 * GetBorder();
  width = (mOrientation == kVertical ? cross : main) + border2;
  height = (mOrientation == kVertical ? main : cross) + border2;
}

// The size taken before any sharing: along the main axis stretched items add their gap but no
// length. A fixed item of 20 beside two stretched ones, with space 5 and border 3, needs 20 + 10 +
// 6 = 36.
void VelUIBoxLayout::MinimumSize(const Sizes& sizes, unsigned int& width, unsigned int& height) const
{
  const long long n = static_cast<long long>(mItems.size());
  width = height = 0;
  if (mOrientation == kVertical) {
    unsigned int empty = 0;
    for (std::size_t i = 0; i < mItems.size(); ++i)
      width = std::max(width, sizes.width[i]);
    // The heights of wrapping items are those they are placed with (SetGeometry asked them at
    // the inner width), so that the fixed items and the shares add up to the area.
    for (std::size_t i = 0; i < mItems.size(); ++i) {
      if (mProportions[i] != 0)
        continue;
      height += sizes.height[i];
      if (sizes.height[i] == 0)
        ++empty;
    }
    height += GetSpace() * GapsFactor(n - 1 - empty);
  } else {
    unsigned int empty = 0;
    for (std::size_t i = 0; i < mItems.size(); ++i) {
      height = std::max(height, sizes.height[i]);
      if (mProportions[i] != 0)
        continue;
      width += sizes.width[i];
      if (sizes.width[i] == 0)
        ++empty;
    }
    width += GetSpace() * GapsFactor(n - 1 - empty);
  }
  width += 2 * GetBorder();
  height += 2 * GetBorder();
}

std::vector<int> VelUIBoxLayout::MainLengths(Sizes& sizes, int left) const
{
  std::vector<int> lengths(mItems.size());
  // Sharing 100 among three items of proportion 1 gives 102 / 3 = 34, then 67 / 2 = 33, then 33,
  // which add up to 100. rest still includes the current proportion, so it is above zero at the
  // division.
  int rest = static_cast<int>(mTotalProportion);
  for (std::size_t i = 0; i < mItems.size(); ++i) {
    lengths[i] = static_cast<int>(Main(sizes, i));
    if (mProportions[i] == 0)
      continue;
    const int proportion = static_cast<int>(mProportions[i]);
    // Every share is the ceiling of its part of what is left; the last takes the remainder.
    lengths[i] = (left * proportion + rest - 1) / rest;
    rest -= proportion;
    left -= lengths[i];
  }
  return lengths;
}

void VelUIBoxLayout::SetGeometry(int x, int y, unsigned int width, unsigned int height)
{
  Sizes sizes = CollectStandardSizes();
  const int border = static_cast<int>(GetBorder());
  if (mOrientation == kVertical) {
    const int innerWidth = static_cast<int>(width) - 2 * border;
    for (std::size_t i = 0; i < mItems.size(); ++i)
      if (mItems[i]->HasHeightForWidth())
        sizes.height[i] = static_cast<unsigned int>(VelUI::GetHeightForWidth(*mItems[i], innerWidth));
  }
  unsigned int minimumWidth = 0, minimumHeight = 0;
  MinimumSize(sizes, minimumWidth, minimumHeight);
  const int left = mOrientation == kVertical ? static_cast<int>(height) - static_cast<int>(minimumHeight)
                                             : static_cast<int>(width) - static_cast<int>(minimumWidth);
  const std::vector<int> lengths = MainLengths(sizes, left);

  int position = (mOrientation == kVertical ? y : x) + border;
  const int space = static_cast<int>(GetSpace());
  for (std::size_t i = 0; i < mItems.size(); ++i) {
    if (mOrientation == kVertical)
      PositionLayoutOnRange(x + border, position, x + static_cast<int>(width) - border, position + lengths[i],
                            mItems[i].get());
    else
      PositionLayoutOnRange(position, y + border, position + lengths[i], y + static_cast<int>(height) - border,
                            mItems[i].get());
    // An item of length 0 takes no gap, in keeping with the empty fixed items left out of the gap
    // count in MinimumSize.
    if (lengths[i] != 0)
      position += lengths[i] + space;
  }
}

bool VelUIBoxLayout::HasHeightForWidth() const
{
  // In a horizontal box an item without a proportion keeps its standard width, so its height
  // cannot follow the width of the box.
  for (std::size_t i = 0; i < mItems.size(); ++i)
    if ((mOrientation == kVertical || mProportions[i] > 0) && mItems[i]->HasHeightForWidth())
      return true;
  return false;
}

int VelUIBoxLayout::GetHeightForWidth(int width) const
{
  Sizes sizes = CollectStandardSizes();
  const int border2 = 2 * static_cast<int>(GetBorder());
  if (mOrientation == kVertical) {
    const int innerWidth = std::max(0, width - border2);
    for (std::size_t i = 0; i < mItems.size(); ++i)
      if (mItems[i]->HasHeightForWidth())
        sizes.height[i] = static_cast<unsigned int>(VelUI::GetHeightForWidth(*mItems[i], innerWidth));
    return static_cast<int>(StandardMainLength(sizes)) + border2;
  }
  unsigned int minimumWidth = 0, minimumHeight = 0;
  MinimumSize(sizes, minimumWidth, minimumHeight);
  // Shares the width as SetGeometry does, so heights are asked at the widths the items will be
  // placed with.
  const std::vector<int> lengths = MainLengths(sizes, width - static_cast<int>(minimumWidth));
  int height = 0;
  for (std::size_t i = 0; i < mItems.size(); ++i) {
    if (mProportions[i] > 0 && mItems[i]->HasHeightForWidth())
      sizes.height[i] = static_cast<unsigned int>(VelUI::GetHeightForWidth(*mItems[i], lengths[i]));
    height = std::max(height, static_cast<int>(sizes.height[i]));
  }
  return height + border2;
}

} // namespace VelUI
