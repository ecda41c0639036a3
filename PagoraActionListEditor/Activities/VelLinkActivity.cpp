/*
 * Defines and registers the step that fills a document from a data file, together with its two-tab
 * editing pane. The step owns the settings and exposes them through its parameter list; the pane's
 * controls are built on references to those same members. Choices that have no control bound to
 * them, and the enabling of dependent controls, are handled by the pane's message listener. The
 * pane first builds its controls, then registers as listener, and last brings the enabled and
 * selected states in line with the stored values.
 */
#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/OpenPGFileSettings.h"
#include "Framework/ProcessorActivity.h"
#include "Framework/VelLinkParameters.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/Properties.h"
#include "StepKernel/Template.h"
#include "VelGenLib/PopupDataModel.h"
#include "Framework/OpenPagoraFileWindow.h"
#include "Framework/VelLinkPanes.h"
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/HalixPopup.h"
#include "PanelKitLib/HalixRemoteEditPath.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/NumericEditEntries.h"
#include "PanelKitLib/PaneRadioButton.h"
#include "PanelKitLib/PaneStaticText.h"
#include "PanelKitLib/TemplateButton.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Localization.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIPaneGroups.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Controls/VelUIPaneTabs.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIAlignLayout.h"
#include "VelUI/Models/VelUIAreaLayout.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIGridLayout.h"

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

// The codes and the names below match by position: "fils" is "Files" and "lyrs" is "Layers". The
// names end with a nullptr and the codes do not, so a new choice goes at the same index in both,
// before that nullptr.
const int32_t sSaveAsTypes[] = {static_cast<int32_t>(FourCC("fils")), static_cast<int32_t>(FourCC("lyrs"))};
const char* const sSaveAsTypeDescriptions[] = {"Files", "Layers", nullptr};

} // namespace

// Fills a document with the records of a data file and saves the result.
class VelLinkActivity : public ProcessorActivity {
public:
  // Sets the starting values and then lists the parameters in order: the layout ones, this step's
  // own, those of the file settings, and the unit last. The four-character codes used here are
  // repeated as links in the pane, so a code changed here must be changed there too.
  VelLinkActivity()
    : ProcessorActivity(FourCC("VLnk"), "VelLink", 0), mOpenSettings(false),
      mLayerNameTemplate("<file/>_#<pagora:versioningname/>", false), mPreviewResolution(72),
      mSaveRecordsAs(0, sSaveAsTypes, sSaveAsTypeDescriptions),
      mTemplate("<file/>_<pagora:versioningname/>.pg", false, false)
  {
    // Resolutions have a lower bound of 10; the starting and default value of 72 lies above it.
    mPreviewResolution.SetMinimumValue(10);
    VelLinkParameters& link = mParameters;
    StepKernel::ActivityParameterList& parameters = GetParameters();
    // The member's type is deduced, so one helper serves plain integers, properties and choice
    // models alike. The type number is not checked against the member, so the two must be chosen
    // together.
    auto add = [&parameters](uint16_t type, const char* key, auto* member, const char* name) {
      parameters.push_back(new ActivityParameter(type, FourCC(key), member, name));
    };
    using Property = StepKernel::BasicActionPreference;
    link.AddLayoutParameters(parameters);
    parameters.push_back(new StepKernel::TemplateParameter(mTemplate, FourCC("Tmpl"), "Template"));
    parameters.push_back(new StepKernel::TemplateParameter(mLayerNameTemplate, FourCC("LNam"), "LayerNameTemplate"));
    add(14, "SvPr", &mSavePreferences, "SavePreferences");
    add(14, "SRGB", &mPreview, "SavePreview");
    // The cast passes the address as that of the base class. Without it the helper would deduce
    // the derived type and hand that pointer on instead.
    add(18, "Reso", static_cast<Property*>(&mPreviewResolution), "SavePreviewResolution");
    add(9, "SavA", &mSaveRecordsAs, "SaveRecordsAs");
    add(18, "File", static_cast<Property*>(&mFileWithLinks), "PagoraFileWithLinks");
    mOpenSettings.AddParameters(parameters);
    // The unit lives in the link parameters but is added here separately, after the file settings,
    // rather than with the layout parameters above.
    add(9, "VLUn", static_cast<StepKernel::ChoiceModel*>(&link.mUnit), "Unit");
  }

  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

