/*
 * Defines the virtual destructor through which a selector deletes its platform half.
 */
#include "VelUI/Models/VelUIPlatformListSelectorImp.h"

namespace VelUI {

VelUIPlatformListSelectorImp::~VelUIPlatformListSelectorImp() = default;

} // namespace VelUI
