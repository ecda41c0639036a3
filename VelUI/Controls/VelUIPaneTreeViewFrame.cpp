/*
 * Draws a tree model as a scrolling list of rows with columns, and turns clicks, keys, cell typing
 * and drags into changes of selection, expansion or model. The open part of the tree is flattened
 * into mItems, filtered, sorted and grouped; Update then lays a small pool of reusable row panes
 * over the slice that starts at mFirstRow. Rows, selection and expansion are tied together by tree
 * paths made of model indexes, so model changes must shift the stored paths before the rows are
 * rebuilt. Code that alters what is shown calls InvalidateItems and then Update, and brackets
 * larger changes with SuspendUpdating and ResumeUpdating. The transfer adaptor adds moving rows
 * inside the frame to whatever drag handler is installed.
 */
#include "VelUI/Controls/VelUIPaneTreeViewFrame.h"
#include "VelUI/Controls/VelUIDrawingBase.h"
#include "VelUI/Controls/VelUIDrawingOffscreen.h"
#include "VelUI/Controls/VelUIListRows.h"
#include "VelUI/Controls/VelUIPaneListHeader.h"
#include "VelUI/Controls/VelUIRowViewSupport.h"
#include "VelUI/Controls/VelUITreeExpansion.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUIDataObject.h"
#include "VelUI/Core/VelUIDragParameters.h"
#include "VelUI/Core/VelUIDrawingImage.h"
#include "VelUI/Core/VelUIKeyboardEvent.h"
#include "VelUI/Core/VelUIMimeData.h"
#include "VelUI/Core/VelUIPaneScrollBar.h"
#include "VelUI/Models/VelUIAreaLayout.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIModelComparator.h"
#include "VelUI/Models/VelUIModelFilter.h"
#include "VelUI/Models/VelUIModelGrouper.h"
#include "VelUI/Models/VelUIModelRenderer.h"
#include "VelUI/Models/VelUIModelTransferHandler.h"
#include "VelUI/Models/VelUIMutableTreeModel.h"
#include "VelUI/Models/VelUISelectionSuspender.h"
#include "VelUI/Models/VelUITreeSelection.h"
#include "VelUI/Models/VelUITreeSelector.h"
#include "VelSys/FourCharCode.h"
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace VelUI {

using VelSys::FourCC;

namespace {

// These codes are compared with VelUIKeyboardEvent::GetKey in HandleArrowKey and HandleEvent.
constexpr unsigned int kKeyLeft = 123;
constexpr unsigned int kKeyRight = 124;
constexpr unsigned int kKeyDown = 125;
constexpr unsigned int kKeyUp = 126;
constexpr unsigned int kKeyPageUp = 116;
constexpr unsigned int kKeyPageDown = 121;
constexpr unsigned int kKeyF2 = 120;

// Setting the object already held must do nothing: reset would delete it and keep the dangling
// pointer. A null object deletes the old one and leaves the place empty.
template <class Owned>
void ReplaceOwned(std::unique_ptr<Owned>& place, Owned* object)
{
  if (object != place.get())
    place.reset(object);
}

// Works on a copy, so the caller's path stays as it was. Callers check that the depth is above 0
// where a root path could arrive, since a root has no parent.
VelUITreePath ParentOf(VelUITreePath path)
{
  path.ToParent();
  return path;
}

VelUITreePath ChildOf(VelUITreePath path, int index)
{
  path.ToChild(index);
  return path;
}

// The paths of the top-level selected rows, last first.
std::vector<VelUITreePath> TopLevelSelectedDescending(const VelUITreeSelection& selection)
{
  // Last first matters to the callers that extract items one by one: with 0.1 and 0.3 selected,
  // taking 0.3 first leaves 0.1 naming the same item. Trimming drops paths below another selected
  // path, because those items travel with their ancestor.
  const VelUITreeSelection trimmed = GetTrimmedSelection(selection);
  return std::vector<VelUITreePath>(trimmed.GetPaths().rbegin(), trimmed.GetPaths().rend());
}

} // namespace

// Model adaptor ----------------------------------------------------------------------------------

TreeModelAdaptor::TreeModelAdaptor(VelUITreeModel* model)
    : mModel(model), mComposite(dynamic_cast<VelUICompositeModel*>(model))
{
}

VelUIMutableTreeModel* TreeModelAdaptor::GetMutableModel() const { return dynamic_cast<VelUIMutableTreeModel*>(mModel); }

// Without a composite model the item itself stands in for each of its sub-items, so all columns of
// a row then render the same object.
VelUIModel* TreeModelAdaptor::GetSubItem(VelUIModel* item, int index) const
{
  return mComposite ? mComposite->GetSubItem(item, index) : item;
}

unsigned int ListThemeProvider::GetThemeID(const VelUIModel&) const { return FourCC("itms"); }

// Transfer adaptor -------------------------------------------------------------------------------

TreeModelTransferHandlerAdaptor::~TreeModelTransferHandlerAdaptor() = default;

// Takes ownership of the handler; null leaves only the inner drag, if that is enabled.
void TreeModelTransferHandlerAdaptor::SetTransferHandler(VelUITreeModelTransferHandler* handler)
{
  ReplaceOwned(mHandler, handler);
}

// An inner drag needs nothing from the handler, since the moved items are looked up in the frame's
// selection at the drop.
bool TreeModelTransferHandlerAdaptor::CanCreateData(const VelUITreeModel& model, const VelUITreeSelection& selection) const
{
  if (mInner)
    return true;
  return mHandler && mHandler->CanCreateData(model, selection);
}

// The result is never null: if the handler declines or returns nothing, an empty data object is
// made. The frame's address is added as a mark by which IsInnerDrag recognises its own drag later.
// The caller takes over the object.
VelUIDataObject* TreeModelTransferHandlerAdaptor::CreateData(const VelUITreeModel& model,
                                                             const VelUITreeSelection& selection) const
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

TransferAction TreeModelTransferHandlerAdaptor::GetAllowedActions() const
{
  // The inner move is added to the handler's actions rather than replacing them, so a drag can
  // still be copied elsewhere if the handler allows that.
  TransferAction actions = mInner ? kTransferMove : kTransferNone;
  if (mHandler)
    actions |= mHandler->GetAllowedActions();
  return actions;
}

// The address is only compared, not followed, so data dragged from another frame is simply
// unequal.
bool TreeModelTransferHandlerAdaptor::IsInnerDrag(const VelUIDataObject& data) const
{
  return mInner && DraggedPointer(data) == static_cast<const void*>(mFrame);
}

bool TreeModelTransferHandlerAdaptor::CanAcceptData(const VelUITreeModel& model, const VelUIDataObject& data,
                                                    const VelUITreePath& path) const
{
  // A path of depth 0 names the root, which has no parent to insert into. If the model refuses the
  // inner move, the handler still gets its chance below.
  if (IsInnerDrag(data) && path.IsValid() && path.GetDepth() > 0) {
    const auto* mutableModel = dynamic_cast<const VelUIMutableTreeModel*>(&model);
    if (mutableModel && mutableModel->CanInsertChildItem(GetItem(model, ParentOf(path)), path.Back()))
      return true;
  }
  return mHandler && mHandler->CanAcceptData(model, data, path);
}

TransferAction TreeModelTransferHandlerAdaptor::GetSupportedActions(const VelUITreeModel& model,
                                                                    const VelUIDataObject& data,
                                                                    const VelUITreePath& path) const
{
  TransferAction actions = IsInnerDrag(data) ? kTransferMove : kTransferNone;
  if (mHandler)
    actions |= mHandler->GetSupportedActions(model, data, path);
  return actions;
}

void TreeModelTransferHandlerAdaptor::AcceptData(VelUITreeModel& model, const VelUIDataObject& data,
                                                 const VelUITreePath& path, TransferAction action)
{
  auto* mutableModel = dynamic_cast<VelUIMutableTreeModel*>(&model);
  // The action has to be exactly a move. An inner drag dropped with another action, such as a
  // copy, goes to the handler, as does one over a model that can't be changed.
  if (action == kTransferMove && IsInnerDrag(data) && mutableModel) {
    MoveSelection(model, *mutableModel, path);
    return;
  }
  if (mHandler)
    mHandler->AcceptData(model, data, path, action);
}

// Extracts the selected items first and inserts them afterwards, correcting the target for each
// sibling that vanishes before it. Moving 0.1 and 0.3 to 0.4 takes out 0.3 (target becomes 0.3),
// then 0.1 (target becomes 0.2). Inserting both at index 2, the old 0.3 first, leaves them in
// their former order.
void TreeModelTransferHandlerAdaptor::MoveSelection(VelUITreeModel& model, VelUIMutableTreeModel& mutableModel,
                                                    const VelUITreePath& path)
{
  VelUITreeSelection& selection = *mFrame->GetSelection();
  // Copied before anything moves, because extracting items can change the selection through the
  // frame's handling of model changes.
  const std::vector<VelUITreePath> moving = TopLevelSelectedDescending(selection);
  VelUITreePath target = path;
  mutableModel.BeginAction();
  try {
    // Owns the items while they are in neither place, so an exception destroys them instead of
    // leaking them.
    std::vector<std::unique_ptr<VelUIModel>> putAside;
    for (const VelUITreePath& from : moving) {
      // The depth check keeps std::mismatch from reading past the end of the target path.
      if (target.GetDepth() >= from.GetDepth()) {
        const auto differ = std::mismatch(from.Begin(), from.End(), target.Begin());
        const int level = static_cast<int>(differ.first - from.Begin());
        // Only an extracted item that shares the target's ancestors and stands before it shifts
        // the target. With from 0.1, target 0.4.2 becomes 0.3.2, while target 1.2 stays.
        if (level == from.GetDepth() - 1 && from.At(level) < target.At(level))
          --target.At(level);
      }
      // The root can't be extracted from a parent, so it is left where it is.
      if (from.GetDepth() == 0)
        continue;
      VelUIModel* item = mutableModel.ExtractChildItem(GetItem(model, ParentOf(from)), from.Back());
      if (item)
        putAside.emplace_back(item);
    }
    if (target.GetDepth() > 0) {
      const VelUITreePath node = ParentOf(target);
      const int index = target.Back();
      for (std::unique_ptr<VelUIModel>& item : putAside) {
        // The same index is used for each item, so every insertion pushes the previous one down.
        // The parent is looked up anew each time, and release hands the item to the model.
        mutableModel.InsertChildItem(GetItem(model, node), index, item.release());
        selection.SetSelected(target, true);
      }
    }
  } catch (...) {
    // BeginAction must be matched on the failing path too, or the model would be left inside an
    // open action.
    mutableModel.EndAction();
    throw;
  }
  mutableModel.EndAction();
}

// Frame ------------------------------------------------------------------------------------------

VelUIPaneTreeViewFrame::VelUIPaneTreeViewFrame(VelUIPane* parent)
    : VelUIPaneContaining(parent, 0u), mSelection(std::make_unique<VelUITreeSelection>()),
      mTransferAdaptor(std::make_unique<TreeModelTransferHandlerAdaptor>(this)),
      mThemeProvider(std::make_unique<ListThemeProvider>())
{
  // Focus given to the parent is passed on to this frame; the destructor takes this back.
  if (parent) {
    parent->SetFocusDelegate(this);
    parent->SetFocusFrameEnabled(true);
  }
  SetFocusPolicy(3);
  SetThemeID(FourCC("itms"), nullptr);
  SetScrollStep(10, 1);
  // The selection's 'tslc' messages arrive in ListenToMessageSelf and redraw the rows.
  mSelection->AddListener(this);
}

VelUIPaneTreeViewFrame::~VelUIPaneTreeViewFrame()
{
  // The model isn't owned here and may live on, so it must not keep a listener that is gone.
  if (mModelAdaptor)
    mModelAdaptor->GetModel()->RemoveListener(this);
  // Another pane may have become the delegate in the meantime; that one is left in place.
  if (GetParent() && GetParent()->GetFocusDelegate() == this)
    GetParent()->SetFocusDelegate(nullptr);
}

unsigned int VelUIPaneTreeViewFrame::GetClassID() const { return FourCC("tref"); }

VelUITreeModel* VelUIPaneTreeViewFrame::GetModel() const { return mModelAdaptor ? mModelAdaptor->GetModel() : nullptr; }

// Passing the current model again is a full reset, which the 'modc' message relies on: the
// listener stays registered, but rows, expansion, selection and scroll position start over.
// Expansion and selection can't be kept, as their paths are indexes into the former contents.
void VelUIPaneTreeViewFrame::SetModel(VelUITreeModel* model)
{
  if (model != GetModel()) {
    if (mModelAdaptor)
      mModelAdaptor->GetModel()->RemoveListener(this);
    mModelAdaptor.reset();
    if (model) {
      mModelAdaptor = std::make_unique<TreeModelAdaptor>(model);
      model->AddListener(this);
    }
  }
  // Held until the state is consistent, so that clearing the selection doesn't make listeners look
  // at half-reset rows.
  SuspendUpdating();
  InvalidateItems();
  mExpandedPaths.clear();
  mPendingPaths.clear();
  mSelection->Clear();
  mFirstRow = 0;
  ResumeUpdating();
  // Has an effect only if an outer suspension is still open. Update hasn't run then, and the cells
  // would go on holding items of the former model.
  ResetPaneModels();
}

void VelUIPaneTreeViewFrame::ForgetModel()
{
  // The model is being destroyed: its registrations end with it, so only the adaptor goes.
  mModelAdaptor.reset();
  // With the adaptor gone, the Update at the end of the suspension builds no rows and empties the
  // cells that showed the old ones.
  SuspendUpdating();
  InvalidateItems();
  mExpandedPaths.clear();
  mPendingPaths.clear();
  mSelection->Clear();
  mFirstRow = 0;
  ResumeUpdating();
}

// A negative count is taken as 0. An existing header is refilled with untitled columns of width
// 100, while renderers, filters and comparators of columns that remain are kept.
void VelUIPaneTreeViewFrame::SetNumberOfColumns(int count)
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
  mReverseComparators.resize(size);
  mSubItemIndexes.resize(size);
  // Each column shows the sub-item of its own number until SetColumnSubItemIndex says otherwise;
  // earlier mappings are dropped.
  for (int column = 0; column < count; ++column)
    mSubItemIndexes[column] = column;
  InvalidateItems();
  ResumeUpdating();
}

