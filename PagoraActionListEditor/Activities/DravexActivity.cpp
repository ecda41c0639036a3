/*
 * Defines an action-list step that holds an output template and a run-mode flag, together with the
 * pane that edits them. The constructor publishes both members as parameters under four-character
 * codes, and the pane asks for its links with the same codes, so a code changed in one place has
 * to change in the other. The pane receives the activity by reference and hands its members to the
 * widgets. The class is registered when dravexActivityInitialize runs.
 */
#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "Framework/PositionPanes.h"
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/TemplateButton.h"
#include "VelSys/Localization.h"
#include "VelUI/Models/VelUIGridLayout.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/Template.h"
#include "VelSys/FourCharCode.h"

#include <cstdint>

namespace PagoraProcessor {

// A job file of the Dravex device, made from the document's picture list.
class DravexActivity : public ProcessorActivity {
public:
  DravexActivity() : ProcessorActivity(VelSys::FourCC("DrvX"), "PictureList", 0x80), mTemplate("<file/>_macro.dhm", false, false)
  {
    // The members are already constructed when this body runs, so they can be handed out here.
    // mOnAllObjects goes in by address and so has to remain an int32_t member of the activity.
    auto& parameters = GetParameters();
    parameters.push_back(new StepKernel::TemplateParameter(mTemplate, VelSys::FourCC("Tmpl"), "Template"));
    parameters.push_back(new ActivityParameter(14, VelSys::FourCC("AAll"), &mOnAllObjects, "OnAllObjects"));
  }

  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mTemplate.SetupDefault();
    // Goes back to 1 even if the step was edited before. The member's initialiser has the same
    // value, so change the two together.
    mOnAllObjects = 1;
  }

private:
  class DravexActivityPane;

  StepKernel::Template mTemplate;
  int32_t mOnAllObjects = 1;  // 0: the selected objects only
};


// Pushes no localisation setup: both labels are looked up directly.
class DravexActivity::DravexActivityPane : public Halix::ActivityPane {
public:
  DravexActivityPane(VelUI::VelUIPane* parent, DravexActivity& activity, const StepKernel::acteditpartyp* edit)
    : Halix::ActivityPane(parent, activity, edit)
  {
    using VelSys::FourCC;
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    // Cells are addressed as column, then row: (1, 0) is the run mode beside its label, (0, 1) the
    // output label below it. Column 0 has proportion 0 and column 1 has 1, so spare width goes to
    // the widgets and not to the labels.
    auto* grid = new VelUI::VelUIGridLayout(2, 2, 5, 5);
    grid->SetColumnProportion(0, 0);
    grid->SetColumnProportion(1, 1);
    grid->SetItem(0, 0,
                  new Halix::Label(this,
                                   VelSys::Localization::GetString("RUNMODE/OBJECTS", "PagoraProcessorUI", std::string()),
                                   GetLink(FourCC("AAll"))),
                  kSizeHintFill, kSizeHintStandard);
    grid->SetItem(1, 0, new RunModePane(this, activity.mOnAllObjects, GetLink(FourCC("AAll"))), kSizeHintFill,
                  kSizeHintStandard);
    grid->SetItem(0, 1,
                  new Halix::Label(this, VelSys::Localization::GetString("OUTPUT", std::string(), std::string()),
                                   GetLink(FourCC("Tmpl"))),
                  kSizeHintFill, kSizeHintStandard);
    grid->SetItem(1, 1, new Halix::TemplateButton(this, activity.mTemplate, GetLink(FourCC("Tmpl"))), kSizeHintFill,
                  kSizeHintStandard);
    SetLayout(grid);
  }
};

VelUI::VelUIPane* DravexActivity::CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit)
{
  // The pane class is private to the activity, so callers get it as a plain VelUIPane.
  return new DravexActivityPane(parent, *this, edit);
}

} // namespace PagoraProcessor

void dravexActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::DravexActivity>();
}
