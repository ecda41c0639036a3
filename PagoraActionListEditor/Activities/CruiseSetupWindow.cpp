/*
 * Runs the dialog in which the operator assembles the list of preflight controls of an import
 * step. A catalogue tree offers the controls, and a double click or a drop sends a copy through
 * AddFilter into the list. LoadControls turns the activity's stored records into rows and sets
 * aside those it cannot show. Changes to the list stay in the row models until YesSelf merges rows
 * and set-aside records back into the activity. The report fields belong to the activity itself,
 * so RestoreSelf puts them back together with the records copied at opening.
 */
#include "Activities/CruiseSetupWindow.h"

#include "Activities/CruiseEditControlWindow.h"
#include "Activities/PSImportActivity.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/PaneListView.h"
#include "PanelKitLib/ParameterLinkModel.h"
#include "PanelKitLib/TemplateButton.h"
#include "StepKernel/PWSDatum.h"
#include "VelSys/FileSpec.h"
#include "VelSys/FileType.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Localization.h"
#include "VelUI/Controls/VelUIFileBrowser.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIPaneImage.h"
#include "VelUI/Controls/VelUIPanePopup.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Controls/VelUIPaneTreeView.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUIDataObject.h"
#include "VelUI/Core/VelUIKeyboardEvent.h"
#include "VelUI/Core/VelUIMenu.h"
#include "VelUI/Core/VelUIMenuItem.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIListModelTransferHandler.h"
#include "VelUI/Models/VelUIListSelection.h"
#include "VelUI/Models/VelUIModelRenderer.h"
#include "VelUI/Models/VelUIModelRenderers.h"
#include "VelUI/Models/VelUIStringMimeData.h"
#include "VelUI/Models/VelUIStringModelStrategies.h"
#include "VelUI/Models/VelUITreeModelTransferHandler.h"
#include "VelUI/Models/VelUITreePath.h"
#include "VelUI/Models/VelUITreeSelection.h"

#include <cstdio>

using VelSys::FourCC;

namespace {

constexpr unsigned int kWindowID = FourCC("CruW");
// A resizable dialog in the dialog layer, a sheet on the editor window.
constexpr unsigned int kWindowLayer = 0x1307;
constexpr unsigned long kValueChangedByUser = FourCC("pvlu");
constexpr unsigned long kHit = FourCC("phit");
constexpr unsigned long kClick = FourCC("pclc");
constexpr unsigned int kDeleteCommand = FourCC("Dele");
constexpr unsigned int kDeleteKey = 51;
constexpr unsigned int kCommandKey = 0x100;
constexpr unsigned int kShiftKey = 0x200;

// Indexed by LevelIndex, so the order has to stay information, warning, error.
const char* const kLamps[] = {"Led_Green", "Led_Orange", "Led_Red"};

// The kind of file the save dialog offers, whose extension it adds to a typed name.
uint32_t ControlsFileType()
{
  // The initializer of the static runs once, so the type is registered at the first call and later
  // calls just return its code.
  static const uint32_t type = [] {
    VelSys::RegisterFileType(VelSys::FileType(FourCC("velc"), "Preflight Controls", {"pfc"}));
    return FourCC("velc");
  }();
  return type;
}

Uni16String ProcessorText(const char* key)
{
  return VelSys::Localization::GetString(key, "PagoraProcessorUI", std::string());
}

// The popup item and lamp of a level: 0 for information and for a level read from stored
// data outside 0..2.
int LevelIndex(VelCruise::AlertLevel level)
{
  return level == 1 || level == 2 ? level : 0;
}

// The first decimal integer at the start of the text, leading blanks and a sign allowed.
bool LeadingInteger(const std::string& text, int& value)
{
  // Reading into a wider type lets a number such as 3000000000 be recognized and refused instead
  // of wrapping. Whatever follows the number is ignored: "3242\n3243" gives 3242.
  long long number = 0;
  if (std::sscanf(text.c_str(), "%lld", &number) != 1 || number < INT32_MIN || number > INT32_MAX)
    return false;
  value = static_cast<int>(number);
  return true;
}

// Null for a null item and for a model of another class; callers check for it.
CruiseFilterModel* NodeOf(VelUI::VelUIModel* item)
{
  return dynamic_cast<CruiseFilterModel*>(item);
}

// The stored record of a control, its fields in the order they are written.
PWSRecord RecordOf(const VelCruise::FilterType& control)
{
  PWSRecord record;
  record.SetKey(FourCC("Crfi"), PWSDatum(control.GetID()));
  record.SetKey(FourCC("Crle"), PWSDatum(control.GetLevel()));
  record.SetKey(FourCC("Crva"), PWSDatum(control.GetValue()));
  // GetName is null for all but the name kind, and a std::string must not be built from null.
  record.SetKey(FourCC("Crst"), PWSDatum(std::string(control.GetName() ? control.GetName() : "")));
  return record;
}

} // namespace

// CruiseFilterModel ------------------------------------------------------------------------------

CruiseFilterModel::CruiseFilterModel(std::unique_ptr<VelCruise::FilterType> control) : mControl(std::move(control)) {}