void VelUIPaneTreeViewFrame::SetRenderer(int column, VelUIModelRenderer* renderer)
{
  // Owned from the start, so that an out-of-range column, for which at() throws, doesn't leak the
  // renderer. If the column already has this very renderer, release prevents it from being deleted
  // twice.
  std::unique_ptr<VelUIModelRenderer> owned(renderer);
  if (renderer == mRenderers.at(static_cast<std::size_t>(column)).get()) {
    owned.release();
    return;
  }
  // The cached cells were made by the old renderer.
  ClearPaneCache();
  mRenderers[column] = std::move(owned);
  Update();
}

void VelUIPaneTreeViewFrame::SetFilter(int column, VelUIModelFilter* filter)
{
  if (!ReplaceColumnStrategy(mFilters, column, filter))
    return;
  InvalidateItems();
  // A new filter can hide selected rows. The pruning waits for the next Update that gets through,
  // since it needs the rebuilt items to compare with.
  mPruneSelection = true;
  Update();
}

void VelUIPaneTreeViewFrame::SetComparator(int column, VelUIModelComparator* comparator)
{
  if (!ReplaceColumnStrategy(mComparators, column, comparator))
    return;
  // Only the order changes here. Selection and expansion are stored as model paths, not row
  // numbers, so they survive a new sorting without pruning.
  InvalidateItems();
  Update();
}

void VelUIPaneTreeViewFrame::SetReverseComparator(int column, VelUIModelComparator* comparator)
{
  if (!ReplaceColumnStrategy(mReverseComparators, column, comparator))
    return;
  InvalidateItems();
  Update();
}

void VelUIPaneTreeViewFrame::SetColumnSubItemIndex(int column, int index)
{
  // Out-of-range columns are ignored. SubItem reads this mapping for filtering, sorting and
  // rendering.
  if (column >= 0 && column < static_cast<int>(mSubItemIndexes.size()))
    mSubItemIndexes[column] = index;
}

void VelUIPaneTreeViewFrame::SetSelector(VelUITreeSelector* selector) { ReplaceOwned(mSelector, selector); }

void VelUIPaneTreeViewFrame::SetGrouper(VelUIModelGrouper* grouper) { ReplaceOwned(mGrouper, grouper); }

void VelUIPaneTreeViewFrame::SetThemeProvider(VelUIThemeProvider* provider)
{
  // A row always has a theme: none brings the default back.
  if (!provider)
    provider = new ListThemeProvider;
  ReplaceOwned(mThemeProvider, provider);
}

void VelUIPaneTreeViewFrame::SetTransferHandler(VelUITreeModelTransferHandler* handler)
{
  mTransferAdaptor->SetTransferHandler(handler);
}

// This handler serves drops onto a row, seen by the row's item. Drops between rows, and the data
// of drags that start here, go through the handler given to SetTransferHandler.
void VelUIPaneTreeViewFrame::SetModelTransferHandler(VelUIModelTransferHandler* handler)
{
  ReplaceOwned(mModelTransferHandler, handler);
}

void VelUIPaneTreeViewFrame::SetInnerDragAndDropEnabled(bool enabled) { mTransferAdaptor->SetInnerDragAndDropEnabled(enabled); }

void VelUIPaneTreeViewFrame::SetInfoPaneFactory(VelUIPaneFactory* factory)
{
  // The factory is used once and destroyed on return; the pane it makes stays as a child of this
  // frame. A null factory just removes the old pane.
  std::unique_ptr<VelUIPaneFactory> owned(factory);
  delete mInfoPane;
  mInfoPane = nullptr;
  if (owned) {
    mInfoPane = owned->Create(this);
    Update();
  }
}

void VelUIPaneTreeViewFrame::SetShowRoot(bool show)
{
  if (show == mShowRoot)
    return;
  mShowRoot = show;
  InvalidateItems();
  Update();
}

void VelUIPaneTreeViewFrame::SetRootPath(const VelUITreePath& path)
{
  // Validity is compared as well, so that going from a valid to an invalid path counts as a change
  // even where the paths compare equal.
  if (path == mRootPath && path.IsValid() == mRootPath.IsValid())
    return;
  mRootPath = path;
  InvalidateItems();
  Update();
}

void VelUIPaneTreeViewFrame::SetTreeColumnIndex(int column)
{
  if (column == mTreeColumn)
    return;
  // The cells are built around the old tree column.
  ClearPaneCache();
  mTreeColumn = column;
  Update();
}

void VelUIPaneTreeViewFrame::SetShowDisclosureButtons(bool show)
{
  if (show == mShowDisclosureButtons)
    return;
  mShowDisclosureButtons = show;
  Update();
}

void VelUIPaneTreeViewFrame::SetHeader(VelUIPaneListHeader* header) { ListenInstead(mHeader, header, this); }

void VelUIPaneTreeViewFrame::SetVerticalScrollBar(VelUIPaneScrollBar* bar)
{
  ListenInstead(mVerticalBar, bar, this);
  // The wheel moves the rows through the vertical bar, so it is enabled only while there is one.
  SetMouseWheelScrollable(mVerticalBar != nullptr);
}

