#pragma once
// A grid view of a list model's items that never reflows: items fill the grid column by column,
// a fixed number of rows per column (7 unless set), so the grid grows to the right. One cell
// pane per visible cell, made by the renderer and reused as the view scrolls: the view never
// makes a pane per item. The horizontal bar chooses the first column, the vertical bar the first
// row within the columns. NoReflowFillerViewPane ('ls2p') is the scroll view a caller places;
// NoReflowFillerViewFrame ('ls2f') is its viewport and does the work.
#include "VelUI/Controls/VelUIPaneScrollView.h"
#include "VelUI/Core/VelUIPaneContaining.h"
#include <memory>
#include <utility>
#include <vector>

namespace VelUI {

class VelUIListModel;
class VelUIListSelection;
class VelUIListSelector;
class VelUIModel;
class VelUIModelRenderer;
class VelUIPaneScrollBar;

class NoReflowFillerViewPane;

class NoReflowFillerViewFrame : public VelUIPaneContaining {
public:
  // A child of `parent` (the scroll view), which hands the focus to the frame.
  explicit NoReflowFillerViewFrame(VelUIPane* parent);
  ~NoReflowFillerViewFrame() override;

  unsigned int GetClassID() const override;

  // Not owned; listened to. Empties the item cache and the selection in every case.
  void SetModel(VelUIListModel* model);
  VelUIListModel* GetModel() const { return mModel; }
  // Owned; a new renderer measures the cell size again and makes new cell panes.
  void SetRenderer(VelUIModelRenderer* renderer);
  // 1 single selection, 2 the platform's multiple selection, anything else none.
  void SetSelectionMode(int mode);
  // Items per column; at least 1.
  void SetNumberOfRows(int rows);
  int GetNumberOfRows() const { return mRowCount; }
  // A plain click on the cache position (-1: beside the items) for the selector.
  void Select(int position);
  VelUIListSelection* GetSelection() const { return mSelection.get(); }
  int GetItemHeight() const { return mItemHeight; }
  int GetItemWidth() const { return mItemWidth; }
  int GetFirstRow() const { return mFirstRow; }
  int GetFirstColumn() const { return mFirstColumn; }
  // Brings the column of the item with that model index into view.
  void ScrollTo(int index);
  void SetHorizontalScrollBar(VelUIPaneScrollBar* bar);
  void SetVerticalScrollBar(VelUIPaneScrollBar* bar);
  // The cell panes made so far, in cache order.
  const std::vector<VelUIPane*>& GetCellPanes() const { return mPaneCache; }
  // Fills the visible cells again.
  void Update();

  void HandleEvent(VelUIEvent& event) override;

protected:
  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;
  void GetStandardSizeSelf(unsigned int& width, unsigned int& height) const override;
  void UpdateGeometrySelf() override;
  void DoClickActionSelf(const ClickActionParameters& parameters) override;
  void GainedFocusSelf() override;
  void LostFocusSelf() override;
  bool UpdateMenuItemSelf(VelUIMenuItem& item) override;
  bool ExecuteMenuItemSelf(VelUIMenuItem& item) override;

private:
  int VisibleRows() const;
  int VisibleColumns() const;
  void ReservePaneCache(int cells);
  void UpdateItemCache();
  void UpdateScrollBars();
  void ScrollPositionIntoView(int position);
  std::vector<int> ModelIndices() const;
  void ForgetModel();

  VelUIListModel* mModel = nullptr;
  std::unique_ptr<VelUIListSelection> mSelection;
  std::unique_ptr<VelUIModelRenderer> mRenderer;
  std::unique_ptr<VelUIListSelector> mSelector;
  VelUIPaneScrollBar* mHorizontalBar = nullptr;
  VelUIPaneScrollBar* mVerticalBar = nullptr;
  int mFirstRow = 0;
  int mFirstColumn = 0;
  int mRowCount = 7;
  bool mRender = true;
  std::vector<VelUIPane*> mPaneCache; // cell panes; each alone in a wrapper child of the frame
  std::vector<std::pair<VelUIModel*, int>> mItemCache;
  int mItemHeight = 0;
  int mItemWidth = 0;
};

class NoReflowFillerViewPane : public VelUIPaneScrollView {
public:
  enum SelectionMode { kSelectionNone = 0, kSelectionSingle = 1, kSelectionMultiple = 2 };

  NoReflowFillerViewPane(VelUIPane* parent, unsigned int id);

  unsigned int GetClassID() const override;
  NoReflowFillerViewFrame* GetFrame() const { return mFrame; }

  void SetModel(VelUIListModel* model) { mFrame->SetModel(model); }
  void SetRenderer(VelUIModelRenderer* renderer) { mFrame->SetRenderer(renderer); }
  void SetSelectionMode(SelectionMode mode) { mFrame->SetSelectionMode(mode); }
  void SetNumberOfRows(int rows) { mFrame->SetNumberOfRows(rows); }
  void Select(int position) { mFrame->Select(position); }
  VelUIListSelection* GetSelection() const { return mFrame->GetSelection(); }
  int GetItemHeight() const { return mFrame->GetItemHeight(); }
  int GetItemWidth() const { return mFrame->GetItemWidth(); }
  void ScrollTo(int index) { mFrame->ScrollTo(index); }

private:
  NoReflowFillerViewFrame* mFrame;
};

} // namespace VelUI
