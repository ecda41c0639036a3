#pragma once
// Linked radio buttons with a title or an image: a click selects the button within its group
// and marks the linked activity dirty.
#include "PanelKitLib/ParameterLinkModel.h"
#include "VelUI/Controls/VelUIPaneImageButton.h"
#include "VelUI/Controls/VelUIPaneRadioButton.h"
#include <string>

namespace Halix {

class PaneRadioButton : public VelUI::VelUIPaneRadioButton, public ParameterLinkMixin {
public:
  PaneRadioButton(VelUI::VelUIPane* parent, ParameterLinkModel* link);
  PaneRadioButton(VelUI::VelUIPane* parent, const Uni16String& title, ParameterLinkModel* link);
  // `id` becomes the pane identifier (the radio groups use it).
  PaneRadioButton(VelUI::VelUIPane* parent, int id, const Uni16String& title, ParameterLinkModel* link);
  ~PaneRadioButton() override;

protected:
  void DoHitActionSelf(const HitActionParameters& parameters) override;
  void DoSetupContextualMenuSelf(VelUI::VelUIMenu* menu, const VelSys::TemplatePoint<int>& point) override;
  void DoExecuteContextualMenuSelf(VelUI::VelUIMenuItem* item) override;
};

class PaneImageRadioButton : public VelUI::VelUIPaneImageRadioButton, public ParameterLinkMixin {
public:
  PaneImageRadioButton(VelUI::VelUIPane* parent, const std::string& imageName, const std::string& imageGroup,
                       ParameterLinkModel* link);
  ~PaneImageRadioButton() override;

protected:
  void DoHitActionSelf(const HitActionParameters& parameters) override;
  void DoSetupContextualMenuSelf(VelUI::VelUIMenu* menu, const VelSys::TemplatePoint<int>& point) override;
  void DoExecuteContextualMenuSelf(VelUI::VelUIMenuItem* item) override;
};

} // namespace Halix
