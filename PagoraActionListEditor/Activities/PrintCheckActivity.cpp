/*
 * Registers an activity whose settings live entirely in one ThumbnailOptions member. That object
 * adds its own parameters, restores its own defaults and builds the pane's layout; the activity
 * and its pane only connect it to the framework.
 */
#include "Activities/ActivityInitializers.h"
#include "Activities/ThumbnailOptions.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "PanelKitLib/ActivityPane.h"
#include "VelSys/FourCharCode.h"
#include "VelUI/Core/VelUIWindow.h"

namespace PagoraProcessor {

class PrintCheckActivity : public ProcessorActivity {
public:
  // Members are built before this body runs, so mOptions is ready to add its parameters here.
  PrintCheckActivity() : ProcessorActivity(VelSys::FourCC("PChk"), "Thumbnail", 0) { mOptions.AddParameters(GetParameters(), true); }

  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override { mOptions.SetupDefaults(); }

private:
  class PrintCheckActivityPane;

  ThumbnailOptions mOptions;
};

class PrintCheckActivity::PrintCheckActivityPane : public Halix::ActivityPane {
public:
  PrintCheckActivityPane(VelUI::VelUIPane* parent, PrintCheckActivity& activity, const StepKernel::acteditpartyp* edit)
    : Halix::ActivityPane(parent, activity, edit)
  {
    // The setup has to be in force while CreatePaneLayout builds the controls, so the window's
    // matching pop comes after SetLayout.
    PushLocalizationSetup("PagoraProcessorUI");
    SetLayout(activity.mOptions.CreatePaneLayout(*this, true));
    if (VelUI::VelUIWindow* window = GetWindow())
      window->PopLocalizationSetup();
  }
};

VelUI::VelUIPane* PrintCheckActivity::CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit)
{
  return new PrintCheckActivityPane(parent, *this, edit);
}

} // namespace PagoraProcessor

void printCheckActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::PrintCheckActivity>();
}