CruiseFilterModel::~CruiseFilterModel() = default;

Uni16String CruiseFilterModel::GetString() const
{
  // The tree shows the control's own text, since the branches above already give the context. The
  // root has no control and yields an empty text.
  return mControl ? VelSys::Uni16StringFromUTF8(mControl->GetLeafText()) : Uni16String();
}

// Searches depth first below this node and does not test the node itself. The cast relies on the
// children being filter models, as BuildCategory makes them.
CruiseFilterModel* CruiseFilterModel::FindFilterModel(int id) const
{
  for (int i = 0; i < GetNumberOfChildren(); ++i) {
    auto* child = static_cast<CruiseFilterModel*>(GetChild(i));
    if (child->mControl && child->mControl->GetID() == id)
      return child;
    if (CruiseFilterModel* found = child->FindFilterModel(id))
      return found;
  }
  return nullptr;
}

Uni16String CruiseControlModel::GetString() const
{
  // A row stands outside the tree, so it shows the whole path and not just the leaf.
  return GetControl() ? VelSys::Uni16StringFromUTF8(GetControl()->GetDisplayText()) : Uni16String();
}

void CruiseControlModel::SetRead(const PWSRecord& record, int position)
{
  mRead = record;
  // Taken before the operator can change anything, this is the baseline that GetRecord compares
  // against. It can differ from the record: a stored level 7 is shown as -1.
  mShown = RecordOf(*GetControl());
  mReadPosition = position;
}

PWSRecord CruiseControlModel::GetRecord() const
{
  const PWSRecord now = RecordOf(*GetControl());
  // A row without a read position did not come from the stored records, so there is nothing older
  // to preserve.
  if (mReadPosition < 0)
    return now;
  // Field by field: a level, value or name the row cannot show (a level outside 0..2, a value
  // on a control without one) stays as read until the operator sets it.
  PWSRecord record = mRead;
  for (int32_t i = 1; i <= now.CountKeys(); ++i) {
    const uint32_t key = now.GetKeyAt(i);
    const PWSDatum* value = now.GetKey(key);
    const PWSDatum* shown = mShown.GetKey(key);
    // With a stored level 7 on an ordinary control, both sides hold -1 and the 7 stays in the
    // record. Once the operator picks a warning, the new 1 differs from -1 and replaces it.
    if (shown == nullptr || *shown != *value)
      record.SetKey(key, *value);
  }
  return record;
}

// CruiseTreeModel --------------------------------------------------------------------------------

CruiseTreeModel::CruiseTreeModel() : mRoot(std::make_unique<CruiseFilterModel>(nullptr))
{
  for (int id : VelCruise::TopNodes())
    AddFilterCategory(id);
}

CruiseTreeModel::~CruiseTreeModel() = default;

void CruiseTreeModel::AddFilterCategory(int id)
{
  // Categories get level 0; the nodes below are requested with -1, which lets 30115, 30116 and
  // 30117 take their own levels.
  auto* node = new CruiseFilterModel(VelCruise::FilterType::GetFilter(id, 0, 0.0, ""));
  mRoot->Add(node);
  BuildCategory(*node, id);
}

void CruiseTreeModel::BuildCategory(CruiseFilterModel& node, int id)
{
  // FirstChild and Sibling return 0 when there is nothing more, which ends the loop. Under 3291 it
  // visits 3261, 3303 and 3222, and the recursion then adds 3223, 3224 and 3225 below 3222.
  for (int child = VelCruise::FirstChild(id); child > 0; child = VelCruise::Sibling(child)) {
    auto* childNode = new CruiseFilterModel(VelCruise::FilterType::GetFilter(child, -1, 0.0, ""));
    node.Add(childNode);
    if (VelCruise::FirstChild(child) > 0)
      BuildCategory(*childNode, child);
  }
}

int CruiseTreeModel::GetNumberOfChildren(VelUI::VelUIModel* item) const
{
  const CruiseFilterModel* node = NodeOf(item);
  return node ? node->GetNumberOfChildren() : 0;
}

VelUI::VelUIModel* CruiseTreeModel::GetChildItem(VelUI::VelUIModel* item, int index) const
{
  const CruiseFilterModel* node = NodeOf(item);
  // An index outside the children or a foreign item gives null.
  if (!node || index < 0 || index >= node->GetNumberOfChildren())
    return nullptr;
  return static_cast<CruiseFilterModel*>(node->GetChild(index));
}

bool CruiseTreeModel::IsLeaf(VelUI::VelUIModel* item) const
{
  // A null or foreign item also counts as a leaf here, because it has no children; callers that
  // need a control test the node as well.
  return GetNumberOfChildren(item) == 0;
}

// Dragging from the catalogue and dropping on the list -------------------------------------------

