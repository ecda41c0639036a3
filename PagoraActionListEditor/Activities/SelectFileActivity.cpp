/*
 * Holds a list of file selection criteria and the pane that edits it, either by name or by graphic
 * document properties. Each entry keeps its stored record together with a few members (kind,
 * all-files, overwrite, select-from, label) that are merged back into that record when it is
 * saved. The pane shows the selected entry in one of two criteria views. An operator's change
 * there travels as a 'SVch' message to the pane, which marks the activity dirty and writes the
 * changed keys into the entry. Loading a view must not send that message, since the views are also
 * borrowed to describe entries that are not selected.
 */
#include "Activities/SelectFileActivity.h"

#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/HalixPopup.h"
#include "PanelKitLib/NumericEditEntries.h"
#include "PanelKitLib/PaneListView.h"
#include "PanelKitLib/StringEditEntry.h"
#include "PanelKitLib/TemplateButton.h"
#include "PanelKitLib/UnitEdits.h"
#include "ProcessorSetupUI/Private/Source/SmartNames.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/ParameterXML.h"
#include "StepKernel/PreferenceEntry.h"
#include "StepKernel/Properties.h"
#include "StepKernel/ValueTreeCheckpoint.h"
#include "VelDB/VelDB.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Localization.h"
#include "VelUI/Controls/VelUIPaneCheckBox.h"
#include "VelUI/Controls/VelUIPaneDataEntry.h"
#include "VelUI/Controls/VelUIPaneGroups.h"
#include "VelUI/Controls/VelUIPaneImageButton.h"
#include "VelUI/Controls/VelUIPaneListView.h"
#include "VelUI/Controls/VelUIPanePopup.h"
#include "VelUI/Controls/VelUIPaneSpinButton.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUIKeyboardEvent.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIAreaLayout.h"
#include "VelUI/Models/VelUIBorderLayout.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUICardLayout.h"
#include "VelUI/Models/VelUIGridLayout.h"
#include "VelUI/Models/VelUIListSelection.h"
#include "VelUI/Models/VelUIModelRenderer.h"
#include "VelUI/Models/VelUIStringConvertor.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;
using Field = VelGen::PreferenceEntry;

// Options and descriptions are parallel arrays, so index 0 pairs 'SInp' with "From Inputs" and
// index 1 pairs 'Sact' with "From Actions". An insertion or a new order has to be made in both
// arrays, and in the localised titles given to the popup. Only the descriptions end with a null.
const int32_t sSelectFromOptions[] = {FourCC("SInp"), FourCC("Sact")};
const char* const sSelectFromDescriptions[] = {"From Inputs", "From Actions", nullptr};
const int32_t sFileFormatOptions[] = {FourCC("Pago"), FourCC("PDF_"), FourCC("PS__")};
const char* const sFileFormatDescriptions[] = {"Pagora", "PDF", "PS", nullptr};
const int32_t sBoxTable[] = {FourCC("Medi"), FourCC("Crop"), FourCC("Blee"), FourCC("ArtB"), FourCC("Trim")};
const char* const sBoxTableDescriptions[] = {"MediaBox", "CropBox", "BleedBox", "ArtBox", "TrimBox", nullptr};
const int32_t sOrientationOptions[] = {FourCC("OrAl"), FourCC("OrPt"), FourCC("OrLs")};
const char* const sOrientationDescriptions[] = {"All", "Portrait", "Landscape", nullptr};
// The comparisons of a count and the conditions of a name, by index.
const int32_t sComparisonOptions[] = {0, 1, 2};
const char* const sComparisonDescriptions[] = {"equals", "less than", "more than", nullptr};
// Values and indexes coincide here, so a stored condition of 4 is the fifth description, "is
// anything". kIsAnything and the title keys in SelectByNameView depend on this order.
const int32_t sConditionOptions[] = {0, 1, 2, 3, 4, 5, 6, 7};
const char* const sConditionDescriptions[] = {"starts with",     "ends with",           "contains",
                                              "does not contain", "is anything",        "does not end with",
                                              "does not start with", "matches regular expression", nullptr};

// These constant models serve the field table below. The views build models of their own over the
// same arrays, because a selection changes the model it is made in.
const VelGen::PopupDataModel sSelectFromModel(0, sSelectFromOptions, sSelectFromDescriptions);
const VelGen::PopupDataModel sFileFormatModel(0, sFileFormatOptions, sFileFormatDescriptions);
const VelGen::PopupDataModel sBoxModel(0, sBoxTable, sBoxTableDescriptions);
const VelGen::PopupDataModel sOrientationModel(0, sOrientationOptions, sOrientationDescriptions);

// The fields of a selection record; 'Ssta' and 'Sval' mean different things in the two kinds.
const Field sSelectListDescriptions[] = {
  {-1, Field::kText, nullptr, FourCC("Sopt"), "Option"},
  {-1, Field::kText, nullptr, FourCC("Sstr"), "OptionString"},
  {-1, Field::kInteger, nullptr, FourCC("Ssta"), "Start"},
  {-1, Field::kInteger, nullptr, FourCC("Send"), "End"},
  {-1, Field::kInteger, nullptr, FourCC("Sval"), "OptionValue"},
  {-1, Field::kInteger, nullptr, FourCC("PgOp"), "PageOption"},
  {-1, Field::kInteger, nullptr, FourCC("PgCt"), "PageCount"},
  {-1, Field::kBoolean, nullptr, FourCC("Sall"), "AllFiles"},
  {-1, Field::kEnumeration, &sBoxModel, FourCC("ABox"), "Box"},
  {-1, Field::kEnumeration, &sFileFormatModel, FourCC("SFFm"), "FileFormat"},
  {-1, Field::kDistance, nullptr, FourCC("BWmi"), "BoxMinimumWidth"},
  {-1, Field::kDistance, nullptr, FourCC("BWma"), "BoxMaximumWidth"},
  {-1, Field::kDistance, nullptr, FourCC("BHmi"), "BoxMinimumHeight"},
  {-1, Field::kDistance, nullptr, FourCC("BHma"), "BoxMaximumHeight"},
  {-1, Field::kEnumeration, &sOrientationModel, FourCC("BOri"), "DocumentOrientation"},
  {-1, Field::kEnumeration, &sSelectFromModel, FourCC("From"), "SelectFrom"},
  {-1, Field::kText, nullptr, FourCC("FrmL"), "SelectFromLabel"},
  {-1, Field::kBoolean, nullptr, FourCC("OvFS"), "Overwrite File SmartName"},
  {0, Field::kEnd, nullptr, 0, nullptr},
};

// The record keys that the entry and list code reads or writes directly. kNameCondition holds a
// name condition only in a record of kind 'N'; in kind 'A' the same 'Sval' key holds the
// comparison for the separation count.
constexpr uint32_t kKind = FourCC("Sopt");
constexpr uint32_t kAllFiles = FourCC("Sall");
constexpr uint32_t kOverwrite = FourCC("OvFS");
constexpr uint32_t kSelectFrom = FourCC("From");
constexpr uint32_t kLabel = FourCC("FrmL");
constexpr uint32_t kNameCondition = FourCC("Sval");
constexpr int kIsAnything = 4;

} // namespace

// The description is derived text that SavedSettings does not write, so it is changed without
// Touch(). The equality test matters because the pane sets the description after each criteria
// change, and unchanged text should not cause a notification.
void SelectFileItemModel::SetDescription(const Uni16String& text)
{
  if (text == mDescription)
    return;
  mDescription = text;
  NotifyModelChanged();
}

// mItemId is read from mSettings and not from the parameter, which has been moved from by then.
// This relies on mSettings being declared before mItemId in the class. The kind and the all-files
// flag arrive as separate arguments, so a caller has to take them out of the record before moving
// it in.
SelectFileItemModel::SelectFileItemModel(SelectFileListModel& list, const std::string& kind, PWSDatum settings,
                                         bool allFiles)
  : mList(&list), mSettings(std::move(settings)), mItemId(mSettings.GetItemId()), mKind(kind), mAllFiles(allFiles),
    mSelectFrom(0, sSelectFromOptions, sSelectFromDescriptions)
{
  // A stored value that no item carries is kept and written back.
  if (const PWSDatum* from = mSettings.GetKey(kSelectFrom))
    mSelectFrom.SelectChoiceValue(static_cast<int32_t>(from->GetEnumeration()));
  // A missing label or overwrite key leaves the member at the value it has from its declaration.
  if (const PWSDatum* label = mSettings.GetKey(kLabel))
    mLabel = label->GetString();
  if (const PWSDatum* overwrite = mSettings.GetKey(kOverwrite))
    mOverwrite = overwrite->GetBool();
}

