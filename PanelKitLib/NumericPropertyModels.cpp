#include "PanelKitLib/NumericPropertyModels.h"

#include "StepKernel/Properties.h"

#include <cmath>
#include <cstdint>

namespace Halix {

namespace {

// The text without one trailing '%', evaluated as a calculation; 0.0 when it does not parse.
double EvaluateDoubleText(const Uni16String& text)
{
  Uni16String expression = text;
  if (!expression.empty() && expression.back() == u'%')
    expression.pop_back();
  VelUI::VelUIPersistentDoubleModel result(0.0);
  VelUI::VelUIDoubleModelArithmeticParser().SetString(result, expression);
  return result.GetValue();
}

// The integer factor of an integer property; a factor of 0 would divide by zero, so it counts
// as 1.
int64_t IntegerFactor(const StepKernel::IntegerProperty& property)
{
  const auto factor = static_cast<int64_t>(property.mFactor);
  return factor == 0 ? 1 : factor;
}

// The leading integer of the text (optional blanks and sign, then digits), as the plain
// conversion reads it, but a number beyond the 32-bit range stays beyond it instead of
// becoming 0, so that the range check refuses it. Anything else reads as 0.
int64_t LeadingInteger(const Uni16String& text)
{
  std::size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
    ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
    negative = text[i] == u'-';
    ++i;
  }
  // Past this magnitude the value is out of every int32 range, times any int32 factor too.
  constexpr int64_t kBeyond = int64_t{1} << 32;
  int64_t magnitude = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    if (magnitude < kBeyond)
      magnitude = magnitude * 10 + (text[i] - u'0');
  }
  if (magnitude > kBeyond)
    magnitude = kBeyond;
  return negative ? -magnitude : magnitude;
}

bool IsMessageOfModelChange(unsigned long message)
{
  return message == StepKernel::kModelChangedMessage;
}

} // namespace

DoublePropertyModel::DoublePropertyModel(StepKernel::DoubleProperty& property) : mProperty(property)
{
  mProperty.AddListener(this);
}

double DoublePropertyModel::GetValue() const { return mProperty.GetValue(); }

void DoublePropertyModel::SetValue(double value) { mProperty.SetValue(value); }

bool DoublePropertyModel::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                              VelSys::BroadcastParameter*)
{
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

int DoublePropertyValidator::Validate(const Uni16String& text)
{
  const double stored = EvaluateDoubleText(text) * mProperty->mFactor;
  // A NaN (0/0) compares false with both limits; it must not reach the parameter.
  if (std::isnan(stored) || stored < mProperty->mMinimum || stored > mProperty->mMaximum)
    return kIncomplete;
  return kAcceptable;
}

Uni16String DoublePropertyConvertor::GetString(const VelUI::VelUIModel& model) const
{
  const auto* propertyModel = dynamic_cast<const DoublePropertyModel*>(&model);
  if (propertyModel == nullptr)
    return Uni16String();
  const StepKernel::DoubleProperty& property = propertyModel->GetProperty();
  VelUI::VelUIPersistentDoubleModel shown(property.GetValue() / property.mFactor);
  Uni16String text = mFormatter.GetString(shown);
  if (text.find(u'.') != Uni16String::npos) {
    while (!text.empty() && text.back() == u'0')
      text.pop_back();
    if (!text.empty() && text.back() == u'.')
      text.pop_back();
  }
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
  property.SetValue(EvaluateDoubleText(text) * property.mFactor);
}

int IntegerPropertyValidator::Validate(const Uni16String& text)
{
  // In 64 bits, so that neither a long number nor a large product wraps back into the range.
  const int64_t stored = LeadingInteger(text) * IntegerFactor(*mProperty);
  if (stored < mProperty->mMinimum || stored > mProperty->mMaximum)
    return kIncomplete;
  return kAcceptable;
}

Uni16String IntegerPropertyConvertor::GetString(const VelUI::VelUIModel& model) const
{
  const auto* propertyModel = dynamic_cast<const IntegerPropertyModel*>(&model);
  if (propertyModel == nullptr)
    return Uni16String();
  const StepKernel::IntegerProperty& property = propertyModel->GetProperty();
  const int64_t shown = int64_t{property.GetValue()} / IntegerFactor(property);
  Uni16String text = VelSys::SInt32ToUni16String(static_cast<int32_t>(shown));
  if (property.mPercent)
    text += u'%';
  return text;
}

void IntegerPropertyConvertor::SetString(VelUI::VelUIModel& model, const Uni16String& text)
{
  auto* propertyModel = dynamic_cast<IntegerPropertyModel*>(&model);
  if (propertyModel == nullptr)
    return;
  StepKernel::IntegerProperty& property = propertyModel->GetProperty();
  const int64_t stored = LeadingInteger(text) * IntegerFactor(property);
  if (stored < property.mMinimum || stored > property.mMaximum)
    return;
  property.SetValue(static_cast<int32_t>(stored));
}

} // namespace Halix
