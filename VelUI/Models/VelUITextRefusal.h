#pragma once
// Why an edit field refuses a text, as its window tells the operator: no number, a number that
// is not whole, or one beyond the field's limits, told in the field's unit as it shows values;
// or, for a folder field, a path that does not start at the root or that is no generic path.
#include "VelSys/Uni16String.h"

#include <optional>
#include <string>

namespace VelUI {

struct VelUITextRefusal {
  enum Reason { kNotANumber, kNotAWholeNumber, kOutOfRange, kNotAnAbsolutePath, kNotAGenericPath };
  Reason reason = kNotANumber;
  // The values the field takes as it shows them ("0 to 100 %"); empty when it does not tell.
  Uni16String limits;
};

// The bounds of a field's values in the unit it shows them in; a missing bound is open.
struct VelUIValueLimits {
  std::optional<double> minimum;
  std::optional<double> maximum;
  bool minimumExcluded = false; // the minimum itself is refused ("above 0 mm")
  int decimals = 2;             // at most this many, trailing zeros dropped
  std::string unit;             // the unit's symbol as the field shows it, UTF-8; empty for none
};

// "0 to 100 %", "at least 0 mm", "above 0 mm", "at most 70 %"; empty without either bound.
Uni16String DescribeLimits(const VelUIValueLimits& limits);

// An out-of-range refusal naming the limits.
VelUITextRefusal OutOfRange(const VelUIValueLimits& limits);

// "Not a number: abc.", "Not a whole number: 2.5.", "Out of range: 150 (0 to 100 %).",
// "Not an absolute path: Jobs.", "Not a folder path: /Jobs\a (folders are separated by /; \ and :
// are not taken).";
// "Empty: a number is needed." ("Empty: a folder is needed.") for an emptied field.
Uni16String DescribeRefusal(const Uni16String& text, const VelUITextRefusal& refusal);

} // namespace VelUI
