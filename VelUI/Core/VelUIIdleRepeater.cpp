/*
 * Builds a repeater that is limited to idle time from construction.
 */
#include "VelUI/Core/VelUIIdleRepeater.h"

namespace VelUI {

VelUIIdleRepeater::VelUIIdleRepeater(double interval) : VelUIRepeater(interval) { SetExecuteOnlyWhenIdle(); }

} // namespace VelUI
