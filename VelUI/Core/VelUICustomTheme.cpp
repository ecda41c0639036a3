/*
 * Builds a custom theme around the half its factory supplies, and implements the toolkit's own
 * half, which reads colour and font size from the theme at each call.
 */
#include "VelUI/Core/VelUICustomTheme.h"
#include "VelUI/Controls/VelUIDrawingBase.h"
#include "VelUI/Core/VelUIPane.h"

namespace VelUI {

// The base is built first, so the factory receives `this` before mBackgroundColor exists; the half
// may keep the theme but must not read it yet.
VelUICustomTheme::VelUICustomTheme(unsigned int themeID)
    : VelUITheme(themeID, VelUIThemeImpFactory::Instance()->CreateThemeCustomImp(this))
{
  mBackgroundColor = VelUIRGBColor();
}

void VelUIThemeCustomFillImp::DrawBackground(VelUIPane* pane) const
{
  if (!pane)
    return;
  VelUIDrawing drawing(pane, VelUIDrawingBase::kOriginTopLeft);
  if (!drawing.Begin())
    return;
  const VelUIPane::Rectangle& bounds = pane->GetLocalBounds();
  drawing.SetFillColor(mTheme.GetBackgroundColor(), 1.0);
  drawing.FillRectangle(VelUIPane::Rectangle(0, 0, bounds.GetHeight(), bounds.GetWidth()));
  drawing.End();
}

int VelUIThemeCustomFillImp::GetStandardStaticTextHeight(VelUIPane*) const
{
  switch (mTheme.GetFontSize()) {
  case VelUITheme::kFontSizeSmall:
    return 13;
  case VelUITheme::kFontSizeMini:
    return 11;
  default:
    return 17;
  }
}

VelUIRGBColor VelUIThemeCustomFillImp::GetStandardHiliteColor(VelUIPane*) const { return Colors::HighlightBackground(); }

} // namespace VelUI
