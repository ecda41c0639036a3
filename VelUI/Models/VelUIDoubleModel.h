#pragma once
// Double values: the model, its stored form, the convertor of controls, the comparator of
// list views, and the fixed-notation formatter and plain parser of edit fields. The
// comparator, formatter and parser call the double model operations without a type test:
// they may only be given double models.
#include "VelUI/Models/VelUIModel.h"
#include "VelUI/Models/VelUIModelComparator.h"
#include "VelUI/Models/VelUIModelFormatter.h"
#include "VelUI/Models/VelUIModelParser.h"
#include "VelUI/Models/VelUIShownValue.h"

namespace VelUI {

// A double formatter notes what it shows of it (VelUIShownValue).
class VelUIDoubleModel : public VelUIModel, public VelUIShownValue {
public:
  virtual double GetValue() const = 0;
  // Does nothing, so that a read-only model only implements the getter.
  virtual void SetValue(double value);
};

// Stores the value and sends 'modc' unless old and new are numerically equal, so a NaN is
// always stored again and always notified.
class VelUIPersistentDoubleModel : public VelUIDoubleModel {
public:
  explicit VelUIPersistentDoubleModel(double value = 0.0) : mValue(value) {}
  double GetValue() const override { return mValue; }
  void SetValue(double value) override;

private:
  double mValue;
};

class VelUIDoubleConvertor {
public:
  virtual ~VelUIDoubleConvertor() = default;
  virtual double GetValue(const VelUIModel& model) const = 0;
  virtual void SetValue(VelUIModel& model, double value);
};

// False when either value is NaN.
class VelUIDoubleModelComparator : public VelUIModelComparator {
public:
  bool Less(const VelUIModel& a, const VelUIModel& b) override;
};

// Fixed notation with `precision` decimals, decimal point, no grouping; options bit 0 writes a
// plus sign before positive values (precision 2: 3.14159 is "3.14", with bit 0 "+3.14").
class VelUIDoubleModelFormatter : public VelUIModelFormatter {
public:
  VelUIDoubleModelFormatter(unsigned int precision, int options) : mPrecision(precision), mOptions(options) {}
  Uni16String GetString(const VelUIModel& model) const override;

private:
  unsigned int mPrecision;
  int mOptions;
};

// One number in the usual decimal or exponent form that fills the text after optional leading
// white space; anything else (trailing blanks included) leaves the model unchanged.
class VelUIDoubleModelParser : public VelUIModelParser {
public:
  void SetString(VelUIModel& model, const Uni16String& text) override;
  bool CanRead(const VelUIModel& model, const Uni16String& text) const override;
};

// A text typed into a field of a double model shown by a double formatter: the model is given
// what `parser` reads of it, kept against its current value and the value it first showed
// (WriteKeptValue), so that "4.1" typed over a value of 4.05 shown with one decimal keeps 4.05.
// False, doing nothing, for any other model or formatter.
bool SetTypedDoubleValue(VelUIModel& model, const VelUIModelFormatter* formatter, VelUIModelParser& parser,
                         const Uni16String& text);

} // namespace VelUI
