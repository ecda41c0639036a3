#pragma once
// Finds the standard File, Edit and Help menus of a menu bar, or makes them in their usual
// places: File first, Edit after File, Help last. Main thread only.

namespace VelUI {

class VelUIApplication;
class VelUIMenu;
class VelUIMenuBar;

class VelUIStandardMenuConfig {
public:
  VelUIStandardMenuConfig(VelUIApplication& application, VelUIMenuBar& bar);

  void Install() {}
  VelUIMenu* FindOrCreateFileMenu();
  VelUIMenu* FindOrCreateEditMenu();
  VelUIMenu* FindOrCreateHelpMenu();

private:
  VelUIMenuBar& mMenuBar;
};

} // namespace VelUI
