/*
 * Defines the step that holds the settings for a page comparison, and the pane that edits them.
 * The activity keeps popup models, flags, templates and the document-open settings, and lists them
 * as parameters that refer to those members. Most widgets in the pane are bound to a member
 * directly. The pane itself handles the rest: four radio buttons that stand for one popup model,
 * the report check box that enables its template button, and the button that opens the settings
 * dialog. The function at the end registers the activity.
 */
#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/OpenPGFileSettings.h"
#include "Framework/ProcessorActivity.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/Properties.h"
#include "StepKernel/Template.h"
#include "VelGenLib/PopupDataModel.h"
#include "Framework/OpenPagoraFileWindow.h"
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/BoxPopupMenu.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/HalixPopup.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/NumericEditEntries.h"
#include "PanelKitLib/PaneRadioButton.h"
#include "PanelKitLib/TemplateButton.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Localization.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIAlignLayout.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIGridLayout.h"

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

// The values equal their positions here, and the pane uses them as indexes into its radio buttons.
// A new kind has to go into both tables, the button loop and the limits used in the pane.
const int32_t sKindTable[] = {0, 1, 2, 3};
const char* const sKindDescriptions[] = {"Separated", "CMYK", "Binary", "Log", nullptr};

// The trim box is 4 and the art box 3, though they stand in the opposite order.
const int32_t sBoxTable[] = {0, 1, 2, 4, 3};
const char* const sBoxTableDescriptions[] = {"MediaBox", "CropBox", "BleedBox", "TrimBox", "ArtBox", nullptr};

// One value table serves both directions. The values start at 1, so position and value differ:
// position 2 is the value 3, "Bottom" or "Right".
const int32_t sAlignTable[] = {1, 2, 3};
const char* const sAlignVerticalDescriptions[] = {"Top", "Middle", "Bottom", nullptr};
const char* const sAlignHorizontalDescriptions[] = {"Left", "Middle", "Right", nullptr};

// Shared by the constructor and SetupDefaultsSelf, so both start from the same resolution.
constexpr int32_t kResolution = 300;

} // namespace

// Settings of the comparing step. The pane class is nested so that it can bind its widgets to the
// private members.
class DifferenceActivity : public ProcessorActivity {
public:
  // Fills the parameter list in the body, when the members it refers to exist. Every popup gets
  // its value table together with a description table in the same order.
  DifferenceActivity()
    : ProcessorActivity(FourCC("Diff"), "Difference", 0), mKind(0, sKindTable, sKindDescriptions),
      mBox(0, sBoxTable, sBoxTableDescriptions), mResolution(kResolution),
      mAlignVertical(1, sAlignTable, sAlignVerticalDescriptions),
      mAlignHorizontal(1, sAlignTable, sAlignHorizontalDescriptions),
      mOutputTemplate("<file/><pagora:separationname/>.tif", false, false),
      mReportTemplate("<file/>_Diff.pg", false, false), mOpenSettings(false)
  {
    StepKernel::ActivityParameterList& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(9, FourCC("Kind"), &mKind, "Kind"));
    parameters.push_back(new ActivityParameter(18, FourCC("Reso"), &mResolution, "Resolution"));
    parameters.push_back(new ActivityParameter(14, FourCC("DelM"), &mDeleteMatching, "DeleteMatching"));
    parameters.push_back(new ActivityParameter(14, FourCC("MkRp"), &mMakeReport, "MakeReport"));
    parameters.push_back(new ActivityParameter(9, FourCC("AliV"), &mAlignVertical, "AlignVertical"));
    parameters.push_back(new ActivityParameter(9, FourCC("AliH"), &mAlignHorizontal, "AlignHorizontal"));
    parameters.push_back(new ActivityParameter(9, FourCC("DBox"), &mBox, "Box"));
    parameters.push_back(new StepKernel::TemplateParameter(mOutputTemplate, FourCC("Tmpl"), "Template"));
    parameters.push_back(new StepKernel::TemplateParameter(mReportTemplate, FourCC("RpTm"), "ReportTemplate"));
    // The open settings add their own parameters to the same list, so they are kept with the step
    // without being named here.
    mOpenSettings.AddParameters(parameters);
    // The default of 300 lies above this lower limit, so setting it afterwards does not affect the
    // starting value.
    mResolution.SetMinimumValue(10);
  }

  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

  // A new step aligns the pages bottom right; an instance only constructed centres them.
  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    // These calls take positions, not stored values. For the kind and the box, position 0 is also
    // the value 0: "Separated" and "MediaBox".
    mKind.SetSelectionIndex(0);
    mBox.SetSelectionIndex(0);
    mResolution.SetValue(kResolution);
    mDeleteMatching = 1;
    // With this flag clear, the pane opens with the report's template button disabled.
    mMakeReport = 0;
    mAlignVertical.SetSelectionIndex(2);
    mAlignHorizontal.SetSelectionIndex(2);
    mOutputTemplate.SetupDefault();
    mReportTemplate.SetupDefault();
    mOpenSettings.SetupDefaults();
  }

