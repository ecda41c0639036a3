#pragma once
// The hook through which the kit's users reach the program's action-list editor. The program
// installs its implementation once at start-up; the kit never owns it.
namespace VelSys {
class FileSpec;
}
namespace VelUI {
class VelUIWindow;
}

namespace Halix {

class ActionListEditor {
public:
  virtual ~ActionListEditor() = default;
  // A new, empty editor window, not yet revealed.
  virtual VelUI::VelUIWindow* Create() = 0;
  // The editor window showing `file`, opened and loaded when none does.
  virtual VelUI::VelUIWindow* OpenActionList(const VelSys::FileSpec& file) = 0;
};

// Replaces (does not delete) an earlier hook; null removes it.
void SetActionListEditor(ActionListEditor* editor);
// Null without a hook.
VelUI::VelUIWindow* CreateActionListEditor();
VelUI::VelUIWindow* OpenActionListEditor(const VelSys::FileSpec& file);
bool HaveActionListEditor();

} // namespace Halix
