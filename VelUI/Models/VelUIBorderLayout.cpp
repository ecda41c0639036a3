/*
 * Cuts strips off a rectangle, top and bottom first and then left and right, and hands the
 * remainder to the centre. The size queries collect the standard sizes into a scratch record,
 * replace the heights of wrapping items with those at the real width, and add up the rows. Both
 * queries share one height sum that works inside the border, so each caller adds the border
 * itself.
 */
#include "VelUI/Models/VelUIBorderLayout.h"
#include "VelUI/Models/VelUIPaneLayout.h"
#include <algorithm>

namespace VelUI {

namespace {

void StandardSize(const std::unique_ptr<VelUILayout>& item, unsigned int& width, unsigned int& height)
{
  width = height = 0;
  if (item)
    item->GetStandardSize(width, height);
}

bool HasHeightForWidthAt(const std::unique_ptr<VelUILayout>& item) { return item && item->HasHeightForWidth(); }

} // namespace

VelUIBorderLayout::VelUIBorderLayout(unsigned int border, unsigned int space) : VelUIContainingLayout(border, space) {}

VelUIBorderLayout::~VelUIBorderLayout() = default;

void VelUIBorderLayout::Place(std::unique_ptr<VelUILayout>& place, VelUILayout* item)
{
  if (place.get() != item)
    place.reset(item);
}

void VelUIBorderLayout::SetLeft(VelUIPane* pane, SizeHint horizontal, SizeHint vertical)
{
  Place(mLeft, new VelUIPaneLayout(pane, horizontal, vertical));
}

void VelUIBorderLayout::SetRight(VelUIPane* pane, SizeHint horizontal, SizeHint vertical)
{
  Place(mRight, new VelUIPaneLayout(pane, horizontal, vertical));
}

void VelUIBorderLayout::SetTop(VelUIPane* pane, SizeHint horizontal, SizeHint vertical)
{
  Place(mTop, new VelUIPaneLayout(pane, horizontal, vertical));
}

void VelUIBorderLayout::SetBottom(VelUIPane* pane, SizeHint horizontal, SizeHint vertical)
{
  Place(mBottom, new VelUIPaneLayout(pane, horizontal, vertical));
}

void VelUIBorderLayout::SetCenter(VelUIPane* pane, SizeHint horizontal, SizeHint vertical)
{
  Place(mCenter, new VelUIPaneLayout(pane, horizontal, vertical));
}

VelUIBorderLayout::Sizes VelUIBorderLayout::CollectStandardSizes() const
{
  Sizes sizes;
  StandardSize(mLeft, sizes.leftWidth, sizes.leftHeight);
  StandardSize(mRight, sizes.rightWidth, sizes.rightHeight);
  StandardSize(mTop, sizes.topWidth, sizes.topHeight);
  StandardSize(mBottom, sizes.bottomWidth, sizes.bottomHeight);
  StandardSize(mCenter, sizes.centerWidth, sizes.centerHeight);
  return sizes;
}

// Expects the width inside the border and overwrites heights in the caller's record. Left and
// right items keep their standard heights, as their widths do not follow the given width.
unsigned int VelUIBorderLayout::HeightAtWidth(Sizes& sizes, unsigned int width) const
{
  const unsigned int space = GetSpace();
  // The namespace must be spelled out, since the member of the same name hides the free function.
  if (HasHeightForWidthAt(mTop))
    sizes.topHeight = static_cast<unsigned int>(VelUI::GetHeightForWidth(*mTop, static_cast<int>(width)));
  if (HasHeightForWidthAt(mCenter)) {
    int centerWidth = static_cast<int>(width);
    if (sizes.leftWidth != 0)
      centerWidth -= static_cast<int>(sizes.leftWidth + space);
    if (sizes.rightWidth != 0)
      centerWidth -= static_cast<int>(sizes.rightWidth + space);
    sizes.centerHeight = static_cast<unsigned int>(VelUI::GetHeightForWidth(*mCenter, centerWidth));
  }
  if (HasHeightForWidthAt(mBottom))
    sizes.bottomHeight = static_cast<unsigned int>(VelUI::GetHeightForWidth(*mBottom, static_cast<int>(width)));

  // With heights 20 for the top, 50 for the middle band and 10 for the bottom and a space of 5,
  // the sum is 20 + 5 + 50 + 5 + 10 = 90; with an empty band it is 20 + 5 + 10 = 35.
  const unsigned int middle = std::max({sizes.centerHeight, sizes.rightHeight, sizes.leftHeight});
  unsigned int height = sizes.topHeight;
  if (sizes.topHeight != 0 && middle != 0)
    height += space;
  height += middle;
  if (height != 0 && sizes.bottomHeight != 0)
    height += space;
  return height + sizes.bottomHeight;
}

void VelUIBorderLayout::GetStandardSize(unsigned int& width, unsigned int& height) const
{
  Sizes sizes = CollectStandardSizes();
  const unsigned int space = GetSpace();
  // Left 20, centre 100, no right item and space 5 give 20 + 5 + 100 = 125; a top item 150 wide
  // would raise the width to 150.
  unsigned int middle = sizes.leftWidth;
  if (sizes.leftWidth != 0 && sizes.centerWidth != 0)
    middle += space;
  middle += sizes.centerWidth;
  if (middle != 0 && sizes.rightWidth != 0)
    middle += space;
  middle += sizes.rightWidth;
  width = std::max({middle, sizes.bottomWidth, sizes.topWidth});
  // The height is taken before the border is added to the width, because wrapping items are asked
  // at the inner width.
  height = HeightAtWidth(sizes, width) + 2 * GetBorder();
  width += 2 * GetBorder();
}

void VelUIBorderLayout::SetGeometry(int x, int y, unsigned int width, unsigned int height)
{
  const int border = static_cast<int>(GetBorder());
  const int space = static_cast<int>(GetSpace());
  int left = x + border, top = y + border;
  int right = x + static_cast<int>(width) - border, bottom = y + static_cast<int>(height) - border;
  unsigned int standardWidth = 0, standardHeight = 0;

  // Reads left and right at the time of the call, so it must run before the side items narrow
  // them; top and bottom items span the full inner width.
  auto itemHeight = [&](const VelUILayout& item) {
    if (item.HasHeightForWidth())
      return VelUI::GetHeightForWidth(item, std::max(0, right - left));
    item.GetStandardSize(standardWidth, standardHeight);
    return static_cast<int>(standardHeight);
  };
  if (mTop) {
    const int edge = std::min(top + itemHeight(*mTop), bottom);
    PositionLayoutOnRange(left, top, right, edge, mTop.get());
    top = edge + space;
  }
  if (mBottom) {
    const int edge = std::max(bottom - itemHeight(*mBottom), top);
    PositionLayoutOnRange(left, edge, right, bottom, mBottom.get());
    bottom = edge - space;
  }
  // In an inner height of 100 with space 5, a top of 20 and a bottom of 10 leave the band from 25
  // to 85.
  if (mLeft) {
    mLeft->GetStandardSize(standardWidth, standardHeight);
    const int edge = std::min(left + static_cast<int>(standardWidth), right);
    PositionLayoutOnRange(left, top, edge, bottom, mLeft.get());
    left = edge + space;
  }
  if (mRight) {
    mRight->GetStandardSize(standardWidth, standardHeight);
    const int edge = std::max(right - static_cast<int>(standardWidth), left);
    PositionLayoutOnRange(edge, top, right, bottom, mRight.get());
    right = edge - space;
  }
  if (mCenter)
    PositionLayoutOnRange(left, top, right, bottom, mCenter.get());
}

bool VelUIBorderLayout::HasHeightForWidth() const
{
  // Left and right are not asked, since their strips are cut by standard width and not by the
  // total width.
  return HasHeightForWidthAt(mTop) || HasHeightForWidthAt(mBottom) || HasHeightForWidthAt(mCenter);
}

int VelUIBorderLayout::GetHeightForWidth(int width) const
{
  if (!HasHeightForWidth())
    return -1;
  Sizes sizes = CollectStandardSizes();
  const int border2 = 2 * static_cast<int>(GetBorder());
  const unsigned int inner = static_cast<unsigned int>(std::max(0, width - border2));
  return static_cast<int>(HeightAtWidth(sizes, inner)) + border2;
}

} // namespace VelUI
