#include "SnareUI/RangeLimiters.h"

namespace SnareUI {

namespace {
// NaN fails both comparisons and is refused with the out-of-range values.
bool IsInside(double value, double minimum, double maximum) { return value >= minimum && value <= maximum; }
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

} // namespace SnareUI
