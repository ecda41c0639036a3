#pragma once
// The menu bar: an ordered set of menus that it owns, with its platform half. One bar at a time
// is the main menu bar, which the command chain and modality update on every change. Also the
// standard menus and items that the toolkit makes by a four-character name, titled from the
// table "VelUIFramework" (module 'stdm', category 'menu'). Main thread only.
#include "VelUI/Core/VelUIMenuImp.h"
#include <memory>
#include <vector>

namespace VelSys {
class Listener;
} // namespace VelSys

namespace VelUI {

class VelUIMenu;
class VelUIMenuItem;

class VelUIMenuBar {
public:
  using Menus = std::vector<VelUIMenu*>;

  // Makes the half (menu factory) and creates it with `kind`; joins the list of menu bars.
  explicit VelUIMenuBar(int kind = 0);
  VelUIMenuBar(const VelUIMenuBar&) = delete;
  VelUIMenuBar& operator=(const VelUIMenuBar&) = delete;
  // A main menu bar that dies stops being the main one first ('ucmb', the platform told of no
  // main bar), so that nobody keeps its menus. Then its menus are deleted and it leaves the list.
  virtual ~VelUIMenuBar();

  // The bar owns the menu from then on; a null menu or one already in the bar is ignored.
  // `before` not in the bar (or null) appends.
  void AppendMenu(VelUIMenu* menu);
  void InsertMenu(VelUIMenu* menu, VelUIMenu* before);
  // Takes the menu out without deleting it; a menu not in the bar is ignored.
  void RemoveMenu(VelUIMenu* menu);
  // Brings the bar up to date (the half's Update).
  virtual void Update();

  bool IsMenuInMenuBar(const VelUIMenu* menu) const;
  Menus::iterator Begin() { return mMenus.begin(); }
  Menus::iterator End() { return mMenus.end(); }
  Menus::const_iterator Begin() const { return mMenus.begin(); }
  Menus::const_iterator End() const { return mMenus.end(); }
  // The first hit of the menus in order.
  VelUIMenuItem* GetMenuItemWithCommand(unsigned int command);
  const VelUIMenuItem* GetMenuItemWithCommand(unsigned int command) const;
  bool IsItOurMenuItem(const VelUIMenuItem* item) const;
  void SetPreferencesCommandKey(unsigned short key, unsigned int modifiers);
  VelUIMenuBarImp* GetImp() const { return mImp.get(); }

  // Sends 'ucmb' while the old main bar is still set, then 'uomb' once a new non-null bar is
  // set and handed to the platform. A null bar is refused while the application runs; the same
  // bar again changes nothing.
  static void SetMainMenuBar(VelUIMenuBar* bar);
  static VelUIMenuBar* GetMainMenuBar();
  static void AddMainMenuBarListener(VelSys::Listener* listener);
  static void RemoveMainMenuBarListener(VelSys::Listener* listener);
  // The first bar, in order of construction, that holds the menu; null when none does.
  static VelUIMenuBar* GetMenuBarOfMenu(const VelUIMenu* menu);

private:
  Menus mMenus;
  std::unique_ptr<VelUIMenuBarImp> mImp;
};

class VelUIStandardMenus {
public:
  // 'file', 'edit', 'wind', 'help'; other values are titled "UNKNOWN STANDARD MENU".
  using Name = unsigned int;

  // The localised title of the standard menu.
  static Uni16String GetStandardMenuTitle(Name name);
  // A new menu (the caller's) with that title and the name as its localisation module, no table.
  static VelUIMenu* MakeNewStandardMenu(Name name);
  // The first menu of the bar titled exactly like the standard menu; null for a null bar or none.
  static VelUIMenu* FindStandardMenu(Name name, VelUIMenuBar* bar);
};

class VelUIStandardMenuItems {
public:
  // 'abou' (the application's name in place of "__APPLICATION__"), 'copy', 'cut ', 'past',
  // 'pref' and 'quit': a new item with the localised text and the command, appended to `menu`
  // (required); null for any other command, and nothing is made.
  static VelUIMenuItem* MakeNewStandardMenuItem(unsigned int command, VelUIMenu* menu);
  // The localised text of the standard item for `command` ("Quit"); empty for any other command.
  static Uni16String GetStandardMenuItemText(unsigned int command);
};

} // namespace VelUI
