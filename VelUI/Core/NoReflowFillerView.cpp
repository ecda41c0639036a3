/*
 * Shows the items of a list model in columns filled from top to bottom, with a set number of rows,
 * scrolling by whole columns and rows. Update does the drawing: changes of model, renderer,
 * selection, size, focus or scroll position lead there, and it measures a cell, refills the item
 * cache when that is empty and fills a pool of reused panes. Clicks and arrow keys become
 * positions in the item cache and go to the selector, which works on the selection; the
 * selection's change message leads back to Update.
 */
#include "VelUI/Core/NoReflowFillerView.h"
#include "VelUI/Core/VelUIKeyboardEvent.h"
#include "VelUI/Core/VelUIPaneScrollBar.h"
#include "VelUI/Models/VelUIBorderLayout.h"
#include "VelUI/Models/VelUIListModel.h"
#include "VelUI/Models/VelUIListSelection.h"
#include "VelUI/Models/VelUIListSelector.h"
#include "VelUI/Models/VelUIModelRenderer.h"
#include "VelUI/Models/VelUIPlatformListSelector.h"
#include "VelUI/Models/VelUISingleListSelector.h"
#include "VelSys/FourCharCode.h"
#include <algorithm>

namespace VelUI {

using VelSys::FourCC;

// Frame ------------------------------------------------------------------------------------------

NoReflowFillerViewFrame::NoReflowFillerViewFrame(VelUIPane* parent)
    : VelUIPaneContaining(parent, 0u), mSelection(std::make_unique<VelUIListSelection>())
{
  if (parent) {
    parent->SetFocusDelegate(this);
    parent->SetFocusFrameEnabled(true);
  }
  SetFocusPolicy(3);
  SetThemeID(FourCC("itms"), nullptr);
  SetScrollStep(1, 1);
  mSelection->AddListener(this);
}

NoReflowFillerViewFrame::~NoReflowFillerViewFrame()
{
  // The cell panes go with the pane tree after this; the strategies and caches go here.
  mSelector.reset();
  mPaneCache.clear();
  mItemCache.clear();
}

unsigned int NoReflowFillerViewFrame::GetClassID() const { return FourCC("ls2f"); }

void NoReflowFillerViewFrame::SetModel(VelUIListModel* model)
{
  // Setting the same model again leaves the listeners alone but still drops the cache and the
  // selection, which is how the `modc` message reloads the list.
  if (model != mModel) {
    if (mModel)
      mModel->RemoveListener(this);
    mModel = model;
    if (mModel)
      mModel->AddListener(this);
  }
  // Emptied before the selection is cleared, because a selection message leads to Update, which
  // would otherwise draw from the old model's items.
  mItemCache.clear();
  mSelection->Clear();
  Update();
}

void NoReflowFillerViewFrame::ForgetModel()
{
  mModel = nullptr;
  mItemCache.clear();
  mSelection->Clear();
  Update();
}

void NoReflowFillerViewFrame::SetRenderer(VelUIModelRenderer* renderer)
{
  // The frame owns its renderer, and resetting the unique_ptr to the pointer it already holds
  // would delete the renderer in use.
  if (renderer == mRenderer.get())
    return;
  // The cell panes were made by the old renderer: they go before it does.
  for (VelUIPane* cell : mPaneCache)
    delete cell->GetParent();
  mPaneCache.clear();
  mRenderer.reset(renderer);
  // A height of 0 makes the next Update measure a cell of the new renderer.
  mItemHeight = 0;
  mItemWidth = 0;
  Update();
}

void NoReflowFillerViewFrame::SetSelectionMode(int mode)
{
  // A mode other than single or multiple leaves no selector: Select then returns at once, and
  // arrow keys and menu items go to the base class.
  mSelector.reset();
  if (mode == NoReflowFillerViewPane::kSelectionSingle)
    mSelector = std::make_unique<VelUISingleListSelector>(mSelection.get());
  else if (mode == NoReflowFillerViewPane::kSelectionMultiple)
    mSelector = std::make_unique<VelUIPlatformListSelector>(mSelection.get());
}

void NoReflowFillerViewFrame::SetNumberOfRows(int rows)
{
  // The row count divides the number of items: fewer than one row would divide by zero.
  rows = std::max(1, rows);
  if (rows == mRowCount)
    return;
  mRowCount = rows;
  Update();
}

void NoReflowFillerViewFrame::Select(int position)
{
  if (!mSelector)
    return;
  const ClickActionParameters click(VelSys::TemplatePoint<double>(0, 0), 0, 0);
  mSelector->OnMouseDown(ModelIndices(), position, click);
}

std::vector<int> NoReflowFillerViewFrame::ModelIndices() const
{
  std::vector<int> indices;
  indices.reserve(mItemCache.size());
  for (const auto& entry : mItemCache)
    indices.push_back(entry.second);
  return indices;
}

void NoReflowFillerViewFrame::ScrollTo(int index)
{
  const auto found = std::find_if(mItemCache.begin(), mItemCache.end(),
                                  [index](const auto& entry) { return entry.second == index; });
  if (found != mItemCache.end())
    ScrollPositionIntoView(static_cast<int>(found - mItemCache.begin()));
}

void NoReflowFillerViewFrame::ScrollPositionIntoView(int position)
{
  if (mItemWidth <= 0)
    return;
  // Positions run down the columns, so with 3 rows position 10 lies in column 3. If columns 0 to 2
  // are showing, column 3 becomes the first one; a column already in view moves nothing.
  const int column = position / mRowCount;
  if (column < mFirstColumn || column >= mFirstColumn + VisibleColumns()) {
    mFirstColumn = column;
    Update();
  }
}

void NoReflowFillerViewFrame::SetHorizontalScrollBar(VelUIPaneScrollBar* bar)
{
  if (mHorizontalBar)
    mHorizontalBar->RemoveListener(this);
  SetMouseWheelScrollable(false);
  mHorizontalBar = bar;
  if (bar) {
    bar->AddListener(this);
    SetMouseWheelScrollable(true);
  }
}

void NoReflowFillerViewFrame::SetVerticalScrollBar(VelUIPaneScrollBar* bar)
{
  if (mVerticalBar)
    mVerticalBar->RemoveListener(this);
  SetMouseWheelScrollable(false);
  mVerticalBar = bar;
  if (bar) {
    bar->AddListener(this);
    SetMouseWheelScrollable(true);
  }
}

void NoReflowFillerViewFrame::GetStandardSizeSelf(unsigned int& width, unsigned int& height) const
{
  width = 100;
  height = static_cast<unsigned int>(mItemHeight);
}

void NoReflowFillerViewFrame::UpdateGeometrySelf()
{
  VelUIPaneContaining::UpdateGeometrySelf();
  Update();
}

void NoReflowFillerViewFrame::GainedFocusSelf()
{
  VelUIPaneContaining::GainedFocusSelf();
  Update();
}

void NoReflowFillerViewFrame::LostFocusSelf()
{
  VelUIPaneContaining::LostFocusSelf();
  // Losing the focus changes the theme options of the cells and not their content: with mRender
  // off, Update skips the renderer for the filled cells but still themes and places them, then
  // turns mRender on again.
  mRender = false;
  Update();
}

int NoReflowFillerViewFrame::VisibleRows() const
{
  const int height = static_cast<int>(GetLocalBounds().GetHeight());
  // Counts whole cells, at least 1 and at most mRowCount: a height of 100 with cells 30 high gives
  // 3, or 2 when mRowCount is 2.
  return std::min(mRowCount, std::max(1, mItemHeight > 0 ? height / mItemHeight : 1));
}

int NoReflowFillerViewFrame::VisibleColumns() const
{
  const int width = static_cast<int>(GetLocalBounds().GetWidth());
  return std::max(1, mItemWidth > 0 ? width / mItemWidth : 1);
}

void NoReflowFillerViewFrame::ReservePaneCache(int cells)
{
  while (static_cast<int>(mPaneCache.size()) < cells) {
    // The wrapper carries the place, the visibility and the theme options, while the renderer's
    // pane fills it through the layout. SetRenderer deletes the wrapper to remove a cell. The pool
    // does not shrink here; Update hides what it does not need.
    auto* wrapper = new VelUIPaneContaining(this, 0u);
    VelUIPane* cell = mRenderer->CreatePane(wrapper);
    auto* layout = new VelUIBorderLayout(0, 0);
    layout->SetCenter(cell, SizeHint(0), SizeHint(0));
    wrapper->SetLayout(layout);
    mPaneCache.push_back(cell);
  }
}

void NoReflowFillerViewFrame::UpdateItemCache()
{
  // A filled cache counts as current, so code that learns of changed items must clear it first. An
  // entry pairs an item with its model index.
  if (!mItemCache.empty() || !mModel)
    return;
  const int count = mModel->GetNumberOfItems();
  mItemCache.reserve(static_cast<std::size_t>(std::max(0, count)));
  for (int i = 0; i < count; ++i)
    mItemCache.emplace_back(mModel->GetItem(i), i);
}

void NoReflowFillerViewFrame::Update()
{
  if (!mRenderer)
    return;
  // One throwaway pane gives the cell size for the whole grid, which is kept until the renderer
  // changes. A renderer that returns no pane leaves both sizes at 0.
  if (mItemHeight == 0) {
    VelUIPane* probe = mRenderer->CreatePane(this);
    unsigned int width = 0, height = 0;
    if (probe) {
      probe->GetStandardSize(width, height);
      delete probe;
    }
    mItemWidth = static_cast<int>(width);
    mItemHeight = static_cast<int>(height);
  }
  // Cells without a size would divide the view and the clicks by zero: nothing is shown.
  if (mItemHeight <= 0 || mItemWidth <= 0) {
    // A height of 20 with a width of 0 would otherwise pass for measured; with the height at 0 the
    // next Update tries again.
    mItemHeight = 0;
    mItemWidth = 0;
    return;
  }
  const int rows = VisibleRows();
  const int columns = VisibleColumns();
  ReservePaneCache(rows * columns);
  UpdateItemCache();

  VelUIThemeOptions options;
  options.SetActive(HasFocus());
  options.SetEnabled(IsDeepEnabled());

  const int items = static_cast<int>(mItemCache.size());
  std::size_t filled = 0;
  bool itemsLeft = true;
  for (int c = 0; c < columns && itemsLeft; ++c) {
    for (int r = 0; r < rows; ++r) {
      // With mRowCount 3, mFirstColumn 1 and mFirstRow 0, the cell at c 1 and r 2 shows position
      // (1 + 1) * 3 + 0 + 2 = 8. Positions rise through both loops, so the first one past the last
      // item ends them both.
      const int position = (mFirstColumn + c) * mRowCount + mFirstRow + r;
      if (position < 0 || position >= items) {
        itemsLeft = false;
        break;
      }
      VelUIPane* cell = mPaneCache[filled++];
      VelUIPane* wrapper = cell->GetParent();
      wrapper->SetThemeOptions(options);
      if (mRender) {
        const auto& [item, index] = mItemCache[static_cast<std::size_t>(position)];
        mRenderer->UpdatePane(*cell, item, VelUIModelRenderer::Options(mSelection->IsSelected(index), -1));
      }
      wrapper->RearrangeSetLocalBounds(
          Rectangle(r * mItemHeight, c * mItemWidth, (r + 1) * mItemHeight, (c + 1) * mItemWidth));
      wrapper->Show();
    }
  }
  // Panes left over are hidden and given a null item, so UpdatePane of a renderer has to accept
  // null.
  for (std::size_t k = filled; k < mPaneCache.size(); ++k) {
    mPaneCache[k]->GetParent()->Hide();
    mRenderer->UpdatePane(*mPaneCache[k], nullptr, VelUIModelRenderer::Options(false, -1));
  }
  UpdateScrollBars();
  mRender = true;
}

void NoReflowFillerViewFrame::UpdateScrollBars()
{
  if (mItemWidth <= 0 || mItemHeight <= 0)
    return;
  const auto& bounds = GetLocalBounds();
  if (mHorizontalBar) {
    const int items = static_cast<int>(mItemCache.size());
    mHorizontalBar->SetScrollBarStep(1);
    // The number of columns is rounded up: 10 items in 3 rows give (10 + 3 - 1) / 3 = 4, the last
    // column holding one item.
    mHorizontalBar->SetScrollBarInfo((items + mRowCount - 1) / mRowCount,
                                     std::max(1, static_cast<int>(bounds.GetWidth()) / mItemWidth), mFirstColumn);
  }
  if (mVerticalBar) {
    mVerticalBar->SetScrollBarStep(1);
    mVerticalBar->SetScrollBarInfo(
        mRowCount, std::min(mRowCount, std::max(1, static_cast<int>(bounds.GetHeight()) / mItemHeight)), mFirstRow);
  }
}

bool NoReflowFillerViewFrame::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                                  VelSys::BroadcastParameter* parameter)
{
  if (mModel && sender == mModel) {
    if (message == FourCC("limc")) {
      const auto* update = dynamic_cast<ListModelUpdateParameter*>(parameter);
      const ListModelUpdateEvent* event = update ? update->GetValue() : nullptr;
      if (event) {
        // Inserted and removed ranges are passed to the selection because it holds model indices,
        // which such a change shifts; an update shifts none. The cache is dropped in the three
        // cases alike.
        switch (event->GetAction()) {
        case ListModelUpdateEvent::kInserted:
          mSelection->InsertIndices(event->GetBeginIndex(), event->GetEndIndex());
          break;
        case ListModelUpdateEvent::kRemoved:
          mSelection->RemoveIndices(event->GetBeginIndex(), event->GetEndIndex());
          break;
        case ListModelUpdateEvent::kUpdated:
          break;
        }
        mItemCache.clear();
        Update();
        return true;
      }
    } else if (message == FourCC("modc")) {
      SetModel(mModel);
      return true;
    } else if (message == FourCC("modd")) {
      // The model is going: it must not be reached again.
      ForgetModel();
      return true;
    }
  } else if (sender == mSelection.get() && message == kListSelectionChangedMessage) {
    Update();
    return true;
  } else if ((mHorizontalBar && sender == mHorizontalBar && message == FourCC("scrh")) ||
             (mVerticalBar && sender == mVerticalBar && message == FourCC("scrv"))) {
    const auto* position = dynamic_cast<VelSys::BroadcastSingleParameter<unsigned int>*>(parameter);
    if (position) {
      int& first = message == FourCC("scrh") ? mFirstColumn : mFirstRow;
      // A bar that reports the position the view already has causes no redraw. Update sets the
      // bars itself, so an echo of that ends here.
      if (static_cast<int>(position->GetValue()) != first) {
        first = static_cast<int>(position->GetValue());
        Update();
      }
    }
    return true;
  }
  return VelUIPaneContaining::ListenToMessageSelf(sender, message, parameter);
}

