/*
 * Turns typed text into values of numeric properties and back. Reading goes through one path for
 * checking and for writing: the text is cleaned, evaluated as a calculation and multiplied by the
 * property's factor, so the validators and the convertors agree on what a text means. Writing
 * compares the result with how the present value would read back from its own shown text, which
 * keeps digits the field does not show. The models hold references to their properties and
 * announce a change of the property as their own, so each property must outlive its model.
 */
#include "PanelKitLib/NumericPropertyModels.h"

#include "StepKernel/Properties.h"

#include "VelUI/Models/VelUIIntModelArithmeticParser.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

namespace Halix {

namespace {

// The calculation a user typed: the text without the blanks around it and one '%' after it.
Uni16String CalculationOf(const Uni16String& text)
{
  auto blank = [](Uni16Char c) { return c == u' ' || c == u'\t'; };
  std::size_t begin = 0, end = text.size();
  while (begin < end && blank(text[begin]))
    ++begin;
  while (end > begin && blank(text[end - 1]))
    --end;
  if (end > begin && text[end - 1] == u'%')
    --end;
  // Removes blanks that stood between the number and the sign: "50 % " loses its last blank, then
  // the '%', then the inner blank, and "50" is left. Only one sign is taken off, so a second one
  // stays in the text for the parser.
  while (end > begin && blank(text[end - 1]))
    --end;
  return text.substr(begin, end - begin);
}

// The typed value times the factor; none for a text that is no calculation, or whose value is
// not a finite number ("abc", "12abc", "", "1e999", "nan", "1/0"): such a text is refused, never
// read as 0.
std::optional<double> StoredDouble(const Uni16String& text, double factor)
{
  const std::optional<double> typed = VelUI::VelUIDoubleModelArithmeticParser::Evaluate(CalculationOf(text));
  if (!typed)
    return std::nullopt;
  const double stored = *typed * factor;
  // Tested after the multiplication, so a finite number whose product overflows is refused too:
  // 1e308 with a factor of 100 becomes infinite and gives none.
  return std::isfinite(stored) ? std::optional<double>(stored) : std::nullopt;
}

// The integer factor of an integer property; a factor of 0 would divide by zero, so it counts
// as 1.
int64_t IntegerFactor(const StepKernel::IntegerProperty& property)
{
  const auto factor = static_cast<int64_t>(property.mFactor);
  return factor == 0 ? 1 : factor;
}

// The typed whole number times the factor, in 64 bits so that a large product cannot wrap back
// into the range; none for a text that is no calculation over int ("12abc", "1.5", a number
// beyond the int range).
std::optional<int64_t> StoredInteger(const Uni16String& text, const StepKernel::IntegerProperty& property)
{
  const std::optional<int> typed = VelUI::VelUIIntModelArithmeticParser::Evaluate(CalculationOf(text));
  if (!typed)
    return std::nullopt;
  return int64_t{*typed} * IntegerFactor(property);
}

bool IsMessageOfModelChange(unsigned long message)
{
  return message == StepKernel::kModelChangedMessage;
}

} // namespace

// Registers as a listener so that changes made to the property elsewhere also reach the field,
// through ListenToMessageSelf.
DoublePropertyModel::DoublePropertyModel(StepKernel::DoubleProperty& property) : mProperty(property)
{
  mProperty.AddListener(this);
}

double DoublePropertyModel::GetValue() const { return mProperty.GetValue(); }

void DoublePropertyModel::SetValue(double value) { mProperty.SetValue(value); }

bool DoublePropertyModel::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                              VelSys::BroadcastParameter*)
{
  // Both the sender and the message are compared, so that only a model change of this very
  // property is passed on to the model's own observers.
  if (sender == &mProperty && IsMessageOfModelChange(message))
    NotifyModelChanged();
  return false;
}

IntegerPropertyModel::IntegerPropertyModel(StepKernel::IntegerProperty& property) : mProperty(property)
{
  mProperty.AddListener(this);
}

bool IntegerPropertyModel::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                               VelSys::BroadcastParameter*)
{
  if (sender == &mProperty && IsMessageOfModelChange(message))
    NotifyModelChanged();
  return false;
}

