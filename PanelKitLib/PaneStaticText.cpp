/*
 * Passes the contextual-menu hooks and the link to the shared public-parameter menu; the toolkit's
 * own handlers are not called.
 */
#include "PanelKitLib/PaneStaticText.h"
#include "PanelKitLib/PublicParameterMenu.h"

namespace Halix {

PaneStaticText::PaneStaticText(VelUI::VelUIPane* parent, ParameterLinkModel* link)
    : VelUIPaneStaticText(parent, 0), ParameterLinkMixin(link)
{
}

PaneStaticText::PaneStaticText(VelUI::VelUIPane* parent, const Uni16String& text, ParameterLinkModel* link)
    : VelUIPaneStaticText(parent, 0, text, static_cast<TextAlignment>(0)), ParameterLinkMixin(link)
{
}

// The link is deleted here, so each text needs its own: one link given to two widgets would be
// deleted twice.
PaneStaticText::~PaneStaticText() { delete mLink; }

void PaneStaticText::DoSetupContextualMenuSelf(VelUI::VelUIMenu* menu, const VelSys::TemplatePoint<int>&)
{
  SetupLinkContextualMenu(mLink, menu);
}

void PaneStaticText::DoExecuteContextualMenuSelf(VelUI::VelUIMenuItem* item)
{
  ExecuteLinkContextualMenu(mLink, item);
}

} // namespace Halix
