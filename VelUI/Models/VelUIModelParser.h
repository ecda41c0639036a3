#pragma once
// Reads a text into a model. A text it cannot read leaves the model unchanged.
#include "VelSys/Uni16String.h"

namespace VelUI {

class VelUIModel;

class VelUIModelParser {
public:
  virtual ~VelUIModelParser() = default;
  virtual void SetString(VelUIModel& model, const Uni16String& text) = 0;
};

} // namespace VelUI
