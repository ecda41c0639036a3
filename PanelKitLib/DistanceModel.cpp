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

void DistanceModel::SetValue(double value)
{
  if (value >= std::numeric_limits<double>::infinity()) {
    const int stored = mNoneAllowed ? INT_MIN : 0;
    if (stored >= mMinimum && stored <= mMaximum)
      *mValue = stored;
  } else if (!std::isnan(value)) {  // iround would turn a NaN into a silent 0
    // Checked before rounding: iround pins what lies beyond the int range (minus infinity
    // included) to its ends, which would store the largest distance, or "none".
    const double rounded = std::round(value);
    const bool reserved = mNoneAllowed && rounded <= static_cast<double>(INT_MIN);
    if (!reserved && rounded >= static_cast<double>(mMinimum) && rounded <= static_cast<double>(mMaximum))
      *mValue = VelSys::iround(value);
  }
  NotifyModelChanged();
}

DistanceDoubleModel::DistanceDoubleModel(double& value, const VelSys::Unit& unit)
    : VelUI::VelUIUnitModel(unit), mValue(&value)
{
}

void DistanceDoubleModel::SetValue(double value)
{
  if (value >= mMinimum)
    *mValue = value;
  NotifyModelChanged();
}
