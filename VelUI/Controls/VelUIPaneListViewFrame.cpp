/*
 * Shows the items of a list model as rows of reused panes and turns clicks, keys and drags into
 * selection, scrolling, cell editing and moves. Changes of the model, header, scroll bars and
 * selection arrive in ListenToMessageSelf, which drops the cached entries where the order or
 * content may differ and then has Update lay out the rows in view. Three numbers must be kept
 * apart: the model index, the position in mItems (filtered and sorted), and the row on screen,
 * which is the position minus mFirstRow. The selection holds model indexes. Changes of several
 * steps belong between SuspendUpdating and ResumeUpdating.
 */
#include "VelUI/Controls/VelUIPaneListViewFrame.h"
#include "VelUI/Controls/VelUIDrawingBase.h"
#include "VelUI/Controls/VelUIListRows.h"
#include "VelUI/Controls/VelUIPaneListHeader.h"
#include "VelUI/Controls/VelUIPaneScrollView.h"
#include "VelUI/Controls/VelUIRowViewSupport.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUIDataObject.h"
#include "VelUI/Core/VelUIDragParameters.h"
#include "VelUI/Core/VelUIDrawingImage.h"
#include "VelUI/Core/VelUIKeyboardEvent.h"
#include "VelUI/Core/VelUIMimeData.h"
#include "VelUI/Core/VelUIPaneScrollBar.h"
#include "VelUI/Models/VelUIListSelection.h"
#include "VelUI/Models/VelUIListSelector.h"
#include "VelUI/Models/VelUIModelComparator.h"
#include "VelUI/Models/VelUIModelFilter.h"
#include "VelUI/Models/VelUIModelMatcher.h"
#include "VelUI/Models/VelUIModelRenderer.h"
#include "VelUI/Models/VelUIModelTransferHandler.h"
#include "VelUI/Models/VelUISelectionSuspender.h"
#include "VelSys/Clock.h"
#include "VelSys/FourCharCode.h"
#include <algorithm>
#include <cstring>
#include <set>
#include <stdexcept>

