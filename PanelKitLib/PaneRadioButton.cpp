/*
 * Gives titled and image radio buttons the same linked behaviour: the toolkit handles a hit first,
 * then the linked activity is marked dirty, and the menu hooks go to the shared public-parameter
 * menu. The two classes have different toolkit bases and repeat the same overrides, so a change to
 * one usually belongs in the other as well.
 */
#include "PanelKitLib/PaneRadioButton.h"
#include "PanelKitLib/PublicParameterMenu.h"

namespace Halix {

PaneRadioButton::PaneRadioButton(VelUI::VelUIPane* parent, ParameterLinkModel* link)
    : VelUIPaneRadioButton(parent, 0), ParameterLinkMixin(link)
{
}

PaneRadioButton::PaneRadioButton(VelUI::VelUIPane* parent, const Uni16String& title, ParameterLinkModel* link)
    : VelUIPaneRadioButton(parent, 0, title), ParameterLinkMixin(link)
{
}

// The toolkit takes an unsigned identifier, so a negative `id` would wrap to a large number. The
// other two constructors pass 0.
PaneRadioButton::PaneRadioButton(VelUI::VelUIPane* parent, int id, const Uni16String& title, ParameterLinkModel* link)
    : VelUIPaneRadioButton(parent, static_cast<unsigned int>(id), title), ParameterLinkMixin(link)
{
}

PaneRadioButton::~PaneRadioButton() { delete mLink; }

void PaneRadioButton::DoHitActionSelf(const HitActionParameters& parameters)
{
  VelUIPaneRadioButton::DoHitActionSelf(parameters);
  // Marks on every hit, without comparing the selection before and after it.
  MarkActivityDirty(mLink);
}

void PaneRadioButton::DoSetupContextualMenuSelf(VelUI::VelUIMenu* menu, const VelSys::TemplatePoint<int>&)
{
  SetupLinkContextualMenu(mLink, menu);
}

void PaneRadioButton::DoExecuteContextualMenuSelf(VelUI::VelUIMenuItem* item)
{
  ExecuteLinkContextualMenu(mLink, item);
}

PaneImageRadioButton::PaneImageRadioButton(VelUI::VelUIPane* parent, const std::string& imageName,
                                           const std::string& imageGroup, ParameterLinkModel* link)
    : VelUIPaneImageRadioButton(parent, 0, imageName, imageGroup), ParameterLinkMixin(link)
{
}

PaneImageRadioButton::~PaneImageRadioButton() { delete mLink; }

void PaneImageRadioButton::DoHitActionSelf(const HitActionParameters& parameters)
{
  // The toolkit's handling comes first, so the hit has been processed by the time the activity is
  // marked.
  VelUIPaneImageRadioButton::DoHitActionSelf(parameters);
  MarkActivityDirty(mLink);
}

void PaneImageRadioButton::DoSetupContextualMenuSelf(VelUI::VelUIMenu* menu, const VelSys::TemplatePoint<int>&)
{
  SetupLinkContextualMenu(mLink, menu);
}

void PaneImageRadioButton::DoExecuteContextualMenuSelf(VelUI::VelUIMenuItem* item)
{
  ExecuteLinkContextualMenu(mLink, item);
}

} // namespace Halix