// Merges the members into the stored record and returns that record by reference. Keys other than
// the five written here, such as the criteria, stay as they were read, so a record keeps keys that
// no editor knows.
const PWSRecord& SelectFileItemModel::SavedSettings()
{
  // A field that holds its value already is left as it is, as setting it would leave it.
  const auto write = [this](uint32_t key, const PWSDatum& value) {
    const PWSDatum* held = mSettings.GetKey(key);
    // A missing key is written even when its value is a default: a record without 'OvFS' gains it
    // as false on the first save.
    if (!held || *held != value)
      mSettings.SetKey(key, value);
  };
  write(kKind, PWSDatum(mKind));
  write(kAllFiles, PWSDatum(mAllFiles));
  write(kOverwrite, PWSDatum(mOverwrite));
  write(kSelectFrom, PWSDatum::MakeEnumeration(static_cast<uint32_t>(mSelectFrom.GetValue())));
  write(kLabel, PWSDatum(mLabel));
  return mSettings;
}

void SelectFileItemModel::SaveToRecord(PWSRecord& out)
{
  // The assignment replaces whatever the caller's record held. The item id is kept outside the
  // settings from construction on, so it survives when ChangeKind replaces the whole record, and
  // it is put on the copy here.
  out = SavedSettings();
  out.SetItemId(mItemId);
}

// Tells the list that this item is about to change. The setters below call it before they assign,
// while the old value is still in place. They do not call NotifyModelChanged, so a caller that
// wants the rows refreshed does that afterwards.
void SelectFileItemModel::Touch() { mList->TouchItem(*this); }

void SelectFileItemModel::SetKind(const std::string& kind)
{
  Touch();
  mKind = kind;
}

void SelectFileItemModel::SetAllFiles(bool on)
{
  Touch();
  mAllFiles = on;
}

void SelectFileItemModel::SetOverwrite(bool on)
{
  Touch();
  mOverwrite = on;
}

void SelectFileItemModel::SetLabel(const std::string& label)
{
  Touch();
  mLabel = label;
}

// With two or more entries any of them may go. With a single entry FindIndex gives 0 for that
// entry and the answer is false, while an item that is not in the list gets -1 and so true.
bool SelectFileItemModel::CanBeDeleted() const
{
  if (mList->GetEntryCount() > 1)
    return true;
  return mList->FindIndex(this) != 0;
}

SelectFileListModel::SelectFileListModel()
  : Halix::TouchedListModel(false), StepKernel::ListProperty(sSelectListDescriptions)
{
}

SelectFileListModel::~SelectFileListModel() = default;

// The cast is unchecked: the index must be in range, and the list may hold nothing but
// SelectFileItemModel objects, which is what this code inserts. The reference is not const
// although the method is, and the const save methods need that because SavedSettings updates the
// entry's record.
SelectFileItemModel& SelectFileListModel::GetEntry(int index) const
{
  return *static_cast<SelectFileItemModel*>(Halix::TouchedListModel::GetItem(index));
}

// Compares addresses without looking into the entry, so the pane can use it to ask whether a
// pointer still belongs to the list. The result is -1 when it does not.
int SelectFileListModel::FindIndex(const SelectFileItemModel* entry) const
{
  for (int i = 0; i < GetNumberOfItems(); ++i) {
    if (Halix::TouchedListModel::GetItem(i) == entry)
      return i;
  }
  return -1;
}

void SelectFileListModel::WriteItemToXml(int32_t position, Xml::Element& item) const
{
  PWSRecord record;
  GetEntry(position).SaveToRecord(record);
  // Positions count from 0 here and from 1 in the written list, so the entry at position 0 becomes
  // item 1.
  StepKernel::WritePWSListItemToXml(item, position + 1, record, GetPropertyNames());
}

StepKernel::StoredValue SelectFileListModel::HoldsStoredForm(const Xml::Element& stored) const
{
  // SaveToXml writes the list that SaveToPWSDatum makes: one record an entry, in list order
  // (the stored item's identity is not written).
  return StepKernel::HoldsPWSList(stored, GetEntryCount(), [this](int32_t position) -> const PWSDatum& {
    // SavedSettings brings the record up to date before it is compared, and returns a reference,
    // so no copy is made for the comparison.
    return GetEntry(position).SavedSettings();
  });
}

// Appends a name entry that accepts any name, with the condition as its only criterion. The other
// keys are left out, and the name view then shows its defaults, positions 0 to 500. Nothing is
// cleared here, so callers empty the list first or check that it is empty.
void SelectFileListModel::MakeSelectAnyFile()
{
  PWSRecord record;
  record.SetKey(kNameCondition, PWSDatum(kIsAnything));
  PushBackItem(new SelectFileItemModel(*this, "N", std::move(record), false));
}

void SelectFileListModel::SaveToPWSDatum(PWSDatum& value) const
{
  // The list is built aside and assigned at the end, so the caller's value does not change until
  // the entries have all been collected.
  PWSList list;
  for (int i = 0; i < GetNumberOfItems(); ++i) {
    PWSRecord record;
    GetEntry(i).SaveToRecord(record);
    list.AppendItem(record);
    StepKernel::ValueTreeCheckpoint::Now();
  }
  value = list;
}

bool SelectFileListModel::SaveToXml(Xml::Element& element, const StepKernel::XMLParameterFilter*) const
{
  // The parameter filter is not consulted, and the result is true for an empty list too.
  WriteItemsToXml(element, GetEntryCount());
  return true;
}

void SelectFileListModel::ReleaseWrittenItem(int32_t position) const
{
  GetEntry(position).ReleaseSettings();
}

void SelectFileListModel::ReadFromPWSDatum(const PWSDatum& value)
{
  // TakeEntries takes the items out of its argument, so it is given a copy and the caller's value
  // stays whole.
  TakeEntries(PWSDatum(value));
}

bool SelectFileListModel::ReadFromXml(const Xml::Element& element)
{
  // When the element cannot be read as a datum the present entries stay untouched. A datum that is
  // read but has no usable record is different: TakeEntries clears the list and puts the default
  // entry in.
  PWSDatum datum;
  if (StepKernel::ReadPWSDatumFromXml(element, datum))
    TakeEntries(std::move(datum));
  return true;
}

// Replaces all entries with those in the value. The clearing and the insertions lie between
// NotifyBeginAction and NotifyEndAction, so both calls must stay paired on any path added here.
void SelectFileListModel::TakeEntries(PWSDatum&& value)
{
  std::vector<PWSDatum> records = value.TakeListItems();
  NotifyBeginAction();
  Clear();
  for (PWSDatum& record : records) {
    const PWSDatum* kindValue = record.GetRecordValue(kKind);
    // The kind is copied into a string because the record it comes from is moved into the new
    // entry below.
    const std::string kind = kindValue ? kindValue->GetString() : std::string();
    // Only the first character decides. Records whose kind is missing, empty or starts with
    // something other than 'A' or 'N' are dropped, since there is no editor card for them: "N" is
    // kept, "F" is not.
    if (kind.empty() || (kind[0] != 'A' && kind[0] != 'N'))
      continue;
    const PWSDatum* allFiles = record.GetRecordValue(kAllFiles);
    // The flag has to be read before the record is moved, because allFiles points into it. A
    // missing key counts as false.
    const bool all = allFiles && allFiles->GetBool();
    PushBackItem(new SelectFileItemModel(*this, kind, std::move(record), all));
    StepKernel::ValueTreeCheckpoint::Now();
  }
  // Loading therefore never ends with an empty list, even when the records were all dropped. The
  // pane relies on this when it selects row 0.
  if (GetNumberOfItems() == 0)
    MakeSelectAnyFile();
  NotifyEndAction();
}