namespace VelUI {

using VelSys::FourCC;

namespace {

constexpr unsigned int kCommandModifier = 0x100;
// Command, Shift, Option and Control.
constexpr unsigned int kModifierKeys = 0x100 | 0x200 | 0x800 | 0x1000;
constexpr uint32_t kTypeAheadPause = 1000;

// Copies `source` into `target` (four bytes per pixel) with its top-left corner at (top, left),
// clipped to the target.
void CopyPixels(VelUIDrawingImage& target, const VelUIDrawingImage& source, int top, int left)
{
  const unsigned sourceBytes = VelUIDrawingImage::BytesPerPixel(source.GetImageFormat());
  if (!source.GetPixelData() || !target.GetPixelData() || (sourceBytes != 3 && sourceBytes != 4))
    return;
  for (unsigned row = 0; row < source.GetHeight(); ++row) {
    // Signed, because the source may start above the target: with top -2, source rows 0 and 1 fall
    // on -2 and -1 and are skipped, and row 2 lands on target row 0. The columns work the same
    // way.
    const long y = static_cast<long>(top) + row;
    if (y < 0 || y >= static_cast<long>(target.GetHeight()))
      continue;
    const unsigned char* in = source.GetScanLine(row);
    unsigned char* out = target.GetScanLine(static_cast<unsigned>(y));
    for (unsigned column = 0; column < source.GetWidth(); ++column) {
      const long x = static_cast<long>(left) + column;
      if (x < 0 || x >= static_cast<long>(target.GetWidth()))
        continue;
      unsigned char* pixel = out + x * 4;
      const unsigned char* from = in + column * sourceBytes;
      if (sourceBytes == 4) {
        std::memcpy(pixel, from, 4);
      } else {
        // A source pixel of three bytes has no alpha. The target keeps alpha in its first byte, so
        // the pixel is made opaque and its colours go one byte further on.
        pixel[0] = 255;
        std::memcpy(pixel + 1, from, 3);
      }
    }
  }
}

} // namespace

// Model adaptor ----------------------------------------------------------------------------------

ListModelAdaptor::ListModelAdaptor(VelUIListModel* model)
    : mModel(model), mMutable(dynamic_cast<VelUIMutableListModel*>(model)),
      mComposite(dynamic_cast<VelUICompositeModel*>(model))
{
}

// The action brackets and SetItem do nothing on a model that is not mutable, whereas the methods
// that insert or extract items throw std::logic_error.
void ListModelAdaptor::BeginAction()
{
  if (mMutable)
    mMutable->BeginAction();
}

void ListModelAdaptor::EndAction()
{
  if (mMutable)
    mMutable->EndAction();
}

void ListModelAdaptor::SetItem(int index, VelUIModel* item)
{
  if (mMutable)
    mMutable->SetItem(index, item);
}

void ListModelAdaptor::InsertItem(int index, VelUIModel* item)
{
  if (!mMutable)
    throw std::logic_error("the list model cannot take items");
  mMutable->InsertItem(index, item);
}

VelUIModel* ListModelAdaptor::ExtractItem(int index)
{
  if (!mMutable)
    throw std::logic_error("the list model cannot give items away");
  return mMutable->ExtractItem(index);
}

void ListModelAdaptor::InsertItems(int index, const std::vector<VelUIModel*>& items)
{
  if (!mMutable)
    throw std::logic_error("the list model cannot take items");
  mMutable->InsertItems(index, items);
}

std::vector<VelUIModel*> ListModelAdaptor::ExtractItems(const std::vector<int>& rows)
{
  if (!mMutable)
    throw std::logic_error("the list model cannot give items away");
  return mMutable->ExtractItems(rows);
}

VelUIModel* ListModelAdaptor::GetSubItem(VelUIModel* item, int index) const
{
  // In a model that is not composite a row has just one item, so whatever the index, the item
  // itself is the answer.
  return mComposite ? mComposite->GetSubItem(item, index) : item;
}

// Transfer adaptor -------------------------------------------------------------------------------

ListModelTransferHandlerAdaptor::~ListModelTransferHandlerAdaptor() = default;

// Takes ownership. Setting the handler already held must change nothing, since resetting a smart
// pointer to its own pointer would delete the object and keep the address.
void ListModelTransferHandlerAdaptor::SetTransferHandler(VelUIListModelTransferHandler* handler)
{
  if (handler != mHandler.get())
    mHandler.reset(handler);
}

bool ListModelTransferHandlerAdaptor::CanCreateData(const VelUIListModel& model, const VelUIListSelection& selection) const
{
  if (mInner)
    return true;
  return mHandler && mHandler->CanCreateData(model, selection);
}

// Answers a data object even when the handler makes none. With inner dragging on, the frame's own
// address is added as a further entry; IsInnerDrag compares it later to tell a drag that began in
// this frame from one out of another list.
VelUIDataObject* ListModelTransferHandlerAdaptor::CreateData(const VelUIListModel& model,
                                                             const VelUIListSelection& selection) const
{
  VelUIDataObject* data = nullptr;
  if (mHandler && mHandler->CanCreateData(model, selection))
    data = mHandler->CreateData(model, selection);
  if (!data)
    data = new VelUIDataObject();
  if (mInner)
    data->AddMimeData(new VelUIPointerMimeData(mFrame));
  return data;
}

TransferAction ListModelTransferHandlerAdaptor::GetAllowedActions() const
{
  TransferAction actions = mInner ? kTransferMove : kTransferNone;
  if (mHandler)
    actions |= mHandler->GetAllowedActions();
  return actions;
}

bool ListModelTransferHandlerAdaptor::IsInnerDrag(const VelUIDataObject& data) const
{
  return mInner && DraggedPointer(data) == static_cast<const void*>(mFrame);
}

bool ListModelTransferHandlerAdaptor::CanAcceptData(const VelUIListModel& model, const VelUIDataObject& data,
                                                    int index) const
{
  // For an inner drag the mutable model alone decides, and the handler is not asked. The model may
  // come as the frame's adaptor or directly, so the adaptor is unwrapped first.
  if (IsInnerDrag(data)) {
    const auto* adaptor = dynamic_cast<const ListModelAdaptor*>(&model);
    const VelUIMutableListModel* mutableModel =
        adaptor ? adaptor->GetMutableModel() : dynamic_cast<const VelUIMutableListModel*>(&model);
    return mutableModel && mutableModel->CanInsertItem(index);
  }
  return mHandler && mHandler->CanAcceptData(model, data, index);
}

TransferAction ListModelTransferHandlerAdaptor::GetSupportedActions(const VelUIListModel& model,
                                                                    const VelUIDataObject& data, int index) const
{
  TransferAction actions = IsInnerDrag(data) ? kTransferMove : kTransferNone;
  if (mHandler)
    actions |= mHandler->GetSupportedActions(model, data, index);
  return actions;
}

void ListModelTransferHandlerAdaptor::AcceptData(VelUIListModel& model, const VelUIDataObject& data, int index,
                                                 TransferAction action)
{
  auto* adaptor = dynamic_cast<ListModelAdaptor*>(&model);
  VelUIMutableListModel* mutableModel =
      adaptor ? adaptor->GetMutableModel() : dynamic_cast<VelUIMutableListModel*>(&model);
  // Only a move of this frame's own rows within a mutable model is carried out here. Everything
  // else goes to the handler, or has no effect when there is none.
  if (action != kTransferMove || !IsInnerDrag(data) || !mutableModel) {
    if (mHandler)
      mHandler->AcceptData(model, data, index, action);
    return;
  }
  VelUIListSelection& selection = *mFrame->GetSelection();
  // Copied before the rows leave the model, because the selection changes with them; lower_bound
  // needs the indexes ascending. With rows 1, 3 and 5 of six selected and a drop at 4, two of them
  // lie above, so the index becomes 2. Taking them out leaves 0, 2, 4, and putting them in at 2
  // gives 0, 2, 1, 3, 5, 4: just before the old row 4.
  const std::vector<int> selected(selection.Begin(), selection.End());
  // The insertion point moves up by the moved rows above it.
  index -= static_cast<int>(std::lower_bound(selected.begin(), selected.end(), index) - selected.begin());
  mutableModel->BeginAction();
  try {
    // Out and in as whole batches: row by row, each row would move the rows after it.
    const std::vector<VelUIModel*> items = mutableModel->ExtractItems(selected);
    // Holds the items while they belong to no model: should InsertItems throw, they are deleted
    // with this vector. Once the model has them, the loop below gives them up.
    std::vector<std::unique_ptr<VelUIModel>> moved(items.begin(), items.end());
    mutableModel->InsertItems(index, items);
    for (std::unique_ptr<VelUIModel>& item : moved)
      item.release();
    // The first moved row ends as anchor and lead.
    for (int row = index + static_cast<int>(items.size()) - 1; row >= index; --row)
      selection.SetSelected(row, true);
  } catch (...) {
    // The action is closed on failure too, otherwise whoever suspended work at its beginning would
    // wait for an end that does not come.
    mutableModel->EndAction();
    throw;
  }
  mutableModel->EndAction();
}

// Frame ------------------------------------------------------------------------------------------

VelUIPaneListViewFrame::VelUIPaneListViewFrame(VelUIPane* parent)
    : VelUIPaneContaining(parent, 0u), mSelection(std::make_unique<VelUIListSelection>()),
      mTransferAdaptor(std::make_unique<ListModelTransferHandlerAdaptor>(this))
{
  if (parent) {
    parent->SetFocusDelegate(this);
    parent->SetFocusFrameEnabled(true);
  }
  SetFocusPolicy(3);
  SetThemeID(FourCC("itms"), nullptr);
  SetScrollStep(10, 1);
  // For the release of a click (see mSelectOnRelease).
  EnableMouseEvents(true);
  mSelection->AddListener(this);
}

VelUIPaneListViewFrame::~VelUIPaneListViewFrame()
{
  if (mModelAdaptor)
    mModelAdaptor->GetModel()->RemoveListener(this);
  // Withdraws only its own delegation; the parent may have been given another delegate since.
  if (GetParent() && GetParent()->GetFocusDelegate() == this)
    GetParent()->SetFocusDelegate(nullptr);
}

unsigned int VelUIPaneListViewFrame::GetClassID() const { return FourCC("lstf"); }

VelUIListModel* VelUIPaneListViewFrame::GetModel() const { return mModelAdaptor ? mModelAdaptor->GetModel() : nullptr; }

// Setting the model already in use keeps the adaptor and the registration but still drops the
// entries, the selection and the scroll position. The 'modc' message relies on this to start the
// list afresh.
void VelUIPaneListViewFrame::SetModel(VelUIListModel* model)
{
  if (model != GetModel()) {
    if (mModelAdaptor)
      mModelAdaptor->GetModel()->RemoveListener(this);
    mModelAdaptor.reset();
    if (model) {
      mModelAdaptor = std::make_unique<ListModelAdaptor>(model);
      model->AddListener(this);
    }
  }
  // Suspended so that clearing the selection does not bring about an update half way, with the old
  // first row still set. The three resets then show as one change.
  SuspendUpdating();
  InvalidateItems();
  mSelection->Clear();
  mFirstRow = 0;
  ResumeUpdating();
  ResetPaneModels();
}

void VelUIPaneListViewFrame::ForgetModel()
{
  // The model is being destroyed: its registrations end with it, so only the adaptor goes.
  mModelAdaptor.reset();
  SuspendUpdating();
  InvalidateItems();
  mSelection->Clear();
  mFirstRow = 0;
  ResumeUpdating();
}

// A negative count is taken as 0. The header's columns are all replaced by untitled ones of width
// 100, while the renderers, filters, comparators and matchers of the remaining columns stay. Each
// sub-item index goes back to the column's own number, so SetColumnSubItemIndex has to be called
// after this.
void VelUIPaneListViewFrame::SetNumberOfColumns(int count)
{
  count = std::max(count, 0);
  SuspendUpdating();
  if (mHeader) {
    mHeader->Clear();
    for (int column = 0; column < count; ++column)
      mHeader->InsertColumn(column, Uni16String(), 100);
  }
  // Cell panes of dropped columns go with their rows before their renderers.
  ClearPaneCache();
  const auto size = static_cast<std::size_t>(count);
  mRenderers.resize(size);
  mFilters.resize(size);
  mComparators.resize(size);
  mMatchers.resize(size);
  mSubItemIndexes.resize(size);
  for (int column = 0; column < count; ++column)
    mSubItemIndexes[column] = column;
  InvalidateItems();
  ResumeUpdating();
}

void VelUIPaneListViewFrame::SetRenderer(int column, VelUIModelRenderer* renderer)
{
  // Ownership is taken before the column is checked: at() throws std::out_of_range for a column
  // that does not exist, and the renderer is then deleted on the way out. For the renderer already
  // in place the claim is given up again, since mRenderers owns it.
  std::unique_ptr<VelUIModelRenderer> owned(renderer);
  if (renderer == mRenderers.at(column).get()) {
    owned.release();
    return;
  }
  // The cached cells were made by the old renderer.
  ClearPaneCache();
  mRenderers[column] = std::move(owned);
  Update();
}

void VelUIPaneListViewFrame::SetFilter(int column, VelUIModelFilter* filter)
{
  if (!ReplaceColumnStrategy(mFilters, column, filter))
    return;
  InvalidateItems();
  // The new filter may hide selected rows. The next update removes those from the selection once
  // the entries are rebuilt; SetComparator needs no such step because it only reorders.
  mPruneSelection = true;
  Update();
}

void VelUIPaneListViewFrame::SetComparator(int column, VelUIModelComparator* comparator)
{
  if (!ReplaceColumnStrategy(mComparators, column, comparator))
    return;
  InvalidateItems();
  Update();
}

void VelUIPaneListViewFrame::SetMatcher(int column, VelUIModelMatcher* matcher) { ReplaceColumnStrategy(mMatchers, column, matcher); }

void VelUIPaneListViewFrame::SetColumnSubItemIndex(int column, int index)
{
  if (column >= 0 && column < static_cast<int>(mSubItemIndexes.size()))
    mSubItemIndexes[column] = index;
}

// The frame owns the selector but shares the selection with it. Without a selector, clicks, arrow
// keys and SelectOnly leave the selection alone.
void VelUIPaneListViewFrame::SetSelector(VelUIListSelector* selector)
{
  if (selector != mSelector.get())
    mSelector.reset(selector);
}

void VelUIPaneListViewFrame::SetTransferHandler(VelUIListModelTransferHandler* handler)
{
  mTransferAdaptor->SetTransferHandler(handler);
}

void VelUIPaneListViewFrame::SetModelTransferHandler(VelUIModelTransferHandler* handler)
{
  if (handler != mModelTransferHandler.get())
    mModelTransferHandler.reset(handler);
}

void VelUIPaneListViewFrame::SetInnerDragAndDropEnabled(bool enabled) { mTransferAdaptor->SetInnerDragAndDropEnabled(enabled); }

// The factory is used once and deleted on return; what stays is the pane it made. A null factory
// just removes the present pane.
void VelUIPaneListViewFrame::SetInfoPaneFactory(VelUIPaneFactory* factory)
{
  std::unique_ptr<VelUIPaneFactory> owned(factory);
  delete mInfoPane;
  mInfoPane = nullptr;
  if (owned) {
    mInfoPane = owned->Create(this);
    Update();
  }
}

void VelUIPaneListViewFrame::SetShowInfoPane(bool show)
{
  if (show == mShowInfoPane)
    return;
  mShowInfoPane = show;
  Update();
}

void VelUIPaneListViewFrame::SetHeader(VelUIPaneListHeader* header) { ListenInstead(mHeader, header, this); }

void VelUIPaneListViewFrame::SetVerticalScrollBar(VelUIPaneScrollBar* bar)
{
  ListenInstead(mVerticalBar, bar, this);
  SetMouseWheelScrollable(mVerticalBar != nullptr);
}

void VelUIPaneListViewFrame::SetHorizontalScrollBar(VelUIPaneScrollBar* bar) { ListenInstead(mHorizontalBar, bar, this); }

// Calls nest, and each one holds back the selection's notifications as well, so both counts go up
// and down together.
void VelUIPaneListViewFrame::SuspendUpdating()
{
  mSelection->SuspendNotifications();
  ++mUpdateSuspension;
}

void VelUIPaneListViewFrame::ResumeUpdating()
{
  // An unbalanced resume (a model's stray 'enda') must not unbalance the selection's count.
  if (mUpdateSuspension == 0)
    return;
  // The rows are brought up to date before the selection may speak again, so a listener that then
  // asks the frame finds the new state. Just the resume that brings the count to 0 updates.
  if (--mUpdateSuspension == 0) {
    mPanesHoldModels = true;
    Update();
  }
  mSelection->ResumeNotifications();
}

// Items and panes --------------------------------------------------------------------------------

VelUIModel* VelUIPaneListViewFrame::SubItem(VelUIModel* item, int column) const
{
  // A null answer stands for an empty cell: UpdateItemCache rejects it where the column has a
  // filter and sorts it first where it is the sort item.
  if (!mModelAdaptor || !item || column < 0 || column >= static_cast<int>(mSubItemIndexes.size()))
    return nullptr;
  return mModelAdaptor->GetSubItem(item, mSubItemIndexes[column]);
}

int VelUIPaneListViewFrame::SortColumn() const
{
  // With no header or no selected column, column 0 counts as the sort column, so a comparator set
  // on it orders the list even while no title is selected.
  const int selected = mHeader ? mHeader->GetSelectedColumn() : -1;
  return selected >= 0 ? selected : 0;
}

bool VelUIPaneListViewFrame::SortInverted() const { return mHeader && mHeader->IsSortInverted(); }

// An empty mItems means "not built yet". A list whose filters accept nothing is therefore walked
// through again on each update. An item gets an entry only if the filters of all columns that have
// one accept its sub-items.
void VelUIPaneListViewFrame::UpdateItemCache()
{
  if (!mItems.empty() || !mModelAdaptor)
    return;
  const int sortColumn = SortColumn();
  const int count = mModelAdaptor->GetNumberOfItems();
  for (int index = 0; index < count; ++index) {
    VelUIModel* item = mModelAdaptor->GetItem(index);
    bool accepted = true;
    for (std::size_t column = 0; column < mFilters.size() && accepted; ++column) {
      if (!mFilters[column])
        continue;
      VelUIModel* sub = SubItem(item, static_cast<int>(column));
      // A cell without an item has nothing a filter could accept.
      accepted = sub && mFilters[column]->Accept(*sub);
    }
    if (accepted)
      mItems.push_back({SubItem(item, sortColumn), index});
  }
  if (sortColumn < static_cast<int>(mComparators.size()) && mComparators[sortColumn]) {
    VelUIModelComparator& comparator = *mComparators[sortColumn];
    // Stable, so items that compare equal stay in model order. The reversal further down turns
    // these round too: texts b, a, a at indexes 0, 1, 2 give the order 1, 2, 0, and inverted 0, 2,
    // 1. HandleKeyboardSearch counts on the inverted list being the exact reverse.
    std::stable_sort(mItems.begin(), mItems.end(), [&](const Entry& a, const Entry& b) {
      // Entries without a sort item come first.
      if (!a.sortItem || !b.sortItem)
        return !a.sortItem && b.sortItem;
      return comparator.Less(*a.sortItem, *b.sortItem);
    });
  }
  if (SortInverted())
    std::reverse(mItems.begin(), mItems.end());
}

// Deletes each row pane, and its cells go with it as children. The row height goes back to 0,
// which makes the next update measure it again and, until then, makes RowAt answer -1.
void VelUIPaneListViewFrame::ClearPaneCache()
{
  for (const std::vector<VelUIPane*>& row : mPaneCache)
    if (!row.empty() && row.front())
      delete row.front()->GetParent();
  mPaneCache.clear();
  mShownItems.clear();
  mRowHeight = 0;
}

void VelUIPaneListViewFrame::ReservePaneCache(int rows)
{
  // The cache only grows here; rows no longer needed stay hidden for later use. Every column must
  // have its renderer by now, which Update checks beforehand.
  while (static_cast<int>(mPaneCache.size()) < rows) {
    auto* rowPane = new VelUIPaneContaining(this, 0u);
    // Hidden until the update fills it: hiding a row later visits every widget of its cells.
    rowPane->Hide();
    std::vector<VelUIPane*> cells;
    for (const std::unique_ptr<VelUIModelRenderer>& renderer : mRenderers)
      cells.push_back(renderer->CreatePane(rowPane));
    mPaneCache.push_back(std::move(cells));
  }
}

// Hides a row pane and gives each of its cells a null item, so that a cached cell does not go on
// holding an item the model may delete.
void VelUIPaneListViewFrame::ClearRow(std::size_t row)
{
  const std::vector<VelUIPane*>& cells = mPaneCache[row];
  if (!cells.empty() && cells.front())
    cells.front()->GetParent()->Hide();
  for (std::size_t column = 0; column < cells.size() && column < mRenderers.size(); ++column)
    if (cells[column] && mRenderers[column])
      mRenderers[column]->UpdatePane(*cells[column], nullptr, VelUIModelRenderer::Options(false, -1));
}

// Matters only while updating is suspended: the cells then still hold items that may be about to
// disappear, and no update will refill them yet. The flag keeps it to one pass; ResumeUpdating
// sets it again when the count reaches 0.
void VelUIPaneListViewFrame::ResetPaneModels()
{
  if (mUpdateSuspension == 0 || !mPanesHoldModels)
    return;
  for (std::size_t row = 0; row < mPaneCache.size(); ++row)
    ClearRow(row);
  mPanesHoldModels = false;
}

void VelUIPaneListViewFrame::PruneSelection()
{
  std::set<int> shown;
  for (const Entry& entry : mItems)
    shown.insert(entry.modelIndex);
  VelUISelectionSuspender<VelUIListSelection> suspend(*mSelection);
  // A copy, because SetSelected changes the selection during the loop.
  const std::vector<int> selected(mSelection->Begin(), mSelection->End());
  for (int index : selected)
    if (!shown.count(index))
      mSelection->SetSelected(index, false);
}

void VelUIPaneListViewFrame::ReclaimFocus(int rowsShown)
{
  if (!gApplication)
    return;
  const VelUIPane* focused = gApplication->GetFocusedPane();
  if (!IsPaneInside(focused, this))
    return;
  // A row that goes on showing its item keeps the focus (its check box ticked, by a click or
  // by Space); a row hidden or reused for another item gives it up.
  int row = -1, column = -1;
  if (FindCellHolding(mPaneCache, focused, row, column) && row < rowsShown &&
      row < static_cast<int>(mShownItems.size()) && mHeader->IsColumnVisible(column) &&
      mShownItems[static_cast<std::size_t>(row)] ==
          mModelAdaptor->GetItem(mItems[static_cast<std::size_t>(mFirstRow + row)].modelIndex))
    return;
  SetFocus();
}

// Lays out the rows in view. It does nothing while suspended, without a header or as long as a
// column lacks its renderer, so the setters may be called in any order while the list is being set
// up. Cached rows are refilled rather than made anew, and the scroll bars are set last.
void VelUIPaneListViewFrame::Update()
{
  if (mUpdateSuspension > 0 || mRenderers.empty() || !mHeader)
    return;
  for (const std::unique_ptr<VelUIModelRenderer>& renderer : mRenderers)
    if (!renderer)
      return;
  // Read at the start, because calls further down can lead to a nested update, which sets the
  // member back to true at its end.
  const bool reclaimFocus = mReclaimFocus;
  const int columns = static_cast<int>(mRenderers.size());
  if (mRowHeight == 0) {
    mRowHeight = MeasureRowHeight(mRenderers, this, *mHeader, mMeasuringRows);
    // Cells that measure no height leave nothing to lay out, nor does an update while measuring.
    if (mRowHeight == 0)
      return;
  }
  const Rectangle& bounds = GetLocalBounds();
  const int frameHeight = bounds.bottom - bounds.top;
  const int frameWidth = bounds.right - bounds.left;
  if (mInfoPane) {
    // Hidden only when there is a model and the pane was not asked for. Without a model it covers
    // the whole frame, whatever mShowInfoPane says.
    if (HasModel() && !mShowInfoPane) {
      mInfoPane->Hide();
    } else {
      mInfoPane->SetThemeOptions(VelUIThemeOptions());
      mInfoPane->RearrangeSetLocalBounds(Rectangle(0, 0, frameHeight, frameWidth));
      mInfoPane->Show();
    }
  }
  // Rounded up, so that a row cut off at the bottom is laid out too: a height of 100 with rows of
  // 30 gives (100 + 29) / 30 = 4. RowsPerPage rounds down and answers 3.
  const int rowsInView = std::max(0, (frameHeight + mRowHeight - 1) / mRowHeight);
  UpdateItemCache();
  if (mPruneSelection) {
    // Cleared before pruning: unselecting rows can send 'lslc', which leads back into this method
    // and must not prune again.
    mPruneSelection = false;
    PruneSelection();
  }
  VelUIThemeOptions rowOptions;
  rowOptions.SetActive(HasFocus());
  rowOptions.SetEnabled(IsDeepEnabled());
  const int itemCount = static_cast<int>(mItems.size());
  // The first row may lie beyond the end after rows were removed, which would give a negative
  // count. With 12 items, first row 10 and 4 rows in view, 2 rows are shown.
  const int rowsShown = std::max(0, std::min(rowsInView, itemCount - mFirstRow));
  // Must come before mShownItems is overwritten and rows are hidden: it compares the item each row
  // showed last with the one it will show now. If a field in a row has the focus and the list
  // scrolls by one, that row now shows another item and the frame takes the focus.
  if (reclaimFocus)
    ReclaimFocus(rowsShown);
  mShownItems.assign(static_cast<std::size_t>(rowsShown), nullptr);
  // Rows are made as items come to fill them: an empty list's rows would be made hidden, and a
  // window's lists can hold hundreds of widgets that nobody sees.
  ReservePaneCache(rowsShown);
  Rectangle rowRect(0, -mHorizontalOffset, mRowHeight, frameWidth);
  // A list that never scrolls sideways fits its last column into its width: what lay beyond
  // could never be seen, and a text cut there ends in an ellipsis instead.
  const auto* view = dynamic_cast<const VelUIPaneScrollView*>(GetParent());
  const bool fitLastColumn = view && view->GetHorizontalScrollBarPolicy() == VelUIPaneScrollView::kPolicyNever;
  // These are logical columns, found by walking the visual order: with the order 2, 0, 1 and
  // column 1 hidden, the first is 2 and the last is 0.
  int firstVisible = -1, lastVisible = -1;
  for (int visual = 0; visual < mHeader->GetNumberOfColumns(); ++visual) {
    const int logical = mHeader->GetLogicalIndex(visual);
    if (mHeader->IsColumnVisible(logical)) {
      if (firstVisible < 0)
        firstVisible = logical;
      lastVisible = logical;
    }
  }
  for (int row = 0; row < rowsShown; ++row) {
    const int position = mFirstRow + row;
    const int modelIndex = mItems[position].modelIndex;
    VelUIModel* item = mModelAdaptor->GetItem(modelIndex);
    mShownItems[static_cast<std::size_t>(row)] = item;
    const bool selected = mSelection->IsSelected(modelIndex);
    VelUIThemeOptions options = rowOptions;
    // Goes by the position in the list, not by the row on screen, so a stripe stays with its item
    // when the list scrolls.
    options.SetAlternate(position % 2 == 1);
    // The row under a drop is drawn as selected without being added to the selection.
    options.SetSelected(selected || (mDropMode == 2 && position == mDropRow));
    const std::vector<VelUIPane*>& cells = mPaneCache[row];
    VelUIPane* rowPane = cells.front()->GetParent();
    rowPane->SetThemeOptions(options);
    // Opens a gap of two pixels above the drop row. The shift stays in rowRect, so the rows below
    // move as well. With rows of 20 and drop row 3, row 2 covers 40 to 60 and row 3 covers 62 to
    // 82; DrawSelf fills 60 to 62.
    if (mDropMode == 1 && position == mDropRow)
      rowRect = Rectangle(rowRect.top + 2, rowRect.left, rowRect.bottom + 2, rowRect.right);
    rowPane->RearrangeSetLocalBounds(rowRect);
    rowRect = Rectangle(rowRect.top + mRowHeight, rowRect.left, rowRect.bottom + mRowHeight, rowRect.right);
    rowPane->Show();
    int left = 0;
    for (int visual = 0; visual < mHeader->GetNumberOfColumns(); ++visual) {
      const int column = mHeader->GetLogicalIndex(visual);
      if (column < 0 || column >= columns)
        continue;
      VelUIPane* cell = cells[column];
      VelUIModel* columnItem = SubItem(item, column);
      if (mHeader->IsColumnVisible(column)) {
        cell->Show();
        if (mRenderCells) {
          if (column == firstVisible || column == lastVisible) {
            VelUIThemeOptions cellOptions = options;
            cellOptions.SetFirstColumn(column == firstVisible);
            cellOptions.SetLastColumn(column == lastVisible);
            cell->SetThemeOptions(cellOptions);
          }
          mRenderers[column]->UpdatePane(*cell, columnItem, VelUIModelRenderer::Options(selected, position));
        }
        int width = mHeader->GetColumnWidth(column);
        // With a frame 200 wide and 150 already used, a last column of 80 is cut to 50. If nothing
        // is left, it becomes 0 rather than negative.
        if (fitLastColumn && column == lastVisible)
          width = std::max(0, std::min(width, frameWidth - left));
        cell->RearrangeSetLocalBounds(Rectangle(0, left, mRowHeight, left + width));
        left += width;
      } else {
        cell->Hide();
        // The cell of a hidden column keeps no item either.
        mRenderers[column]->UpdatePane(*cell, nullptr, VelUIModelRenderer::Options(false, -1));
      }
    }
  }
  for (std::size_t row = static_cast<std::size_t>(rowsShown); row < mPaneCache.size(); ++row)
    ClearRow(row);
  // Both flags are exceptions for a single update, cleared by the focus hooks and the selection
  // message just before they call it. They are set back before the scroll bars are touched,
  // because the bars can start the next update.
  mReclaimFocus = true;
  mRenderCells = true;
  // The bars report their position back, which may come here again: the state is complete.
  UpdateRowScrollBars(mVerticalBar, mHorizontalBar, *mHeader, columns,
                      {itemCount, mFirstRow, mRowHeight, frameHeight, frameWidth, mHorizontalOffset});
}

// Model indexes from top to bottom for all entries, in view or not. The row handed to the selector
// is a position in this vector.
std::vector<int> VelUIPaneListViewFrame::GetDisplayOrder() const
{
  std::vector<int> order;
  order.reserve(mItems.size());
  for (const Entry& entry : mItems)
    order.push_back(entry.modelIndex);
  return order;
}

int VelUIPaneListViewFrame::GetDesiredColumnWidth(int column)
{
  if (column < 0 || column >= static_cast<int>(mRenderers.size()) || !mRenderers[column] || !mModelAdaptor)
    return 0;
  // One scratch cell is filled with each entry in turn and measured, so the cost grows with the
  // length of the list. It works from the cached entries: before the first update there are none
  // and the answer is 0.
  std::unique_ptr<VelUIPane> scratch(mRenderers[column]->CreatePane(this));
  int widest = 0;
  for (const Entry& entry : mItems) {
    VelUIModel* item = mModelAdaptor->GetItem(entry.modelIndex);
    mRenderers[column]->UpdatePane(*scratch, item ? mModelAdaptor->GetSubItem(item, column) : nullptr,
                                   VelUIModelRenderer::Options(false, -1));
    unsigned int width = 0, height = 0;
    scratch->GetStandardSize(width, height);
    widest = std::max(widest, static_cast<int>(width));
  }
  // Empties the scratch cell before it is deleted.
  mRenderers[column]->UpdatePane(*scratch, nullptr, VelUIModelRenderer::Options(false, -1));
  return widest;
}

int VelUIPaneListViewFrame::RowAt(double vertical) const
{
  if (mRowHeight == 0)
    return -1;
  // A position in mItems, not a row on screen: at 45, with rows of 20 and first row 10, it is 45 /
  // 20 + 10 = 12.25, so 12. Beyond the last entry the answer is -1.
  const int row = static_cast<int>(vertical / mRowHeight + mFirstRow);
  return row >= 0 && row < static_cast<int>(mItems.size()) ? row : -1;
}

int VelUIPaneListViewFrame::GetIndex(const VelSys::TemplatePoint<double>& point) const
{
  const int row = RowAt(point.v);
  return row < 0 ? -1 : mItems[row].modelIndex;
}

int VelUIPaneListViewFrame::RowsPerPage() const
{
  if (mRowHeight == 0)
    return 1;
  // Counts whole rows only, but at least one, so that paging moves on even in a frame lower than a
  // row.
  const Rectangle& bounds = GetLocalBounds();
  return std::max(1, (bounds.bottom - bounds.top) / mRowHeight);
}

// True when the list had to scroll. The new first row is set before Update, which lays out from it
// and passes it on to the vertical bar.
bool VelUIPaneListViewFrame::ScrollRowIntoView(int position)
{
  const int first = FirstRowShowing(position, mFirstRow, RowsPerPage());
  if (first == mFirstRow)
    return false;
  mFirstRow = first;
  Update();
  return true;
}

// The way back from a model index to a position, by linear search. A row that a filter hides has
// no position and gives -1.
int VelUIPaneListViewFrame::FindModelIndex(int modelIndex) const
{
  for (std::size_t position = 0; position < mItems.size(); ++position)
    if (mItems[position].modelIndex == modelIndex)
      return static_cast<int>(position);
  return -1;
}

void VelUIPaneListViewFrame::ScrollTo(int modelIndex)
{
  const int position = FindModelIndex(modelIndex);
  if (position >= 0)
    ScrollRowIntoView(position);
}

void VelUIPaneListViewFrame::ScrollToSelection()
{
  if (mSelection->IsEmpty())
    return;
  const int first = FindModelIndex(*mSelection->Begin());
  const int last = FindModelIndex(*std::prev(mSelection->End()));
  if (first < 0 || last < 0)
    return;
  int newFirst = mFirstRow;
  if (first < mFirstRow) {
    newFirst = first;
  } else {
    const int page = RowsPerPage();
    // With 10 rows to a page, first row 0 and positions 12 to 14 selected, the list starts at 5
    // and shows 5 to 14. A selection longer than the page, say 12 to 30, starts at 12: its
    // beginning matters more than its end.
    if (last >= mFirstRow + page)
      newFirst = std::min(first, last - page + 1);
  }
  if (newFirst != mFirstRow) {
    mFirstRow = newFirst;
    Update();
  }
}

// Pane hooks -------------------------------------------------------------------------------------

void VelUIPaneListViewFrame::GetStandardSizeSelf(unsigned int& width, unsigned int& height) const
{
  unsigned int headerHeight = 0;
  width = 0;
  if (mHeader)
    mHeader->GetStandardSize(width, headerHeight);
  // Covers all entries, not just those in view: 50 entries of height 20 ask for 1000. It is 0
  // until an update has built the entries and measured the row height.
  height = static_cast<unsigned int>(mItems.size()) * static_cast<unsigned int>(mRowHeight);
}

void VelUIPaneListViewFrame::UpdateGeometrySelf()
{
  // Even a hidden header needs its width, since proportional columns share it out and the rows
  // take their cell widths from there. Suspended, the header's geometry messages cause no update
  // of their own; the resume does one for all.
  SuspendUpdating();
  if (mHeader && !mHeader->IsVisible()) {
    const Rectangle& content = GetContentBounds();
    mHeader->SetSize(static_cast<unsigned int>(std::max(content.right - content.left, 0)), 1);
  }
  ResumeUpdating();
}

void VelUIPaneListViewFrame::GainedFocusSelf()
{
  // The update that follows a focus change must not move the focus itself; it shows the rows as
  // active or inactive.
  mReclaimFocus = false;
  Update();
}

void VelUIPaneListViewFrame::LostFocusSelf()
{
  mReclaimFocus = false;
  mCommittedByReturn = false;
  // Losing the focus changes how the rows look, not what they show, so the next update leaves the
  // cells' content as it is and skips the renderers.
  mRenderCells = false;
  Update();
}

void VelUIPaneListViewFrame::DrawSelf(const Rectangle& area)
{
  VelUIPaneContaining::DrawSelf(area);
  if (mDropMode != 1)
    return;
  VelUIDrawing drawing(this, VelUIDrawingBase::kOriginTopLeft);
  if (!drawing.Begin())
    return;
  // The line lies in the gap that Update leaves above the drop row.
  const int top = (mDropRow - mFirstRow) * mRowHeight;
  drawing.SetFillColor(Colors::System(SystemColor::kText), 1.0);
  drawing.FillRectangle(Rectangle(top, area.left, top + 2, area.right));
  drawing.End();
}

bool VelUIPaneListViewFrame::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                                 VelSys::BroadcastParameter* parameter)
{
  // Refreshes the entries of the changed rows first..last where they stand: true when the list
  // is shown unfiltered in model order (or its reverse) and its entries are current.
  const auto refreshInPlace = [this](int first, int last) {
    const int count = mModelAdaptor ? mModelAdaptor->GetNumberOfItems() : 0;
    if (mItems.empty() || static_cast<int>(mItems.size()) != count || first < 0 || last >= count || last < first)
      return false;
    for (const std::unique_ptr<VelUIModelFilter>& filter : mFilters)
      if (filter)
        return false;
    // With a comparator on the sort column a changed row may belong elsewhere, so its entry cannot
    // simply be refreshed in place.
    const int sortColumn = SortColumn();
    if (sortColumn < static_cast<int>(mComparators.size()) && mComparators[sortColumn])
      return false;
    const bool inverted = SortInverted();
    for (int index = first; index <= last; ++index) {
      // In an inverted list of 5, model index 1 stands at position 3. A mismatch, even after some
      // entries were refreshed, answers false and the caller rebuilds them all.
      Entry& entry = mItems[static_cast<std::size_t>(inverted ? count - 1 - index : index)];
      if (entry.modelIndex != index)
        return false;
      entry.sortItem = SubItem(mModelAdaptor->GetItem(index), sortColumn);
    }
    return true;
  };
  if (mNewRow.Hear(sender, message, parameter))
    return true;
  const VelSys::Broadcaster* model = GetModel();
  if (model && sender == model) {
    // The model's begin and end of an action become a suspend and a resume, so many changes within
    // one action give a single update.
    if (message == FourCC("bega")) {
      SuspendUpdating();
    } else if (message == FourCC("enda")) {
      ResumeUpdating();
    } else if (message == FourCC("modc")) {
      SetModel(GetModel());
    } else if (message == FourCC("modd")) {
      ForgetModel();
    } else if (message == FourCC("limc")) {
      mNewRow.Forget();
      const auto* update = dynamic_cast<ListModelUpdateParameter*>(parameter);
      const ListModelUpdateEvent* event = update ? update->GetValue() : nullptr;
      if (event) {
        const int first = event->GetBeginIndex();
        const int last = event->GetEndIndex();
        switch (event->GetAction()) {
        case ListModelUpdateEvent::kUpdated:
          // A changed row of a list shown in model order keeps its place: only its entry changes.
          if (!refreshInPlace(first, last)) {
            InvalidateItems();
            mPruneSelection = true;
          }
          Update();
          ResetPaneModels();
          break;
        case ListModelUpdateEvent::kRemoved:
          SuspendUpdating();
          // The selection keeps model indexes, so it has to follow the shift of the rows before
          // the list is laid out again; otherwise other rows would appear selected. The inserting
          // case below does the same.
          mSelection->RemoveIndices(first, last);
          InvalidateItems();
          ResumeUpdating();
          ResetPaneModels();
          break;
        case ListModelUpdateEvent::kInserted:
          SuspendUpdating();
          mSelection->InsertIndices(first, last);
          InvalidateItems();
          ResumeUpdating();
          break;
        }
      }
    }
  } else if (mHeader && sender == mHeader && message == kListHeaderChangedMessage) {
    const auto* change = dynamic_cast<ListHeaderBroadcastParameter*>(parameter);
    const ListHeaderParameter* header = change ? change->GetValue() : nullptr;
    // A changed sort column or sort order means another order of entries. New widths or visibility
    // need just another layout.
    if (header && header->GetAction() != ListHeaderParameter::kGeometryChanged)
      InvalidateItems();
    Update();
  } else if (mHorizontalBar && sender == mHorizontalBar && message == FourCC("scrh")) {
    // Update sets the bars and the bars report back here; only when TakeScrollPosition answers
    // true does another update follow.
    if (TakeScrollPosition(parameter, mHorizontalOffset))
      Update();
    return true;
  } else if (mVerticalBar && sender == mVerticalBar && message == FourCC("scrv")) {
    if (TakeScrollPosition(parameter, mFirstRow))
      Update();
    return true;
  } else if (sender == mSelection.get() && message == FourCC("lslc")) {
    // A mere change of selection leaves the focus where it is, for instance in a cell being
    // edited.
    mReclaimFocus = false;
    Update();
  }
  return VelUIPaneContaining::ListenToMessageSelf(sender, message, parameter);
}