private:
  class DifferenceActivityPane;

  // Edited by four radio buttons instead of a popup; the pane carries the choice over in its
  // message handler.
  VelGen::PopupDataModel mKind;
  VelGen::PopupDataModel mBox;
  StepKernel::IntegerProperty mResolution;
  int32_t mDeleteMatching = 1;
  int32_t mMakeReport = 0;
  VelGen::PopupDataModel mAlignVertical;
  VelGen::PopupDataModel mAlignHorizontal;
  StepKernel::Template mOutputTemplate;
  StepKernel::Template mReportTemplate;
  // Has its own dialog, opened from the pane's button, and its own parameters and defaults.
  OpenPGFileSettings mOpenSettings;
};

// The resolution, the page box, the alignments, the kind (four radio buttons over the kind
// popup), the delete and report flags with the report's template, the output template and the
// document-open settings dialog; every widget writes the activity at once.
class DifferenceActivity::DifferenceActivityPane : public Halix::ActivityPane {
public:
  // Builds the widgets while the localization setup is pushed, and sets the starting state of the
  // dependent controls last, since the handler acts only on later messages.
  DifferenceActivityPane(VelUI::VelUIPane* parent, DifferenceActivity& activity, const StepKernel::acteditpartyp* edit)
    : Halix::ActivityPane(parent, activity, edit), mDifference(activity)
  {
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    PushLocalizationSetup("PagoraProcessorUI");
    auto text = [this](const char* key) { return GetLocalizedStringAsUni16String(key); };
    // Two columns and rows 0 to 7. Column 0 has proportion 0, which leaves the spare width to the
    // editors in column 1.
    auto* grid = new VelUI::VelUIGridLayout(2, 8, 5, 7);
    grid->SetColumnProportion(0, 0);
    auto place = [grid](unsigned int column, unsigned int row, VelUI::VelUIPane* pane) {
      grid->SetItem(column, row, pane, kSizeHintFill, kSizeHintStandard);
    };
    place(0, 0, new Halix::Label(this, text("RESOLUTION"), GetLink(FourCC("Reso"))));
    auto* resolution = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5);
    resolution->AddItem(new Halix::IntegerEditEntry(this, activity.mResolution, GetLink(FourCC("Reso"))), 1,
                        kSizeHintFill, kSizeHintStandard);
    resolution->AddItem(new VelUI::VelUIPaneStaticText(this, 0, text("PPI"), VelUI::kTextAlignLeft), 0, kSizeHintFill,
                        kSizeHintStandard);
    grid->SetItem(1, 0, resolution);
    place(0, 1, new Halix::Label(this, text("BOX"), GetLink(FourCC("DBox"))));
    place(1, 1, new BoxPopupMenu(this, activity.mBox, GetLink(FourCC("DBox")), 0));
    place(0, 2, new Halix::Label(this, text("ALIGN_HORIZONTAL"), GetLink(FourCC("AliH"))));
    place(1, 2, new HalixPopup(this, activity.mAlignHorizontal, GetLink(FourCC("AliH"))));
    place(0, 3, new Halix::Label(this, text("ALIGN_VERTICAL"), GetLink(FourCC("AliV"))));
    place(1, 3, new HalixPopup(this, activity.mAlignVertical, GetLink(FourCC("AliV"))));
    auto* kinds = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 5, 5);
    int index = 0;
    // The order of the keys must follow sKindTable, because the position of a button is the kind
    // it stores: "TO_LOGFILE" becomes mKinds[3] and stores 3.
    for (const char* key : {"SEPARATED", "CMYK", "BINARY", "TO_LOGFILE"}) {
      mKinds[index] = new Halix::PaneRadioButton(this, text(key), GetLink(FourCC("Kind")));
      mKinds[index]->AddListener(this);
      kinds->AddItem(mKinds[index++], 0, kSizeHintFill, kSizeHintStandard);
    }
    // Spans columns 0 to 1 in row 4, so the four buttons are not squeezed into the title column;
    // the check box below does the same in row 5.
    grid->SetItemOnRange(0, 1, 4, 4, kinds);
    grid->SetItemOnRange(0, 1, 5, 5,
                         new HalixCheckBox(this, activity.mDeleteMatching, text("DELETE_MATCHING_FILES"),
                                           GetLink(FourCC("DelM"))),
                         kSizeHintFill, kSizeHintStandard);
    // Kept in a member and listened to, because the template button beside it depends on this
    // flag.
    mMakeReport = new HalixCheckBox(this, activity.mMakeReport, text("MAKE_REPORT_JOB"), GetLink(FourCC("MkRp")));
    mMakeReport->AddListener(this);
    place(0, 6, mMakeReport);
    mReportTemplate = new Halix::TemplateButton(this, activity.mReportTemplate, GetLink(FourCC("RpTm")));
    // The wrapper holds the button at its standard size at the left of the cell, where it would
    // otherwise be stretched.
    grid->SetItem(1, 6, new VelUI::VelUILeftAlignLayout(mReportTemplate, 0, kSizeHintStandard, kSizeHintStandard));
    auto* output = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5);
    output->AddItem(new Halix::Label(this, VelSys::Localization::GetString("OUTPUT", std::string(), std::string()),
                                     GetLink(FourCC("Tmpl"))),
                    0, kSizeHintFill, kSizeHintStandard);
    output->AddItem(new Halix::TemplateButton(this, activity.mOutputTemplate, GetLink(FourCC("Tmpl"))), 0,
                    kSizeHintFill, kSizeHintStandard);
    grid->SetItem(0, 7, output);
    mSettings = new VelUI::VelUIPaneButton(this, 0, text("FILE_AND_FONTS_SETTINGS"));
    mSettings->AddListener(this);
    grid->SetItem(1, 7, new VelUI::VelUILeftAlignLayout(mSettings, 0, kSizeHintStandard, kSizeHintStandard));
    SetLayout(grid);
    if (VelUI::VelUIWindow* window = GetWindow())
      window->PopLocalizationSetup();
    // Sets the state for the stored flag; later clicks are dealt with in ListenToMessageSelf.
    mReportTemplate->SetEnabled(activity.mMakeReport != 0);
    // Guards the array access: a stored kind outside 0 to 3 leaves all four buttons unselected and
    // is not changed.
    const int32_t kind = activity.mKind.GetValue();
    if (kind >= 0 && kind <= 3)
      mKinds[kind]->Select();
  }

  // Ends listening before the members are destroyed, so that no late message reaches a pane that
  // is partly gone.
  ~DifferenceActivityPane() override { StopListening(); }

  // The four radio buttons, the report check box and the settings button report here; the other
  // widgets write to their members without the pane's help.
  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override
  {
    if (message == VelSys::FourCC("pvlu")) {
      // A change of choice can concern two buttons, the one released and the one chosen. The
      // IsSelected test lets just the chosen one store its kind, so the result does not depend on
      // the order of their messages.
      for (int kind = 0; kind < 4; ++kind)
        if (sender == mKinds[kind] && mKinds[kind]->IsSelected())
          mDifference.mKind.SetSelection(kind);
    } else if (message == VelSys::FourCC("phit")) {
      // Hands over the activity's own settings object, so the dialog edits the step itself and not
      // a copy.
      if (sender == mSettings)
        EditOpenPagoraFileSettings(mDifference.mOpenSettings, mDifference);
      else if (sender == mMakeReport)
        mReportTemplate->SetEnabled(mDifference.mMakeReport != 0);
    }
    return VelUI::VelUIPane::ListenToMessageSelf(sender, message, parameter);
  }

private:
  // The activity must outlive the pane, which reads and writes it on messages.
  DifferenceActivity& mDifference;
  // Indexed by kind value, 0 to 3.
  Halix::PaneRadioButton* mKinds[4] = {nullptr, nullptr, nullptr, nullptr};
  HalixCheckBox* mMakeReport = nullptr;
  Halix::TemplateButton* mReportTemplate = nullptr;
  VelUI::VelUIPaneButton* mSettings = nullptr;
};

// Needs the complete pane class and therefore follows it.
VelUI::VelUIPane* DifferenceActivity::CreateActivityPane(VelUI::VelUIPane* parent,
                                                        const StepKernel::acteditpartyp* edit)
{
  return new DifferenceActivityPane(parent, *this, edit);
}

} // namespace PagoraProcessor

// Registers the activity with the framework from outside the namespace.
void differenceActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::DifferenceActivity>();
}
