/*
 * Describes the ink coverage step: which box is measured, in what unit and at what resolution, and
 * how the report is named and saved. Parameters and widgets are bound to the same members of the
 * activity, so an edit in the pane changes the value that is stored. The pane listens to its box
 * and unit popups but has no handler of its own, so their messages go to the base class, and it
 * stops listening when it is destroyed.
 */
#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/Properties.h"
#include "StepKernel/Template.h"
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
#include "PanelKitLib/StringEditEntry.h"
#include "PanelKitLib/TemplateButton.h"
#include "VelUI/Models/VelUIBoxLayout.h"

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

// 0 is the current box; the PDF boxes follow, the trim box 5 and the art box 4.
const int32_t sBoxTable[] = {0, 1, 2, 3, 5, 4};
// Matched with sBoxTable by position: the fifth text, TrimBox, gives 5 and the sixth, ArtBox,
// gives 4. The nullptr is an extra entry that has no value beside it.
const char* const sBoxTableDescriptions[] = {"Current", "MediaBox", "CropBox", "BleedBox", "TrimBox", "ArtBox",
                                             nullptr};
// A value from sBoxTable, not a position, to be used with SetSelection.
constexpr int32_t kMediaBox = 1;

// The units are stored as four-character codes rather than as small numbers, and the casts bring
// them to the table's signed type. A changed code would no longer match steps saved with the old
// one.
const int32_t sUnitTable[] = {static_cast<int32_t>(FourCC("mm__")), static_cast<int32_t>(FourCC("cm__")),
                              static_cast<int32_t>(FourCC("inch"))};
const char* const sUnitTableDescriptions[] = {"mm", "cm", "inch", nullptr};

} // namespace

class InkCoverageActivity : public ProcessorActivity {
public:
  InkCoverageActivity()
    : ProcessorActivity(FourCC("InkC"), "InkCoverage", 0), mResolution(75), mTemplate("<file/>.txt", false, false),
      mBox(0, sBoxTable, sBoxTableDescriptions), mUnit(0, sUnitTable, sUnitTableDescriptions)
  {
    StepKernel::ActivityParameterList& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(18, FourCC("Reso"), &mResolution, "Resolution"));
    parameters.push_back(new ActivityParameter(9, FourCC("ABox"), &mBox, "Box"));
    parameters.push_back(new ActivityParameter(9, FourCC("Unit"), &mUnit, "Unit"));
    parameters.push_back(new ActivityParameter(14, FourCC("SPdf"), &mSaveAsPDF, "SaveAsPDF"));
    // The template has a parameter class of its own, which takes the object itself instead of an
    // address and a type number.
    parameters.push_back(new StepKernel::TemplateParameter(mTemplate, FourCC("Tmpl"), "Template"));
    parameters.push_back(new ActivityParameter(18, FourCC("TFon"), &mTextFont, "TextFont"));
    mResolution.SetMinimumValue(1);
  }

  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

  // A new step measures the media box; an instance only constructed has the current box.
  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mResolution.SetValue(75);
    mBox.SetSelection(kMediaBox);
    // Passed as the code itself, since the unit table holds codes: 0 would match none of its three
    // entries.
    mUnit.SetSelection(FourCC("mm__"));
    mSaveAsPDF = 0;
    mTemplate.SetupDefault();
    mTextFont.SetString(Uni16String());
  }

private:
  class InkCoverageActivityPane;

  StepKernel::IntegerProperty mResolution;
  int32_t mSaveAsPDF = 0;
  StepKernel::StringDataEntry mTextFont;
  StepKernel::Template mTemplate;
  VelGen::PopupDataModel mBox;
  VelGen::PopupDataModel mUnit;
};

// The measured box, the report's length unit, the sampling resolution, the PDF flag with the
// report's file-name template and its text font; every widget writes the activity.
class InkCoverageActivity::InkCoverageActivityPane : public Halix::ActivityPane {
public:
  InkCoverageActivityPane(VelUI::VelUIPane* parent, InkCoverageActivity& activity,
                          const StepKernel::acteditpartyp* edit)
    : Halix::ActivityPane(parent, activity, edit)
  {
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    PushLocalizationSetup("PagoraProcessorUI");
    auto text = [this](const char* key) { return GetLocalizedStringAsUni16String(key); };
    auto* grid = new VelUI::VelUIGridLayout(2, 7, 5, 5);
    grid->SetColumnProportion(0, 0);
    grid->SetColumnProportion(1, 1);
    // The widgets end at row 3, so the last row, with proportion 1, takes the spare height and the
    // fields stay at the top.
    grid->SetRowProportion(6, 1);
    auto place = [grid](unsigned int column, unsigned int row, VelUI::VelUIPane* pane) {
      grid->SetItem(column, row, pane, kSizeHintFill, kSizeHintStandard);
    };
    place(0, 0, new Halix::Label(this, text("BORDER"), GetLink(FourCC("ABox"))));
    mBox = new BoxPopupMenu(this, activity.mBox, GetLink(FourCC("ABox")), 1);
    mBox->AddListener(this);
    place(1, 0, mBox);
    place(0, 1, new Halix::Label(this, text("UNITS"), GetLink(FourCC("Unit"))));
    mUnit = new HalixPopup(this, activity.mUnit, GetLink(FourCC("Unit")));
    mUnit->AddListener(this);
    place(1, 1, mUnit);
    place(0, 2, new Halix::Label(this, text("AT_SAMPLE_PER_INCH"), GetLink(FourCC("Reso"))));
    place(1, 2, new Halix::IntegerEditEntry(this, activity.mResolution, GetLink(FourCC("Reso"))));
    // Check box, template button and font label share column 0 in one row, so that the font's edit
    // field can stand beside them in column 1.
    auto* report = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5);
    report->AddItem(new HalixCheckBox(this, activity.mSaveAsPDF, text("AS_PDF"), GetLink(FourCC("SPdf"))), 0,
                    kSizeHintFill, kSizeHintStandard);
    report->AddItem(new Halix::TemplateButton(this, activity.mTemplate, GetLink(FourCC("Tmpl"))), 0, kSizeHintFill,
                    kSizeHintStandard);
    report->AddItem(new Halix::Label(this, text("TEXT FONT"), GetLink(FourCC("TFon"))), 0, kSizeHintFill,
                    kSizeHintStandard);
    // Set directly because place() takes panes, and this is a layout.
    grid->SetItem(0, 3, report);
    place(1, 3, new Halix::StringEditEntry(this, activity.mTextFont, GetLink(FourCC("TFon")),
                                           VelUI::VelUIPaneEditEntry::kModeNormal));
    SetLayout(grid);
    if (VelUI::VelUIWindow* window = GetWindow())
      window->PopLocalizationSetup();
    mUnit->Update();
  }

  // The popups hold this pane as a listener; dropping that first keeps their messages from
  // reaching a half-destroyed pane.
  ~InkCoverageActivityPane() override { StopListening(); }

private:
  // Widgets, not to be confused with the activity's data models of the same names, which are
  // reached as activity.mUnit and activity.mBox.
  HalixPopup* mUnit = nullptr;
  BoxPopupMenu* mBox = nullptr;
};

VelUI::VelUIPane* InkCoverageActivity::CreateActivityPane(VelUI::VelUIPane* parent,
                                                         const StepKernel::acteditpartyp* edit)
{
  return new InkCoverageActivityPane(parent, *this, edit);
}

} // namespace PagoraProcessor

void inkCoverageActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::InkCoverageActivity>();
}
