/*
 * Combines a list view with optional Add and Remove buttons into an editor for a list model that
 * it does not own. Button hits arrive through ListenToMessageSelf and the Command keys through
 * HandleEvent, and both end in HandleAdd or HandleRemove. Those leave the change to the model, a
 * listener or the derived hooks, mark the linked activity dirty and then select a row. The
 * selection in turn enables or disables the Remove button and tells HandleRemove which rows to
 * take out.
 */
#include "PanelKitLib/DynamicListPane.h"

#include "PanelKitLib/PaneListView.h"
#include "VelSys/Broadcaster.h"
#include "VelUI/Controls/VelUIPaneImageButton.h"
#include "VelUI/Controls/VelUIPaneListViewFrame.h"
#include "VelUI/Core/VelUIKeyboardEvent.h"
#include "VelUI/Models/VelUIAreaLayout.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIListModel.h"
#include "VelUI/Models/VelUIListSelection.h"
#include "VelUI/Models/VelUIMutableListModel.h"

#include <vector>

namespace Halix {

namespace {

constexpr unsigned long kKeyDown = VelSys::FourCC("keyd");
constexpr unsigned long kListChanged = VelSys::FourCC("limc");
constexpr unsigned long kSelectionChanged = VelSys::FourCC("lslc");
constexpr unsigned long kPaneClick = VelSys::FourCC("pclc");
constexpr unsigned long kPaneHit = VelSys::FourCC("phit");
constexpr unsigned int kCommandModifier = 0x100;
constexpr unsigned int kDeleteKey = 51;
const char* const kImageGroup = "Manager";

// The list view gets a link of its own, because this pane's destructor deletes the one it was
// given.
ParameterLinkModel* CopyOf(const ParameterLinkModel* link)
{
  return link != nullptr ? new ParameterLinkModel(*link) : nullptr;
}

} // namespace

DynamicListPane::DynamicListPane(VelUI::VelUIPane* parent, bool withButtons, ParameterLinkModel* link)
    : VelUI::VelUIPaneContaining(parent, 0), ParameterLinkMixin(link)
{
  auto* main = new VelUI::VelUIBoxLayout(VelUI::kVertical, 0, 5);
  mListView = new PaneListView(this, CopyOf(link));
  mListView->AddListener(this);
  main->AddItem(mListView, 1, VelUI::kSizeHintFill, VelUI::kSizeHintFill);

  if (withButtons) {
    mListView->SetSelectionMode(1);
    if (VelUI::VelUIListSelection* selection = mListView->GetSelection())
      selection->AddListener(this);
    mAddButton = new VelUI::VelUIPaneImagePushButton(this, 0, "Add", kImageGroup);
    mRemoveButton = new VelUI::VelUIPaneImagePushButton(this, 0, "Remove", kImageGroup);
    mAddButton->AddListener(this);
    mRemoveButton->AddListener(this);
    // Nothing has been selected yet; the selection message enables it later.
    mRemoveButton->Disable();

    mButtonRow = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 1, 5);
    auto* buttons = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, -1);
    buttons->AddItem(mAddButton, 0, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
    buttons->AddItem(mRemoveButton, 0, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
    mButtonRow->AddItem(buttons, 0);
    main->AddItem(mButtonRow, 0);
  }
  SetLayout(main);
  mDeleteInModel = true;
}

DynamicListPane::~DynamicListPane()
{
  // Detached first, so that no message reaches the pane while it is being taken apart.
  StopListening();
  delete mLink;
}

void DynamicListPane::SetListModel(VelUI::VelUIListModel* model)
{
  // The previous model is still called here, so it has to be alive when it is replaced.
  if (mListModel != nullptr)
    mListModel->RemoveListener(this);
  mListView->SetModel(model);
  mListModel = model;
  if (mListModel != nullptr)
    mListModel->AddListener(this);
}

void DynamicListPane::SetOptionalLayout(VelUI::VelUILayout* layout)
{
  // The pane takes over the layout in either case, so without a button row it is deleted here.
  if (mButtonRow == nullptr) {
    delete layout;
    return;
  }
  mButtonRow->AddItem(new VelUI::VelUIAreaLayout(20, 1), 0);
  mButtonRow->AddItem(layout, 1);
}

void DynamicListPane::SetOptionalPane(VelUI::VelUIPane* pane, VelUI::SizeHint horizontal, VelUI::SizeHint vertical)
{
  // Unlike a layout, the pane is not deleted when there is no row to hold it.
  if (mButtonRow == nullptr)
    return;
  mButtonRow->AddItem(new VelUI::VelUIAreaLayout(20, 1), 0);
  mButtonRow->AddItem(pane, 1, horizontal, vertical);
}

void DynamicListPane::SelectRow(int row, int scrollRow)
{
  VelUI::VelUIListSelection* selection = mListView->GetSelection();
  const int count = mListModel != nullptr ? mListModel->GetNumberOfItems() : 0;
  if (selection == nullptr || count == 0)
    return;
  // Clear followed by SetSelected could otherwise tell listeners of an empty selection in between.
  selection->SuspendNotifications();
  selection->Clear();
  selection->SetSelected(row < count ? row : count - 1, true);
  mListView->ScrollTo(scrollRow < count ? scrollRow : count - 1);
  selection->ResumeNotifications();
}

void DynamicListPane::HandleAdd()
{
  // Sent before AddItemSelf and before the rows are counted, so either a listener or the hook may
  // add the row. It has to go to the end, since the last row is taken as the new one.
  DoSendMessage(kDynamicListAddMessage);
  AddItemSelf();
  MarkActivityDirty(mLink);
  if (mListModel != nullptr && mListModel->GetNumberOfItems() > 0) {
    const int last = mListModel->GetNumberOfItems() - 1;
    SelectRow(last, last);
    // The new row takes the keyboard: its first cell that is typed into opens. Escape there,
    // nothing typed, takes the row back.
    mListView->GetFrame()->EditNewRow(last, [this, last] {
      // The list may have shrunk or been replaced by the time this runs, so the remembered index
      // is checked again.
      if (mListModel == nullptr || last >= mListModel->GetNumberOfItems())
        return;
      // HandleRemove works on the selection, so the new row must be the selected one.
      SelectRow(last, last);
      HandleRemove();
    });
  }
}

void DynamicListPane::HandleRemove()
{
  VelUI::VelUIListSelection* selection = mListView->GetSelection();
  if (selection == nullptr || selection->IsEmpty() || mListModel == nullptr)
    return;
  // A copy, since the selection may change while rows are taken out.
  const std::vector<int> rows(selection->Begin(), selection->End()); // ascending
  const int first = rows.front();
  if (mDeleteInModel) {
    if (auto* mutableList = dynamic_cast<VelUI::VelUIMutableListModel*>(mListModel)) {
      // In one batch: a list that can takes the rows out in one pass, so that removing many
      // costs time linear in the list.
      std::vector<int> present;
      for (int row : rows)
        if (row < mListModel->GetNumberOfItems())
          present.push_back(row);
      mutableList->BeginAction();
      // Extracted items no longer belong to the list, so they are deleted here.
      for (VelUI::VelUIModel* item : mutableList->ExtractItems(present))
        delete item;
      mutableList->EndAction();
    }
  } else {
    DoSendMessage(kDynamicListRemoveMessage);
  }
  RemoveItemsSelf();
  MarkActivityDirty(mLink);
  // Removing rows 3 and 4 of five leaves three, so SelectRow falls back to row 2; removing row 1
  // selects the row that moved up into its place.
  if (mListModel->GetNumberOfItems() > 0)
    SelectRow(first, first);
}

bool DynamicListPane::IsUsable(const VelUI::VelUIPane* button)
{
  return button != nullptr && button->IsEnabled() && button->IsVisible();
}

void DynamicListPane::HandleEvent(VelUI::VelUIEvent& event)
{
  if (event.GetType() == kKeyDown) {
    auto* key = dynamic_cast<VelUI::VelUIKeyboardEvent*>(&event);
    if (key != nullptr && (key->GetModifiers() & kCommandModifier) != 0) {
      // The shortcuts follow the buttons: if the button is missing, disabled or hidden, the key
      // does nothing. The event is still marked handled and does not reach the base class.
      if (key->GetKey() == kDeleteKey) {
        if (IsUsable(mRemoveButton))
          HandleRemove();
        event.Handled();
        return;
      }
      if (key->GetChar() == u'=') {
        if (IsUsable(mAddButton))
          HandleAdd();
        event.Handled();
        return;
      }
    }
  }
  VelUI::VelUIPaneContaining::HandleEvent(event);
}

bool DynamicListPane::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                          VelSys::BroadcastParameter* parameter)
{
  if (message == kListChanged) {
    MarkActivityDirty(mLink);
  } else if (message == kSelectionChanged) {
    if (mRemoveButton != nullptr && mRemoveButton->IsVisible()) {
      const VelUI::VelUIListSelection* selection = mListView->GetSelection();
      mRemoveButton->SetEnabled(selection != nullptr && !selection->IsEmpty());
    }
  } else if (message == kPaneClick && sender == mListView) {
    const auto* click = dynamic_cast<const VelUI::VelUIPane::BroadcastClickActionParameters*>(parameter);
    if (click != nullptr && click->GetClickCount() == 2) {
      const int index = mListView->GetIndex(click->GetMouseLocation(), false);
      if (index >= 0) {
        VelSys::BroadcastSingleParameter<int> row(index);
        // Listeners are told before the hook runs; the parameter lives on the stack and is valid
        // only during the call.
        DoSendMessage(kDynamicListDoubleClickMessage, &row);
        DoubleClickItemSelf(index);
      }
    }
  } else if (message == kPaneHit && mAddButton != nullptr && sender == mAddButton) {
    HandleAdd();
    // Hits on the two buttons stop here; the other messages also go on to the base class.
    return true;
  } else if (message == kPaneHit && mRemoveButton != nullptr && sender == mRemoveButton) {
    HandleRemove();
    return true;
  }
  return VelUI::VelUIPaneContaining::ListenToMessageSelf(sender, message, parameter);
}

// The hooks are empty by default, so the pane can be used as it is, with a listener doing the
// work.
void DynamicListPane::AddItemSelf() {}

void DynamicListPane::RemoveItemsSelf() {}

void DynamicListPane::DoubleClickItemSelf(int) {}

} // namespace Halix
