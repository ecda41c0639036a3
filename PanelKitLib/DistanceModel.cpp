/*
 * Lets unit fields edit a caller's int or double in place. SetValue writes a finite number only if
 * Accepts finds it within the bounds, and notifies in either case. The int model can also hold an
 * absent value, kept as INT_MIN, which GetValue reads as 0.0 and GetStoredForm as infinity. The
 * variables given to the constructors must outlive the models.
 */
#include "PanelKitLib/DistanceModel.h"

#include "VelGenLib/Units.h"
#include "VelSys/VelMath.h"

#include <cmath>

DistanceModel::DistanceModel(int& value, bool noneAllowed)
    : VelUI::VelUIUnitModel(VelGen::GetPagoraDistanceUnit()), mValue(&value), mNoneAllowed(noneAllowed)
{
}

double DistanceModel::GetValue() const
{
  if (mNoneAllowed && *mValue == INT_MIN)
    return 0.0;
  return static_cast<double>(*mValue);
}

double DistanceModel::GetStoredForm() const
{
  if (mNoneAllowed && *mValue == INT_MIN)
    return std::numeric_limits<double>::infinity();
  return GetValue();
}

void DistanceModel::SetValue(double value)
{
  // Plus infinity asks for the absent value, or for 0 where absence is not allowed; the bounds
  // apply to either.
  if (value >= std::numeric_limits<double>::infinity()) {
    const int stored = mNoneAllowed ? INT_MIN : 0;
    if (stored >= mMinimum && stored <= mMaximum)
      *mValue = stored;
  } else if (Accepts(value)) {
    *mValue = VelSys::iround(value);
  }
  NotifyModelChanged();
}

bool DistanceModel::Accepts(double value) const
{
  // iround would turn a NaN into a silent 0. Checked before rounding: iround pins what lies
  // beyond the int range (minus infinity included) to its ends, which would store the largest
  // distance, or "none".
  if (!std::isfinite(value))
    return false;
  const double rounded = std::round(value);
  // For example, -2147483648.3 rounds to INT_MIN and would read back as absent.
  const bool reserved = mNoneAllowed && rounded <= static_cast<double>(INT_MIN);
  return !reserved && rounded >= static_cast<double>(mMinimum) && rounded <= static_cast<double>(mMaximum);
}

VelUI::VelUIValueLimits DistanceModel::GetLimits() const
{
  // INT_MIN is reserved in this case, so the lowest number offered is one above it, in step with
  // Accepts.
  const int lowest = mNoneAllowed && mMinimum == INT_MIN ? INT_MIN + 1 : mMinimum;
  VelUI::VelUIValueLimits limits;
  limits.minimum = lowest;
  limits.maximum = mMaximum;
  return limits;
}

DistanceDoubleModel::DistanceDoubleModel(double& value, const VelSys::Unit& unit)
    : VelUI::VelUIUnitModel(unit), mValue(&value)
{
}

VelUI::VelUIValueLimits DistanceDoubleModel::GetLimits() const
{
  VelUI::VelUIValueLimits limits;
  // The initial minimum means no lower limit, so the default limit stays.
  if (mMinimum > std::numeric_limits<double>::lowest())
    limits.minimum = mMinimum;
  return limits;
}

void DistanceDoubleModel::SetValue(double value)
{
  if (Accepts(value))
    *mValue = value;
  NotifyModelChanged();
}