namespace {

using VelUI::kSizeHintFill;
using VelUI::kSizeHintStandard;

constexpr unsigned long kModelChanged = FourCC("modc");
constexpr unsigned long kUserValue = FourCC("pvlu");
constexpr unsigned long kHit = FourCC("phit");
constexpr unsigned long kValueAccepted = FourCC("vala");
// This message and the next two are sent by the panes below to the activity pane. The remaining
// codes are ones the panes react to and do not send themselves.
constexpr unsigned long kSettingsChanged = FourCC("SVch");
constexpr unsigned long kAddEntry = FourCC("AdSe");
constexpr unsigned long kRemoveEntry = FourCC("RmSe");
constexpr unsigned long kListChanged = FourCC("limc");
constexpr unsigned long kSelectionChanged = FourCC("lslc");
constexpr unsigned long kTextChanged = FourCC("vale");
constexpr unsigned long kTextSet = FourCC("pval");

const char* const kTable = "SelectFileUI";
constexpr int kNameEntryWidth = 40;

// 2000 mm in internal units, the integer part.
int32_t LargestBoxSide() { return static_cast<int32_t>(static_cast<double>(VelDB::getppi()) * 2000.0 / 25.4); }

// Lets a view load a complete set of values from an incomplete record, with the default stated at
// each call.
int32_t IntegerOr(const PWSRecord& record, uint32_t key, int32_t fallback)
{
  const PWSDatum* value = record.GetKey(key);
  return value != nullptr ? value->GetInteger() : fallback;
}

// A key of this module's table, named in full.
Uni16String TableText(const char* key) { return VelSys::Localization::GetString(key, kTable, std::string()); }

// Shows the name in the display form of the smart names and stores it in the internal form.
class TemplateNameConvertor : public VelUI::VelUIStringConvertor {
public:
  // Keeps a reference to the name, so the name must outlive the convertor. In SelectByNameView the
  // name is a member of the view that holds the edit.
  explicit TemplateNameConvertor(StepKernel::StringDataEntry& name) : mName(name) {}
  Uni16String GetString(const VelUI::VelUIModel&) const override
  {
    // The model passed in is ignored; the text comes from the referenced name.
    return gSmartNamesDB.ConvertFromInternalRepresentation(mName.GetString());
  }
  void SetString(VelUI::VelUIModel& model, const Uni16String& text) override
  {
    // The name is stored before the notification, so a listener that reads it on the message finds
    // the new text.
    mName.SetString(gSmartNamesDB.ConvertToInternalRepresentation(text));
    model.NotifyModelChanged();
  }

private:
  StepKernel::StringDataEntry& mName;
};

} // namespace

// The two editors of an entry's criteria. They read and write records and describe them; the
// pane stores what they make in the entry. A popup shows a stored value that none of its items
// carries as an extra item, and the value stays until the operator picks another.
class SelectBaseView : public VelUI::VelUIPaneContaining {
public:
  explicit SelectBaseView(VelUI::VelUIPane* parent) : VelUI::VelUIPaneContaining(parent, 0) {}
  ~SelectBaseView() override { StopListening(); }
  // Loads the record; sends no 'SVch'.
  virtual void SetSettings(const PWSRecord& record) = 0;
  // Sets this view's keys in the record.
  virtual void GetSettings(PWSRecord& record) = 0;
  // Describes what the controls show at the moment, so the view must have been loaded with the
  // entry in question first.
  virtual void MakeDescription(Uni16String& text) const = 0;

  // Writes into `record` the keys whose values the operator changed since the view was loaded
  // or last asked, and those the record lacks; every other key keeps its stored form. True when
  // it wrote one.
  bool WriteChanges(PWSRecord& record)
  {
    // Compares three states: what the view shows now, what it showed at the last load or call
    // (mShown), and what the record holds. For example, with 'Ssta' at 3 in both mShown and the
    // record, typing 7 writes 7 and returns true. A second call finds 7 in mShown and writes
    // nothing.
    PWSRecord now;
    GetSettings(now);
    bool wrote = false;
    // Keys are numbered from 1, hence the inclusive upper bound.
    for (int32_t k = 1; k <= now.CountKeys(); ++k) {
      const uint32_t key = now.GetKeyAt(k);
      const PWSDatum& value = *now.GetKey(key);
      const PWSDatum* held = record.GetKey(key);
      const PWSDatum* shown = mShown.GetKey(key);
      // A difference between the record and the view alone is not a change. If a control had to
      // show something other than the stored value, the stored value stays until the operator
      // alters the control.
      const bool changed = held == nullptr || shown == nullptr || *shown != value;
      // The second test keeps the result false when the operator's value is already the one in the
      // record.
      if (changed && (held == nullptr || *held != value)) {
        record.SetKey(key, value);
        wrote = true;
      }
    }
    // Moves the baseline forward even when nothing was written. Without this the same edit would
    // count as new on each later call.
    mShown = std::move(now);
    return wrote;
  }

protected:
  // The view constructors call this while the activity pane has its localisation setup pushed.
  // MakeDescription also runs after that setup is popped, and so it names its keys in full through
  // TableText.
  Uni16String Text(const char* key) const { return GetLocalizedStringAsUni16String(key); }
  // A popup over `model`, whose items are titled with these keys.
  HalixPopup* ChoicePopup(VelGen::PopupDataModel& model, std::initializer_list<const char*> keys)
  {
    // The titles must come in the order of the model's options, since they are matched by
    // position.
    std::vector<Uni16String> titles;
    for (const char* key : keys)
      titles.push_back(Text(key));
    return new HalixPopup(this, model, titles, nullptr);
  }
  // What the view shows now is what it was loaded with.
  void NoteShown()
  {
    // GetSettings only sets keys and removes none, so the baseline starts from an empty record to
    // drop what an earlier load left.
    mShown = PWSRecord();
    GetSettings(mShown);
  }

private:
  PWSRecord mShown;
};

// Editor for kind 'N': a condition, a name and a range of positions, kept under 'Sval', 'Sstr',
// 'Ssta' and 'Send'. Edits change the view's own members, and the view then reports 'SVch'; it
// does not touch the entry itself.
class SelectByNameView : public SelectBaseView {
public:
  explicit SelectByNameView(VelUI::VelUIPane* parent) : SelectBaseView(parent)
  {
    mStart.SetMinimumValue(0);
    mEnd.SetMinimumValue(0);
    // The keys follow sConditionDescriptions item by item. A swapped pair would show one condition
    // and store another.
    mCondition = ChoicePopup(mConditionModel, {"STARTS_WITH", "ENDS_WITH", "CONTAINS", "DOES_NOT_CONTAIN", "IS_ANYTHING",
                                               "DOES_NOT_END_WITH", "DOES_NOT_START_WITH", "MATCHES_REGULAR_EXPRESSION"});
    mNameEdit = new Halix::StringEditEntry(this, mName, nullptr);
    mNameEdit->SetConvertor(new TemplateNameConvertor(mName));
    // The button works on the same mName as the edit, so both feed one stored name.
    mTemplateButton = new Halix::TemplateButton(this, mName, nullptr);
    mStartEdit = new Halix::IntegerEditEntry(this, mStart, nullptr);
    mEndEdit = new Halix::IntegerEditEntry(this, mEnd, nullptr);

    unsigned int width = 0, height = 0;
    // Only the height is used, and the width is replaced by kNameEntryWidth. The two position
    // edits enter the layout with kSizeHintCurrent, so their size has to be set before the rows
    // are built.
    mNameEdit->GetStandardSize(width, height);
    for (VelUI::VelUIPane* edit : {static_cast<VelUI::VelUIPane*>(mNameEdit), static_cast<VelUI::VelUIPane*>(mStartEdit),
                                   static_cast<VelUI::VelUIPane*>(mEndEdit)})
      edit->SetSize(kNameEntryWidth, height);

    auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
    auto* nameRow = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 5, 5);
    nameRow->AddItem(new VelUI::VelUIPaneStaticText(this, 0, Text("WHOSE_NAME"), VelUI::kTextAlignLeft), 0,
                     kSizeHintFill, kSizeHintStandard);
    nameRow->AddItem(mCondition, 0, kSizeHintFill, kSizeHintStandard);
    nameRow->AddItem(mNameEdit, 1, kSizeHintFill, kSizeHintStandard);
    nameRow->AddItem(mTemplateButton, 0, kSizeHintFill, kSizeHintStandard);
    box->AddItem(nameRow, 1);
    auto* positionRow = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 5, 5);
    positionRow->AddItem(new VelUI::VelUIAreaLayout(30, 0), 0);
    positionRow->AddItem(new VelUI::VelUIPaneStaticText(this, 0, Text("POSITION_FROM"), VelUI::kTextAlignLeft), 0,
                         kSizeHintFill, kSizeHintStandard);
    positionRow->AddItem(mStartEdit, 0, VelUI::kSizeHintCurrent, kSizeHintStandard);
    positionRow->AddItem(new VelUI::VelUIPaneStaticText(this, 0, Text("POSITION_TO"), VelUI::kTextAlignLeft), 0,
                         kSizeHintFill, kSizeHintStandard);
    positionRow->AddItem(mEndEdit, 0, VelUI::kSizeHintCurrent, kSizeHintStandard);
    box->AddItem(positionRow, 1);
    SetLayout(box);

    mCondition->AddListener(this);
    mTemplateButton->AddListener(this);
    mStartEdit->AddListener(this);
    mEndEdit->AddListener(this);
    // Changes to the name are heard from mName and not from the edit, so text that comes from the
    // template button is noticed as well.
    mName.AddListener(this);
    mStart.AddListener(this);
    mEnd.AddListener(this);
  }

  void SetSettings(const PWSRecord& record) override
  {
    // Setting the two positions below makes them announce changes. If these went out as 'SVch',
    // the pane would mark the activity dirty and store a half-loaded view in the selected entry,
    // which may not even be the entry being loaded.
    mLoading = true;
    // The name is silenced by not listening to it while its text is replaced. The matching
    // AddListener below must run on each path out of this method, or later typing would go
    // unnoticed.
    mName.RemoveListener(this);
    mConditionModel.SelectChoiceValue(IntegerOr(record, FourCC("Sval"), 0));
    mStart.SetValue(IntegerOr(record, FourCC("Ssta"), 0));
    mEnd.SetValue(IntegerOr(record, FourCC("Send"), 500));
    const PWSDatum* name = record.GetKey(FourCC("Sstr"));
    // A missing name empties the field, so the text of the previously shown entry does not remain.
    mName.SetString(name != nullptr ? name->GetUni16String() : Uni16String());
    ApplyVisibility();
    mName.AddListener(this);
    // Has to follow the last assignment. Taken earlier, the baseline would hold values of the
    // previous entry, and the next WriteChanges would report them as edits.
    NoteShown();
    mLoading = false;
  }

  void GetSettings(PWSRecord& record) override
  {
    // The four keys are always set, also for "is anything", where the name and positions cannot be
    // edited. Switching the condition back and forth therefore loses nothing.
    record.SetKey(FourCC("Sval"), PWSDatum(mConditionModel.GetValue()));
    record.SetKey(FourCC("Sstr"), PWSDatum(mName.GetString()));
    record.SetKey(FourCC("Ssta"), PWSDatum(mStart.GetValue()));
    record.SetKey(FourCC("Send"), PWSDatum(mEnd.GetValue()));
  }

  void MakeDescription(Uni16String& text) const override
  {
    text = TableText("SelF/wind/WHOSE_NAME") + u" " + mCondition->GetString(mCondition->GetSelectedItem());
    // "is anything" takes no name, so the text ends with the condition even if a name is still
    // stored.
    if (mConditionModel.GetValue() != kIsAnything)
      text += u" " + mName.GetString();
  }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override
  {
    const bool position = sender == &mStart || sender == &mEnd;
    // Both positions and the name report through their models, which also announce changes made by
    // SetSettings; mLoading separates those from the operator's.
    if ((sender == &mName || position) && message == kModelChanged) {
      if (!mLoading)
        DoSendMessage(kSettingsChanged);
    } else if (sender == mCondition && message == kUserValue) {
      // The controls are adjusted before the pane is told.
      ApplyVisibility();
      DoSendMessage(kSettingsChanged);
    }
    return SelectBaseView::ListenToMessageSelf(sender, message, parameter);
  }

