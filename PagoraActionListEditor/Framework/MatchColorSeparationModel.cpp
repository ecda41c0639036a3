#include "Framework/MatchColorSeparationModel.h"

namespace PagoraProcessor {

MatchColorSeparationModel::MatchColorSeparationModel(const Uni16String& name, double start, double end,
                                                     bool overprint)
  : mName(name), mStart(start), mEnd(end), mOverprint(overprint)
{
}

void MatchColorSeparationModel::SetString(const Uni16String& name)
{
  mName = name;
  PartChanged();
}

void MatchColorSeparationModel::SetStart(double value)
{
  mStart = value;
  PartChanged();
}

void MatchColorSeparationModel::SetEnd(double value)
{
  mEnd = value;
  PartChanged();
}

void MatchColorSeparationModel::SetOverprint(bool on)
{
  mOverprint = on;
  PartChanged();
}

void MatchColorSeparationModel::PartChanged()
{
  // An overprinting separation takes no paint value of its own.
  if (mOverprint) {
    mStart = 0.0;
    mEnd = 0.0;
  }
  NotifyModelChanged();
}

} // namespace PagoraProcessor
