/*
 * Maps between stored values and item positions through the model's virtual methods.
 */
#include "StepKernel/ChoiceModel.h"

namespace StepKernel {

ChoiceModel::~ChoiceModel() = default;

void ChoiceModel::SelectChoiceValue(int32_t value)
{
  // With values 10, 20, 20 a stored 20 selects position 1, even from position 2. Reselecting the
  // current position is skipped, so no change is announced.
  const int position = FindChoiceValue(value);
  if (position >= 0 && position != GetSelectedChoice())
    SelectChoice(position);
}

bool ChoiceModel::GetStoredChoiceValue(int32_t& value) const
{
  const int selected = GetSelectedChoice();
  if (selected < 0 || selected >= CountChoices())
    return false;
  value = GetChoiceValue(selected);
  return true;
}

int ChoiceModel::FindChoiceValue(int32_t value) const
{
  for (int i = 0; i < CountChoices(); ++i)
    if (GetChoiceValue(i) == value)
      return i;
  return -1;
}

} // namespace StepKernel
