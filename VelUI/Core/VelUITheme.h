#pragma once
// A theme: how panes of one kind of window look (control and font size, background). Every
// theme enters the process-wide registry at construction and leaves it at destruction; its
// platform half (optional) draws and sizes for it.
#include "VelUI/Controls/VelUIRGBColor.h"
#include <cstdint>
#include <vector>

namespace VelUI {

class VelUIPane;
class VelUITheme;
class VelUICustomTheme;

// The platform half of a theme.
class VelUIThemeImp {
public:
  VelUIThemeImp() = default;
  VelUIThemeImp(const VelUIThemeImp&) = delete;
  VelUIThemeImp& operator=(const VelUIThemeImp&) = delete;
  virtual ~VelUIThemeImp();

  virtual void SynchronizePlatformPane(VelUIPane* pane) const = 0;
  virtual void DrawBackground(VelUIPane* pane) const = 0;
  virtual int GetStandardStaticTextHeight(VelUIPane* pane) const = 0;
  virtual VelUIRGBColor GetStandardHiliteColor(VelUIPane* pane) const = 0;
  // Used by the platform layer itself.
  virtual void SetupBackground(VelUIPane* pane) const = 0;
};

// Marker of the half of a custom theme.
class VelUIThemeCustomImp {
public:
  virtual ~VelUIThemeCustomImp();
};

class VelUITheme {
public:
  // 1 regular, 2 small, 3 mini; 0 follows the window's theme variant.
  enum ThemeFontSize : std::uint32_t { kFontSizeDefault = 0, kFontSizeRegular = 1, kFontSizeSmall = 2, kFontSizeMini = 3 };
  enum ThemeControlSize : std::uint32_t {
    kControlSizeDefault = 0,
    kControlSizeRegular = 1,
    kControlSizeSmall = 2,
    kControlSizeMini = 3
  };

  VelUITheme() : VelUITheme(0u) {}
  explicit VelUITheme(unsigned int id) : VelUITheme(id, nullptr) {}
  // Takes the half.
  VelUITheme(unsigned int id, VelUIThemeImp* half);
  VelUITheme(const VelUITheme&) = delete;
  VelUITheme& operator=(const VelUITheme&) = delete;
  virtual ~VelUITheme();

  unsigned int GetID() const { return mID; }
  ThemeFontSize GetFontSize() const { return mFontSize; }
  ThemeControlSize GetControlSize() const { return mControlSize; }
  VelUIThemeImp* GetImp() const { return mImp; }

  // 17 without a half.
  virtual int GetStandardStaticTextHeight(VelUIPane* pane) const;
  // Pure red without a half.
  virtual VelUIRGBColor GetStandardHiliteColor(VelUIPane* pane) const;
  // Paints the pane's background into its drawing context; nothing without a half.
  virtual void DrawBackground(VelUIPane* pane) const;
  // Gives the pane's platform half the theme's sizes; nothing without a half.
  virtual void SynchronizePlatformPane(VelUIPane* pane) const;

  static const std::vector<VelUITheme*>& GetThemes();
  // The first registered theme with that identifier, or null.
  static VelUITheme* GetThemeByID(unsigned int id);

protected:
  ThemeFontSize mFontSize = kFontSizeDefault;
  ThemeControlSize mControlSize = kControlSizeDefault;

private:
  unsigned int mID;
  VelUIThemeImp* mImp;
};

// Makes the halves of themes. The toolkit's own factory gives a custom theme a half that
// fills the pane with the theme's background colour; a platform or a test may install another.
class VelUIThemeImpFactory {
public:
  VelUIThemeImpFactory() = default;
  VelUIThemeImpFactory(const VelUIThemeImpFactory&) = delete;
  VelUIThemeImpFactory& operator=(const VelUIThemeImpFactory&) = delete;
  virtual ~VelUIThemeImpFactory();

  static VelUIThemeImpFactory* Instance();
  // The caller keeps the factory; null goes back to the toolkit's own.
  static void SetInstance(VelUIThemeImpFactory* factory);

  virtual VelUIThemeImp* CreateThemeCustomImp(VelUICustomTheme* theme);
};

} // namespace VelUI
