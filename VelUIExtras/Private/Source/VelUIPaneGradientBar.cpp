/*
 * Lays child panes out in one horizontal row and paints a background behind them at a fixed
 * standard height. Both AddItemToLayout forms feed the same row and then update the geometry.
 * DrawSelf uses the resource image if the resource manager finds it and otherwise fills one grey
 * band per pixel row.
 */
#include "VelUIPaneGradientBar.h"

#include "VelUI/Controls/VelUIDrawingBase.h"
#include "VelUI/Controls/VelUIRGBColor.h"
#include "VelUI/Core/VelUIResourceManager.h"
#include "VelUI/Models/VelUIBoxLayout.h"

#include <algorithm>

namespace VelUI {

VelUIPaneGradientBar::VelUIPaneGradientBar(VelUIPane* parent) : VelUIPaneContaining(parent, 0u)
{
  // The all-ones spacing makes neighbours overlap by one pixel, so their borders coincide.
  mRow = new VelUIBoxLayout(kHorizontal, 0, static_cast<unsigned int>(-1));
  SetLayout(mRow);
}

void VelUIPaneGradientBar::AddItemToLayout(VelUILayout* layout, unsigned int proportion)
{
  mRow->AddItem(layout, proportion);
  UpdateGeometry();
}

void VelUIPaneGradientBar::AddItemToLayout(VelUIPane* pane, unsigned int proportion, SizeHint horizontal,
                                           SizeHint vertical)
{
  mRow->AddItem(pane, proportion, horizontal, vertical);
  UpdateGeometry();
}

void VelUIPaneGradientBar::GetStandardSizeSelf(unsigned int& width, unsigned int& height) const
{
  // The base class supplies both sizes and the height is then overwritten, so a child 60 high
  // still gives a bar of 22.
  VelUIPaneContaining::GetStandardSizeSelf(width, height);
  height = kHeight;
}

void VelUIPaneGradientBar::DrawSelf(const Rectangle& area)
{
  VelUIDrawing drawing(this, VelUIDrawingBase::kOriginTopLeft);
  // A failed Begin returns before any drawing, and End is reached just after a successful one.
  if (!drawing.Begin())
    return;
  drawing.SetClipRectangle(area);
  const Rectangle& bounds = GetLocalBounds();
  const double height = bounds.bottom - bounds.top;
  const double width = bounds.right - bounds.left;
  if (VelUIDrawingImage* image = VelUIResourceManager::Instance()->GetImage("GradientFill", "VelUIExtras")) {
    // RectD takes top, left, bottom, right, hence the height before the width.
    drawing.DrawImage(*image, VelUIDrawingBase::RectD(0, 0, height, width));
  } else {
    // A light-to-darker grey, one band per pixel row.
    const int rows = std::max(1, static_cast<int>(height));
    for (int row = 0; row < rows; ++row) {
      // At height 22 the grey runs from 0.96 in row 0 to about 0.807 in row 21.
      const float level = 0.96f - 0.16f * static_cast<float>(row) / static_cast<float>(rows);
      drawing.SetFillColor(VelUIRGBColor(level, level, level));
      drawing.FillRectangle(VelUIDrawingBase::RectD(row, 0, row + 1, width));
    }
  }
  drawing.End();
}

} // namespace VelUI
