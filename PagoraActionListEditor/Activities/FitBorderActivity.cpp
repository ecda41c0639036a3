/*
 * Defines a step that stores a page box or all boxes, a direction and a run mode, and the pane
 * that edits these settings. The popups are driven by value tables with descriptions in the same
 * order, and the box popup adds its own title list that has to follow that order too. Defaults are
 * set by table value, not by position. The pane builds its widgets between a push and a pop of the
 * localisation setup, and reaches the parameters through their four-character codes.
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
#include <vector>

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

// The page boxes preceded by 99 for all of them.
constexpr int32_t kAllBoxes = 99;
// The values are not in ascending order: TrimBox is 4 and comes before ArtBox, which is 3.
// Position and value therefore differ, as position 5 holds value 3. Keep values, descriptions and
// the titles built in BorderPopup in step.
const int32_t sBoxOrAllTable[] = {kAllBoxes, 0, 1, 2, 4, 3};
const char* const sBoxOrAllDescriptions[] = {"All", "MediaBox", "CropBox", "BleedBox", "TrimBox", "ArtBox", nullptr};

const int32_t sDirectionTable[] = {FourCC("Both"), FourCC("Vert"), FourCC("Hori")};
const char* const sDirectionDescriptions[] = {"Vertically & Horizontally", "Only Vertically", "Only Horizontally",
                                              nullptr};

} // namespace

class FitBorderActivity : public ProcessorActivity {
public:
  FitBorderActivity() : ProcessorActivity(FourCC("BorF"), "FitBorder", 0x80)
  {
    GetParameters().push_back(new ActivityParameter(9, FourCC("CuBo"), &mBox, "Box"));
    GetParameters().push_back(new ActivityParameter(9, FourCC("BDir"), &mDirection, "Direction"));
    // The run mode is added by a shared helper and not with a code written here; the pane links to
    // it as "AAll".
    AddApplyOnAllParameter(GetParameters(), &mApplyOnAll);
  }

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    // Selects by value: 99 is found at position 0 of sBoxOrAllTable. Passing 0 here would select
    // MediaBox instead.
    mBox.SetSelection(kAllBoxes);
    mDirection.SetSelection(FourCC("Both"));
    mApplyOnAll = 1;
  }

  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

private:
  class FitBorderActivityPane;

  // Built at "ArtBox"; the default is "All".
  VelGen::PopupDataModel mBox{5, sBoxOrAllTable, sBoxOrAllDescriptions};
  VelGen::PopupDataModel mDirection{0, sDirectionTable, sDirectionDescriptions};
  int32_t mApplyOnAll = 1;
};

// The box to fit (or all of them), the direction and the run mode.
class FitBorderActivity::FitBorderActivityPane : public Halix::ActivityPane {
public:
  // "All" from the pane's own texts, then the five boxes from the shared ones.
  class BorderPopup : public HalixPopup {
  public:
    // The base gets only the parent and the link, because the titles must be put together before
    // the model can be attached. The popup has to be created while the pane's localisation setup
    // is pushed, since "ALL" is looked up here.
    BorderPopup(VelUI::VelUIPane* parent, VelGen::PopupDataModel& model, Halix::ParameterLinkModel* link)
      : HalixPopup(parent, link)
    {
      std::vector<Uni16String> titles{GetLocalizedStringAsUni16String("ALL")};
      for (const Uni16String& box : GetBoxPopupItemTexts(0))
        titles.push_back(box);
      // Six titles are expected for the six table values. If the shared box texts came in another
      // order or number, a title would stand for the wrong box.
      SetPopupData(&model, titles);
    }
  };

  FitBorderActivityPane(VelUI::VelUIPane* parent, FitBorderActivity& activity, const StepKernel::acteditpartyp* edit)
    : Halix::ActivityPane(parent, activity, edit)
  {
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    PushLocalizationSetup("PagoraProcessorUI");
    auto* grid = new VelUI::VelUIGridLayout(2, 3, 5, 5);
    grid->SetColumnProportion(0, 0);
    grid->SetColumnProportion(1, 1);
    // Captures the grid pointer by value and gives each cell the same size hints. The column comes
    // first, so place(1, 0, ...) is the widget in the top row.
    auto place = [grid](unsigned int column, unsigned int row, VelUI::VelUIPane* pane) {
      grid->SetItem(column, row, pane, kSizeHintFill, kSizeHintStandard);
    };
    place(0, 0, new Halix::Label(this, GetLocalizedStringAsUni16String("BORDER"), GetLink(FourCC("CuBo"))));
    place(1, 0, new BorderPopup(this, activity.mBox, GetLink(FourCC("CuBo"))));
    place(0, 1, new Halix::Label(this, GetLocalizedStringAsUni16String("DIRECTION"), GetLink(FourCC("BDir"))));
    place(1, 1, new HalixPopup(this, activity.mDirection, GetLink(FourCC("BDir"))));
    place(0, 2, CreateApplyOnLabel(this, GetLink(FourCC("AAll"))));
    place(1, 2, new RunModePane(this, activity.mApplyOnAll, GetLink(FourCC("AAll"))));
    SetLayout(grid);
    // Balances the push at the start, after the labels and popups have fetched their texts.
    // Without a window there is nothing to pop from.
    if (VelUI::VelUIWindow* window = GetWindow())
      window->PopLocalizationSetup();
  }
};

VelUI::VelUIPane* FitBorderActivity::CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit)
{
  return new FitBorderActivityPane(parent, *this, edit);
}

} // namespace PagoraProcessor

void FitBorderActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::FitBorderActivity>();
}
