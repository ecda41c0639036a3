/*
 * Sets up a step that refreshes linked data from one record of a data file, with extra key values,
 * a unit and settings for opening files. The activity owns the stored parameters, while the pane
 * shows the extra key values as rows of a list model. Rows are read from the stored list when the
 * pane is built, changed through string convertors that sit between the models and the edit
 * fields, and written back as a whole on commit. The database pane has its own commit, which the
 * pane's commit calls last. The file settings are edited in a separate window that is given the
 * activity's settings directly.
 */
#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/OpenPGFileSettings.h"
#include "Framework/ProcessorActivity.h"
#include "Framework/VelLinkParameters.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/ListProperty.h"
#include "StepKernel/PreferenceEntry.h"
#include "Framework/OpenPagoraFileWindow.h"
#include "Framework/VelLinkPanes.h"
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/DynamicListPane.h"
#include "PanelKitLib/HalixPopup.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/PaneListView.h"
#include "PanelKitLib/TemplateButton.h"
#include "ProcessorSetupUI/Private/Source/SmartNames.h"
#include "VelSys/FourCharCode.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIPaneGroups.h"
#include "VelUI/Controls/VelUIPaneListViewFrame.h"
#include "VelUI/Controls/VelUIPaneTabs.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIAlignLayout.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIDefaultListModel.h"
#include "VelUI/Models/VelUIModel.h"
#include "VelUI/Models/VelUIModelRenderers.h"
#include "VelUI/Models/VelUIStringConvertor.h"

#include <string>

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

// The extra key values: records of UTF-8 texts, the value in the internal smart-name form.
const VelGen::PreferenceEntry sUpdateVelLinkDescriptions[] = {
  {-1, 7, nullptr, FourCC("PKey"), "ParameterKey"},
  {-1, 7, nullptr, FourCC("PVal"), "ParameterValue"},
  {0, 5, nullptr, 0, nullptr},
};

// These two codes name the fields of a stored record and also tell a PropertyStringConvertor which
// text of a row it serves. They must match the codes in the table above.
constexpr uint32_t kKey = FourCC("PKey");
constexpr uint32_t kValue = FourCC("PVal");

// One row of the extra key values while the pane is shown: UTF-8 texts, the value in the
// internal smart-name form.
class VelLinkParameterModel : public VelUI::VelUIModel {
public:
  // Takes both texts by value and moves them in. The item id stays 0 unless the reader of the
  // stored list sets it afterwards.
  VelLinkParameterModel(std::string key, std::string value) : mKey(std::move(key)), mValue(std::move(value)) {}
  std::string mKey;
  std::string mValue;
  uint64_t mItemId = 0; // the stored item the row was read as; 0 for a row added
};

// The key or the value of a row, unconverted.
class PropertyStringConvertor : public VelUI::VelUIStringConvertor {
public:
  // The field is either kKey or kValue; GetString and SetString treat whatever is not kKey as the
  // value.
  explicit PropertyStringConvertor(uint32_t field) : mField(field) {}
  Uni16String GetString(const VelUI::VelUIModel& model) const override
  {
    // The convertor gets its model through the general base class, so the type is checked; a
    // foreign model gives an empty text and ignores writes.
    const auto* row = dynamic_cast<const VelLinkParameterModel*>(&model);
    if (row == nullptr)
      return Uni16String();
    return VelSys::Core::CreateUni16StringFromUTF8String(mField == kKey ? row->mKey : row->mValue);
  }
  void SetString(VelUI::VelUIModel& model, const Uni16String& text) override
  {
    auto* row = dynamic_cast<VelLinkParameterModel*>(&model);
    if (row == nullptr)
      return;
    (mField == kKey ? row->mKey : row->mValue) = VelSys::UTF8FromUni16String(text);
    // Tells listeners of the row about the new text, so that other views of the same value, such
    // as the template button beside the field, can follow.
    row->NotifyModelChanged();
  }

private:
  uint32_t mField;
};

