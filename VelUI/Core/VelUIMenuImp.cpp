/*
 * Supplies the do-nothing defaults that platform halves may override, and passes a change of main
 * menu bar on to the menu factory.
 */
#include "VelUI/Core/VelUIMenuImp.h"
#include "VelUI/Core/VelUIMenu.h"
#include "VelUI/Core/VelUIMenuImpFactory.h"
#include "VelUI/Core/VelUIMenuItem.h"

namespace VelUI {

VelUIMenuImp::~VelUIMenuImp() = default;
void VelUIMenuImp::Initialize() {}
void VelUIMenuImp::Finalize() {}

VelUIMenuItemImp::~VelUIMenuItemImp() = default;
void VelUIMenuItemImp::Update() {}

VelUIMenuItemSeparatorImp::~VelUIMenuItemSeparatorImp() = default;
void VelUIMenuItemSeparatorImp::Update() {}

VelUIMenuBarImp::~VelUIMenuBarImp() = default;
void VelUIMenuBarImp::SetPreferencesCommandKey(unsigned short, unsigned int) {}

void VelUIMenuBarImp::SetMainMenuBar(VelUIMenuBar* bar)
{
  // Find is used because it answers null where Instance would throw; the menu bar's destructor
  // comes through here and must not raise an exception.
  if (VelUIMenuImpFactory* factory = VelUIMenuImpFactory::Find())
    factory->SetMainMenuBar(bar);
}

VelUIMenuImp* GetMenuImp(const VelUIMenu& menu) { return menu.GetImp(); }
VelUIMenuItemImp* GetMenuItemImp(const VelUIMenuItem& item) { return item.GetImp(); }

} // namespace VelUI
