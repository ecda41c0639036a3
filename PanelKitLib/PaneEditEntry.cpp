/*
 * Ties a text entry to the activity parameter it edits, by passing its link from the toolkit's
 * hooks to the shared dirty-marking and menu functions.
 */
#include "PanelKitLib/PaneEditEntry.h"
#include "PanelKitLib/PublicParameterMenu.h"
#include "PanelKitLib/StoredTextCheck.h"

namespace Halix {

PaneEditEntry::PaneEditEntry(VelUI::VelUIPane* parent, ParameterLinkModel* link, Mode mode)
    : VelUIPaneEditEntry(parent, 0, mode), ParameterLinkMixin(link)
{
  // Set in the base constructor, so that each derived entry starts out with this check.
  SetTypedTextCheck(GetStoredTextCheck());
}

PaneEditEntry::~PaneEditEntry() { delete mLink; }

void PaneEditEntry::ModelWrittenSelf() { MarkActivityDirty(mLink); }

void PaneEditEntry::DoSetupContextualMenuSelf(VelUI::VelUIMenu* menu, const VelSys::TemplatePoint<int>&)
{
  SetupLinkContextualMenu(mLink, menu);
}

void PaneEditEntry::DoExecuteContextualMenuSelf(VelUI::VelUIMenuItem* item)
{
  ExecuteLinkContextualMenu(mLink, item);
}

} // namespace Halix