// Only leaves can be dragged, as their identifiers in decimal text; nothing is dropped on the tree.
class CruiseSetupWindow::CruiseTreeModelTransferHandler : public VelUI::VelUITreeModelTransferHandler {
public:
  bool CanCreateData(const VelUI::VelUITreeModel& model, const VelUI::VelUITreeSelection& selection) const override
  {
    // One branch among the selected items is enough to refuse the whole drag.
    if (selection.IsEmpty())
      return false;
    for (auto path = selection.Begin(); path != selection.End(); ++path)
      if (!model.IsLeaf(VelUI::GetItem(model, *path)))
        return false;
    return true;
  }
  VelUI::VelUIDataObject* CreateData(const VelUI::VelUITreeModel& model,
                                     const VelUI::VelUITreeSelection& selection) const override
  {
    if (!CanCreateData(model, selection))
      return nullptr;
    std::string text;
    for (auto path = selection.Begin(); path != selection.End(); ++path) {
      const CruiseFilterModel* node = NodeOf(VelUI::GetItem(model, *path));
      if (!node || !node->GetControl())
        continue;
      // One identifier per line. The list handler reads just the first of them.
      if (!text.empty())
        text += '\n';
      text += std::to_string(node->GetControl()->GetID());
    }
    auto* data = new VelUI::VelUIDataObject;
    data->AddMimeData(new VelUI::VelUIStringMimeData(VelSys::Uni16StringFromUTF8(text)));
    return data;
  }
  VelUI::TransferAction GetAllowedActions() const override { return VelUI::TransferAction(2); }
  bool CanAcceptData(const VelUI::VelUITreeModel&, const VelUI::VelUIDataObject&,
                     const VelUI::VelUITreePath&) const override
  {
    return false;
  }
  void AcceptData(VelUI::VelUITreeModel&, const VelUI::VelUIDataObject&, const VelUI::VelUITreePath&,
                  VelUI::TransferAction) override
  {
  }
  VelUI::TransferAction GetSupportedActions(const VelUI::VelUITreeModel&, const VelUI::VelUIDataObject&,
                                            const VelUI::VelUITreePath&) const override
  {
    return VelUI::TransferAction(2);
  }
};

// Takes the first identifier of a dropped text and adds that catalogue control.
class CruiseSetupWindow::CruiseListModelHandler : public VelUI::VelUIListModelTransferHandler {
public:
  // Both references are kept, so the window and the tree model have to outlive the handler.
  CruiseListModelHandler(CruiseSetupWindow& window, CruiseTreeModel& tree) : mWindow(window), mTree(tree) {}

  bool CanCreateData(const VelUI::VelUIListModel&, const VelUI::VelUIListSelection&) const override { return false; }
  VelUI::VelUIDataObject* CreateData(const VelUI::VelUIListModel&, const VelUI::VelUIListSelection&) const override
  {
    return nullptr;
  }
  VelUI::TransferAction GetAllowedActions() const override { return VelUI::TransferAction(2); }
  bool CanAcceptData(const VelUI::VelUIListModel&, const VelUI::VelUIDataObject& data, int) const override
  {
    // This checks the format alone; whether the text names a catalogue control is decided in
    // AcceptData.
    return data.HasFormat(VelUI::kMimeTypeUnicodeText);
  }
  void AcceptData(VelUI::VelUIListModel&, const VelUI::VelUIDataObject& data, int index,
                  VelUI::TransferAction) override
  {
    const auto* text = dynamic_cast<const VelUI::VelUIStringMimeData*>(data.GetMimeData(VelUI::kMimeTypeUnicodeText));
    int id = 0;
    // Text from elsewhere can be dropped too, so anything without a leading number is ignored, as
    // is a number the catalogue does not hold.
    if (!text || !LeadingInteger(VelSys::UTF8FromUni16String(text->GetString()), id) || id < 0)
      return;
    if (const CruiseFilterModel* node = mTree.FindFilterModel(id))
      mWindow.AddFilter(node, index);
  }
  VelUI::TransferAction GetSupportedActions(const VelUI::VelUIListModel&, const VelUI::VelUIDataObject&,
                                            int) const override
  {
    return VelUI::TransferAction(2);
  }

private:
  CruiseSetupWindow& mWindow;
  CruiseTreeModel& mTree;
};

// The level column: a lamp and a popup of the three levels ---------------------------------------