private:
  void ApplyVisibility()
  {
    // For "is anything" the name edit and its button are hidden, while the position edits stay
    // visible but disabled.
    const bool named = mConditionModel.GetValue() != kIsAnything;
    mNameEdit->SetVisible(named);
    mTemplateButton->SetVisible(named);
    mStartEdit->SetEnabled(named);
    mEndEdit->SetEnabled(named);
  }

  StepKernel::IntegerProperty mStart{0};
  StepKernel::IntegerProperty mEnd{0};
  StepKernel::StringDataEntry mName;
  VelGen::PopupDataModel mConditionModel{0, sConditionOptions, sConditionDescriptions};
  bool mLoading = false;
  HalixPopup* mCondition = nullptr;
  Halix::StringEditEntry* mNameEdit = nullptr;
  Halix::TemplateButton* mTemplateButton = nullptr;
  Halix::IntegerEditEntry* mStartEdit = nullptr;
  Halix::IntegerEditEntry* mEndEdit = nullptr;
};

// Editor for kind 'A': file format, number of separations, number of pages, page box, size limits
// and orientation. 'Sval' and 'Ssta' hold the comparison and count of separations here, so a
// record of one kind must not be loaded into the view of the other.
class SelectGraphicDocumentView : public SelectBaseView {
public:
  explicit SelectGraphicDocumentView(VelUI::VelUIPane* parent)
    : SelectBaseView(parent), mFormatModel(0, sFileFormatOptions, sFileFormatDescriptions),
      mBoxModel(0, sBoxTable, sBoxTableDescriptions), mOrientationModel(0, sOrientationOptions, sOrientationDescriptions),
      mSeparationsComparisonModel(2, sComparisonOptions, sComparisonDescriptions),
      mPagesComparisonModel(2, sComparisonOptions, sComparisonDescriptions), mMaximumWidth(LargestBoxSide()),
      mMaximumHeight(LargestBoxSide())
  {
    for (StepKernel::IntegerProperty* count : {&mSeparations, &mPages}) {
      count->SetMinimumValue(0);
      count->SetValue(0);
    }
    mFormat = ChoicePopup(mFormatModel, {"PAGORA", "PDF", "PS"});
    mSeparationsComparison = ChoicePopup(mSeparationsComparisonModel, {"EQUALS", "LESS THAN", "MORE THAN"});
    mSeparationsEdit = new Halix::IntegerEditEntry(this, mSeparations, nullptr);
    mPagesComparison = ChoicePopup(mPagesComparisonModel, {"EQUALS", "LESS THAN", "MORE THAN"});
    mPagesEdit = new Halix::IntegerEditEntry(this, mPages, nullptr);
    // This popup gets no localised titles; the box names reach it through the descriptions in
    // mBoxModel.
    mBox = new HalixPopup(this, mBoxModel, nullptr);
    mOrientation = ChoicePopup(mOrientationModel, {"ALL", "PORTRAIT", "LANDSCAPE"});
    // The order is minimum width, maximum width, minimum height, maximum height, and the layout
    // below addresses the edits by these indexes. The edits work on the plain integer members,
    // which GetSettings later reads.
    mDistanceEdits[0] = new UnitDistanceEdit(this, mMinimumWidth, nullptr, false);
    mDistanceEdits[1] = new UnitDistanceEdit(this, mMaximumWidth, nullptr, false);
    mDistanceEdits[2] = new UnitDistanceEdit(this, mMinimumHeight, nullptr, false);
    mDistanceEdits[3] = new UnitDistanceEdit(this, mMaximumHeight, nullptr, false);

    auto text = [this](const char* key) {
      return new VelUI::VelUIPaneStaticText(this, 0, Text(key), VelUI::kTextAlignLeft);
    };
    auto* grid = new VelUI::VelUIGridLayout(2, 3, 2, 2);
    grid->SetColumnProportion(0, 0);
    grid->SetColumnProportion(1, 0);
    auto* formatRow = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5);
    formatRow->AddItem(mFormat, 0, kSizeHintFill, kSizeHintStandard);
    formatRow->AddItem(text("FILE"), 1, kSizeHintFill, kSizeHintStandard);
    grid->SetItem(0, 0, formatRow);
    auto countRow = [&](const char* key, VelUI::VelUIPanePopup* comparison, Halix::IntegerEditEntry* edit,
                        StepKernel::IntegerProperty& count) {
      auto* row = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5);
      row->AddItem(text(key), 0, kSizeHintFill, kSizeHintStandard);
      row->AddItem(comparison, 0, kSizeHintFill, kSizeHintStandard);
      row->AddItem(edit, 1, kSizeHintFill, kSizeHintStandard);
      auto* spin = new VelUI::VelUIPaneSpinButton(this, 0);
      // The spin button shares the edit's model, so stepping and typing change the same count.
      spin->SetModel(edit->GetModel());
      row->AddItem(spin, 0, kSizeHintFill, kSizeHintStandard);
      (void)count;
      return row;
    };
    grid->SetItem(1, 0, countRow("WITH NUMBER OF SEPARATIONS", mSeparationsComparison, mSeparationsEdit, mSeparations));
    grid->SetItem(1, 1, countRow("WITH NUMBER OF PAGES", mPagesComparison, mPagesEdit, mPages));
    auto* sizeRow = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5);
    sizeRow->AddItem(text("WITH"), 0, kSizeHintFill, kSizeHintStandard);
    sizeRow->AddItem(mBox, 0, kSizeHintFill, kSizeHintStandard);
    auto* sizes = new VelUI::VelUIGridLayout(5, 3, 2, 3);
    // Columns 0 and 3 hold the minimum and maximum edits and share the spare width; the label sits
    // between them in column 2.
    const unsigned int proportions[] = {1, 0, 0, 1, 0};
    for (unsigned int column = 0; column < 5; ++column)
      sizes->SetColumnProportion(column, proportions[column]);
    auto place = [sizes](unsigned int column, unsigned int row, VelUI::VelUIPane* pane) {
      sizes->SetItem(column, row, pane, kSizeHintFill, kSizeHintStandard);
    };
    place(0, 0, mDistanceEdits[0]);
    place(2, 0, text("WIDTH"));
    place(3, 0, mDistanceEdits[1]);
    place(0, 1, mDistanceEdits[2]);
    place(2, 1, text("HEIGHT"));
    place(3, 1, mDistanceEdits[3]);
    place(0, 2, text("WITH ORIENTATION"));
    sizes->SetItemOnRange(1, 2, 2, 2, mOrientation, kSizeHintFill, kSizeHintStandard);
    sizeRow->AddItem(sizes, 1);
    grid->SetItem(1, 2, sizeRow);
    SetLayout(grid);

    // The casts give the braced list one element type, without which the loop would not compile.
    for (VelUI::VelUIPane* pane :
         {static_cast<VelUI::VelUIPane*>(mFormat), static_cast<VelUI::VelUIPane*>(mSeparationsComparison),
          static_cast<VelUI::VelUIPane*>(mSeparationsEdit), static_cast<VelUI::VelUIPane*>(mPagesComparison),
          static_cast<VelUI::VelUIPane*>(mPagesEdit), static_cast<VelUI::VelUIPane*>(mBox),
          static_cast<VelUI::VelUIPane*>(mOrientation)})
      pane->AddListener(this);
    for (UnitDistanceEdit* edit : mDistanceEdits)
      edit->AddListener(this);
    // The counts are heard through their properties, so a change made with the spin button is
    // noticed like a typed one.
    mSeparations.AddListener(this);
    mPages.AddListener(this);
    // Sets the page controls to match the initial format, before any record has been loaded.
    ApplyEnabling();
  }

  void SetSettings(const PWSRecord& record) override
  {
    // Stops the messages of the two counts from going out as 'SVch' while the record is only
    // partly shown.
    mLoading = true;
    // The popups follow their models.
    mFormatModel.SelectChoiceValue(IntegerOr(record, FourCC("SFFm"), FourCC("Pago")));
    mBoxModel.SelectChoiceValue(IntegerOr(record, FourCC("ABox"), FourCC("Medi")));
    // Without stored keys this reads "more than" with a count of 0, a condition that one
    // separation already meets. The page comparison below has the same defaults.
    mSeparationsComparisonModel.SelectChoiceValue(IntegerOr(record, FourCC("Sval"), 2));
    mSeparations.SetValue(IntegerOr(record, FourCC("Ssta"), 0));
    mPagesComparisonModel.SelectChoiceValue(IntegerOr(record, FourCC("PgOp"), 2));
    mPages.SetValue(IntegerOr(record, FourCC("PgCt"), 0));
    // Each size starts from its default, so a missing key never keeps the previous entry's.
    mMinimumWidth = IntegerOr(record, FourCC("BWmi"), 0);
    // If getppi() gave 72, for example, the default would be 72 * 2000 / 25.4 = 5669.29, cut to
    // 5669.
    mMaximumWidth = IntegerOr(record, FourCC("BWma"), LargestBoxSide());
    mMinimumHeight = IntegerOr(record, FourCC("BHmi"), 0);
    mMaximumHeight = IntegerOr(record, FourCC("BHma"), LargestBoxSide());
    // The sizes are plain integers that announce nothing, so each edit has to be told to show its
    // new value.
    for (UnitDistanceEdit* edit : mDistanceEdits)
      edit->UpdateString();
    mOrientationModel.SelectChoiceValue(IntegerOr(record, FourCC("BOri"), FourCC("OrAl")));
    ApplyEnabling();
    NoteShown();
    mLoading = false;
  }

  void GetSettings(PWSRecord& record) override
  {
    // Format, box and orientation are stored as enumerations, while the comparisons and counts are
    // plain integers. WriteChanges compares whole datums, so the form chosen here has to stay the
    // one the records use.
    record.SetKey(FourCC("SFFm"), PWSDatum::MakeEnumeration(static_cast<uint32_t>(mFormatModel.GetValue())));
    record.SetKey(FourCC("ABox"), PWSDatum::MakeEnumeration(static_cast<uint32_t>(mBoxModel.GetValue())));
    record.SetKey(FourCC("Sval"), PWSDatum(mSeparationsComparisonModel.GetValue()));
    record.SetKey(FourCC("Ssta"), PWSDatum(mSeparations.GetValue()));
    // The page keys are written even while their controls are disabled for the Pagora format, so
    // they survive a change of format and back.
    record.SetKey(FourCC("PgOp"), PWSDatum(mPagesComparisonModel.GetValue()));
    record.SetKey(FourCC("PgCt"), PWSDatum(mPages.GetValue()));
    record.SetKey(FourCC("BWmi"), PWSDatum(mMinimumWidth));
    record.SetKey(FourCC("BWma"), PWSDatum(mMaximumWidth));
    record.SetKey(FourCC("BHmi"), PWSDatum(mMinimumHeight));
    record.SetKey(FourCC("BHma"), PWSDatum(mMaximumHeight));
    record.SetKey(FourCC("BOri"), PWSDatum::MakeEnumeration(static_cast<uint32_t>(mOrientationModel.GetValue())));
  }

  void MakeDescription(Uni16String& text) const override
  {
    // Only the format and the separation condition appear in the text. Changing the pages, box,
    // sizes or orientation leaves the description as it is, and SetDescription then sends no
    // notification.
    text = mFormat->GetString(mFormat->GetSelectedItem()) + u" " + TableText("SelF/wind/FILE") + u" " +
           TableText("SelF/wind/WITH NUMBER OF SEPARATIONS") + u" " +
           mSeparationsComparison->GetString(mSeparationsComparison->GetSelectedItem()) + u" " +
           VelSys::Uni16StringFromUTF8(std::to_string(mSeparations.GetValue()));
  }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override
  {
    const bool count = sender == &mSeparations || sender == &mPages;
    const bool distance = std::find(std::begin(mDistanceEdits), std::end(mDistanceEdits), sender) != std::end(mDistanceEdits);
    // A picked format can switch the page controls on or off, so this runs before the pane hears
    // of the change.
    if (message == kUserValue)
      ApplyEnabling();
    // The three sources report differently: a count by 'modc' from its property, a size by 'vala'
    // from its edit, and a popup by 'pvlu'. IsOwnPopup is needed because the view also listens to
    // the count edits, whose messages should not pass as a popup choice.
    if (!mLoading && ((count && message == kModelChanged) || (distance && message == kValueAccepted) ||
                      (message == kUserValue && IsOwnPopup(sender))))
      DoSendMessage(kSettingsChanged);
    return SelectBaseView::ListenToMessageSelf(sender, message, parameter);
  }