// The same, showing smart names in their display form and storing them in the internal one.
class SmartNameConvertor : public PropertyStringConvertor {
public:
  using PropertyStringConvertor::PropertyStringConvertor;
  // Reads the raw text through the base class and converts it only for display; the row itself
  // keeps the internal form.
  Uni16String GetString(const VelUI::VelUIModel& model) const override
  {
    return gSmartNamesDB.ConvertFromInternalRepresentation(PropertyStringConvertor::GetString(model));
  }
  // The reverse path: the typed text is converted first, and the base class then stores it and
  // sends the notification. Skipping the conversion would put display names into the stored
  // records.
  void SetString(VelUI::VelUIModel& model, const Uni16String& text) override
  {
    PropertyStringConvertor::SetString(model, gSmartNamesDB.ConvertToInternalRepresentation(text));
  }
};

// The template button of a row edits the stored value text, unconverted.
class UpdateVelLinkTemplateButtonRenderer : public Halix::TemplateButtonRenderer {
public:
  UpdateVelLinkTemplateButtonRenderer() : Halix::TemplateButtonRenderer(2, false, nullptr) {}
  // Gives the button a convertor for the value field before the base class updates the pane, so
  // that the base update already works with it. A pane that has no sub pane yet, or whose first
  // one is not a template button, goes straight to the base class.
  void UpdatePane(VelUI::VelUIPane& pane, VelUI::VelUIModel* model, const Options& options) override
  {
    if (pane.GetNrSubPanes() > 0) {
      if (auto* button = dynamic_cast<Halix::TemplateButton*>(pane.GetSubPane(0)))
        button->SetConvertor(new PropertyStringConvertor(kValue));
    }
    Halix::TemplateButtonRenderer::UpdatePane(pane, model, options);
  }
};

} // namespace

// Refreshes the linked data of a document from one record of a data file.
class UpdateVelLinkActivity : public ProcessorActivity {
public:
  // Lists the parameters of three sources in one sequence: the data file layout, the file opening
  // settings and this step's own values.
  UpdateVelLinkActivity()
    : ProcessorActivity(FourCC("ULnk"), "UpdateVelLink", 0), mOpenSettings(false),
      mExtraKeyValues(sUpdateVelLinkDescriptions)
  {
    // The ink books are switched off before the settings add their parameters further down.
    mOpenSettings.mInkBooks.SetActive(false);
    VelLinkParameters& link = mParameters;
    StepKernel::ActivityParameterList& parameters = GetParameters();
    // The member type is deduced, so one helper serves several kinds of parameter. The casts in
    // the calls fix which base class pointer is passed on, which can matter because a base part
    // need not start at the same address as the whole object.
    auto add = [&parameters](uint16_t type, const char* key, auto* member, const char* name) {
      parameters.push_back(new ActivityParameter(type, FourCC(key), member, name));
    };
    using Property = StepKernel::BasicActionPreference;
    link.AddLayoutParameters(parameters);
    add(18, "SlRc", static_cast<Property*>(&link.mSelectedRecord), "SelectedRecord");
    mOpenSettings.AddParameters(parameters);
    add(9, "VLUn", static_cast<StepKernel::ChoiceModel*>(&link.mUnit), "Unit");
    add(18, "ExKV", static_cast<Property*>(&mExtraKeyValues), "ExtraKeyValues");
  }

  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

  // The direction keeps its value.
  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    // Set apart from the call below, which covers the shared link parameters; the record number
    // starts at 0.
    mParameters.mSelectedRecord.SetValue(0);
    mParameters.SetupDefaults();
    // Empties the extra key values; the commit in the pane uses the same call before it fills the
    // list anew.
    mExtraKeyValues.Reinitialise();
    mOpenSettings.SetupDefaults();
  }

private:
  class UpdateVelLinkActivityPane;

  VelLinkParameters mParameters;
  OpenPGFileSettings mOpenSettings;
  // Described by the static table above, which lives as long as the program and so outlasts each
  // activity.
  StepKernel::ListProperty mExtraKeyValues;
};

