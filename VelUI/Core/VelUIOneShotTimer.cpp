#include "VelUI/Core/VelUIOneShotTimer.h"

namespace VelUI {

namespace {
// The timer's interval only matters when the time-out is 0: the first tick then comes after it.
constexpr double kOneShotInterval = 0.2;
} // namespace

VelUIOneShotTimer::VelUIOneShotTimer(double timeout) : mTimer(kOneShotInterval)
{
  mTimer.SetDelay(timeout);
  mTimer.SetTask([this] { Execute(); });
}

VelUIOneShotTimer::~VelUIOneShotTimer() { mTimer.Stop(); }

bool VelUIOneShotTimer::Start()
{
  if (IsCountingDown())
    return false;
  if (!StartSelf())
    return false;
  mTimer.Start();
  return true;
}

void VelUIOneShotTimer::Abort()
{
  if (IsCountingDown()) {
    mTimer.Stop();
    AbortSelf();
  }
}

void VelUIOneShotTimer::Execute()
{
  mTimer.Stop();
  ExecuteSelf();
}

void VelUIOneShotTimer::SetTimeOut(double timeout)
{
  Abort();
  mTimer.SetDelay(timeout);
}

bool VelUIOneShotTimer::StartSelf() { return true; }
void VelUIOneShotTimer::AbortSelf() {}
void VelUIOneShotTimer::ExecuteSelf() {}

} // namespace VelUI
