/*
 * Shows a list model as a column of rows, each with a content pane made by the renderer and
 * buttons to add and remove items. The frame keeps about as many row panes as its height needs and
 * reuses them when scrolling: mFirstVisible plus a pane's index is a position in mItemCache, which
 * gives the model index. Edits go to the model, whose 'limc' message comes back, clears that cache
 * and runs Update. An empty list shows an info row instead. The other methods steer the keyboard
 * into new rows, from cell to cell and back.
 */
#include "VelUI/Controls/VelUIPaneDynamicListView.h"
#include "VelUI/Controls/VelUIPaneFactory.h"
#include "VelUI/Controls/VelUIListRows.h"
#include "VelUI/Controls/VelUIPaneImageButton.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUIKeyboardEvent.h"
#include "VelUI/Core/VelUIPaneScrollBar.h"
#include "VelUI/Models/VelUIBorderLayout.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIModelFactory.h"
#include "VelUI/Models/VelUIModelRenderer.h"
#include "VelUI/Models/VelUIPaneLayout.h"
#include <algorithm>

namespace VelUI {

using VelSys::FourCC;

// Adaptor ----------------------------------------------------------------------------------------

void DynamicListModelAdaptor::SetItem(int index, VelUIModel* item)
{
  if (mMutable)
    mMutable->SetItem(index, item);
}

// Takes the item over in both cases: a model that can change receives it, otherwise it is deleted
// here.
void DynamicListModelAdaptor::InsertItem(int index, VelUIModel* item)
{
  if (mMutable)
    mMutable->InsertItem(index, item);
  else
    delete item;
}

// Null from a model that cannot change. The callers here delete the result, and deleting null does
// nothing.
VelUIModel* DynamicListModelAdaptor::ExtractItem(int index) { return mMutable ? mMutable->ExtractItem(index) : nullptr; }

// Item pane --------------------------------------------------------------------------------------

VelUIPaneDynamicListViewItem::VelUIPaneDynamicListViewItem(VelUIPane* parent) : VelUIPaneContaining(parent, 0u)
{
  mRemoveButton = new VelUIPaneImagePushButton(this, 0, "RemoveItem", "VelUI");
  mAddButton = new VelUIPaneImagePushButton(this, 0, "AddItem", "VelUI");
  // Starts without a pane, because the content is made with this row as its parent and can only
  // follow later through SetContent.
  mContentLayout = new VelUIPaneLayout(nullptr, kSizeHintFill, kSizeHintFill);
  auto* buttons = new VelUIBoxLayout(kHorizontal, 5, 5);
  buttons->AddItem(mRemoveButton, 0, kSizeHintStandard, kSizeHintStandard);
  buttons->AddItem(mAddButton, 0, kSizeHintStandard, kSizeHintStandard);
  auto* layout = new VelUIBorderLayout(0, 0);
  layout->SetCenter(mContentLayout);
  layout->SetRight(buttons);
  SetLayout(layout);
  mAddButton->AddListener(this);
  mRemoveButton->AddListener(this);
}

VelUIPaneDynamicListViewItem::~VelUIPaneDynamicListViewItem() = default;

unsigned int VelUIPaneDynamicListViewItem::GetClassID() const { return FourCC("dlvi"); }

VelUIPane* VelUIPaneDynamicListViewItem::GetAddButton() const { return mAddButton; }

VelUIPane* VelUIPaneDynamicListViewItem::GetRemoveButton() const { return mRemoveButton; }

void VelUIPaneDynamicListViewItem::SetContent(VelUIPane* content)
{
  mContent = content;
  mContentLayout->SetPane(content);
  UpdateGeometry();
}

bool VelUIPaneDynamicListViewItem::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                                       VelSys::BroadcastParameter* parameter)
{
  // The row does not know its place in the list, so it turns the hit into a message of its own and
  // the frame finds the row by the sender.
  if (message == FourCC("phit")) {
    if (sender == mAddButton)
      DoSendMessage(kDynamicListAddItemMessage);
    else if (sender == mRemoveButton)
      DoSendMessage(kDynamicListRemoveItemMessage);
  }
  return VelUIPaneContaining::ListenToMessageSelf(sender, message, parameter);
}

