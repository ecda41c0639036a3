#pragma once
// A menu: an ordered list of items that it owns, a localisation setup for their texts, the
// enabled state of items nobody handles, and its platform half. Its title lives in the half.
// Main thread only.
#include "VelUI/Core/VelUIIndexIterator.h"
#include "VelUI/Core/VelUIMenuImp.h"
#include "VelSys/Uni16String.h"
#include <cstddef>
#include <memory>
#include <vector>

namespace VelUI {

class VelUIMenuItem;

class VelUIMenu {
public:
  using Items = std::vector<VelUIMenuItem*>;

  // Each makes its half (menu factory), Create, and ends with Initialize.
  VelUIMenu();
  explicit VelUIMenu(const Uni16String& title);
  // Titled with the text of module/menu/KEY in `table` (the unnamed table when null); the module
  // and table are kept for the item texts. `table` is kept, not copied.
  VelUIMenu(const char* key, unsigned int module, const char* table);
  VelUIMenu(const VelUIMenu&) = delete;
  VelUIMenu& operator=(const VelUIMenu&) = delete;
  // Finalises the half, leaves the menu bar that holds it, deletes the items last first, then
  // the half.
  virtual ~VelUIMenu();

  // Initialize of the half again (after ClearMenu).
  void InitMenu();
  // Finalises the half and leaves the menu bar that holds the menu; the items stay.
  void ClearMenu();
  // Deletes every item, the last first.
  void Clear();

  void SetText(const Uni16String& title);
  Uni16String GetText() const;

  void SetLocalizationSetup(unsigned int module, const char* table);
  void GetLocalizationSetup(unsigned int& module, const char** table) const;
  // The text of module/menu/KEY in the menu's table, cut to `capacity` units with its
  // terminator. The index form asks for the index look-up's text.
  Uni16Char* GetLocalizedString(const char* key, Uni16Char* out, std::size_t capacity) const;
  Uni16Char* GetLocalizedString(unsigned int index, Uni16Char* out, std::size_t capacity) const;
  template <std::size_t N>
  Uni16Char* GetLocalizedString(const char* key, Uni16Char (&out)[N]) const
  {
    return GetLocalizedString(key, out, N);
  }

  // The state of items whose update nobody handles, forced onto items inserted while true.
  void SetUnhandleMenuItemEnableState(bool enabled) { mUnhandledEnableState = enabled; }
  bool GetUnhandleMenuItemEnableState() const { return mUnhandledEnableState; }

  // Inserting hands the item to the menu; a null item is ignored. An item that has no menu yet
  // gets this one. `before` outside this menu (or null) appends.
  void AppendMenuItem(VelUIMenuItem* item);
  void InsertMenuItem(VelUIMenuItem* item, VelUIMenuItem* before);
  // Takes the item out without deleting it; an item not in the menu is ignored.
  void RemoveMenuItem(VelUIMenuItem* item);

  // A new item titled like the submenu carries it (the item owns the submenu).
  VelUIMenuItem* AppendHierarchicalMenu(VelUIMenu* submenu);
  VelUIMenuItem* InsertHierarchicalMenu(VelUIMenu* submenu, VelUIMenuItem* before);
  // Attaches the submenu to the first item titled like it; null (submenu not attached, still
  // the caller's) when there is none.
  VelUIMenuItem* InsertHierarchicalMenu(VelUIMenu* submenu);

  VelUIMenuItem* GetMenuItem(unsigned int index);
  const VelUIMenuItem* GetMenuItem(unsigned int index) const;
  unsigned int GetNrMenuItems() const { return static_cast<unsigned int>(mItems.size()); }
  int GetNrOSMenuItems() const;
  // Depth first in list order; an item with a submenu is searched through it, not compared.
  VelUIMenuItem* GetMenuItemWithCommand(unsigned int command);
  const VelUIMenuItem* GetMenuItemWithCommand(unsigned int command) const;
  bool IsItOurMenuItem(const VelUIMenuItem* item) const;
  bool HasEnabledMenuItems() const;

  Items::iterator Begin() { return mItems.begin(); }
  Items::iterator End() { return mItems.end(); }
  Items::const_iterator Begin() const { return mItems.begin(); }
  Items::const_iterator End() const { return mItems.end(); }
  class Iterator;
  Iterator First();

  // The menu's hook for a chosen item.
  bool Execute(VelUIMenuItem& item);
  // The menu's hook, then the command chain, else the unhandled enable state (answer false).
  bool Update(VelUIMenuItem& item);
  // Updates every item (no early stop); true when one of them was handled.
  bool Update();

  VelUIMenuImp* GetImp() const { return mImp.get(); }

protected:
  virtual bool ExecuteSelf(VelUIMenuItem& item);
  virtual bool UpdateSelf();
  virtual bool UpdateSelf(VelUIMenuItem& item);

private:
  int IndexOf(const VelUIMenuItem* item) const;
  void LeaveMenuBar();

  Items mItems;
  bool mUnhandledEnableState = false;
  unsigned int mModule;
  const char* mTable = nullptr;
  std::unique_ptr<VelUIMenuImp> mImp;
};

// An index into a menu's items; past the end (or without a menu) it reads null.
class VelUIMenu::Iterator : public VelUIIndexIterator<VelUIMenu::Iterator> {
public:
  Iterator() : VelUIIndexIterator(0) {}
  Iterator(VelUIMenu* menu, int index) : VelUIIndexIterator(index), mMenu(menu) {}
  VelUIMenuItem* operator*() const;

private:
  VelUIMenu* mMenu = nullptr;
};

using VelUIMenuItemIterator = VelUIMenu::Iterator;

// A menu shown at a point, whose items keep the state they were given (module 'popm'). The
// chosen item is answered, not executed: the caller acts on it.
class VelUIPopupMenu : public VelUIMenu {
public:
  VelUIPopupMenu();
  // Null when nothing was chosen.
  VelUIMenuItem* Popup(const VelSys::TemplatePoint<int>& point);

protected:
  bool UpdateSelf(VelUIMenuItem& item) override;
};

// The menu a contextual click or a click-and-hold hands to a pane's contextual-menu hooks; its
// item keys read ctxm/menu/KEY.
class VelUIContextualMenu : public VelUIPopupMenu {
public:
  VelUIContextualMenu();
};

// The menu of a window title's path: module 'wppm'; its items keep the state they were given.
class VelUIWindowPathPopUpMenu : public VelUIMenu {
public:
  VelUIWindowPathPopUpMenu();

protected:
  bool UpdateSelf(VelUIMenuItem& item) override;
};

} // namespace VelUI
