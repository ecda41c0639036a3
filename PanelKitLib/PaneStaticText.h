#pragma once
// A static text that carries a parameter link for the public-parameter menu only.
#include "PanelKitLib/ParameterLinkModel.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"

namespace Halix {

class PaneStaticText : public VelUI::VelUIPaneStaticText, public ParameterLinkMixin {
public:
  PaneStaticText(VelUI::VelUIPane* parent, ParameterLinkModel* link);
  PaneStaticText(VelUI::VelUIPane* parent, const Uni16String& text, ParameterLinkModel* link);
  ~PaneStaticText() override;

protected:
  // Replace the text's own menu (no copy item).
  void DoSetupContextualMenuSelf(VelUI::VelUIMenu* menu, const VelSys::TemplatePoint<int>& point) override;
  void DoExecuteContextualMenuSelf(VelUI::VelUIMenuItem* item) override;
};

} // namespace Halix
