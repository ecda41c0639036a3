#include "StepKernel/PublicParameterList.h"

#include "StepKernel/ActivityParameter.h"
#include "StepKernel/BasicActionPreference.h"

#include <boost/signals2/signal.hpp>

namespace StepKernel {

struct PublicParameterList::Signal {
  boost::signals2::signal<void()> changed;
};

namespace {

void CollectPublic(ActivityParameterList& parameters, std::set<std::pair<uint32_t, int32_t>>& entries)
{
  for (ActivityParameter& parameter : parameters) {
    for (int32_t subKey : parameter.GetPublicSubKeys())
      entries.emplace(parameter.GetKey(), subKey);
    if (parameter.GetProperty())
      if (ActivityParameterList* composed = parameter.GetProperty()->GetParameters())
        CollectPublic(*composed, entries);
  }
}

} // namespace

PublicParameterList::PublicParameterList(ActivityParameterList* parameters)
  : mParameters(parameters), mSignal(std::make_unique<Signal>())
{
}

PublicParameterList::~PublicParameterList() = default;

bool PublicParameterList::IsPublic(uint32_t key, int32_t subKey) const
{
  return mPublic.count({key, subKey}) != 0;
}

void PublicParameterList::SetPublic(uint32_t key, int32_t subKey, bool on)
{
  if (mParameters)
    if (ActivityParameter* parameter = FindParameterRecursively(*mParameters, key, true))
      parameter->SetPublicState(subKey, on);
  const bool changed = on ? mPublic.insert({key, subKey}).second : mPublic.erase({key, subKey}) != 0;
  if (changed)
    mSignal->changed();
}

void PublicParameterList::SynchroniseWithParameters()
{
  std::set<std::pair<uint32_t, int32_t>> entries;
  if (mParameters)
    CollectPublic(*mParameters, entries);
  if (entries == mPublic)
    return;
  mPublic = std::move(entries);
  mSignal->changed();
}

boost::signals2::connection PublicParameterList::ConnectChangeSignal(std::function<void()> slot)
{
  return mSignal->changed.connect(std::move(slot));
}

} // namespace StepKernel
