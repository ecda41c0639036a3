/*
 * Looks up a standard menu in the bar by its four-character code and, if there is none, makes one
 * and inserts it at its place. Repeated calls therefore return the same menu. Places are chosen at
 * the moment of creation; existing menus are not moved.
 */
#include "VelUIStandardMenuConfig.h"

#include "VelUI/Core/VelUIMenuBar.h"
#include "VelSys/FourCharCode.h"

#include <algorithm>

namespace VelUI {

VelUIStandardMenuConfig::VelUIStandardMenuConfig(VelUIApplication&, VelUIMenuBar& bar) : mMenuBar(bar) {}

VelUIMenu* VelUIStandardMenuConfig::FindOrCreateFileMenu()
{
  if (VelUIMenu* found = VelUIStandardMenus::FindStandardMenu(VelSys::FourCC("file"), &mMenuBar))
    return found;
  VelUIMenu* menu = VelUIStandardMenus::MakeNewStandardMenu(VelSys::FourCC("file"));
  // An empty bar has no first menu to insert before, and dereferencing Begin would be undefined
  // there.
  if (mMenuBar.Begin() == mMenuBar.End())
    mMenuBar.AppendMenu(menu);
  else
    mMenuBar.InsertMenu(menu, *mMenuBar.Begin());
  return menu;
}

VelUIMenu* VelUIStandardMenuConfig::FindOrCreateEditMenu()
{
  if (VelUIMenu* found = VelUIStandardMenus::FindStandardMenu(VelSys::FourCC("edit"), &mMenuBar))
    return found;
  VelUIMenu* menu = VelUIStandardMenus::MakeNewStandardMenu(VelSys::FourCC("edit"));
  VelUIMenu* next = nullptr;
  if (VelUIMenu* file = VelUIStandardMenus::FindStandardMenu(VelSys::FourCC("file"), &mMenuBar)) {
    // Edit goes before the menu that follows File: File, View, Help becomes File, Edit, View,
    // Help. The end checks keep the iterator from being read past the last menu.
    auto at = std::find(mMenuBar.Begin(), mMenuBar.End(), file);
    if (at != mMenuBar.End() && std::next(at) != mMenuBar.End())
      next = *std::next(at);
  }
  // Without a File menu, or with File last, Edit goes to the end.
  mMenuBar.InsertMenu(menu, next);
  return menu;
}

VelUIMenu* VelUIStandardMenuConfig::FindOrCreateHelpMenu()
{
  if (VelUIMenu* found = VelUIStandardMenus::FindStandardMenu(VelSys::FourCC("help"), &mMenuBar))
    return found;
  VelUIMenu* menu = VelUIStandardMenus::MakeNewStandardMenu(VelSys::FourCC("help"));
  // A menu appended later will stand after Help.
  mMenuBar.AppendMenu(menu);
  return menu;
}

} // namespace VelUI
