#pragma once
// A moment as a 32-bit count of seconds since 1970-01-01 00:00 UTC (unsigned, so it lasts
// until 2106), ordered like the count.
#include <compare>
#include <cstdint>

namespace VelSys {

class Time {
public:
  Time() = default;
  explicit Time(uint32_t seconds) : mSeconds(seconds) {}

  // The current time; moments outside the range saturate at its ends.
  static Time Now();

  uint32_t GetSeconds() const { return mSeconds; }

  auto operator<=>(const Time&) const = default;

private:
  uint32_t mSeconds = 0;
};

} // namespace VelSys
