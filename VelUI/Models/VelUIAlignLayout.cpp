/*
 * Places one owned item in a rectangle shrunk by a margin on each side. Placement settles the
 * horizontal span first and the vertical one second, because the height of an item that wraps
 * depends on the width it gets. The size queries add the same margin to the item's own figures, so
 * an area of the reported standard size leaves the item exactly its standard size.
 */
#include "VelUI/Models/VelUIAlignLayout.h"
#include "VelUI/Models/VelUIPaneLayout.h"
#include <algorithm>

namespace VelUI {

namespace {

bool KeepsStandardSize(SizeHint hint) { return hint == kSizeHintStandard || hint == kSizeHintCurrent; }

} // namespace

VelUIAlignLayout::VelUIAlignLayout(VelUIPane* pane, Alignment alignment, unsigned int border, SizeHint horizontal,
                                   SizeHint vertical)
    : mItem(std::make_unique<VelUIPaneLayout>(pane, horizontal, vertical)), mAlignment(alignment), mBorder(border)
{
}

VelUIAlignLayout::VelUIAlignLayout(VelUILayout* item, Alignment alignment, unsigned int border)
    : mItem(item), mAlignment(alignment), mBorder(border)
{
}

VelUIAlignLayout::~VelUIAlignLayout() = default;

void VelUIAlignLayout::SetItem(VelUIPane* pane, SizeHint horizontal, SizeHint vertical)
{
  SetItem(new VelUIPaneLayout(pane, horizontal, vertical));
}

void VelUIAlignLayout::SetItem(VelUILayout* item)
{
  // Resetting to the pointer already held would delete the item and keep a dangling pointer to it.
  if (item != mItem.get())
    mItem.reset(item);
}

void VelUIAlignLayout::GetStandardSize(unsigned int& width, unsigned int& height) const
{
  width = height = 0;
  if (mItem)
    mItem->GetStandardSize(width, height);
  width += 2 * mBorder;
  height += 2 * mBorder;
}

void VelUIAlignLayout::SetGeometry(int x, int y, unsigned int width, unsigned int height)
{
  if (!mItem)
    return;
  unsigned int standardWidth = 0, standardHeight = 0;
  mItem->GetStandardSize(standardWidth, standardHeight);
  SizeHint horizontal, vertical;
  mItem->GetSizeHints(horizontal, vertical);
  const int border = static_cast<int>(mBorder);
  const int itemWidth = static_cast<int>(standardWidth);
  int itemHeight = static_cast<int>(standardHeight);

  int left = x + border, right = x + static_cast<int>(width) - border;
  if (KeepsStandardSize(horizontal)) {
    // With x 0, width 100, border 5 and an item 40 wide, the span 5 to 95 becomes 30 to 70. Top
    // and bottom match no branch here, so the item then fills the width.
    if (mAlignment == kAlignCenter) {
      left += (right - left - itemWidth) / 2;
      right = left + itemWidth;
    } else if (mAlignment == kAlignRight) {
      left = right - itemWidth;
    } else if (mAlignment == kAlignLeft) {
      right = left + itemWidth;
    }
  } else if (mItem->HasHeightForWidth()) {
    itemHeight = mItem->GetHeightForWidth(std::max(0, right - left));
  }

  int top = y + border, bottom = y + static_cast<int>(height) - border;
  if (KeepsStandardSize(vertical)) {
    if (mAlignment == kAlignCenter) {
      top += (bottom - top - itemHeight) / 2;
      bottom = top + itemHeight;
    } else if (mAlignment == kAlignBottom) {
      top = bottom - itemHeight;
    } else if (mAlignment == kAlignTop) {
      bottom = top + itemHeight;
    }
  }
  // An area smaller than the margins gives a negative span, which would turn into a huge unsigned
  // value without the clamp.
  mItem->SetGeometry(left, top, static_cast<unsigned int>(std::max(0, right - left)),
                     static_cast<unsigned int>(std::max(0, bottom - top)));
}

bool VelUIAlignLayout::HasHeightForWidth() const
{
  // An item whose hint keeps its standard width is treated as having a height that does not depend
  // on the width offered.
  return mItem && mItem->HasHeightForWidth() && !KeepsStandardSize(mItem->GetHorizontalSizeHint());
}

int VelUIAlignLayout::GetHeightForWidth(int width) const
{
  if (!HasHeightForWidth())
    return -1;
  const int border2 = 2 * static_cast<int>(mBorder);
  return mItem->GetHeightForWidth(std::max(0, width - border2)) + border2;
}

} // namespace VelUI