private:
  bool IsOwnPopup(const VelSys::Broadcaster* sender) const
  {
    return sender == mFormat || sender == mSeparationsComparison || sender == mPagesComparison || sender == mBox ||
           sender == mOrientation;
  }

  // Pagora documents are not counted by pages.
  void ApplyEnabling()
  {
    const bool pages = mFormatModel.GetValue() != static_cast<int32_t>(FourCC("Pago"));
    mPagesComparison->SetEnabled(pages);
    mPagesEdit->SetEnabled(pages);
  }

  VelGen::PopupDataModel mFormatModel;
  VelGen::PopupDataModel mBoxModel;
  VelGen::PopupDataModel mOrientationModel;
  VelGen::PopupDataModel mSeparationsComparisonModel;
  VelGen::PopupDataModel mPagesComparisonModel;
  int32_t mMinimumWidth = 0;
  int32_t mMaximumWidth;
  int32_t mMinimumHeight = 0;
  int32_t mMaximumHeight;
  StepKernel::IntegerProperty mSeparations{0};
  StepKernel::IntegerProperty mPages{0};
  bool mLoading = false;
  HalixPopup* mFormat = nullptr;
  HalixPopup* mSeparationsComparison = nullptr;
  Halix::IntegerEditEntry* mSeparationsEdit = nullptr;
  HalixPopup* mPagesComparison = nullptr;
  Halix::IntegerEditEntry* mPagesEdit = nullptr;
  HalixPopup* mBox = nullptr;
  HalixPopup* mOrientation = nullptr;
  UnitDistanceEdit* mDistanceEdits[4] = {};
};

