/*
 * Runs the rule-sheet editor: a pane that keeps the edited sheet, and a dialog that hosts the pane
 * and adds the confirm and cancel buttons. The pane hands its sheet to three tabs, the preset menu
 * and the rule list, and a change notification from the sheet refreshes them and sends 'Rsch'. A
 * sheet chosen in the menu comes back as a 'pval' message and replaces the pane's own. Two flags
 * break the loops: mPresetMenuGuard between pane and menu, and mListBatch while the list
 * rearranges its own rows. Rules are added and edited in a modal window whose result is taken up
 * when it closes.
 */
#include "SnareUI/RuleSheetPane.h"
#include "SnareUI/ColorAndShapePane.h"
#include "SnareUI/DistanceAndDirectionPane.h"
#include "SnareUI/ProcessingPane.h"
#include "SnareUI/RuleEditorWindow.h"
#include "SnareUI/RuleSheetPresetMenu.h"
#include "SnareUI/SnareUILocalize.h"
#include "RuleSheet/RuleSheetFile.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIPaneGroups.h"
#include "VelUI/Controls/VelUIPaneImage.h"
#include "VelUI/Controls/VelUIPaneListView.h"
#include "VelUI/Controls/VelUIPaneTabs.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIAreaLayout.h"
#include "VelUI/Models/VelUIBorderLayout.h"
#include "VelUI/Models/VelUIGridLayout.h"
#include "VelUI/Models/VelUIListModel.h"
#include "VelUI/Models/VelUIListSelection.h"
#include "VelUI/Models/VelUIPaneLayout.h"
#include "VelSys/FourCharCode.h"

