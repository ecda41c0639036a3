#pragma once
#include <cstdint>

namespace VelSys {

class Clock {
public:
  // Milliseconds of a monotonic clock from an arbitrary start; wraps around after about 49
  // days, so compare times by unsigned difference.
  static uint32_t Milliseconds();
  // Seconds of the same clock, not wrapping.
  static double Seconds();
};

} // namespace VelSys