namespace {

// Carries the entry a row pane asks to copy or remove.
class SelectActionParameter : public VelSys::BroadcastParameter {
public:
  // The entry is only pointed to, not owned. The receiver checks with FindIndex that it is still
  // in the list before using it.
  explicit SelectActionParameter(SelectFileItemModel* entry) : mEntry(entry) {}
  SelectFileItemModel* GetEntry() const { return mEntry; }

private:
  SelectFileItemModel* mEntry;
};

// One row of the list: the all-files box, the description, and buttons that remove the entry
// and add a copy after it.
class SelectEntryPane : public VelUI::VelUIPaneContaining {
public:
  explicit SelectEntryPane(VelUI::VelUIPane* parent) : VelUI::VelUIPaneContaining(parent, 0)
  {
    mAllFiles = new VelUI::VelUIPaneCheckBox(this, 0, Uni16String());
    mText = new VelUI::VelUIPaneStaticText(this, 0, Uni16String(), VelUI::kTextAlignLeft);
    mRemove = new VelUI::VelUIPaneImagePushButton(this, 0, "RemoveItem", "VelUI");
    mAdd = new VelUI::VelUIPaneImagePushButton(this, 0, "AddItem", "VelUI");
    auto* box = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 2, 5);
    box->AddItem(mAllFiles, 0, kSizeHintFill, kSizeHintStandard);
    box->AddItem(mText, 1, kSizeHintFill, kSizeHintStandard);
    box->AddItem(mRemove, 0, kSizeHintFill, kSizeHintStandard);
    box->AddItem(mAdd, 0, kSizeHintFill, kSizeHintStandard);
    SetLayout(box);
    mAllFiles->AddListener(this);
    mRemove->AddListener(this);
    mAdd->AddListener(this);
  }
  ~SelectEntryPane() override { StopListening(); }

  void Show(SelectFileItemModel* entry)
  {
    // The entry is stored even when it is null. The row then keeps its last look, but
    // ListenToMessageSelf ignores hits on it.
    mEntry = entry;
    if (entry == nullptr)
      return;
    mAllFiles->UpdateSelectionState(entry->GetAllFiles() ? VelUI::VelUIPaneCheckBox::kOn : VelUI::VelUIPaneCheckBox::kOff);
    // This state depends on the number of entries, not only on this one, so rows have to be shown
    // again after an insertion or a removal; RefreshRows sees to that.
    mRemove->SetEnabled(entry->CanBeDeleted());
    mText->SetText(TableText("SelF/wind/ITEM") + u" " + entry->GetDescription());
  }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override
  {
    if (message == kHit && mEntry != nullptr) {
      if (sender == mAllFiles) {
        // The box has already changed when its hit arrives, so its state is copied to the entry
        // and not inverted.
        mEntry->SetAllFiles(mAllFiles->IsSelected());
        mEntry->NotifyModelChanged();
      } else if (sender == mAdd || sender == mRemove) {
        // The pane may delete this row while it handles the message.
        SelectActionParameter entry(mEntry);
        DoSendMessage(sender == mAdd ? kAddEntry : kRemoveEntry, &entry);
        // Returns at once and leaves out the base class, because no member of this row may be used
        // after the message has been sent.
        return true;
      }
    }
    return VelUI::VelUIPaneContaining::ListenToMessageSelf(sender, message, parameter);
  }

private:
  VelUI::VelUIPaneCheckBox* mAllFiles = nullptr;
  VelUI::VelUIPaneStaticText* mText = nullptr;
  VelUI::VelUIPaneImagePushButton* mRemove = nullptr;
  VelUI::VelUIPaneImagePushButton* mAdd = nullptr;
  SelectFileItemModel* mEntry = nullptr;
};

// Makes the rows for the list view and connects each one to the activity pane, which is how the
// add and remove messages get there.
class SelectModelRenderer : public VelUI::VelUIModelRenderer {
public:
  explicit SelectModelRenderer(VelSys::Listener* listener) : mListener(listener) {}
  VelUI::VelUIPane* CreatePane(VelUI::VelUIPane* parent) override
  {
    auto* row = new SelectEntryPane(parent);
    row->AddListener(mListener);
    return row;
  }
  void UpdatePane(VelUI::VelUIPane& pane, VelUI::VelUIModel* model, const Options&) override
  {
    // A model that is null or of another type becomes a null entry, which Show accepts.
    if (auto* row = dynamic_cast<SelectEntryPane*>(&pane))
      row->Show(dynamic_cast<SelectFileItemModel*>(model));
  }

private:
  VelSys::Listener* mListener;
};

} // namespace

// Joins the list, the settings shared by both kinds and the two criteria cards. Its controls show
// the selected entry, and changes go back to that entry through ListenToMessageSelf.
class SelectFileActivityPane : public Halix::ActivityPane {
public:
  SelectFileActivityPane(VelUI::VelUIPane* parent, SelectFileActivity& activity,
                         const StepKernel::acteditpartyp* editParameters)
    : Halix::ActivityPane(parent, activity, editParameters), mSelectActivity(activity)
  {
    SelectFileListModel& list = activity.GetSelectList();
    // Stays in force while the labels and criteria views below are built, and is taken back by
    // PopLocalizationSetup once they exist.
    PushLocalizationSetup(kTable);
    mListView = new Halix::PaneListView(this, GetLink(FourCC("SelL")));
    mListView->AddListener(this);
    mListView->GetSelection()->AddListener(this);
    mListView->SetSelectionMode(VelUI::VelUIPaneListView::kSelectionSingle);
    mListView->SetInnerDragAndDropEnabled(true);
    mListView->SetAcceptDrops(true);
    mListView->SetNumberOfColumns(1);
    mListView->SetColumnProportion(0, 1);
    mListView->SetModel(&list);
    mListView->SetRenderer(0, new SelectModelRenderer(this));
    const int entries = list.GetEntryCount();
    // Up to five entries are all visible at first; longer lists start with three rows. So 4
    // entries give 4 rows and 9 entries give 3.
    const int rows = entries <= 5 ? entries : 3;
    mListView->SetViewportStandardSize(1, static_cast<unsigned int>(rows * mListView->GetRowHeight()));

    auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 0, 5);
    auto* heading = new VelUI::VelUIBorderLayout(0, 5);
    heading->SetLeft(new VelUI::VelUIPaneStaticText(this, 0, Text("ALL_FILES"), VelUI::kTextAlignLeft), kSizeHintFill,
                     kSizeHintStandard);
    heading->SetCenter(new VelUI::VelUIPaneStaticText(this, 0, Text("OPTION"), VelUI::kTextAlignCenter), kSizeHintFill,
                       kSizeHintStandard);
    box->AddItem(heading, 0);
    box->AddItem(mListView, 1, kSizeHintFill, kSizeHintFill);

