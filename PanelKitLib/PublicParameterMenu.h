#pragma once
// The two contextual-menu items every linked widget offers for its parameter: the public item
// ('PuLi', checked when the parameter is public, toggles it) and the localised-name item
// ('Locl', opens a dialog that edits the parameter's localised name).
#include "VelSys/FourCharCode.h"

namespace VelUI {
class VelUIMenu;
class VelUIMenuItem;
class VelUIYesNoWindow;
} // namespace VelUI

namespace Halix {

struct ParameterLinkModel;

inline constexpr unsigned int kPublicParameterCommand = VelSys::FourCC("PuLi");
inline constexpr unsigned int kLocalizedNameCommand = VelSys::FourCC("Locl");

// Appends both items at the end of the menu.
void SetupPublicContextualMenu(VelUI::VelUIMenu* menu, ParameterLinkModel& link);
// Runs the item when it is one of the two; ignores every other item.
void ExecutePublicContextualMenu(VelUI::VelUIMenuItem* item, ParameterLinkModel& link);

} // namespace Halix

namespace Halix {
// The hooks of a linked widget: both do nothing when `link` is null.
void SetupLinkContextualMenu(ParameterLinkModel* link, VelUI::VelUIMenu* menu);
void ExecuteLinkContextualMenu(ParameterLinkModel* link, VelUI::VelUIMenuItem* item);
} // namespace Halix
