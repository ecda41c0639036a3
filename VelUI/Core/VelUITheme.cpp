#include "VelUI/Core/VelUITheme.h"
#include "VelUI/Controls/VelUIDrawingBase.h"
#include "VelUI/Core/VelUICustomTheme.h"
#include "VelUI/Core/VelUIPane.h"
#include "VelUI/Core/VelUIResourceManager.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Core/VelUIWindowList.h"
#include "VelSys/FourCharCode.h"
#include <algorithm>

namespace VelUI {

namespace {

std::vector<VelUITheme*>& Registry()
{
  static auto* themes = new std::vector<VelUITheme*>; // never freed: themes may outlive statics
  return *themes;
}

bool sDefaultThemesInstalled = false;
VelUIThemeImpFactory* sThemeFactory = nullptr;

// Every pane below `pane` (itself included) that holds `theme` by pointer loses it, whatever its
// identifier: a pane given a theme under another identifier would otherwise keep a dangling
// pointer once the theme is gone.
void DetachPanesFrom(VelUIPane* pane, const VelUITheme* theme)
{
  if (!pane)
    return;
  if (pane->GetTheme() == theme)
    pane->SetThemeID(0, nullptr);
  for (unsigned int i = 0; i < pane->GetNrSubPanes(); ++i)
    DetachPanesFrom(pane->GetSubPane(i), theme);
}

// The toolkit's own half of the built-in kinds: row backgrounds drawn through the pane drawing in
// the colours of the kind; window backgrounds are the platform window's own.
class VelUIThemeStandardImp : public VelUIThemeImp,
                              public VelUIThemeListImp,
                              public VelUIThemeDialogImp,
                              public VelUIThemeDocumentWindowImp {
public:
  enum Kind { kList, kSourceList, kFilter, kWindow };
  VelUIThemeStandardImp(const VelUITheme& theme, Kind kind) : mTheme(theme), mKind(kind) {}

  void SynchronizePlatformPane(VelUIPane*) const override {}
  void SetupBackground(VelUIPane*) const override {}

  void DrawBackground(VelUIPane* pane) const override
  {
    VelUIRGBColor color;
    if (!pane || !ChooseColor(*pane, color))
      return;
    VelUIDrawing drawing(pane, VelUIDrawingBase::kOriginTopLeft);
    if (!drawing.Begin())
      return;
    const VelUIPane::Rectangle& bounds = pane->GetLocalBounds();
    drawing.SetFillColor(color, 1.0);
    drawing.FillRectangle(VelUIPane::Rectangle(0, 0, bounds.GetHeight(), bounds.GetWidth()));
    drawing.End();
  }

  int GetStandardStaticTextHeight(VelUIPane* pane) const override
  {
    if (!pane)
      return 17;
    unsigned int size = mTheme.GetFontSize();
    if (size < 1 || size > 3)
      size = pane->GetWindow() ? pane->GetWindow()->GetThemeVariant() : 0;
    return size == 2 ? 13 : size == 3 ? 11 : 17;
  }

  VelUIRGBColor GetStandardHiliteColor(VelUIPane*) const override { return Colors::HighlightBackground(); }

private:
  // The palette's colours (a sidebar and a filter bar are tinted towards its highlight).
  bool ChooseColor(const VelUIPane& pane, VelUIRGBColor& color) const
  {
    const VelUIThemeOptions& options = pane.GetThemeOptions();
    switch (mKind) {
    case kList:
      color = options.IsSelected()    ? Colors::HighlightBackground()
              : options.IsAlternate() ? Colors::System(SystemColor::kAlternateBase)
                                      : Colors::System(SystemColor::kBase);
      return true;
    case kFilter:
      color = Colors::Mix(Colors::System(SystemColor::kAlternateBase), Colors::HighlightBackground(),
                          options.IsAlternate() ? 0.25f : 0.12f);
      return true;
    case kSourceList: {
      const auto* sourceList = dynamic_cast<const VelUIThemeSourceList*>(&mTheme);
      const VelUIWindow* window = pane.GetWindow();
      if (options.IsSelected())
        color = Colors::HighlightBackground();
      else if (sourceList && sourceList->HasWhiteBackground())
        color = Colors::System(SystemColor::kBase);
      else if (window && (window->GetActiveState() == 1 || window->GetActiveState() == 2))
        color = Colors::Mix(Colors::System(SystemColor::kWindow), Colors::HighlightBackground(), 0.12f);
      else
        color = Colors::System(SystemColor::kWindow);
      return true;
    }
    case kWindow:
      break;
    }
    return false;
  }

  const VelUITheme& mTheme;
  Kind mKind;
};

} // namespace

VelUIThemeImp::~VelUIThemeImp() = default;
VelUIThemeCustomImp::~VelUIThemeCustomImp() = default;
VelUIThemeListImp::~VelUIThemeListImp() = default;
VelUIThemeDialogImp::~VelUIThemeDialogImp() = default;
VelUIThemeDocumentWindowImp::~VelUIThemeDocumentWindowImp() = default;

VelUITheme::VelUITheme(unsigned int id, VelUIThemeImp* half) : mID(id), mImp(half) { Registry().push_back(this); }

VelUITheme::~VelUITheme()
{
  ChangeThemeOnAllWindows(mID, nullptr);
  for (VelUIWindow* window : VelUIWindowList::GetWindowList())
    DetachPanesFrom(window->GetWindowPane(), this);
  auto& themes = Registry();
  themes.erase(std::remove(themes.begin(), themes.end(), this), themes.end());
  delete mImp;
}

void VelUITheme::SetImp(VelUIThemeImp* half)
{
  if (half != mImp) {
    delete mImp;
    mImp = half;
  }
}

int VelUITheme::GetStandardStaticTextHeight(VelUIPane* pane) const
{
  return mImp ? mImp->GetStandardStaticTextHeight(pane) : 17;
}

VelUIRGBColor VelUITheme::GetStandardHiliteColor(VelUIPane* pane) const
{
  return mImp ? mImp->GetStandardHiliteColor(pane) : VelUIRGBColor(1.0f, 0.0f, 0.0f);
}

void VelUITheme::DrawBackground(VelUIPane* pane) const
{
  if (mImp)
    mImp->DrawBackground(pane);
}

void VelUITheme::SynchronizePlatformPane(VelUIPane* pane) const
{
  if (mImp)
    mImp->SynchronizePlatformPane(pane);
}

const std::vector<VelUITheme*>& VelUITheme::GetThemes() { return Registry(); }

VelUITheme* VelUITheme::GetThemeByID(unsigned int id)
{
  InstallDefaultThemes();
  for (VelUITheme* theme : Registry())
    if (theme->GetID() == id)
      return theme;
  return nullptr;
}

void VelUITheme::InstallDefaultThemes()
{
  if (sDefaultThemesInstalled)
    return;
  // Set first: the themes' constructors may look themes up.
  sDefaultThemesInstalled = true;
  new VelUIThemeDialog;
  new VelUIThemeItemList;
  new VelUIThemeSourceList(false);
  new VelUIThemeSourceList(true);
  new VelUIThemeDocumentWindow;
  new VelUIThemeFilter;
  auto* small = new VelUICustomTheme(VelSys::FourCC("smal"));
  small->SetControlSize(kControlSizeSmall);
  small->SetFontSize(kFontSizeSmall);
  auto* mini = new VelUICustomTheme(VelSys::FourCC("mini"));
  mini->SetControlSize(kControlSizeMini);
  mini->SetFontSize(kFontSizeMini);
}

void VelUITheme::ChangeThemeOnAllWindows(unsigned int id, VelUITheme* theme)
{
  for (VelUIWindow* window : VelUIWindowList::GetWindowList())
    if (window && window->GetWindowPane())
      ChangeThemeOnAllPanes(window->GetWindowPane(), id, theme);
}

void VelUITheme::ChangeThemeOnAllPanes(VelUIPane* pane, unsigned int id, VelUITheme* theme)
{
  if (!pane)
    return;
  if (pane->GetThemeID() == id) {
    if (theme)
      pane->SetThemeID(theme->GetID(), theme);
    else
      pane->SetThemeID(0, nullptr);
  }
  for (unsigned int i = 0; i < pane->GetNrSubPanes(); ++i)
    ChangeThemeOnAllPanes(pane->GetSubPane(i), id, theme);
}

// Kinds ------------------------------------------------------------------------------------------

VelUIThemeDialog::VelUIThemeDialog() : VelUITheme(VelSys::FourCC("dlog"))
{
  SetImp(VelUIThemeImpFactory::Instance()->CreateThemeDialogImp(this));
}

VelUIThemeDocumentWindow::VelUIThemeDocumentWindow() : VelUITheme(VelSys::FourCC("docu"))
{
  SetImp(VelUIThemeImpFactory::Instance()->CreateThemeDocumentWindowImp(this));
}

VelUIThemeFilter::VelUIThemeFilter() : VelUITheme(VelSys::FourCC("filt"))
{
  SetImp(VelUIThemeImpFactory::Instance()->CreateThemeFilterImp(this));
}

VelUIThemeItemList::VelUIThemeItemList() : VelUIThemeItemList(VelSys::FourCC("itms")) {}

VelUIThemeItemList::VelUIThemeItemList(unsigned int id) : VelUITheme(id)
{
  SetImp(VelUIThemeImpFactory::Instance()->CreateThemeListImp(this));
}

VelUIThemeSourceList::VelUIThemeSourceList(bool whiteBackground)
    : VelUITheme(VelSys::FourCC(whiteBackground ? "srcw" : "srcl")), mWhiteBackground(whiteBackground)
{
  mFontSize = kFontSizeSmall;
  SetImp(VelUIThemeImpFactory::Instance()->CreateThemeSourceListImp(this));
}

void VelUIThemeSourceList::DrawBackground(VelUIPane* pane) const
{
  if (!pane)
    return;
  VelUIThemeOptions options = pane->GetThemeOptions();
  options.SetEmphasized(options.IsSelected());
  pane->SetThemeOptions(options);
  if (!options.IsSelected()) {
    VelUITheme::DrawBackground(pane);
    return;
  }
  const char* name = options.IsActive() && options.IsEnabled() ? "SourceListSelectedItemBackgroundActive"
                                                               : "SourceListSelectedItemBackgroundInactive";
  const VelUIDrawingImage* image = VelUIResourceManager::Instance()->GetImage(name, "VelUI");
  if (!image)
    return;
  VelUIDrawing drawing(pane, VelUIDrawingBase::kOriginTopLeft);
  if (!drawing.Begin())
    return;
  const VelUIPane::Rectangle& bounds = pane->GetLocalBounds();
  drawing.DrawImage(*image, VelUIPane::Rectangle(0, 0, bounds.GetHeight(), bounds.GetWidth()));
  drawing.End();
}

// Factory ----------------------------------------------------------------------------------------

VelUIThemeImpFactory::~VelUIThemeImpFactory()
{
  if (sThemeFactory == this)
    sThemeFactory = nullptr;
}

VelUIThemeImpFactory* VelUIThemeImpFactory::Instance()
{
  static VelUIThemeImpFactory own;
  return sThemeFactory ? sThemeFactory : &own;
}

void VelUIThemeImpFactory::SetInstance(VelUIThemeImpFactory* factory) { sThemeFactory = factory; }

VelUIThemeImp* VelUIThemeImpFactory::CreateThemeCustomImp(VelUICustomTheme* theme)
{
  return new VelUIThemeCustomFillImp(*theme);
}

VelUIThemeImp* VelUIThemeImpFactory::CreateThemeListImp(VelUITheme* theme)
{
  return new VelUIThemeStandardImp(*theme, VelUIThemeStandardImp::kList);
}

VelUIThemeImp* VelUIThemeImpFactory::CreateThemeSourceListImp(VelUITheme* theme)
{
  return new VelUIThemeStandardImp(*theme, VelUIThemeStandardImp::kSourceList);
}

VelUIThemeImp* VelUIThemeImpFactory::CreateThemeFilterImp(VelUITheme* theme)
{
  return new VelUIThemeStandardImp(*theme, VelUIThemeStandardImp::kFilter);
}

VelUIThemeImp* VelUIThemeImpFactory::CreateThemeDialogImp(VelUIThemeDialog* theme)
{
  return new VelUIThemeStandardImp(*theme, VelUIThemeStandardImp::kWindow);
}

VelUIThemeImp* VelUIThemeImpFactory::CreateThemeDocumentWindowImp(VelUIThemeDocumentWindow* theme)
{
  return new VelUIThemeStandardImp(*theme, VelUIThemeStandardImp::kWindow);
}

} // namespace VelUI
