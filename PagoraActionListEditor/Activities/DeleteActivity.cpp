/*
 * Implements the deleting step: its parameters, its defaults, the conversion of an older
 * separation setting, and an editing pane with three tabs. The parameters point at the activity's
 * members, and the pane's widgets work on the same members, so both see one state. Reading a step
 * fills the members first and then converts the older value into the popup option. In the pane,
 * messages from the popup and from two check boxes lead to UpdateButtons, which greys out the
 * controls that the current settings leave without effect. The two name lists are models owned by
 * the activity, which the pane attaches after building its tabs and detaches when it is destroyed.
 */
#include "Activities/ActivityInitializers.h"
#include "Activities/DeleteActivity.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/PositionPanes.h"
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/DynamicListPane.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/HalixPopup.h"
#include "PanelKitLib/PaneListView.h"
#include "PanelKitLib/StringViewRenderer.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/PreferenceEntry.h"
#include "StepKernel/Properties.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Localization.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Controls/VelUIPaneTabs.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIAreaLayout.h"
#include "VelUI/Models/VelUIBoxLayout.h"

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

// The table below stores the addresses of these two objects, so they must live as long as it does;
// both are static for that reason.
const StepKernel::SeparationNameProperty sSeparation;
const StepKernel::LayerNameProperty sLayer;
// Both name lists are built on this one table and differ in the code passed beside it in the
// constructor.
const VelGen::PreferenceEntry sDeleteDescriptions[] = {
  {-1, 18, &sSeparation, FourCC("SepL"), "Name"},
  {-1, 18, &sLayer, FourCC("LayL"), "LayerName"},
  {0, 5, nullptr, 0, nullptr},
};

// Runs parallel to the descriptions below: entry 1 is 'Remo' and reads "Remove". Reorder or extend
// both together. The rest of the code selects and compares by these codes, not by position.
const int32_t sDeleteSeparationTable[] = {static_cast<int32_t>(FourCC("Leav")), static_cast<int32_t>(FourCC("Remo")),
                                          static_cast<int32_t>(FourCC("Incl"))};
const char* const sDeleteSeparationDescriptions[] = {"Leave As Is", "Remove", "Only Include", nullptr};

} // namespace

// The two lists and the popup need their tables when they are built, so they are set up in the
// initialiser list; the plain flags get their values in the header.
DeleteActivity::DeleteActivity()
  : ProcessorActivity(FourCC("DelO"), "Delete", 0x80), mSeparationList(sDeleteDescriptions, FourCC("Sepn")),
    mLayerList(sDeleteDescriptions, FourCC("pnam")),
    mSeparationOption(0, sDeleteSeparationTable, sDeleteSeparationDescriptions)
{
  StepKernel::ActivityParameterList& parameters = GetParameters();
  parameters.push_back(new ActivityParameter(14, FourCC("Obje"), &mDeleteObjects, "DeleteObjects"));
  parameters.push_back(new ActivityParameter(14, FourCC("AAll"), &mApplyOnAll, "DeleteAllObjects"));
  parameters.push_back(new ActivityParameter(14, FourCC("USep"), &mUnusedSeparations, "DeleteUnusedSeparations"));
  // Receives the separation choice of older steps. It is registered beside 'SpRm', the current
  // option, and TakeSeparationsValue moves its value over there.
  parameters.push_back(new ActivityParameter(270, FourCC("Sepa"), &mSeparationsValue, "DeleteSeparations"));
  parameters.push_back(new ActivityParameter(14, FourCC("ULay"), &mUnusedLayers, "DeleteUnusedLayers"));
  parameters.push_back(new ActivityParameter(14, FourCC("NPLy"), &mNonPrintingLayers, "DeleteNonPrintingLayers"));
  parameters.push_back(new ActivityParameter(14, FourCC("DLay"), &mDeleteLayers, "DeleteLayers"));
  parameters.push_back(new ActivityParameter(18, FourCC("SepL"), &mSeparationList, "SeparationList"));
  parameters.push_back(new ActivityParameter(9, FourCC("SpRm"), &mSeparationOption, "DeleteSeparationOption"));
  parameters.push_back(new ActivityParameter(18, FourCC("LayL"), &mLayerList, "LayerList"));
  parameters.push_back(new ActivityParameter(14, FourCC("Link"), &mDeleteLinks, "DeleteLinks"));
  parameters.push_back(new ActivityParameter(14, FourCC("RDie"), &mTechnical, "Technical Separations"));
  parameters.push_back(new ActivityParameter(14, FourCC("RTra"), &mVarnish, "Varnish Separations"));
  parameters.push_back(new ActivityParameter(14, FourCC("ROPa"), &mOpaque, "Opaque Separations"));
}

