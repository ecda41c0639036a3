/*
 * Shows unit values as text, reads them back and steps them. A parser's text goes through Read(),
 * which parses it into a metric and converts that into the model's unit; SetString, CanRead and
 * ExplainRefusal share this path, so they agree on what reads. The formatter goes the other way,
 * from the model's unit to its own or its quantity's. SetTypedUnitValue and KeptUnitValue hand
 * such round trips to the typed-text helpers with a tolerance for rounding.
 */
#include "VelUI/Models/VelUIUnitModel.h"

#include "VelSys/Locale.h"
#include "VelSys/Metric.h"
#include "VelSys/Parse.h"
#include "VelSys/QuantityManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace VelUI {

namespace {

// Unchecked: the models given to the formatter, the parsers and the spin convertor must be unit
// models.
VelUIUnitModel& AsUnit(VelUIModel& model) { return static_cast<VelUIUnitModel&>(model); }
const VelUIUnitModel& AsUnit(const VelUIModel& model) { return static_cast<const VelUIUnitModel&>(model); }

// The parsers' default unit: the quantity's when they follow one.
VelSys::Unit DefaultUnit(const std::string& quantity, const VelSys::Unit& own)
{
  // Asked at each use, so a change of the quantity's unit holds from the next text on.
  return quantity.empty() ? own : VelSys::QuantityManager::Instance()->GetUnit(quantity);
}

using ParseFunction = bool (*)(const Uni16String&, VelSys::Metric&, const VelSys::Unit&);

// The text's value in the model's unit; none when it does not read or convert.
std::optional<double> Read(ParseFunction parse, const VelUIModel& model, const Uni16String& text,
                           const VelSys::Unit& defaultUnit)
{
  VelSys::Metric metric(1.0, VelSys::Unit());
  // For a model in mm, "5 cm" parses to 5 cm and converts to 50. A unit that does not convert to
  // the model's makes the text count as unreadable.
  if (!parse(text, metric, defaultUnit) || !metric.Convert(AsUnit(model).GetUnit()))
    return std::nullopt;
  return metric.GetValue();
}

void ReadInto(ParseFunction parse, VelUIModel& model, const Uni16String& text, const VelSys::Unit& defaultUnit)
{
  // An unreadable text leaves the model as it is. Accepts() is not asked here, only in
  // CanReadInto.
  if (const auto value = Read(parse, model, text, defaultUnit))
    AsUnit(model).SetValue(*value);
}

bool CanReadInto(ParseFunction parse, const VelUIModel& model, const Uni16String& text, const VelSys::Unit& defaultUnit)
{
  const auto value = Read(parse, model, text, defaultUnit);
  return value && AsUnit(model).Accepts(*value);
}

// A text that reads is refused for its value: the model's limits in the unit typed in, with the
// quantity's decimals when the parser follows one.
VelUITextRefusal ExplainRefusalOf(ParseFunction parse, const VelUIModel& model, const Uni16String& text,
                                  const std::string& quantity, const VelSys::Unit& own)
{
  const VelSys::Unit unit = DefaultUnit(quantity, own);
  // An unreadable text gets an empty refusal. Ask only about texts already refused: an acceptable
  // value would be answered as out of range too.
  if (!Read(parse, model, text, unit))
    return {};
  const VelUIUnitModel& unitModel = AsUnit(model);
  VelUIValueLimits limits = unitModel.GetLimits();
  auto shown = [&](std::optional<double>& bound) {
    // The 0.0 only fills the metric when there is no bound; testing `bound` below keeps it from
    // turning into a limit. A maximum of 100 mm becomes 10 for cm.
    VelSys::Metric metric(bound.value_or(0.0), unitModel.GetUnit());
    if (bound && metric.Convert(unit))
      bound = metric.GetValue();
    else
      bound.reset();
  };
  shown(limits.minimum);
  shown(limits.maximum);
  limits.unit = unit.GetSymbol();
  const int precision = quantity.empty() ? -1 : VelSys::QuantityManager::Instance()->GetPrecision(quantity);
  // No quantity, or one with a negative precision, gives 2 decimals.
  limits.decimals = precision >= 0 ? precision : 2;
  return OutOfRange(limits);
}

} // namespace

void VelUIUnitModel::SetValue(double) {}

// CanReadInto asks this, while ExplainRefusalOf shows GetLimits(), so a model with a range
// overrides both.
bool VelUIUnitModel::Accepts(double) const { return true; }

VelUIValueLimits VelUIUnitModel::GetLimits() const { return {}; }

void VelUIPersistentUnitModel::SetValue(double value)
{
  // An exact comparison: a difference in the last bit already counts as a change.
  if (value == mValue)
    return;
  mValue = value;
  NotifyModelChanged();
}

void VelUIUnitModelSpinConvertor::Increment(VelUIModel& model) const { StepBy(model, 1.0); }

void VelUIUnitModelSpinConvertor::Decrement(VelUIModel& model) const { StepBy(model, -1.0); }

void VelUIUnitModelSpinConvertor::StepBy(VelUIModel& model, double direction) const
{
  // A step of 0 would divide by zero below.
  if (mStep == 0.0)
    return;
  VelUIUnitModel& unitModel = AsUnit(model);
  const VelSys::Unit modelUnit = unitModel.GetUnit();
  // Tested first because the results of the Convert calls below are not looked at.
  if (!VelSys::CanConvert(modelUnit, mStepUnit))
    return;
  VelSys::Metric metric(unitModel.GetValue(), modelUnit);
  metric.Convert(mStepUnit);
  const double c = metric.GetValue();
  // Goes to the next multiple of the step: with step 1, 3.2 rises to floor(4.201) = 4 and falls to
  // ceil(2.199) = 3. The extra 0.001 makes up for rounding: 2.9999 counts as 3 and rises to 4,
  // where a plain step would stop at 3.
  const double next = direction > 0 ? std::floor((c + 1.001 * mStep) / mStep) * mStep
                                    : std::ceil((c - 1.001 * mStep) / mStep) * mStep;
  metric.SetValue(next);
  metric.Convert(modelUnit);
  unitModel.SetValue(metric.GetValue());
}

