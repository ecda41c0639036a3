/*
 * Gives parameter panes a common base that holds a reference to the activity they edit, so the
 * activity must outlive the pane. Committing runs through the virtual CommitChangesSelf, which
 * does nothing here.
 */
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/ParameterLinkModel.h"
#include "StepKernel/Activity.h"
#include "VelUI/Core/VelUIWindow.h"

namespace Halix {

ActivityPane::ActivityPane(VelUI::VelUIPane* parent, StepKernel::Activity& activity,
                           const StepKernel::acteditpartyp* editParameters)
    : VelUIPaneContaining(parent, 0), mActivity(activity), mEditParameters(editParameters)
{
}

ActivityPane::~ActivityPane() = default;

void ActivityPane::CommitChanges() { CommitChangesSelf(); }

void ActivityPane::CommitChangesSelf() {}

void ActivityPane::PushLocalizationSetup(const char* table)
{
  // Outside a window nothing is pushed, so there is nothing to pop.
  if (VelUI::VelUIWindow* window = GetWindow())
    window->PushLocalizationSetup(mActivity.GetActivityID(), table);
}

ParameterLinkModel* ActivityPane::GetLink(int key) const
{
  return new ParameterLinkModel{&mActivity, static_cast<uint32_t>(key), 0};
}

} // namespace Halix
