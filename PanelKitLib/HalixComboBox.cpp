/*
 * Adds a parameter link and a check on typed text to the toolkit's combo box. The box owns the
 * link and deletes it in its destructor.
 */
#include "PanelKitLib/HalixComboBox.h"
#include "PanelKitLib/PublicParameterMenu.h"
#include "PanelKitLib/StoredTextCheck.h"

HalixComboBox::HalixComboBox(VelUI::VelUIPane* parent, Halix::ParameterLinkModel* link)
    : VelUIPaneComboBox(parent, 0), ParameterLinkMixin(link)
{
  SetTypedTextCheck(Halix::GetStoredTextCheck());
}

HalixComboBox::~HalixComboBox() { delete mLink; }

void HalixComboBox::DoValueFieldAcceptedSelf()
{
  // The base class handles the accepted value before the activity is marked dirty.
  VelUIPaneComboBox::DoValueFieldAcceptedSelf();
  Halix::MarkActivityDirty(mLink);
}

void HalixComboBox::DoSetupContextualMenuSelf(VelUI::VelUIMenu* menu, const VelSys::TemplatePoint<int>&)
{
  Halix::SetupLinkContextualMenu(mLink, menu);
}

void HalixComboBox::DoExecuteContextualMenuSelf(VelUI::VelUIMenuItem* item)
{
  Halix::ExecuteLinkContextualMenu(mLink, item);
}
