/*
 * Builds a one-shot timer and limits its tick to idle time.
 */
#include "VelUI/Core/VelUIOneShotOnIdleTime.h"

namespace VelUI {

VelUIOneShotOnIdleTime::VelUIOneShotOnIdleTime(double timeout) : VelUIOneShotTimer(timeout) { SetExecuteOnlyWhenIdle(); }

} // namespace VelUI
