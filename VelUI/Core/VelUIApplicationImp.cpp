/*
 * Supplies do-nothing defaults for the optional hooks, so a platform lacking text input, an event
 * loop or a mouse can leave them alone.
 */
#include "VelUI/Core/VelUIApplicationImp.h"

namespace VelUI {

VelUIApplicationImp::~VelUIApplicationImp() = default;

void VelUIApplicationImp::BeginTextInputMode() {}

void VelUIApplicationImp::DeliverPendingEvents() {}

void VelUIApplicationImp::EndTextInputMode() {}

bool VelUIApplicationImp::IsMouseButtonDown() const { return false; }

} // namespace VelUI
