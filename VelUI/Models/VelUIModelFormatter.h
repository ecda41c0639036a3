#pragma once
// The text shown for a model. Always answers a text, possibly empty.
#include "VelSys/Uni16String.h"

namespace VelUI {

class VelUIModel;

class VelUIModelFormatter {
public:
  virtual ~VelUIModelFormatter() = default;
  virtual Uni16String GetString(const VelUIModel& model) const = 0;
};

} // namespace VelUI
