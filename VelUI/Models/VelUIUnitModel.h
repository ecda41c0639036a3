#pragma once
// Numbers with a unit of the system library: the model, its stored form, the spin convertor
// that steps it by a fixed step of its own unit, and the formatter and parsers of unit edit
// fields. The display unit and decimals of the formatter, and the default unit of the parsers,
// may follow a quantity of the system library's quantity manager: they are then read at every
// use. The strategies read the model as a unit model without a test: they may only be given
// unit models.
#include "VelSys/Unit.h"
#include "VelUI/Models/VelUIModel.h"
#include "VelUI/Models/VelUIModelFormatter.h"
#include "VelUI/Models/VelUIModelParser.h"
#include "VelUI/Models/VelUIShownValue.h"
#include "VelUI/Models/VelUISpinModel.h"

#include <functional>
#include <optional>
#include <string>

namespace VelUI {

class VelUIUnitModel : public VelUIModel, public VelUIShownValue {
public:
  explicit VelUIUnitModel(const VelSys::Unit& unit);
  VelSys::Unit GetUnit() const { return mUnit; }
  virtual double GetValue() const = 0;
  // Does nothing, so that a read-only model only implements the getter.
  virtual void SetValue(double value);
  // Whether SetValue takes the value (in the model's unit) as it is; every value by default. A
  // model that drops or changes values outside its limits answers false for them, so that the
  // parsers below refuse such a text as they refuse one that does not read.
  virtual bool Accepts(double value) const;
  // The bounds of what it accepts, in its unit; open by default. The unit and decimals are the
  // field's to tell.
  virtual VelUIValueLimits GetLimits() const;
  // What SetValue takes to store the value held now again: the value itself by default. A model
  // that reads a value otherwise than it holds it (an absent distance read as 0) answers the
  // form that stores it.
  virtual double GetStoredForm() const;
  // A unit formatter shows it: the value and its stored form are noted as shown.
  void NoteShown() const { NoteShownValue(GetValue(), GetStoredForm()); }

private:
  const VelSys::Unit mUnit;
};

// Stores the value and sends 'modc' unless old and new are numerically equal (a NaN is always
// stored again and notified).
class VelUIPersistentUnitModel : public VelUIUnitModel {
public:
  VelUIPersistentUnitModel(const VelSys::Unit& unit, double value) : VelUIUnitModel(unit), mValue(value) {}
  double GetValue() const override { return mValue; }
  void SetValue(double value) override;

private:
  double mValue;
};

// Steps to the next multiple of `step` (in `stepUnit`) above or below the value; a value
// within a thousandth of a step of a multiple counts as on it. A step of 0, or a step unit the
// model's unit does not convert to, does nothing.
class VelUIUnitModelSpinConvertor : public VelUISpinConvertor {
public:
  VelUIUnitModelSpinConvertor(const VelSys::Unit& stepUnit, double step) : mStepUnit(stepUnit), mStep(step) {}
  void Increment(VelUIModel& model) const override;
  void Decrement(VelUIModel& model) const override;

private:
  void StepBy(VelUIModel& model, double direction) const;

  VelSys::Unit mStepUnit;
  double mStep;
};

// The value in the display unit with the decimals, written by VelSys::Locale::GetString. Of
// the flags only the low two bits (trim zeros, show unit) are passed on; data sizes are always
// scaled to B, KB, MB or GB.
class VelUIUnitModelFormatter : public VelUIModelFormatter {
public:
  VelUIUnitModelFormatter(const VelSys::Unit& unit, unsigned int decimals, int flags);
  // Unit and decimals of the quantity at the time of each formatting.
  VelUIUnitModelFormatter(const std::string& quantity, int flags);
  Uni16String GetString(const VelUIModel& model) const override;

private:
  std::string mQuantity;
  VelSys::Unit mUnit;
  unsigned int mDecimals;
  int mFlags;
};

// Reads one number with an optional unit (a bare number is in the default unit) and stores it
// converted to the model's unit. A text that does not read, or whose unit does not convert to
// the model's, leaves the model unchanged. CanRead also refuses a value the model does not
// accept, which ExplainRefusal tells with the model's limits in the default unit.
class VelUIUnitModelParser : public VelUIModelParser {
public:
  explicit VelUIUnitModelParser(const VelSys::Unit& defaultUnit) : mDefaultUnit(defaultUnit) {}
  // The default unit is the quantity's at the time of each reading.
  explicit VelUIUnitModelParser(const std::string& quantity) : mQuantity(quantity) {}
  void SetString(VelUIModel& model, const Uni16String& text) override;
  bool CanRead(const VelUIModel& model, const Uni16String& text) const override;
  VelUITextRefusal ExplainRefusal(const VelUIModel& model, const Uni16String& text) const override;

private:
  std::string mQuantity;
  VelSys::Unit mDefaultUnit;
};

// The same for arithmetic with units ("210mm / 2", "10 + 1in").
class VelUIUnitModelArithmeticParser : public VelUIModelParser {
public:
  explicit VelUIUnitModelArithmeticParser(const VelSys::Unit& defaultUnit) : mDefaultUnit(defaultUnit) {}
  explicit VelUIUnitModelArithmeticParser(const std::string& quantity) : mQuantity(quantity) {}
  void SetString(VelUIModel& model, const Uni16String& text) override;
  bool CanRead(const VelUIModel& model, const Uni16String& text) const override;
  VelUITextRefusal ExplainRefusal(const VelUIModel& model, const Uni16String& text) const override;

private:
  std::string mQuantity;
  VelSys::Unit mDefaultUnit;
};

// What a field stores for a typed value (`typed`, `current` and `stored` in `unit`), by KeptValue:
// the stored value (NaN: none) when the typed one is what the text the formatter shows for it
// reads as (`reads`: the value a text reads as, in `unit`), else the current one when so for it,
// else the typed value. A value typed as the field shows it is no change, whatever the shown unit and
// decimals round: 210 mm typed back over a width stored as 595275 units (shown "210.00 mm")
// stays 595275, where the typed 210 mm alone is 595275.6, stored as 595276. A value finer than
// the field shows ("0.005pt" over "0.00 mm") is typed as it is.
double KeptUnitValue(double typed, double current, double stored, const VelSys::Unit& unit,
                     const VelUIModelFormatter& formatter,
                     const std::function<std::optional<double>(const Uni16String&)>& reads);
// The same for a text typed into a unit field: a unit model shown by a unit formatter is given
// what `parser` reads of the text, kept as above against its current value and the value it first
// showed (WriteKeptValue). False, doing nothing, for any other model or formatter.
bool SetTypedUnitValue(VelUIModel& model, const VelUIModelFormatter* formatter, VelUIModelParser& parser,
                       const Uni16String& text);

} // namespace VelUI
