#include "VelSys/Time.h"

#include <ctime>
#include <limits>

namespace VelSys {

Time Time::Now()
{
  const std::time_t now = std::time(nullptr);
  if (now <= 0)
    return Time(0);
  if (static_cast<unsigned long long>(now) > std::numeric_limits<uint32_t>::max())
    return Time(std::numeric_limits<uint32_t>::max());
  return Time(static_cast<uint32_t>(now));
}

} // namespace VelSys
