#pragma once
// The activity class of the framework and its registry of one prototype and one creator per
// four-character identifier. An activity keeps its values in members of its own and declares
// them as parameter records in its owned list; the framework writes and reads them.
#include "StepKernel/ActivityParameterList.h"
#include "StepKernel/PublicParameterList.h"
#include "VelSys/Uni16String.h"
#include <boost/signals2/connection.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace VelUI {
class VelUIPane;
}
namespace Xml {
class Element;
}
struct jobstr;

namespace StepKernel {

class RunWorkflowController;

// The record given to SetupDefaults: on for a step that is new (added from the library), off
// for one made from stored values.
struct actdefaultpartyp {
  bool newStep = false;
};

// The record given to CreateActivityPane: on when the parameters may be edited.
struct acteditpartyp {
  bool editable = true;
};

class Activity {
public:
  using Creator = std::function<Activity*()>;

  Activity(unsigned id, const std::string& name, unsigned flags);
  Activity(const Activity&) = delete;
  Activity& operator=(const Activity&) = delete;

  // Deletes every parameter record.
  virtual ~Activity();
  // The editor never runs an activity; the default does nothing and answers 1.
  virtual int RunActivity(jobstr* job, RunWorkflowController* controller);
  // No pane by default.
  virtual VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const acteditpartyp* edit);
  // The action name the operator reads, 16-bit: the kind's text in the "ProcessorActionNames"
  // table ("ACTION/" and the code), else its stored name.
  virtual Uni16String GetDescription() const;
  virtual bool HasEditor() const;
  virtual void CheckUpdatedParameters();
  // Says, through the program's messages, what of the values last read the instance holds as
  // stored but cannot make sense of (a rules text it cannot parse), as its pane says when made.
  // The default says nothing.
  virtual void SayStoredValuesNotRead() const;
  virtual void SetupDefaultsSelf(actdefaultpartyp* defaults) = 0;
  // Reads every declared parameter that the step element holds (see ReadParametersFromXML).
  virtual void ReadPropertiesFromXMLSelf(const Xml::Element* element);

  // Registry. The prototype is kept for the life of the process; a second prototype or
  // creator for an identifier already registered is refused (a refused prototype is
  // deleted) and the answer is false.
  static bool RegisterActivity(Activity* prototype);
  static bool RegisterActivityCreator(unsigned id, Creator creator);
  // The prototype; null when none is registered.
  static Activity* FindActivity(unsigned id);
  // A new instance from the creator, owned by the caller; null when there is no creator.
  static Activity* CreateActivity(unsigned id);

  void SetupDefaults(actdefaultpartyp* defaults);
  // Null is ignored. Also takes the public states and localised names of the parameters
  // into the public-parameter list. Does not mark the activity dirty.
  void ReadPropertiesFromXML(const Xml::Element* element);

  unsigned GetActivityID() const { return mID; }
  unsigned GetFlags() const { return mFlags; }
  // The action name as bytes.
  void getDescription(std::string& out) const { out = mName; }
  const std::string& GetName() const { return mName; }

  ActivityParameterList& GetParameters() { return mParameters; }
  const ActivityParameterList& GetParameters() const { return mParameters; }
  PublicParameterList& GetPublicParameterList() { return mPublicParameters; }
  const PublicParameterList& GetPublicParameterList() const { return mPublicParameters; }

  // Sets the flag, then fires the dirty signal with it, also when it did not change.
  void SetActivityDirty(bool dirty);
  bool IsActivityDirty() const { return mDirty; }
  boost::signals2::connection ConnectDirtySignal(std::function<void(bool dirty)> slot);

private:
  struct DirtySignal;

  unsigned mID;
  std::string mName;
  unsigned mFlags;
  ActivityParameterList mParameters;
  PublicParameterList mPublicParameters;
  bool mDirty = false;
  std::unique_ptr<DirtySignal> mDirtySignal;
};

// The creator of a class, for RegisterActivityCreator(id, &StepKernel::CreateActivity<T>).
template <class T>
Activity* CreateActivity()
{
  return new T();
}

} // namespace StepKernel