void VelUIPaneTreeViewFrame::SetHorizontalScrollBar(VelUIPaneScrollBar* bar) { ListenInstead(mHorizontalBar, bar, this); }

// Suspensions nest, and each needs its ResumeUpdating, also when an exception leaves the code
// between; that is why callers resume in a catch block and rethrow.
void VelUIPaneTreeViewFrame::SuspendUpdating()
{
  mSelection->SuspendNotifications();
  ++mUpdateSuspension;
}

void VelUIPaneTreeViewFrame::ResumeUpdating()
{
  // An unbalanced resume (a model's stray 'enda') must not unbalance the selection's count.
  if (mUpdateSuspension == 0)
    return;
  if (--mUpdateSuspension == 0) {
    // The Update that follows fills the cells with items again, so a later ResetPaneModels has
    // something to clear.
    mPanesHoldModels = true;
    Update();
  }
  // Comes after Update, so the selection's listeners are told only when the rows already match the
  // new state.
  mSelection->ResumeNotifications();
}

// Items ------------------------------------------------------------------------------------------

VelUIModel* VelUIPaneTreeViewFrame::SubItem(VelUIModel* item, int column) const
{
  // Null is an ordinary answer here: filters reject such a cell, sorting puts it first and
  // renderers are handed it as an empty cell.
  if (!mModelAdaptor || !item || column < 0 || column >= static_cast<int>(mSubItemIndexes.size()))
    return nullptr;
  return mModelAdaptor->GetSubItem(item, mSubItemIndexes[column]);
}

// Without a header, or with no column selected in it, column 0 decides the order.
int VelUIPaneTreeViewFrame::SortColumn() const
{
  const int selected = mHeader ? mHeader->GetSelectedColumn() : -1;
  return selected >= 0 ? selected : 0;
}

bool VelUIPaneTreeViewFrame::SortInverted() const { return mHeader && mHeader->IsSortInverted(); }

int VelUIPaneTreeViewFrame::RowLevel(const VelUITreePath& path) const
{
  // Counts levels below the first row level. With a root path of depth 0, a path of depth 2 is at
  // level 2 if the root is shown, and at level 1 if it is hidden.
  return path.GetDepth() - mRootPath.GetDepth() - (mShowRoot ? 0 : 1);
}

int VelUIPaneTreeViewFrame::TreeColumnLeft() const
{
  int left = 0;
  for (int column = 0; mHeader && column < mTreeColumn && column < mHeader->GetNumberOfColumns(); ++column)
    if (mHeader->IsColumnVisible(column))
      left += mHeader->GetColumnWidth(column);
  return left;
}

// Prefers the column's own reverse comparator when the header is inverted, and then doesn't turn
// the result round. Otherwise it sorts forwards and reverses the whole list, which also reverses
// entries that compare equal.
void VelUIPaneTreeViewFrame::SortChildren(std::vector<ItemEntry>& children) const
{
  const int sortColumn = SortColumn();
  const bool inverted = SortInverted();
  const auto column = static_cast<std::size_t>(sortColumn);
  VelUIModelComparator* comparator = nullptr;
  bool reverse = inverted;
  if (inverted && column < mReverseComparators.size() && mReverseComparators[column]) {
    comparator = mReverseComparators[column].get();
    reverse = false;
  } else if (column < mComparators.size()) {
    comparator = mComparators[column].get();
  }
  if (comparator) {
    // A stable sort keeps model order among equal entries, so rows don't change places from one
    // rebuild to the next.
    std::stable_sort(children.begin(), children.end(), [&](const ItemEntry& a, const ItemEntry& b) {
      VelUIModel* first = SubItem(a.model, sortColumn);
      VelUIModel* second = SubItem(b.model, sortColumn);
      // Entries without a sort item come first.
      if (!first || !second)
        return !first && second;
      return comparator->Less(*first, *second);
    });
  }
  // Also reached without a comparator: an inverted header then shows the children in reverse model
  // order.
  if (reverse)
    std::reverse(children.begin(), children.end());
}

void VelUIPaneTreeViewFrame::GroupChildren(std::vector<ItemEntry>& children) const
{
  const VelUIModelGrouper& grouper = *mGrouper;
  // Members follow their leader, in their sorted order; groups keep the order of their leaders.
  for (auto leader = children.begin(); leader != children.end();) {
    const VelUIModel& leaderItem = *leader->model;
    // Gathers the leader's members directly behind it and continues after them. Sorted children a1
    // b1 a2 b2, grouped by letter, become a1 a2 b1 b2.
    const auto end = std::stable_partition(std::next(leader), children.end(), [&](const ItemEntry& entry) {
      return grouper.Group(leaderItem, *entry.model);
    });
    leader = end;
  }
  // The second pass relies on groups being contiguous now: an entry either belongs to the current
  // leader or becomes the next one. A leader without members keeps grouped false and counts as an
  // ordinary row.
  std::size_t leader = 0;
  for (std::size_t index = 0; index < children.size(); ++index) {
    ItemEntry& entry = children[index];
    if (index > 0 && grouper.Group(*children[leader].model, *entry.model)) {
      entry.grouped = true;
      children[leader].grouped = true;
      children[leader].groupLeader = true;
      // Stays true only while the leader and each member so far are leaves; one member with
      // children is enough to give the leader a disclosure button.
      children[leader].groupOfLeaves = children[leader].groupOfLeaves && mModelAdaptor->IsLeaf(entry.model);
    } else {
      leader = index;
      entry.groupOfLeaves = mModelAdaptor->IsLeaf(entry.model);
    }
  }
}

// Lets newly inserted items take on the expansion of the group they join, so that a group stays
// open or closed as a whole. This waits until the rows are rebuilt, because finding the group
// means reading the siblings' items in the model.
void VelUIPaneTreeViewFrame::SettlePendingPaths()
{
  for (const VelUITreePath& path : mPendingPaths) {
    const std::vector<VelUITreePath> group = GetGroupedSiblings(*this, path, mGrouper.get());
    if (!group.empty() && IsExpanded(group.front()))
      mExpandedPaths.insert(path);
  }
  mPendingPaths.clear();
}

// Flattens the open nodes depth first into mItems. A cache that has entries is taken as current,
// so a change shows up only after InvalidateItems. Without a model, or if the root path leads to
// no item, the list stays empty.
void VelUIPaneTreeViewFrame::UpdateItemCache()
{
  if (!mItems.empty() || !mModelAdaptor)
    return;
  VelUIModel* start = GetItem(*mModelAdaptor, mRootPath);
  if (!start)
    return;
  // Must come before the walk, which asks IsExpanded for each node.
  if (mGrouper && !mPendingPaths.empty())
    SettlePendingPaths();
  std::vector<ItemEntry> stack{ItemEntry(start, mRootPath, false)};
  while (!stack.empty()) {
    const ItemEntry entry = stack.back();
    stack.pop_back();
    // A hidden root adds no row but is always walked into; otherwise a root that isn't marked
    // expanded would leave the list empty.
    const bool hiddenRoot = !mShowRoot && entry.path == mRootPath;
    if (!hiddenRoot)
      mItems.push_back(entry);
    if (mModelAdaptor->IsLeaf(entry.model) || (!IsExpanded(entry.path) && !hiddenRoot))
      continue;
    std::vector<ItemEntry> children;
    const int count = mModelAdaptor->GetNumberOfChildren(entry.model);
    for (int index = 0; index < count; ++index) {
      VelUIModel* child = mModelAdaptor->GetChildItem(entry.model, index);
      if (!child)
        continue;
      bool accepted = true;
      // Each filter has to accept its column's sub-item. A rejected child is never put on the
      // stack, so its descendants are hidden with it, even those the filters would accept.
      for (std::size_t column = 0; column < mFilters.size() && accepted; ++column) {
        if (!mFilters[column])
          continue;
        VelUIModel* sub = SubItem(child, static_cast<int>(column));
        // A cell without an item has nothing a filter could accept.
        accepted = sub && mFilters[column]->Accept(*sub);
      }
      // The path takes the child's index in the model, not its place on screen. Skipped, sorted or
      // grouped children therefore don't alter the paths of the others.
      if (accepted)
        children.emplace_back(child, ChildOf(entry.path, index), false);
    }
    SortChildren(children);
    if (mGrouper)
      GroupChildren(children);
    // Pushed in reverse, so that the first child is popped next and its whole subtree is listed
    // before the second child.
    stack.insert(stack.end(), children.rbegin(), children.rend());
  }
}

std::vector<VelUITreePath> VelUIPaneTreeViewFrame::GetRowPaths() const
{
  std::vector<VelUITreePath> paths;
  paths.reserve(mItems.size());
  for (const ItemEntry& entry : mItems)
    paths.push_back(entry.path);
  return paths;
}

// Gives -1 for a path that has no row, for example inside a closed node or filtered out. The
// search is linear in the number of rows.
int VelUIPaneTreeViewFrame::FindRow(const VelUITreePath& path) const
{
  for (std::size_t row = 0; row < mItems.size(); ++row)
    if (mItems[row].path == path)
      return static_cast<int>(row);
  return -1;
}

// Row panes --------------------------------------------------------------------------------------

void VelUIPaneTreeViewFrame::ClearPaneCache()
{
  // Deleting a row pane takes its cells and button along, so the other two lists hold dangling
  // pointers until they are cleared as well.
  for (VelUIPane* rowPane : mRowPanes)
    delete rowPane;
  mRowPanes.clear();
  mButtons.clear();
  mPaneCache.clear();
  // Zero makes the next Update measure the row height again, as other renderers may need another
  // height.
  mRowHeight = 0;
}