// Frame ------------------------------------------------------------------------------------------

VelUIPaneDynamicListViewFrame::VelUIPaneDynamicListViewFrame(VelUIPane* parent) : VelUIPaneContaining(parent, 0u)
{
  SetThemeID(FourCC("itms"), nullptr);
  SetScrollStep(1, 1);
}

VelUIPaneDynamicListViewFrame::~VelUIPaneDynamicListViewFrame()
{
  // ForgetModel drops the adaptor when the model announces its end, so a model still held here can
  // be asked to remove the listener.
  if (mAdaptor)
    mAdaptor->GetModel()->RemoveListener(this);
}

unsigned int VelUIPaneDynamicListViewFrame::GetClassID() const { return FourCC("dlsf"); }

void VelUIPaneDynamicListViewFrame::SetModel(VelUIListModel* model)
{
  // Setting the model already held skips the change of listener but still drops the cached items,
  // returns to the top and refreshes. The 'modc' message relies on this.
  if (model != GetModel()) {
    if (mAdaptor)
      mAdaptor->GetModel()->RemoveListener(this);
    mAdaptor.reset();
    if (model) {
      mAdaptor = std::make_unique<DynamicListModelAdaptor>(model);
      model->AddListener(this);
    }
  }
  ForgetNewRow();
  mItemCache.clear();
  mFirstVisible = 0;
  Update();
}

void VelUIPaneDynamicListViewFrame::ForgetModel()
{
  ForgetNewRow();
  // The model is being destroyed and ends its registrations itself.
  mAdaptor.reset();
  mItemCache.clear();
  mFirstVisible = 0;
  Update();
}

void VelUIPaneDynamicListViewFrame::SetRenderer(VelUIModelRenderer* renderer)
{
  if (renderer == mRenderer.get())
    return;
  // The rows' content panes were made by the old renderer.
  for (VelUIPaneDynamicListViewItem* row : mPaneCache)
    delete row;
  mPaneCache.clear();
  mRenderer.reset(renderer);
  // A height of 0 makes Update measure a row made by the new renderer.
  mRowHeight = 0;
  mRowWidth = 0;
  Update();
}

void VelUIPaneDynamicListViewFrame::SetFactory(VelUIModelFactory* factory)
{
  if (factory == mFactory.get())
    return;
  mFactory.reset(factory);
  Update();
}

void VelUIPaneDynamicListViewFrame::SetInfoPaneFactory(VelUIPaneFactory* factory)
{
  if (factory == mInfoFactory.get())
    return;
  mInfoFactory.reset(factory);
  // The info row carries content from the old factory, so it goes together with its measured size;
  // UpdateInfoPane builds it again when it is next needed.
  delete mInfoRow;
  mInfoRow = nullptr;
  mInfoHeight = 0;
  mInfoWidth = 0;
  Update();
}

void VelUIPaneDynamicListViewFrame::SetVerticalScrollBar(VelUIPaneScrollBar* bar)
{
  if (mVerticalBar)
    mVerticalBar->RemoveListener(this);
  // The wheel is switched off first and on again only with a new bar, so passing null leaves the
  // frame without wheel scrolling.
  SetMouseWheelScrollable(false);
  mVerticalBar = bar;
  if (mVerticalBar) {
    mVerticalBar->AddListener(this);
    SetMouseWheelScrollable(true);
  }
}

