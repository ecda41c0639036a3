#pragma once
// The program's own menus, FILE, EDIT and VIEW, in the order the menu bar shows them. The FILE
// menu makes, opens, imports and converts action lists itself; every other command travels the
// command chain to the editor window and the toolkit's windows and views.
#include "VelSys/FileSpec.h"
#include "VelUI/Core/VelUIMenu.h"

#include <string>
#include <vector>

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

// Whether the file starts with the XML declaration, as an importable file must: its first ten
// bytes are "<?xml vers".
bool IsImportableXmlFile(const VelSys::FileSpec& file);

// A file the conversion left as it was, and why.
struct ActionListConversionFailure {
  VelSys::FileSpec file;
  std::string reason;
};

// Rewrites every "*.pal" file of the folder and its sub-folders in the current form, dropping
// steps of kinds that are not registered. Each file is replaced in one piece; a file that cannot
// be read or written stays exactly as it was and is answered.
std::vector<ActionListConversionFailure> ConvertActionListFolder(const VelSys::FileSpec& folder);
