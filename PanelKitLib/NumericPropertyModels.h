#pragma once
// Toolkit models over the numeric properties of the activity framework, and the text rules of
// the numeric edit entries: the value is shown divided by the property's factor, what is typed
// (a calculation, with an optional '%' after it) is stored multiplied by it, a text that is no
// number and a value outside the property's range are refused (incomplete), and the percent
// flag adds a '%'.
#include "VelSys/Broadcaster.h"
#include "VelUI/Models/VelUIDoubleModel.h"
#include "VelUI/Models/VelUIDoubleModelArithmeticParser.h"
#include "VelUI/Models/VelUIModel.h"
#include "VelUI/Models/VelUIShownValue.h"
#include "VelUI/Models/VelUIStringConvertor.h"
#include "VelUI/Models/VelUIValidator.h"

namespace StepKernel {
class DoubleProperty;
class IntegerProperty;
} // namespace StepKernel

namespace Halix {

// Passes the property's 'modc' on as its own. Not owning the property.
class DoublePropertyModel : public VelUI::VelUIDoubleModel, public VelSys::Listener {
public:
  explicit DoublePropertyModel(StepKernel::DoubleProperty& property);
  double GetValue() const override;
  void SetValue(double value) override;
  StepKernel::DoubleProperty& GetProperty() const { return mProperty; }
  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

private:
  StepKernel::DoubleProperty& mProperty;
};

// Its convertor notes what it shows of it (VelUIShownValue).
class IntegerPropertyModel : public VelUI::VelUIModel, public VelUI::VelUIShownValue, public VelSys::Listener {
public:
  explicit IntegerPropertyModel(StepKernel::IntegerProperty& property);
  StepKernel::IntegerProperty& GetProperty() const { return mProperty; }
  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

private:
  StepKernel::IntegerProperty& mProperty;
};

// The text rules; the models given must be the models above.
class DoublePropertyValidator : public VelUI::VelUIValidator {
public:
  // `decimals`: at most as many as the limits are told with.
  explicit DoublePropertyValidator(StepKernel::DoubleProperty& property, unsigned int decimals = 2)
      : mProperty(&property), mDecimals(decimals)
  {
  }
  int Validate(const Uni16String& text) override;
  // Out of the property's range, shown divided by its factor.
  VelUI::VelUITextRefusal ExplainRefusal(const Uni16String& text) const override;

private:
  StepKernel::DoubleProperty* mProperty;
  unsigned int mDecimals;
};

class DoublePropertyConvertor : public VelUI::VelUIStringConvertor {
public:
  explicit DoublePropertyConvertor(unsigned int decimals) : mFormatter(decimals, 0) {}
  // The text shown for the property's value, noted as shown.
  Uni16String GetString(const VelUI::VelUIModel& model) const override;
  // A text that is no finite number changes nothing. One that reads as the text shown for the
  // value first shown, or for the current one, keeps that value (WriteKeptValue): "1.23" over
  // 1.2345 shown with two decimals keeps 1.2345, also after another value was typed.
  void SetString(VelUI::VelUIModel& model, const Uni16String& text) override;
  bool CanSetString(const VelUI::VelUIModel& model, const Uni16String& text) const override;

protected:
  // The text shown for `value` of the property: divided by its factor, with the decimals and
  // without trailing zeros, a '%' after it for a percentage.
  virtual Uni16String ShownText(const StepKernel::DoubleProperty& property, double value) const;

private:
  VelUI::VelUIDoubleModelFormatter mFormatter;
};

// The range of an integer property as its field shows it: the whole numbers that, multiplied by
// the factor, lie within it.
VelUI::VelUIValueLimits ShownLimits(const StepKernel::IntegerProperty& property);

class IntegerPropertyValidator : public VelUI::VelUIValidator {
public:
  explicit IntegerPropertyValidator(StepKernel::IntegerProperty& property) : mProperty(&property) {}
  int Validate(const Uni16String& text) override;
  VelUI::VelUITextRefusal ExplainRefusal(const Uni16String& text) const override;

private:
  StepKernel::IntegerProperty* mProperty;
};

class IntegerPropertyConvertor : public VelUI::VelUIStringConvertor {
public:
  Uni16String GetString(const VelUI::VelUIModel& model) const override;
  // A text that is no whole number, or a value outside the range, changes nothing. One that
  // reads as the text shown for the value first shown, or for the current one, keeps that value:
  // "3" over 7 with a factor of 2 keeps 7, also after "4" (8) was typed.
  void SetString(VelUI::VelUIModel& model, const Uni16String& text) override;
  bool CanSetString(const VelUI::VelUIModel& model, const Uni16String& text) const override;
  // A number with a fraction is no whole number; a whole one beyond the int range is out of the
  // property's range.
  VelUI::VelUITextRefusal ExplainRefusal(const VelUI::VelUIModel& model, const Uni16String& text) const override;
};

} // namespace Halix