DeleteActivity::~DeleteActivity() = default;

// Repeats the initial values given in the header, so a changed default has to be changed in both
// places.
void DeleteActivity::SetupDefaultsSelf(StepKernel::actdefaultpartyp*)
{
  mDeleteObjects = 1;
  mDeleteLinks = 0;
  mApplyOnAll = 1;
  mUnusedSeparations = 0;
  mUnusedLayers = 0;
  mNonPrintingLayers = 0;
  // Must be -1 here: a value of 0 or more would make the next TakeSeparationsValue replace the
  // option set below.
  mSeparationsValue = -1;
  mDeleteLayers = 0;
  mSeparationOption.SetSelection(FourCC("Leav"));
  mSeparationList.Clear();
  mLayerList.Clear();
  mTechnical = 0;
  mVarnish = 0;
  mOpaque = 0;
}

// The base class has to read first, because the conversion works on what was read. The other way
// round, mSeparationsValue would still be -1 and the older choice would not be taken over.
void DeleteActivity::ReadPropertiesFromXMLSelf(const Xml::Element* element)
{
  ProcessorActivity::ReadPropertiesFromXMLSelf(element);
  TakeSeparationsValue();
}

void DeleteActivity::TakeSeparationsValue()
{
  // A negative value means that no older choice is waiting, so the option stays as it is. This
  // also makes a second call harmless.
  if (mSeparationsValue < 0)
    return;
  // A value of 1 selects 'Remo' and 0 selects 'Leav'. 'Incl' cannot come from here, since the
  // older value has no number for it.
  mSeparationOption.SetSelection(mSeparationsValue != 0 ? FourCC("Remo") : FourCC("Leav"));
  mSeparationsValue = -1;
}

// What to delete on three tabs: objects, separations and layers. The separation list and its
// three kind flags count only when listed separations are removed or kept alone.
class DeleteActivity::DeleteActivityPane : public Halix::ActivityPane {
public:
  // The order matters: the three Create functions set the widget pointers, the lists then get
  // their models, and UpdateButtons comes last because it uses widgets from all three tabs. The
  // tab titles and the Text() calls in the helpers need the localization setup, so it is popped
  // only after the tabs are built.
  DeleteActivityPane(VelUI::VelUIPane* parent, DeleteActivity& activity, const StepKernel::acteditpartyp* edit)
    : Halix::ActivityPane(parent, activity, edit), mDelete(activity)
  {
    PushLocalizationSetup("PagoraProcessorUI");
    auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
    auto* tabs = new VelUI::VelUIPaneTabs(this, 0);
    box->AddItem(tabs, 1, VelUI::kSizeHintFill, VelUI::kSizeHintFill);
    VelUI::VelUIPaneContaining* objects = tabs->AppendTabPane(Text("OBJECTS"));
    VelUI::VelUIPaneContaining* separations = tabs->AppendTabPane(Text("SEPARATIONS"));
    VelUI::VelUIPaneContaining* layers = tabs->AppendTabPane(Text("LAYERS"));
    CreateObjectsTab(objects);
    CreateSeparationsTab(separations);
    CreateLayersTab(layers);
    mSeparationList->SetListModel(&activity.mSeparationList);
    mLayerList->SetListModel(&activity.mLayerList);
    SetLayout(box);
    if (VelUI::VelUIWindow* window = GetWindow())
      window->PopLocalizationSetup();
    UpdateButtons();
  }

  // Listening stops first, so that detaching the models cannot lead back into the handler of a
  // half-destroyed pane. The models belong to the activity and may outlive the list widgets, hence
  // the null.
  ~DeleteActivityPane() override
  {
    StopListening();
    mSeparationList->SetListModel(nullptr);
    mLayerList->SetListModel(nullptr);
  }