// Selection, keys and type-ahead -----------------------------------------------------------------

void VelUIPaneListViewFrame::DoClickActionSelf(const ClickActionParameters& parameters)
{
  if (!mSelector || !mModelAdaptor || mModelAdaptor->GetNumberOfItems() == 0 || mRowHeight == 0)
    return;
  // A click below the last entry goes to the selector as row -1 instead of being dropped, so the
  // selector decides what a click on empty space does.
  int row = static_cast<int>(parameters.GetMouseLocation().v) / mRowHeight + mFirstRow;
  if (row < 0 || row >= static_cast<int>(mItems.size()))
    row = -1;
  // The desktop keeps a selection of several rows under a plain click, so that they can be
  // dragged, and selects only the clicked row when the button comes up without a drag.
  mSelectOnRelease = -1;
  if (row >= 0 && parameters.GetClickCount() == 1 && (parameters.GetModifiers() & kModifierKeys) == 0 &&
      mSelection->GetSize() > 1 && mSelection->IsSelected(mItems[row].modelIndex))
    mSelectOnRelease = mItems[row].modelIndex;
  mSelector->OnMouseDown(GetDisplayOrder(), row, parameters);
}

void VelUIPaneListViewFrame::DoMouseButtonActionSelf(const MouseButtonActionParameters& parameters)
{
  if (parameters.down || parameters.button != 0)
    return;
  // Taken and cleared at once, so it holds for one release. The selection may have changed since
  // the press: nothing happens unless the row is still selected together with others.
  const int index = mSelectOnRelease;
  mSelectOnRelease = -1;
  if (index < 0 || !mSelection->IsSelected(index) || mSelection->GetSize() < 2)
    return;
  VelUISelectionSuspender<VelUIListSelection> suspended(*mSelection);
  mSelection->Clear();
  mSelection->SetSelected(index, true);
}

