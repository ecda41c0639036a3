/*
 * Gives activities their default behaviour and keeps a process-wide registry of prototypes and
 * creators by identifier. The two maps are filled and searched independently, so an identifier may
 * have one entry without the other. Reading from XML enters through a non-virtual method, which
 * calls the overridable step and then brings the public-parameter list into line.
 */
#include "StepKernel/Activity.h"

#include "StepKernel/ActivityParameter.h"
#include "StepKernel/ParameterXML.h"
#include "KVF/KVFFramework.h"
#include "VelSys/Localization.h"
#include "VelXml/Element.h"

#include <boost/signals2/signal.hpp>
#include <map>

namespace StepKernel {

struct Activity::DirtySignal {
  boost::signals2::signal<void(bool)> changed;
};

namespace {

// Registered once at start-up on the main thread and kept until the process ends.
struct Registry {
  std::map<unsigned, std::unique_ptr<Activity>> prototypes;
  std::map<unsigned, Activity::Creator> creators;
};

// The local static is built on the first call, so the maps exist however early a registration
// comes.
Registry& TheRegistry()
{
  static Registry registry;
  return registry;
}

} // namespace

Activity::Activity(unsigned id, const std::string& name, unsigned flags)
  : mID(id), mName(name), mFlags(flags), mPublicParameters(&mParameters), mDirtySignal(std::make_unique<DirtySignal>())
{
}

// Must stay in this file: destroying mDirtySignal needs the complete DirtySignal, which the header
// only declares.
Activity::~Activity() = default;

int Activity::RunActivity(jobstr*, RunWorkflowController*)
{
  return 1;
}

VelUI::VelUIPane* Activity::CreateActivityPane(VelUI::VelUIPane*, const acteditpartyp*)
{
  return nullptr;
}

// An empty stored name gives an empty description without a look at the table.
Uni16String Activity::GetDescription() const
{
  // Several kinds share a stored name ("StepAndRepeat"): the operator reads the kind's own
  // name from the action-name table, and the stored name only where the table has none.
  if (mName.empty())
    return Uni16String();
  return VelSys::Localization::GetString("ACTION/" + KVFFramework::KeyTypeToString(mID), "ProcessorActionNames",
                                         mName);
}

bool Activity::HasEditor() const
{
  return true;
}

void Activity::CheckUpdatedParameters() {}

void Activity::SayStoredValuesNotRead() const {}

void Activity::ReadPropertiesFromXMLSelf(const Xml::Element* element)
{
  if (element)
    ReadParametersFromXML(mParameters, *element);
}

bool Activity::RegisterActivity(Activity* prototype)
{
  if (!prototype)
    return false;
  // Ownership is taken before the duplicate check, so the early return deletes a refused prototype
  // and the caller's pointer dangles.
  std::unique_ptr<Activity> owned(prototype);
  auto& prototypes = TheRegistry().prototypes;
  if (prototypes.count(prototype->GetActivityID()))
    return false;
  prototypes.emplace(prototype->GetActivityID(), std::move(owned));
  return true;
}

bool Activity::RegisterActivityCreator(unsigned id, Creator creator)
{
  if (!creator)
    return false;
  // An existing entry is left alone by emplace, so the first creator stays.
  return TheRegistry().creators.emplace(id, std::move(creator)).second;
}

Activity* Activity::FindActivity(unsigned id)
{
  const auto& prototypes = TheRegistry().prototypes;
  const auto found = prototypes.find(id);
  return found == prototypes.end() ? nullptr : found->second.get();
}

Activity* Activity::CreateActivity(unsigned id)
{
  const auto& creators = TheRegistry().creators;
  const auto found = creators.find(id);
  return found == creators.end() ? nullptr : found->second();
}

void Activity::SetupDefaults(actdefaultpartyp* defaults)
{
  SetupDefaultsSelf(defaults);
}

void Activity::ReadPropertiesFromXML(const Xml::Element* element)
{
  if (!element)
    return;
  ReadPropertiesFromXMLSelf(element);
  // Must follow the read, which may change what the records hold.
  mPublicParameters.SynchroniseWithParameters();
}

void Activity::SetActivityDirty(bool dirty)
{
  // Stored before the signal fires, so a slot that asks IsActivityDirty sees the new value.
  mDirty = dirty;
  mDirtySignal->changed(dirty);
}

boost::signals2::connection Activity::ConnectDirtySignal(std::function<void(bool)> slot)
{
  return mDirtySignal->changed.connect(std::move(slot));
}

} // namespace StepKernel
