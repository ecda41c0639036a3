/*
 * Forwards both window requests to the editor held in one process-wide pointer, or answers null.
 * An installed editor must stay alive until it is replaced or removed.
 */
#include "PanelKitLib/ActionListEditor.h"

namespace Halix {

namespace {
ActionListEditor* sActionListEditor = nullptr;
}

void SetActionListEditor(ActionListEditor* editor) { sActionListEditor = editor; }

VelUI::VelUIWindow* CreateActionListEditor()
{
  return sActionListEditor ? sActionListEditor->Create() : nullptr;
}

VelUI::VelUIWindow* OpenActionListEditor(const VelSys::FileSpec& file)
{
  return sActionListEditor ? sActionListEditor->OpenActionList(file) : nullptr;
}

bool HaveActionListEditor() { return sActionListEditor != nullptr; }

} // namespace Halix