bool VelUIPaneListViewFrame::HandleArrowKey(VelUIKeyboardEvent& event)
{
  constexpr unsigned int kHome = 115, kEnd = 119, kDown = 125, kUp = 126, kPageUp = 116, kPageDown = 121;
  const unsigned int key = event.GetKey();
  if ((key != kDown && key != kUp && key != kHome && key != kEnd && key != kPageUp && key != kPageDown) ||
      mItems.empty() || !mSelector)
    return false;
  const std::vector<int> order = GetDisplayOrder();
  const int last = static_cast<int>(order.size()) - 1;
  const auto lead = std::find(order.begin(), order.end(), mSelection->GetLeadIndex());
  const int leadRow = lead == order.end() ? -1 : static_cast<int>(lead - order.begin());
  // Paging without a current row, at first row 5 and 8 rows to a page: Page Down goes to 4 + 8 =
  // 12, the last whole row in view, and Page Up to max(5 - 8, 0) = 0. Down starts at the first row
  // and Up at the last.
  int row;
  // Home and End select the first and last row, as desktop lists do, with Ctrl too.
  const bool jump = key == kHome || key == kEnd;
  if (key == kHome)
    row = 0;
  else if (key == kEnd)
    row = last;
  else if (key == kDown)
    row = leadRow < 0 ? 0 : std::min(leadRow + 1, last);
  else if (key == kUp)
    row = leadRow < 0 ? last : std::max(leadRow - 1, 0);
  // Page Up and Page Down move the current row by the rows in view, as desktop lists do; without
  // one they start from the top row shown.
  else if (key == kPageDown)
    row = std::min((leadRow < 0 ? mFirstRow - 1 : leadRow) + RowsPerPage(), last);
  else
    row = std::max((leadRow < 0 ? mFirstRow : leadRow) - RowsPerPage(), 0);
  if (jump && (event.GetModifiers() & kCommandModifier)) {
    // The selector gets a copy without the Command flag and so treats the key as a plain Home or
    // End. The original event is the one marked as handled.
    VelUIKeyboardEvent plain(event.GetType(), key, event.GetModifiers() & ~kCommandModifier, event.GetChar(),
                             event.GetString());
    if (!mSelector->OnKeyDown(order, row, plain))
      return false;
  } else if (!mSelector->OnKeyDown(order, row, event)) {
    return false;
  }
  // Read back from the selection instead of using row, since the selector decides which row
  // becomes current.
  const int position = FindModelIndex(mSelection->GetLeadIndex());
  if (position >= 0)
    ScrollRowIntoView(position);
  event.Handled();
  return true;
}

