#pragma once
// A linked editable combo box: accepting its value marks the linked activity dirty. Its model,
// strings, convertor and validator are set through the toolkit.
#include "PanelKitLib/ParameterLinkModel.h"
#include "VelUI/Controls/VelUIPaneComboBox.h"

class HalixComboBox : public VelUI::VelUIPaneComboBox, public Halix::ParameterLinkMixin {
public:
  HalixComboBox(VelUI::VelUIPane* parent, Halix::ParameterLinkModel* link);
  ~HalixComboBox() override;

protected:
  void DoValueFieldAcceptedSelf() override;
  void DoSetupContextualMenuSelf(VelUI::VelUIMenu* menu, const VelSys::TemplatePoint<int>& point) override;
  void DoExecuteContextualMenuSelf(VelUI::VelUIMenuItem* item) override;
};