class CruiseSetupWindow::ControlPane : public VelUI::VelUIPaneContaining {
public:
  // Builds the cell once; Show later points it at a row's model, and the popup's messages come
  // back to ListenToMessageSelf.
  explicit ControlPane(VelUI::VelUIPane* parent) : VelUI::VelUIPaneContaining(parent, 0)
  {
    auto* box = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 1, 5);
    mLamp = new VelUI::VelUIPaneImage(this, 0);
    mLamp->SetResourcePrefix("VelUI");
    mLamp->SetImageDisplaySizes(20, 20);
    box->AddItem(mLamp, 0, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
    mLevel = new VelUI::VelUIPanePopup(this, 0);
    mLevel->SetBordered(false);
    // Each item carries the level it stores.
    unsigned int level = 0;
    // The order sets the stored numbers: information 0, warning 1, error 2. They have to match the
    // indices of the lamps.
    for (const char* key : {"INFO", "WARNING", "ERROR"})
      mLevel->AddString(ProcessorText(key), level++);
    box->AddItem(mLevel, 0, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
    SetLayout(box);
    mLevel->AddListener(this);
  }
  ~ControlPane() override { StopListening(); }

  void Show(CruiseFilterModel* model)
  {
    // The model is remembered even when it has no control, so a popup change can never reach the
    // row shown before.
    mModel = model;
    if (!mModel || !mModel->GetControl())
      return;
    const VelCruise::AlertLevel level = mModel->GetControl()->GetLevel();
    mLamp->SetImageFromResource(kLamps[LevelIndex(level)]);
    // A level no item lists shows as an item of its own, kept until another is picked.
    mLevel->SelectStoredValue(0, level);
  }
  VelUI::VelUIPanePopup* GetLevelPopup() const { return mLevel; }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override
  {
    if (sender == mLevel && message == kValueChangedByUser && mModel && mModel->GetControl()) {
      const int item = mLevel->GetSelectedItem();
      // The level comes from the item's command number and not from its position, because an extra
      // item may stand for a stored level outside the three.
      if (item >= 0 && item < mLevel->GetNumberOfItems())
        mModel->GetControl()->SetLevel(static_cast<VelCruise::AlertLevel>(mLevel->GetCommandID(item)));
      // The lamp is set in Show alone, so the change has to be announced for the row to be drawn
      // with its new level.
      mModel->NotifyModelChanged();
    }
    return VelUI::VelUIPaneContaining::ListenToMessageSelf(sender, message, parameter);
  }

private:
  VelUI::VelUIPaneImage* mLamp = nullptr;
  VelUI::VelUIPanePopup* mLevel = nullptr;
  CruiseFilterModel* mModel = nullptr;
};

class CruiseSetupWindow::ControlModelRenderer : public VelUI::VelUIModelRenderer {
public:
  VelUI::VelUIPane* CreatePane(VelUI::VelUIPane* parent) override { return new ControlPane(parent); }
  void UpdatePane(VelUI::VelUIPane& pane, VelUI::VelUIModel* model, const Options&) override
  {
    // The pane is the one CreatePane made; it is pointed at the given model instead of being built
    // again.
    if (auto* cell = dynamic_cast<ControlPane*>(&pane))
      cell->Show(NodeOf(model));
  }
};

// The window -------------------------------------------------------------------------------------

CruiseSetupWindow::CruiseSetupWindow(PagoraProcessor::PSImportActivity& activity)
    : SettingsDialog(kWindowLayer, kWindowID, &activity), mActivity(activity), mCruiseList(activity.mCruiseSettings),
      mSaveReportAtOpening(activity.mSaveCruiseReport), mReportTemplateAtOpening(activity.mReportTemplate),
      mTreeModel(std::make_unique<CruiseTreeModel>()), mListModel(std::make_unique<VelUI::VelUIDefaultListModel>())
{
  // Copies the stored records for RestoreSelf. The two report fields were saved in the initializer
  // list for the same purpose.
  mBackup.reserve(static_cast<std::size_t>(mCruiseList.CountControls()));
  for (int32_t i = 0; i < mCruiseList.CountControls(); ++i)
    mBackup.push_back(mCruiseList.GetControl(i));
  BeginContent(kWindowID, "CRUISE CONTROLS");
  VelUI::VelUIPane* root = GetWindowPane();
  auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
  auto* title = new VelUI::VelUIPaneStaticText(root, 0, Text("CRUISE CONTROLS"), VelUI::kTextAlignLeft);
  title->SetFontWeight(VelUI::kFontBold);
  box->AddItem(title, 0, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);

  auto* lists = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 15, 5);
  mTreeView = new VelUI::VelUIPaneTreeView(root, 0);
  mTreeView->SetNumberOfColumns(1);
  // The view gets a plain pointer while the window keeps ownership, which is why the destructor
  // detaches it.
  mTreeView->SetModel(mTreeModel.get());
  mTreeView->SetSelectionMode(1);
  mTreeView->SetShowHeader(false);
  mTreeView->SetShowRoot(false);
  mTreeView->SetTransferHandler(new CruiseTreeModelTransferHandler);
  mTreeView->SetColumnMinimumWidth(0, 270);
  mTreeView->SetRenderer(0, new VelUI::VelUIStaticTextRenderer(new VelUI::VelUIStringModelFormatter, 0,
                                                               VelUI::kTextAlignLeft, VelUI::kTruncateEnd, false));
  lists->AddItem(mTreeView, 1, VelUI::kSizeHintFill, VelUI::kSizeHintFill);

  mListView = new Halix::PaneListView(root, new Halix::ParameterLinkModel{&activity, FourCC("CRUS"), 0});
  mListView->SetNumberOfColumns(2);
  mListView->SetColumnProportion(0, 0);
  mListView->SetColumnProportion(1, 1);
  mListView->SetSelectionMode(1);
  mListView->SetShowHeader(false);
  mListView->SetRenderer(0, new ControlModelRenderer);
  // Truncating in the middle keeps both ends of a long path visible: the category at the front and
  // the value or name at the back.
  mListView->SetRenderer(1, new VelUI::VelUIStaticTextRenderer(new VelUI::VelUIStringModelFormatter, 0,
                                                               VelUI::kTextAlignLeft, VelUI::kTruncateMiddle, false));
  mListView->SetInnerDragAndDropEnabled(true);
  mListView->SetAcceptDrops(true);
  mListHandler = new CruiseListModelHandler(*this, *mTreeModel);
  mListView->SetTransferHandler(mListHandler);
  mListView->SetModel(mListModel.get());
  mListView->SetViewportStandardSize(0, static_cast<unsigned int>(5 * mListView->GetRowHeight()));
  lists->AddItem(mListView, 2, VelUI::kSizeHintFill, VelUI::kSizeHintFill);
  box->AddItem(lists, 1);