void VelUIPaneListViewFrame::SelectOnly(int modelIndex)
{
  // Nothing changes when the row is already the only one selected, which spares a needless
  // notification. Otherwise the suspender makes clearing and selecting one change.
  if (mSelector && (mSelection->GetSize() != 1 || !mSelection->IsSelected(modelIndex))) {
    VelUISelectionSuspender<VelUIListSelection> suspend(*mSelection);
    mSelection->Clear();
    mSelection->SetSelected(modelIndex, true);
  }
}

bool VelUIPaneListViewFrame::OpenCell(int position, int column, bool anyStop)
{
  if (position < 0 || position >= static_cast<int>(mItems.size()) || column < 0 ||
      column >= static_cast<int>(mRenderers.size()))
    return false;
  ScrollRowIntoView(position);
  SelectOnly(mItems[static_cast<std::size_t>(position)].modelIndex);
  // Worked out after the scrolling, which may have moved mFirstRow: position 12 with first row 5
  // is row 7. Only rows on screen have panes, so the cell could not be found before.
  const int row = position - mFirstRow;
  if (row < 0 || row >= static_cast<int>(mPaneCache.size()) ||
      column >= static_cast<int>(mPaneCache[static_cast<std::size_t>(row)].size()))
    return false;
  VelUIPane* cell = mPaneCache[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
  VelUIPane* editor = anyStop ? FindCellStop(cell) : FindCellEditor(cell);
  if (!editor)
    return false;
  OpenCellEditor(*editor);
  return true;
}

bool VelUIPaneListViewFrame::OpenRowCell(int position, bool last)
{
  if (position < 0 || position >= static_cast<int>(mItems.size()))
    return false;
  // Scrolls first, because the editable columns are read from the row's panes and those show this
  // position only once it is in view.
  ScrollRowIntoView(position);
  const int row = position - mFirstRow;
  if (row < 0 || row >= static_cast<int>(mPaneCache.size()))
    return false;
  const std::vector<int> editable = EditableColumns(mPaneCache[static_cast<std::size_t>(row)],
                                                    ShownColumns(mHeader, static_cast<int>(mRenderers.size())));
  if (editable.empty())
    return false;
  return OpenCell(position, last ? editable.back() : editable.front());
}

bool VelUIPaneListViewFrame::EditCell(int modelIndex, int column)
{
  const int position = FindModelIndex(modelIndex);
  if (position < 0)
    return false;
  // A negative column stands for the first editable cell of the row.
  if (column >= 0)
    return OpenCell(position, column);
  return OpenRowCell(position, false);
}

bool VelUIPaneListViewFrame::EnterByTab(bool forward)
{
  if (!HasFocus() || mItems.empty())
    return false;
  const int current = FindModelIndex(mSelection->GetLeadIndex());
  // Going forward, Tab opens the first editable cell of the current row; going backward, the last.
  // With no current row it tries the first one.
  if (mTabOpensCell && OpenRowCell(current < 0 ? 0 : current, !forward))
    return true;
  // The keyboard shows on the current row, drawn selected and active: without one the first row
  // becomes current.
  if (current < 0 && mSelector) {
    ScrollRowIntoView(0);
    SelectOnly(mItems.front().modelIndex);
  }
  return false;
}

bool VelUIPaneListViewFrame::TakeReturn(VelUIPane& field)
{
  // A refused text (the window says why) leaves the field the keyboard, its text selected.
  if (RefusedItsText(field))
    return true;
  int row = -1, column = -1;
  if (FindCellHolding(mPaneCache, &field, row, column) && mFirstRow + row < static_cast<int>(mItems.size()))
    SelectOnly(mItems[static_cast<std::size_t>(mFirstRow + row)].modelIndex);
  SetFocus();
  // Set after SetFocus and only if the frame really got the focus. LostFocusSelf clears it again.
  mCommittedByReturn = HasFocus();
  return true;
}

bool VelUIPaneListViewFrame::EditNewRow(int modelIndex, std::function<void()> takeBack)
{
  // The watch starts only once a cell is open. Otherwise takeBack is dropped without being called,
  // and the false answer tells the caller so.
  if (!EditCell(modelIndex))
    return false;
  mNewRow.Watch(*this, std::move(takeBack));
  return true;
}

bool VelUIPaneListViewFrame::MoveCellEdit(VelUIPane* focused, bool forward)
{
  // A cell whose accepted text hides its editor makes the focus move on by itself: that move
  // is the list's own and goes nowhere in particular.
  if (!focused || mMovingCellEdit)
    return false;
  int row = -1, column = -1;
  if (!FindCellHolding(mPaneCache, focused, row, column))
    return false;
  const int position = mFirstRow + row;
  if (position >= static_cast<int>(mItems.size()))
    return false;
  // The cells Tab stops at (typed into, or holding a control) as the focused row has them.
  const std::vector<int> editable = StopColumns(mPaneCache[static_cast<std::size_t>(row)],
                                                ShownColumns(mHeader, static_cast<int>(mRenderers.size())));
  const auto at = std::find(editable.begin(), editable.end(), column);
  if (at == editable.end())
    return false;
  // With stops in columns 0, 2 and 3, forward from column 3 of position 4 leads to column 0 of
  // position 5, and backward from column 0 to column 3 of position 3. The next row is assumed to
  // have the same stops; if its cell has none, OpenCell answers false. Past either end of the list
  // the method answers false.
  int nextPosition = position, nextColumn = column;
  if (forward && at + 1 != editable.end()) {
    nextColumn = *(at + 1);
  } else if (forward && position + 1 < static_cast<int>(mItems.size())) {
    nextPosition = position + 1;
    nextColumn = editable.front();
  } else if (!forward && at != editable.begin()) {
    nextColumn = *(at - 1);
  } else if (!forward && position > 0) {
    nextPosition = position - 1;
    nextColumn = editable.back();
  } else {
    return false;
  }
  // The typing is taken before the next cell opens: the row the model then refills is shown
  // anew. A text the cell refuses is put back, as leaving any field puts it back, and the focus
  // goes on all the same.
  mNewRow.Forget();
  if (!CommitCellTyping(*this, *focused, mMovingCellEdit))
    return true;
  return OpenCell(nextPosition, nextColumn, true);
}

void VelUIPaneListViewFrame::HandleTypeAhead(VelUIKeyboardEvent& event)
{
  // Keys with these codes go to the base class and leave the collected text alone. Among them are
  // the arrow and paging keys that HandleArrowKey has turned down.
  static const unsigned int kNotSearched[] = {36, 48, 51, 53, 76, 115, 116, 117, 119, 121, 123, 124, 125, 126};
  // Function keys carry characters of the private use area, which no name is typed with.
  const Uni16Char c = event.GetChar();
  if (c == 0 || (c >= 0xE000 && c <= 0xF8FF) ||
      std::find(std::begin(kNotSearched), std::end(kNotSearched), event.GetKey()) != std::end(kNotSearched)) {
    VelUIPaneContaining::HandleEvent(event);
    return;
  }
  // Typing "m" and then "a" within a second searches for "ma"; after a longer pause it searches
  // for "a" alone. Each key restarts the pause.
  const uint32_t now = VelSys::Clock::Milliseconds();
  if (now - mTypeAheadTime > kTypeAheadPause)
    mTypeAheadText = event.GetString();
  else
    mTypeAheadText += event.GetString();
  mTypeAheadTime = now;
  if (!(event.GetModifiers() & kCommandModifier) && HandleKeyboardSearch(mTypeAheadText)) {
    event.Handled();
    return;
  }
  VelUIPaneContaining::HandleEvent(event);
}

void VelUIPaneListViewFrame::HandleEvent(VelUIEvent& event)
{
  if (event.GetType() == FourCC("keyd")) {
    if (auto* key = dynamic_cast<VelUIKeyboardEvent*>(&event)) {
      // F2 opens the current row's cell for typing, as in desktop tables.
      constexpr unsigned int kF2 = 120;
      if (key->GetKey() == kF2 && key->GetModifiers() == 0 && HasFocus()) {
        const int current = FindModelIndex(mSelection->GetLeadIndex());
        if (current >= 0 && OpenRowCell(current, false)) {
          key->Handled();
          return;
        }
      }
      // Navigation keys come first; what HandleArrowKey does not take is tried as typed text, and
      // that method passes on to the base class whatever it cannot use.
      if (!HandleArrowKey(*key))
        HandleTypeAhead(*key);
      return;
    }
  }
  VelUIPaneContaining::HandleEvent(event);
}

bool VelUIPaneListViewFrame::HandleKeyboardSearch(const Uni16String& text)
{
  if (mItems.empty() || !mHeader)
    return false;
  // Asks the header directly, without SortColumn's fallback to column 0: with no title selected
  // there is no search.
  const int column = mHeader->GetSelectedColumn();
  if (column < 0 || column >= static_cast<int>(mMatchers.size()) || !mMatchers[column])
    return false;
  const VelUIModelMatcher& matcher = *mMatchers[column];
  // An entry without a sort item sorts before every text.
  const auto less = [&](const Entry& entry, const Uni16String& typed) {
    return !entry.sortItem || matcher.Less(*entry.sortItem, typed);
  };
  int position;
  if (!SortInverted()) {
    // A binary search, so the entries must be in an order that agrees with the matcher. It finds
    // the first entry not less than the text: among a, c, e the text "d" finds e, and "z" ends at
    // the last entry.
    const auto found = std::lower_bound(mItems.begin(), mItems.end(), text, less);
    position = found == mItems.end() ? static_cast<int>(mItems.size()) - 1 : static_cast<int>(found - mItems.begin());
  } else {
    // The inverted list is searched from its end, where it ascends. For e, c, a and the text "d"
    // the reverse walk stops at e; one step is left to rend, so the position is 1 - 1 = 0.
    const auto found = std::lower_bound(mItems.rbegin(), mItems.rend(), text, less);
    position = found == mItems.rend() ? 0 : static_cast<int>(mItems.rend() - found) - 1;
  }
  const int modelIndex = mItems[position].modelIndex;
  ScrollRowIntoView(position);
  if (mSelector) {
    VelUISelectionSuspender<VelUIListSelection> suspend(*mSelection);
    mSelection->Clear();
    mSelection->SetSelected(modelIndex, true);
  }
  return true;
}

bool VelUIPaneListViewFrame::UpdateMenuItemSelf(VelUIMenuItem& item)
{
  if (mSelector && mModelAdaptor && mModelAdaptor->GetNumberOfItems() > 0 &&
      mSelector->OnUpdateMenuItem(GetDisplayOrder(), item))
    return true;
  return VelUIPaneContaining::UpdateMenuItemSelf(item);
}

bool VelUIPaneListViewFrame::ExecuteMenuItemSelf(VelUIMenuItem& item)
{
  // Unlike the update of a menu item, executing one also requires the frame and the panes around
  // it to be enabled.
  if (mSelector && mModelAdaptor && mModelAdaptor->GetNumberOfItems() > 0 && IsDeepEnabled() &&
      mSelector->OnExecuteMenuItem(GetDisplayOrder(), item))
    return true;
  return VelUIPaneContaining::ExecuteMenuItemSelf(item);
}

// Drag and drop ----------------------------------------------------------------------------------

int VelUIPaneListViewFrame::InsertionRow(double vertical) const
{
  if (mRowHeight == 0)
    return 0;
  // Half a row is added so that the nearer row edge wins: with rows of 20 and first row 0, a point
  // at 25 gives 35 / 20, so 1, and a point at 31 gives 41 / 20, so 2. The number of entries means
  // "after the last".
  const int row = static_cast<int>((vertical + mRowHeight / 2) / mRowHeight + mFirstRow);
  return std::clamp(row, 0, static_cast<int>(mItems.size()));
}

int VelUIPaneListViewFrame::GetInsertionIndex(const VelSys::TemplatePoint<double>& point) const
{
  // With a comparator the sorting decides where a new row appears, so the index is simply 0.
  const int sortColumn = SortColumn();
  if (sortColumn < static_cast<int>(mComparators.size()) && mComparators[sortColumn])
    return 0;
  const int row = InsertionRow(point.v);
  const int count = static_cast<int>(mItems.size());
  if (!SortInverted())
    return row < count ? mItems[row].modelIndex : (count ? mItems.back().modelIndex + 1 : 0);
  // In an inverted list the row above the gap gives the index. Five items show as 4, 3, 2, 1, 0; a
  // gap at row 2 lies below index 3, and inserting at 3 places the new item between 3 and 2 on
  // screen. Above the first row the index is one past it, here 5.
  return row >= 1 ? mItems[row - 1].modelIndex : (count ? mItems.front().modelIndex + 1 : 0);
}

bool VelUIPaneListViewFrame::ChooseDropTarget(const VelUIDataObject& data, const VelSys::TemplatePoint<double>& point,
                                              DropTarget& target) const
{
  target = DropTarget();
  if (!mModelAdaptor)
    return false;
  // Filled in for a drop on a row as well, because DragEnterSelf and DropSelf fall back to
  // inserting when the row refuses.
  target.insertionIndex = GetInsertionIndex(point);
  if (mRowHeight != 0 && mModelTransferHandler) {
    const int pixel = static_cast<int>(point.v);
    // Keeps the remainder positive for points above the frame: with rows of 20, -3 gives 17.
    // Offsets 4 to 16 then count as the middle of the row, the rest as its edges. Near an edge the
    // row is the target only if nothing can be inserted there.
    const int within = ((pixel % mRowHeight) + mRowHeight) % mRowHeight;
    const bool middle = within >= 4 && within <= mRowHeight - 4;
    if (middle || !mTransferAdaptor->CanAcceptData(*mModelAdaptor, data, target.insertionIndex)) {
      const int row = RowAt(point.v);
      if (row >= 0 && mItems[row].sortItem) {
        target.mode = 2;
        target.row = row;
        // The drop goes to the sub-item of the sort column, not to the item of the whole row.
        target.item = mItems[row].sortItem;
        return true;
      }
    }
  }
  if (mTransferAdaptor->CanAcceptData(*mModelAdaptor, data, target.insertionIndex)) {
    target.mode = 1;
    target.row = InsertionRow(point.v);
    return true;
  }
  return false;
}

void VelUIPaneListViewFrame::DragStartSelf(VelUIDragStartParameter& parameter)
{
  // The press has become a drag, so the release must not reduce the selection to one row.
  mSelectOnRelease = -1;
  const int row = RowAt(parameter.GetMouseLocation().v);
  // Only a drag that starts on a selected row carries data, and it carries the whole selection.
  if (row < 0 || !mSelection->IsSelected(mItems[row].modelIndex) || !mModelAdaptor)
    return;
  if (!mTransferAdaptor->CanCreateData(*mModelAdaptor, *mSelection))
    return;
  parameter.SetDataObject(mTransferAdaptor->CreateData(*mModelAdaptor, *mSelection));
  parameter.SetAllowedActions(mTransferAdaptor->GetAllowedActions());
}

bool VelUIPaneListViewFrame::DragEnterSelf(VelUIDragParameter& parameter)
{
  DropTarget target;
  const VelUIDataObject* data = parameter.GetDataObject();
  if (data && ChooseDropTarget(*data, parameter.GetMouseLocation(), target)) {
    if (target.mode == 2) {
      // Mode 2 is chosen only when there is a model transfer handler, so it needs no check here.
      const TransferAction supported = mModelTransferHandler->GetSupportedActions(*target.item, *data);
      if ((parameter.GetAllowedActions() & supported) && mModelTransferHandler->CanAcceptData(*target.item, *data)) {
        parameter.SetSupportedActions(supported);
        mDropMode = 2;
        mDropRow = target.row;
        return true;
      }
      // The row refuses: an insertion may still be possible.
      if (mTransferAdaptor->CanAcceptData(*mModelAdaptor, *data, target.insertionIndex)) {
        target.mode = 1;
        target.row = InsertionRow(parameter.GetMouseLocation().v);
      }
    }
    if (target.mode == 1 &&
        parameter.SetSupportedActions(mTransferAdaptor->GetSupportedActions(*mModelAdaptor, *data, target.insertionIndex))) {
      mDropMode = 1;
      mDropRow = target.row;
      return true;
    }
  }
  // The drop row keeps its old value; it means something only while the mode is not 0.
  mDropMode = 0;
  return false;
}

void VelUIPaneListViewFrame::InvalidateInsertionBand()
{
  const int top = (mDropRow - mFirstRow) * mRowHeight;
  Invalidate(Rectangle(top, 0, top + 2, GetLocalBounds().right));
}

bool VelUIPaneListViewFrame::DragHoverSelf(VelUIDragParameter& parameter)
{
  // DragEnterSelf overwrites both members, and the old values are needed to clean up the former
  // feedback.
  const int oldMode = mDropMode;
  const int oldRow = mDropRow;
  const bool accepted = DragEnterSelf(parameter);
  if (!accepted) {
    if (oldMode == 1) {
      // InvalidateInsertionBand works from mDropRow, so the old row is put in for the moment to
      // reach the line drawn there.
      const int newRow = mDropRow;
      mDropRow = oldRow;
      InvalidateInsertionBand();
      mDropRow = newRow;
    }
    // The rows leave the gap or the highlight of the former feedback.
    if (oldMode != 0)
      Update();
    return false;
  }
  if (oldMode == 1 && mDropMode == 2) {
    const int newRow = mDropRow;
    mDropRow = oldRow;
    InvalidateInsertionBand();
    mDropRow = newRow;
  }
  // Hovering repeats with each movement of the mouse; the rows are laid out again only when the
  // feedback really differs.
  if (mDropMode != oldMode || mDropRow != oldRow)
    Update();
  if (mDropMode == 1)
    InvalidateInsertionBand();
  return true;
}

void VelUIPaneListViewFrame::DragLeaveSelf()
{
  mDropMode = 0;
  Update();
  Invalidate();
}

bool VelUIPaneListViewFrame::DropSelf(VelUIDropParameter& parameter)
{
  bool accepted = false;
  DropTarget target;
  const VelUIDataObject* data = parameter.GetDataObject();
  // The target is chosen anew from the drop point instead of being taken over from the last hover.
  if (data && ChooseDropTarget(*data, parameter.GetMouseLocation(), target)) {
    if (target.mode == 2 && mModelTransferHandler->CanAcceptData(*target.item, *data)) {
      mModelTransferHandler->AcceptData(*target.item, *data, parameter.GetDropAction());
      accepted = true;
    } else if (mTransferAdaptor->CanAcceptData(*mModelAdaptor, *data, target.insertionIndex)) {
      // Reset before the data is taken, so that the update at the end of the suspension already
      // lays out the rows without the gap.
      mDropMode = 0;
      SuspendUpdating();
      try {
        mTransferAdaptor->AcceptData(*mModelAdaptor, *data, target.insertionIndex, parameter.GetDropAction());
      } catch (...) {
        // The resume must happen on this way out too; one missing resume would keep the list from
        // ever updating again.
        ResumeUpdating();
        Invalidate();
        throw;
      }
      ResumeUpdating();
      accepted = true;
    }
  }
  mDropMode = 0;
  Update();
  Invalidate();
  return accepted;
}

void VelUIPaneListViewFrame::DragEndSelf(const VelUIDragEndParameter& parameter)
{
  const TransferAction action = parameter.GetDropAction();
  // After a move to another target, or a delete, the source still has to remove its rows. A drop
  // on this frame itself is left out: AcceptData has already moved those rows, and they are
  // selected again.
  if ((action != kTransferMove && action != kTransferDelete) || parameter.GetTarget() == this || !mModelAdaptor ||
      !mModelAdaptor->GetMutableModel())
    return;
  VelUIMutableListModel& model = *mModelAdaptor->GetMutableModel();
  const std::vector<int> selected(mSelection->Begin(), mSelection->End());
  model.BeginAction();
  try {
    // ExtractItems hands the items over to the caller, so they are deleted here. The selection was
    // copied beforehand because it changes as the rows go.
    for (VelUIModel* item : model.ExtractItems(selected))
      delete item;
  } catch (...) {
    model.EndAction();
    throw;
  }
  model.EndAction();
}

VelUIDrawingImage* VelUIPaneListViewFrame::MakeDragImageSelf(VelUIDrawingBase::OriginLocation origin) const
{
  const Rectangle& bounds = GetLocalBounds();
  auto image = std::make_unique<VelUIDrawingImage>(VelUIDrawingImage::kFormatPremultipliedARGB,
                                                   static_cast<unsigned>(std::max(bounds.right - bounds.left, 0)),
                                                   static_cast<unsigned>(std::max(bounds.bottom - bounds.top, 0)));
  // The image has the size of the frame and each cell goes where it stands on screen. Selected
  // rows outside the view have no pane showing them and so do not appear in it.
  for (const std::vector<VelUIPane*>& cells : mPaneCache) {
    if (cells.empty() || !cells.front())
      continue;
    const VelUIPane* rowPane = cells.front()->GetParent();
    if (!rowPane->IsVisible() || !rowPane->GetThemeOptions().IsSelected())
      continue;
    const Rectangle& rowBounds = rowPane->GetLocalBounds();
    for (const VelUIPane* cell : cells) {
      if (!cell)
        continue;
      std::unique_ptr<VelUIDrawingImage> cellImage(cell->MakeDragImage(origin));
      if (cellImage) {
        const Rectangle& cellBounds = cell->GetLocalBounds();
        // A cell's bounds are relative to its row: with the row at top 40 and the cell at left
        // 100, the pixels start at (40, 100).
        CopyPixels(*image, *cellImage, cellBounds.top + rowBounds.top, cellBounds.left + rowBounds.left);
      }
    }
  }
  image->UpdateImage();
  return image.release();
}

} // namespace VelUI
