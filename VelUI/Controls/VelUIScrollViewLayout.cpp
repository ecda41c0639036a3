#include "VelUI/Controls/VelUIScrollViewLayout.h"
#include "VelUI/Core/VelUIPaneScrollBar.h"
#include <algorithm>

namespace VelUI {

namespace {

void StandardSize(const VelUIPane* pane, unsigned int& width, unsigned int& height)
{
  width = height = 0;
  if (pane)
    pane->GetStandardSize(width, height);
}

} // namespace

VelUIScrollViewLayout::VelUIScrollViewLayout() = default;
VelUIScrollViewLayout::~VelUIScrollViewLayout() = default;

void VelUIScrollViewLayout::SetHeader(VelUIPane* header)
{
  if (header == mHeader)
    return;
  mHeader = header;
  UpdateCornerVisibility();
}

void VelUIScrollViewLayout::SetCorner(VelUIPane* corner)
{
  mCorner = corner;
  UpdateCornerVisibility();
}

void VelUIScrollViewLayout::SetVerticalScrollBar(VelUIPaneScrollBar* bar)
{
  if (bar == mVerticalBar)
    return;
  mVerticalBar = bar;
  UpdateCornerVisibility();
}

void VelUIScrollViewLayout::UpdateCornerVisibility()
{
  if (mCorner)
    mCorner->SetVisible(mHeader && mVerticalBar);
}

void VelUIScrollViewLayout::SetViewportStandardSize(unsigned int width, unsigned int height)
{
  mViewportStandardWidth = width;
  mViewportStandardHeight = height;
}

void VelUIScrollViewLayout::GetStandardSize(unsigned int& width, unsigned int& height) const
{
  width = height = 0;
  unsigned int w = 0, h = 0;
  if (mHeader) {
    StandardSize(mHeader, w, h);
    height += h;
    if (mUseViewportStandardWidth)
      width = w;
  }
  unsigned int viewportWidth = 0, viewportHeight = 0;
  StandardSize(mViewport, viewportWidth, viewportHeight);
  if (!mUseViewportStandardWidth)
    viewportWidth = mViewportStandardWidth;
  if (!mUseViewportStandardHeight)
    viewportHeight = mViewportStandardHeight;
  if (mVerticalBar) {
    StandardSize(mVerticalBar, w, h);
    viewportHeight = std::max(viewportHeight, h);
    viewportWidth += w;
  }
  height += viewportHeight;
  width = std::max(width, viewportWidth);
  if (mHorizontalBar) {
    StandardSize(mHorizontalBar, w, h);
    width = std::max(width, w);
    height += h;
  }
}

void VelUIScrollViewLayout::SetGeometry(int x, int y, unsigned int width, unsigned int height)
{
  using Rectangle = VelSys::TemplateRectangle<int>;
  const int right = x + static_cast<int>(width);
  const int bottom = y + static_cast<int>(height);
  unsigned int w = 0, h = 0;
  int barLeft = right;
  if (mVerticalBar) {
    StandardSize(mVerticalBar, w, h);
    barLeft = std::max(x, right - static_cast<int>(w));
  }
  int headerBottom = y;
  if (mHeader) {
    StandardSize(mHeader, w, h);
    headerBottom = std::min(bottom, y + static_cast<int>(h));
  }
  int viewportBottom = bottom;
  int horizontalPosition = 0;
  if (mHorizontalBar) {
    StandardSize(mHorizontalBar, w, h);
    viewportBottom = std::max(headerBottom, bottom - static_cast<int>(h));
    mHorizontalBar->RearrangeSetLocalBounds(Rectangle(viewportBottom, x, bottom, barLeft));
    int32_t total = 0, visible = 0;
    mHorizontalBar->GetScrollBarInfo(total, visible, horizontalPosition);
  }
  if (mVerticalBar)
    mVerticalBar->RearrangeSetLocalBounds(Rectangle(headerBottom, barLeft, viewportBottom, right));
  if (mViewport)
    mViewport->RearrangeSetLocalBounds(Rectangle(headerBottom, x, viewportBottom, barLeft));
  // The header is wider than the visible part by the scroll position and slides with the content.
  if (mHeader)
    mHeader->RearrangeSetLocalBounds(Rectangle(y, x - horizontalPosition, headerBottom, barLeft));
  if (mCorner && mHeader && mVerticalBar)
    mCorner->RearrangeSetLocalBounds(Rectangle(y, barLeft, headerBottom, right));
}

} // namespace VelUI
