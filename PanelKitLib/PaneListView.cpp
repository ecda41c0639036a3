/*
 * Passes the list's contextual-menu hooks on to the shared public-parameter menu together with the
 * link, which the view owns and deletes; without a link no items are added.
 */
#include "PanelKitLib/PaneListView.h"
#include "PanelKitLib/PublicParameterMenu.h"

namespace Halix {

PaneListView::PaneListView(VelUI::VelUIPane* parent, ParameterLinkModel* link)
    : VelUIPaneListView(parent, 0), ParameterLinkMixin(link)
{
}

PaneListView::~PaneListView() { delete mLink; }

void PaneListView::DoSetupContextualMenuSelf(VelUI::VelUIMenu* menu, const VelSys::TemplatePoint<int>&)
{
  SetupLinkContextualMenu(mLink, menu);
}

void PaneListView::DoExecuteContextualMenuSelf(VelUI::VelUIMenuItem* item) { ExecuteLinkContextualMenu(mLink, item); }

} // namespace Halix
