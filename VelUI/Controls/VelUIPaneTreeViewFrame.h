#pragma once
// The pane that shows the rows of a tree model inside a tree view (class identifier 'tref',
// theme 'itms'). It keeps the shown items (the pre-order of the shown sub-tree, each level
// filtered, sorted and grouped; one entry per row), the expanded paths, and a cache of row
// panes only as large as the rows that fit; it exchanges its two scroll positions (first row,
// horizontal offset) with the scroll view's bars and ends every change in one Update. Clicks
// and arrow keys go to its selector, disclosure buttons and the left and right arrows open and
// close nodes, and drags move or copy the selected rows. Tab in a cell typed into walks the
// shown rows' cells in display order. It owns every strategy handed to it; it does not own the
// model.
#include "VelUI/Controls/VelUIListRows.h"
#include "VelUI/Controls/VelUIPaneDisclosureButton.h"
#include "VelUI/Controls/VelUIPaneFactory.h"
#include "VelUI/Core/VelUIPaneContaining.h"
#include "VelUI/Models/VelUICompositeModel.h"
#include "VelUI/Models/VelUIThemeProvider.h"
#include "VelUI/Models/VelUITreeModel.h"
#include "VelUI/Models/VelUITreeModelTransferHandler.h"
#include "VelUI/Models/VelUITreePath.h"
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace VelUI {

class VelUIKeyboardEvent;
class VelUIModelComparator;
class VelUIModelFilter;
class VelUIModelGrouper;
class VelUIModelRenderer;
class VelUIModelTransferHandler;
class VelUIMutableTreeModel;
class VelUIPaneListHeader;
class VelUIPaneScrollBar;
class VelUIPaneTreeViewFrame;
class VelUITreeSelection;
class VelUITreeSelector;

// 'trne' after a node was opened, 'trnc' after it was closed; the parameter holds its path.
inline constexpr unsigned long kTreeNodeExpandedMessage = VelSys::FourCC("trne");
inline constexpr unsigned long kTreeNodeCollapsedMessage = VelSys::FourCC("trnc");
using TreePathParameter = VelSys::BroadcastSingleParameter<VelUITreePath>;

// The tree model as the frame reads it: when the model is composite its sub-items, else the
// item itself is its only sub-item. It never broadcasts; the frame listens to the model.
class TreeModelAdaptor : public VelUITreeModel, public VelUICompositeModel {
public:
  explicit TreeModelAdaptor(VelUITreeModel* model);

  VelUITreeModel* GetModel() const { return mModel; }
  // Null when the model cannot be changed.
  VelUIMutableTreeModel* GetMutableModel() const;

  VelUIModel* GetRootItem() const override { return mModel->GetRootItem(); }
  int GetNumberOfChildren(VelUIModel* item) const override { return mModel->GetNumberOfChildren(item); }
  VelUIModel* GetChildItem(VelUIModel* item, int index) const override { return mModel->GetChildItem(item, index); }
  bool IsLeaf(VelUIModel* item) const override { return mModel->IsLeaf(item); }
  int GetNumberOfSubItems() const override { return mComposite ? mComposite->GetNumberOfSubItems() : 1; }
  VelUIModel* GetSubItem(VelUIModel* item, int index) const override;

private:
  VelUITreeModel* mModel;
  VelUICompositeModel* mComposite;
};

// 'itms' for every row.
class ListThemeProvider : public VelUIThemeProvider {
public:
  unsigned int GetThemeID(const VelUIModel& model) const override;
};

// The disclosure button of a row's tree column; it knows the path of its row.
class TreeDisclosureButton : public VelUIPaneDisclosureButton {
public:
  explicit TreeDisclosureButton(VelUIPane* parent) : VelUIPaneDisclosureButton(parent, 0) {}
  void SetPath(const VelUITreePath& path) { mPath = path; }
  const VelUITreePath& GetPath() const { return mPath; }

private:
  VelUITreePath mPath;
};

// Between the frame and the application's tree transfer handler: adds inner drag and drop, by
// which the selected rows move inside the same frame, the drag carrying the frame's address.
// The model handed to it is the frame's tree model itself.
class TreeModelTransferHandlerAdaptor : public VelUITreeModelTransferHandler {
public:
  explicit TreeModelTransferHandlerAdaptor(VelUIPaneTreeViewFrame* frame) : mFrame(frame) {}
  ~TreeModelTransferHandlerAdaptor() override;

  void SetTransferHandler(VelUITreeModelTransferHandler* handler);
  VelUITreeModelTransferHandler* GetTransferHandler() const { return mHandler.get(); }
  void SetInnerDragAndDropEnabled(bool enabled) { mInner = enabled; }
  bool IsInnerDragAndDropEnabled() const { return mInner; }

  bool CanCreateData(const VelUITreeModel& model, const VelUITreeSelection& selection) const override;
  VelUIDataObject* CreateData(const VelUITreeModel& model, const VelUITreeSelection& selection) const override;
  TransferAction GetAllowedActions() const override;
  bool CanAcceptData(const VelUITreeModel& model, const VelUIDataObject& data, const VelUITreePath& path) const override;
  void AcceptData(VelUITreeModel& model, const VelUIDataObject& data, const VelUITreePath& path,
                  TransferAction action) override;
  TransferAction GetSupportedActions(const VelUITreeModel& model, const VelUIDataObject& data,
                                     const VelUITreePath& path) const override;

  // Inner drag and drop is on and the data carries this adaptor's frame.
  bool IsInnerDrag(const VelUIDataObject& data) const;

private:
  void MoveSelection(VelUITreeModel& model, VelUIMutableTreeModel& mutableModel, const VelUITreePath& path);

  std::unique_ptr<VelUITreeModelTransferHandler> mHandler;
  VelUIPaneTreeViewFrame* mFrame;
  bool mInner = false;
};

class VelUIPaneTreeViewFrame : public VelUIPaneContaining, public VelUIListCells {
public:
  // One row of the view.
  struct ItemEntry {
    ItemEntry(VelUIModel* item, const VelUITreePath& itemPath, bool isGrouped)
        : model(item), path(itemPath), grouped(isGrouped)
    {
    }
    VelUIModel* model;
    VelUITreePath path;          // from the model's root, not from the root path
    bool grouped;                // in a group of two or more siblings
    bool groupLeader = false;    // the group's first member
    bool groupOfLeaves = true;   // for a leader: every member is a leaf
  };

  explicit VelUIPaneTreeViewFrame(VelUIPane* parent);
  ~VelUIPaneTreeViewFrame() override;

  unsigned int GetClassID() const override;

  // The same model again resets the view: expansion and selection cleared, first row 0.
  void SetModel(VelUITreeModel* model);
  VelUITreeModel* GetModel() const;
  void SetNumberOfColumns(int count);
  int GetNumberOfColumns() const { return static_cast<int>(mRenderers.size()); }
  // The column must be below the number of columns (std::out_of_range). Each takes ownership.
  void SetRenderer(int column, VelUIModelRenderer* renderer);
  void SetFilter(int column, VelUIModelFilter* filter);
  void SetComparator(int column, VelUIModelComparator* comparator);
  void SetReverseComparator(int column, VelUIModelComparator* comparator);
  void SetColumnSubItemIndex(int column, int index);
  void SetSelector(VelUITreeSelector* selector);
  VelUITreeSelector* GetSelector() const { return mSelector.get(); }
  void SetGrouper(VelUIModelGrouper* grouper);
  VelUIModelGrouper* GetGrouper() const { return mGrouper.get(); }
  void SetThemeProvider(VelUIThemeProvider* provider);
  void SetTransferHandler(VelUITreeModelTransferHandler* handler);
  void SetModelTransferHandler(VelUIModelTransferHandler* handler);
  void SetInnerDragAndDropEnabled(bool enabled);
  // Takes the factory, makes the info pane with it and deletes it.
  void SetInfoPaneFactory(VelUIPaneFactory* factory);
  VelUIPane* GetInfoPane() const { return mInfoPane; }
  void SetShowRoot(bool show);
  bool IsShowingRoot() const { return mShowRoot; }
  void SetRootPath(const VelUITreePath& path);
  const VelUITreePath& GetRootPath() const { return mRootPath; }
  void SetTreeColumnIndex(int column);
  int GetTreeColumnIndex() const { return mTreeColumn; }
  void SetIndentation(int pixels) { mIndentation = pixels; }
  int GetIndentation() const { return mIndentation; }
  // Stored only: the buttons follow the items whatever it holds.
  void SetShowDisclosureButtons(bool show);
  bool IsShowingDisclosureButtons() const { return mShowDisclosureButtons; }
  void SetHeader(VelUIPaneListHeader* header);
  void SetVerticalScrollBar(VelUIPaneScrollBar* bar);
  void SetHorizontalScrollBar(VelUIPaneScrollBar* bar);

  // Nested; the outermost resume updates once and reports a selection change once.
  void SuspendUpdating();
  void ResumeUpdating();
  void Update();

  VelUITreeSelection* GetSelection() const { return mSelection.get(); }
  int GetRowHeight() const { return mRowHeight; }
  int GetFirstRow() const { return mFirstRow; }
  int GetHorizontalOffset() const { return mHorizontalOffset; }
  // The widest content of the column, measured on a scratch pane of its renderer.
  int GetDesiredColumnWidth(int column);
  // The path of the row under a point in the frame's coordinates; invalid for none.
  VelUITreePath GetPath(const VelSys::TemplatePoint<double>& point) const;
  // The rows (valid after an update).
  const std::vector<ItemEntry>& GetItems() const { return mItems; }
  // The paths of the rows in display order.
  std::vector<VelUITreePath> GetRowPaths() const;
  // The renderer panes of the cached rows (row, then logical column) and their buttons.
  const std::vector<std::vector<VelUIPane*>>& GetPaneCache() const { return mPaneCache; }
  TreeDisclosureButton* GetDisclosureButton(int row) const;
  VelUIPane* GetRowPane(int row) const;
  void ScrollTo(const VelUITreePath& path);
  void ScrollToSelection();
  // Selects the shown row of `path`, scrolls it into view and opens its cell of `column` (the
  // first cell typed into for -1) for typing; false when the row shows no such cell.
  bool EditCell(const VelUITreePath& path, int column = -1);
  // EditCell for a row just added: Escape in the opened cell while nothing is typed calls
  // `takeBack`, which is to remove the row, and the tree keeps the keyboard (VelUINewRow).
  bool EditNewRow(const VelUITreePath& path, std::function<void()> takeBack);
  // Escape in a cell takes back its typing (or the new untyped row) and nothing more.
  bool TakesEscape() const override { return true; }
  bool MoveCellEdit(VelUIPane* focused, bool forward) override;
  // Tab into the tree opens the current row's first cell typed into (Shift+Tab its last), the
  // first row's when none is current.
  bool EnterByTab(bool forward) override;

  // Opens or closes a node with its group; 'trne' or 'trnc' per path of the group.
  void SetExpanded(const VelUITreePath& path, bool expand);
  bool IsExpanded(const VelUITreePath& path) const { return mExpandedPaths.count(path) != 0; }
  const std::set<VelUITreePath>& GetExpandedPaths() const { return mExpandedPaths; }

  // The insertion path (a node and a child index in it) for a point in the frame's
  // coordinates; invalid where nothing can be inserted.
  VelUITreePath GetInsertionPath(const VelSys::TemplatePoint<double>& point) const;
  int GetDropMode() const { return mDropMode; }
  int GetDropRow() const { return mDropRow; }
  int GetDropDepth() const { return mDropDepth; }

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
  void GainedFocusSelf() override;
  void LostFocusSelf() override;
  VelUIDrawingImage* MakeDragImageSelf(VelUIDrawingBase::OriginLocation origin) const override;
  bool UpdateMenuItemSelf(VelUIMenuItem& item) override;
  bool ExecuteMenuItemSelf(VelUIMenuItem& item) override;

private:
  // What a drag would do at a point: 0 nothing, 1 insert at `path`, 2 drop onto `item`.
  struct DropChoice {
    int mode = 0;
    int row = 0;
    VelUIModel* item = nullptr;
    VelUITreePath path;
  };
  enum class DropPhase { kTrack, kDrop };

  bool HasModel() const { return mModelAdaptor != nullptr; }
  bool CanSelect() const;
  VelUIModel* SubItem(VelUIModel* item, int column) const;
  int SortColumn() const;
  bool SortInverted() const;
  int RowLevel(const VelUITreePath& path) const;
  int TreeColumnLeft() const;
  void InvalidateItems() { mItems.clear(); }
  void UpdateItemCache();
  void SortChildren(std::vector<ItemEntry>& children) const;
  void GroupChildren(std::vector<ItemEntry>& children) const;
  void SettlePendingPaths();
  void UpdateDisclosureButton(TreeDisclosureButton& button, const ItemEntry& entry);
  void ClearPaneCache();
  void ReservePaneCache(int rows);
  void ResetPaneModels();
  void ClearRow(std::size_t row);
  void PruneSelection();
  int RowsPerPage() const;
  int FindRow(const VelUITreePath& path) const;
  // The logical columns of the cached row that Tab stops at (typed into, or with `anyStop`
  // holding a control too), in display order.
  std::vector<int> EditableColumns(int row, bool anyStop = false) const;
  // As EditCell for the row at `position`; the last cell for `last` and column -1. With
  // `anyStop` a cell holding a control counts, and the control takes the focus.
  bool OpenCell(int position, int column, bool last = false, bool anyStop = false);
  void HandleTreeModelChange(const TreeModelUpdateEvent& event);
  bool HandleArrowKey(VelUIKeyboardEvent& event);
  int GapAt(double vertical) const;
  bool Accepted(const VelUIDataObject& data, const VelUITreePath& path) const;
  DropChoice ChooseDrop(const VelUIDataObject& data, const VelSys::TemplatePoint<double>& point,
                        TransferAction allowed, DropPhase phase) const;
  bool TrackDrag(VelUIDragParameter& parameter, bool hover);
  void InvalidateInsertionStrip();
  void ForgetModel();

  std::unique_ptr<TreeModelAdaptor> mModelAdaptor;
  std::vector<std::unique_ptr<VelUIModelRenderer>> mRenderers;
  std::vector<std::unique_ptr<VelUIModelFilter>> mFilters;
  std::vector<std::unique_ptr<VelUIModelComparator>> mComparators;
  std::vector<std::unique_ptr<VelUIModelComparator>> mReverseComparators;
  std::unique_ptr<VelUITreeSelector> mSelector;
  std::unique_ptr<VelUITreeSelection> mSelection;
  std::unique_ptr<TreeModelTransferHandlerAdaptor> mTransferAdaptor;
  std::unique_ptr<VelUIModelTransferHandler> mModelTransferHandler;
  std::unique_ptr<VelUIModelGrouper> mGrouper;
  std::unique_ptr<VelUIThemeProvider> mThemeProvider;
  std::vector<int> mSubItemIndexes;
  VelUITreePath mRootPath;
  bool mShowDisclosureButtons = false;
  bool mShowRoot = true;
  int mIndentation = 19;
  VelUIPaneListHeader* mHeader = nullptr;
  VelUIPaneScrollBar* mHorizontalBar = nullptr;
  VelUIPaneScrollBar* mVerticalBar = nullptr;
  int mFirstRow = 0;
  int mHorizontalOffset = 0;
  int mTreeColumn = 0;
  std::set<VelUITreePath> mExpandedPaths;
  std::vector<VelUITreePath> mPendingPaths;
  int mDropMode = 0;
  int mDropRow = 0;
  int mDropDepth = 0;
  int mUpdateSuspension = 0;
  bool mPruneSelection = false;
  bool mReclaimFocus = true;
  bool mPanesHoldModels = true;
  bool mRenderCells = true;
  VelUIPane* mInfoPane = nullptr;
  std::vector<std::vector<VelUIPane*>> mPaneCache;
  std::vector<VelUIPane*> mRowPanes;
  std::vector<TreeDisclosureButton*> mButtons;
  std::vector<ItemEntry> mItems;
  int mRowHeight = 0;
  bool mMeasuringRows = false;
  bool mMovingCellEdit = false;
  VelUINewRow mNewRow;
};

} // namespace VelUI
