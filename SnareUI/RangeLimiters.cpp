#include "SnareUI/RangeLimiters.h"

namespace SnareUI {

namespace {
// NaN fails both comparisons and is refused with the out-of-range values.
bool IsInside(double value, double minimum, double maximum) { return value >= minimum && value <= maximum; }

// The starting minimum refuses 0 and stands for "above 0"; the starting maximum is no bound.
VelUI::VelUIValueLimits LimitsOf(double minimum, double maximum)
{
  VelUI::VelUIValueLimits limits;
  if (minimum == kLimiterDefaultMinimum) {
    limits.minimum = 0.0;
    limits.minimumExcluded = true;
  } else {
    limits.minimum = minimum;
  }
  if (maximum != kLimiterDefaultMaximum)
    limits.maximum = maximum;
  return limits;
}
} // namespace

UnitModelRangeLimiter::UnitModelRangeLimiter(VelUI::VelUIUnitModel* model)
    : VelUIUnitModel(model->GetUnit()), mModel(model)
{
  mModel->AddListener(this);
}

// The wrapped model goes first while the limiter still listens: its 'modd' is not passed on.
UnitModelRangeLimiter::~UnitModelRangeLimiter()
{
  mModel->RemoveListener(this);
  mModel.reset();
}

double UnitModelRangeLimiter::GetValue() const { return mModel->GetValue(); }

void UnitModelRangeLimiter::SetValue(double value)
{
  if (IsInside(value, mMinimum, mMaximum))
    mModel->SetValue(value);
}

bool UnitModelRangeLimiter::Accepts(double value) const { return IsInside(value, mMinimum, mMaximum); }

VelUI::VelUIValueLimits UnitModelRangeLimiter::GetLimits() const { return LimitsOf(mMinimum, mMaximum); }

void UnitModelRangeLimiter::SetMinimumValue(const double& minimum)
{
  mMinimum = minimum;
  if (minimum > mModel->GetValue())
    mModel->SetValue(minimum);
}

void UnitModelRangeLimiter::SetMaximumValue(const double& maximum)
{
  mMaximum = maximum;
  if (maximum < mModel->GetValue())
    mModel->SetValue(maximum);
}

bool UnitModelRangeLimiter::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                                VelSys::BroadcastParameter* parameter)
{
  if (sender == mModel.get())
    DoSendMessage(message, parameter);
  return true;
}

DoubleModelRangeLimiter::DoubleModelRangeLimiter(VelUI::VelUIDoubleModel* model) : mModel(model)
{
  mModel->AddListener(this);
}

DoubleModelRangeLimiter::~DoubleModelRangeLimiter()
{
  mModel->RemoveListener(this);
  mModel.reset();
}

double DoubleModelRangeLimiter::GetValue() const { return mModel->GetValue(); }

void DoubleModelRangeLimiter::SetValue(double value)
{
  if (IsInside(value, mMinimum, mMaximum))
    mModel->SetValue(value);
}

bool DoubleModelRangeLimiter::Accepts(double value) const { return IsInside(value, mMinimum, mMaximum); }

VelUI::VelUIValueLimits DoubleModelRangeLimiter::GetLimits() const { return LimitsOf(mMinimum, mMaximum); }

void DoubleModelRangeLimiter::SetMinimumValue(const double& minimum)
{
  mMinimum = minimum;
  if (minimum > mModel->GetValue())
    mModel->SetValue(minimum);
}

bool DoubleModelRangeLimiter::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                                  VelSys::BroadcastParameter* parameter)
{
  if (sender == mModel.get())
    DoSendMessage(message, parameter);
  return true;
}

LimitedStringConvertor::LimitedStringConvertor(VelUI::VelUIModelFormatter* formatter, VelUI::VelUIModelParser* parser,
                                               int decimals)
    : mConvertor(formatter, parser), mDecimals(decimals)
{
}

Uni16String LimitedStringConvertor::GetString(const VelUI::VelUIModel& model) const { return mConvertor.GetString(model); }

void LimitedStringConvertor::SetString(VelUI::VelUIModel& model, const Uni16String& text)
{
  if (CanSetString(model, text))
    mConvertor.SetString(model, text);
}

bool LimitedStringConvertor::CanSetString(const VelUI::VelUIModel& model, const Uni16String& text) const
{
  if (!mConvertor.CanSetString(model, text))
    return false;
  // A text that keeps the value (the value's own text typed back) is no change, even of a value
  // stored outside the range.
  if (const auto* limiter = dynamic_cast<const UnitModelRangeLimiter*>(&model)) {
    VelUI::VelUIPersistentUnitModel read(limiter->GetUnit(), limiter->GetValue());
    mConvertor.SetString(read, text);
    return read.GetValue() == limiter->GetValue() || limiter->Accepts(read.GetValue());
  }
  if (const auto* limiter = dynamic_cast<const DoubleModelRangeLimiter*>(&model)) {
    VelUI::VelUIPersistentDoubleModel read(limiter->GetValue());
    mConvertor.SetString(read, text);
    return read.GetValue() == limiter->GetValue() || limiter->Accepts(read.GetValue());
  }
  return true;
}

} // namespace SnareUI

namespace SnareUI {

VelUI::VelUITextRefusal LimitedStringConvertor::ExplainRefusal(const VelUI::VelUIModel& model,
                                                               const Uni16String& text) const
{
  const auto* limiter = dynamic_cast<const DoubleModelRangeLimiter*>(&model);
  if (!limiter || !mConvertor.CanSetString(model, text))
    return mConvertor.ExplainRefusal(model, text);
  VelUI::VelUIValueLimits limits = limiter->GetLimits();
  limits.decimals = mDecimals;
  return VelUI::OutOfRange(limits);
}

} // namespace SnareUI
