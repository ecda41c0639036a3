/*
 * Marks the linked activity dirty from both toolkit hooks through which a segment choice or a
 * value change can arrive, and passes the menu hooks on to the shared functions.
 */
#include "PanelKitLib/PaneSegmentedButton.h"
#include "PanelKitLib/PublicParameterMenu.h"

namespace ProcessorUI {

PaneSegmentedButton::~PaneSegmentedButton() { delete mLink; }

void PaneSegmentedButton::DoValueFieldChangedSelf()
{
  VelUIPaneSegmentedButton::DoValueFieldChangedSelf();
  Halix::MarkActivityDirty(mLink);
}

void PaneSegmentedButton::DoHitActionSelf(const HitActionParameters& parameters)
{
  VelUIPaneSegmentedButton::DoHitActionSelf(parameters);
  // Should both hooks run for one action, the second call merely sets the same flag to true again.
  Halix::MarkActivityDirty(mLink);
}

void PaneSegmentedButton::DoSetupContextualMenuSelf(VelUI::VelUIMenu* menu, const VelSys::TemplatePoint<int>&)
{
  Halix::SetupLinkContextualMenu(mLink, menu);
}

void PaneSegmentedButton::DoExecuteContextualMenuSelf(VelUI::VelUIMenuItem* item)
{
  Halix::ExecuteLinkContextualMenu(mLink, item);
}

} // namespace ProcessorUI
