#pragma once
// Where the file dialogs of action lists start, and what they offer: the folder the operator
// used last (remembered in the user preferences), else the server's action-list folder, else
// the home folder; action-list files only.
#include "VelSys/FileSpec.h"
#include "VelUI/Controls/VelUIFileBrowser.h"

// Offers action lists only.
class ActionListFilter : public VelUI::FileFilter {
public:
  ActionListFilter();
  bool Accept(const VelSys::FileSpec& spec) const override;
};

// The folder of a file the operator chose in an action-list dialog.
void RememberActionListFolder(const VelSys::FileSpec& chosen);
// The first of these that is an existing folder: the one used last, `preferred`, the home folder.
VelSys::FileSpec ActionListStartFolder(const VelSys::FileSpec& preferred);
