#pragma once
// The platform halves of menus, menu items, separators and menu bars. The neutral objects keep
// their whole state and mirror every change into their half; a half only shows it. The halves
// come from VelUIMenuImpFactory; the neutral object owns its half.
#include "VelSys/Geometry.h"
#include "VelSys/Uni16String.h"

namespace VelUI {

class VelUIDrawingImage;
class VelUIMenu;
class VelUIMenuBar;
class VelUIMenuItem;

class VelUIMenuImp {
public:
  explicit VelUIMenuImp(VelUIMenu& menu) : mMenu(menu) {}
  VelUIMenuImp(const VelUIMenuImp&) = delete;
  VelUIMenuImp& operator=(const VelUIMenuImp&) = delete;
  virtual ~VelUIMenuImp();

  VelUIMenu& GetMenu() const { return mMenu; }

  // The first step of every menu constructor: makes the platform menu.
  virtual void Create() = 0;
  // The last step of every menu constructor, and InitMenu. Base: nothing.
  virtual void Initialize();
  // The first step of the menu's destructor and of ClearMenu; a finalised half no longer updates
  // or executes items. Base: nothing.
  virtual void Finalize();
  // The title; the neutral menu keeps no copy, so GetText answers what SetText was told.
  virtual void SetText(const Uni16String& text) = 0;
  virtual Uni16String GetText() const = 0;
  // An item entered the neutral list at `index`, or the one at `index` is about to leave it.
  virtual void InsertMenuItem(int index, VelUIMenuItem* item) = 0;
  virtual void RemoveMenuItem(int index) = 0;
  // A submenu placed in the platform menu (submenus normally hang on their item's half).
  virtual void InsertMenu(int index, VelUIMenu* menu) = 0;
  // Shows the menu at the screen point and answers the chosen item, or null, without executing it.
  virtual VelUIMenuItem* Popup(const VelSys::TemplatePoint<int>& point) = 0;
  virtual int GetNrOSMenuItems() const = 0;

private:
  VelUIMenu& mMenu;
};

// Visibility of an item: 0 shown, 1 hidden while its key equivalent still works; other values
// are the platform's.
using VelUIMenuItemVisibility = int;

class VelUIMenuItemImp {
public:
  explicit VelUIMenuItemImp(VelUIMenuItem& item) : mItem(item) {}
  VelUIMenuItemImp(const VelUIMenuItemImp&) = delete;
  VelUIMenuItemImp& operator=(const VelUIMenuItemImp&) = delete;
  virtual ~VelUIMenuItemImp();

  VelUIMenuItem& GetItem() const { return mItem; }

  // Each mirrors the item's field of the same name.
  virtual void SetText(const Uni16String& text) = 0;
  virtual void SetImage(const VelUIDrawingImage* image) = 0;
  // Non-zero shows a check mark.
  virtual void SetMark(short mark) = 0;
  // The modifiers are the toolkit's bits: Command 0x100, Shift 0x200, Option 0x800, Control 0x1000.
  virtual void SetCommandKey(unsigned short key, unsigned int modifiers) = 0;
  virtual void SetCommandID(unsigned int command) = 0;
  virtual void SetVisibility(VelUIMenuItemVisibility visibility) = 0;
  virtual void SetHierarchicalMenu(VelUIMenu* menu) = 0;
  virtual void SetEnabled(bool enabled) = 0;
  // Base: nothing.
  virtual void Update();

private:
  VelUIMenuItem& mItem;
};

// What a separator's half adds to the item half (the factory answers it as an item half).
class VelUIMenuItemSeparatorImp {
public:
  virtual ~VelUIMenuItemSeparatorImp();
  // Base: nothing.
  virtual void Update();
};

class VelUIMenuBarImp {
public:
  explicit VelUIMenuBarImp(VelUIMenuBar& bar) : mBar(bar) {}
  VelUIMenuBarImp(const VelUIMenuBarImp&) = delete;
  VelUIMenuBarImp& operator=(const VelUIMenuBarImp&) = delete;
  virtual ~VelUIMenuBarImp();

  VelUIMenuBar& GetMenuBar() const { return mBar; }

  // In the bar's constructor, with the kind given to it (what a kind means is the platform's).
  virtual void Create(int kind) = 0;
  // A menu entered the bar's list at `index`, or the one at `index` is about to leave it.
  virtual void InsertMenu(int index, VelUIMenu* menu) = 0;
  virtual void RemoveMenu(int index) = 0;
  // After every insertion, and on request.
  virtual void Update() = 0;
  // The key equivalent of the platform's Preferences item. Base: nothing.
  virtual void SetPreferencesCommandKey(unsigned short key, unsigned int modifiers);

  // Hands the new main menu bar (null: none) to the platform, through the menu factory; without
  // any factory there is no platform to tell.
  static void SetMainMenuBar(VelUIMenuBar* bar);

private:
  VelUIMenuBar& mBar;
};

VelUIMenuImp* GetMenuImp(const VelUIMenu& menu);
VelUIMenuItemImp* GetMenuItemImp(const VelUIMenuItem& item);

} // namespace VelUI