  auto* buttons = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 5, 5);
  mSaveButton = new VelUI::VelUIPaneButton(root, 0, Text("SAVE CONTROLS"));
  mLoadButton = new VelUI::VelUIPaneButton(root, 0, Text("LOAD CONTROLS"));
  mClearButton = new VelUI::VelUIPaneButton(root, 0, Text("CLEAR CONTROLS"));
  for (VelUI::VelUIPaneButton* button : {mSaveButton, mLoadButton, mClearButton})
    buttons->AddItem(button, 0, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  box->AddItem(buttons, 0);

  auto* report = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 5, 5);
  mSaveReport = new HalixCheckBox(root, activity.mSaveCruiseReport, Text("SAVE REPORT"),
                                  new Halix::ParameterLinkModel{&activity, FourCC("Srep"), 0});
  report->AddItem(mSaveReport, 0, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  mReportTemplate = new Halix::TemplateButton(root, activity.mReportTemplate,
                                              new Halix::ParameterLinkModel{&activity, FourCC("Crep"), 0});
  // The template matters just when a report is saved. The same rule is applied again on each hit
  // of the check box.
  mReportTemplate->SetEnabled(activity.mSaveCruiseReport != 0);
  report->AddItem(mReportTemplate, 0, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  box->AddItem(report, 0);

  // The panes are of different classes, so the list names their common base explicitly; plain
  // braces would not deduce a type.
  for (VelUI::VelUIPane* pane : std::initializer_list<VelUI::VelUIPane*>{
         mTreeView, mListView, mSaveButton, mLoadButton, mClearButton, mSaveReport})
    pane->AddListener(this);
  SetContent(box);
  EndContent();
  LoadControls();

  // The list grows to twelve rows; the window may shrink to five rows and 300 less in width.
  unsigned int width = 0, height = 0;
  // The size has to be read while the list still stands at five rows, since it becomes the minimum
  // height. A width of 300 or less is kept as it is, because the unsigned subtraction would wrap.
  GetSize(width, height);
  SetMinAndMaxSize(width > 300 ? width - 300 : width, height, 0, 0);
  mListView->SetViewportStandardSize(0, static_cast<unsigned int>(12 * mListView->GetRowHeight()));
  GetWindowPane()->UpdateGeometry();
  Pack();
}

CruiseSetupWindow::~CruiseSetupWindow()
{
  // Messages are stopped first, so none reaches a window that is being torn down. File dialogs
  // still open are abandoned because they were given this window to report to.
  StopListening();
  if (mSaveBrowser)
    mSaveBrowser->Abandon();
  if (mOpenBrowser)
    mOpenBrowser->Abandon();
  // The models are members and are destroyed right after this body, before the base class, so the
  // views must let go of them here.
  mTreeView->SetModel(nullptr);
  mListView->SetModel(nullptr);
}

// Null when the row's model is not a filter model or holds no control.
VelCruise::FilterType* CruiseSetupWindow::GetControl(int row) const
{
  const CruiseFilterModel* node = NodeOf(mListModel->GetItem(row));
  return node ? node->GetControl() : nullptr;
}

// Rebuilds the rows from the activity's records. Each row keeps its record, its position and its
// item identifier, so YesSelf can write back what the row cannot show.
void CruiseSetupWindow::LoadControls()
{
  mListModel->NotifyBeginAction();
  mListModel->Clear();
  mUnshown.clear();
  // One insertion for all the rows: the view places them at once.
  std::vector<VelUI::VelUIModel*> rows;
  rows.reserve(static_cast<std::size_t>(mCruiseList.CountControls()));
  for (int32_t i = 0; i < mCruiseList.CountControls(); ++i) {
    const PWSRecord& record = mCruiseList.GetControl(i);
    const PWSDatum* id = record.GetKey(FourCC("Crfi"));
    const PWSDatum* level = record.GetKey(FourCC("Crle"));
    const PWSDatum* value = record.GetKey(FourCC("Crva"));
    const PWSDatum* name = record.GetKey(FourCC("Crst"));
    // Fields missing from a record fall back to 0, 0.0 or an empty text, and with those GetFilter
    // keeps the kind's own defaults.
    const std::string text = name ? name->GetString() : std::string();
    std::unique_ptr<VelCruise::FilterType> control = VelCruise::FilterType::GetFilter(
      id ? id->GetInteger() : 0, VelCruise::ConvertAlertLevel(level ? level->GetInteger() : 0),
      value ? value->GetDouble() : 0.0, text.c_str());
    if (!control->IsDefined()) {
      // Remembers the position of the last shown record before this one, or -1 if there was none.
      // With records 0 shown, 1 unshown and 2 shown, record 1 is kept with 0.
      mUnshown.emplace_back(record, rows.empty() ? -1 : static_cast<CruiseControlModel*>(rows.back())->GetReadPosition());
      continue;
    }
    auto* row = new CruiseControlModel(std::move(control));
    row->SetRead(record, i);
    // Keyed by the row model, so the identifier follows the row when its place in the list
    // changes.
    mItemIds.Set(*row, record.GetItemId());
    rows.push_back(row);
  }
  mListModel->InsertItems(0, rows);
  mListModel->NotifyEndAction();
}

// Asks for a value or a name, depending on the control's kind, and returns false when the operator
// cancels. A plain control has nothing to ask and returns true at once.
bool CruiseSetupWindow::ChangeValue(VelCruise::FilterType* control)
{
  if (auto* valued = dynamic_cast<VelCruise::FilterParameterizedFloatTyp*>(control)) {
    // The dialog works on a copy; the control and its display text change after OK, through
    // SetValue.
    double value = valued->GetValue();
    if (!Halix::EditCruiseFloat(*valued, value))
      return false;
    valued->SetValue(value);
  } else if (auto* named = dynamic_cast<VelCruise::FilterParameterizedNameTyp*>(control)) {
    std::string name = named->GetName();
    if (!Halix::EditCruiseString(*named, name))
      return false;
    named->SetName(name);
  }
  return true;
}

void CruiseSetupWindow::AddFilter(const CruiseFilterModel* node, int index)
{
  if (!node || !node->GetControl())
    return;
  // The catalogue node is cloned, so the entered value stays out of the tree and the next use
  // starts from the default again.
  std::unique_ptr<VelCruise::FilterType> control = node->GetControl()->Clone();
  // The value has to be known before the search for duplicates, because it is part of the leaf
  // text compared there.
  if (!ChangeValue(control.get()))
    return;
  control->SetLevel(0);
  for (int row = 0; row < mListModel->GetNumberOfItems(); ++row) {
    // Two text sizes of 10 and 12 points may stand side by side, but a second 10 is dropped
    // without a message. The level is not compared, so a listed control with another level still
    // counts as the same.
    const VelCruise::FilterType* listed = GetControl(row);
    if (listed && listed->EqualIDs(*control) && listed->EqualShortBuffers(*control))
      return;
  }
  // The report controls get back their own levels, the same as in GetFilter, after the general 0
  // set above.
  switch (control->GetID()) {
  case 30115: control->SetLevel(1); break;
  case 30116: control->SetLevel(2); break;
  case 30117: control->SetLevel(0); break;
  default: break;
  }
  const int count = mListModel->GetNumberOfItems();
  // A negative index, as the double click passes, or one past the end appends the row. The new
  // model has no read position, so its record is made entirely from the control.
  mListModel->InsertItem(index < 0 || index > count ? count : index, new CruiseControlModel(std::move(control)));
  VelUI::VelUIListSelection* selection = mListView->GetSelection();
  selection->Clear();
  selection->SetSelected(mListModel->GetNumberOfItems() - 1, true);
  mListView->ScrollTo(mListModel->GetNumberOfItems() - 1);
}

void CruiseSetupWindow::DeleteFilter()
{
  VelUI::VelUIListSelection* selection = mListView->GetSelection();
  if (selection->IsEmpty())
    return;
  // The row number is taken before the selection is cleared, and ExtractItem hands the model over
  // for deletion.
  const int row = *selection->Begin();
  delete mListModel->ExtractItem(row);
  const int count = mListModel->GetNumberOfItems();
  selection->Clear();
  // The selection stays at the same place, or moves to the new last row. Deleting row 4 of rows 0
  // to 4 leaves four rows and selects row 3, so repeated deletion needs no new click.
  if (count > 0)
    selection->SetSelected(row < count ? row : count - 1, true);
}

void CruiseSetupWindow::ClearControls()
{
  // Clearing also discards the records that were never shown; otherwise YesSelf would write them
  // back into a list that looks empty. DeleteFilter leaves them alone.
  mUnshown.clear();
  mListModel->NotifyBeginAction();
  mListModel->Clear();
  mListModel->NotifyEndAction();
}

bool CruiseSetupWindow::SaveFilters(const VelSys::FileSpec& file) const
{
  // The file writer takes a list that owns its controls, so the rows are cloned. The set-aside
  // records have no control and do not go into the file.
  VelCruise::FilterList filters;
  for (int row = 0; row < mListModel->GetNumberOfItems(); ++row)
    if (const VelCruise::FilterType* control = GetControl(row))
      filters.push_back(control->Clone());
  return VelCruise::SaveFilters(file, filters);
}

bool CruiseSetupWindow::LoadFilters(const VelSys::FileSpec& file)
{
  VelCruise::FilterList filters;
  // The file is read completely before anything is touched, so a failed load leaves the present
  // rows as they are.
  if (!VelCruise::LoadFilters(file, filters))
    return false;
  std::vector<VelUI::VelUIModel*> rows;
  rows.reserve(filters.size());
  for (auto& control : filters)
    rows.push_back(new CruiseControlModel(std::move(control)));
  // The loaded controls replace the whole list, including the stored records that had no row.
  mUnshown.clear();
  mListModel->NotifyBeginAction();
  mListModel->Clear();
  mListModel->InsertItems(0, rows);
  mListModel->NotifyEndAction();
  return true;
}

bool CruiseSetupWindow::ListHasFocus() const
{
  // The focus may sit on the list or on the frame around it; both count for the delete shortcut.
  return mListView->HasFocus() || mListView->GetFrame()->HasFocus();
}

// Dispatches what the panes report: building and executing the context menu, double clicks, and
// hits on the buttons and the check box. Each message also goes on to the base class afterwards.
bool CruiseSetupWindow::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                            VelSys::BroadcastParameter* parameter)
{
  const VelUI::VelUIListSelection* selection = mListView->GetSelection();
  // Without a selected row there is nothing to delete, so no menu item is added.
  if (sender == mListView && message == FourCC("cmms") && !selection->IsEmpty()) {
    if (auto* setup = dynamic_cast<VelUI::VelUIPane::BroadcastSetupContextMenuParameters*>(parameter)) {
      auto* item = new VelUI::VelUIMenuItem(
        VelSys::Localization::GetString("CruW/wind/DELETE CONTROL", "PagoraProcessorUI", std::string()), setup->menu,
        nullptr);
      item->SetCommandID(kDeleteCommand);
    }
  } else if (sender == mListView && message == FourCC("cmme")) {
    auto* chosen = dynamic_cast<VelUI::VelUIPane::BroadcastExecuteContextMenuParameters*>(parameter);
    if (chosen && chosen->item && chosen->item->GetCommandID() == kDeleteCommand)
      DeleteFilter();
  } else if (message == kClick && (sender == mTreeView || sender == mListView)) {
    const auto* click = dynamic_cast<const VelUI::VelUIPane::BroadcastClickActionParameters*>(parameter);
    if (click && click->GetClickCount() == 2) {
      if (sender == mTreeView) {
        const VelUI::VelUITreePath path = mTreeView->GetPath(click->GetMouseLocation(), true);
        CruiseFilterModel* node = path.IsValid() ? NodeOf(VelUI::GetItem(*mTreeModel, path)) : nullptr;
        // A branch is opened or closed, and a leaf is added at the end of the list.
        if (node && node->GetNumberOfChildren() > 0)
          mTreeView->SetExpanded(path, !mTreeView->IsExpanded(path));
        else if (node)
          AddFilter(node, -1);
      } else if (!selection->IsEmpty()) {
        const int row = *selection->Begin();
        // For a plain control this returns true without a dialog; after a cancelled one the row
        // needs no redraw.
        if (ChangeValue(GetControl(row)))
          mListModel->GetItem(row)->NotifyModelChanged();
      }
    }
  } else if (message == kHit) {
    if (sender == mClearButton)
      ClearControls();
    else if (sender == mSaveButton)
      OpenSaveDialog();
    else if (sender == mLoadButton)
      OpenLoadDialog();
    else if (sender == mSaveReport)
      mReportTemplate->SetEnabled(mActivity.mSaveCruiseReport != 0);
  }
  return SettingsDialog::ListenToMessageSelf(sender, message, parameter);
}

