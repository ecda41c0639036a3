/*
 * Defines a step activity with two values, a stroke width and a run mode, and the pane that edits
 * them. The activity registers both as parameters and sets their defaults; the pane shows each as
 * a label and a field in a grid of two rows.
 */
#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/GeometrySettings.h"
#include "Framework/ProcessorActivity.h"
#include "StepKernel/ActivityParameter.h"
#include "VelSys/FourCharCode.h"
#include "Framework/PositionPanes.h"
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/HalixPopup.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/NumericEditEntries.h"
#include "PanelKitLib/PaneRadioButton.h"
#include "PanelKitLib/UnitEdits.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIGridLayout.h"

#include <cstdint>

namespace PagoraProcessor {

class StrokeWidthActivity : public ProcessorActivity {
public:
  StrokeWidthActivity() : ProcessorActivity(VelSys::FourCC("StWd"), "Stroke", 0x80)
  {
    // The parameter is given the member's address, so the member has to live as long as the
    // parameter list does.
    GetParameters().push_back(new ActivityParameter(4096, VelSys::FourCC("Wdth"), &mStrokeWidth, "StrokeWidth"));
    AddApplyOnAllParameter(GetParameters(), &mApplyOnAll);
  }

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    // The default is given in millimetres and converted, so it replaces the plain 100 units that
    // the member starts with.
    mStrokeWidth = MillimetresToUnits(1);
    mApplyOnAll = 1;
  }

  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

private:
  class StrokeWidthActivityPane;

  int32_t mStrokeWidth = 100;
  int32_t mApplyOnAll = 1;
};

// The stroke width and the run mode.
class StrokeWidthActivity::StrokeWidthActivityPane : public Halix::ActivityPane {
public:
  // The fields work on members of the activity and the pane has no models of its own, so it needs
  // no destructor that deletes the children early.
  StrokeWidthActivityPane(VelUI::VelUIPane* parent, StrokeWidthActivity& activity,
                          const StepKernel::acteditpartyp* edit)
    : Halix::ActivityPane(parent, activity, edit)
  {
    using VelSys::FourCC;
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    // The setup has to stay pushed until the labels and the run mode widgets exist, and is popped
    // once at the end.
    PushLocalizationSetup("PagoraProcessorUI");
    auto* grid = new VelUI::VelUIGridLayout(2, 2, 5, 10);
    // The labels keep their own width and the fields take the rest.
    grid->SetColumnProportion(0, 0);
    grid->SetColumnProportion(1, 1);
    // The label and the field beside it each get a link of their own to the same parameter.
    grid->SetItem(0, 0, new Halix::Label(this, GetLocalizedStringAsUni16String("STROKE_WIDTH"), GetLink(FourCC("Wdth"))),
                  kSizeHintFill, kSizeHintStandard);
    grid->SetItem(1, 0, new UnitDistanceEdit(this, activity.mStrokeWidth, GetLink(FourCC("Wdth")), false), kSizeHintFill,
                  kSizeHintStandard);
    grid->SetItem(0, 1, CreateApplyOnLabel(this, GetLink(FourCC("AAll"))), kSizeHintFill, kSizeHintStandard);
    grid->SetItem(1, 1, new RunModePane(this, activity.mApplyOnAll, GetLink(FourCC("AAll"))), kSizeHintFill,
                  kSizeHintStandard);
    SetLayout(grid);
    if (VelUI::VelUIWindow* window = GetWindow())
      window->PopLocalizationSetup();
  }
};

VelUI::VelUIPane* StrokeWidthActivity::CreateActivityPane(VelUI::VelUIPane* parent,
                                                         const StepKernel::acteditpartyp* edit)
{
  return new StrokeWidthActivityPane(parent, *this, edit);
}

} // namespace PagoraProcessor

void strokeWidthActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::StrokeWidthActivity>();
}