void VelUIPaneDynamicListViewFrame::UpdateInfoPane()
{
  // The info row stands in when there is no renderer, no model or no item. It is built at the
  // first need and measured once.
  if (mRenderer && mAdaptor && mAdaptor->GetNumberOfItems() > 0) {
    if (mInfoRow)
      mInfoRow->Hide();
    return;
  }
  if (!mInfoRow) {
    mInfoRow = new VelUIPaneDynamicListViewItem(this);
    if (mInfoFactory)
      mInfoRow->SetContent(mInfoFactory->Create(mInfoRow));
    mInfoRow->AddListener(this);
    unsigned int width = 0, height = 0;
    mInfoRow->GetStandardSize(width, height);
    mInfoWidth = static_cast<int>(width);
    mInfoHeight = static_cast<int>(height);
  }
  mInfoRow->SetThemeOptions(VelUIThemeOptions());
  mInfoRow->RearrangeSetLocalBounds(Rectangle(0, 0, mInfoHeight, GetLocalBounds().GetWidth()));
  // Adding to an empty list needs a model that accepts an item at index 0 and a factory that can
  // create one without a neighbour to go by.
  mInfoRow->GetAddButton()->SetEnabled(mAdaptor && mAdaptor->CanInsertItem(0) && mFactory &&
                                       mFactory->CanCreateModel(nullptr));
  mInfoRow->GetRemoveButton()->Disable();
  mInfoRow->Show();
}

void VelUIPaneDynamicListViewFrame::ReservePaneCache(int rows)
{
  // The cache only grows here; rows left over after the frame became lower are hidden by Update. A
  // renderer must be set, which Update checks beforehand.
  while (static_cast<int>(mPaneCache.size()) < rows) {
    auto* row = new VelUIPaneDynamicListViewItem(this);
    // Hidden until the update fills it: hiding a row later visits every widget of its cells.
    row->Hide();
    row->SetContent(mRenderer->CreatePane(row));
    row->AddListener(this);
    mPaneCache.push_back(row);
  }
}

void VelUIPaneDynamicListViewFrame::UpdateItemCache()
{
  // An empty cache means it is out of date. Inserted or removed items and a new model clear it,
  // and this refills it with each item and its model index in model order.
  if (!mItemCache.empty() || !mAdaptor)
    return;
  const int count = mAdaptor->GetNumberOfItems();
  for (int index = 0; index < count; ++index)
    mItemCache.emplace_back(mAdaptor->GetItem(index), index);
}

void VelUIPaneDynamicListViewFrame::ReclaimFocus()
{
  // Moves the focus from a widget inside the frame to the frame itself, so that it does not stay
  // in a row about to be reused or hidden.
  if (gApplication && IsPaneInside(gApplication->GetFocusedPane(), this))
    SetFocus();
}

void VelUIPaneDynamicListViewFrame::ReclaimFocusFromChangedRows(int shown)
{
  const VelUIPane* focused = gApplication ? gApplication->GetFocusedPane() : nullptr;
  if (!IsPaneInside(focused, this))
    return;
  // A row that goes on showing its item keeps the focus (a type chosen in a row's popup); a row
  // hidden or reused for another item gives it up.
  for (std::size_t row = 0; row < mPaneCache.size(); ++row) {
    if (!IsPaneInside(focused, mPaneCache[row]))
      continue;
    const int position = mFirstVisible + static_cast<int>(row);
    // mShownItems still holds what the last Update put in the rows, so an equal pointer means the
    // row goes on showing the same item. The test against shown comes first because it also keeps
    // the position within mItemCache.
    if (static_cast<int>(row) < shown && row < mShownItems.size() &&
        mShownItems[row] == mAdaptor->GetItem(mItemCache[static_cast<std::size_t>(position)].second))
      return;
    break;
  }
  SetFocus();
}

int VelUIPaneDynamicListViewFrame::FullRows() const
{
  return mRowHeight > 0 ? GetLocalBounds().GetHeight() / mRowHeight : 0;
}