VelUIUnitModel::VelUIUnitModel(const VelSys::Unit& unit) : mUnit(unit) {}

double VelUIUnitModel::GetStoredForm() const { return GetValue(); }

// Each candidate value is put into a temporary model of the same unit, formatted and read back, so
// KeptValue can compare what the user would see.
double KeptUnitValue(double typed, double current, double stored, const VelSys::Unit& unit,
                     const VelUIModelFormatter& formatter,
                     const std::function<std::optional<double>(const Uni16String&)>& reads)
{
  // Two readings of one length in other units ("21 cm", "210 mm") differ in the last bits.
  const auto shownAs = [&](double value) { return reads(formatter.GetString(VelUIPersistentUnitModel(unit, value))); };
  return KeptValue(typed, current, stored, shownAs, 1e-9);
}

bool SetTypedUnitValue(VelUIModel& model, const VelUIModelFormatter* formatter, VelUIModelParser& parser,
                       const Uni16String& text)
{
  auto* unitModel = dynamic_cast<VelUIUnitModel*>(&model);
  // A null formatter fails this cast too, which makes the dereference below valid.
  if (!unitModel || !dynamic_cast<const VelUIUnitModelFormatter*>(formatter))
    return false;
  const VelSys::Unit unit = unitModel->GetUnit();
  // Two readings of one length in other units ("21 cm", "210 mm") differ in the last bits.
  WriteTypedText(*unitModel, *formatter, parser, text,
                 [&unit](double value) { return VelUIPersistentUnitModel(unit, value); }, 1e-9);
  // Says that the text was handled here, not that it could be read.
  return true;
}

VelUIUnitModelFormatter::VelUIUnitModelFormatter(const VelSys::Unit& unit, unsigned int decimals, int flags)
    : mUnit(unit), mDecimals(decimals), mFlags(flags)
{
}

// mDecimals is not read in this form: GetString takes unit and precision from the quantity manager
// at each call.
VelUIUnitModelFormatter::VelUIUnitModelFormatter(const std::string& quantity, int flags)
    : mQuantity(quantity), mDecimals(0), mFlags(flags)
{
}

Uni16String VelUIUnitModelFormatter::GetString(const VelUIModel& model) const
{
  VelSys::Unit unit = mUnit;
  // More than 15 decimals are written as 15; the clamp keeps the count an int.
  int decimals = static_cast<int>(std::min(mDecimals, 15u));
  if (!mQuantity.empty()) {
    const VelSys::QuantityManager* quantities = VelSys::QuantityManager::Instance();
    unit = quantities->GetUnit(mQuantity);
    decimals = quantities->GetPrecision(mQuantity);
  }
  const VelUIUnitModel& unitModel = AsUnit(model);
  unitModel.NoteShown();
  const VelSys::Metric metric(unitModel.GetValue(), unitModel.GetUnit());
  // Only the two lowest bits of the caller's flags pass; byte scaling is decided by the model's
  // unit below.
  uint32_t flags = static_cast<uint32_t>(mFlags) & 3u;
  if (VelSys::CanConvert(unitModel.GetUnit(), VelSys::GetByteUnit()))
    flags |= VelSys::kNumberFormatScaleBytes;
  return VelSys::Locale::GetString(metric, unit, decimals, VelSys::NumberFormatFlags(flags));
}

void VelUIUnitModelParser::SetString(VelUIModel& model, const Uni16String& text)
{
  ReadInto(&VelSys::Parse, model, text, DefaultUnit(mQuantity, mDefaultUnit));
}

bool VelUIUnitModelParser::CanRead(const VelUIModel& model, const Uni16String& text) const
{
  return CanReadInto(&VelSys::Parse, model, text, DefaultUnit(mQuantity, mDefaultUnit));
}

VelUITextRefusal VelUIUnitModelParser::ExplainRefusal(const VelUIModel& model, const Uni16String& text) const
{
  return ExplainRefusalOf(&VelSys::Parse, model, text, mQuantity, mDefaultUnit);
}

// Differs from the plain parser only in the parse function. The three methods must pass the same
// one, or CanRead could accept a text that SetString then ignores.
void VelUIUnitModelArithmeticParser::SetString(VelUIModel& model, const Uni16String& text)
{
  ReadInto(&VelSys::ParseArithmetically, model, text, DefaultUnit(mQuantity, mDefaultUnit));
}

bool VelUIUnitModelArithmeticParser::CanRead(const VelUIModel& model, const Uni16String& text) const
{
  return CanReadInto(&VelSys::ParseArithmetically, model, text, DefaultUnit(mQuantity, mDefaultUnit));
}

VelUITextRefusal VelUIUnitModelArithmeticParser::ExplainRefusal(const VelUIModel& model, const Uni16String& text) const
{
  // Judged arithmetically too, so a text that only this parser reads still gets its limits
  // explained.
  return ExplainRefusalOf(&VelSys::ParseArithmetically, model, text, mQuantity, mDefaultUnit);
}

} // namespace VelUI
