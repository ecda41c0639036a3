/*
 * Gives a parameter's label one uniform form and a contextual menu from its link, which the label
 * owns and deletes.
 */
#include "PanelKitLib/Label.h"
#include "PanelKitLib/PublicParameterMenu.h"

namespace Halix {

Label::Label(VelUI::VelUIPane* parent, const Uni16String& text, ParameterLinkModel* link)
    : VelUIPaneLabel(parent, 0, Uni16String()), ParameterLinkMixin(link)
{
  // The base starts with an empty text, so the constructor's text gets the same trimming and colon
  // as later ones.
  Label::SetText(text);
}

Label::Label(VelUI::VelUIPane* parent, ParameterLinkModel* link) : Label(parent, Uni16String(), link) {}

Label::~Label() { delete mLink; }

void Label::SetText(const Uni16String& text)
{
  Uni16String shown = VelSys::Trim(text);
  // " Width " becomes "Width:", while "Width:" stays as it is.
  if (!shown.empty() && shown.back() != u':')
    shown += u':';
  VelUIPaneLabel::SetText(shown);
}

void Label::DoSetupContextualMenuSelf(VelUI::VelUIMenu* menu, const VelSys::TemplatePoint<int>&)
{
  SetupLinkContextualMenu(mLink, menu);
}

void Label::DoExecuteContextualMenuSelf(VelUI::VelUIMenuItem* item) { ExecuteLinkContextualMenu(mLink, item); }

} // namespace Halix
