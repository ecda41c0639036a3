#pragma once
// A list view that carries a parameter link for the public-parameter menu only; its owner sets
// its columns, renderers and model.
#include "PanelKitLib/ParameterLinkModel.h"
#include "VelUI/Controls/VelUIPaneListView.h"

namespace Halix {

class PaneListView : public VelUI::VelUIPaneListView, public ParameterLinkMixin {
public:
  PaneListView(VelUI::VelUIPane* parent, ParameterLinkModel* link);
  ~PaneListView() override;

protected:
  void DoSetupContextualMenuSelf(VelUI::VelUIMenu* menu, const VelSys::TemplatePoint<int>& point) override;
  void DoExecuteContextualMenuSelf(VelUI::VelUIMenuItem* item) override;
};

} // namespace Halix
