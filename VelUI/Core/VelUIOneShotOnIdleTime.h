#pragma once
// A one-shot whose tick runs only while the event loop is idle (the click-and-hold wait).
#include "VelUI/Core/VelUIOneShotTimer.h"

namespace VelUI {

class VelUIOneShotOnIdleTime : public VelUIOneShotTimer {
public:
  explicit VelUIOneShotOnIdleTime(double timeout);
};

} // namespace VelUI
