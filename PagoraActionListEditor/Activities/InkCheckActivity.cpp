/*
 * Describes the ink check step: a resolution with its unit, a page box, an ink limit and three
 * exclusion flags. The constructor ties the four-character keys to the members and sets the number
 * limits, SetupDefaultsSelf puts the starting values back, and the pane lays out widgets bound to
 * the same members. The starting values stand both in the construction and in SetupDefaultsSelf,
 * so a changed default has to be changed in both places.
 */
#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/Properties.h"
#include "VelGenLib/PopupDataModel.h"
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/BoxPopupMenu.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/HalixPopup.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/NumericEditEntries.h"
#include "VelSys/FourCharCode.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIGridLayout.h"

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

const int32_t sInkUnitsTable[] = {0, 1};
// Paired with sInkUnitsTable by position: 0 is per inch and 1 per centimetre. The popup in the
// pane lists PPI and PPCM in the same order.
const char* const sInkUnitsDescriptions[] = {"l/inch", "l/cm", nullptr};

// The trim box is 4 and the art box 3, though they stand in the opposite order.
const int32_t sInkBoxTable[] = {0, 1, 2, 4, 3};
// Choosing the fourth text, TrimBox, yields 4 and the fifth, ArtBox, yields 3; the two tables
// match by position, so neither may be sorted alone.
const char* const sInkBoxTableDescriptions[] = {"MediaBox", "CropBox", "BleedBox", "TrimBox", "ArtBox", nullptr};

} // namespace

class InkCheckActivity : public ProcessorActivity {
public:
  InkCheckActivity()
    : ProcessorActivity(FourCC("IChk"), "CIP3Export", 0), mResolution(120.0), mInkLimit(300),
      mUnit(0, sInkUnitsTable, sInkUnitsDescriptions), mBox(0, sInkBoxTable, sInkBoxTableDescriptions)
  {
    StepKernel::ActivityParameterList& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(18, FourCC("Reso"), &mResolution, "Resolution"));
    parameters.push_back(new ActivityParameter(9, FourCC("Unit"), &mUnit, "Unit"));
    parameters.push_back(new ActivityParameter(9, FourCC("Box_"), &mBox, "Box"));
    parameters.push_back(new ActivityParameter(18, FourCC("Limi"), &mInkLimit, "InkLimit"));
    parameters.push_back(new ActivityParameter(14, FourCC("ExOp"), &mExcludeOpaque, "ExcludeOpaque"));
    // The stored keys do not follow the member names here: ExDi belongs to the technical flag and
    // ExTr to the varnish flag. Swapping them would exchange the two settings in steps already
    // saved.
    parameters.push_back(new ActivityParameter(14, FourCC("ExDi"), &mExcludeTechnical, "ExcludeTechnical"));
    parameters.push_back(new ActivityParameter(14, FourCC("ExTr"), &mExcludeVarnish, "ExcludeVarnish"));
    // The lower bound of 1 keeps zero and negative resolutions out.
    mResolution.SetMinimumValue(1);
    mInkLimit.SetMinimumValue(0);
    mInkLimit.SetMaximumValue(10000);
    // Marks the limit as a percentage: the default 300 reads as 300 percent, and the bounds above
    // allow 0 to 10000 percent.
    mInkLimit.mPercent = true;
  }

  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mResolution.SetValue(120.0);
    // Selected by value, not by position. For the box the difference matters: counted from zero,
    // the value 3 sits at position 4.
    mUnit.SetSelection(0);
    mBox.SetSelection(0);
    mInkLimit.SetValue(300);
    mExcludeOpaque = 0;
    mExcludeTechnical = 0;
    mExcludeVarnish = 0;
  }

private:
  class InkCheckActivityPane;

  StepKernel::DoubleProperty mResolution;
  StepKernel::IntegerProperty mInkLimit;
  int32_t mExcludeOpaque = 0;
  int32_t mExcludeTechnical = 0;
  int32_t mExcludeVarnish = 0;
  VelGen::PopupDataModel mUnit;
  VelGen::PopupDataModel mBox;
};

// The ink limit, the page box, the preview resolution with its unit (recorded only: the
// resolution is not converted) and the three exclusions; every widget writes the activity.
class InkCheckActivity::InkCheckActivityPane : public Halix::ActivityPane {
public:
  InkCheckActivityPane(VelUI::VelUIPane* parent, InkCheckActivity& activity, const StepKernel::acteditpartyp* edit)
    : Halix::ActivityPane(parent, activity, edit)
  {
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    PushLocalizationSetup("PagoraProcessorUI");
    auto text = [this](const char* key) { return GetLocalizedStringAsUni16String(key); };
    // Three columns, though the third holds just the unit popup beside the resolution; it and the
    // label column get proportion 0.
    auto* grid = new VelUI::VelUIGridLayout(3, 6, 5, 10);
    grid->SetColumnProportion(0, 0);
    grid->SetColumnProportion(2, 0);
    auto place = [grid](unsigned int column, unsigned int row, VelUI::VelUIPane* pane) {
      grid->SetItem(column, row, pane, kSizeHintFill, kSizeHintStandard);
    };
    place(0, 0, new Halix::Label(this, text("INK_LIMIT"), GetLink(FourCC("Limi"))));
    place(1, 0, new Halix::IntegerEditEntry(this, activity.mInkLimit, GetLink(FourCC("Limi"))));
    place(0, 1, new Halix::Label(this, text("BOX"), GetLink(FourCC("Box_"))));
    place(1, 1, new BoxPopupMenu(this, activity.mBox, GetLink(FourCC("Box_")), 0));
    place(0, 2, new Halix::Label(this, text("PREVIEW_RESOLUTION"), GetLink(FourCC("Reso"))));
    place(1, 2, new Halix::DoubleEditEntry(this, activity.mResolution, GetLink(FourCC("Reso")), 2));
    place(2, 2, new HalixPopup(this, activity.mUnit, {text("PPI"), text("PPCM")}, GetLink(FourCC("Unit"))));
    // Heads three check boxes with links of their own, so it is tied to no single parameter and
    // gets a null link.
    place(0, 3, new Halix::Label(this, text("EXCLUDE"), nullptr));
    place(1, 3, new HalixCheckBox(this, activity.mExcludeOpaque, text("EXCLUDE_OPAQUE_SEPARATIONS"),
                                  GetLink(FourCC("ExOp"))));
    place(1, 4, new HalixCheckBox(this, activity.mExcludeTechnical, text("EXCLUDE_TECHNICAL_SEPARATIONS"),
                                  GetLink(FourCC("ExDi"))));
    place(1, 5, new HalixCheckBox(this, activity.mExcludeVarnish, text("EXCLUDE_VARNISH_SEPARATIONS"),
                                  GetLink(FourCC("ExTr"))));
    SetLayout(grid);
    if (VelUI::VelUIWindow* window = GetWindow())
      window->PopLocalizationSetup();
  }
};

VelUI::VelUIPane* InkCheckActivity::CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit)
{
  return new InkCheckActivityPane(parent, *this, edit);
}

} // namespace PagoraProcessor

void inkCheckActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::InkCheckActivity>();
}