// The pool only grows; spare panes are hidden by Update. mRowPanes, mButtons and mPaneCache gain
// one entry each per turn, so one row index fits all three.
void VelUIPaneTreeViewFrame::ReservePaneCache(int rows)
{
  while (static_cast<int>(mPaneCache.size()) < rows) {
    auto* rowPane = new VelUIPaneContaining(this, 0u);
    // Hidden until the update fills it: hiding a row later visits every widget of its cells.
    rowPane->Hide();
    std::vector<VelUIPane*> cells;
    TreeDisclosureButton* button = nullptr;
    for (int column = 0; column < static_cast<int>(mRenderers.size()); ++column) {
      if (column != mTreeColumn) {
        cells.push_back(mRenderers[column]->CreatePane(rowPane));
        continue;
      }
      // The tree column gets an extra pane around button and content. mPaneCache stores the
      // renderer's own pane, so code that places the cell has to go through its GetParent.
      auto* cell = new VelUIPaneContaining(rowPane, 0u);
      button = new TreeDisclosureButton(cell);
      button->AddListener(this);
      VelUIPane* rendererPane = mRenderers[column]->CreatePane(cell);
      auto* layout = new VelUIBoxLayout(kHorizontal, 0, 0);
      layout->AddItem(button, 0, kSizeHintStandard, kSizeHintStandard);
      unsigned int width = 0, height = 0;
      button->GetStandardSize(width, height);
      // A button narrower than the indentation is padded: with a width of 12 and an indentation of
      // 16, a spacer of 4 follows. The content of a row then lines up with the buttons one level
      // deeper.
      if (static_cast<int>(width) < mIndentation)
        layout->AddItem(new VelUIAreaLayout(static_cast<unsigned int>(mIndentation - static_cast<int>(width)), 0), 0);
      layout->AddItem(rendererPane, 1, kSizeHintFill, kSizeHintFill);
      cell->SetLayout(layout);
      cells.push_back(rendererPane);
    }
    mRowPanes.push_back(rowPane);
    // Null if the tree column isn't among the renderers, which is why Update tests the button
    // before using it.
    mButtons.push_back(button);
    mPaneCache.push_back(std::move(cells));
  }
}

TreeDisclosureButton* VelUIPaneTreeViewFrame::GetDisclosureButton(int row) const
{
  return row >= 0 && row < static_cast<int>(mButtons.size()) ? mButtons[row] : nullptr;
}

VelUIPane* VelUIPaneTreeViewFrame::GetRowPane(int row) const
{
  return row >= 0 && row < static_cast<int>(mRowPanes.size()) ? mRowPanes[row] : nullptr;
}

void VelUIPaneTreeViewFrame::ClearRow(std::size_t row)
{
  // The panes are kept for reuse, but handing each renderer a null item makes its cell show no
  // model object that may soon be gone.
  mRowPanes[row]->Hide();
  const std::vector<VelUIPane*>& cells = mPaneCache[row];
  for (std::size_t column = 0; column < cells.size() && column < mRenderers.size(); ++column)
    if (cells[column] && mRenderers[column])
      mRenderers[column]->UpdatePane(*cells[column], nullptr, VelUIModelRenderer::Options(false, -1));
}

void VelUIPaneTreeViewFrame::ResetPaneModels()
{
  // Needed only during a suspension, when removed items would otherwise stay in the cells until
  // the next Update. The flag spares a long series of removals from clearing the same cells every
  // time.
  if (mUpdateSuspension == 0 || !mPanesHoldModels)
    return;
  for (std::size_t row = 0; row < mPaneCache.size(); ++row)
    ClearRow(row);
  mPanesHoldModels = false;
}

// Deselects each path without a row, whether it was filtered out or lies in a closed node. It must
// run after UpdateItemCache: with an empty mItems it would drop the whole selection.
void VelUIPaneTreeViewFrame::PruneSelection()
{
  std::set<VelUITreePath> shown;
  for (const ItemEntry& entry : mItems)
    shown.insert(entry.path);
  VelUISelectionSuspender<VelUITreeSelection> suspend(*mSelection);
  // A copy, because SetSelected changes the set that is being walked.
  const std::set<VelUITreePath> selected = mSelection->GetPaths();
  for (const VelUITreePath& path : selected)
    if (!shown.count(path))
      mSelection->SetSelected(path, false);
}

void VelUIPaneTreeViewFrame::UpdateDisclosureButton(TreeDisclosureButton& button, const ItemEntry& entry)
{
  // In a group only the leader carries a button, and only if some item of the group has children;
  // the leader's button stands for all of them.
  const bool shown = entry.grouped ? entry.groupLeader && !entry.groupOfLeaves : !mModelAdaptor->IsLeaf(entry.model);
  button.SetVisible(shown);
  button.SetPath(entry.path);
  button.SetDisclosed(IsExpanded(entry.path));
}

// Brings panes, cells and scroll bars in line with the current state. It reuses the row panes by
// position in view, so scrolling refills the same panes with other items. It does nothing until a
// header and a renderer for every column are set, which lets a view be configured in any order.
void VelUIPaneTreeViewFrame::Update()
{
  if (mUpdateSuspension > 0 || mRenderers.empty() || !mHeader)
    return;
  for (const std::unique_ptr<VelUIModelRenderer>& renderer : mRenderers)
    if (!renderer)
      return;
  // If the focus is in one of the cells, the frame takes it over, since that pane may show another
  // item after this pass. The focus and selection handlers clear mReclaimFocus for one pass, so
  // that a cell just entered keeps the focus.
  if (mReclaimFocus && gApplication && IsPaneInside(gApplication->GetFocusedPane(), this))
    SetFocus();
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
    // The info pane fills the frame while there is no model and is hidden as soon as there is one.
    if (HasModel()) {
      mInfoPane->Hide();
    } else {
      mInfoPane->SetThemeOptions(VelUIThemeOptions());
      mInfoPane->RearrangeSetLocalBounds(Rectangle(0, 0, frameHeight, frameWidth));
      mInfoPane->Show();
    }
  }
  // Rounded up, so a row cut off at the bottom has a pane too: a height of 105 with rows of 20
  // gives (105 + 19) / 20 = 6.
  const int rowsInView = std::max(0, (frameHeight + mRowHeight - 1) / mRowHeight);
  ReservePaneCache(rowsInView);
  UpdateItemCache();
  if (mPruneSelection) {
    // Cleared first, because deselecting can notify this frame and lead to a nested Update, which
    // must not prune again.
    mPruneSelection = false;
    PruneSelection();
  }
  VelUIThemeOptions rowOptions;
  rowOptions.SetActive(HasFocus());
  rowOptions.SetEnabled(IsDeepEnabled());
  const int itemCount = static_cast<int>(mItems.size());
  // Clamped at 0, as the list may have shrunk above the scroll position: 3 items with mFirstRow at
  // 5 give -2.
  const int rowsShown = std::max(0, std::min(rowsInView, itemCount - mFirstRow));
  const auto [firstVisible, lastVisible] = GetVisibleColumnRange(*mHeader);
  // Rectangles are top, left, bottom, right. The horizontal scroll moves the row pane as a whole,
  // so the cells inside are placed without regard to it.
  Rectangle rowRect(0, -mHorizontalOffset, mRowHeight, frameWidth);
  for (int row = 0; row < rowsShown; ++row) {
    const int position = mFirstRow + row;
    const ItemEntry& entry = mItems[position];
    const bool selected = mSelection->IsSelected(entry.path);
    VelUIThemeOptions options = rowOptions;
    options.SetNonDisclosableRow(entry.grouped && !entry.groupLeader);
    // Taken from the position in the list rather than the pane, so the stripes travel with the
    // rows when scrolling.
    options.SetAlternate(position % 2 == 1);
    // A row that would receive the drop is painted like a selected one; the selection itself isn't
    // touched.
    options.SetSelected(selected || (mDropMode == 2 && position == mDropRow));
    VelUIPane* rowPane = mRowPanes[row];
    rowPane->SetThemeOptions(options);
    const unsigned int theme = mThemeProvider->GetThemeID(*entry.model);
    if (theme != rowPane->GetThemeID()) {
      rowPane->SetThemeID(theme, nullptr);
      rowPane->Invalidate();
    }
    // Opens a gap of 2 for the insertion mark that DrawSelf paints. The shift stays in rowRect, so
    // later rows follow: with a height of 20 and a gap before row 2, the tops are 0, 20, 42, 62.
    if (mDropMode == 1 && position == mDropRow)
      rowRect = Rectangle(rowRect.top + 2, rowRect.left, rowRect.bottom + 2, rowRect.right);
    rowPane->RearrangeSetLocalBounds(rowRect);
    rowRect = Rectangle(rowRect.top + mRowHeight, rowRect.left, rowRect.bottom + mRowHeight, rowRect.right);
    rowPane->Show();
    const std::vector<VelUIPane*>& cells = mPaneCache[row];
    int left = 0;
    for (int visual = 0; visual < mHeader->GetNumberOfColumns(); ++visual) {
      // Cells are placed in the header's visual order but looked up by logical column, as the user
      // may have moved columns. Header columns without a renderer are skipped.
      const int column = mHeader->GetLogicalIndex(visual);
      if (column < 0 || column >= columns)
        continue;
      const bool treeColumn = column == mTreeColumn;
      VelUIPane* rendererPane = cells[column];
      VelUIPane* cell = treeColumn ? rendererPane->GetParent() : rendererPane;
      if (!mHeader->IsColumnVisible(column)) {
        cell->Hide();
        // A hidden column also lets go of its item, just like an unused row.
        mRenderers[column]->UpdatePane(*rendererPane, nullptr, VelUIModelRenderer::Options(false, -1));
        continue;
      }
      cell->Show();
      // False for the one pass after losing focus: rows are themed and placed again, but the cells
      // keep their contents.
      if (mRenderCells) {
        if (column == firstVisible || column == lastVisible || treeColumn) {
          VelUIThemeOptions cellOptions = options;
          cellOptions.SetFirstColumn(column == firstVisible);
          cellOptions.SetLastColumn(column == lastVisible);
          cellOptions.SetTreeColumn(treeColumn);
          rendererPane->SetThemeOptions(cellOptions);
        }
        mRenderers[column]->UpdatePane(*rendererPane, SubItem(entry.model, column),
                                       VelUIModelRenderer::Options(selected, position));
      }
      const int width = mHeader->GetColumnWidth(column);
      if (treeColumn) {
        if (mButtons[row])
          UpdateDisclosureButton(*mButtons[row], entry);
        // At level 2 with an indentation of 16, the cell starts 2 * 16 + 4 = 36 into the column.
        // Its right edge stays at the column's end, so deeper rows get narrower cells.
        const int indent = RowLevel(entry.path) * mIndentation + 4;
        cell->RearrangeSetLocalBounds(Rectangle(0, left + indent, mRowHeight, left + width));
      } else {
        cell->RearrangeSetLocalBounds(Rectangle(0, left, mRowHeight, left + width));
      }
      left += width;
    }
  }
  // Panes left over from a longer list or a taller frame are hidden and emptied.
  for (std::size_t row = static_cast<std::size_t>(rowsShown); row < mPaneCache.size(); ++row)
    ClearRow(row);
  // Both flags suppress something for a single pass only, so they are set back here.
  mReclaimFocus = true;
  mRenderCells = true;
  // The bars report their position back, which may come here again: the state is complete.
  UpdateRowScrollBars(mVerticalBar, mHorizontalBar, *mHeader, columns,
                      {itemCount, mFirstRow, mRowHeight, frameHeight, frameWidth, mHorizontalOffset});
}

