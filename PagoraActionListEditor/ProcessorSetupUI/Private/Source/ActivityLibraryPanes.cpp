/*
 * Builds the activity library: a header with a search field above two lists, the categories and
 * the actions of the selected category. SetActionsModel fills the category rows from the tree
 * model and selects the first; SelectNewCategory then refills the action rows, as it does after a
 * later change of the selection. The search text only replaces the action list's filter and leaves
 * the rows in the model alone. Renderers, sorter, filter and transfer handler reach their data
 * through RowOf. A double click, Return or Enter on an action sends its activity out as a message.
 */
#include "ProcessorSetupUI/Private/Source/ActivityLibraryPanes.h"

#include "StepKernel/Activity.h"
#include "VelSys/Localization.h"
#include "VelUI/Controls/VelUIDrawingBase.h"
#include "VelUI/Controls/VelUIPaneEditText.h"
#include "VelUI/Controls/VelUIPaneImage.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Controls/VelUIPaneStaticTextLightweight.h"
#include "VelUI/Core/VelUIDataObject.h"
#include "VelUI/Core/VelUIDrawingImage.h"
#include "VelUI/Core/VelUIKeyboardEvent.h"
#include "VelUI/Core/VelUIResourceManager.h"
#include "VelUI/Core/VelUITheme.h"
#include "VelUI/Models/VelUIAreaLayout.h"
#include "VelUI/Models/VelUIBorderLayout.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIListSelection.h"

