/*
 * Fits one pane into the rectangle a composite gives it and reports the sizes the composite plans
 * with. Sizes start from the pane's own answers, are adjusted by the size hints and grow by the
 * border on both sides; SetGeometry takes the same border off again. The visible flag governs
 * sizes and placing alike, and a change of it or of the pane is passed on to the pane.
 */
#include "VelUI/Models/VelUIPaneLayout.h"
#include "VelUI/Core/VelUIPane.h"
#include <algorithm>

namespace VelUI {

VelUIPaneLayout::VelUIPaneLayout(VelUIPane* pane, SizeHint horizontal, SizeHint vertical)
    : VelUIContainingLayout(5, 5), mPane(pane)
{
  SetSizeHints(horizontal, vertical);
  SetBorder(0);
}

VelUIPaneLayout::~VelUIPaneLayout() = default;

void VelUIPaneLayout::GetStandardSize(unsigned int& width, unsigned int& height) const
{
  if (!mVisible) {
    width = height = 0;
    return;
  }
  const unsigned int border2 = 2 * GetBorder();
  if (!mPane) {
    width = height = border2;
    return;
  }
  SizeHint horizontal, vertical;
  GetSizeHints(horizontal, vertical);
  const VelUIPane::Rectangle& bounds = mPane->GetLocalBounds();
  mPane->GetStandardSize(width, height);
  // The current width comes from the pane's bounds, with a negative extent cut to 0 before the
  // unsigned cast. The height is asked for again because the standard height need not suit this
  // width.
  if (horizontal == kSizeHintCurrent) {
    width = static_cast<unsigned int>(std::max(0, bounds.right - bounds.left));
    if (mPane->HasHeightForWidth())
      height = static_cast<unsigned int>(mPane->GetHeightForWidth(static_cast<int>(width)));
  } else if (horizontal == kSizeHintFillFromZero) {
    width = 0;
  }
  // Applied after the width, so a current or zero height hint overrides a height computed from the
  // width.
  if (vertical == kSizeHintCurrent)
    height = static_cast<unsigned int>(std::max(0, bounds.bottom - bounds.top));
  else if (vertical == kSizeHintFillFromZero)
    height = 0;
  width += border2;
  height += border2;
}

void VelUIPaneLayout::GetPreferedSize(unsigned int& width, unsigned int& height) const
{
  if (!mVisible) {
    width = height = 0;
    return;
  }
  width = height = 0;
  if (mPane)
    mPane->GetPreferedSize(width, height);
  width += 2 * GetBorder();
  height += 2 * GetBorder();
  unsigned int standardWidth = 0, standardHeight = 0;
  GetStandardSize(standardWidth, standardHeight);
  // The preferred size never falls below the standard one: with a border of 2, a preferred width
  // of 30 becomes 34, but a standard width of 40 wins.
  width = std::max(width, standardWidth);
  height = std::max(height, standardHeight);
}

void VelUIPaneLayout::SetGeometry(int x, int y, unsigned int width, unsigned int height)
{
  if (!mVisible || !mPane)
    return;
  const unsigned int border = GetBorder();
  int top = y, bottom = y + static_cast<int>(height);
  // An axis too short for both borders drops them, since the unsigned subtraction would wrap. With
  // border 5, height 20 at y 100 gives 105 to 115, while height 8 gives 100 to 108.
  if (height >= 2 * border) {
    top = y + static_cast<int>(border);
    bottom = y + static_cast<int>(height - border);
  }
  int left = x, right = x + static_cast<int>(width);
  if (width >= 2 * border) {
    left = x + static_cast<int>(border);
    right = x + static_cast<int>(width - border);
  }
  mPane->RearrangeSetLocalBounds(VelUIPane::Rectangle(top, left, bottom, right));
}

bool VelUIPaneLayout::HasHeightForWidth() const { return mVisible && mPane && mPane->HasHeightForWidth(); }

int VelUIPaneLayout::GetHeightForWidth(int width) const { return mPane ? mPane->GetHeightForWidth(width) : -1; }

void VelUIPaneLayout::SetPane(VelUIPane* pane)
{
  if (pane == mPane)
    return;
  mPane = pane;
  // Only the new pane is touched; the one it replaces keeps its visibility.
  UpdatePaneVisibility();
}

void VelUIPaneLayout::SetVisible(bool visible)
{
  if (visible == mVisible)
    return;
  mVisible = visible;
  UpdatePaneVisibility();
}

void VelUIPaneLayout::UpdatePaneVisibility()
{
  if (!mPane)
    return;
  if (mVisible)
    mPane->Show();
  else
    mPane->Hide();
}

} // namespace VelUI
