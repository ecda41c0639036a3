#include "Framework/StaggeredOptions.h"

#include "VelDB/VelDB.h"
#include "VelSys/VelMath.h"

#include <boost/signals2/signal.hpp>

namespace PagoraLib {

namespace {

constexpr std::size_t kSeparationSwitchCount = 64;

int32_t RoundedMillimetres(double millimetres)
{
  return VelSys::iround(VelDB::getppi() * millimetres / 25.4);
}

} // namespace

struct StaggeredOptions::ChangeSignal {
  boost::signals2::signal<void()> signal;
};

StaggeredOptions::StaggeredOptions()
  : gapSize(RoundedMillimetres(0.5)), roundRadius(RoundedMillimetres(3)),
    separationSwitches(kSeparationSwitchCount, 0), nickSize(RoundedMillimetres(0.5)),
    blankUnderPathSize(RoundedMillimetres(0.25)),
    strokeWidth(static_cast<int32_t>(VelDB::getppi() / 25.4 / 50))
{
}

StaggeredOptions::StaggeredOptions(const StaggeredOptions& other)
  : customRepeatLength(other.customRepeatLength), repeatLength(other.repeatLength), gapAtSeam(other.gapAtSeam),
    gapSize(other.gapSize), truncateOnCenter(other.truncateOnCenter), roundCorners(other.roundCorners),
    roundRadius(other.roundRadius), enableAllSeparations(other.enableAllSeparations),
    separationSwitches(other.separationSwitches), addNicks(other.addNicks), nickSize(other.nickSize),
    cutToEdge(other.cutToEdge), cutToGuides(other.cutToGuides), blankArea(other.blankArea),
    blankUnderPath(other.blankUnderPath), blankUnderPathSize(other.blankUnderPathSize),
    strokeWidth(other.strokeWidth)
{
}

StaggeredOptions& StaggeredOptions::operator=(const StaggeredOptions& other)
{
  if (this == &other)
    return *this;
  customRepeatLength = other.customRepeatLength;
  repeatLength = other.repeatLength;
  gapAtSeam = other.gapAtSeam;
  gapSize = other.gapSize;
  truncateOnCenter = other.truncateOnCenter;
  roundCorners = other.roundCorners;
  roundRadius = other.roundRadius;
  enableAllSeparations = other.enableAllSeparations;
  separationSwitches = other.separationSwitches;
  addNicks = other.addNicks;
  nickSize = other.nickSize;
  cutToEdge = other.cutToEdge;
  cutToGuides = other.cutToGuides;
  blankArea = other.blankArea;
  blankUnderPath = other.blankUnderPath;
  blankUnderPathSize = other.blankUnderPathSize;
  strokeWidth = other.strokeWidth;
  NotifyChanged();
  return *this;
}

StaggeredOptions::~StaggeredOptions() = default;

boost::signals2::connection StaggeredOptions::ConnectChangeSignal(std::function<void()> slot)
{
  if (!mChangeSignal)
    mChangeSignal = std::make_unique<ChangeSignal>();
  return mChangeSignal->signal.connect(std::move(slot));
}

void StaggeredOptions::SetFlag(int32_t& flag, bool on)
{
  if ((flag != 0) == on)
    return;
  flag = on ? 1 : 0;
  NotifyChanged();
}

void StaggeredOptions::SetDistance(int32_t& distance, double value)
{
  const int32_t rounded = VelSys::iround(value);
  if (rounded == distance)
    return;
  distance = rounded;
  NotifyChanged();
}

void StaggeredOptions::NotifyChanged()
{
  if (mChangeSignal)
    mChangeSignal->signal();
}

} // namespace PagoraLib
