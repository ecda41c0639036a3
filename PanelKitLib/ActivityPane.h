#pragma once
// The base of every activity's parameter pane: a containing pane over the activity it edits.
#include "VelUI/Core/VelUIPaneContaining.h"

namespace StepKernel {
class Activity;
struct acteditpartyp;
} // namespace StepKernel

namespace Halix {

struct ParameterLinkModel;

class ActivityPane : public VelUI::VelUIPaneContaining {
public:
  ActivityPane(VelUI::VelUIPane* parent, StepKernel::Activity& activity,
               const StepKernel::acteditpartyp* editParameters);
  ~ActivityPane() override;

  // The editor calls it before it stores the shown step.
  void CommitChanges();
  // Module code: the activity's identifier. The pane must be inside a window; the caller pops
  // the setup from the window when its controls are built.
  void PushLocalizationSetup(const char* table);
  // A new link {activity, key, 0} on every call, owned by the widget it is handed to.
  ParameterLinkModel* GetLink(int key) const;

  StepKernel::Activity& GetActivity() const { return mActivity; }
  const StepKernel::acteditpartyp* GetEditParameters() const { return mEditParameters; }

protected:
  // Copies state the pane keeps outside the activity (local models, lists) into the activity.
  virtual void CommitChangesSelf();

  StepKernel::Activity& mActivity;
  const StepKernel::acteditpartyp* mEditParameters;
};

} // namespace Halix
