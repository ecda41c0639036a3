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
  const int previous = *mValue;
  if (value >= std::numeric_limits<double>::infinity())
    *mValue = mNoneAllowed ? INT_MIN : 0;
  else if (!std::isnan(value))  // iround would turn a NaN into a silent 0
    *mValue = VelSys::iround(value);
  if (*mValue < mMinimum || *mValue > mMaximum)
    *mValue = previous;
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