// Measures one scratch pane with the item of every listed row, including rows outside the view, so
// the cost grows with the list. Without a model or renderer the answer is 0.
int VelUIPaneTreeViewFrame::GetDesiredColumnWidth(int column)
{
  if (column < 0 || column >= static_cast<int>(mRenderers.size()) || !mRenderers[column] || !mModelAdaptor)
    return 0;
  std::unique_ptr<VelUIPane> scratch(mRenderers[column]->CreatePane(this));
  int widest = 0;
  for (const ItemEntry& entry : mItems) {
    mRenderers[column]->UpdatePane(*scratch, mModelAdaptor->GetSubItem(entry.model, column),
                                   VelUIModelRenderer::Options(false, -1));
    unsigned int width = 0, height = 0;
    scratch->GetStandardSize(width, height);
    int needed = static_cast<int>(width);
    // The tree column also needs room for the indent and the button: content of 50 at level 1 with
    // an indentation of 16 needs 50 + 2 * 16 + 4 = 86.
    if (column == mTreeColumn)
      needed += (RowLevel(entry.path) + 1) * mIndentation + 4;
    widest = std::max(widest, needed);
  }
  // The scratch pane lets go of the last item before it is destroyed.
  mRenderers[column]->UpdatePane(*scratch, nullptr, VelUIModelRenderer::Options(false, -1));
  return widest;
}

VelUITreePath VelUIPaneTreeViewFrame::GetPath(const VelSys::TemplatePoint<double>& point) const
{
  VelUITreePath path;
  if (mRowHeight == 0) {
    path.SetInvalid();
    return path;
  }
  // With rows of 20 and mFirstRow at 10, a point at 45 gives 12.25, hence row 12. The sign is
  // tested on the unrounded value, because -0.5 would be truncated to row 0.
  const double position = point.v / mRowHeight + mFirstRow;
  const int row = static_cast<int>(position);
  if (position < 0 || row >= static_cast<int>(mItems.size()))
    path.SetInvalid();
  else
    path = mItems[row].path;
  return path;
}

// Counts whole rows only, unlike the rounding up in Update, so that a row scrolled to the bottom
// is fully visible. It is at least 1, so paging always moves.
int VelUIPaneTreeViewFrame::RowsPerPage() const
{
  if (mRowHeight == 0)
    return 1;
  const Rectangle& bounds = GetLocalBounds();
  return std::max(1, (bounds.bottom - bounds.top) / mRowHeight);
}

// Does nothing for a path without a row; closed ancestors aren't opened to reach it.
void VelUIPaneTreeViewFrame::ScrollTo(const VelUITreePath& path)
{
  const int row = FindRow(path);
  if (row < 0)
    return;
  const int first = FirstRowShowing(row, mFirstRow, RowsPerPage());
  if (first != mFirstRow) {
    mFirstRow = first;
    Update();
  }
}

void VelUIPaneTreeViewFrame::ScrollToSelection()
{
  if (mSelection->IsEmpty())
    return;
  // A selected row inside a closed node is shown by its nearest shown ancestor.
  const auto shownAncestor = [&](VelUITreePath path) {
    // Climbs while the direct parent is closed: with 0.1 closed, 0.1.2 becomes 0.1.
    while (path.GetDepth() >= 2 && !IsExpanded(ParentOf(path)))
      path.ToParent();
    return path;
  };
  const int first = FindRow(shownAncestor(*mSelection->Begin()));
  const int last = FindRow(shownAncestor(*std::prev(mSelection->End())));
  if (first < 0 || last < 0)
    return;
  int newFirst = mFirstRow;
  if (first < mFirstRow) {
    newFirst = first;
  } else {
    const int page = RowsPerPage();
    // Brings the last selected row to the bottom unless that would push the first one out at the
    // top. With a page of 5 and rows 6 to 8 selected, min(6, 4) shows rows 4 to 8; with rows 3 to
    // 12 selected, row 3 comes to the top.
    if (last >= mFirstRow + page)
      newFirst = std::min(first, last - page + 1);
  }
  if (newFirst != mFirstRow) {
    mFirstRow = newFirst;
    Update();
  }
}

// Cells typed into -----------------------------------------------------------------------------

std::vector<int> VelUIPaneTreeViewFrame::EditableColumns(int row, bool anyStop) const
{
  // The row counts panes in view, not positions in mItems; callers subtract mFirstRow first.
  if (row < 0 || row >= static_cast<int>(mPaneCache.size()))
    return {};
  const std::vector<VelUIPane*>& cells = mPaneCache[static_cast<std::size_t>(row)];
  const std::vector<int> shown = ShownColumns(mHeader, static_cast<int>(cells.size()));
  // Tab may stop at more cells than those that can be typed into, hence the two lists. The
  // qualified name is needed because the member of the same name hides the free function.
  return anyStop ? StopColumns(cells, shown) : VelUI::EditableColumns(cells, shown);
}

// Opens the editor of one cell after scrolling to its row and making it the only selected one. A
// negative column picks the first suitable column, or the last one if asked. It returns false if
// the row has no such cell or no editor is found.
bool VelUIPaneTreeViewFrame::OpenCell(int position, int column, bool last, bool anyStop)
{
  if (position < 0 || position >= static_cast<int>(mItems.size()))
    return false;
  const VelUITreePath path = mItems[static_cast<std::size_t>(position)].path;
  ScrollTo(path);
  // Computed after ScrollTo, which may have changed mFirstRow.
  const int row = position - mFirstRow;
  const std::vector<int> editable = EditableColumns(row, anyStop);
  if (column < 0 && !editable.empty())
    column = last ? editable.back() : editable.front();
  if (std::find(editable.begin(), editable.end(), column) == editable.end())
    return false;
  if (mSelection->GetSize() != 1 || !mSelection->IsSelected(path)) {
    // The suspender joins clearing and selecting into one notification, sent when this block ends.
    VelUISelectionSuspender<VelUITreeSelection> suspend(*mSelection);
    mSelection->Clear();
    mSelection->SetSelected(path, true);
  }
  // The selection's listeners may have shown the rows anew.
  const int shown = FindRow(path) - mFirstRow;
  if (shown < 0 || shown >= static_cast<int>(mPaneCache.size()))
    return false;
  VelUIPane* cell = mPaneCache[static_cast<std::size_t>(shown)][static_cast<std::size_t>(column)];
  VelUIPane* editor = anyStop ? FindCellStop(cell) : FindCellEditor(cell);
  if (!editor)
    return false;
  OpenCellEditor(*editor);
  return true;
}

bool VelUIPaneTreeViewFrame::EditCell(const VelUITreePath& path, int column)
{
  return OpenCell(FindRow(path), column);
}

bool VelUIPaneTreeViewFrame::EditNewRow(const VelUITreePath& path, std::function<void()> takeBack)
{
  if (!EditCell(path))
    return false;
  // The watch starts only once the cell is really open. From then on ListenToMessageSelf offers it
  // each message first; a Tab to another cell or a change of the model ends it.
  mNewRow.Watch(*this, std::move(takeBack));
  return true;
}

bool VelUIPaneTreeViewFrame::EnterByTab(bool forward)
{
  if (!HasFocus() || mItems.empty())
    return false;
  // Without a current row that is shown, typing starts in row 0. Going backwards enters at the
  // row's last editable cell.
  const int current = mSelection->GetLeadPath().IsValid() ? FindRow(mSelection->GetLeadPath()) : -1;
  return OpenCell(current < 0 ? 0 : current, -1, !forward);
}

