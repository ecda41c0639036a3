#pragma once
// The pane that shows the rows of a list model inside a list view (class identifier 'lstf',
// theme 'itms'). It keeps the shown items (filtered and sorted, one entry per row) and a cache
// of row panes only as large as the rows that fit, exchanges its two scroll positions (first
// row, horizontal offset) with the scroll view's bars, and ends every change in one Update.
// Clicks and keys go to its selector, typed text searches the sort column, and drags move or
// copy the selected rows. It owns every strategy handed to it; it does not own the model.
#include "VelUI/Controls/VelUIListRows.h"
#include "VelUI/Controls/VelUIPaneFactory.h"
#include "VelUI/Core/VelUIPaneContaining.h"
#include "VelUI/Models/VelUICompositeModel.h"
#include "VelUI/Models/VelUIListModel.h"
#include "VelUI/Models/VelUIListModelTransferHandler.h"
#include "VelUI/Models/VelUIMutableListModel.h"
#include <memory>
#include <utility>
#include <vector>

namespace VelUI {

class VelUIKeyboardEvent;
class VelUIListSelection;
class VelUIListSelector;
class VelUIModelComparator;
class VelUIModelFilter;
class VelUIModelMatcher;
class VelUIModelRenderer;
class VelUIModelTransferHandler;
class VelUIPaneListHeader;
class VelUIPaneListViewFrame;
class VelUIPaneScrollBar;

// The list model as the frame reads it: mutable and composite forms answered when the model
// is one, else the item itself is its only sub-item and nothing can be inserted. It never
// broadcasts; the frame listens to the model itself.
class ListModelAdaptor : public VelUIListModel, public VelUIMutableListModel, public VelUICompositeModel {
public:
  explicit ListModelAdaptor(VelUIListModel* model);

  VelUIListModel* GetModel() const { return mModel; }
  VelUIMutableListModel* GetMutableModel() const { return mMutable; }

  int GetNumberOfItems() const override { return mModel->GetNumberOfItems(); }
  VelUIModel* GetItem(int index) const override { return mModel->GetItem(index); }
  void BeginAction() override;
  void EndAction() override;
  bool CanInsertItem(int index) const override { return mMutable && mMutable->CanInsertItem(index); }
  bool CanExtractItem(int index) const override { return mMutable && mMutable->CanExtractItem(index); }
  void SetItem(int index, VelUIModel* item) override;
  // Only for a mutable model (std::logic_error otherwise).
  void InsertItem(int index, VelUIModel* item) override;
  VelUIModel* ExtractItem(int index) override;
  // Only for a mutable model (std::logic_error otherwise).
  void InsertItems(int index, const std::vector<VelUIModel*>& items) override;
  std::vector<VelUIModel*> ExtractItems(const std::vector<int>& rows) override;
  int GetNumberOfSubItems() const override { return mComposite ? mComposite->GetNumberOfSubItems() : 1; }
  VelUIModel* GetSubItem(VelUIModel* item, int index) const override;

private:
  VelUIListModel* mModel;
  VelUIMutableListModel* mMutable;
  VelUICompositeModel* mComposite;
};

// Between the frame and the application's list transfer handler: adds inner drag and drop, by
// which the selected rows move inside the same frame, the drag carrying the frame's address.
class ListModelTransferHandlerAdaptor : public VelUIListModelTransferHandler {
public:
  explicit ListModelTransferHandlerAdaptor(VelUIPaneListViewFrame* frame) : mFrame(frame) {}
  ~ListModelTransferHandlerAdaptor() override;

  void SetTransferHandler(VelUIListModelTransferHandler* handler);
  VelUIListModelTransferHandler* GetTransferHandler() const { return mHandler.get(); }
  void SetInnerDragAndDropEnabled(bool enabled) { mInner = enabled; }
  bool IsInnerDragAndDropEnabled() const { return mInner; }

  bool CanCreateData(const VelUIListModel& model, const VelUIListSelection& selection) const override;
  VelUIDataObject* CreateData(const VelUIListModel& model, const VelUIListSelection& selection) const override;
  TransferAction GetAllowedActions() const override;
  bool CanAcceptData(const VelUIListModel& model, const VelUIDataObject& data, int index) const override;
  void AcceptData(VelUIListModel& model, const VelUIDataObject& data, int index, TransferAction action) override;
  TransferAction GetSupportedActions(const VelUIListModel& model, const VelUIDataObject& data, int index) const override;

  // Inner drag and drop is on and the data carries this adaptor's frame.
  bool IsInnerDrag(const VelUIDataObject& data) const;

private:
  std::unique_ptr<VelUIListModelTransferHandler> mHandler;
  VelUIPaneListViewFrame* mFrame;
  bool mInner = false;
};

class VelUIPaneListViewFrame : public VelUIPaneContaining, public VelUIListCells {
public:
  explicit VelUIPaneListViewFrame(VelUIPane* parent);
  ~VelUIPaneListViewFrame() override;