namespace ProcessorSetupUI {

namespace {

constexpr const char* kCategoryImagePrefix = "ActionCategory";

Uni16String SetupText(const char* key)
{
  return VelSys::Localization::GetString(key, "ProcessorSetupUI");
}

VelUI::VelUITheme* ToolkitTheme(const char* id)
{
  return VelUI::VelUITheme::GetThemeByID(VelSys::FourCC(id));
}

// One instance serves the text of the row panes. It is created on first use and never deleted
// here, so a pane can keep its pointer to it.
SmallFontTheme* SharedSmallFontTheme()
{
  static SmallFontTheme* theme = new SmallFontTheme; // lives with the theme registry
  return theme;
}

// Gives null for a null model and for a model of another type alike, so callers need only one
// test.
const BasicActivityModel* RowOf(const VelUI::VelUIModel* model)
{
  return dynamic_cast<const BasicActivityModel*>(model);
}

} // namespace

// Themes and header ------------------------------------------------------------------------------

HeaderPaneTheme::HeaderPaneTheme() : VelUI::VelUICustomTheme(VelSys::FourCC("HpTh"))
{
  SetBackgroundColor(VelUI::VelUIRGBColor(0.8f, 0.8f, 0.8f));
}

// Mixes the window colour with the window text colour, so the header follows the system's colours
// and not the fixed grey set in the constructor.
void HeaderPaneTheme::DrawBackground(VelUI::VelUIPane* pane) const
{
  if (!pane)
    return;
  VelUI::VelUIDrawing drawing(pane, VelUI::VelUIDrawingBase::kOriginTopLeft);
  if (!drawing.Begin())
    return;
  const VelUI::VelUIPane::Rectangle& bounds = pane->GetLocalBounds();
  drawing.SetFillColor(VelUI::Colors::Mix(VelUI::Colors::System(VelUI::SystemColor::kWindow),
                                          VelUI::Colors::System(VelUI::SystemColor::kWindowText), 0.15f),
                       1.0);
  // The height goes before the width: the rectangle takes its bottom edge before its right edge.
  drawing.FillRectangle(VelUI::VelUIPane::Rectangle(0, 0, bounds.GetHeight(), bounds.GetWidth()));
  drawing.End();
}

HeaderPaneTheme* HeaderPaneTheme::Instance()
{
  static HeaderPaneTheme* theme = new HeaderPaneTheme; // lives with the theme registry
  return theme;
}

HeaderPane::HeaderPane(VelUI::VelUIPane* parent, unsigned int id) : VelUI::VelUIPaneContaining(parent, id)
{
  SetThemeID(HeaderPaneTheme::Instance()->GetID(), HeaderPaneTheme::Instance());
}

void HeaderPane::GetStandardSizeSelf(unsigned int& width, unsigned int& height) const
{
  VelUI::VelUIPaneContaining::GetStandardSizeSelf(width, height);
  // Replaces the height the base class worked out, so the header stays 24 high whatever its
  // controls ask for; the width is still the base's.
  height = 24;
}

SmallFontTheme::SmallFontTheme() : VelUI::VelUICustomTheme(VelSys::FourCC("SfTh"))
{
  SetFontSize(kFontSizeSmall);
  SetControlSize(kControlSizeDefault);
}

// Row panes --------------------------------------------------------------------------------------

IconAndTextPane::IconAndTextPane(VelUI::VelUIPane* parent) : VelUI::VelUIPaneContaining(parent, 0u)
{
  mImage = new VelUI::VelUIPaneImage(this, 0);
  mText = new VelUI::VelUIPaneStaticTextLightweight(this, 0);
  mText->SetThemeID(SharedSmallFontTheme()->GetID(), SharedSmallFontTheme());
  mText->SetTruncateMode(VelUI::VelUITextTruncateMode(2));
  auto* layout = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5);
  layout->AddItem(new VelUI::VelUIAreaLayout(1, 1), 0);
  layout->AddItem(mImage, 0, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  // The text is the only item with stretch 1, so it takes the width that the gap and the image
  // leave over.
  layout->AddItem(mText, 1, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  SetLayout(layout);
}

// An empty prefix means mImagePrefix. mImageName is cleared first and set only once the image was
// found, so it never names an image that is not shown. An empty or unknown name removes the
// current image.
void IconAndTextPane::SetImage(const std::string& name, const std::string& prefix)
{
  mImageName.clear();
  if (name.empty()) {
    mImage->SetImage(nullptr, false);
    return;
  }
  if (mImage->SetImage(name, prefix.empty() ? mImagePrefix : prefix))
    mImageName = name;
  else
    mImage->SetImage(nullptr, false);
}

// When the image is not found, the earlier prototype stays in place.
void IconAndTextPane::SetPrototypeImage(const std::string& name, const std::string& prefix)
{
  // The prototype only fixes the image's standard size; the cache keeps the image.
  if (VelUI::VelUIDrawingImage* image =
          VelUI::VelUIResourceManager::Instance()->GetImage(name, prefix.empty() ? mImagePrefix : prefix))
    mImage->SetPrototypeImage(image, false);
}

void IconAndTextPane::SetText(const Uni16String& text)
{
  mText->SetText(text);
  // The whole name, for a row too narrow for it.
  mText->SetTooltip(text);
}

Uni16String IconAndTextPane::GetShownText() const { return mText->GetText(); }

CategoryPane::CategoryPane(VelUI::VelUIPane* parent) : IconAndTextPane(parent)
{
  // Set before the prototype is loaded, because SetPrototypeImage falls back on this prefix when
  // it is given none.
  mImagePrefix = kCategoryImagePrefix;
  SetPrototypeImage("All");
  SetText(SetupText("CATEGORY POSITION"));
}

// Compares the code with a fixed table of four-character keys: the code of "Boxs" gives
// "MediaBoxes". An unlisted code gives an empty string, which SetImage takes as no image, so a new
// category needs a line here to get an icon.
std::string CategoryImageName(uint32_t code)
{
  struct Icon {
    const char* code;
    const char* image;
  };
  static constexpr Icon kIcons[] = {
      {"AllA", "All"},       {"Boxs", "MediaBoxes"}, {"Colo", "ColorSeparations"}, {"Docu", "Document"},
      {"Imag", "Images"},    {"Layr", "Layers"},     {"OutP", "Output"},           {"Prep", "Prepress"},
      {"Step", "StepAndRepeat"}, {"Tran", "Transform"},
  };
  for (const Icon& icon : kIcons)
    if (VelSys::FourCC(icon.code) == code)
      return icon.image;
  return std::string();
}

// A null row leaves the pane as it was. A row without a flow entry passes an empty image name,
// which clears an icon left from an earlier update.
void CategoryPane::UpdateItem(const BasicActivityModel* row)
{
  if (!row)
    return;
  SetText(row->GetName());
  const FlowEntry* entry = row->GetFlowEntry();
  SetImage(entry ? CategoryImageName(entry->GetCode()) : std::string(), kCategoryImagePrefix);
}

StringPane::StringPane(VelUI::VelUIPane* parent) : VelUI::VelUIPaneContaining(parent, 0u)
{
  // The text sits in an inner pane with a layout of its own; the outer box only adds a gap of 6 in
  // front of it.
  auto* inner = new VelUI::VelUIPaneContaining(this, 0u);
  mText = new VelUI::VelUIPaneStaticTextLightweight(inner, 0);
  mText->SetThemeID(SharedSmallFontTheme()->GetID(), SharedSmallFontTheme());
  mText->SetTruncateMode(VelUI::VelUITextTruncateMode(2));
  auto* innerLayout = new VelUI::VelUIBorderLayout(1, 5);
  innerLayout->SetCenter(mText, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  inner->SetLayout(innerLayout);
  auto* layout = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 0);
  layout->AddItem(new VelUI::VelUIAreaLayout(6, 0), 0);
  layout->AddItem(inner, 1, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  SetLayout(layout);
}

// The weight is set on each call, so a pane that showed bold text before goes back to regular. The
// tooltip carries the full text in case the row cuts it.
void StringPane::SetText(const Uni16String& text, bool bold)
{
  mText->SetFontWeight(bold ? VelUI::kFontBold : VelUI::kFontRegular);
  mText->SetText(text);
  mText->SetTooltip(text);
}

Uni16String StringPane::GetShownText() const { return mText->GetText(); }

// Strategies -------------------------------------------------------------------------------------

VelUI::VelUIPane* CategoryRenderer::CreatePane(VelUI::VelUIPane* parent) { return new CategoryPane(parent); }

// Does nothing for a pane of another type or a null model.
void CategoryRenderer::UpdatePane(VelUI::VelUIPane& pane, VelUI::VelUIModel* model, const Options&)
{
  if (auto* row = dynamic_cast<CategoryPane*>(&pane); row && model)
    row->UpdateItem(RowOf(model));
}

VelUI::VelUIPane* ActionIDRenderer::CreatePane(VelUI::VelUIPane* parent) { return new StringPane(parent); }

// Unlike the category renderer, this one blanks the text when there is no usable item, so the name
// of an earlier row does not stay visible.
void ActionIDRenderer::UpdatePane(VelUI::VelUIPane& pane, VelUI::VelUIModel* model, const Options&)
{
  auto* row = dynamic_cast<StringPane*>(&pane);
  const BasicActivityModel* item = RowOf(model);
  if (row)
    row->SetText(item ? item->GetName() : Uni16String(), false);
}

bool ActionIDSorter::Less(const VelUI::VelUIModel& a, const VelUI::VelUIModel& b)
{
  const BasicActivityModel* first = RowOf(&a);
  const BasicActivityModel* second = RowOf(&b);
  // With a row of another type on either side the answer is false in both orders, so neither is
  // put before the other.
  if (!first || !second)
    return false;
  return VelSys::Uni16CharCompareWithOptions(first->GetName(), second->GetName(), 1) == 1;
}

// Splits the text at single spaces and keeps empty pieces: "a  b" with two spaces gives "a", ""
// and "b", and an empty text gives one empty word. A trailing space is fine too, since substr
// accepts a start equal to the length. AcceptByName skips the empty words.
ActivityFilter::ActivityFilter(const Uni16String& text)
{
  std::size_t start = 0;
  for (;;) {
    const std::size_t space = text.find(u' ', start);
    if (space == Uni16String::npos) {
      mWords.push_back(text.substr(start));
      break;
    }
    mWords.push_back(text.substr(start, space - start));
    start = space + 1;
  }
}

bool ActivityFilter::Accept(const VelUI::VelUIModel& model)
{
  const BasicActivityModel* row = RowOf(&model);
  return row && AcceptByName(row->GetName());
}

// Each non-empty word must occur somewhere in the name, in any order, so "fold step" accepts "step
// and fold". Without a non-empty word every name passes, which is how clearing the search field
// brings back all rows.
bool ActivityFilter::AcceptByName(const Uni16String& name) const
{
  for (const Uni16String& word : mWords)
    if (!word.empty() && VelSys::Uni16CharFindSubStringWithOptions(name, word, 1) == -1)
      return false;
  return true;
}

// One selected row with an activity is enough. The index is compared with the model's size before
// the item is fetched, so a selection that reaches past the last row is skipped.
bool ActionListTransferHandler::CanCreateData(const VelUI::VelUIListModel& model,
                                              const VelUI::VelUIListSelection& selection) const
{
  for (auto row = selection.Begin(); row != selection.End(); ++row)
    if (*row < model.GetNumberOfItems())
      if (const BasicActivityModel* item = RowOf(model.GetItem(*row)); item && item->GetActivity())
        return true;
  return false;
}

// Always returns a data object; it stays empty when nothing is selected, the index is past the end
// or the row has no activity. Only the first selected row is carried.
VelUI::VelUIDataObject* ActionListTransferHandler::CreateData(const VelUI::VelUIListModel& model,
                                                              const VelUI::VelUIListSelection& selection) const
{
  auto* data = new VelUI::VelUIDataObject;
  if (selection.IsEmpty() || *selection.Begin() >= model.GetNumberOfItems())
    return data;
  if (const BasicActivityModel* item = RowOf(model.GetItem(*selection.Begin())); item && item->GetActivity())
    data->AddMimeData(new ActivityTreeMimeData(item->GetActivity()));
  return data;
}

VelUI::TransferAction ActionListTransferHandler::GetAllowedActions() const { return VelUI::kTransferCopy; }

// The list is a source for drags only: it refuses all drops, so AcceptData has nothing to do.
bool ActionListTransferHandler::CanAcceptData(const VelUI::VelUIListModel&, const VelUI::VelUIDataObject&, int) const
{
  return false;
}

void ActionListTransferHandler::AcceptData(VelUI::VelUIListModel&, const VelUI::VelUIDataObject&, int,
                                           VelUI::TransferAction)
{
}

VelUI::TransferAction ActionListTransferHandler::GetSupportedActions(const VelUI::VelUIListModel&,
                                                                     const VelUI::VelUIDataObject&, int) const
{
  return VelUI::kTransferCopy;
}

// Action list ------------------------------------------------------------------------------------

ActionListView::ActionListView(VelUI::VelUIPane* parent) : VelUI::VelUIPaneListView(parent, 0)
{
  SetThemeID(VelSys::FourCC("srcl"), ToolkitTheme("srcl"));
  SetNumberOfColumns(1);
  SetVerticalScrollBarPolicy(kPolicyAsNeeded);
  // CreateData and HandleEvent look only at the first selected row, so allowing a multiple
  // selection would need changes in both.
  SetSelectionMode(kSelectionSingle);
  SetFocusFrameEnabled(false);
  SetRenderer(0, new ActionIDRenderer);
  SetComparator(0, new ActionIDSorter);
  SetTransferHandler(new ActionListTransferHandler);
}

ActionListView::~ActionListView()
{
  // The model belongs to whoever set it, so the view lets go of it before the base class is torn
  // down.
  SetModel(nullptr);
}

// Keeps its own pointer beside the base class's model, because AddActivityOfRow reads rows through
// it. Change the model through this method and not through SetModel alone, or the two would
// differ.
void ActionListView::SetActionModel(VelUI::VelUIDefaultListModel* model)
{
  mActionModel = model;
  SetModel(model);
}

// A filter's words are fixed when it is constructed, so a changed text needs a new filter.
void ActionListView::SetFilterText(const Uni16String& text)
{
  SetFilter(0, new ActivityFilter(text));
}

void ActionListView::DoClickActionSelf(const ClickActionParameters& parameters)
{
  // AddActivityOfRow refuses an index outside the model, so a double click that yields no valid
  // row adds nothing.
  if (parameters.GetClickCount() == 2)
    AddActivityOfRow(GetIndex(parameters.GetMouseLocation(), true));
}

// Takes Return and Enter only without modifiers, and marks the event as handled only if an
// activity was really sent. Other keys, an empty selection or a row without an activity go on to
// the base list.
void ActionListView::HandleEvent(VelUI::VelUIEvent& event)
{
  constexpr unsigned int kReturn = 36, kEnter = 76;
  auto* key = dynamic_cast<VelUI::VelUIKeyboardEvent*>(&event);
  if (key && event.GetType() == VelSys::FourCC("keyd") && (key->GetKey() == kReturn || key->GetKey() == kEnter) &&
      key->GetModifiers() == 0) {
    const VelUI::VelUIListSelection* selection = GetSelection();
    if (!selection->IsEmpty() && AddActivityOfRow(*selection->Begin())) {
      event.Handled();
      return;
    }
  }
  VelUI::VelUIPaneListView::HandleEvent(event);
}

// Returns true only after the message was sent; HandleEvent relies on this to decide whether the
// key was used up.
bool ActionListView::AddActivityOfRow(int row)
{
  if (!mActionModel || row < 0 || row >= mActionModel->GetNumberOfItems())
    return false;
  const BasicActivityModel* item = RowOf(mActionModel->GetItem(row));
  if (!item || !item->GetActivity())
    return false;
  // The parameter lives on the stack, so a listener must not keep its address after the call.
  AddActivityParameter parameter(item->GetActivity());
  DoSendMessage(kAddActivityMessage, &parameter);
  return true;
}

// Library pane -----------------------------------------------------------------------------------

ActivityTreeContainerPane::ActivityTreeContainerPane(VelUI::VelUIPane* parent)
    : VelUI::VelUIPaneContaining(parent, 0u), mAllEntry(AllActivitiesCode())
{
  auto* header = new HeaderPane(this);
  auto* title = new VelUI::VelUIPaneStaticText(header, 0, SetupText("AVAILABLE ACTIONS"), VelUI::VelUITextAlignment(0));
  title->SetThemeID(VelSys::FourCC("smal"), ToolkitTheme("smal"));
  mSearchField = new VelUI::VelUIPaneSearchField(header, 0);
  mSearchField->SetThemeID(VelSys::FourCC("smal"), ToolkitTheme("smal"));
  mSearchField->SetDescriptiveText(SetupText("FILTER ACTIONS DESCRIPTION"));
  auto* headerLayout = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 0);
  headerLayout->AddItem(new VelUI::VelUIAreaLayout(5, 0), 0);
  headerLayout->AddItem(title, 0, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  // This empty area has the header's only stretch, which pushes the search field to the far end.
  headerLayout->AddItem(new VelUI::VelUIAreaLayout(0, 0), 1);
  headerLayout->AddItem(mSearchField, 0, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  headerLayout->AddItem(new VelUI::VelUIAreaLayout(5, 0), 0);
  header->SetLayout(headerLayout);
  mSearchField->AddListener(this);

  mCategoryList = new VelUI::VelUIPaneListView(this, 0);
  mCategoryList->SetNumberOfColumns(1);
  mCategoryList->SetRenderer(0, new CategoryRenderer);
  mCategoryList->SetVerticalScrollBarPolicy(VelUI::VelUIPaneScrollView::kPolicyAsNeeded);
  mCategoryList->SetSelectionMode(VelUI::VelUIPaneListView::kSelectionSingle);
  mCategoryList->SetFocusFrameEnabled(false);
  mCategoryList->SetThemeID(VelSys::FourCC("srcl"), ToolkitTheme("srcl"));
  // The selection object is the sender that ListenToMessageSelf compares with, so the listener is
  // added to it and not to the list.
  mCategoryList->GetSelection()->AddListener(this);

  mActionList = new ActionListView(this);
  mActionList->SetActionModel(&mActionModel);
  unsigned int searchWidth = 0, searchHeight = 0;
  mSearchField->GetStandardSize(searchWidth, searchHeight);
  // Keeps the action column at least 10 wider than the search field's standard width: a field of
  // 180 gives a minimum of 190.
  mActionList->SetColumnMinimumWidth(0, static_cast<int>(searchWidth) + 10);
  mActionList->AddListener(this);
  mActionList->GetSelection()->AddListener(this);

  auto* lists = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 0);
  // Both lists have stretch 1 and so share the width evenly.
  lists->AddItem(mCategoryList, 1, VelUI::kSizeHintFill, VelUI::kSizeHintFill);
  lists->AddItem(mActionList, 1, VelUI::kSizeHintFill, VelUI::kSizeHintFill);
  auto* layout = new VelUI::VelUIBoxLayout(VelUI::kVertical, 0, 5);
  layout->AddItem(header, 0, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  layout->AddItem(lists, 1);
  SetLayout(layout);
}

// The models are members and are destroyed before the base class part, so both lists must drop
// their pointers here first.
ActivityTreeContainerPane::~ActivityTreeContainerPane()
{
  // The views go with the pane tree after this; the rows go with the models.
  mCategoryList->SetModel(nullptr);
  mActionList->SetActionModel(nullptr);
}

// Accepts null, which leaves only the "All" row. The tree model is kept because SelectNewCategory
// walks it again whenever that row is selected.
void ActivityTreeContainerPane::SetActionsModel(ActivityTreeModel* model)
{
  mTreeModel = model;
  // The list is detached while the rows are rebuilt and gets the finished model afterwards, so it
  // never shows a half-filled one.
  mCategoryList->SetModel(nullptr);
  mCategoryModel.Clear();
  // This row must stay at index 0, which is the row selected below.
  mCategoryModel.PushBackItem(new BasicActivityModel(nullptr, VelSys::Uni16StringFromUTF8("All"), &mAllEntry));
  if (mTreeModel) {
    VelUI::VelUIModel* root = mTreeModel->GetRootItem();
    const int count = root ? mTreeModel->GetNumberOfChildren(root) : 0;
    for (int index = 0; index < count; ++index) {
      const BasicActivityModel* child = RowOf(mTreeModel->GetChildItem(root, index));
      // Only categories get a row: an activity placed beside them has no entry to list.
      if (!child || !child->GetFlowEntry())
        continue;
      mCategoryModel.PushBackItem(new BasicActivityModel(child->GetActivity(), child->GetName(), child->GetFlowEntry()));
    }
  }
  mCategoryList->SetModel(&mCategoryModel);
  VelUI::VelUIListSelection* selection = mCategoryList->GetSelection();
  // If row 0 is already the sole selection, selecting it again would bring no change to report, so
  // the actions are refilled directly. Otherwise the notifications are held back while the
  // selection is cleared and set, so that listeners do not see the empty state in between.
  if (selection->IsSelected(0) && selection->GetSize() == 1) {
    SelectNewCategory();
  } else {
    selection->SuspendNotifications();
    selection->Clear();
    selection->SetSelected(0, true);
    selection->ResumeNotifications();
  }
  // Measured last, because the desired width depends on the action rows just filled in.
  mActionList->SetColumnWidth(0, mActionList->GetDesiredColumnWidth(0));
}

// Appends the activities of the entry's direct children without clearing the model; the caller
// does that. A child whose code finds no activity is left out.
void ActivityTreeContainerPane::AddActionsOfGroup(const FlowEntry& entry)
{
  for (const auto& child : entry.GetChildren()) {
    StepKernel::Activity* activity = StepKernel::Activity::FindActivity(child->GetCode());
    if (!activity)
      continue;
    // An activity may stand in several groups but gets one row: groups with A, B and B, C give A,
    // B, C under "All". The first entry found is the one kept. The scan covers all rows so far, so
    // the cost grows with their square.
    bool listed = false;
    for (int row = 0; row < mActionModel.GetNumberOfItems() && !listed; ++row) {
      const BasicActivityModel* item = RowOf(mActionModel.GetItem(row));
      listed = item && item->GetFlowEntry() && item->GetFlowEntry()->GetCode() == child->GetCode();
    }
    if (!listed)
      mActionModel.PushBackItem(new BasicActivityModel(activity, activity->GetDescription(), child.get()));
  }
}

void ActivityTreeContainerPane::SelectNewCategory()
{
  // The clearing and refilling form one batch for the list. Begin and end must stay paired, so do
  // not return early between them.
  mActionModel.NotifyBeginAction();
  mActionModel.Clear();
  VelUI::VelUIListSelection* selection = mCategoryList->GetSelection();
  if (!selection->IsEmpty() && *selection->Begin() < mCategoryModel.GetNumberOfItems()) {
    const BasicActivityModel* category = RowOf(mCategoryModel.GetItem(*selection->Begin()));
    const FlowEntry* entry = category ? category->GetFlowEntry() : nullptr;
    // The "All" entry is only a marker: its actions are collected from the categories of the tree,
    // not from children of its own.
    if (entry && entry->GetCode() == AllActivitiesCode()) {
      if (mTreeModel) {
        VelUI::VelUIModel* root = mTreeModel->GetRootItem();
        const int count = root ? mTreeModel->GetNumberOfChildren(root) : 0;
        for (int index = 0; index < count; ++index) {
          const BasicActivityModel* child = RowOf(mTreeModel->GetChildItem(root, index));
          if (child && child->GetFlowEntry())
            AddActionsOfGroup(*child->GetFlowEntry());
        }
      }
    } else if (entry) {
      AddActionsOfGroup(*entry);
    }
  }
  mActionModel.NotifyEndAction();
}

// A selection change is also passed on to the base class, while a search field message ends here
// with true. Messages from the action list and its selection, which this pane listens to as well,
// go straight to the base.
bool ActivityTreeContainerPane::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                                    VelSys::BroadcastParameter* parameter)
{
  if (message == VelUI::kListSelectionChangedMessage && sender == mCategoryList->GetSelection()) {
    SelectNewCategory();
  } else if (sender == mSearchField &&
             (message == VelSys::FourCC("pval") || message == VelSys::FourCC("pvlu") ||
              message == VelSys::FourCC("vale") || message == VelSys::FourCC("vala"))) {
    mActionList->SetFilterText(mSearchField->GetText());
    return true;
  }
  return VelUI::VelUIPaneContaining::ListenToMessageSelf(sender, message, parameter);
}

} // namespace ProcessorSetupUI
