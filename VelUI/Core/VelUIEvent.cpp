/*
 * Gives the event base's virtual destructor its single out-of-line definition.
 */
#include "VelUI/Core/VelUIEvent.h"

namespace VelUI {

VelUIEvent::~VelUIEvent() = default;

} // namespace VelUI