  unsigned int GetClassID() const override;

  // The same model again resets the view: items rebuilt, selection cleared, first row 0.
  void SetModel(VelUIListModel* model);
  VelUIListModel* GetModel() const;
  void SetNumberOfColumns(int count);
  // The column must be below the number of columns (std::out_of_range). Each takes ownership.
  void SetRenderer(int column, VelUIModelRenderer* renderer);
  void SetFilter(int column, VelUIModelFilter* filter);
  void SetComparator(int column, VelUIModelComparator* comparator);
  void SetMatcher(int column, VelUIModelMatcher* matcher);
  void SetColumnSubItemIndex(int column, int index);
  void SetSelector(VelUIListSelector* selector);
  VelUIListSelector* GetSelector() const { return mSelector.get(); }
  void SetTransferHandler(VelUIListModelTransferHandler* handler);
  void SetModelTransferHandler(VelUIModelTransferHandler* handler);
  void SetInnerDragAndDropEnabled(bool enabled);
  // Takes the factory, makes the info pane with it and deletes it.
  void SetInfoPaneFactory(VelUIPaneFactory* factory);
  void SetShowInfoPane(bool show);
  VelUIPane* GetInfoPane() const { return mInfoPane; }
  void SetHeader(VelUIPaneListHeader* header);
  void SetVerticalScrollBar(VelUIPaneScrollBar* bar);
  void SetHorizontalScrollBar(VelUIPaneScrollBar* bar);

  // Nested; the outermost resume updates once and reports a selection change once.
  void SuspendUpdating();
  void ResumeUpdating();
  void Update();

  VelUIListSelection* GetSelection() const { return mSelection.get(); }
  int GetRowHeight() const { return mRowHeight; }
  int GetFirstRow() const { return mFirstRow; }
  int GetHorizontalOffset() const { return mHorizontalOffset; }
  // The widest content of the column, measured on a scratch pane of its renderer.
  int GetDesiredColumnWidth(int column);
  // The model index of the row under a point in the frame's coordinates, -1 for none.
  int GetIndex(const VelSys::TemplatePoint<double>& point) const;
  // The model indices of the rows in display order.
  std::vector<int> GetDisplayOrder() const;
  // The cell panes of the cached rows (row, then logical column).
  const std::vector<std::vector<VelUIPane*>>& GetPaneCache() const { return mPaneCache; }
  void ScrollTo(int modelIndex);
  void ScrollToSelection();

  // Cells typed into. An editable cell is a string view that may be edited or a cell holding a
  // text field, a data entry or a combo box. Opens the item's cell of `column` (-1: its first
  // editable cell in the header's order) for typing, the row selected alone and shown; false
  // when that cell is not editable.
  bool EditCell(int modelIndex, int column = -1);
  // EditCell for a row just added: Escape in the opened cell while nothing is typed calls
  // `takeBack`, which is to remove the row, and the list keeps the keyboard (VelUINewRow).
  bool EditNewRow(int modelIndex, std::function<void()> takeBack);
  // Tab in a cell: commits the cell that holds `focused` and opens the next editable cell (the
  // previous one backwards), along the row and then on the next row. False when `focused` lies in
  // no cell of the frame or no editable cell lies that way: the focus then leaves the list as it
  // leaves any control. A text the cell refuses is put back, as leaving a field does.
  bool MoveCellEdit(VelUIPane* focused, bool forward) override;
  // Return in a cell commits that cell only: the row is selected alone and the list keeps the
  // keyboard, so that the next Return is the window's; a refused text keeps it in the field.
  bool TakeReturn(VelUIPane& field) override;
  // Escape in a cell takes back its typing (or the new untyped row) and nothing more.
  bool TakesEscape() const override { return true; }
  bool LeavesByTab() const override { return mCommittedByReturn; }
  // Tab into the list opens the current row's first cell typed into (Shift+Tab its last), the
  // first row's when none is current. A list whose rows are chosen more than typed into (the
  // step list) turns it off: it keeps the keyboard on its rows, and F2 opens the current cell.
  bool EnterByTab(bool forward) override;
  void SetTabOpensCell(bool opens) { mTabOpensCell = opens; }

  // Type-ahead: selects (with a selector) and shows the first row of the sort column not less
  // than the text; true when one was found.
  bool HandleKeyboardSearch(const Uni16String& text);
  // The model index at which an insertion at the point goes.
  int GetInsertionIndex(const VelSys::TemplatePoint<double>& point) const;
  int GetDropMode() const { return mDropMode; }
  int GetDropRow() const { return mDropRow; }