void VelUIPaneDynamicListViewFrame::Update()
{
  // The order of steps matters: row panes and item cache must be filled before the focus is
  // checked, and the focus must be checked before mShownItems is overwritten, since the check
  // compares old rows with new ones.
  UpdateInfoPane();
  if (!mRenderer)
    return;
  if (!mAdaptor)
    ReclaimFocus();
  // All rows share one height, measured with a throwaway row until the renderer changes.
  if (mRowHeight == 0) {
    auto measure = std::make_unique<VelUIPaneDynamicListViewItem>(this);
    measure->SetContent(mRenderer->CreatePane(measure.get()));
    unsigned int width = 0, height = 0;
    measure->GetStandardSize(width, height);
    mRowWidth = static_cast<int>(width);
    mRowHeight = static_cast<int>(height);
    // Rows that measure no height cannot be laid out.
    if (mRowHeight == 0)
      return;
  }
  const int frameHeight = GetLocalBounds().GetHeight();
  const int frameWidth = GetLocalBounds().GetWidth();
  // Rounded up so that a partly visible last row is filled too: a frame of 100 with rows of 30
  // needs (100 + 29) / 30 = 4 row panes, while FullRows gives 3.
  const int visibleRows = std::max(0, (frameHeight + mRowHeight - 1) / mRowHeight);
  ReservePaneCache(visibleRows);
  UpdateItemCache();
  VelUIThemeOptions options;
  options.SetActive(HasFocus());
  options.SetEnabled(IsDeepEnabled());
  const int count = static_cast<int>(mItemCache.size());
  // Near the end fewer items than rows are left: with 10 items, first row 8 and 4 visible rows, 2
  // are shown. A first row past the end gives a negative number, raised to 0.
  const int shown = std::max(0, std::min(visibleRows, count - mFirstVisible));
  if (mAdaptor)
    ReclaimFocusFromChangedRows(shown);
  mShownItems.assign(static_cast<std::size_t>(shown), nullptr);
  for (int row = 0; row < shown; ++row) {
    const int position = mFirstVisible + row;
    const int modelIndex = mItemCache[position].second;
    VelUIModel* item = mAdaptor->GetItem(modelIndex);
    mShownItems[static_cast<std::size_t>(row)] = item;
    VelUIPaneDynamicListViewItem* pane = mPaneCache[row];
    VelUIThemeOptions rowOptions = options;
    // The stripe follows the position in the list and not the row pane, so an item keeps its shade
    // while the list scrolls.
    rowOptions.SetAlternate(position % 2 == 1);
    pane->SetThemeOptions(rowOptions);
    pane->RearrangeSetLocalBounds(Rectangle(row * mRowHeight, 0, row * mRowHeight + mRowHeight, frameWidth));
    if (pane->GetContent())
      mRenderer->UpdatePane(*pane->GetContent(), item, VelUIModelRenderer::Options(false, -1));
    pane->GetAddButton()->SetEnabled(mAdaptor->CanInsertItem(modelIndex + 1) && mFactory &&
                                     mFactory->CanCreateModel(item));
    pane->GetRemoveButton()->SetEnabled(mAdaptor->CanExtractItem(modelIndex));
    pane->Show();
  }
  // Row panes without an item are hidden and their content is updated with null, so that they no
  // longer stand for an item shown before.
  for (std::size_t row = static_cast<std::size_t>(shown); row < mPaneCache.size(); ++row) {
    VelUIPaneDynamicListViewItem* pane = mPaneCache[row];
    pane->Hide();
    if (pane->GetContent())
      mRenderer->UpdatePane(*pane->GetContent(), nullptr, VelUIModelRenderer::Options(false, -1));
  }
  if (mVerticalBar) {
    // The bar counts in rows, not pixels, and its page holds whole rows only. With 10 items and 3
    // whole rows, first row 7 shows items 7 to 9 in full.
    const int page = FullRows();
    mVerticalBar->SetScrollBarStep(1);
    mVerticalBar->SetScrollBarPage(static_cast<uint32_t>(page));
    mVerticalBar->SetScrollBarInfo(count, page, mFirstVisible);
  }
}