    auto* group = new VelUI::VelUIPaneLabelledGroup(this, 0, Text("SELECT_ITEM_SETTINGS"));
    auto* inside = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
    mKind = new VelUI::VelUIPanePopup(group, 0);
    // The characters 'N' and 'A' serve three purposes: command of the popup item, id of the card,
    // and first character of the stored kind. ChangeKind and KindOf convert between them without a
    // table, so they must stay equal.
    mKind->AddString(Text("BY_NAME"), 'N');
    mKind->AddString(Text("BY_DOCUMENTTYPE"), 'A');
    mSelectFrom = new HalixPopup(group, mSelectFromShown, {Text("FROM INPUTS"), Text("FROM ACTIONS")}, nullptr);
    mLabel = new VelUI::VelUIPaneDataEntry(group, 0);
    auto* selectRow = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 5, 5);
    selectRow->AddItem(new VelUI::VelUIPaneStaticText(group, 0, Text("SELECT"), VelUI::kTextAlignLeft), 0,
                       kSizeHintFill, kSizeHintStandard);
    selectRow->AddItem(mKind, 0, kSizeHintFill, kSizeHintStandard);
    selectRow->AddItem(mSelectFrom, 0, kSizeHintFill, kSizeHintStandard);
    selectRow->AddItem(mLabel, 1, kSizeHintFill, kSizeHintStandard);
    inside->AddItem(selectRow, 0);
    mCards = new VelUI::VelUICardLayout;
    mCards->AddCard('N', new SelectByNameView(group));
    mCards->AddCard('A', new SelectGraphicDocumentView(group));
    mCards->ShowCard('N');
    inside->AddItem(mCards, 1);
    mOverwrite = new VelUI::VelUIPaneCheckBox(group, 0, Text("OVERWRITE FILE SMARTNAME"));
    auto* overwriteRow = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 5, 5);
    overwriteRow->AddItem(new VelUI::VelUIAreaLayout(20, 1), 0);
    overwriteRow->AddItem(mOverwrite, 1, kSizeHintFill, kSizeHintStandard);
    inside->AddItem(overwriteRow, 0);
    group->SetLayout(inside);
    box->AddItem(group, 0, kSizeHintFill, kSizeHintStandard);
    SetLayout(box);
    for (VelUI::VelUIPane* pane : {static_cast<VelUI::VelUIPane*>(mKind), static_cast<VelUI::VelUIPane*>(mSelectFrom),
                                   static_cast<VelUI::VelUIPane*>(mLabel), static_cast<VelUI::VelUIPane*>(mOverwrite)})
      pane->AddListener(this);
    // View() finds the views through the cards, so this can only come after both AddCard calls.
    View('N')->AddListener(this);
    View('A')->AddListener(this);
    if (VelUI::VelUIWindow* window = GetWindow())
      window->PopLocalizationSetup();

    list.AddListener(this);
    // Descriptions are not stored and have to be made for each entry when the pane opens. Doing so
    // loads the entries one after another into the criteria views.
    for (int i = 0; i < list.GetEntryCount(); ++i)
      MakeItemDescription(list.GetEntry(i));
    mListView->SetModel(&list);
    // Comes last because the views still hold the entries described last. The selection message
    // leads to ShowSelectedEntry, which loads the first entry into the controls.
    mListView->GetSelection()->SetSelected(0, true);
  }

  ~SelectFileActivityPane() override
  {
    // Listening ends first, so that detaching the model cannot call handlers of a pane being
    // destroyed. The list belongs to the activity and outlives the pane, hence the detaching.
    StopListening();
    mListView->SetModel(nullptr);
  }

  // Stores the criteria view's values in the selected entry; true when it did.
  bool UpdateSelectedItem()
  {
    // Does nothing when no row is selected or the entry's kind has no card.
    SelectFileItemModel* entry = SelectedEntry();
    SelectBaseView* view = entry != nullptr ? View(KindOf(*entry)) : nullptr;
    if (view == nullptr)
      return false;
    Uni16String description;
    view->MakeDescription(description);
    entry->SetDescription(description);
    // Only what the operator changed is written: a key shown and left keeps its stored form.
    PWSRecord record = std::as_const(*entry).GetSettings();
    // The entry is read through the const accessor and a copy is edited. The non-const accessor is
    // used only when a key was really written, so committing an unchanged view does not alter the
    // settings.
    if (view->WriteChanges(record))
      entry->GetSettings() = std::move(record);
    return true;
  }

  void MakeItemDescription(SelectFileItemModel& entry)
  {
    // Borrows the criteria view of the entry's kind, replacing both its contents and its baseline.
    // Whoever calls this has to make sure that the selected entry is shown again afterwards.
    SelectBaseView* view = View(KindOf(entry));
    if (view == nullptr)
      return;
    PWSRecord record;
    entry.SaveToRecord(record);
    view->SetSettings(record);
    Uni16String description;
    view->MakeDescription(description);
    entry.SetDescription(description);
  }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override
  {
    SelectFileListModel& list = mSelectActivity.GetSelectList();
    if (message == kAddEntry || message == kRemoveEntry) {
      auto* action = dynamic_cast<SelectActionParameter*>(parameter);
      SelectFileItemModel* entry = action != nullptr ? action->GetEntry() : nullptr;
      // The entry is looked up by address before it is used. If it is no longer in the list the
      // index is -1, and the message is dropped.
      const int index = entry != nullptr ? list.FindIndex(entry) : -1;
      if (index < 0)
        return true;
      if (message == kAddEntry)
        AddCopy(*entry, index);
      else
        Remove(index);
      return true;
    }
    if (message == kListChanged && sender == &list) {
      Dirty();
      auto* update = dynamic_cast<VelUI::ListModelUpdateParameter*>(parameter);
      // Only an insertion may need more room; updates and removals just mark the activity dirty.
      if (update != nullptr && update->GetValue()->GetAction() == VelUI::ListModelUpdateEvent::kInserted)
        UpdateForNewItem(update->GetValue()->GetBeginIndex());
    } else if (message == kSettingsChanged) {
      Dirty();
      UpdateSelectedItem();
    } else if (message == kSelectionChanged && sender == mListView->GetSelection()) {
      ShowSelectedEntry();
    } else if (sender == mOverwrite && (message == kHit || message == FourCC("pclc"))) {
      SelectFileItemModel* entry = SelectedEntry();
      if (entry == nullptr)
        return true;
      // Two different messages lead here, so the second may arrive when the entry already has the
      // value. The comparison keeps that from marking the activity dirty again.
      if (entry->GetOverwrite() != mOverwrite->IsSelected()) {
        Dirty();
        entry->SetOverwrite(mOverwrite->IsSelected());
        entry->NotifyModelChanged();
      }
    } else if (sender == mLabel && (message == kTextSet || message == kTextChanged || message == kValueAccepted)) {
      SelectFileItemModel* entry = SelectedEntry();
      if (entry == nullptr)
        return true;
      const std::string label = VelSys::UTF8FromUni16String(mLabel->GetText());
      // ShowSelectedEntry also sets this text. An echo of that finds the entry's own label and
      // changes nothing, so merely selecting a row does not make the activity dirty here.
      if (label != entry->GetLabel()) {
        Dirty();
        entry->SetLabel(label);
        entry->NotifyModelChanged();
      }
    } else if (sender == mKind && message == kUserValue) {
      ChangeKind();
    } else if (sender == mSelectFrom && message == kUserValue) {
      SelectFileItemModel* entry = SelectedEntry();
      if (entry == nullptr)
        return true;
      const int32_t from = mSelectFromShown.GetValue();
      // The popup works on mSelectFromShown and not on the entry's model, so showing another entry
      // does not alter it. The value is copied across only when it differs.
      if (from != std::as_const(*entry).GetSelectFrom().GetValue()) {
        Dirty();
        entry->GetSelectFrom().SetSelection(from);
      }
      // The label can be edited only for "From Actions"; ShowSelectedEntry applies the same rule.
      mLabel->SetEnabled(from == static_cast<int32_t>(FourCC("Sact")));
    }
    return Halix::ActivityPane::ListenToMessageSelf(sender, message, parameter);
  }

  void HandleEvent(VelUI::VelUIEvent& event) override
  {
    // Space on the selected row (the list itself focused) ticks its all-files box as a click on
    // the box does; a focused box takes its Space itself.
    constexpr unsigned int kSpace = 49, kModifierKeys = 0x1B00;
    auto* key = dynamic_cast<VelUI::VelUIKeyboardEvent*>(&event);
    // The tests rely on their order: the key pointer is null for other events, and gApplication is
    // checked before its focused pane is asked for.
    if (key && event.GetType() == FourCC("keyd") && key->GetKey() == kSpace &&
        (key->GetModifiers() & kModifierKeys) == 0 && VelUI::gApplication &&
        VelUI::gApplication->GetFocusedPane() == mListView->GetFrame()) {
      // Without a selected entry the event is not consumed and goes on to the base class.
      if (SelectFileItemModel* entry = SelectedEntry()) {
        event.Handled();
        entry->SetAllFiles(!entry->GetAllFiles());
        entry->NotifyModelChanged();
        return;
      }
    }
    Halix::ActivityPane::HandleEvent(event);
  }

protected:
  // Picks up what the view shows but has not reported yet. Where the edits were already stored,
  // WriteChanges finds no difference from its baseline and the entry's settings stay as they are.
  void CommitChangesSelf() override { UpdateSelectedItem(); }

