/*
 * Steps a model up or down on behalf of a spin control, either by letting the model step itself or
 * by adding a fixed amount to an int model.
 */
#include "VelUI/Models/VelUISpinModel.h"
#include "VelUI/Models/VelUIIntModel.h"

#include <algorithm>
#include <limits>

namespace VelUI {

void VelUIDefaultSpinConvertor::Increment(VelUIModel& model) const
{
  // A cross-cast: VelUISpinModel does not derive from VelUIModel, so only a dynamic_cast finds it.
  if (auto* spin = dynamic_cast<VelUISpinModel*>(&model))
    spin->Increment();
}

void VelUIDefaultSpinConvertor::Decrement(VelUIModel& model) const
{
  if (auto* spin = dynamic_cast<VelUISpinModel*>(&model))
    spin->Decrement();
}

void VelUIIntModelSpinConvertor::Increment(VelUIModel& model) const { StepBy(model, mStep); }
void VelUIIntModelSpinConvertor::Decrement(VelUIModel& model) const { StepBy(model, -static_cast<long long>(mStep)); }

void VelUIIntModelSpinConvertor::StepBy(VelUIModel& model, long long step) const
{
  if (step == 0)
    return;
  auto& intModel = static_cast<VelUIIntModel&>(model);
  // Added as long long: 2147483646 plus 5 is clamped to 2147483647 instead of overflowing.
  const long long result = std::clamp<long long>(intModel.GetValue() + step, std::numeric_limits<int>::min(),
                                                 std::numeric_limits<int>::max());
  intModel.SetValue(static_cast<int>(result));
}

} // namespace VelUI
