#include "VelUI/Models/VelUITimeModel.h"
#include "VelSys/Locale.h"

namespace VelUI {

namespace {
const VelUITimeModel& AsTime(const VelUIModel& model) { return static_cast<const VelUITimeModel&>(model); }
} // namespace

void VelUITimeModel::SetTime(const VelSys::Time&) {}

void VelUIPersistentTimeModel::SetTime(const VelSys::Time& time)
{
  if (time == mTime)
    return;
  mTime = time;
  NotifyModelChanged();
}

void VelUITimeConvertor::SetTime(VelUIModel&, const VelSys::Time&) {}

bool VelUITimeModelComparator::Less(const VelUIModel& a, const VelUIModel& b)
{
  return AsTime(a).GetTime() < AsTime(b).GetTime();
}

Uni16String VelUITimeModelPlatformFormatter::GetString(const VelUIModel& model) const
{
  return VelSys::Locale::GetString(AsTime(model).GetTime(), VelSys::kDateTimeShort);
}

} // namespace VelUI
