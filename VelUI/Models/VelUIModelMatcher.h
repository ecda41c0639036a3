#pragma once
// An order between a model and typed text, for the type-ahead search of sorted list views.
#include "VelSys/Uni16String.h"

namespace VelUI {

class VelUIModel;

class VelUIModelMatcher {
public:
  virtual ~VelUIModelMatcher() = default;
  virtual bool Less(const VelUIModel& model, const Uni16String& text) const = 0;
  virtual bool Less(const Uni16String& text, const VelUIModel& model) const = 0;
};

} // namespace VelUI
