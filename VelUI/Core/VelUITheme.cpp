#include "VelUI/Core/VelUITheme.h"
#include "VelUI/Core/VelUICustomTheme.h"
#include <algorithm>

namespace VelUI {

namespace {

std::vector<VelUITheme*>& Registry()
{
  static auto* themes = new std::vector<VelUITheme*>; // never freed: themes may outlive statics
  return *themes;
}

VelUIThemeImpFactory* sThemeFactory = nullptr;

} // namespace

VelUIThemeImp::~VelUIThemeImp() = default;
VelUIThemeCustomImp::~VelUIThemeCustomImp() = default;

VelUITheme::VelUITheme(unsigned int id, VelUIThemeImp* half) : mID(id), mImp(half) { Registry().push_back(this); }

VelUITheme::~VelUITheme()
{
  auto& themes = Registry();
  themes.erase(std::remove(themes.begin(), themes.end(), this), themes.end());
  delete mImp;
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
  for (VelUITheme* theme : Registry())
    if (theme->GetID() == id)
      return theme;
  return nullptr;
}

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

} // namespace VelUI
