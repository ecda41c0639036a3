#pragma once
// The small dialog that asks for the value of a preflight control that carries one (a size, a
// width, a resolution or a percentage, with its unit after the entry) or for the font name of
// the name control. Application-modal: the entry points return after it closed.
#include "StepKernel/Properties.h"
#include "VelUI/Controls/VelUIYesNoWindow.h"

#include <string>

namespace Halix {
class DoubleEditEntry;
}
namespace VelUI {
class VelUIPaneEditEntry;
}
namespace VelCruise {
class FilterParameterizedFloatTyp;
class FilterParameterizedNameTyp;
} // namespace VelCruise

class CruiseEditControlWindow : public VelUI::VelUIYesNoWindow {
public:
  // Value mode when `value` is given, text mode otherwise. `confirmed` is set on OK only. The
  // targets are the caller's and are written only on OK.
  CruiseEditControlWindow(const char* titleKey, const std::string& unitText, double* value, std::string* name,
                          bool* confirmed);
  ~CruiseEditControlWindow() override;

  Halix::DoubleEditEntry* GetValueEntry() const { return mValueEntry; }
  VelUI::VelUIPaneEditEntry* GetNameEntry() const { return mNameEntry; }

protected:
  void YesSelf() override;

private:
  double* mValue;
  std::string* mName;
  bool* mConfirmed;
  StepKernel::DoubleProperty mProperty;
  Halix::DoubleEditEntry* mValueEntry = nullptr; // owned by the pane tree
  VelUI::VelUIPaneEditEntry* mNameEntry = nullptr;
};

namespace Halix {

// Asks for a new value of the control, starting from `value`; true with the entered value on
// OK, false with `value` unchanged on Cancel or the close box. The control gives the unit.
bool EditCruiseFloat(VelCruise::FilterParameterizedFloatTyp& control, double& value);
// The same for a name; an empty text is a valid answer.
bool EditCruiseString(VelCruise::FilterParameterizedNameTyp& control, std::string& name);

} // namespace Halix
