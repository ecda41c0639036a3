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

// Markers of the halves of some theme kinds; the platform's halves of those kinds implement them.
class VelUIThemeCustomImp {
public:
  virtual ~VelUIThemeCustomImp();
};
class VelUIThemeListImp {
public:
  virtual ~VelUIThemeListImp();
};
class VelUIThemeDialogImp {
public:
  virtual ~VelUIThemeDialogImp();
};
class VelUIThemeDocumentWindowImp {
public:
  virtual ~VelUIThemeDocumentWindowImp();
};

class VelUIThemeDialog;
class VelUIThemeDocumentWindow;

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
  // Panes that use the theme (by identifier or by pointer) lose it first, so none keeps a
  // pointer to it; then it leaves the registry.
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
  // Installs the default themes when not done yet, then answers the first registered theme with
  // that identifier, or null. A theme registered before the first look-up shadows a default one.
  static VelUITheme* GetThemeByID(unsigned int id);
  // The dialog, item list, both source lists, document window, filter, 'smal' and 'mini' themes,
  // once per process; they live as long as the process.
  static void InstallDefaultThemes();

  // Every pane of every window whose theme identifier is `id` gets `theme` (its identifier), or
  // none with identifier 0 when `theme` is null.
  static void ChangeThemeOnAllWindows(unsigned int id, VelUITheme* theme);
  // The same for the pane and its descendants, depth first.
  static void ChangeThemeOnAllPanes(VelUIPane* pane, unsigned int id, VelUITheme* theme);

protected:
  // Takes the half made after the theme itself (the factory's creators want the theme).
  void SetImp(VelUIThemeImp* half);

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

  // Each answers a new half for the theme, which the theme owns (null: none). The toolkit's own
  // halves draw through the pane drawing; dialog and document window backgrounds are left to
  // the platform's window background.
  virtual VelUIThemeImp* CreateThemeCustomImp(VelUICustomTheme* theme);
  virtual VelUIThemeImp* CreateThemeListImp(VelUITheme* theme);
  virtual VelUIThemeImp* CreateThemeSourceListImp(VelUITheme* theme);
  virtual VelUIThemeImp* CreateThemeFilterImp(VelUITheme* theme);
  virtual VelUIThemeImp* CreateThemeDialogImp(VelUIThemeDialog* theme);
  virtual VelUIThemeImp* CreateThemeDocumentWindowImp(VelUIThemeDocumentWindow* theme);
};

// Dialog backgrounds ('dlog').
class VelUIThemeDialog : public VelUITheme {
public:
  VelUIThemeDialog();
};

// Document window backgrounds ('docu').
class VelUIThemeDocumentWindow : public VelUITheme {
public:
  VelUIThemeDocumentWindow();
};

// Filter bars ('filt').
class VelUIThemeFilter : public VelUITheme {
public:
  VelUIThemeFilter();
};

// List rows ('itms', or the program's own identifier for themes derived from it).
class VelUIThemeItemList : public VelUITheme {
public:
  VelUIThemeItemList();
  explicit VelUIThemeItemList(unsigned int id);
};

// Source-list rows: 'srcw' with a white background, 'srcl' without; small font.
class VelUIThemeSourceList : public VelUITheme {
public:
  explicit VelUIThemeSourceList(bool whiteBackground);
  bool HasWhiteBackground() const { return mWhiteBackground; }

  // Marks the pane emphasised when selected; an unselected row gets the platform background, a
  // selected one the image "SourceListSelectedItemBackgroundActive" (active and enabled) or
  // "...Inactive" of "VelUI", stretched over the pane (nothing when the image is missing).
  void DrawBackground(VelUIPane* pane) const override;

private:
  bool mWhiteBackground;
};

} // namespace VelUI