// Compares the stored value, not the typed one, and both limits are included. With a factor of
// 0.01 and a range of 0 to 1, "50%" becomes 0.5 and is acceptable, while "150" becomes 1.5 and is
// incomplete.
int DoublePropertyValidator::Validate(const Uni16String& text)
{
  const std::optional<double> stored = StoredDouble(text, mProperty->mFactor);
  if (!stored || *stored < mProperty->mMinimum || *stored > mProperty->mMaximum)
    return kIncomplete;
  return kAcceptable;
}

VelUI::VelUITextRefusal DoublePropertyValidator::ExplainRefusal(const Uni16String&) const
{
  double from = mProperty->mMinimum / mProperty->mFactor;
  double to = mProperty->mMaximum / mProperty->mFactor;
  // Dividing by a negative factor reverses the order: 0 to 10 with a factor of -2 gives 0 and -5,
  // which are swapped to read -5 to 0.
  if (from > to)
    std::swap(from, to);
  return VelUI::OutOfRange({from, to, false, static_cast<int>(mDecimals), mProperty->mPercent ? "%" : ""});
}

Uni16String DoublePropertyConvertor::GetString(const VelUI::VelUIModel& model) const
{
  const auto* propertyModel = dynamic_cast<const DoublePropertyModel*>(&model);
  if (propertyModel == nullptr)
    return Uni16String();
  const double value = propertyModel->GetProperty().GetValue();
  // Notes the exact value rather than the rounded text, because SetString later needs it to
  // restore the digits the text leaves out.
  propertyModel->NoteShownValue(value);
  return ShownText(propertyModel->GetProperty(), value);
}

Uni16String DoublePropertyConvertor::ShownText(const StepKernel::DoubleProperty& property, double value) const
{
  VelUI::VelUIPersistentDoubleModel shown(value / property.mFactor);
  Uni16String text = mFormatter.GetString(shown);
  // Zeros are cut only behind a decimal point, otherwise "100" would shrink to "1". "12.50"
  // becomes "12.5", and "12.00" loses both zeros and then the bare point, giving "12".
  if (text.find(u'.') != Uni16String::npos) {
    while (!text.empty() && text.back() == u'0')
      text.pop_back();
    if (!text.empty() && text.back() == u'.')
      text.pop_back();
  }
  // Has to follow the cutting of zeros, which looks at the last character and would stop at once
  // on a '%'.
  if (property.mPercent)
    text += u'%';
  return text;
}

void DoublePropertyConvertor::SetString(VelUI::VelUIModel& model, const Uni16String& text)
{
  auto* propertyModel = dynamic_cast<DoublePropertyModel*>(&model);
  if (propertyModel == nullptr)
    return;
  StepKernel::DoubleProperty& property = propertyModel->GetProperty();
  const std::optional<double> stored = StoredDouble(text, property.mFactor);
  if (!stored)
    return;
  // Tells what a value becomes after being shown and typed back. With two decimals and a factor of
  // 1, 1.2345 is shown as "1.23" and reads as 1.23; a typed "1.23" gives the same number, so it
  // counts as no change.
  const auto shownAs = [&](double value) { return StoredDouble(ShownText(property, value), property.mFactor); };
  VelUI::WriteKeptValue(*propertyModel, *stored, property.GetValue(), shownAs,
                        [&property](double value) { property.SetValue(value); });
}

bool DoublePropertyConvertor::CanSetString(const VelUI::VelUIModel&, const Uni16String& text) const
{
  // The factor of 1.0 leaves the number unscaled, as only its being a finite number matters here;
  // the model is not looked at and the range is left to Validate.
  return StoredDouble(text, 1.0).has_value();
}

// The limits apply to the product: with a factor of 10 and a maximum of 100, "10" passes as 100
// and "11" is incomplete as 110.
int IntegerPropertyValidator::Validate(const Uni16String& text)
{
  const std::optional<int64_t> stored = StoredInteger(text, *mProperty);
  if (!stored || *stored < mProperty->mMinimum || *stored > mProperty->mMaximum)
    return kIncomplete;
  return kAcceptable;
}

VelUI::VelUIValueLimits ShownLimits(const StepKernel::IntegerProperty& property)
{
  const auto factor = static_cast<double>(IntegerFactor(property));
  double from = property.mMinimum / factor;
  double to = property.mMaximum / factor;
  if (from > to)
    std::swap(from, to);
  // Rounds inwards, so that both told limits can really be typed: 1 to 9 with a factor of 2 is 0.5
  // to 4.5, told as 1 to 4, which store as 2 and 8. The division is done in double because an
  // integer one would already have dropped the fractions.
  return {std::ceil(from), std::floor(to), false, 0, property.mPercent ? "%" : ""};
}