int VelUIPaneDynamicListViewFrame::PositionOf(int modelIndex) const
{
  for (std::size_t position = 0; position < mItemCache.size(); ++position)
    if (mItemCache[position].second == modelIndex)
      return static_cast<int>(position);
  // Not in the list; callers test for a negative position before they use it.
  return -1;
}

bool VelUIPaneDynamicListViewFrame::BringIntoView(int position)
{
  // At least one row counts as visible, so a frame lower than a single row can still scroll to an
  // item. The result tells whether the first row moved.
  const int first = FirstRowShowing(position, mFirstVisible, std::max(1, FullRows()));
  if (first == mFirstVisible)
    return false;
  mFirstVisible = first;
  Update();
  return true;
}

void VelUIPaneDynamicListViewFrame::ScrollTo(int modelIndex)
{
  const int position = PositionOf(modelIndex);
  if (position >= 0)
    BringIntoView(position);
}

void VelUIPaneDynamicListViewFrame::AddAfterRow(int row)
{
  ReclaimFocus();
  const int position = mFirstVisible + row;
  if (!mAdaptor || !mFactory || position < 0 || position >= static_cast<int>(mItemCache.size()))
    return;
  // Copied out of the cache on purpose: the insertion below leads to a message that clears
  // mItemCache, and a reference into it would dangle.
  const auto [item, modelIndex] = mItemCache[position];
  VelUIModel* created = mFactory->CreateModel(item);
  if (!created)
    return;
  mAdaptor->InsertItem(modelIndex + 1, created);
  // Counts on the 'limc' message having rebuilt the cache during the insertion. Added from model
  // index 4, the new item is looked up at 5.
  const int newPosition = PositionOf(modelIndex + 1);
  if (newPosition >= 0)
    BringIntoView(newPosition);
  FocusRow(modelIndex + 1);
  // Comes last for two reasons: the insertion message forgets any watched row, and the watch
  // depends on where FocusRow has put the keyboard.
  WatchNewRow(modelIndex + 1, modelIndex);
}

void VelUIPaneDynamicListViewFrame::AddFirst()
{
  if (!mAdaptor || !mFactory)
    return;
  // Null tells the factory that no row serves as a starting point. The -1 below says that no row's
  // "+" was used, so that giving the new row up returns the keyboard to the info row.
  if (VelUIModel* created = mFactory->CreateModel(nullptr)) {
    mAdaptor->InsertItem(0, created);
    FocusRow(0);
    WatchNewRow(0, -1);
  }
}

void VelUIPaneDynamicListViewFrame::WatchNewRow(int modelIndex, int addedFrom)
{
  ForgetNewRow();
  const int position = PositionOf(modelIndex);
  const int row = position - mFirstVisible;
  // Without a row pane for the item, there is nothing whose focus could be watched.
  if (!mAdaptor || !gApplication || position < 0 || row < 0 || row >= static_cast<int>(mPaneCache.size()))
    return;
  const VelUIModel* item = mAdaptor->GetItem(modelIndex);
  const VelUIPane* button = mPaneCache[static_cast<std::size_t>(row)]->GetAddButton();
  // Where the keyboard stands decides who listens for the cancel: on the new row's "+" it is
  // HandleEvent, by way of these members, and inside the row's content it is mNewRow, which calls
  // TakeBackRow. With the focus elsewhere nothing is armed.
  if (gApplication->GetFocusedPane() == button) {
    mNewItem = item;
    mNewRowButton = button;
    mNewRowButtonAlive = button->GetLifeToken();
    mNewRowAddedFrom = addedFrom;
  } else if (IsPaneInside(gApplication->GetFocusedPane(), mPaneCache[static_cast<std::size_t>(row)])) {
    mNewRow.Watch(*this, [this, item, addedFrom] { TakeBackRow(item, addedFrom); });
  }
}

