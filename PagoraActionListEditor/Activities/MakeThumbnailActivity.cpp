/*
 * Registers the 'MKTN' step and gives it a settings pane. ThumbnailOptions holds the values and
 * does nearly all the work: it adds the parameters, resets the defaults and builds the pane's
 * layout, while the activity owns it and passes the calls on.
 */
#include "Activities/ActivityInitializers.h"
#include "Activities/ThumbnailOptions.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "PanelKitLib/ActivityPane.h"
#include "VelSys/FourCharCode.h"
#include "VelUI/Core/VelUIWindow.h"

namespace PagoraProcessor {

class MakeThumbnailActivity : public ProcessorActivity {
public:
  MakeThumbnailActivity() : ProcessorActivity(VelSys::FourCC("MKTN"), "Thumbnail", 0) { mOptions.AddParameters(GetParameters(), false); }

  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override { mOptions.SetupDefaults(); }

private:
  class MakeThumbnailActivityPane;

  ThumbnailOptions mOptions;
};

class MakeThumbnailActivity::MakeThumbnailActivityPane : public Halix::ActivityPane {
public:
  MakeThumbnailActivityPane(VelUI::VelUIPane* parent, MakeThumbnailActivity& activity, const StepKernel::acteditpartyp* edit)
    : Halix::ActivityPane(parent, activity, edit)
  {
    // Both panes share their wording: the texts are the print check's.
    if (VelUI::VelUIWindow* window = GetWindow())
      window->PushLocalizationSetup(VelSys::FourCC("PChk"), "PagoraProcessorUI");
    // The layout must be built between the push and the pop, so that its texts are looked up in
    // the shared setup. It is made by the activity's own options, so the activity must outlive the
    // pane.
    SetLayout(activity.mOptions.CreatePaneLayout(*this, false));
    if (VelUI::VelUIWindow* window = GetWindow())
      window->PopLocalizationSetup();
  }
};

VelUI::VelUIPane* MakeThumbnailActivity::CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit)
{
  return new MakeThumbnailActivityPane(parent, *this, edit);
}

} // namespace PagoraProcessor

void makeThumbnailActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::MakeThumbnailActivity>();
}