// Takes the command key with delete while the list has the focus, and command with s without
// shift. Both are marked as handled and do not reach the base class; other events do.
void CruiseSetupWindow::HandleEvent(VelUI::VelUIEvent& event)
{
  if (event.GetType() == FourCC("keyd")) {
    if (auto* key = dynamic_cast<VelUI::VelUIKeyboardEvent*>(&event)) {
      const unsigned int modifiers = key->GetModifiers();
      if ((modifiers & kCommandKey) != 0 && key->GetKey() == kDeleteKey && ListHasFocus()) {
        DeleteFilter();
        event.Handled();
        return;
      }
      if ((modifiers & kCommandKey) != 0 && (modifiers & kShiftKey) == 0 && key->GetChar() == u's') {
        OpenSaveDialog();
        event.Handled();
        return;
      }
    }
  }
  SettingsDialog::HandleEvent(event);
}

void CruiseSetupWindow::OpenSaveDialog()
{
  // A pointer that is set means its dialog is still open. Checking both allows one file dialog at
  // a time, whether opened by button or by key.
  if (mSaveBrowser || mOpenBrowser)
    return;
  mSaveBrowser = new VelUI::VelUIFileBrowser(kWindowID);
  mSaveBrowser->SetFilter(new VelUI::FileFilter(ControlsFileType()), true);
  const Uni16String prompt =
    VelSys::Localization::GetString("CruW/wind/SAVE CONTROLS AS", "PagoraProcessorUI", std::string());
  mSaveBrowser->ShowDialogToChooseFileForSave(prompt.c_str(), Uni16String(u"Controls"), this, this);
}