void VelUIPaneDynamicListViewFrame::ForgetNewRow()
{
  mNewRow.Forget();
  mNewItem = nullptr;
  mNewRowButton = nullptr;
  mNewRowButtonAlive.reset();
  mNewRowAddedFrom = -1;
}

void VelUIPaneDynamicListViewFrame::TakeBackRow(const VelUIModel* item, int addedFrom)
{
  // Clears the members that HandleEvent passes in, which is harmless because both parameters are
  // copies.
  ForgetNewRow();
  if (!mAdaptor)
    return;
  // The item is sought by its pointer, which is only compared here, so an item the model no longer
  // holds simply ends the call.
  int index = -1;
  for (int at = 0; at < mAdaptor->GetNumberOfItems() && index < 0; ++at)
    if (mAdaptor->GetItem(at) == item)
      index = at;
  if (index < 0)
    return;
  // The row goes whatever the model says of removing rows: the list is as it was before "+".
  delete mAdaptor->ExtractItem(index);
  // The keyboard goes back to the "+" that added the row.
  const int position = addedFrom >= 0 ? PositionOf(addedFrom) : -1;
  // The new item stood after the row it was added from, so its removal leaves that index valid:
  // added from 4 it was 5, and 4 still names the same row.
  if (position >= 0) {
    BringIntoView(position);
    const int row = position - mFirstVisible;
    if (row >= 0 && row < static_cast<int>(mPaneCache.size()) && mPaneCache[static_cast<std::size_t>(row)]->IsVisible()) {
      mPaneCache[static_cast<std::size_t>(row)]->GetAddButton()->SetFocus();
      return;
    }
  }
  if (mInfoRow && mInfoRow->IsVisible())
    mInfoRow->GetAddButton()->SetFocus();
}

void VelUIPaneDynamicListViewFrame::HandleEvent(VelUIEvent& event)
{
  constexpr unsigned int kEscape = 53;
  auto* key = event.GetType() == FourCC("keyd") ? dynamic_cast<VelUIKeyboardEvent*>(&event) : nullptr;
  // Only Escape without modifiers counts, and only with the focus on the watched button. The life
  // token is needed because another pane could have come to stand at a deleted button's address.
  if (key && key->GetKey() == kEscape && key->GetModifiers() == 0 && mNewRowButton &&
      !mNewRowButtonAlive.expired() && gApplication && gApplication->GetFocusedPane() == mNewRowButton) {
    // Only while the "+" still stands in the new row.
    for (std::size_t row = 0; row < mShownItems.size() && row < mPaneCache.size(); ++row)
      if (mPaneCache[row]->GetAddButton() == mNewRowButton && mShownItems[row] == mNewItem) {
        key->Handled();
        TakeBackRow(mNewItem, mNewRowAddedFrom);
        return;
      }
  }
  VelUIPaneContaining::HandleEvent(event);
}

void VelUIPaneDynamicListViewFrame::FocusRow(int modelIndex)
{
  const int position = PositionOf(modelIndex);
  if (position < 0)
    return;
  // The cell editor is preferred; the "+" gets the keyboard only if the row has no cell to edit
  // and the button is enabled.
  if (VelUIPane* cell = ShowCell(position)) {
    OpenCellEditor(*cell);
    return;
  }
  // Left on the frame, keys would go nowhere.
  const int row = position - mFirstVisible;
  if (row >= 0 && row < static_cast<int>(mPaneCache.size()) && mPaneCache[row]->GetAddButton()->IsEnabled())
    mPaneCache[row]->GetAddButton()->SetFocus();
}

