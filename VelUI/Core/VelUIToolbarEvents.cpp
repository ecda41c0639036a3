/*
 * Tags each toolbar event with the four-character code that identifies it and stores the item and
 * menu by reference, so both must outlive the event; the part number is kept by value.
 */
#include "VelUI/Core/VelUIToolbarEvents.h"
#include "VelSys/FourCharCode.h"

namespace VelUI {

VelUIToolbarItemUpdateEvent::VelUIToolbarItemUpdateEvent(VelUIToolbarItem& item)
    : VelUIEvent(VelSys::FourCC("utbi")), mItem(item)
{
}

VelUIToolbarItemMenuUpdateEvent::VelUIToolbarItemMenuUpdateEvent(VelUIMenu& menu, const VelUIToolbarItem& item,
                                                                 int32_t partID)
    : VelUIEvent(VelSys::FourCC("utbm")), mMenu(menu), mItem(item), mPartID(partID)
{
}

VelUIToolbarItemChangedEvent::VelUIToolbarItemChangedEvent(const VelUIToolbarItem& item, int32_t partID)
    : VelUIEvent(VelSys::FourCC("tbch")), mItem(item), mPartID(partID)
{
}

} // namespace VelUI
