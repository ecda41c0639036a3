#include "VelUI/Core/VelUIScrollRepeater.h"
#include "VelUI/Core/VelUIPane.h"

namespace VelUI {

namespace {

// How far `coordinate` lies beyond [0, extent]: negative before, positive after, else 0.
int Overshoot(int coordinate, int extent)
{
  if (coordinate > extent)
    return coordinate - extent;
  if (coordinate < 0)
    return coordinate;
  return 0;
}

} // namespace

VelUIScrollRepeater::VelUIScrollRepeater(double interval) : VelUIRepeater(interval) {}

void VelUIScrollRepeater::ExecuteSelf()
{
  if (!mScrollPane)
    return;
  VelSys::TemplatePoint<int> location = mMouseLocation;
  mScrollPane->GlobalToPaneCoordinates(location);
  const auto& bounds = mScrollPane->GetLocalBounds();
  mScrollPane->ScrollBy(Overshoot(location.h, bounds.right - bounds.left), Overshoot(location.v, bounds.bottom - bounds.top));
}

} // namespace VelUI