  // Sorts messages by kind and then by sender. The other check boxes made by CheckBox() report
  // here too, but no control depends on them, so they fall through to the base class.
  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override
  {
    if (message == FourCC("pvlu") && sender == mOption) {
      UpdateButtons();
    } else if (message == FourCC("phit") && (sender == mDeleteLayers || sender == mDeleteObjects)) {
      UpdateButtons();
    } else if (message == Halix::kDynamicListAddMessage) {
      // Gives the table name in full, because the setup pushed in the constructor has long been
      // popped when the user adds a row.
      auto text = [](const char* key) {
        return VelSys::Localization::GetString(key, "PagoraProcessorUI", std::string());
      };
      // Appends to the activity's list, which is the model of the sending widget, and not to the
      // widget itself.
      if (sender == mSeparationList)
        mDelete.mSeparationList.Append(text("DelO/wind/NEW SEPARATION"));
      else if (sender == mLayerList)
        mDelete.mLayerList.Append(text("DelO/wind/NEW LAYER"));
    }
    // Handled messages are passed on as well, so the base class sees the same traffic as without
    // this override.
    return Halix::ActivityPane::ListenToMessageSelf(sender, message, parameter);
  }

private:
  // Usable only while the constructor's localization setup is pushed; the handler above therefore
  // does its own lookup.
  Uni16String Text(const char* key) const { return GetLocalizedStringAsUni16String(key); }

  // Takes the member by reference, so the box edits the activity's flag, and adds the pane as
  // listener so that dependent controls can follow a click.
  HalixCheckBox* CheckBox(VelUI::VelUIPane* page, int32_t& member, const char* title, const char* key)
  {
    auto* box = new HalixCheckBox(page, member, Text(title), GetLink(FourCC(key)));
    box->AddListener(this);
    return box;
  }

  // Returns a list without a model; the constructor attaches one once the tabs exist. The link
  // code is that of the list's parameter, 'SepL' or 'LayL'.
  Halix::DynamicListPane* NameList(VelUI::VelUIPane* page, const char* title, const char* key)
  {
    auto* list = new Halix::DynamicListPane(page, true, GetLink(FourCC(key)));
    list->AddListener(this);
    Halix::PaneListView& view = *list->GetListView();
    view.SetNumberOfColumns(1);
    view.SetColumnSelectable(0, false); // the rows keep the user's order
    view.SetShowHeader(true);
    view.SetColumnName(0, Text(title));
    view.SetRenderer(0, new Halix::StringViewRenderer(nullptr, nullptr));
    // Asks for the height of two rows: with rows of 18 the viewport's standard height is 36.
    view.SetViewportStandardSize(0, static_cast<unsigned int>(2 * view.GetRowHeight()));
    return list;
  }