int VelUIPaneDynamicListViewFrame::RowOfCell(const VelUIPane* focused) const
{
  const int shown = std::min(static_cast<int>(mPaneCache.size()), static_cast<int>(mItemCache.size()) - mFirstVisible);
  for (int row = 0; row < shown; ++row) {
    const VelUIPaneDynamicListViewItem* pane = mPaneCache[row];
    // Hidden rows and rows without a cell editor are passed over, so a focus on a row's buttons
    // gives -1 and does not count as being in a cell.
    const VelUIPane* cell = pane->IsVisible() ? FindCellEditor(pane->GetContent()) : nullptr;
    if (cell && IsPaneInside(focused, cell))
      return row;
  }
  return -1;
}

VelUIPane* VelUIPaneDynamicListViewFrame::ShowCell(int position)
{
  if (position < 0 || position >= static_cast<int>(mItemCache.size()))
    return nullptr;
  // Scrolling comes first, since only a position in view has a row pane. Null then means that the
  // row is not visible or has no cell editor.
  BringIntoView(position);
  const int row = position - mFirstVisible;
  if (row < 0 || row >= static_cast<int>(mPaneCache.size()) || !mPaneCache[row]->IsVisible())
    return nullptr;
  return FindCellEditor(mPaneCache[row]->GetContent());
}

bool VelUIPaneDynamicListViewFrame::MoveCellEdit(VelUIPane* focused, bool forward)
{
  // A cell whose accepted text hides its field moves the focus on by itself: not a Tab.
  if (!focused || mMovingCellEdit)
    return false;
  // A focus outside the cells, for instance on a "+", is not handled here and gives false.
  const int row = RowOfCell(focused);
  if (row < 0)
    return false;
  const int position = mFirstVisible + row;
  // The typing is taken before another row is shown: a row pane scrolled to another item shows
  // that item's values. A text the cell refuses is put back and the walk goes on.
  if (!CommitCellTyping(*this, *focused, mMovingCellEdit))
    return true;
  const int first = mFirstVisible;
  const int step = forward ? 1 : -1;
  // Rows without a cell editor are skipped: going back from position 3 tries 2, 1 and 0. ShowCell
  // may have scrolled for each of them, so the first row is remembered above.
  for (int next = position + step; next >= 0 && next < static_cast<int>(mItemCache.size()); next += step)
    if (VelUIPane* cell = ShowCell(next)) {
      OpenCellEditor(*cell);
      return true;
    }
  // None that way: the rows are shown as they were and the cell keeps the focus until it leaves.
  if (mFirstVisible != first) {
    mFirstVisible = first;
    Update();
    if (VelUIPane* cell = FindCellEditor(mPaneCache[row]->GetContent()))
      cell->SetFocus();
  }
  return false;
}

VelUIPane* VelUIPaneDynamicListViewFrame::GetPaneLeftPastTheCells(const VelUIPane* focused) const
{
  // From a cell the answer is the view around this frame; for a focus anywhere else it is null.
  return RowOfCell(focused) >= 0 ? GetParent() : nullptr;
}

void VelUIPaneDynamicListViewFrame::RemoveRow(int row)
{
  // The focus leaves the row's button first, because its pane is about to show another item or be
  // hidden.
  ReclaimFocus();
  const int position = mFirstVisible + row;
  if (!mAdaptor || position < 0 || position >= static_cast<int>(mItemCache.size()))
    return;
  const int modelIndex = mItemCache[position].second;
  delete mAdaptor->ExtractItem(modelIndex);
  // The row that takes the removed one's place (the last row at the end) takes the keyboard.
  const int count = mAdaptor->GetNumberOfItems();
  // Removing index 4 of 5 items leaves 4, and min(4, 3) picks the new last row; removing index 1
  // picks 1, the item that moved up. An emptied list has no row to focus.
  if (count > 0)
    FocusRow(std::min(modelIndex, count - 1));
}

