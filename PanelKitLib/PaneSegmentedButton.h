#pragma once
// The linked segmented button: a change of its value marks the linked activity dirty. Its
// users set segments, labels, images and behaviours through the toolkit.
#include "PanelKitLib/ParameterLinkModel.h"
#include "VelUI/Controls/VelUIPaneSegmentedButton.h"

namespace ProcessorUI {

class PaneSegmentedButton : public VelUI::VelUIPaneSegmentedButton, public Halix::ParameterLinkMixin {
public:
  PaneSegmentedButton(VelUI::VelUIPane* parent, Halix::ParameterLinkModel* link)
      : VelUIPaneSegmentedButton(parent, 0), ParameterLinkMixin(link)
  {
  }
  ~PaneSegmentedButton() override;

protected:
  void DoValueFieldChangedSelf() override;
  // The toolkit reports a segment click as a hit, not as a value change.
  void DoHitActionSelf(const HitActionParameters& parameters) override;
  void DoSetupContextualMenuSelf(VelUI::VelUIMenu* menu, const VelSys::TemplatePoint<int>& point) override;
  void DoExecuteContextualMenuSelf(VelUI::VelUIMenuItem* item) override;
};

} // namespace ProcessorUI
