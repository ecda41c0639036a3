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
  // In 64 bits, so that a large product cannot wrap back into the range.
  const int64_t stored = int64_t{VelSys::Uni16CharToSInt32(text)} * IntegerFactor(*mProperty);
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
  const int64_t stored = int64_t{VelSys::Uni16CharToSInt32(text)} * IntegerFactor(property);
  if (stored < INT32_MIN || stored > INT32_MAX)
    return;
  property.SetValue(static_cast<int32_t>(stored));
}

} // namespace Halix
