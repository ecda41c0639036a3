/*
 * Supplies do-nothing defaults for a toolbar's platform half, and asks about an item's state by
 * routing an event for its window.
 */
#include "VelUI/Core/VelUIToolbarImp.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUIToolbarEvents.h"

namespace VelUI {

VelUIToolbarImp::VelUIToolbarImp(VelUIToolbar& toolbar) : mToolbar(toolbar), mID(toolbar.GetID()) {}

VelUIToolbarImp::~VelUIToolbarImp() = default;

void VelUIToolbarImp::Create(const VelUIWindow&) {}

void VelUIToolbarImp::Release(const VelUIWindow&) {}

void* VelUIToolbarImp::GetPlatformHandle(const VelUIWindow&) const { return nullptr; }

bool VelUIToolbarImp::RouteItemUpdate(VelUIWindow& window, VelUIToolbarItem& item)
{
  // The event lives on the stack, so a handler must not keep its address.
  VelUIToolbarItemUpdateEvent event(item);
  RouteEventForWindow(event, window);
  return event.IsHandled();
}

} // namespace VelUI
