/*
 * Defines a step that stores one of four clipboard actions and an apply-on-all flag, and registers
 * it. The constructor publishes both members under the codes Acti and AAll, and the pane asks for
 * its links under the same codes. Its controls are bound to the activity's members by reference,
 * so there is nothing to copy back when the pane closes.
 */
#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/PositionPanes.h"
#include "Framework/ProcessorActivity.h"
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/HalixPopup.h"
#include "PanelKitLib/Label.h"
#include "StepKernel/ActivityParameter.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelSys/FourCharCode.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIGridLayout.h"

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

// 0 ("Cut") is an action like the others, not the absence of one.
const int32_t sActionTable[] = {0, 1, 2, 3};
// Each text belongs to the value at the same position in sActionTable, so the two lists have to be
// extended together and the nullptr has to stay last.
const char* const sActionTableDescriptions[] = {"Cut", "Copy", "Paste", "Clear", nullptr};

} // namespace

class ClipBoardActivity : public ProcessorActivity {
public:
  ClipBoardActivity()
    : ProcessorActivity(FourCC("ClpB"), "ClipBoard", 0x80), mAction(1, sActionTable, sActionTableDescriptions)
  {
    StepKernel::ActivityParameterList& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(9, FourCC("Acti"), &mAction, "Action"));
    // Added directly here, not through a helper, so the code AAll has to be kept equal to the one
    // used by the pane's label and run mode controls.
    parameters.push_back(new ActivityParameter(14, FourCC("AAll"), &mApplyOnAll, "OnAllObjects"));
  }

  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mAction.SetSelection(1);
    mApplyOnAll = 1;
  }

private:
  class ClipBoardActivityPane;

  // Has no initialiser here because the constructor supplies the tables and the starting value.
  VelGen::PopupDataModel mAction;
  int32_t mApplyOnAll = 1;
};

// The operation and the apply-on choice; neither column grows with the pane.
class ClipBoardActivity::ClipBoardActivityPane : public Halix::ActivityPane {
public:
  ClipBoardActivityPane(VelUI::VelUIPane* parent, ClipBoardActivity& activity, const StepKernel::acteditpartyp* edit)
    : Halix::ActivityPane(parent, activity, edit)
  {
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    PushLocalizationSetup("PagoraProcessorUI");
    auto* grid = new VelUI::VelUIGridLayout(2, 2, 5, 5);
    grid->SetColumnProportion(0, 0);
    grid->SetColumnProportion(1, 0);
    grid->SetItem(0, 0, new Halix::Label(this, GetLocalizedStringAsUni16String("ACTION"), GetLink(FourCC("Acti"))),
                  kSizeHintFill, kSizeHintStandard);
    // The popup gets no titles of its own, only the model, so the model is its one source of
    // items.
    grid->SetItem(1, 0, new HalixPopup(this, activity.mAction, GetLink(FourCC("Acti"))), kSizeHintFill,
                  kSizeHintStandard);
    grid->SetItem(0, 1, CreateApplyOnLabel(this, GetLink(FourCC("AAll"))), kSizeHintFill, kSizeHintStandard);
    grid->SetItem(1, 1, new RunModePane(this, activity.mApplyOnAll, GetLink(FourCC("AAll"))), kSizeHintFill,
                  kSizeHintStandard);
    SetLayout(grid);
    // The pop comes after the last localized lookup, and is skipped when the pane has no window.
    if (VelUI::VelUIWindow* window = GetWindow())
      window->PopLocalizationSetup();
  }
};

VelUI::VelUIPane* ClipBoardActivity::CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit)
{
  // The new pane refers to this activity's members and must not be used after the activity is
  // gone.
  return new ClipBoardActivityPane(parent, *this, edit);
}

} // namespace PagoraProcessor

void ClipBoardActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::ClipBoardActivity>();
}