void NoReflowFillerViewFrame::HandleEvent(VelUIEvent& event)
{
  auto* key = event.GetType() == FourCC("keyd") ? dynamic_cast<VelUIKeyboardEvent*>(&event) : nullptr;
  const unsigned int code = key ? key->GetKey() : 0;
  // Without items, a selector or a measured cell, the arrow keys go to the base class like other
  // keys.
  if (key && !mItemCache.empty() && mSelector && mItemWidth > 0 && code >= 123 && code <= 126) {
    const std::vector<int> indices = ModelIndices();
    const int last = static_cast<int>(indices.size()) - 1;
    // The selection keeps its lead as a model index, while the steps below need a position. With
    // no lead found, the target is an end of the list.
    const auto lead = std::find(indices.begin(), indices.end(), mSelection->GetLeadIndex());
    const bool none = lead == indices.end();
    const int at = none ? -1 : static_cast<int>(lead - indices.begin());
    const int across = VisibleColumns();
    int target = 0;
    switch (code) {
    case 123: // left
      target = none ? last : std::max(0, at - 1);
      break;
    case 124: // right
      target = none ? 0 : std::min(last, at + 1);
      break;
    case 125: // down
      target = none ? 0 : std::min(last, at + across);
      break;
    default: // up
      target = none ? last : std::max(0, at - across);
      break;
    }
    // A key the selector declines goes on to the base class. After one it takes, the lead is
    // looked up again, since the selector decides where it ends up, and is scrolled into view.
    if (mSelector->OnKeyDown(indices, target, *key)) {
      const auto newLead = std::find(indices.begin(), indices.end(), mSelection->GetLeadIndex());
      if (newLead != indices.end())
        ScrollPositionIntoView(static_cast<int>(newLead - indices.begin()));
      event.Handled();
      return;
    }
  }
  VelUIPaneContaining::HandleEvent(event);
}