// The data-file layout with the record number on one tab; the books, the extra key values and
// the unit on the other. The key values are edited in a copy that the commit stores.
class UpdateVelLinkActivity::UpdateVelLinkActivityPane : public Halix::ActivityPane {
public:
  // Works in three stages: build both tabs, then load the values, and only then start listening,
  // so that filling the controls causes no handling here.
  UpdateVelLinkActivityPane(VelUI::VelUIPane* parent, UpdateVelLinkActivity& activity,
                            const StepKernel::acteditpartyp* edit)
    : Halix::ActivityPane(parent, activity, edit), mLinkActivity(activity)
  {
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    // The keys are the merge step's.
    VelUI::VelUIWindow* window = GetWindow();
    // The setup is pushed on the window itself, so push and pop are both skipped when there is
    // none. The two checks must stay in step, or the window's setups would get out of balance.
    if (window != nullptr)
      window->PushLocalizationSetup(FourCC("VLnk"), "PagoraProcessorUI");
    auto text = [this](const char* key) { return GetLocalizedStringAsUni16String(key); };
    auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
    auto* tabs = new VelUI::VelUIPaneTabs(this, 0);
    VelUI::VelUIPaneContaining* database = tabs->AppendTabPane(text("DATABASE"));
    VelUI::VelUIPaneContaining* more = tabs->AppendTabPane(text("MORE_SETTINGS"));
    box->AddItem(tabs, 1, kSizeHintFill, kSizeHintFill);

    auto* databaseBox = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
    // Kept in a member because it is loaded after the layout is done and committed together with
    // this pane.
    mDatabase = new VelLinkParametersPane(database, activity.mParameters, activity, true);
    databaseBox->AddItem(mDatabase, 0, kSizeHintFill, kSizeHintStandard);
    database->SetLayout(databaseBox);

    auto* moreBox = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
    auto* resourcesGroup = new VelUI::VelUIPaneLabelledGroup(more, 0, text("ADDITIONAL_RESOURCES"));
    auto* resourcesBox = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
    resourcesBox->AddItem(new VelLinkResourcesPane(resourcesGroup, activity.mParameters, activity), 0, kSizeHintFill,
                          kSizeHintStandard);
    resourcesGroup->SetLayout(resourcesBox);
    moreBox->AddItem(resourcesGroup, 0, kSizeHintFill, kSizeHintStandard);

    auto* keysGroup = new VelUI::VelUIPaneLabelledGroup(more, 0, text("ADDITIONAL_KEY_VALUES"));
    // The list control reports its add request as a message; the pane then appends the row to
    // mRows itself.
    mKeyValues = new Halix::DynamicListPane(keysGroup, true, GetLink(FourCC("ExKV")));
    Halix::PaneListView& view = *mKeyValues->GetListView();
    view.SetInnerDragAndDropEnabled(true);
    view.SetAcceptDrops(true);
    // Column 0 holds the key, column 1 the value and column 2 the template button. With
    // proportions 1, 3 and 0, spare width goes one quarter to the key and three quarters to the
    // value, and none to the button.
    view.SetNumberOfColumns(3);
    view.SetColumnProportion(0, 1);
    view.SetColumnProportion(1, 3);
    view.SetColumnProportion(2, 0);
    view.SetColumnName(0, text("KEY"));
    view.SetColumnName(1, text("VALUE"));
    view.SetShowHeader(true);
    // Keys are plain text and are shown as stored, whereas values pass through the smart name
    // conversion in the next column.
    view.SetRenderer(0, new VelUI::VelUIEditEntryRenderer(new PropertyStringConvertor(kKey), nullptr));
    view.SetRenderer(1, new VelUI::VelUIEditEntryRenderer(new SmartNameConvertor(kValue), nullptr));
    view.SetRenderer(2, new UpdateVelLinkTemplateButtonRenderer);
    // Asks for a height of four rows as the standard size; the list can still grow, since it is
    // added to its box with a stretch of 1.
    view.SetViewportStandardSize(0, static_cast<unsigned int>(4 * view.GetRowHeight()));
    auto* keysBox = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
    keysBox->AddItem(mKeyValues, 1, kSizeHintFill, kSizeHintFill);
    keysGroup->SetLayout(keysBox);
    moreBox->AddItem(keysGroup, 1, kSizeHintFill, kSizeHintFill);

    auto* unitRow = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 5, 5);
    unitRow->AddItem(new Halix::Label(more, text("UNITS"), GetLink(FourCC("VLUn"))), 0, kSizeHintFill,
                     kSizeHintStandard);
    unitRow->AddItem(new HalixPopup(more, activity.mParameters.mUnit, GetLink(FourCC("VLUn"))), 0, kSizeHintFill,
                     kSizeHintStandard);
    mFileSettings = new VelUI::VelUIPaneButton(more, 0, text("FILE_AND_FONTS_SETTINGS"));
    unitRow->AddItem(new VelUI::VelUIAlignLayout(mFileSettings, VelUI::kAlignLeft, 0, kSizeHintStandard,
                                                 kSizeHintStandard),
                     0);
    moreBox->AddItem(unitRow, 0);
    more->SetLayout(moreBox);
    tabs->SetActiveTab(1);
    SetLayout(box);
    if (window != nullptr)
      window->PopLocalizationSetup();