bool VelUIPaneDynamicListViewFrame::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                                        VelSys::BroadcastParameter* parameter)
{
  // The watch on a new row hears each message first, and what it takes goes no further.
  if (mNewRow.Hear(sender, message, parameter))
    return true;
  if (mVerticalBar && sender == mVerticalBar && message == FourCC("scrv")) {
    const auto* position = dynamic_cast<VelSys::BroadcastSingleParameter<unsigned int>*>(parameter);
    // Update sets the bar's position itself; the comparison keeps an echo of that from starting
    // another Update.
    if (position && static_cast<int>(position->GetValue()) != mFirstVisible) {
      mFirstVisible = static_cast<int>(position->GetValue());
      Update();
    }
    return true;
  }
  const VelSys::Broadcaster* model = GetModel();
  if (model && sender == model) {
    if (message == FourCC("limc")) {
      ForgetNewRow();
      const auto* update = dynamic_cast<ListModelUpdateParameter*>(parameter);
      const ListModelUpdateEvent* event = update ? update->GetValue() : nullptr;
      // Insertions and removals shift the model indexes, so the cache has to be rebuilt. An
      // updated item keeps its index, and refreshing the visible rows is enough.
      if (event && (event->GetAction() == ListModelUpdateEvent::kInserted ||
                    event->GetAction() == ListModelUpdateEvent::kRemoved)) {
        mItemCache.clear();
        Update();
      } else if (event && event->GetAction() == ListModelUpdateEvent::kUpdated) {
        Update();
      }
    } else if (message == FourCC("modc")) {
      SetModel(GetModel());
    } else if (message == FourCC("modd")) {
      ForgetModel();
    }
  } else if (message == kDynamicListAddItemMessage || message == kDynamicListRemoveItemMessage) {
    if (mInfoRow && sender == mInfoRow) {
      if (message == kDynamicListAddItemMessage)
        AddFirst();
    } else {
      const auto found = std::find(mPaneCache.begin(), mPaneCache.end(), sender);
      if (found != mPaneCache.end()) {
        // The index of the sending pane is its row on screen; AddAfterRow and RemoveRow add
        // mFirstVisible to get the position in the list.
        const int row = static_cast<int>(found - mPaneCache.begin());
        if (message == kDynamicListAddItemMessage)
          AddAfterRow(row);
        else
          RemoveRow(row);
      }
    }
  }
  return VelUIPaneContaining::ListenToMessageSelf(sender, message, parameter);
}

void VelUIPaneDynamicListViewFrame::GetStandardSizeSelf(unsigned int& width, unsigned int& height) const
{
  // Asks for room for the whole list, not just the visible rows: 12 items of height 24 and an info
  // row of 30 give 288, and an empty list gives 30. Sizes not measured yet count as 0.
  const int count = mAdaptor ? mAdaptor->GetNumberOfItems() : 0;
  width = static_cast<unsigned int>(std::max(std::max(mInfoWidth, mRowWidth), 0));
  height = static_cast<unsigned int>(std::max(std::max(count * mRowHeight, mInfoHeight), 0));
}

// A new height changes how many rows fit and a new width how wide they are, so the rows are laid
// out afresh.
void VelUIPaneDynamicListViewFrame::UpdateGeometrySelf() { Update(); }

// View -------------------------------------------------------------------------------------------

VelUIPaneDynamicListView::VelUIPaneDynamicListView(VelUIPane* parent, unsigned int id) : VelUIPaneScrollView(parent, id)
{
  mFrame = new VelUIPaneDynamicListViewFrame(this);
  // The frame scrolls its rows itself by listening to the view's vertical bar.
  mFrame->SetVerticalScrollBar(GetVerticalScrollBar());
  SetViewport(mFrame, false);
  // Rows are laid out to the frame's own width, so there is nothing to reach sideways.
  SetHorizontalScrollBarPolicy(kPolicyNever);
}

// The frame stops listening to the bar here, before the base class destructor runs, while both are
// still there.
VelUIPaneDynamicListView::~VelUIPaneDynamicListView() { mFrame->SetVerticalScrollBar(nullptr); }

unsigned int VelUIPaneDynamicListView::GetClassID() const { return FourCC("dlsv"); }

} // namespace VelUI
