#include "VelSys/VelMath.h"

#include <cmath>
#include <limits>

namespace VelSys {

namespace {
int SaturateToInt(int64_t value)
{
  if (value > std::numeric_limits<int>::max())
    return std::numeric_limits<int>::max();
  if (value < std::numeric_limits<int>::min())
    return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}
} // namespace

int iround(double value)
{
  if (std::isnan(value))
    return 0;
  const double rounded = std::round(value); // halves away from zero
  if (rounded >= static_cast<double>(std::numeric_limits<int>::max()))
    return std::numeric_limits<int>::max();
  if (rounded <= static_cast<double>(std::numeric_limits<int>::min()))
    return std::numeric_limits<int>::min();
  return static_cast<int>(rounded);
}

int muldiv(int a, int b, int c)
{
  if (c == 0)
    return 0;
  const int64_t product = static_cast<int64_t>(a) * static_cast<int64_t>(b);
  const bool negative = (product < 0) != (c < 0);
  // |product| < 2^62 and |c| <= 2^31, so neither the magnitudes nor the doubled remainder overflow.
  const uint64_t magnitude = product < 0 ? static_cast<uint64_t>(-product) : static_cast<uint64_t>(product);
  const uint64_t divisor = c < 0 ? static_cast<uint64_t>(-static_cast<int64_t>(c)) : static_cast<uint64_t>(c);
  uint64_t quotient = magnitude / divisor;
  if (2 * (magnitude % divisor) >= divisor)
    ++quotient;
  const int64_t signedQuotient = negative ? -static_cast<int64_t>(quotient) : static_cast<int64_t>(quotient);
  return SaturateToInt(signedQuotient);
}

} // namespace VelSys