// Moves from the focused cell to the next or previous one, passing over to other rows at the ends.
// False tells the caller that the focus didn't move to another cell here.
bool VelUIPaneTreeViewFrame::MoveCellEdit(VelUIPane* focused, bool forward)
{
  // A cell whose accepted text hides its field moves the focus on by itself: not a Tab.
  if (!focused || mMovingCellEdit)
    return false;
  int row = -1, column = -1;
  if (!FindCellHolding(mPaneCache, focused, row, column))
    return false;
  const int position = mFirstRow + row;
  if (position >= static_cast<int>(mItems.size()))
    return false;
  const std::vector<int> editable = EditableColumns(row, true);
  const auto at = std::find(editable.begin(), editable.end(), column);
  if (at == editable.end())
    return false;
  int nextColumn = -1;
  if (forward && at + 1 != editable.end())
    nextColumn = *(at + 1);
  else if (!forward && at != editable.begin())
    nextColumn = *(at - 1);
  const int step = forward ? 1 : -1;
  // At either end of the list there is nowhere to go, so this returns before any typing is
  // committed.
  if (nextColumn < 0 && (position + step < 0 || position + step >= static_cast<int>(mItems.size())))
    return false;
  // The typing is taken before the next cell opens: the rows the model then refills are shown
  // anew. A text the cell refuses is put back, and the walk goes on all the same.
  const VelUITreePath from = mItems[static_cast<std::size_t>(position)].path;
  const int first = mFirstRow;
  mNewRow.Forget();
  // True ends the walk here without opening a further cell, and the caller takes the key as dealt
  // with.
  if (!CommitCellTyping(*this, *focused, mMovingCellEdit))
    return true;
  const int now = FindRow(from);
  // The committed text may have made a filter hide the row, and then there is no place to continue
  // from.
  if (now < 0)
    return false;
  if (nextColumn >= 0)
    return OpenCell(now, nextColumn, false, true);
  // Rows without a cell Tab stops at are passed over.
  for (int next = now + step; next >= 0 && next < static_cast<int>(mItems.size()); next += step)
    if (OpenCell(next, -1, !forward, true))
      return true;
  // None that way: the rows are shown as they were and the cell is open again until it leaves.
  if (mFirstRow != first) {
    mFirstRow = first;
    Update();
  }
  OpenCell(now, column, false, true);
  return false;
}

// Expansion --------------------------------------------------------------------------------------

void VelUIPaneTreeViewFrame::SetExpanded(const VelUITreePath& path, bool expand)
{
  if (!path.IsValid())
    return;
  if (expand == IsExpanded(path))
    return;
  // Grouped siblings open and close together, so the new state is stored for each member, not just
  // for the path given.
  const std::vector<VelUITreePath> group = GetGroupedSiblings(*this, path, mGrouper.get());
  for (const VelUITreePath& member : group) {
    if (expand)
      mExpandedPaths.insert(member);
    else
      mExpandedPaths.erase(member);
  }
  InvalidateItems();
  if (!expand)
    mPruneSelection = true;
  // The rows are redone before the messages go out, so listeners find them current unless updating
  // is suspended. Each member of the group gets its own message.
  Update();
  for (const VelUITreePath& member : group) {
    TreePathParameter parameter(member);
    DoSendMessage(expand ? kTreeNodeExpandedMessage : kTreeNodeCollapsedMessage, &parameter);
  }
}

// Pane hooks -------------------------------------------------------------------------------------

void VelUIPaneTreeViewFrame::GetStandardSizeSelf(unsigned int& width, unsigned int& height) const
{
  unsigned int headerHeight = 0;
  width = 0;
  if (mHeader)
    mHeader->GetStandardSize(width, headerHeight);
  // Covers all listed rows, not just those in view. It is 0 until Update has measured a row.
  height = static_cast<unsigned int>(mItems.size()) * static_cast<unsigned int>(mRowHeight);
}

void VelUIPaneTreeViewFrame::UpdateGeometrySelf()
{
  // Resizing the header can make it report new columns, and each report would update the rows.
  // Held back, they end in a single Update, which also covers the new size of the frame.
  SuspendUpdating();
  if (mHeader && !mHeader->IsVisible()) {
    const Rectangle& content = GetContentBounds();
    // A hidden header still supplies the column widths, so it is kept as wide as the content.
    mHeader->SetSize(static_cast<unsigned int>(std::max(content.right - content.left, 0)), 1);
  }
  ResumeUpdating();
}

void VelUIPaneTreeViewFrame::GainedFocusSelf()
{
  // Keeps the Update below from asking for the focus again while it is being handed over.
  mReclaimFocus = false;
  Update();
}

void VelUIPaneTreeViewFrame::LostFocusSelf()
{
  mReclaimFocus = false;
  // Losing the focus changes only how the rows look, so the next pass leaves the cells' contents
  // alone.
  mRenderCells = false;
  Update();
}

void VelUIPaneTreeViewFrame::DrawSelf(const Rectangle& area)
{
  VelUIPaneContaining::DrawSelf(area);
  if (mDropMode != 1)
    return;
  VelUIDrawing drawing(this, VelUIDrawingBase::kOriginTopLeft);
  if (!drawing.Begin())
    return;
  const int top = (mDropRow - mFirstRow) * mRowHeight;
  // The mark starts where the content of a row at the drop depth would begin, past its button.
  // With a hidden root of depth 0, a drop depth of 1 and an indentation of 16, that is 4 + 16 = 20
  // right of the tree column's left edge.
  const int left = 4 + TreeColumnLeft() + (mDropDepth - mRootPath.GetDepth() - (mShowRoot ? 0 : 1) + 1) * mIndentation;
  drawing.SetFillColor(Colors::System(SystemColor::kText), 1.0);
  drawing.FillRectangle(Rectangle(top, left, top + 2, area.right));
  drawing.End();
}

// Carries a model change over to selection, expansion and rows. The child range includes its last
// index.
void VelUIPaneTreeViewFrame::HandleTreeModelChange(const TreeModelUpdateEvent& event)
{
  const VelUITreePath& parent = event.GetParentPath();
  const int first = event.GetBeginChildIndex();
  const int last = event.GetEndChildIndex();
  switch (event.GetAction()) {
  case TreeModelUpdateEvent::kUpdated:
  case TreeModelUpdateEvent::kRootUpdated:
    InvalidateItems();
    // The items may no longer pass the filters or may stand elsewhere, so selected paths without a
    // row are dropped.
    mPruneSelection = true;
    Update();
    ResetPaneModels();
    break;
  case TreeModelUpdateEvent::kRemoved:
    // The stored paths are adjusted under a suspension, so nobody is notified while selection and
    // rows disagree.
    SuspendUpdating();
    if (parent.IsValid()) {
      mSelection->RemovePaths(parent, first, last);
      RemovePaths(mExpandedPaths, parent, first, last);
    }
    InvalidateItems();
    ResumeUpdating();
    // While a model action is still open, the rows haven't been redone, and the cells would hold
    // items that are no longer in the model.
    ResetPaneModels();
    break;
  case TreeModelUpdateEvent::kInserted:
    SuspendUpdating();
    if (parent.IsValid()) {
      mSelection->InsertPaths(parent, first, last);
      InsertPaths(mExpandedPaths, parent, first, last);
      // Whether a new item joins an open group is decided at the next rebuild, in
      // SettlePendingPaths.
      if (mGrouper)
        for (int index = first; index <= last; ++index)
          mPendingPaths.push_back(ChildOf(parent, index));
    }
    InvalidateItems();
    ResumeUpdating();
    break;
  }
}

bool VelUIPaneTreeViewFrame::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                                 VelSys::BroadcastParameter* parameter)
{
  if (mNewRow.Hear(sender, message, parameter))
    return true;
  const VelSys::Broadcaster* model = GetModel();
  if (model && sender == model) {
    // A model's 'bega' and 'enda' bracket a series of changes, which then cost one rebuild at the
    // end.
    if (message == FourCC("bega")) {
      SuspendUpdating();
    } else if (message == FourCC("enda")) {
      ResumeUpdating();
    } else if (message == FourCC("modc")) {
      SetModel(GetModel());
    } else if (message == FourCC("modd")) {
      ForgetModel();
    } else if (message == kTreeModelChangedMessage) {
      // A change of the model ends the watch on a new row, whatever the change was.
      mNewRow.Forget();
      const auto* update = dynamic_cast<TreeModelUpdateParameter*>(parameter);
      if (update && update->GetValue())
        HandleTreeModelChange(*update->GetValue());
    }
  } else if (mHeader && sender == mHeader && message == kListHeaderChangedMessage) {
    const auto* change = dynamic_cast<ListHeaderBroadcastParameter*>(parameter);
    const ListHeaderParameter* header = change ? change->GetValue() : nullptr;
    // New widths only move cells. Other header changes can affect the order, so the list is built
    // again.
    if (header && header->GetAction() != ListHeaderParameter::kGeometryChanged)
      InvalidateItems();
    Update();
  } else if (mHorizontalBar && sender == mHorizontalBar && message == FourCC("scrh")) {
    if (TakeScrollPosition(parameter, mHorizontalOffset))
      Update();
    return true;
  } else if (mVerticalBar && sender == mVerticalBar && message == FourCC("scrv")) {
    if (TakeScrollPosition(parameter, mFirstRow))
      Update();
    return true;
  } else if (sender == mSelection.get() && message == FourCC("tslc")) {
    // A selection made by entering a cell must not cost that cell its focus in the following
    // Update.
    mReclaimFocus = false;
    Update();
  } else if (message == FourCC("phit")) {
    const auto found = std::find(mButtons.begin(), mButtons.end(), sender);
    const auto* hit = dynamic_cast<VelUIPane::BroadcastHitActionParameters*>(parameter);
    if (found != mButtons.end() && *found && hit) {
      // Copied, because an update during the change gives the buttons other paths.
      const VelUITreePath path = (*found)->GetPath();
      // The button has already switched its own state, so that state is the one wanted for the
      // node.
      const bool expand = (*found)->IsDisclosed();
      // However many nodes the helper changes for these modifiers, the rows are rebuilt once.
      SuspendUpdating();
      try {
        VelUI::SetExpanded(*this, path, expand, hit->modifiers);
      } catch (...) {
        ResumeUpdating();
        throw;
      }
      ResumeUpdating();
    }
  }
  return VelUIPaneContaining::ListenToMessageSelf(sender, message, parameter);
}