VelUI::VelUITextRefusal IntegerPropertyValidator::ExplainRefusal(const Uni16String&) const
{
  return VelUI::OutOfRange(ShownLimits(*mProperty));
}

namespace {

// The text an integer field shows for `value` of the property.
Uni16String ShownInteger(const StepKernel::IntegerProperty& property, int64_t value)
{
  // Integer division cuts towards zero, so several values can share one text: 6 and 7 with a
  // factor of 2 both show "3". SetString relies on the noted value to tell them apart.
  Uni16String text = VelSys::SInt32ToUni16String(static_cast<int32_t>(value / IntegerFactor(property)));
  if (property.mPercent)
    text += u'%';
  return text;
}

} // namespace

Uni16String IntegerPropertyConvertor::GetString(const VelUI::VelUIModel& model) const
{
  const auto* propertyModel = dynamic_cast<const IntegerPropertyModel*>(&model);
  if (propertyModel == nullptr)
    return Uni16String();
  const StepKernel::IntegerProperty& property = propertyModel->GetProperty();
  propertyModel->NoteShownValue(property.GetValue());
  return ShownInteger(property, property.GetValue());
}

void IntegerPropertyConvertor::SetString(VelUI::VelUIModel& model, const Uni16String& text)
{
  auto* propertyModel = dynamic_cast<IntegerPropertyModel*>(&model);
  if (propertyModel == nullptr)
    return;
  StepKernel::IntegerProperty& property = propertyModel->GetProperty();
  const std::optional<int64_t> stored = StoredInteger(text, property);
  // The range is tested on the 64-bit product, before the value is narrowed to 32 bits for the
  // property further down.
  if (!stored || *stored < property.mMinimum || *stored > property.mMaximum)
    return;
  // Shows a value and reads it back: 7 with a factor of 2 shows "3", which reads as 6. A typed "3"
  // also gives 6, so 7 is kept, while "4" gives 8 and is stored. The detour through double loses
  // nothing, as it holds every 32-bit integer exactly.
  const auto shownAs = [&](double value) -> std::optional<double> {
    const std::optional<int64_t> read = StoredInteger(ShownInteger(property, static_cast<int64_t>(value)), property);
    return read ? std::optional<double>(static_cast<double>(*read)) : std::nullopt;
  };
  VelUI::WriteKeptValue(*propertyModel, static_cast<double>(*stored), property.GetValue(), shownAs,
                        [&property](double value) { property.SetValue(static_cast<int32_t>(value)); });
}

bool IntegerPropertyConvertor::CanSetString(const VelUI::VelUIModel& model, const Uni16String& text) const
{
  const auto* propertyModel = dynamic_cast<const IntegerPropertyModel*>(&model);
  // A model of another type raises no objection here, and SetString then ignores it. For an
  // integer property the text must be a calculation over int; its range is not considered.
  return !propertyModel || StoredInteger(text, propertyModel->GetProperty()).has_value();
}

VelUI::VelUITextRefusal IntegerPropertyConvertor::ExplainRefusal(const VelUI::VelUIModel& model,
                                                                 const Uni16String& text) const
{
  // Read as double, with no scaling, because the integer parser gives none both for "1.5" and for
  // "3000000000", and the user should be told different reasons for the two.
  const std::optional<double> typed = StoredDouble(text, 1.0);
  const auto* propertyModel = dynamic_cast<const IntegerPropertyModel*>(&model);
  if (!typed || !propertyModel)
    return {};
  // "1.5" differs from its truncated value 1 and is reported as not whole. "3000000000" passes
  // this test and ends as out of range below.
  if (*typed != std::trunc(*typed))
    return {VelUI::VelUITextRefusal::kNotAWholeNumber, {}};
  // A whole number the field does not read within its limits ("1e3") is no number to it.
  const VelUI::VelUIValueLimits limits = ShownLimits(propertyModel->GetProperty());
  if (*typed >= *limits.minimum && *typed <= *limits.maximum)
    return {};
  return VelUI::OutOfRange(limits);
}

} // namespace Halix
