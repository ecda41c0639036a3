/*
 * Writes, converts and orders three-state values. The convertors and the comparator cast without a
 * check, so the caller must pass a model of the matching kind.
 */
#include "VelUI/Models/VelUITristateModel.h"
#include "VelUI/Models/VelUIBoolModel.h"

namespace VelUI {

namespace {
const VelUITristateModel& AsTristate(const VelUIModel& model) { return static_cast<const VelUITristateModel&>(model); }
} // namespace

void VelUITristateModel::SetState(Tristate) {}

void VelUIPersistentTristateModel::SetState(Tristate state)
{
  if (state == mState)
    return;
  // Stored before the message, so a listener that calls GetState() reads the new state.
  mState = state;
  NotifyModelChanged();
}

void VelUITristateConvertor::SetState(VelUIModel&, VelUITristateModel::Tristate) {}

VelUITristateModel::Tristate VelUIDefaultTristateConvertor::GetState(const VelUIModel& model) const
{
  return AsTristate(model).GetState();
}

void VelUIDefaultTristateConvertor::SetState(VelUIModel& model, VelUITristateModel::Tristate state)
{
  static_cast<VelUITristateModel&>(model).SetState(state);
}

VelUITristateModel::Tristate VelUIBoolModelTristateConvertor::GetState(const VelUIModel& model) const
{
  return static_cast<const VelUIBoolModel&>(model).GetBool() ? VelUITristateModel::kOn : VelUITristateModel::kOff;
}

void VelUIBoolModelTristateConvertor::SetState(VelUIModel& model, VelUITristateModel::Tristate state)
{
  // A bool has no third value; without this return the comparison below would store mixed as
  // false.
  if (state == VelUITristateModel::kMixed)
    return;
  static_cast<VelUIBoolModel&>(model).SetBool(state == VelUITristateModel::kOn);
}

bool VelUITristateModelComparator::Less(const VelUIModel& a, const VelUIModel& b)
{
  // Equal states answer false both ways round, as a sort needs.
  return static_cast<int>(AsTristate(a).GetState()) < static_cast<int>(AsTristate(b).GetState());
}

} // namespace VelUI
