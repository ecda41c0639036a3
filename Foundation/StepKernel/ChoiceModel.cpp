#include "StepKernel/ChoiceModel.h"

namespace StepKernel {

ChoiceModel::~ChoiceModel() = default;

void ChoiceModel::SelectChoiceValue(int32_t value)
{
  const int position = FindChoiceValue(value);
  if (position >= 0 && position != GetSelectedChoice())
    SelectChoice(position);
}

int ChoiceModel::FindChoiceValue(int32_t value) const
{
  for (int i = 0; i < CountChoices(); ++i)
    if (GetChoiceValue(i) == value)
      return i;
  return -1;
}

} // namespace StepKernel
