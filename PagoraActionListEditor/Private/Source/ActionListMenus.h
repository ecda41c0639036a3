#pragma once
// The program's own menus, FILE, EDIT and VIEW, in the order the menu bar shows them. The FILE
// menu makes, opens, imports and converts action lists itself; every other command travels the
// command chain to the editor window and the toolkit's windows and views.
#include "VelUI/Core/VelUIMenu.h"

class FileMenu : public VelUI::VelUIMenu {
public:
  FileMenu();
  ~FileMenu() override;

protected:
  bool ExecuteSelf(VelUI::VelUIMenuItem& item) override;
  bool UpdateSelf(VelUI::VelUIMenuItem& item) override;
};

class EditMenu : public VelUI::VelUIMenu {
public:
  EditMenu();
  ~EditMenu() override;
};

class ViewMenu : public VelUI::VelUIMenu {
public:
  ViewMenu();
  ~ViewMenu() override;
};
