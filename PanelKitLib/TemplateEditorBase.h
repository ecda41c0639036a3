#pragma once
// The naming-template editor that the host program installs for every template button. Both
// operations change the template only when the user answers Yes.
namespace StepKernel {
class Template;
}
namespace VelUI {
class VelUIYesNoWindow;
}

namespace Halix {

struct ParameterLinkModel;

class TemplateEditorBase {
public:
  // Runs the editor window application-modally; returns after it closed.
  virtual void OpenTemplateEditorModal(StepKernel::Template& target, ParameterLinkModel* link, bool flag) = 0;
  // The editor window, built and not shown, never null; it deletes itself when answered.
  virtual VelUI::VelUIYesNoWindow* OpenTemplateEditor(StepKernel::Template& target, ParameterLinkModel* link,
                                                      bool flag) = 0;
  virtual ~TemplateEditorBase() = default;
};

} // namespace Halix