void CruiseSetupWindow::OpenLoadDialog()
{
  if (mSaveBrowser || mOpenBrowser)
    return;
  // Unlike the save dialog, this one gets no filter, so any file can be picked; its contents are
  // checked while loading.
  mOpenBrowser = new VelUI::VelUIFileBrowser(kWindowID);
  const Uni16String prompt =
    VelSys::Localization::GetString("CruW/wind/SELECT CONTROL FILE", "PagoraProcessorUI", std::string());
  mOpenBrowser->ShowDialogToChooseFileForOpen(prompt.c_str(), VelSys::FileSpec(), this, this);
}

void CruiseSetupWindow::OnModalizerClosedSelf(VelUI::VelUIModalizerObject* modal)
{
  if (modal != nullptr && (modal == mSaveBrowser || modal == mOpenBrowser)) {
    VelUI::VelUIFileBrowser* browser = static_cast<VelUI::VelUIFileBrowser*>(modal);
    // Which dialog it was has to be noted before its pointer is cleared. The pointer is cleared
    // before the file is handled, so both dialogs can be opened again from then on.
    const bool saving = browser == mSaveBrowser;
    (saving ? mSaveBrowser : mOpenBrowser) = nullptr;
    VelSys::FileSpec chosen;
    // The chosen file is copied out while the browser still exists; it is handed over for deletion
    // next.
    const bool picked = browser->GetFinalUserAction() && browser->GetSelectedSpec(chosen, 0);
    browser->DelayedDelete();
    if (picked) {
      if (saving)
        SaveFilters(chosen);
      else
        LoadFilters(chosen);
    }
    return;
  }
  SettingsDialog::OnModalizerClosedSelf(modal);
}

