#pragma once
// Reading typed values with units. See docs/units-and-numbers.md for the syntax.
#include "VelSys/Metric.h"
#include "VelSys/Uni16String.h"

namespace VelSys {

// One number with an optional sign and an optional unit symbol ("12.5", "-3 mm", "1in",
// "50%"), blanks around allowed. A number without a unit is in `defaultUnit`. The decimal
// point is '.' whatever the process locale. Answers false, leaving `metric` unchanged, for
// any other text.
bool Parse(const Uni16String& text, Metric& metric, const Unit& defaultUnit);

// An arithmetic expression of such numbers: + - * / and parentheses, with the usual
// precedence ("10mm + 1in", "(2 + 3) * 4 pt", "210mm / 2"). A bare number added to or
// subtracted from a value with a unit is in `defaultUnit`; a bare factor or divisor is a plain
// number. A sum takes the unit of its left operand; a whole expression without any unit is in
// `defaultUnit`. Answers false, leaving `metric` unchanged, for text that is no such
// expression, units that do not convert, a product of two units, a division by zero or a
// result that is not finite.
bool ParseArithmetically(const Uni16String& text, Metric& metric, const Unit& defaultUnit);

} // namespace VelSys
