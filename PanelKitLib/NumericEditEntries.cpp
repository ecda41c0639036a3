/*
 * Builds the linked edit fields for floating-point and whole-number properties by giving the base
 * entry a validator, a convertor and a model that all work on the same property. The property is
 * held by reference, so it must outlive the field.
 */
#include "PanelKitLib/NumericEditEntries.h"

namespace Halix {

DoubleEditEntry::DoubleEditEntry(VelUI::VelUIPane* parent, StepKernel::DoubleProperty& property,
                                 ParameterLinkModel* link, unsigned int decimals)
    : PaneEditEntry(parent, link, kModeNormal),
      mModel(std::make_unique<DoublePropertyModel>(property))
{
  SetValidator(new Validator(property, decimals));
  SetConvertor(new Convertor(decimals));
  SetModel(mModel.get());
}

// Members are destroyed before the base class, so the entry has to let go of mModel here.
DoubleEditEntry::~DoubleEditEntry() { SetModel(nullptr); }

IntegerEditEntry::IntegerEditEntry(VelUI::VelUIPane* parent, StepKernel::IntegerProperty& property,
                                   ParameterLinkModel* link)
    : PaneEditEntry(parent, link, kModeNormal),
      mModel(std::make_unique<IntegerPropertyModel>(property))
{
  SetValidator(new Validator(property));
  SetConvertor(new Convertor());
  SetModel(mModel.get());
}

IntegerEditEntry::~IntegerEditEntry() { SetModel(nullptr); }

} // namespace Halix