    mDatabase->SetupParameters();
    const StepKernel::ListProperty& stored = activity.mExtraKeyValues;
    // Stored items count from 1, unlike the rows of mRows, which count from 0 in the commit. A
    // record that lacks the key or the value gives an empty text instead of being dropped, so the
    // number of rows equals the number of stored items.
    for (int32_t i = 1; i <= stored.CountItems(); ++i) {
      const PWSRecord record(*stored.GetItem(i));
      const PWSDatum* key = record.GetKey(kKey);
      const PWSDatum* value = record.GetKey(kValue);
      auto* row = new VelLinkParameterModel(key != nullptr ? key->GetString() : std::string(),
                                            value != nullptr ? value->GetString() : std::string());
      // Keeps the identity of the stored item, so that the commit can write the edited row back
      // under the same id.
      row->mItemId = record.GetItemId();
      mRows.PushBackItem(row);
    }
    // Attached once all rows are in, so the list starts with the complete model.
    mKeyValues->SetListModel(&mRows);
    mKeyValues->AddListener(this);
    mFileSettings->AddListener(this);
  }

  // The rows are a member of this class and are destroyed before the base class part, so the list
  // must let go of the model here or it would be left pointing to a dead object.
  ~UpdateVelLinkActivityPane() override
  {
    StopListening();
    mKeyValues->SetListModel(nullptr);
  }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override
  {
    if (sender == mKeyValues && message == FourCC("Dy++")) {
      // A new row starts with the placeholder key "xxx", an empty value and item id 0. Returning
      // true ends the handling, so the base class does not see this message.
      mRows.PushBackItem(new VelLinkParameterModel("xxx", std::string()));
      return true;
    }
    // The window receives the activity's own settings, not a copy, so these changes do not pass
    // through CommitChangesSelf. The message still goes on to the base class.
    if (sender == mFileSettings && message == FourCC("phit"))
      EditOpenPagoraFileSettings(mLinkActivity.mOpenSettings, mLinkActivity);
    return Halix::ActivityPane::ListenToMessageSelf(sender, message, parameter);
  }

protected:
  // Every row in order, an empty key too.
  void CommitChangesSelf() override
  {
    StepKernel::ListProperty& stored = mLinkActivity.mExtraKeyValues;
    // Cleared first, so that removed rows disappear and the stored order becomes the order on
    // screen. If rows with ids 5 and 7 are swapped and one is added, the list is stored with ids
    // 7, 5 and 0.
    stored.Reinitialise();
    for (int i = 0; i < mRows.GetNumberOfItems(); ++i) {
      // The cast is unchecked and relies on mRows holding nothing but VelLinkParameterModel, the
      // type that both insertions in this class use. Another row type would need a check here.
      const auto& row = static_cast<const VelLinkParameterModel&>(*mRows.GetItem(i));
      PWSRecord record;
      record.SetKey(kKey, PWSDatum(row.mKey));
      record.SetKey(kValue, PWSDatum(row.mValue));
      record.SetItemId(row.mItemId);
      stored.AppendItem(record);
    }
    // The layout and record values live in the database pane and reach the activity only through
    // its own commit.
    mDatabase->CommitChanges();
  }

private:
  UpdateVelLinkActivity& mLinkActivity;
  // Working copy of the extra key values; edits stay here until the commit.
  VelUI::VelUIDefaultListModel mRows;
  VelLinkParametersPane* mDatabase = nullptr;
  Halix::DynamicListPane* mKeyValues = nullptr;
  VelUI::VelUIPaneButton* mFileSettings = nullptr;
};

VelUI::VelUIPane* UpdateVelLinkActivity::CreateActivityPane(VelUI::VelUIPane* parent,
                                                           const StepKernel::acteditpartyp* edit)
{
  return new UpdateVelLinkActivityPane(parent, *this, edit);
}

} // namespace PagoraProcessor

// Makes the step known to the framework; the activity's type is all that the registration needs.
void UpdateVelLinkActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::UpdateVelLinkActivity>();
}
