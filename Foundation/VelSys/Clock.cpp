/*
 * Reads the steady clock, which setting the system time does not move, as milliseconds cut to 32
 * bits or as fractional seconds.
 */
#include "VelSys/Clock.h"

#include <chrono>

namespace VelSys {

uint32_t Clock::Milliseconds()
{
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

double Clock::Seconds()
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace VelSys