  // Resets every setting of the step, the nested settings objects through their own default
  // methods. A new member needs a line here as well as an initializer, or a reset would leave its
  // old value standing.
  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    // Set before the call below, so the link parameters fill in their defaults with the direction
    // already true.
    mParameters.mDirection.SetValue(true);
    mParameters.SetupDefaults();
    mPreview = 0;
    mPreviewResolution.SetValue(72);
    mSavePreferences = 1;
    // Selects by code and not by position, so the default stays "Files" if the table is reordered.
    mSaveRecordsAs.SetSelection(FourCC("fils"));
    mOpenSettings.SetupDefaults();
    mTemplate.SetupDefault();
    mLayerNameTemplate.SetupDefault();
    // No document with links is chosen by default, so the property is cleared instead of given a
    // path.
    mFileWithLinks.Reset();
  }

private:
  class VelLinkActivityPane;

  // Members are initialized in this order, whatever the order in the constructor's list; keep both
  // in step when adding one.
  VelLinkParameters mParameters;
  OpenPGFileSettings mOpenSettings;
  StepKernel::NameTemplate mLayerNameTemplate;
  int32_t mPreview = 0;
  StepKernel::IntegerProperty mPreviewResolution;
  VelGen::PopupDataModel mSaveRecordsAs;
  StepKernel::Template mTemplate;
  StepKernel::FileProperty mFileWithLinks;
  int32_t mSavePreferences = 1;
};

// The data-file layout on one tab; where the document with the links comes from, the books, the
// unit and how the merged result is saved on the other.
class VelLinkActivity::VelLinkActivityPane : public Halix::ActivityPane {
public:
  // Builds both tabs from the inside out: controls go into rows or grids, those into groups, and
  // the groups into the tab's box. Each control is created with the tab or group it is shown in as
  // its parent, so moving one to another group means changing the parent as well as the layout
  // call.
  VelLinkActivityPane(VelUI::VelUIPane* parent, VelLinkActivity& activity, const StepKernel::acteditpartyp* edit)
    : Halix::ActivityPane(parent, activity, edit), mLinkActivity(activity)
  {
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    // Must come before the text lookups below, which pass a key but no table name; the matching
    // pop follows once the layout is set.
    PushLocalizationSetup("PagoraProcessorUI");
    auto text = [this](const char* key) { return GetLocalizedStringAsUni16String(key); };
    auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
    auto* tabs = new VelUI::VelUIPaneTabs(this, 0);
    VelUI::VelUIPaneContaining* database = tabs->AppendTabPane(text("DATABASE"));
    VelUI::VelUIPaneContaining* more = tabs->AppendTabPane(text("MORE_SETTINGS"));
    box->AddItem(tabs, 1, kSizeHintFill, kSizeHintFill);

    auto* databaseBox = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
    // The database pane works on the step's own link parameters, as do the resources pane and the
    // unit popup on the other tab, so all three edit one object.
    mDatabase = new VelLinkParametersPane(database, activity.mParameters, activity, false);
    databaseBox->AddItem(mDatabase, 0, kSizeHintFill, kSizeHintStandard);
    database->SetLayout(databaseBox);

    auto* moreBox = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
    auto* templateGroup = new VelUI::VelUIPaneLabelledGroup(more, 0, text("TEMPLATE"));
    auto* fileRow = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 5, 5);
    fileRow->AddItem(new Halix::PaneStaticText(templateGroup, text("PAGORA_FILE"), GetLink(FourCC("File"))), 0,
                     kSizeHintFill, kSizeHintStandard);
    // Bound to the step's file property by reference, so the listener below needs no branch for
    // it.
    auto* file = new HalixRemoteEditPath(templateGroup, activity.mFileWithLinks, GetLink(FourCC("File")), kSelectFile);
    file->SetPathFormat(VelUI::VelUIPaneStaticPath::kFormatName);
    file->SetMessage(VelSys::Localization::GetString("SELECT PARAMETER FILE", "PagoraProcessorUI", std::string()));
    fileRow->AddItem(file, 1, kSizeHintFill, kSizeHintStandard);
    templateGroup->SetLayout(fileRow);
    moreBox->AddItem(templateGroup, 0, kSizeHintFill, kSizeHintStandard);

    auto* resourcesGroup = new VelUI::VelUIPaneLabelledGroup(more, 0, text("ADDITIONAL_RESOURCES"));
    auto* resourcesBox = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
    resourcesBox->AddItem(new VelLinkResourcesPane(resourcesGroup, activity.mParameters, activity), 0, kSizeHintFill,
                          kSizeHintStandard);
    resourcesGroup->SetLayout(resourcesBox);
    moreBox->AddItem(resourcesGroup, 0, kSizeHintFill, kSizeHintStandard);

