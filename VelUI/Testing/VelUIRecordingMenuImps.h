/*
 * Stores what a menu, a menu item or a menu bar is told in public fields, so that a test can read
 * it back; some calls are only counted. Setters keep the latest value, while popups and inserted
 * submenus pile up in call order. The lists hold plain pointers that nothing here deletes, so
 * items and menus stay the caller's to manage.
 */
#pragma once
// Menu halves for tests: each keeps what the neutral side tells it, in the platform's order.
#include "VelUI/Core/VelUIMenuImp.h"
#include <string>
#include <vector>

namespace VelUI {

// Items and submenus are kept apart: InsertMenuItem and RemoveMenuItem edit items, whereas
// InsertMenu only logs its index and menu. GetNrOSMenuItems therefore counts items alone.
class VelUIRecordingMenuImp : public VelUIMenuImp {
public:
  using VelUIMenuImp::VelUIMenuImp;

  void Create() override { ++createCount; }
  void Initialize() override { ++initializeCount; }
  void Finalize() override { ++finalizeCount; }
  void SetText(const Uni16String& value) override { text = value; }
  Uni16String GetText() const override { return text; }
  void InsertMenuItem(int index, VelUIMenuItem* item) override;
  void RemoveMenuItem(int index) override;
  void InsertMenu(int index, VelUIMenu* menu) override { insertedMenus.emplace_back(index, menu); }
  // Answers popupAnswer and records the point.
  VelUIMenuItem* Popup(const VelSys::TemplatePoint<int>& point) override;
  int GetNrOSMenuItems() const override { return static_cast<int>(items.size()); }

  Uni16String text;
  std::vector<VelUIMenuItem*> items; // as the platform menu holds them
  std::vector<std::pair<int, VelUIMenu*>> insertedMenus;
  std::vector<VelSys::TemplatePoint<int>> popups;
  // Popup returns null until a test sets this.
  VelUIMenuItem* popupAnswer = nullptr;
  int createCount = 0;
  int initializeCount = 0;
  int finalizeCount = 0;
};

class VelUIRecordingMenuItemImp : public VelUIMenuItemImp {
public:
  using VelUIMenuItemImp::VelUIMenuItemImp;

  void SetText(const Uni16String& value) override { text = value; }
  void SetImage(const VelUIDrawingImage* value) override { image = value; }
  void SetMark(short value) override { mark = value; }
  void SetCommandKey(unsigned short key, unsigned int modifiers) override
  {
    commandKey = key;
    commandKeyModifiers = modifiers;
  }
  void SetCommandID(unsigned int value) override { commandID = value; }
  void SetVisibility(VelUIMenuItemVisibility value) override { visibility = value; }
  void SetHierarchicalMenu(VelUIMenu* menu) override { submenu = menu; }
  void SetEnabled(bool value) override { enabled = value; }

  Uni16String text;
  const VelUIDrawingImage* image = nullptr;
  short mark = 0;
  unsigned short commandKey = 0;
  unsigned int commandKeyModifiers = 0;
  unsigned int commandID = 0;
  VelUIMenuItemVisibility visibility = 0;
  VelUIMenu* submenu = nullptr;
  // Starts true, so an item that was never told otherwise reads as enabled.
  bool enabled = true;
};

// Takes its storage and constructors from the recording item. Update is empty, so refreshing a
// separator leaves no trace, unlike the bar's updateCount.
class VelUIRecordingMenuItemSeparatorImp : public VelUIMenuItemSeparatorImp, public VelUIRecordingMenuItemImp {
public:
  using VelUIRecordingMenuItemImp::VelUIRecordingMenuItemImp;
  void Update() override {}
};

class VelUIRecordingMenuBarImp : public VelUIMenuBarImp {
public:
  using VelUIMenuBarImp::VelUIMenuBarImp;

  void Create(int value) override { kind = value; }
  void InsertMenu(int index, VelUIMenu* menu) override;
  void RemoveMenu(int index) override;
  void Update() override { ++updateCount; }
  void SetPreferencesCommandKey(unsigned short key, unsigned int modifiers) override
  {
    preferencesKey = key;
    preferencesModifiers = modifiers;
  }

  // Stays -1 until Create passes a kind, which lets a test tell that the bar has not been created.
  int kind = -1;
  std::vector<VelUIMenu*> menus; // as the platform bar holds them
  int updateCount = 0;
  unsigned short preferencesKey = 0;
  unsigned int preferencesModifiers = 0;
};

} // namespace VelUI