  void CreateObjectsTab(VelUI::VelUIPaneContaining* page)
  {
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
    mDeleteObjects = CheckBox(page, mDelete.mDeleteObjects, "DELETE_OBJECTS", "Obje");
    box->AddItem(mDeleteObjects, 0, kSizeHintFill, kSizeHintStandard);
    // The spacer indents the run mode under the check box it depends on; UpdateButtons disables it
    // when objects are not deleted.
    auto* runRow = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 2, 5);
    runRow->AddItem(new VelUI::VelUIAreaLayout(30, 10), 0);
    mRunMode = new RunModePane(page, mDelete.mApplyOnAll, GetLink(FourCC("AAll")));
    runRow->AddItem(mRunMode, 1, kSizeHintFill, kSizeHintStandard);
    box->AddItem(runRow, 0);
    // Made without CheckBox(), so the pane is not added as its listener; no other control depends
    // on this flag.
    mDeleteLinks = new HalixCheckBox(page, mDelete.mDeleteLinks, Text("DELETE_LINKS"), GetLink(FourCC("Link")));
    box->AddItem(mDeleteLinks, 0, kSizeHintFill, kSizeHintStandard);
    page->SetLayout(box);
  }

  void CreateSeparationsTab(VelUI::VelUIPaneContaining* page)
  {
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
    auto* optionRow = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 2, 5);
    optionRow->AddItem(new VelUI::VelUIPaneStaticText(page, 0, Text("SEPARATIONS"), VelUI::kTextAlignLeft), 0,
                       kSizeHintFill, kSizeHintStandard);
    mOption = new HalixPopup(page, mDelete.mSeparationOption, GetLink(FourCC("SpRm")));
    mOption->AddListener(this);
    optionRow->AddItem(mOption, 0, kSizeHintFill, kSizeHintStandard);
    box->AddItem(optionRow, 0);

    // This indented row groups the controls that UpdateButtons switches with the popup: the three
    // kind boxes and the name list.
    auto* listRow = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 2, 5);
    listRow->AddItem(new VelUI::VelUIAreaLayout(20, 1), 0);
    auto* kinds = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
    mTechnical = CheckBox(page, mDelete.mTechnical, "TECHNICAL SEPARATIONS", "RDie");
    mVarnish = CheckBox(page, mDelete.mVarnish, "VARNISH SEPARATIONS", "RTra");
    mOpaque = CheckBox(page, mDelete.mOpaque, "OPAQUE SEPARATIONS", "ROPa");
    for (HalixCheckBox* kind : {mTechnical, mVarnish, mOpaque})
      kinds->AddItem(kind, 0, kSizeHintFill, kSizeHintStandard);
    kinds->AddItem(new VelUI::VelUIAreaLayout(2, 3), 0);
    auto* listBox = new VelUI::VelUIBoxLayout(VelUI::kVertical, 0, 5);
    mSeparationList = NameList(page, "SEPARATIONS", "SepL");
    listBox->AddItem(mSeparationList, 1, kSizeHintFill, kSizeHintFill);
    kinds->AddItem(listBox, 1);
    listRow->AddItem(kinds, 1);
    box->AddItem(listRow, 1);

    // Stays outside the indented row, as it can be used whatever the popup says.
    mUnusedSeparations = CheckBox(page, mDelete.mUnusedSeparations, "DELETE_UNUSED_SEPARATIONS", "USep");
    box->AddItem(mUnusedSeparations, 0, kSizeHintFill, kSizeHintStandard);
    page->SetLayout(box);
  }

  // The first check box governs the name list alone; the two boxes below the list are independent
  // of it.
  void CreateLayersTab(VelUI::VelUIPaneContaining* page)
  {
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
    mDeleteLayers = CheckBox(page, mDelete.mDeleteLayers, "DELETE_LAYERS", "DLay");
    box->AddItem(mDeleteLayers, 0, kSizeHintFill, kSizeHintStandard);
    mLayerList = NameList(page, "LAYERS", "LayL");
    box->AddItem(mLayerList, 1, kSizeHintFill, kSizeHintFill);
    mUnusedLayers = CheckBox(page, mDelete.mUnusedLayers, "DELETE_UNUSED_LAYERS", "ULay");
    box->AddItem(mUnusedLayers, 0, kSizeHintFill, kSizeHintStandard);
    mNonPrintingLayers = CheckBox(page, mDelete.mNonPrintingLayers, "DELETE_NONPRINTING_LAYERS", "NPLy");
    box->AddItem(mNonPrintingLayers, 0, kSizeHintFill, kSizeHintStandard);
    page->SetLayout(box);
  }

  // Reads the activity's members and not the widgets, so it relies on a widget having stored its
  // new value before its message arrives. It changes nothing but the enabled state: names and
  // flags behind a greyed control are kept and return when it is enabled again.
  void UpdateButtons()
  {
    mRunMode->SetEnabled(mDelete.mDeleteObjects != 0);
    // True for 'Remo' and 'Incl' alike, since both options work with the listed names.
    const bool listed = mDelete.mSeparationOption.GetValue() != static_cast<int32_t>(FourCC("Leav"));
    // The casts give the list one element type; DynamicListPane and HalixCheckBox pointers could
    // not be deduced together.
    for (VelUI::VelUIPane* pane : {static_cast<VelUI::VelUIPane*>(mSeparationList),
                                   static_cast<VelUI::VelUIPane*>(mTechnical), static_cast<VelUI::VelUIPane*>(mVarnish),
                                   static_cast<VelUI::VelUIPane*>(mOpaque)})
      pane->SetEnabled(listed);
    mLayerList->SetEnabled(mDelete.mDeleteLayers != 0);
  }

  // Refers to the activity being edited, which must outlive the pane because the destructor and
  // the handler still use it.
  DeleteActivity& mDelete;
  // These pointers start null and are set by the Create functions; UpdateButtons may not run
  // before that.
  Halix::DynamicListPane* mSeparationList = nullptr;
  HalixCheckBox* mUnusedSeparations = nullptr;
  HalixCheckBox* mTechnical = nullptr;
  HalixCheckBox* mVarnish = nullptr;
  HalixCheckBox* mOpaque = nullptr;
  HalixPopup* mOption = nullptr;
  Halix::DynamicListPane* mLayerList = nullptr;
  HalixCheckBox* mUnusedLayers = nullptr;
  HalixCheckBox* mNonPrintingLayers = nullptr;
  HalixCheckBox* mDeleteLayers = nullptr;
  HalixCheckBox* mDeleteObjects = nullptr;
  HalixCheckBox* mDeleteLinks = nullptr;
  RunModePane* mRunMode = nullptr;
};

// Placed after the pane class, whose complete definition new requires.
VelUI::VelUIPane* DeleteActivity::CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit)
{
  return new DeleteActivityPane(parent, *this, edit);
}

} // namespace PagoraProcessor

// Makes the activity known to the framework; it lies outside the namespace, so the class is named
// in full.
void DeleteActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::DeleteActivity>();
}