  void HandleEvent(VelUIEvent& event) override;
  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

protected:
  void DragStartSelf(VelUIDragStartParameter& parameter) override;
  void DragEndSelf(const VelUIDragEndParameter& parameter) override;
  bool DragEnterSelf(VelUIDragParameter& parameter) override;
  bool DragHoverSelf(VelUIDragParameter& parameter) override;
  void DragLeaveSelf() override;
  bool DropSelf(VelUIDropParameter& parameter) override;
  void GetStandardSizeSelf(unsigned int& width, unsigned int& height) const override;
  void UpdateGeometrySelf() override;
  void DrawSelf(const Rectangle& area) override;
  void DoClickActionSelf(const ClickActionParameters& parameters) override;
  void DoMouseButtonActionSelf(const MouseButtonActionParameters& parameters) override;
  void GainedFocusSelf() override;
  void LostFocusSelf() override;
  VelUIDrawingImage* MakeDragImageSelf(VelUIDrawingBase::OriginLocation origin) const override;
  bool UpdateMenuItemSelf(VelUIMenuItem& item) override;
  bool ExecuteMenuItemSelf(VelUIMenuItem& item) override;

private:
  struct Entry {
    VelUIModel* sortItem; // the item's sub-item for the sort column
    int modelIndex;
  };
  // What a drag over the frame would do at a point.
  struct DropTarget {
    int mode = 0; // 0 nothing, 1 insertion, 2 on a row
    int row = 0;  // the item index of the feedback
    VelUIModel* item = nullptr;
    int insertionIndex = 0;
  };

  bool HasModel() const { return mModelAdaptor != nullptr; }
  VelUIModel* SubItem(VelUIModel* item, int column) const;
  int SortColumn() const;
  bool SortInverted() const;
  void InvalidateItems() { mItems.clear(); }
  void UpdateItemCache();
  void ClearPaneCache();
  void ReservePaneCache(int rows);
  void ResetPaneModels();
  void ClearRow(std::size_t row);
  void PruneSelection();
  // Gives the frame the focus that a pane of its rows holds, unless that row goes on showing
  // its item among the `rowsShown` first.
  void ReclaimFocus(int rowsShown);
  int RowsPerPage() const;
  // Scrolls so that the item at the position is shown; answers whether the first row moved.
  bool ScrollRowIntoView(int position);
  int FindModelIndex(int modelIndex) const;
  int InsertionRow(double vertical) const;
  int RowAt(double vertical) const;
  bool HandleArrowKey(VelUIKeyboardEvent& event);
  // Opens the cell for typing; with `anyStop` a cell holding a control gives it the focus.
  bool OpenCell(int position, int column, bool anyStop = false);
  // Opens the first (`last`: the last) cell typed into of the row at the position.
  bool OpenRowCell(int position, bool last);
  // Selects the item alone (with a selector).
  void SelectOnly(int modelIndex);
  void HandleTypeAhead(VelUIKeyboardEvent& event);
  bool ChooseDropTarget(const VelUIDataObject& data, const VelSys::TemplatePoint<double>& point, DropTarget& target) const;
  void InvalidateInsertionBand();
  void ForgetModel();

  std::unique_ptr<ListModelAdaptor> mModelAdaptor;
  std::unique_ptr<VelUIListSelection> mSelection;
  std::unique_ptr<ListModelTransferHandlerAdaptor> mTransferAdaptor;
  std::unique_ptr<VelUIModelTransferHandler> mModelTransferHandler;
  std::vector<std::unique_ptr<VelUIModelRenderer>> mRenderers;
  std::vector<std::unique_ptr<VelUIModelComparator>> mComparators;
  std::vector<std::unique_ptr<VelUIModelMatcher>> mMatchers;
  std::vector<std::unique_ptr<VelUIModelFilter>> mFilters;
  std::unique_ptr<VelUIListSelector> mSelector;
  std::vector<int> mSubItemIndexes;
  VelUIPaneListHeader* mHeader = nullptr;
  VelUIPaneScrollBar* mHorizontalBar = nullptr;
  VelUIPaneScrollBar* mVerticalBar = nullptr;
  int mFirstRow = 0;
  int mHorizontalOffset = 0;
  int mDropMode = 0;
  int mDropRow = 0;
  // The model index that a plain click hit inside a selection of several rows: the release
  // selects only it unless a drag started in between. −1 for none.
  int mSelectOnRelease = -1;
  int mUpdateSuspension = 0;
  bool mPruneSelection = false;
  bool mReclaimFocus = true;
  bool mPanesHoldModels = true;
  bool mRenderCells = true;
  bool mMovingCellEdit = false;
  bool mTabOpensCell = true;
  bool mCommittedByReturn = false; // the keyboard came back to the list from a cell by Return
  VelUINewRow mNewRow;
  Uni16String mTypeAheadText;
  uint32_t mTypeAheadTime = 0;
  VelUIPane* mInfoPane = nullptr;
  bool mShowInfoPane = false;
  std::vector<std::vector<VelUIPane*>> mPaneCache;
  // The item each shown row of the cache showed at the last update; compared, never followed.
  std::vector<const VelUIModel*> mShownItems;
  std::vector<Entry> mItems;
  int mRowHeight = 0;
  bool mMeasuringRows = false;
};

} // namespace VelUI