void NoReflowFillerViewFrame::DoClickActionSelf(const ClickActionParameters& parameters)
{
  if (!mSelector || !mModel || mModel->GetNumberOfItems() == 0 || mItemHeight <= 0 || mItemWidth <= 0)
    return;
  const VelSys::TemplatePoint<double>& location = parameters.GetMouseLocation();
  // Tested before the division, which truncates towards zero: -5 / 40 gives 0 and would count as
  // the first column.
  if (location.h < 0 || location.v < 0)
    return;
  const int column = static_cast<int>(location.h) / mItemWidth;
  const int row = static_cast<int>(location.v) / mItemHeight;
  if (column >= VisibleColumns() || row >= VisibleRows())
    return;
  // The same formula as in Update. With cells 40 wide and 20 high, a click at h 90, v 25 is column
  // 2, row 1; with mFirstColumn 1, mRowCount 3 and mFirstRow 0 that is (1 + 2) * 3 + 0 + 1 = 10. A
  // position past the last item becomes -1, which Select hands to the selector.
  int position = (mFirstColumn + column) * mRowCount + mFirstRow + row;
  if (position >= static_cast<int>(mItemCache.size()))
    position = -1;
  Select(position);
}

bool NoReflowFillerViewFrame::UpdateMenuItemSelf(VelUIMenuItem& item)
{
  // The selector is asked first; what it declines goes to the base class, as do the menu items of
  // an empty list.
  if (mSelector && mModel && mModel->GetNumberOfItems() > 0 && mSelector->OnUpdateMenuItem(ModelIndices(), item))
    return true;
  return VelUIPaneContaining::UpdateMenuItemSelf(item);
}

bool NoReflowFillerViewFrame::ExecuteMenuItemSelf(VelUIMenuItem& item)
{
  if (mSelector && mModel && mModel->GetNumberOfItems() > 0 && mSelector->OnExecuteMenuItem(ModelIndices(), item))
    return true;
  return VelUIPaneContaining::ExecuteMenuItemSelf(item);
}

// Scroll view ------------------------------------------------------------------------------------

NoReflowFillerViewPane::NoReflowFillerViewPane(VelUIPane* parent, unsigned int id)
    : VelUIPaneScrollView(parent, id), mFrame(new NoReflowFillerViewFrame(this))
{
  // The base scroll view is fully constructed by now, so it can be asked for its bars. The setters
  // accept null.
  mFrame->SetHorizontalScrollBar(GetHorizontalScrollBar());
  mFrame->SetVerticalScrollBar(GetVerticalScrollBar());
  SetViewport(mFrame, false);
}

unsigned int NoReflowFillerViewPane::GetClassID() const { return FourCC("ls2p"); }

} // namespace VelUI