namespace SnareUI::RuleSheetUI {

using RuleSheets::RuleSheet;
using VelSys::FourCC;

namespace {

// The pane sends the first three codes to its listeners, and the dialog acts on 'Tphu'. The codes
// from 'RsfC' to 'pval' are the ones the pane receives.
constexpr unsigned long kSheetEdited = FourCC("Rsch");
constexpr unsigned long kSheetReplaced = FourCC("Tpch");
constexpr unsigned long kHeightChanged = FourCC("Tphu");
constexpr unsigned long kFolderRemade = FourCC("RsfC");
constexpr unsigned long kBatchBegins = FourCC("bega");
constexpr unsigned long kBatchEnds = FourCC("enda");
constexpr unsigned long kListChanged = FourCC("limc");
constexpr unsigned long kSelectionChanged = FourCC("lslc");
constexpr unsigned long kControlHit = FourCC("phit");
constexpr unsigned long kValue = FourCC("pval");
constexpr unsigned int kApplicationModalKind = 8;

Uni16String LocationTooltip(const Uni16String& location)
{
  Uni16String text = Localize("USING RULE SHEETS FROM __TICKET_LOCATION__");
  const Uni16String pattern = VelSys::Uni16StringFromUTF8("__TICKET_LOCATION__");
  // The search resumes behind the inserted text, so a location that itself contains the
  // placeholder is not expanded again and the loop ends. With the untranslated text the
  // placeholder starts at 23; after a location of 4 characters the search goes on at 27.
  for (std::size_t at = text.find(pattern); at != Uni16String::npos; at = text.find(pattern, at + location.size()))
    text.replace(at, pattern.size(), location);
  return text;
}

} // namespace

RuleSheetPane::RuleSheetPane(VelUI::VelUIPane* parent, const boost::optional<RuleSheet>& sheet, RuleSheetDialogFlags flags,
                             RuleSheetButtonFactory buttonFactory, const boost::optional<RuleSheetFolderInfo>& folderInfo,
                             ContextualMenuSetupFunction setup, ContextualMenuExecuteFunction execute,
                             const boost::optional<VelSys::FileSpec>& sharedFolder,
                             SnareUI_InkPane::InkNameProvider inkNames)
    : VelUIPaneContaining(parent, 0u), mInkNames(std::move(inkNames))
{
  mLocationImage = new VelUI::VelUIPaneImage(this, 0u);
  Uni16String location;
  if (folderInfo) {
    mPresetMenu = new RuleSheetPresetMenu(this, folderInfo->folder, sharedFolder);
    if (folderInfo->icon)
      mLocationImage->SetImage(const_cast<VelUI::VelUIDrawingImage*>(folderInfo->icon), false);
    else
      mLocationImage->SetImage("LocalIcon", kImagePrefix);
    // A location text supplied by the host wins over the folder's path.
    location = folderInfo->locationText.empty() ? folderInfo->folder.GetFullPath() : folderInfo->locationText;
    if (folderInfo->presetFileChanged)
      mPresetMenu->presetFileSignal.connect(folderInfo->presetFileChanged);
  } else {
    mPresetMenu = new RuleSheetPresetMenu(this, boost::none, sharedFolder);
    mLocationImage->SetImage("LocalIcon", kImagePrefix);
    location = GetDefaultUserPresetsFolder().GetFullPath();
  }

  // Order of preference: the sheet passed in, then the host's initial file if it can be read, then
  // the preset menu's default. The last case is why the menu has to exist before this point.
  if (sheet) {
    mSheet = *sheet;
  } else {
    RuleSheet read;
    if (folderInfo && folderInfo->getInitialSheetFile
        && RuleSheets::ReadRuleSheetFromFile(folderInfo->getInitialSheetFile(), read))
      mSheet = read;
    else
      mSheet = mPresetMenu->GetDefaultTicket();
  }
  // From here on a notification runs RuleSheetChanged, which uses the list model and the three
  // tabs. They are created further down, so nothing may edit the sheet before then.
  mSheet.SetTicketChangedNotificationFunction([this] { RuleSheetChanged(); });
  mLocationImage->SetTooltip(LocationTooltip(location));

  mTabs = new VelUI::VelUIPaneTabs(this, 0u);
  auto page = [this](const char* title) { return mTabs->AppendTabPane(Localize(title)); };
  auto fillPage = [](VelUI::VelUIPaneContaining* tabPage, VelUI::VelUIPane* content) {
    tabPage->SetLayout(new VelUI::VelUIPaneLayout(content, VelUI::kSizeHintFill, VelUI::kSizeHintFill));
  };
  VelUI::VelUIPaneContaining* distancePage = page("DISTANCE & DIRECTION");
  mDistanceAndDirection = new DistanceAndDirectionPane(distancePage, mSheet, [this] { UpdateHeight(); }, setup, execute);
  fillPage(distancePage, mDistanceAndDirection);
  VelUI::VelUIPaneContaining* colorPage = page("COLOR & SHAPE");
  mColorAndShape = new ColorAndShapePane(colorPage, mSheet, [this] { UpdateHeight(); }, setup, execute);
  fillPage(colorPage, mColorAndShape);
  VelUI::VelUIPaneContaining* processingPage = page("PROCESSING");
  mProcessing = new ProcessingPane(processingPage, mSheet, flags, setup, execute);
  fillPage(processingPage, mProcessing);

  mRuleListModel = std::make_unique<RuleListModel>();
  mRuleList = new VelUI::VelUIPaneListView(this, 0u);
  mRuleList->SetNumberOfColumns(1);
  mRuleList->SetColumnProportion(0, 1);
  mRuleList->SetRenderer(0, new RuleModelRenderer(this, mInkNames));
  mRuleList->SetSelectionMode(VelUI::VelUIPaneListView::kSelectionSingle);
  mRuleList->SetFocusFrameEnabled(false);
  mRuleList->SetInnerDragAndDropEnabled(true);
  mRuleList->SetAcceptDrops(true);
  mRuleListLayout = new VelUI::VelUIPaneLayout(mRuleList, VelUI::kSizeHintFill, VelUI::kSizeHintFill);
  // Must start hidden: UpdateMainLayout attaches the model and shows the remove button only when
  // it finds rules and a hidden list. A list that started visible would never get its model.
  mRuleListLayout->SetVisible(false);

  // Both buttons come from the host's factory, so they can sit outside this pane; the dialog puts
  // them among its own buttons.
  mAddRule = buttonFactory(Localize("ADD RULE"));
  mRemoveRule = buttonFactory(Localize("REMOVE RULE"));
  mRemoveRule->SetVisible(false);

  auto* top = new VelUI::VelUIGridLayout(3, 2, 5, 5);
  for (unsigned int column = 0; column < 3; ++column)
    top->SetColumnProportion(column, 0);
  top->SetItem(0, 0, new VelUI::VelUIPaneLabel(this, 0u, Localize("TRAP PRESET:")), VelUI::kSizeHintFill,
               VelUI::kSizeHintStandard);
  top->SetItem(1, 0, mPresetMenu, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  top->SetItem(2, 0, mLocationImage, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  // The second row holds nothing but this spacer, which keeps a gap between the preset line and
  // the tabs.
  top->SetItem(0, 1, new VelUI::VelUIAreaLayout(10, 10));
  auto* main = new VelUI::VelUIBorderLayout(5, 5);
  main->SetTop(top);
  main->SetCenter(mTabs, VelUI::kSizeHintFill, VelUI::kSizeHintFill);
  main->SetBottom(mRuleListLayout);
  SetLayout(main);

  // The list model is filled before UpdateMainLayout may attach it to the view. Listening starts
  // last, so the messages of this first fill do not come back to ListenToMessageSelf.
  UpdateFromTicket();
  UpdatePresetMenu();
  UpdateMainLayout();

  mPresetMenu->AddListener(this);
  mRuleListModel->AddListener(this);
  mRuleList->GetSelection()->AddListener(this);
  mAddRule->AddListener(this);
  mRemoveRule->AddListener(this);
}

RuleSheetPane::~RuleSheetPane()
{
  // Neither the sheet nor the list nor the host's buttons may call back into a pane that is going.
  StopListening();
  mSheet.SetTicketChangedNotificationFunction(boost::function<void()>());
  // The model belongs to a member of this pane and is destroyed before the base class destructor
  // runs, so the list view has to let go of it here.
  mRuleList->SetModel(nullptr);
}

VelSys::FileSpec RuleSheetPane::GetDefaultUserPresetsFolder()
{
  return RuleSheetPresetMenu::GetDefaultUserPresetsFolder();
}

bool RuleSheetPane::IsRuleListShown() const
{
  return mRuleListLayout->IsVisible();
}

// Callers test mListBatch first: during a batch the model is moving its own rows, and refilling it
// would replace them in the middle of the move.
void RuleSheetPane::RebuildList()
{
  mRuleListModel->SetTicket(mSheet);
}

void RuleSheetPane::RefreshTabs()
{
  mDistanceAndDirection->UpdateFromTicket();
  mColorAndShape->UpdateFromTicket();
  mProcessing->UpdateFromTicket();
}

void RuleSheetPane::UpdateFromTicket()
{
  if (mListBatch)
    return;
  RebuildList();
  RefreshTabs();
}

// The guard works both ways. If setting the menu's sheet sends 'pval' back, SetTicket returns at
// once; and while SetTicket is applying a sheet from the menu, the menu is not written to.
void RuleSheetPane::UpdatePresetMenu()
{
  if (mPresetMenuGuard)
    return;
  mPresetMenuGuard = true;
  mPresetMenu->SetTicket(mSheet);
  mPresetMenuGuard = false;
}

// Visibility changes only when the sheet goes from no rules to some or back; otherwise just the
// geometry is updated and 'Tphu' sent. The model must already be up to date, as it may be attached
// here.
void RuleSheetPane::UpdateMainLayout()
{
  const bool hasRules = mSheet.RulesBegin() != mSheet.RulesEnd();
  if (!hasRules && mRuleListLayout->IsVisible()) {
    mRemoveRule->SetVisible(false);
    mRuleList->SetModel(nullptr);
    mRuleListLayout->SetVisible(false);
  } else if (hasRules && !mRuleListLayout->IsVisible()) {
    mRuleList->SetModel(mRuleListModel.get());
    mRuleListLayout->SetVisible(true);
    mRemoveRule->SetVisible(true);
    // The 'lslc' handler sets this state only when the selection changes, so it is worked out
    // afresh when the button appears.
    mRemoveRule->SetEnabled(!mRuleList->GetSelection()->IsEmpty());
  }
  UpdateGeometry();
  DoSendMessage(kHeightChanged);
}

void RuleSheetPane::UpdateHeight()
{
  DoSendMessage(kHeightChanged);
}

// During a list batch the rows are already being moved in the model, so list and tabs are left
// alone. The preset menu and the listeners of 'Rsch' still hear of the edit.
void RuleSheetPane::RuleSheetChanged()
{
  if (!mListBatch) {
    RebuildList();
    RefreshTabs();
  }
  UpdatePresetMenu();
  DoSendMessage(kSheetEdited);
}

void RuleSheetPane::SetTicket(const RuleSheet& sheet)
{
  if (mPresetMenuGuard)
    return;
  // The menu hands back the sheet shown when nothing was chosen (SAVE... cancelled, or a preset
  // saved, which only names it): only its name is taken, and nothing was replaced.
  if (sheet == mSheet) {
    mSheet.SetTicketName(sheet.GetTicketName());
    return;
  }
  // Every path from here must reach the line that clears the guard, or later choices in the menu
  // would be ignored.
  mPresetMenuGuard = true;
  VelUI::VelUIPane* focused = nullptr;
  std::vector<VelUI::VelUIPane*> panes;
  GetAllSubPanes(panes);
  for (VelUI::VelUIPane* pane : panes) {
    // Focus is taken away while the old sheet is still in place, so whatever a field does at once
    // on losing it cannot land in the new sheet.
    if (pane->HasFocus()) {
      focused = pane;
      pane->RemoveFocus();
      break;
    }
  }
  // The incoming sheet is const, so the callback goes on a copy, which has it before it is
  // assigned to mSheet.
  RuleSheet copy = sheet;
  copy.SetTicketChangedNotificationFunction([this] { RuleSheetChanged(); });
  mSheet = copy;
  mDistanceAndDirection->SetTicket(mSheet);
  mColorAndShape->SetTicket(mSheet);
  mProcessing->SetTicket(mSheet);
  UpdateFromTicket();
  UpdateMainLayout();
  DoSendMessage(kSheetReplaced);
  if (focused)
    focused->SetFocus();
  mPresetMenuGuard = false;
}

// A row out of range just clears the selection. The lead index is set as well because adding,
// editing and removing all find their rule by it.
void RuleSheetPane::SelectRow(int row)
{
  VelUI::VelUIListSelection* selection = mRuleList->GetSelection();
  selection->Clear();
  if (row >= 0 && row < mRuleListModel->GetNumberOfItems()) {
    selection->SetSelected(row, true);
    selection->SetLeadIndex(row);
  }
}

// Nothing is read from the editor here: its result is collected in OnModalizerClosedSelf. From an
// application-modal window the editor is shown through the application, otherwise through the
// object that can be made modal for this window. A pane without a window opens nothing.
void RuleSheetPane::OpenRuleEditor(const RuleSheets::Rule& rule)
{
  VelUI::VelUIWindow* window = GetWindow();
  if (window && window->GetWindowKind() == kApplicationModalKind) {
    auto* editor = new RuleEditorWindow(rule, 0x308, mInkNames);
    VelUI::VelUIApplication::getGlobalApplicationHandle()->DoShowModalWindow(editor, this);
  } else if (window) {
    const auto [owner, layer] = VelUI::GetModalizableObjectAndLayer(window);
    auto* editor = new RuleEditorWindow(rule, layer, mInkNames);
    owner->DoShowModalWindow(editor, this);
  }
}

void RuleSheetPane::OnModalizerClosedSelf(VelUI::VelUIModalizerObject* modal)
{
  auto* editor = dynamic_cast<RuleEditorWindow*>(modal);
  if (!editor) {
    VelUIPaneContaining::OnModalizerClosedSelf(modal);
    return;
  }
  if (editor->GetAnswer() == RuleEditorWindow::kAnswerOK) {
    VelUI::VelUIListSelection* selection = mRuleList->GetSelection();
    const int rows = mRuleListModel->GetNumberOfItems();
    // With three rules and row 1 selected, a new rule goes in at 2, right behind the selected one;
    // an edited rule is removed and put back at 1. Without a valid selection the rule is appended
    // at 3.
    int position = rows;
    const int lead = selection->GetLeadIndex();
    if (!selection->IsEmpty() && lead >= 0 && lead < rows) {
      position = lead;
      if (mAdding) {
        ++position;
      } else {
        auto at = mSheet.RulesBegin();
        std::advance(at, lead);
        mSheet.RemoveRule(at);
      }
    }
    const RuleSheets::Rule rule = editor->GetRule();
    // Taken afresh because the removal above may have invalidated earlier iterators. The position
    // was counted in list rows, so it is capped at the number of rules the sheet now has.
    auto before = mSheet.RulesBegin();
    std::advance(before, std::min<std::ptrdiff_t>(position, std::distance(mSheet.RulesBegin(), mSheet.RulesEnd())));
    mSheet.InsertRule(before, rule);
    if (!mListBatch) {
      RebuildList();
      RefreshTabs();
    }
    // One row can mean that the list was empty until now and must be shown. If a sole rule was
    // merely edited, the call changes no visibility.
    if (mRuleListModel->GetNumberOfItems() == 1)
      UpdateMainLayout();
    UpdatePresetMenu();
    SelectRow(position);
  }
  mAdding = false;
}

// The selection stays at the same index, where the next rule moves up, or goes to the new last
// row. With three rules and row 2 removed, row 1 is selected; removing the sole rule gives -1 and
// clears the selection.
void RuleSheetPane::RemoveSelectedRule()
{
  VelUI::VelUIListSelection* selection = mRuleList->GetSelection();
  int lead = selection->GetLeadIndex();
  if (selection->IsEmpty() || lead < 0 || lead >= mRuleListModel->GetNumberOfItems())
    return;
  auto at = mSheet.RulesBegin();
  std::advance(at, lead);
  mSheet.RemoveRule(at);
  if (!mListBatch) {
    RebuildList();
    RefreshTabs();
  }
  if (mRuleListModel->GetNumberOfItems() == 0)
    UpdateMainLayout();
  if (lead >= mRuleListModel->GetNumberOfItems())
    --lead;
  if (lead >= 0)
    SelectRow(lead);
  else
    selection->Clear();
}

bool RuleSheetPane::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                        VelSys::BroadcastParameter* parameter)
{
  // Compares bare addresses. A pane's Broadcaster base may lie at another address than the pane
  // itself, so every caller casts to Broadcaster before the pointer becomes void.
  auto is = [sender](const void* broadcaster) { return sender == broadcaster; };
  const bool fromMenu = is(static_cast<const VelSys::Broadcaster*>(mPresetMenu));
  const bool fromList = is(static_cast<const VelSys::Broadcaster*>(mRuleListModel.get()));
  if (message == kFolderRemade && fromMenu) {
    mLocationImage->SetImage("LocalIcon", kImagePrefix);
    mLocationImage->SetTooltip(LocationTooltip(GetDefaultUserPresetsFolder().GetFullPath()));
  } else if (message == kBatchBegins && fromList) {
    mListBatch = true;
    // With -1 an insertion that has no removal before it in the same batch leaves the sheet
    // untouched.
    mDragSource = -1;
  } else if (message == kBatchBegins && fromMenu) {
    // Batches of the menu are counted, so nested ones work: 'pval' is taken only when none is
    // open. The floor of 0 at the end keeps an unmatched end from making the count negative, which
    // would block that test.
    ++mPresetMenuBatchDepth;
  } else if (message == kBatchEnds && fromList) {
    mListBatch = false;
    mDragSource = -1;
  } else if (message == kBatchEnds && fromMenu) {
    mPresetMenuBatchDepth = std::max(0, mPresetMenuBatchDepth - 1);
  } else if (message == kListChanged && fromList) {
    if (!mListBatch) {
      UpdateMainLayout();
    } else if (auto* update = dynamic_cast<VelUI::ListModelUpdateParameter*>(parameter)) {
      // A move by drag and drop: a removal, then an insertion, inside the list's batch.
      const VelUI::ListModelUpdateEvent* event = update->GetValue();
      const int rows = mRuleListModel->GetNumberOfItems();
      if (event->GetAction() == VelUI::ListModelUpdateEvent::kRemoved) {
        mDragSource = event->GetBeginIndex();
      } else if (event->GetAction() == VelUI::ListModelUpdateEvent::kInserted) {
        const int target = event->GetBeginIndex();
        // The target index counts rows after the removal, so it fits the sheet once the same rule
        // is removed there. Moving A in A B C D from 0 to 2 leaves B C D, then gives B C A D. A
        // drop on the old place changes nothing.
        if (mDragSource >= 0 && mDragSource < rows && target >= 0 && target < rows && target != mDragSource) {
          auto source = mSheet.RulesBegin();
          std::advance(source, mDragSource);
          // Copied first, since the iterator no longer refers to the rule after the removal.
          const RuleSheets::Rule moved = *source;
          mSheet.RemoveRule(source);
          auto before = mSheet.RulesBegin();
          std::advance(before, target);
          mSheet.InsertRule(before, moved);
        }
      }
    }
  } else if (message == kSelectionChanged && is(static_cast<const VelSys::Broadcaster*>(mRuleList->GetSelection()))) {
    mRemoveRule->SetEnabled(!mRuleList->GetSelection()->IsEmpty());
  } else if (message == kControlHit && is(static_cast<const VelSys::Broadcaster*>(mAddRule))) {
    // Set before the editor opens, because OnModalizerClosedSelf uses it to tell inserting behind
    // the selected rule from replacing it.
    mAdding = true;
    OpenRuleEditor(RuleSheets::Rule());
  } else if (message == kControlHit && is(static_cast<const VelSys::Broadcaster*>(mRemoveRule))) {
    RemoveSelectedRule();
  } else if (message == kValue && fromMenu && mPresetMenuBatchDepth == 0) {
    SetTicket(mPresetMenu->GetTicket());
  }
  return VelUIPaneContaining::ListenToMessageSelf(sender, message, parameter);
}

// RuleSheetDialog

RuleSheetDialog::RuleSheetDialog(unsigned int layer, const boost::optional<RuleSheet>& sheet,
                                 const Uni16String& documentTitle, RuleSheetDialogFlags flags,
                                 const boost::optional<RuleSheetFolderInfo>& folderInfo, ContextualMenuSetupFunction setup,
                                 ContextualMenuExecuteFunction execute, const boost::optional<VelSys::FileSpec>& baseFolder,
                                 SnareUI_InkPane::InkNameProvider inkNames)
    : VelUIYesNoWindow(layer, FourCC("RsDg"), FourCC("RsDg"), nullptr)
{
  Uni16String title = Localize("TRAP __DOCUMENT_TITLE__");
  const Uni16String pattern = VelSys::Uni16StringFromUTF8("__DOCUMENT_TITLE__");
  for (std::size_t at = title.find(pattern); at != Uni16String::npos; at = title.find(pattern, at + documentTitle.size()))
    title.replace(at, pattern.size(), documentTitle);
  SetText(title);

  boost::optional<VelSys::FileSpec> shared;
  if (baseFolder && baseFolder->IsFolder()) {
    VelSys::FileSpec folder = *baseFolder;
    // ToChild steps down in the local copy. The shared folder is set only if both steps succeed,
    // giving RuleSheet/Defaults below the base folder; otherwise the pane gets none.
    if (folder.ToChild("RuleSheet", false) && folder.ToChild("Defaults", false))
      shared = folder;
  }
  // The button lambda is called inside the pane's constructor, before mPane is assigned, so it may
  // use the dialog but not mPane.
  mPane = new RuleSheetPane(
      GetWindowPane(), sheet, flags,
      [this](const Uni16String& buttonTitle) { return AddButton(buttonTitle, VelUI::kYesNoButtonPlain); }, folderInfo,
      std::move(setup), std::move(execute), shared, std::move(inkNames));
  SetContent(mPane, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  SetYesButton(Localize("TRAP"), true);
  SetCancelButton(Localize("CANCEL"), true);
  Pack();
  Place(nullptr);
  // Added only after packing and placing, so the height messages sent while the pane is built do
  // not resize the window.
  mPane->AddListener(this);
}

RuleSheetDialog::~RuleSheetDialog() = default;

const RuleSheet& RuleSheetDialog::GetTicket() const
{
  return mPane->GetTicket();
}

VelSys::FileSpec RuleSheetDialog::GetDefaultUserPresetsFolder()
{
  return RuleSheetPresetMenu::GetDefaultUserPresetsFolder();
}

// The window takes on the standard height each time, growing or shrinking with its content, but
// never gets narrower. At 500 by 600 with a standard size of 420 by 450 it becomes 500 by 450, so
// a width the user has chosen survives.
bool RuleSheetDialog::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                          VelSys::BroadcastParameter* parameter)
{
  if (message == kHeightChanged && sender == static_cast<const VelSys::Broadcaster*>(mPane)) {
    unsigned int width = 0, height = 0, standardWidth = 0, standardHeight = 0;
    GetSize(width, height);
    GetWindowPane()->GetStandardSize(standardWidth, standardHeight);
    SetSize(std::max(width, standardWidth), standardHeight);
  }
  return VelUIYesNoWindow::ListenToMessageSelf(sender, message, parameter);
}

} // namespace SnareUI::RuleSheetUI
