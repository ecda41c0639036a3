#pragma once
// Reads a small calculation (+ - * /, parentheses, signs; usual precedence, left to right) into
// a double model: "2*(10+5)" sets 30. Only a text that parses as a whole, without trailing
// blanks, sets the model; anything else leaves it unchanged. Division follows IEEE 754 (1/0 is
// an infinity). The model must be a double model.
#include "VelUI/Models/VelUIModelParser.h"

#include <optional>

namespace VelUI {

class VelUIDoubleModelArithmeticParser : public VelUIModelParser {
public:
  void SetString(VelUIModel& model, const Uni16String& text) override;
  bool CanRead(const VelUIModel& model, const Uni16String& text) const override;
  // The value of the whole text; none when it is no calculation.
  static std::optional<double> Evaluate(const Uni16String& text);
};

} // namespace VelUI