private:
  Uni16String Text(const char* key) const { return GetLocalizedStringAsUni16String(key); }
  void Dirty() { mSelectActivity.SetActivityDirty(true); }

  static int KindOf(const SelectFileItemModel& entry)
  {
    // An entry with an empty kind gets 'F', for which there is no card, so View gives null and the
    // callers leave it alone. The cast keeps a character above 127 from becoming a negative id.
    return entry.GetKind().empty() ? 'F' : static_cast<unsigned char>(entry.GetKind()[0]);
  }

  SelectBaseView* View(int kind) const { return dynamic_cast<SelectBaseView*>(mCards->GetPane(kind)); }

  // Selection is single, so the first selected row is the one. The row is checked against the list
  // because the selection can be out of step with it while entries are added or removed.
  SelectFileItemModel* SelectedEntry() const
  {
    VelUI::VelUIListSelection* selection = mListView->GetSelection();
    SelectFileListModel& list = mSelectActivity.GetSelectList();
    if (selection->IsEmpty())
      return nullptr;
    const int row = *selection->Begin();
    return row >= 0 && row < list.GetEntryCount() ? &list.GetEntry(row) : nullptr;
  }

  void AddCopy(SelectFileItemModel& entry, int index)
  {
    SelectFileListModel& list = mSelectActivity.GetSelectList();
    // SaveToRecord merges the members into the record, so the copy also takes over the label,
    // select-from and overwrite values.
    PWSRecord record;
    entry.SaveToRecord(record);
    // A copy is a new entry: it carries nothing of the one it was copied from.
    record.ForgetItemIds();
    // The ids must be forgotten before this line, because the constructor takes the item id from
    // the record.
    auto* copy = new SelectFileItemModel(list, entry.GetKind(), std::move(record), entry.GetAllFiles());
    // Described before it is inserted, so the new row has its text when it is first shown.
    MakeItemDescription(*copy);
    list.InsertItem(index + 1, copy);
    VelUI::VelUIListSelection* selection = mListView->GetSelection();
    // Clearing and selecting are two steps. Suspending the notifications keeps listeners from
    // seeing the moment in between, when nothing is selected.
    selection->SuspendNotifications();
    selection->Clear();
    selection->SetSelected(index + 1, true);
    selection->ResumeNotifications();
  }

  void Remove(int index)
  {
    SelectFileListModel& list = mSelectActivity.GetSelectList();
    // The one remaining entry stays.
    if (list.GetEntryCount() <= 1)
      return;
    // ExtractItem hands the entry over, so it is deleted here.
    delete list.ExtractItem(index);
    // The entry before the removed one becomes selected: removing row 2 selects row 1, and
    // removing row 0 selects the new row 0.
    mListView->GetSelection()->SetSelected(index > 0 ? index - 1 : 0, true);
    RefreshRows();
  }

  // A row's remove button depends on how many entries there are.
  void RefreshRows()
  {
    SelectFileListModel& list = mSelectActivity.GetSelectList();
    // The range includes its last index, and the test keeps an empty list from giving the range 0
    // to -1.
    if (list.GetEntryCount() > 0)
      list.NotifyItemsUpdated(0, list.GetEntryCount() - 1);
  }

  void UpdateForNewItem(int row)
  {
    SelectFileListModel& list = mSelectActivity.GetSelectList();
    const int count = list.GetEntryCount();
    const int rowHeight = mListView->GetRowHeight();
    const auto& bounds = mListView->GetWindowBounds();
    // The view grows only up to five entries, the same limit as in the constructor. With rows 20
    // high and 4 of them visible, a fifth entry gives 80 < 100, so the view is set to 100; a sixth
    // is reached by scrolling.
    if (count < 6 && bounds.bottom - bounds.top < count * rowHeight) {
      mListView->SetViewportStandardSize(static_cast<unsigned int>(bounds.right - bounds.left),
                                         static_cast<unsigned int>(count * rowHeight));
      VelUI::VelUIWindow* window = GetWindow();
      if (window != nullptr) {
        unsigned int width = 0, height = 0;
        window->GetSize(width, height);
        // The window is enlarged only when its width is within 59 of the list's, that is, when the
        // list takes up nearly its whole width. One row height is enough, since one entry was
        // added.
        if (std::abs(static_cast<int>(width) - (bounds.right - bounds.left)) <= 59) {
          window->SetSize(width, height + static_cast<unsigned int>(rowHeight));
          window->GetWindowPane()->UpdateGeometry();
        }
      }
    }
    // Going from one entry to two makes the first one removable, so the existing rows are
    // refreshed too.
    RefreshRows();
    mListView->ScrollTo(row);
  }

  void ShowSelectedEntry()
  {
    SelectFileItemModel* entry = SelectedEntry();
    if (entry == nullptr)
      return;
    const int kind = KindOf(*entry);
    const int kindItem = mKind->GetItem(static_cast<unsigned int>(kind));
    // A kind that the popup does not offer leaves the popup as it is.
    if (kindItem >= 0)
      mKind->SelectItem(kindItem);
    const int32_t from = std::as_const(*entry).GetSelectFrom().GetValue();
    mSelectFromShown.SelectChoiceValue(from);
    mLabel->SetEnabled(from == static_cast<int32_t>(FourCC("Sact")));
    // By now the selection is already the new entry, so a text message caused by this call is
    // compared with that entry's label and finds no change.
    mLabel->SetText(VelSys::Core::CreateUni16StringFromUTF8String(entry->GetLabel()));
    mOverwrite->UpdateSelectionState(entry->GetOverwrite() ? VelUI::VelUIPaneCheckBox::kOn
                                                           : VelUI::VelUIPaneCheckBox::kOff);
    if (SelectBaseView* view = View(kind)) {
      mCards->ShowCard(kind);
      PWSRecord record;
      entry->SaveToRecord(record);
      view->SetSettings(record);
    }
  }

  void ChangeKind()
  {
    Dirty();
    const auto kind = static_cast<int>(mKind->GetCommandID(mKind->GetSelectedItem()));
    // The card follows the popup even when no entry is selected; the rest applies to a selected
    // entry.
    mCards->ShowCard(kind);
    SelectFileItemModel* entry = SelectedEntry();
    SelectBaseView* view = View(kind);
    if (entry == nullptr || view == nullptr)
      return;
    entry->SetKind(std::string(1, static_cast<char>(kind)));
    // The criteria come from what the new view shows and not from the entry, because 'Sval' and
    // 'Ssta' mean something else in the old kind.
    PWSRecord record;
    view->GetSettings(record);
    // Loading the view with its own values changes nothing on screen but resets the baseline, so
    // that WriteChanges reports only later edits.
    view->SetSettings(record);
    // Replaces the whole record, which drops the criteria of the old kind. The kind, all-files,
    // overwrite, select-from and label values are members of the entry and return to the record
    // with the next SavedSettings.
    entry->GetSettings() = record;
    Uni16String description;
    view->MakeDescription(description);
    entry->SetDescription(description);
    entry->NotifyModelChanged();
  }

  SelectFileActivity& mSelectActivity;
  Halix::PaneListView* mListView = nullptr;
  VelUI::VelUICardLayout* mCards = nullptr;
  // The selected entry's select-from value as the popup shows it.
  VelGen::PopupDataModel mSelectFromShown{0, sSelectFromOptions, sSelectFromDescriptions};
  VelUI::VelUIPanePopup* mKind = nullptr;
  HalixPopup* mSelectFrom = nullptr;
  VelUI::VelUIPaneDataEntry* mLabel = nullptr;
  VelUI::VelUIPaneCheckBox* mOverwrite = nullptr;
};

SelectFileActivity::SelectFileActivity() : StepKernel::Activity(FourCC("SelF"), "SelectFile", 0)
{
  // The parameter points at the member list, so both belong to the same activity. The pane asks
  // for its link with the same 'SelL' code, and the two must agree.
  GetParameters().push_back(new ActivityParameter(18, FourCC("SelL"), &mSelectList, "SelectList"));
}

SelectFileActivity::~SelectFileActivity() = default;

void SelectFileActivity::SetupDefaultsSelf(StepKernel::actdefaultpartyp*)
{
  // MakeSelectAnyFile appends, so without this the default would be added behind the present
  // entries.
  mSelectList.RemoveAllEntries();
  mSelectList.MakeSelectAnyFile();
}

VelUI::VelUIPane* SelectFileActivity::CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit)
{
  return new SelectFileActivityPane(parent, *this, edit);
}

} // namespace PagoraProcessor

void SelectFileInitialise()
{
  auto* prototype = new PagoraProcessor::SelectFileActivity;
  // Read before registration, because a refused prototype no longer exists afterwards.
  const unsigned id = prototype->GetActivityID();
  // A refused prototype (a second call) is already deleted here.
  if (!StepKernel::Activity::RegisterActivity(prototype))
    return;
  // Reached only when the prototype was accepted, so a repeated call does not register the creator
  // again.
  StepKernel::Activity::RegisterActivityCreator(id, &StepKernel::CreateActivity<PagoraProcessor::SelectFileActivity>);
}
