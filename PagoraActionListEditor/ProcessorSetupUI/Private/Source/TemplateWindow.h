#pragma once
// The template editor of the widget kit's template buttons: a dialog with the folder row
// ("OUTPUT IN") and the name row ("FILE NAME") of a file-name template, each with a disclosable
// chooser of the server's smart names to insert into the row's text.
#include "PanelKitLib/TemplateEditorBase.h"
#include "VelUI/Controls/VelUIYesNoWindow.h"

#include <memory>

namespace StepKernel {
class FileProperty;
}
namespace VelUI {
class VelUIPaneEditEntry;
class VelUIPaneDisclosablePane;
class VelUIPaneImagePushButton;
class VelUIPaneListView;
} // namespace VelUI

class TemplateEditor : public Halix::TemplateEditorBase {
public:
  // Runs the editor application-modally (kind 8) and returns after it closed.
  void OpenTemplateEditorModal(StepKernel::Template& target, Halix::ParameterLinkModel* link, bool flag) override;
  // The editor (kind 7), built and not shown; the caller shows it over its own window.
  VelUI::VelUIYesNoWindow* OpenTemplateEditor(StepKernel::Template& target, Halix::ParameterLinkModel* link,
                                              bool flag) override;
  ~TemplateEditor() override = default;
};

// Once at start-up: installs the program's template editor in the widget kit.
void TemplateEditorInit();

// The window's parts that tests drive; the window itself is the template editor's own.
struct TemplateWindowParts {
  VelUI::VelUIPaneEditEntry* folderEntry = nullptr; // null for a name-only template
  VelUI::VelUIPaneEditEntry* nameEntry = nullptr;
  VelUI::VelUIPaneImagePushButton* browseButton = nullptr;
  VelUI::VelUIPaneDisclosablePane* folderSmartNames = nullptr;
  VelUI::VelUIPaneDisclosablePane* nameSmartNames = nullptr;
  VelUI::VelUIPaneListView* folderSmartNameList = nullptr;
  VelUI::VelUIPaneListView* nameSmartNameList = nullptr;
  VelUI::VelUIPaneListView* nameCategoryList = nullptr;
};
// The parts of a window that the template editor made; all null for any other window.
TemplateWindowParts GetTemplateWindowParts(VelUI::VelUIWindow* window);
