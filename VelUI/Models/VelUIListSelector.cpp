/*
 * Defines the abstract selector's virtual destructor in a single source file.
 */
#include "VelUI/Models/VelUIListSelector.h"

namespace VelUI {

VelUIListSelector::~VelUIListSelector() = default;

} // namespace VelUI
