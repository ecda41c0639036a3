/*
 * Draws two small display panes, a colour swatch and a row of level segments, through a
 * VelUIDrawing opened in each DrawSelf. Setters store the new value and call Invalidate, so the
 * picture changes at the next draw and not inside the setter. Both panes draw from a top-left
 * origin and ignore the area passed in, repainting themselves whole. For the level row, drawing
 * and standard size share the same image size and spacing, so a change to one calculation must be
 * made in the other.
 */
#include "VelUI/Controls/VelUIPaneIndicators.h"
#include "VelUI/Controls/VelUIDrawingBase.h"
#include "VelUI/Controls/VelUIImageComposition.h"
#include "VelUI/Core/VelUIDrawingImage.h"
#include "VelUI/Core/VelUIResourceManager.h"
#include "VelSys/FourCharCode.h"
#include <algorithm>
#include <cmath>

namespace VelUI {

void DrawColorPatch(VelUIDrawingBase& drawing, const VelSys::TemplateRectangle<int>& rect, const VelUIRGBColor& color,
                    unsigned int borderWidth, bool enabled)
{
  const double alpha = enabled ? 1.0 : 0.4;
  drawing.Begin();
  drawing.SetFillColor(color, alpha);
  drawing.FillRectangle(rect);
  if (borderWidth > 0) {
    // A stroke is centred on its path, so the path is inset by half the width. With a border of 4
    // it runs 2 inside the edge and the stroke covers 0 to 4; without the inset, half of the
    // border would fall outside the rectangle.
    const double h = 0.5 * borderWidth;
    drawing.BeginPath(4);
    drawing.MoveTo(rect.left + h, rect.top + h);
    drawing.LineTo(rect.right - h, rect.top + h);
    drawing.LineTo(rect.right - h, rect.bottom - h);
    drawing.LineTo(rect.left + h, rect.bottom - h);
    drawing.LineTo(rect.left + h, rect.top + h);
    drawing.ClosePath();
    drawing.EndPath();
    drawing.SetStrokeColor(VelUIRGBColor(0, 0, 0), alpha);
    drawing.SetStrokeWidth(borderWidth);
    drawing.Draw(VelUIDrawingBase::kDrawStroke);
  }
  drawing.End();
}

VelUIPaneColorPatch::VelUIPaneColorPatch(VelUIPane* parent, unsigned int id) : VelUIPaneCustom(parent, id)
{
  SetDefaultStandardSize(25, 18);
}

VelUIPaneColorPatch::~VelUIPaneColorPatch() = default;

unsigned int VelUIPaneColorPatch::GetClassID() const { return VelSys::FourCC("colp"); }

void VelUIPaneColorPatch::SetColor(const VelUIRGBColor& color)
{
  mColor = color;
  Invalidate();
}

void VelUIPaneColorPatch::SetBorderWidth(unsigned int width)
{
  mBorderWidth = width;
  Invalidate();
}

void VelUIPaneColorPatch::DrawSelf(const Rectangle&)
{
  VelUIDrawing drawing(this, VelUIDrawingBase::kOriginTopLeft);
  const Rectangle& local = GetLocalBounds();
  // Rectangle takes top, left, bottom, right, so the height comes before the width. The bounds are
  // shifted to start at 0, 0 to match the drawing's origin.
  DrawColorPatch(drawing, Rectangle(0, 0, local.bottom - local.top, local.right - local.left), mColor, mBorderWidth,
                 IsEnabled());
}

VelUIPaneLevelIndicator::VelUIPaneLevelIndicator(VelUIPane* parent, unsigned int count, unsigned int spacing)
    : VelUIPaneCustom(parent, 0u), mCount(std::max(1u, count)), mSpacing(spacing)
{
  VelUIResourceManager* resources = VelUIResourceManager::Instance();
  mLit = resources->GetImage("Level_On", "VelUI");
  mUnlit = resources->GetImage("Level_Off", "VelUI");
  mLitDisabled = CreateDisabledImage(mLit);
  mUnlitDisabled = CreateDisabledImage(mUnlit);
}

VelUIPaneLevelIndicator::~VelUIPaneLevelIndicator()
{
  delete mLitDisabled;
  delete mUnlitDisabled;
}

void VelUIPaneLevelIndicator::SetLevel(const double& level)
{
  mLevel = level;
  Invalidate();
}

unsigned int VelUIPaneLevelIndicator::GetLitSegmentCount() const
{
  // Truncation lights a segment only once it is fully reached: 10 segments at 0.55 give 5.5, so 5.
  const double lit = std::trunc(mCount * mLevel);
  // Written as a negation so that NaN, which fails every comparison, also gives 0, as negative
  // levels do.
  if (!(lit > 0))
    return 0;
  // The limit is applied before the cast, because converting a double too large for unsigned int
  // is undefined. Level 1.2 with 10 segments gives 12, so 10.
  return lit >= mCount ? mCount : static_cast<unsigned int>(lit);
}

VelUIPane::Rectangle VelUIPaneLevelIndicator::GetSegmentRectangle(unsigned int segment) const
{
  const int w = mLit ? static_cast<int>(mLit->GetWidth()) : 0;
  const int h = mLit ? static_cast<int>(mLit->GetHeight()) : 0;
  // Each step is one image plus one gap: width 8 and spacing 2 put segment 3 at 30 to 38.
  const int left = static_cast<int>(segment) * (w + static_cast<int>(mSpacing));
  return Rectangle(0, left, h, left + w);
}

void VelUIPaneLevelIndicator::GetStandardSizeSelf(unsigned int& width, unsigned int& height) const
{
  const unsigned int w = mLit ? mLit->GetWidth() : 0;
  // Gaps lie only between segments: 5 of width 8 with spacing 2 need 48. The constructor keeps
  // mCount at 1 or more, so mCount - 1 can't wrap round.
  width = mCount * w + (mCount - 1) * mSpacing;
  height = mLit ? mLit->GetHeight() : 0;
}

void VelUIPaneLevelIndicator::DrawSelf(const Rectangle&)
{
  VelUIDrawing drawing(this, VelUIDrawingBase::kOriginTopLeft);
  if (!drawing.Begin())
    return;
  const bool enabled = IsDeepEnabled();
  const unsigned int lit = GetLitSegmentCount();
  for (unsigned int i = 0; i < mCount; ++i) {
    const VelUIDrawingImage* image = i < lit ? (enabled ? mLit : mLitDisabled) : (enabled ? mUnlit : mUnlitDisabled);
    // A null image leaves its segment blank while the others are still drawn.
    if (image)
      drawing.DrawImage(*image, GetSegmentRectangle(i));
  }
  drawing.End();
}

} // namespace VelUI
