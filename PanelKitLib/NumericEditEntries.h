#pragma once
// Linked edit fields over the numeric properties of the activity framework: the value divided
// by the property's factor is shown, what is typed is stored multiplied by it, a value outside
// the property's range is never stored, and the percent flag adds a '%'.
#include "PanelKitLib/NumericPropertyModels.h"
#include "PanelKitLib/PaneEditEntry.h"

#include <memory>

namespace Halix {

class DoubleEditEntry : public PaneEditEntry {
public:
  using Validator = DoublePropertyValidator;
  using Convertor = DoublePropertyConvertor;

  DoubleEditEntry(VelUI::VelUIPane* parent, StepKernel::DoubleProperty& property, ParameterLinkModel* link,
                  unsigned int decimals);
  ~DoubleEditEntry() override;

private:
  std::unique_ptr<DoublePropertyModel> mModel; // the property as a toolkit model
};

class IntegerEditEntry : public PaneEditEntry {
public:
  using Validator = IntegerPropertyValidator;
  using Convertor = IntegerPropertyConvertor;

  IntegerEditEntry(VelUI::VelUIPane* parent, StepKernel::IntegerProperty& property, ParameterLinkModel* link);
  ~IntegerEditEntry() override;

private:
  std::unique_ptr<IntegerPropertyModel> mModel;
};

} // namespace Halix
