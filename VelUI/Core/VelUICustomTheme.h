#pragma once
// A theme whose background colour, font size and control size are set by code. None of the
// setters redraws or notifies: callers configure the theme right after making it.
#include "VelUI/Core/VelUITheme.h"

namespace VelUI {

class VelUICustomTheme : public VelUITheme {
public:
  // Registers under the identifier with the half of VelUIThemeImpFactory; black background.
  explicit VelUICustomTheme(unsigned int themeID);

  void SetBackgroundColor(const VelUIRGBColor& color) { mBackgroundColor = color; }
  const VelUIRGBColor& GetBackgroundColor() const { return mBackgroundColor; }
  void SetFontSize(ThemeFontSize size)
  {
    if (mFontSize != size)
      mFontSize = size;
  }
  void SetControlSize(ThemeControlSize size)
  {
    if (mControlSize != size)
      mControlSize = size;
  }

private:
  VelUIRGBColor mBackgroundColor;
};

// The toolkit's half of a custom theme: the background is the theme's colour, filled over the
// pane through its drawing; static texts are 17, 13 or 11 high by font size.
class VelUIThemeCustomFillImp : public VelUIThemeImp, public VelUIThemeCustomImp {
public:
  explicit VelUIThemeCustomFillImp(const VelUICustomTheme& theme) : mTheme(theme) {}

  void SynchronizePlatformPane(VelUIPane*) const override {}
  void DrawBackground(VelUIPane* pane) const override;
  int GetStandardStaticTextHeight(VelUIPane* pane) const override;
  VelUIRGBColor GetStandardHiliteColor(VelUIPane* pane) const override;
  void SetupBackground(VelUIPane*) const override {}

private:
  const VelUICustomTheme& mTheme;
};

} // namespace VelUI
