#include "VelUI/Models/VelUIGuideLayout.h"

#include "VelUI/Models/VelUIAlignLayout.h"
#include "VelUI/Models/VelUIPaneLayout.h"

#include <algorithm>

namespace VelUI {

namespace {

// A label: the column's width, its standard height, centred vertically.
VelUILayout* MakeLabelItem(VelUIPane* pane)
{
  if (!pane)
    return nullptr;
  return new VelUIRightAlignLayout(new VelUICenterAlignLayout(pane, 0, kSizeHintFill, kSizeHintStandard), 0);
}

} // namespace

unsigned int VelUIGuideLayoutGroup::GetLeftStandardWidth() const
{
  unsigned int widest = 0;
  for (const VelUIGuideLayout* line : mMembers) {
    const VelUILayout* left = line->GetLeft();
    if (!left)
      continue;
    unsigned int width = 0;
    unsigned int height = 0;
    left->GetStandardSize(width, height);
    widest = std::max(widest, width);
  }
  return widest;
}

std::shared_ptr<VelUIGuideLayoutGroup> VelUIGuideLayout::CreateGuide(unsigned int border, unsigned int space)
{
  return std::make_shared<VelUIGuideLayoutGroup>(border, space);
}

VelUIGuideLayout::VelUIGuideLayout(std::shared_ptr<VelUIGuideLayoutGroup> group) : mGroup(std::move(group))
{
  mGroup->Add(this);
}

VelUIGuideLayout::VelUIGuideLayout(std::shared_ptr<VelUIGuideLayoutGroup> group, VelUIPane* left, VelUIPane* right,
                                   SizeHint hint)
    : VelUIGuideLayout(std::move(group))
{
  mLeft.reset(MakeLabelItem(left));
  if (right)
    mRight = std::make_unique<VelUILeftAlignLayout>(right, 0, hint, kSizeHintStandard);
}

VelUIGuideLayout::VelUIGuideLayout(std::shared_ptr<VelUIGuideLayoutGroup> group, VelUIPane* left, VelUILayout* right)
    : VelUIGuideLayout(std::move(group))
{
  mLeft.reset(MakeLabelItem(left));
  mRight = std::make_unique<VelUILeftAlignLayout>(right, 0);
}

VelUIGuideLayout::~VelUIGuideLayout()
{
  mGroup->Remove(this);
  mLeft.reset();
  mRight.reset();
}

void VelUIGuideLayout::SetLeft(VelUILayout* layout)
{
  if (layout != mLeft.get())
    mLeft.reset(layout);
}

void VelUIGuideLayout::SetRight(VelUILayout* layout)
{
  if (layout != mRight.get())
    mRight.reset(layout);
}

void VelUIGuideLayout::SetLeft(VelUIPane* pane, SizeHint horizontal, SizeHint vertical)
{
  mLeft = std::make_unique<VelUIPaneLayout>(pane, horizontal, vertical);
}

void VelUIGuideLayout::SetRight(VelUIPane* pane, SizeHint horizontal, SizeHint vertical)
{
  mRight = std::make_unique<VelUIPaneLayout>(pane, horizontal, vertical);
}

unsigned int VelUIGuideLayout::GetLeftHeight(unsigned int leftWidth) const
{
  if (!mLeft)
    return 0;
  if (mLeft->HasHeightForWidth())
    return static_cast<unsigned int>(std::max(0, VelUI::GetHeightForWidth(*mLeft, static_cast<int>(leftWidth))));
  unsigned int width = 0;
  unsigned int height = 0;
  mLeft->GetStandardSize(width, height);
  return height;
}

void VelUIGuideLayout::GetStandardSize(unsigned int& width, unsigned int& height) const
{
  const unsigned int column = mGroup->GetLeftStandardWidth();
  width = column;
  height = GetLeftHeight(column);
  if (mRight) {
    unsigned int rightWidth = 0;
    unsigned int rightHeight = 0;
    mRight->GetStandardSize(rightWidth, rightHeight);
    height = std::max(height, rightHeight);
    if (width != 0 && rightWidth != 0)
      width += mGroup->GetSpace();
    width += rightWidth;
  }
  width += 2 * mGroup->GetBorder();
  height += 2 * mGroup->GetBorder();
}

void VelUIGuideLayout::SetGeometry(int x, int y, unsigned int width, unsigned int height)
{
  const int column = static_cast<int>(mGroup->GetLeftStandardWidth());
  const int border = static_cast<int>(mGroup->GetBorder());
  const int top = y + border;
  const int bottom = y + static_cast<int>(height) - border;
  if (mLeft)
    PositionLayoutOnRange(x + border, top, x + border + column, bottom, mLeft.get());
  if (mRight) {
    const int start = x + border + column + (column != 0 ? static_cast<int>(mGroup->GetSpace()) : 0);
    PositionLayoutOnRange(start, top, x + static_cast<int>(width) - border, bottom, mRight.get());
  }
}

bool VelUIGuideLayout::HasHeightForWidth() const
{
  if (!mRight || !mRight->HasHeightForWidth())
    return false;
  const SizeHint hint = mRight->GetHorizontalSizeHint();
  return hint == kSizeHintFill || hint == kSizeHintFillFromZero;
}

int VelUIGuideLayout::GetHeightForWidth(int width) const
{
  if (!HasHeightForWidth())
    return -1;
  const unsigned int column = mGroup->GetLeftStandardWidth();
  const int border = static_cast<int>(mGroup->GetBorder());
  const int left = static_cast<int>(GetLeftHeight(column));
  const int rightWidth = std::max(0, width - static_cast<int>(column) - 2 * border);
  const int right = std::max(0, VelUI::GetHeightForWidth(*mRight, rightWidth));
  return std::max(left, right) + 2 * border;
}

} // namespace VelUI
