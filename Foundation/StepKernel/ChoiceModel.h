#pragma once
// What the framework needs of a choice among fixed items (the member of a type-9 parameter).
// The general library's popup data model implements it; the framework stores the value of the
// selected item and the items' values and descriptions.
#include <cstdint>

namespace StepKernel {

class ChoiceModel {
public:
  virtual ~ChoiceModel();

  // Items count from 0.
  virtual int CountChoices() const = 0;
  virtual int32_t GetChoiceValue(int position) const = 0;
  // UTF-8; null when the item has none.
  virtual const char* GetChoiceDescription(int position) const = 0;
  // -1 when nothing is selected.
  virtual int GetSelectedChoice() const = 0;
  // Selects the item at `position` (0 .. CountChoices() - 1) and announces a change as the
  // model does.
  virtual void SelectChoice(int position) = 0;

  // Selects the item that carries a stored value. The default selects the first item with
  // that value and leaves the selection alone when none has it; models whose stored values
  // need mapping (angles kept in another form) override it.
  virtual void SelectChoiceValue(int32_t value);

  // The value a step stores: by default the selected item's; false when nothing is selected
  // (nothing is stored). Models that keep a stored value none of their items carries answer it.
  virtual bool GetStoredChoiceValue(int32_t& value) const;

  // The first position whose value is `value`; -1 when none.
  int FindChoiceValue(int32_t value) const;
};

} // namespace StepKernel
