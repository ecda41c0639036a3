/*
 * Defines a processor step with two settings, a page box and an apply-on-all flag, and registers
 * it. The constructor hands the addresses of both members to the parameter list, and the pane
 * binds its controls to the same two members, so the activity owns the state and the pane keeps no
 * copy. Parameters and controls are matched by four-character codes, which have to agree on both
 * sides.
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
#include "PanelKitLib/BoxPopupMenu.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/HalixPopup.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/NumericEditEntries.h"
#include "PanelKitLib/PublicParameterMenu.h"
#include "PanelKitLib/UnitEdits.h"
#include "VelUI/Controls/VelUIPaneImageButton.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIGridLayout.h"

#include <cstdint>

namespace PagoraProcessor {

class BorderClipActivity : public ProcessorActivity {
public:
  BorderClipActivity() : ProcessorActivity(VelSys::FourCC("BorC"), "BorderClip", 0x80)
  {
    // CuBo is repeated in the pane's GetLink calls for the label and the menu, so a new code has
    // to be changed in all three places.
    GetParameters().push_back(new ActivityParameter(9, VelSys::FourCC("CuBo"), &mBox, "Box"));
    AddApplyOnAllParameter(GetParameters(), &mApplyOnAll);
  }

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    // These values repeat the member initialisers, so a new step and a reset one start alike;
    // change both together.
    mBox.SetSelection(0);
    mApplyOnAll = 1;
  }

  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

private:
  // Nesting gives the pane access to the private members it binds to.
  class BorderClipActivityPane;

  VelGen::PopupDataModel mBox{0, kPageBoxValues, kPageBoxDescriptions};
  int32_t mApplyOnAll = 1;
};

// The box to clip at and the run mode.
class BorderClipActivity::BorderClipActivityPane : public Halix::ActivityPane {
public:
  BorderClipActivityPane(VelUI::VelUIPane* parent, BorderClipActivity& activity, const StepKernel::acteditpartyp* edit)
    : Halix::ActivityPane(parent, activity, edit)
  {
    using VelSys::FourCC;
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    // The BORDER text is looked up under this setup, so the lookup has to stay between this push
    // and the pop at the end.
    PushLocalizationSetup("PagoraProcessorUI");
    auto* grid = new VelUI::VelUIGridLayout(2, 2, 5, 5);
    grid->SetColumnProportion(0, 0);
    grid->SetColumnProportion(1, 1);
    // Cells are addressed column first, then row: (0, 0) is the label and (1, 0) the menu to its
    // right.
    grid->SetItem(0, 0, new Halix::Label(this, GetLocalizedStringAsUni16String("BORDER"), GetLink(FourCC("CuBo"))),
                  kSizeHintFill, kSizeHintStandard);
    grid->SetItem(1, 0, new BoxPopupMenu(this, activity.mBox, GetLink(FourCC("CuBo")), 0), kSizeHintFill,
                  kSizeHintStandard);
    grid->SetItem(0, 1, CreateApplyOnLabel(this, GetLink(FourCC("AAll"))), kSizeHintFill, kSizeHintStandard);
    grid->SetItem(1, 1, new RunModePane(this, activity.mApplyOnAll, GetLink(FourCC("AAll"))), kSizeHintFill,
                  kSizeHintStandard);
    SetLayout(grid);
    if (VelUI::VelUIWindow* window = GetWindow())
      window->PopLocalizationSetup();
  }
};

VelUI::VelUIPane* BorderClipActivity::CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit)
{
  return new BorderClipActivityPane(parent, *this, edit);
}

} // namespace PagoraProcessor

void BorderClipActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::BorderClipActivity>();
}
