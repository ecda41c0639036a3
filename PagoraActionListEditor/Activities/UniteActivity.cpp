/*
 * Defines the step that unites objects, with two settings: the run mode and where the new objects
 * are placed. The activity holds both values and lists them as parameters; its pane hands the same
 * members to a run mode control and a popup, so no commit code is needed here. The parameter codes
 * used in the constructor and in the pane's links must agree. The function at the end registers
 * the activity.
 */
#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/GeometrySettings.h"
#include "Framework/ProcessorActivity.h"
#include "StepKernel/ActivityParameter.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelSys/FourCharCode.h"
#include "Framework/PositionPanes.h"
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/Label.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIGridLayout.h"
#include "PanelKitLib/HalixPopup.h"

#include <cstdint>

namespace PagoraProcessor {

namespace {

// Value 1 belongs to the first description and value 2 to the second; the numbering starts at 1,
// so a value is not an index.
const int32_t sCreateNewObjectsTable[] = {1, 2};
const char* const sCreateNewObjectsTableDescriptions[] = {"In front of selection", "On top", nullptr};
constexpr int32_t kOnTop = 2;

} // namespace

class UniteActivity : public ProcessorActivity {
public:
  UniteActivity() : ProcessorActivity(VelSys::FourCC("Unit"), "Unite", 0x80)
  {
    AddApplyOnAllParameter(GetParameters(), &mApplyOnAll);
    GetParameters().push_back(new ActivityParameter(9, VelSys::FourCC("Wher"), &mCreateNewObjects, "Create new objects"));
  }

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mApplyOnAll = 1;
    // Selects by table value: 2 stands at index 1 and means "On top".
    mCreateNewObjects.SetSelection(kOnTop);
  }

  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

private:
  class UniteActivityPane;

  int32_t mApplyOnAll = 1;
  VelGen::PopupDataModel mCreateNewObjects{1, sCreateNewObjectsTable, sCreateNewObjectsTableDescriptions};
};

// The run mode and where the united objects go.
class UniteActivity::UniteActivityPane : public Halix::ActivityPane {
public:
  // Lays out two rows of label and control. Each label carries the same parameter link as the
  // control beside it.
  UniteActivityPane(VelUI::VelUIPane* parent, UniteActivity& activity, const StepKernel::acteditpartyp* edit)
    : Halix::ActivityPane(parent, activity, edit)
  {
    using VelSys::FourCC;
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    // Must precede the label lookup below; the setup is popped after the layout is set.
    PushLocalizationSetup("PagoraProcessorUI");
    auto* grid = new VelUI::VelUIGridLayout(2, 2, 5, 5);
    grid->SetColumnProportion(0, 0);
    grid->SetColumnProportion(1, 0);
    grid->SetItem(0, 0, CreateApplyOnLabel(this, GetLink(FourCC("AAll"))), kSizeHintFill, kSizeHintStandard);
    grid->SetItem(1, 0, new RunModePane(this, activity.mApplyOnAll, GetLink(FourCC("AAll"))), kSizeHintFill,
                  kSizeHintStandard);
    grid->SetItem(0, 1,
                  new Halix::Label(this, GetLocalizedStringAsUni16String("CREATE NEW OBJECTS"), GetLink(FourCC("Wher"))),
                  kSizeHintFill, kSizeHintStandard);
    grid->SetItem(1, 1, new HalixPopup(this, activity.mCreateNewObjects, GetLink(FourCC("Wher"))), kSizeHintFill,
                  kSizeHintStandard);
    SetLayout(grid);
    if (VelUI::VelUIWindow* window = GetWindow())
      window->PopLocalizationSetup();
  }
};

VelUI::VelUIPane* UniteActivity::CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit)
{
  return new UniteActivityPane(parent, *this, edit);
}

} // namespace PagoraProcessor

// Lies outside the namespace, so that other code can call it by its plain name.
void UniteActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::UniteActivity>();
}