// Selection and keys -----------------------------------------------------------------------------

bool VelUIPaneTreeViewFrame::CanSelect() const
{
  // Callers rely on this before using mSelector or mModelAdaptor without a further test.
  return mSelector && mModelAdaptor && mModelAdaptor->GetRootItem() && IsDeepEnabled();
}

void VelUIPaneTreeViewFrame::DoClickActionSelf(const ClickActionParameters& parameters)
{
  if (!CanSelect() || mRowHeight == 0)
    return;
  const VelSys::TemplatePoint<double>& location = parameters.GetMouseLocation();
  VelSys::TemplatePoint<int> point(static_cast<int>(std::lround(location.v)), static_cast<int>(std::lround(location.h)));
  ContentToWindowCoordinates(point);
  // A click on a disclosure button arrives separately as 'phit' and must not change the selection
  // too.
  if (dynamic_cast<TreeDisclosureButton*>(GetPaneHitBy(point)))
    return;
  int row = static_cast<int>(location.v) / mRowHeight + mFirstRow;
  // The selector is told of clicks outside the rows as row -1. The sign of the location is tested
  // by itself, as a small negative value would be truncated to the first row shown.
  if (location.v < 0 || row < 0 || row >= static_cast<int>(mItems.size()))
    row = -1;
  mSelector->OnMouseDown(GetRowPaths(), row, parameters);
}

// Left and right first try to close or open the current node. If that changes nothing, left moves
// on to the parent row, while right gives up. The other keys compute a target row and leave the
// selecting to the selector, which sees the modifiers in the event.
bool VelUIPaneTreeViewFrame::HandleArrowKey(VelUIKeyboardEvent& event)
{
  const unsigned int key = event.GetKey();
  if (key == kKeyLeft || key == kKeyRight) {
    const VelUITreePath lead = mSelection->GetLeadPath();
    if (CanSelect() && lead.IsValid()) {
      VelUIModel* item = GetItem(*mModelAdaptor, lead);
      if (item && !mModelAdaptor->IsLeaf(item)) {
        SuspendUpdating();
        bool acted = false;
        try {
          acted = VelUI::SetExpanded(*this, lead, key == kKeyRight, event.GetModifiers());
        } catch (...) {
          ResumeUpdating();
          throw;
        }
        ResumeUpdating();
        if (acted) {
          event.Handled();
          return true;
        }
      }
    }
  }
  if (key != kKeyDown && key != kKeyUp && key != kKeyLeft && key != kKeyPageUp && key != kKeyPageDown)
    return false;
  if (mItems.empty() || !CanSelect())
    return false;
  const std::vector<VelUITreePath> rows = GetRowPaths();
  const int last = static_cast<int>(rows.size()) - 1;
  const int leadRow = mSelection->GetLeadPath().IsValid() ? FindRow(mSelection->GetLeadPath()) : -1;
  int target = -1;
  if (key == kKeyDown) {
    // Without a current row, down starts at the first row and up at the last. The ends are clamped
    // rather than wrapped.
    target = leadRow < 0 ? 0 : std::min(leadRow + 1, last);
  } else if (key == kKeyUp) {
    target = leadRow < 0 ? last : std::max(leadRow - 1, 0);
  } else if (key == kKeyPageDown) {
    // A page is the rows in view; without a current row the top row shown is where it starts.
    target = std::min((leadRow < 0 ? mFirstRow - 1 : leadRow) + RowsPerPage(), last);
  } else if (key == kKeyPageUp) {
    target = std::max((leadRow < 0 ? mFirstRow : leadRow) - RowsPerPage(), 0);
  } else if (leadRow >= 0) {
    // The parent is the nearest row above that is one level shallower. For a topmost row there is
    // none, and the selector receives -1.
    const int depth = rows[leadRow].GetDepth();
    for (int row = leadRow - 1; row >= 0 && target < 0; --row)
      if (rows[row].GetDepth() == depth - 1)
        target = row;
  }
  if (!mSelector->OnKeyDown(rows, target, event))
    return false;
  // The selector has moved the lead path by now, so the view follows the new current row.
  ScrollTo(mSelection->GetLeadPath());
  event.Handled();
  return true;
}

void VelUIPaneTreeViewFrame::HandleEvent(VelUIEvent& event)
{
  if (event.GetType() == FourCC("keyd")) {
    if (auto* key = dynamic_cast<VelUIKeyboardEvent*>(&event)) {
      // F2 opens the current row's cell for typing, as in desktop tables.
      if (key->GetKey() == kKeyF2 && key->GetModifiers() == 0 && HasFocus() && mSelection->GetLeadPath().IsValid() &&
          OpenCell(FindRow(mSelection->GetLeadPath()), -1)) {
        key->Handled();
        return;
      }
      if (HandleArrowKey(*key))
        return;
      // The left and right arrows stop here.
      if (key->GetKey() == kKeyLeft || key->GetKey() == kKeyRight)
        return;
    }
  }
  VelUIPaneContaining::HandleEvent(event);
}

bool VelUIPaneTreeViewFrame::UpdateMenuItemSelf(VelUIMenuItem& item)
{
  // The selector is asked first; an item it doesn't deal with goes on to the base class.
  if (CanSelect() && mSelector->OnUpdateMenuItem(GetRowPaths(), item))
    return true;
  return VelUIPaneContaining::UpdateMenuItemSelf(item);
}

bool VelUIPaneTreeViewFrame::ExecuteMenuItemSelf(VelUIMenuItem& item)
{
  if (CanSelect() && mSelector->OnExecuteMenuItem(GetRowPaths(), item))
    return true;
  return VelUIPaneContaining::ExecuteMenuItemSelf(item);
}

// Drag and drop ----------------------------------------------------------------------------------

int VelUIPaneTreeViewFrame::GapAt(double vertical) const
{
  // Gap n lies above row n and changes in the middle of a row. With rows of 20 and no scrolling,
  // 25 gives (10 + 25) / 20 = 1, and 31 gives 2. The clamp allows one gap more than there are
  // rows, the one after the last.
  const int gap = static_cast<int>((mRowHeight / 2 + vertical) / mRowHeight + mFirstRow);
  return std::clamp(gap, 0, static_cast<int>(mItems.size()));
}

// Turns a point into the path a dropped item would get. The height selects the gap, and the
// horizontal position selects the level, since a gap below a nested row may belong to several
// ancestors.
VelUITreePath VelUIPaneTreeViewFrame::GetInsertionPath(const VelSys::TemplatePoint<double>& point) const
{
  VelUITreePath invalid;
  invalid.SetInvalid();
  if (mRowHeight == 0 || !mModelAdaptor)
    return invalid;
  const int gap = GapAt(point.v);
  const int count = static_cast<int>(mItems.size());
  VelUITreePath above = mRootPath;
  // Above the first row the hidden root acts as the row above; a shown root has no place before
  // it.
  if (gap < 1) {
    if (mShowRoot)
      above.SetInvalid();
  } else {
    above = mItems[gap - 1].path;
  }
  // After the last row, the root's child level is the shallowest one allowed.
  const VelUITreePath below = gap < count ? mItems[gap].path : ChildOf(mRootPath, 0);
  if (!above.IsValid() || !below.IsValid())
    return invalid;
  const bool inverted = SortInverted();
  VelUIModel* aboveItem = GetItem(*mModelAdaptor, above);
  // Starts at the deepest candidate, a child of the row above. In an inverted list the children
  // appear backwards, so the place directly under the parent is the end of the model's list.
  VelUITreePath result = ChildOf(above, inverted && aboveItem ? mModelAdaptor->GetNumberOfChildren(aboveItem) : 0);
  const int level =
      mIndentation < 1 ? 0 : static_cast<int>((point.h - TreeColumnLeft() - 4) / mIndentation);
  const int deepest = above.GetDepth() + (aboveItem && !mModelAdaptor->IsLeaf(aboveItem) ? 1 : 0);
  // Never shallower than the row below, as the item would otherwise land behind that row's
  // siblings, and never deeper than a child of the row above.
  const int target = std::max(below.GetDepth(), std::min(deepest, level));
  // Each step up places the item after the ancestor just left. With leaf 0.2 above and 1 below,
  // 0.2.0 becomes 0.3 for level 2 and 1 for level 1. In an inverted list it goes before that
  // ancestor in the model, which shows it below.
  while (result.GetDepth() > target && result.GetDepth() > 0) {
    result.ToParent();
    if (!inverted && result.GetDepth() > 0)
      ++result.Back();
  }
  return result;
}

bool VelUIPaneTreeViewFrame::Accepted(const VelUIDataObject& data, const VelUITreePath& path) const
{
  // Needs a model; ChooseDrop has checked for one before it comes here.
  return mTransferAdaptor && path.IsValid() && mTransferAdaptor->CanAcceptData(*GetModel(), data, path);
}

