#pragma once
// A label that names a parameter: its text is trimmed and ends with a colon, and its
// contextual menu offers the parameter's public items.
#include "PanelKitLib/ParameterLinkModel.h"
#include "VelUI/Controls/VelUIPaneGroups.h"

namespace Halix {

class Label : public VelUI::VelUIPaneLabel, public ParameterLinkMixin {
public:
  Label(VelUI::VelUIPane* parent, const Uni16String& text, ParameterLinkModel* link);
  Label(VelUI::VelUIPane* parent, ParameterLinkModel* link);
  ~Label() override;

  // Trims white space and appends ':' to a text that does not end with one; empty stays empty.
  virtual void SetText(const Uni16String& text);

protected:
  void DoSetupContextualMenuSelf(VelUI::VelUIMenu* menu, const VelSys::TemplatePoint<int>& point) override;
  void DoExecuteContextualMenuSelf(VelUI::VelUIMenuItem* item) override;
};

} // namespace Halix
