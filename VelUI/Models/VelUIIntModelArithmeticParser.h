#pragma once
// The same calculation over int numbers into an int model: division truncates toward zero, and
// a decimal point, an exponent, a number beyond the int range, a division by zero or a result
// outside the int range fail and leave the model unchanged. The model must be an int model.
#include "VelUI/Models/VelUIModelParser.h"

#include <optional>

namespace VelUI {

class VelUIIntModelArithmeticParser : public VelUIModelParser {
public:
  void SetString(VelUIModel& model, const Uni16String& text) override;
  bool CanRead(const VelUIModel& model, const Uni16String& text) const override;
  // The value of the whole text; none when it is no calculation over int.
  static std::optional<int> Evaluate(const Uni16String& text);
};

} // namespace VelUI
