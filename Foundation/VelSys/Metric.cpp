/*
 * Re-expresses a value in another unit, keeping number and unit in step.
 */
#include "VelSys/Metric.h"

namespace VelSys {

bool Metric::Convert(const Unit& unit)
{
  if (!CanConvert(mUnit, unit))
    return false;
  mValue = ConvertValue(mValue, mUnit, unit);
  mUnit = unit;
  return true;
}

} // namespace VelSys
