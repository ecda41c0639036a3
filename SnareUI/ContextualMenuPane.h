#pragma once
// A container that hands the contextual menu of whatever it holds to the host, together with
// the parameter identifier of the control: the editor's tabs wrap each control and its label
// in one, so that a right click on either offers the host's items for that parameter.
#include "SnareUI/RuleSheetDialogParameterID.h"
#include "VelUI/Core/VelUIPaneContaining.h"

namespace VelUI {
class VelUILayout;
class VelUIPaneLabel;
} // namespace VelUI

namespace SnareUI {

class ContextualMenuPane : public VelUI::VelUIPaneContaining {
public:
  // Without a label: the caller adds the control with SetContent.
  ContextualMenuPane(VelUI::VelUIPane* parent, RuleSheetDialogParameterID id, ContextualMenuSetupFunction setup,
                     ContextualMenuExecuteFunction execute);
  // With a label: shows it, filling horizontally at its standard height.
  ContextualMenuPane(VelUI::VelUIPane* parent, RuleSheetDialogParameterID id, ContextualMenuSetupFunction setup,
                     ContextualMenuExecuteFunction execute, const Uni16String& label);
  ~ContextualMenuPane() override;

  // The pane fills horizontally at its standard height.
  void SetContent(VelUI::VelUIPane* pane);
  // Takes ownership of the layout.
  void SetContent(VelUI::VelUILayout* layout);

  RuleSheetDialogParameterID GetParameterID() const { return mParameterID; }
  VelUI::VelUIPaneLabel* GetLabel() const { return mLabel; }

protected:
  void DoSetupContextualMenuSelf(VelUI::VelUIMenu* menu, const VelSys::TemplatePoint<int>& point) override;
  void DoExecuteContextualMenuSelf(VelUI::VelUIMenuItem* item) override;

private:
  RuleSheetDialogParameterID mParameterID;
  ContextualMenuSetupFunction mSetup;
  ContextualMenuExecuteFunction mExecute;
  VelUI::VelUIPaneLabel* mLabel = nullptr;
};

} // namespace SnareUI
