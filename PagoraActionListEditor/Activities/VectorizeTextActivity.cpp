/*
 * Defines and registers a processor step whose one setting here chooses between all objects and
 * the selection. The step hands the same integer to its parameter list and to its editing pane, so
 * stored value and control stay one. The registration function makes the step known; its pane is
 * built on request.
 */
#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/GeometrySettings.h"
#include "Framework/ProcessorActivity.h"
#include "VelSys/FourCharCode.h"
#include "Framework/PositionPanes.h"
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/Label.h"
#include "VelSys/Localization.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIGridLayout.h"

#include <cstdint>

namespace PagoraProcessor {

class VectorizeTextActivity : public ProcessorActivity {
public:
  VectorizeTextActivity() : ProcessorActivity(VelSys::FourCC("Tvec"), "VectorizeText", 0x80)
  {
    // The constructor body runs after the member initializers, so the address passed on already
    // points to a value of 1.
    AddApplyOnAllParameter(GetParameters(), &mApplyOnAll);
  }

  // Gives the same value as the member's initializer, so a newly built step and one reset to
  // defaults agree.
  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override { mApplyOnAll = 1; }

  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

private:
  class VectorizeTextActivityPane;

  int32_t mApplyOnAll = 1;
};

// The run mode: all objects or the selections only.
class VectorizeTextActivity::VectorizeTextActivityPane : public Halix::ActivityPane {
public:
  VectorizeTextActivityPane(VelUI::VelUIPane* parent, VectorizeTextActivity& activity, const StepKernel::acteditpartyp* edit)
    : Halix::ActivityPane(parent, activity, edit)
  {
    // Paired with the pop at the end of the constructor; the controls in between are built under
    // this setup.
    PushLocalizationSetup("PagoraProcessorUI");
    auto* grid = new VelUI::VelUIGridLayout(2, 1, 5, 5);
    grid->SetColumnProportion(0, 0);
    grid->SetColumnProportion(1, 0);
    // Label and control carry the same link, so keep the two codes equal.
    grid->SetItem(0, 0,
                  new Halix::Label(this, VelSys::Localization::GetString("APPLY_ON", "PagoraProcessorUI", std::string()),
                                   GetLink(VelSys::FourCC("AAll"))),
                  VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
    grid->SetItem(1, 0, new RunModePane(this, activity.mApplyOnAll, GetLink(VelSys::FourCC("AAll"))),
                  VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
    SetLayout(grid);
    if (VelUI::VelUIWindow* window = GetWindow())
      window->PopLocalizationSetup();
  }
};

VelUI::VelUIPane* VectorizeTextActivity::CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit)
{
  return new VectorizeTextActivityPane(parent, *this, edit);
}

} // namespace PagoraProcessor

void vectorizeTextActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::VectorizeTextActivity>();
}
