#pragma once
// A repeater whose ticks run only while the event loop is idle (the toolbar updater).
#include "VelUI/Core/VelUIRepeater.h"

namespace VelUI {

class VelUIIdleRepeater : public VelUIRepeater {
public:
  explicit VelUIIdleRepeater(double interval);
};

} // namespace VelUI
