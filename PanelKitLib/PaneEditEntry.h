#pragma once
// The base of every linked edit field: a typed text written to the parameter marks the linked
// activity dirty (typing alone, or typing taken back by Escape, does not), and the contextual
// menu offers the public-parameter items.
#include "PanelKitLib/ParameterLinkModel.h"
#include "VelUI/Controls/VelUIPaneEditEntry.h"

namespace Halix {

class PaneEditEntry : public VelUI::VelUIPaneEditEntry, public ParameterLinkMixin {
public:
  ~PaneEditEntry() override;

protected:
  // Takes ownership of `link` (may be null).
  PaneEditEntry(VelUI::VelUIPane* parent, ParameterLinkModel* link, Mode mode);

  void ModelWrittenSelf() override;
  void DoSetupContextualMenuSelf(VelUI::VelUIMenu* menu, const VelSys::TemplatePoint<int>& point) override;
  void DoExecuteContextualMenuSelf(VelUI::VelUIMenuItem* item) override;
};

} // namespace Halix