// Decides between a drop onto a row (mode 2), a drop between rows (mode 1) and none (mode 0). Near
// a row's edge an accepted insertion wins; elsewhere the row's item is asked first, and insertion
// is the fallback.
VelUIPaneTreeViewFrame::DropChoice VelUIPaneTreeViewFrame::ChooseDrop(const VelUIDataObject& data,
                                                                      const VelSys::TemplatePoint<double>& point,
                                                                      TransferAction allowed, DropPhase phase) const
{
  DropChoice choice;
  if (!mModelAdaptor)
    return choice;
  const double vertical = point.v;
  if (mRowHeight != 0 && mModelTransferHandler) {
    // Adding the height keeps the remainder from being negative: -3 with rows of 20 gives 17.
    const int within = ((static_cast<int>(vertical) % mRowHeight) + mRowHeight) % mRowHeight;
    const bool nearEdge = within < 4 || within > mRowHeight - 4;
    const VelUITreePath p = GetInsertionPath(point);
    bool onRow = true;
    if (Accepted(data, p) && within < 4) {
      onRow = false;
    } else if (Accepted(data, p) && within > mRowHeight - 4) {
      onRow = false;
    } else if (p.IsValid() && p.GetDepth() > 0) {
      // An insertion refused below a closed node may still be accepted at that node's own path;
      // the fallback below makes the same test.
      const VelUITreePath q = ParentOf(p);
      if (!IsExpanded(q) && Accepted(data, q) && nearEdge)
        onRow = false;
    }
    if (onRow) {
      const double position = vertical / mRowHeight + mFirstRow;
      const int row = static_cast<int>(position);
      if (position >= 0 && row < static_cast<int>(mItems.size()) && mItems[row].model) {
        VelUIModel& item = *mItems[row].model;
        // While tracking, the item must also support one of the allowed actions; at the drop only
        // its acceptance counts.
        const bool takes =
            phase == DropPhase::kDrop
                ? mModelTransferHandler->CanAcceptData(item, data)
                : (mModelTransferHandler->GetSupportedActions(item, data) & allowed) != 0 &&
                      mModelTransferHandler->CanAcceptData(item, data);
        if (takes) {
          choice.mode = 2;
          choice.row = row;
          choice.item = &item;
          return choice;
        }
      }
    }
  }
  VelUITreePath p = GetInsertionPath(point);
  if (!Accepted(data, p)) {
    if (!p.IsValid() || p.GetDepth() == 0)
      return choice;
    const VelUITreePath q = ParentOf(p);
    if (IsExpanded(q) || !Accepted(data, q))
      return choice;
    p = q;
  }
  choice.mode = 1;
  choice.row = GapAt(vertical);
  choice.path = p;
  return choice;
}

void VelUIPaneTreeViewFrame::InvalidateInsertionStrip()
{
  // Uses the current mDropRow, so moving the mark takes two calls: one before the field changes,
  // to erase, and one after, to paint.
  const int top = (mDropRow - mFirstRow) * mRowHeight;
  Invalidate(Rectangle(top, 0, top + 2, GetLocalBounds().right - GetLocalBounds().left));
}

// Records where the drop would go, for Update and DrawSelf to show, and reports the supported
// actions. On entering nothing is redrawn yet; the first hover does that.
bool VelUIPaneTreeViewFrame::TrackDrag(VelUIDragParameter& parameter, bool hover)
{
  const VelUIDataObject* data = parameter.GetDataObject();
  const DropChoice choice = data ? ChooseDrop(*data, parameter.GetMouseLocation(), parameter.GetAllowedActions(),
                                              DropPhase::kTrack)
                                 : DropChoice();
  const int oldMode = mDropMode;
  if (choice.mode == 2) {
    parameter.SetSupportedActions(mModelTransferHandler->GetSupportedActions(*choice.item, *data));
    if (hover && oldMode == 1)
      InvalidateInsertionStrip();
    mDropMode = 2;
    mDropRow = choice.row;
    if (hover)
      Update();
    return true;
  }
  // If the parameter finds none of these actions usable, the drag is treated like one over no
  // target.
  if (choice.mode == 1 &&
      parameter.SetSupportedActions(mTransferAdaptor->GetSupportedActions(*GetModel(), *data, choice.path))) {
    if (hover && oldMode == 1)
      InvalidateInsertionStrip();
    mDropMode = 1;
    mDropRow = choice.row;
    // DrawSelf indents the mark by this depth, so the user sees which level the item would join.
    mDropDepth = choice.path.GetDepth();
    if (hover) {
      Update();
      InvalidateInsertionStrip();
    }
    return true;
  }
  if (hover && oldMode == 1)
    InvalidateInsertionStrip();
  mDropMode = 0;
  if (hover)
    Update();
  return false;
}

bool VelUIPaneTreeViewFrame::DragEnterSelf(VelUIDragParameter& parameter) { return TrackDrag(parameter, false); }

bool VelUIPaneTreeViewFrame::DragHoverSelf(VelUIDragParameter& parameter) { return TrackDrag(parameter, true); }

void VelUIPaneTreeViewFrame::DragLeaveSelf()
{
  mDropMode = 0;
  Update();
  Invalidate();
}

bool VelUIPaneTreeViewFrame::DropSelf(VelUIDropParameter& parameter)
{
  const VelUIDataObject* data = parameter.GetDataObject();
  // Chosen again from the drop point, as the drop asks the handlers a little less than tracking
  // does.
  const DropChoice choice =
      data ? ChooseDrop(*data, parameter.GetMouseLocation(), parameter.GetDropAction(), DropPhase::kDrop)
           : DropChoice();
  bool accepted = false;
  if (choice.mode == 2) {
    mModelTransferHandler->AcceptData(*choice.item, *data, parameter.GetDropAction());
    accepted = true;
  } else if (choice.mode == 1) {
    bool intoItself = false;
    // A node can't be moved into its own subtree: extracting it would take the target away as
    // well.
    if (DraggedPointer(*data) == static_cast<const void*>(this)) {
      const VelUITreeSelection trimmed = GetTrimmedSelection(*mSelection);
      for (const VelUITreePath& selected : trimmed.GetPaths())
        intoItself = intoItself || IsChild(selected, choice.path);
    }
    if (!intoItself) {
      mDropMode = 0;
      // Opened while choice.path still fits the model, so that the new rows will be visible. The
      // drop mode is reset first, because this already updates the rows.
      SetExpanded(ParentOf(choice.path), true);
      SuspendUpdating();
      try {
        mTransferAdaptor->AcceptData(*GetModel(), *data, choice.path, parameter.GetDropAction());
      } catch (...) {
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

void VelUIPaneTreeViewFrame::DragStartSelf(VelUIDragStartParameter& parameter)
{
  const VelUITreePath path = GetPath(parameter.GetMouseLocation());
  // Only a selected row starts a drag, since the selection is what the data is made from.
  if (!path.IsValid() || !mSelection->IsSelected(path) || !mModelAdaptor)
    return;
  const VelUITreeModel& model = *GetModel();
  if (!mTransferAdaptor->CanCreateData(model, *mSelection))
    return;
  parameter.SetDataObject(mTransferAdaptor->CreateData(model, *mSelection));
  parameter.SetAllowedActions(mTransferAdaptor->GetAllowedActions());
}

// Completes a move to another target by deleting the originals here. If the target was this frame,
// MoveSelection has already moved the items and nothing may be deleted.
void VelUIPaneTreeViewFrame::DragEndSelf(const VelUIDragEndParameter& parameter)
{
  const TransferAction action = parameter.GetDropAction();
  if ((action != kTransferMove && action != kTransferDelete) || parameter.GetTarget() == this || !mModelAdaptor)
    return;
  VelUIMutableTreeModel* mutableModel = mModelAdaptor->GetMutableModel();
  if (!mutableModel)
    return;
  VelUITreeModel& model = *GetModel();
  const std::vector<VelUITreePath> removed = TopLevelSelectedDescending(*mSelection);
  mutableModel->BeginAction();
  try {
    // Last first, so that the remaining paths stay right. Extraction hands the item over, and it
    // is deleted here; a root has no parent and is skipped.
    for (const VelUITreePath& path : removed)
      if (path.GetDepth() > 0)
        delete mutableModel->ExtractChildItem(GetItem(model, ParentOf(path)), path.Back());
  } catch (...) {
    mutableModel->EndAction();
    throw;
  }
  mutableModel->EndAction();
}

// Paints the tree column's cells of the selected rows in view into an image the size of the frame,
// each where it stands on screen. The caller takes over the image; if drawing can't begin, it is
// returned without cells.
VelUIDrawingImage* VelUIPaneTreeViewFrame::MakeDragImageSelf(VelUIDrawingBase::OriginLocation origin) const
{
  const Rectangle& bounds = GetLocalBounds();
  auto image = std::make_unique<VelUIDrawingImage>(VelUIDrawingImage::kFormatPremultipliedARGB,
                                                   static_cast<unsigned>(std::max(bounds.right - bounds.left, 0)),
                                                   static_cast<unsigned>(std::max(bounds.bottom - bounds.top, 0)));
  VelUIDrawingOnImage drawing(image.get(), origin);
  if (!drawing.Begin())
    return image.release();
  const auto column = static_cast<std::size_t>(mTreeColumn);
  for (std::size_t row = 0; row < mPaneCache.size(); ++row) {
    const VelUIPane* rowPane = mRowPanes[row];
    // Reads the state the row was last given by Update, so rows scrolled out of view don't appear
    // in the image.
    if (column >= mPaneCache[row].size() || !rowPane->IsVisible() || !rowPane->GetThemeOptions().IsSelected())
      continue;
    const VelUIPane* rendererPane = mPaneCache[row][column];
    std::unique_ptr<VelUIDrawingImage> cellImage(rendererPane->MakeDragImage(origin));
    if (!cellImage)
      continue;
    const Rectangle& own = rendererPane->GetLocalBounds();
    const Rectangle& cell = rendererPane->GetParent()->GetLocalBounds();
    const Rectangle& rowBounds = rowPane->GetLocalBounds();
    // Each pane's bounds are relative to its parent, so content, cell and row offsets are added up
    // to reach frame coordinates.
    const int top = own.top + cell.top + rowBounds.top;
    const int left = own.left + cell.left + rowBounds.left;
    drawing.DrawImage(*cellImage, Rectangle(top, left, top + static_cast<int>(cellImage->GetHeight()),
                                            left + static_cast<int>(cellImage->GetWidth())));
  }
  drawing.End();
  return image.release();
}

} // namespace VelUI
