#pragma once
// The unit manager. So far only its number-format modes, which numeric entries store.
#include <cstdint>

namespace VelUI {

class VelUIUnitManager {
public:
  // What stands before a non-negative number.
  enum SignMode : uint32_t { kSignNone = 0, kSignSpace = 1, kSignPlus = 2 };
  // Which decimals are written.
  enum DigitsMode : uint32_t {
    kDigitsAll = 0,        // every decimal
    kDigitsTrimKeepPoint = 1, // trailing zero decimals dropped, the point kept
    kDigitsTrim = 2,       // trailing zero decimals dropped, with the point when none remains
    kDigitsInteger = 3,    // no decimals, no point
  };
};

} // namespace VelUI
