#include "VelUI/Models/VelUIIntModel.h"
#include "VelUI/Models/VelUIStreamNumbers.h"

namespace VelUI {

namespace {
const VelUIIntModel& AsInt(const VelUIModel& model) { return static_cast<const VelUIIntModel&>(model); }
VelUIIntModel& AsInt(VelUIModel& model) { return static_cast<VelUIIntModel&>(model); }
} // namespace

void VelUIIntModel::SetValue(int) {}

void VelUIPersistentIntModel::SetValue(int value)
{
  if (value == mValue)
    return;
  mValue = value;
  NotifyModelChanged();
}

void VelUIRangedPersistentIntModel::SetValue(int value)
{
  if (value < mMinimum || value > mMaximum)
    return;
  VelUIPersistentIntModel::SetValue(value);
}

void VelUIRangedPersistentIntModel::SetMinimumValue(int minimum)
{
  mMinimum = minimum;
  if (GetValue() < minimum)
    VelUIPersistentIntModel::SetValue(minimum);
}

void VelUIRangedPersistentIntModel::SetMaximumValue(int maximum)
{
  mMaximum = maximum;
  if (GetValue() > maximum)
    VelUIPersistentIntModel::SetValue(maximum);
}

void VelUIIntConvertor::SetValue(VelUIModel&, int) {}

int VelUIDefaultIntConvertor::GetValue(const VelUIModel& model) const { return AsInt(model).GetValue(); }
void VelUIDefaultIntConvertor::SetValue(VelUIModel& model, int value) { AsInt(model).SetValue(value); }

bool VelUIIntModelComparator::Less(const VelUIModel& a, const VelUIModel& b)
{
  return AsInt(a).GetValue() < AsInt(b).GetValue();
}

Uni16String VelUIIntModelFormatter::GetString(const VelUIModel& model) const
{
  return VelSys::SInt32ToUni16String(AsInt(model).GetValue());
}

void VelUIIntModelParser::SetString(VelUIModel& model, const Uni16String& text)
{
  int value = 0;
  if (Detail::ReadWholeNumber(text, value))
    AsInt(model).SetValue(value);
}

bool VelUIIntModelParser::CanRead(const VelUIModel&, const Uni16String& text) const
{
  int value = 0;
  return Detail::ReadWholeNumber(text, value);
}

} // namespace VelUI
