#include "VelUI/Core/VelUIRepeater.h"

namespace VelUI {

VelUIRepeater::VelUIRepeater(double interval) : mTimer(interval)
{
  mTimer.SetTask([this] { Execute(); });
}

VelUIRepeater::~VelUIRepeater() { mTimer.Stop(); }

bool VelUIRepeater::Start()
{
  if (IsRepeating())
    return true;
  if (!StartSelf())
    return false;
  mTimer.Start();
  return true;
}

void VelUIRepeater::Stop()
{
  if (IsRepeating()) {
    mTimer.Stop();
    StopSelf();
  }
}

void VelUIRepeater::Execute()
{
  if (IsRepeating())
    ExecuteSelf();
}

bool VelUIRepeater::StartSelf() { return true; }
void VelUIRepeater::StopSelf() {}
void VelUIRepeater::ExecuteSelf() {}

} // namespace VelUI