    auto* unitRow = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 5, 5);
    unitRow->AddItem(new Halix::Label(more, text("UNITS"), GetLink(FourCC("VLUn"))), 0, kSizeHintFill,
                     kSizeHintStandard);
    mUnit = new HalixPopup(more, activity.mParameters.mUnit, GetLink(FourCC("VLUn")));
    unitRow->AddItem(mUnit, 0, kSizeHintFill, kSizeHintStandard);
    mFileSettings = new VelUI::VelUIPaneButton(more, 0, text("FILE_AND_FONTS_SETTINGS"));
    unitRow->AddItem(mFileSettings, 0, kSizeHintFill, kSizeHintStandard);
    moreBox->AddItem(unitRow, 0);

    auto* saveGroup = new VelUI::VelUIPaneLabelledGroup(more, 0, text("SAVE_PAGORA"));
    // The columns of the first row are the preview check box, a spacer, the resolution label, its
    // number field and the PPI text. The field's column 3 alone has a proportion of 1, the others
    // 0. The second row holds the output name.
    auto* saveGrid = new VelUI::VelUIGridLayout(5, 2, 5, 5);
    for (unsigned int column = 0; column < 5; ++column)
      saveGrid->SetColumnProportion(column, column == 3 ? 1 : 0);
    mPreview = new HalixCheckBox(saveGroup, activity.mPreview, text("WITH_PREVIEW"), GetLink(FourCC("SRGB")));
    saveGrid->SetItem(0, 0, mPreview, kSizeHintFill, kSizeHintStandard);
    saveGrid->SetItem(1, 0, new VelUI::VelUIAreaLayout(30, 2));
    saveGrid->SetItem(2, 0, new Halix::PaneStaticText(saveGroup, text("RESOLUTION"), GetLink(FourCC("Reso"))),
                      kSizeHintFill, kSizeHintStandard);
    mResolution = new Halix::IntegerEditEntry(saveGroup, activity.mPreviewResolution, GetLink(FourCC("Reso")));
    saveGrid->SetItem(3, 0, mResolution, kSizeHintFill, kSizeHintStandard);
    saveGrid->SetItem(4, 0, new VelUI::VelUIPaneStaticText(saveGroup, 0, text("PPI"), VelUI::kTextAlignLeft),
                      kSizeHintFill, kSizeHintStandard);
    auto* outputRow = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5);
    outputRow->AddItem(
      new Halix::Label(saveGroup, VelSys::Localization::GetString("OUTPUT", std::string(), std::string()),
                       GetLink(FourCC("Tmpl"))),
      0, kSizeHintFill, kSizeHintStandard);
    outputRow->AddItem(new Halix::TemplateButton(saveGroup, activity.mTemplate, GetLink(FourCC("Tmpl"))), 0,
                       kSizeHintFill, kSizeHintStandard);
    // The range gives first and last column, then first and last row: columns 0 to 1 of row 1. The
    // output row thus spans the check box and spacer columns instead of widening the first one.
    saveGrid->SetItemOnRange(0, 1, 1, 1, new VelUI::VelUIAlignLayout(outputRow, VelUI::kAlignLeft, 0));
    saveGroup->SetLayout(saveGrid);
    moreBox->AddItem(saveGroup, 0, kSizeHintFill, kSizeHintStandard);

    auto* recordsGroup = new VelUI::VelUIPaneLabelledGroup(more, 0, text("SAVE_RECORDS"));
    auto* recordsGrid = new VelUI::VelUIGridLayout(3, 2, 5, 5);
    recordsGrid->SetItem(0, 0, new Halix::PaneStaticText(recordsGroup, text("SAVE_IN_MULTIPLE"), GetLink(FourCC("SavA"))),
                         kSizeHintFill, kSizeHintStandard);
    // The radio buttons are given a link but no reference to the stored choice. Their state is
    // therefore set at the end of this constructor and written back by the listener.
    mFiles = new Halix::PaneRadioButton(recordsGroup, text("FILES"), GetLink(FourCC("SavA")));
    mLayers = new Halix::PaneRadioButton(recordsGroup, text("LAYERS"), GetLink(FourCC("SavA")));
    recordsGrid->SetItem(1, 0, mFiles, kSizeHintFill, kSizeHintStandard);
    recordsGrid->SetItem(2, 0, mLayers, kSizeHintFill, kSizeHintStandard);
    auto* layerRow = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5);
    layerRow->AddItem(new Halix::Label(recordsGroup, text("LAYER_NAME"), GetLink(FourCC("LNam"))), 0, kSizeHintFill,
                      kSizeHintStandard);
    // The label is set on the step's template itself, before the button that edits it is created.
    activity.mLayerNameTemplate.SetNameLabel(text("LAYER_NAME"));
    mLayerName = new Halix::TemplateButton(recordsGroup, activity.mLayerNameTemplate, GetLink(FourCC("LNam")));
    layerRow->AddItem(mLayerName, 0, kSizeHintFill, kSizeHintStandard);
    // Column 2 of row 1 puts the layer name directly under the Layers button, the choice it
    // depends on.
    recordsGrid->SetItem(2, 1, layerRow);
    recordsGroup->SetLayout(recordsGrid);
    moreBox->AddItem(recordsGroup, 0, kSizeHintFill, kSizeHintStandard);
    more->SetLayout(moreBox);
    // Tabs count from 0 in the order they were appended, so the pane opens on the second one, the
    // additional settings.
    tabs->SetActiveTab(1);
    SetLayout(box);
    if (VelUI::VelUIWindow* window = GetWindow())
      window->PopLocalizationSetup();

    // The casts give the list one element type, which the differing control classes would not
    // allow by themselves. The unit popup and the layer name button are listened to as well,
    // though the listener has no branch of its own for them and passes their messages to the base
    // class.
    for (VelUI::VelUIPane* pane : {static_cast<VelUI::VelUIPane*>(mUnit), static_cast<VelUI::VelUIPane*>(mFileSettings),
                                   static_cast<VelUI::VelUIPane*>(mPreview), static_cast<VelUI::VelUIPane*>(mResolution),
                                   static_cast<VelUI::VelUIPane*>(mFiles), static_cast<VelUI::VelUIPane*>(mLayers),
                                   static_cast<VelUI::VelUIPane*>(mLayerName)})
      pane->AddListener(this);

    mDatabase->SetupParameters();
    // The listener applies this same rule when the check box changes; here it is applied once for
    // the stored value. A change to the rule belongs in both places.
    mResolution->SetEnabled(activity.mPreview != 0);
    const bool layers = activity.mSaveRecordsAs.GetValue() == static_cast<int32_t>(FourCC("lyrs"));
    // A stored choice that is neither shows neither selected.
    if (!activity.mSaveRecordsAs.HasUnlistedValue())
      (layers ? mLayers : mFiles)->Select();
    // With an unlisted stored choice the flag is false, so the layer name is disabled while both
    // buttons stay unselected.
    mLayerName->SetEnabled(layers);
  }

  // Stops listening while the object is still whole. Once this body ends, its members go and a
  // message would no longer reach this class's override.
  ~VelLinkActivityPane() override { StopListening(); }

  // Reacts to the "phit" message of the controls it knows and then hands every message on to the
  // base class, whose result it returns.
  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override
  {
    if (message == FourCC("phit")) {
      if (sender == mFileSettings) {
        // Edits the step's file settings directly, so nothing has to be copied back afterwards.
        EditOpenPagoraFileSettings(mLinkActivity.mOpenSettings, mLinkActivity);
      } else if (sender == mPreview) {
        // Reads the step's flag and not the check box, so it relies on the box having stored its
        // new state before this message is sent.
        mResolution->SetEnabled(mLinkActivity.mPreview != 0);
      } else if (sender == mFiles || sender == mLayers) {
        // One button is enough to tell the choice. After a click on Layers, Files is not selected,
        // so the flag is true, "lyrs" is stored and the layer name is enabled; a click on Files
        // gives false, "fils" and a disabled name.
        const bool layers = !mFiles->IsSelected();
        mLinkActivity.mSaveRecordsAs.SetSelection(FourCC(layers ? "lyrs" : "fils"));
        mLayerName->SetEnabled(layers);
      }
    }
    return Halix::ActivityPane::ListenToMessageSelf(sender, message, parameter);
  }

private:
  // Held by reference, as are the members the controls edit, so the step must outlive its pane.
  VelLinkActivity& mLinkActivity;
  // These pointers are kept for the listener and the final setup; this class does not delete the
  // controls through them.
  VelLinkParametersPane* mDatabase = nullptr;
  HalixPopup* mUnit = nullptr;
  VelUI::VelUIPaneButton* mFileSettings = nullptr;
  HalixCheckBox* mPreview = nullptr;
  Halix::IntegerEditEntry* mResolution = nullptr;
  Halix::PaneRadioButton* mFiles = nullptr;
  Halix::PaneRadioButton* mLayers = nullptr;
  Halix::TemplateButton* mLayerName = nullptr;
};

// Defined after the pane class because creating the pane needs its complete type; the step's class
// merely declares it.
VelUI::VelUIPane* VelLinkActivity::CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit)
{
  return new VelLinkActivityPane(parent, *this, edit);
}

} // namespace PagoraProcessor

void VelLinkActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::VelLinkActivity>();
}
