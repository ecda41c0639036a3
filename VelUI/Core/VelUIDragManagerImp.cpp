/*
 * Defines the platform interface's virtual destructor out of line.
 */
#include "VelUI/Core/VelUIDragManagerImp.h"

namespace VelUI {

VelUIDragManagerImp::~VelUIDragManagerImp() = default;

} // namespace VelUI