// Merges the rows with the set-aside records, compares the result with the stored list and then
// stores it.
void CruiseSetupWindow::YesSelf()
{
  // The rows, each followed by the unshown records that followed it when read; a record whose row
  // is gone follows the nearest row read before it that is still there.
  std::vector<int> positions;
  for (int row = 0; row < mListModel->GetNumberOfItems(); ++row)
    if (const auto* shown = dynamic_cast<const CruiseControlModel*>(mListModel->GetItem(row)); shown && shown->GetControl())
      positions.push_back(shown->GetReadPosition());
  // Slot 0 takes records that come before all rows, and slot n those that follow the n-th row.
  std::vector<std::vector<const PWSRecord*>> unshownAfter(positions.size() + 1);
  for (const auto& [record, after] : mUnshown) {
    std::size_t slot = 0;
    int best = -1;
    // Looks for the row with the highest read position not above the one remembered; rows added
    // since are negative and are passed over. If rows 0 and 1 preceded the record and row 1 was
    // deleted, it follows row 0. If neither is left, it goes into slot 0.
    for (std::size_t row = 0; row < positions.size(); ++row)
      if (positions[row] >= 0 && positions[row] <= after && positions[row] > best) {
        best = positions[row];
        slot = row + 1;
      }
    unshownAfter[slot].push_back(&record);
  }

  std::vector<PWSRecord> controls;
  controls.reserve(positions.size() + mUnshown.size());
  for (const PWSRecord* record : unshownAfter[0])
    controls.push_back(*record);
  std::size_t slot = 0;
  for (int row = 0; row < mListModel->GetNumberOfItems(); ++row) {
    const auto* shown = dynamic_cast<const CruiseControlModel*>(mListModel->GetItem(row));
    // The same condition as in the first loop, so the slot number advances in step with the
    // collected positions.
    if (!shown || !shown->GetControl())
      continue;
    PWSRecord record = shown->GetRecord();
    // Gives the record the item identifier it was read with, so that a row that was moved or
    // edited keeps its identity.
    record.SetItemId(mItemIds.Get(*shown));
    controls.push_back(std::move(record));
    for (const PWSRecord* unshown : unshownAfter[++slot])
      controls.push_back(*unshown);
  }
  // The comparison has to come before SetControls, which replaces the list being compared.
  // Pressing OK without a change then does not mark the activity as modified.
  bool changed = static_cast<int32_t>(controls.size()) != mCruiseList.CountControls();
  for (std::size_t i = 0; !changed && i < controls.size(); ++i)
    changed = controls[i] != mCruiseList.GetControl(static_cast<int32_t>(i));
  mCruiseList.SetControls(std::move(controls));
  if (changed)
    mActivity.SetActivityDirty(true);
  SettingsDialog::YesSelf();
}

void CruiseSetupWindow::RestoreSelf()
{
  // The backup is copied and not moved, so it stays available. The rows on screen are not rebuilt
  // here.
  mCruiseList.SetControls(mBackup);
  mActivity.mSaveCruiseReport = mSaveReportAtOpening;
  mActivity.mReportTemplate = mReportTemplateAtOpening;
}

namespace Halix {

CruiseSetupWindow* CreateCruiseSetupWindow(PagoraProcessor::PSImportActivity& activity,
                                           const StepKernel::acteditpartyp*)
{
  // The window works directly on the activity it is given, so the activity has to outlive it.
  return new CruiseSetupWindow(activity);
}

} // namespace Halix
