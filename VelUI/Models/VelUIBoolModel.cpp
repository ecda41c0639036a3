/*
 * Stores and orders bool values; a stored value is replaced before the change notification goes
 * out, so code reacting to it reads the new value.
 */
#include "VelUI/Models/VelUIBoolModel.h"

namespace VelUI {

void VelUIBoolModel::SetBool(bool) {}

void VelUIPersistentBoolModel::SetBool(bool value)
{
  if (value == mValue)
    return;
  mValue = value;
  NotifyModelChanged();
}

void VelUIBoolConvertor::SetBool(VelUIModel&, bool) {}

bool VelUIBoolModelComparator::Less(const VelUIModel& a, const VelUIModel& b)
{
  return !static_cast<const VelUIBoolModel&>(a).GetBool() && static_cast<const VelUIBoolModel&>(b).GetBool();
}

} // namespace VelUI
