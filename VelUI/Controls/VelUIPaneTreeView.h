#pragma once
// The tree control (class identifier 'trev'): a scroll view whose viewport is a tree view
// frame drawing the rows and whose header (hidden until SetShowHeader(true)) holds the column
// titles. Nearly everything is forwarded to the two; the frame's 'trne' and 'trnc' are sent on
// from the tree view.
#include "VelUI/Controls/VelUIPaneListHeader.h"
#include "VelUI/Controls/VelUIPaneScrollView.h"
#include "VelUI/Controls/VelUIPaneTreeViewFrame.h"

namespace VelUI {

class VelUIPaneTreeView : public VelUIPaneScrollView {
public:
  // 1 one selected row at most, 2 several by the platform's rules, anything else none.
  enum SelectionMode : int { kSelectionNone = 0, kSelectionSingle = 1, kSelectionMultiple = 2 };

  VelUIPaneTreeView(VelUIPane* parent, unsigned int id);
  ~VelUIPaneTreeView() override;

  unsigned int GetClassID() const override;

  VelUIPaneListHeader* GetListHeader() const { return mHeader; }
  VelUIPaneTreeViewFrame* GetFrame() const { return mFrame; }

  // The frame's part; strategies become the frame's.
  void SetNumberOfColumns(int count) { mFrame->SetNumberOfColumns(count); }
  void SetModel(VelUITreeModel* model) { mFrame->SetModel(model); }
  void SetRenderer(int column, VelUIModelRenderer* renderer) { mFrame->SetRenderer(column, renderer); }
  void SetFilter(int column, VelUIModelFilter* filter) { mFrame->SetFilter(column, filter); }
  void SetComparator(int column, VelUIModelComparator* comparator) { mFrame->SetComparator(column, comparator); }
  void SetReverseComparator(int column, VelUIModelComparator* comparator)
  {
    mFrame->SetReverseComparator(column, comparator);
  }
  void SetColumnSubItemIndex(int column, int index) { mFrame->SetColumnSubItemIndex(column, index); }
  VelUITreeSelection* GetSelection() const { return mFrame->GetSelection(); }
  void SetSelector(VelUITreeSelector* selector) { mFrame->SetSelector(selector); }
  void SetInfoPaneFactory(VelUIPaneFactory* factory) { mFrame->SetInfoPaneFactory(factory); }
  void SetTransferHandler(VelUITreeModelTransferHandler* handler) { mFrame->SetTransferHandler(handler); }
  void SetModelTransferHandler(VelUIModelTransferHandler* handler) { mFrame->SetModelTransferHandler(handler); }
  void SetInnerDragAndDropEnabled(bool enabled) { mFrame->SetInnerDragAndDropEnabled(enabled); }
  void SetGrouper(VelUIModelGrouper* grouper) { mFrame->SetGrouper(grouper); }
  void SetThemeProvider(VelUIThemeProvider* provider) { mFrame->SetThemeProvider(provider); }
  void SetShowDisclosureButtons(bool show) { mFrame->SetShowDisclosureButtons(show); }
  void SetShowRoot(bool show) { mFrame->SetShowRoot(show); }
  bool IsShowingRoot() const { return mFrame->IsShowingRoot(); }
  void SetRootPath(const VelUITreePath& path) { mFrame->SetRootPath(path); }
  const VelUITreePath& GetRootPath() const { return mFrame->GetRootPath(); }
  void SetTreeColumnIndex(int column) { mFrame->SetTreeColumnIndex(column); }
  int GetTreeColumnIndex() const { return mFrame->GetTreeColumnIndex(); }
  void SetIndentation(int pixels) { mFrame->SetIndentation(pixels); }
  int GetRowHeight() const { return mFrame->GetRowHeight(); }
  void SetExpanded(const VelUITreePath& path, bool expand) { mFrame->SetExpanded(path, expand); }
  bool IsExpanded(const VelUITreePath& path) const { return mFrame->IsExpanded(path); }
  void ScrollTo(const VelUITreePath& path) { mFrame->ScrollTo(path); }
  void ScrollToSelection() { mFrame->ScrollToSelection(); }
  void SuspendUpdating() { mFrame->SuspendUpdating(); }
  void ResumeUpdating() { mFrame->ResumeUpdating(); }

  // The header's part.
  int GetNumberOfColumns() const { return mHeader->GetNumberOfColumns(); }
  void SetSortInverted(bool inverted) { mHeader->SetSortInverted(inverted); }
  bool IsSortInverted() const { return mHeader->IsSortInverted(); }
  void SelectColumnHeader(int column) { mHeader->SelectColumn(column); }
  void SetColumnName(int column, const Uni16String& text) { mHeader->SetColumnName(column, text); }
  void SetColumnWidth(int column, int width) { mHeader->SetColumnWidth(column, width); }
  void SetColumnMinimumWidth(int column, int width) { mHeader->SetColumnMinimumWidth(column, width); }
  void SetColumnProportion(int column, int proportion) { mHeader->SetColumnProportion(column, proportion); }
  void SetColumnVisible(int column, bool visible) { mHeader->SetColumnVisible(column, visible); }
  void SetColumnHidable(int column, bool hidable) { mHeader->SetColumnHidable(column, hidable); }
  void SetColumnSelectable(int column, bool selectable) { mHeader->SetColumnSelectable(column, selectable); }
  bool IsColumnVisible(int column) const { return mHeader->IsColumnVisible(column); }
  bool IsColumnHidable(int column) const { return mHeader->IsColumnHidable(column); }
  int GetColumnWidth(int column) const { return mHeader->GetColumnWidth(column); }
  void MoveColumn(int column, int position) { mHeader->MoveColumn(column, position); }
  void SetColumnResizePolicy(int policy) { mHeader->SetResizePolicy(policy); }
  // The header's column state only; expansion and selection are not kept.
  void SaveState(VelSys::PreferencesGroup& group) const { mHeader->SaveState(group); }
  void RestoreState(const VelSys::PreferencesGroup& group) { mHeader->RestoreState(group); }

  void SetShowHeader(bool show);
  bool IsShowingHeader() const { return mHeader->IsVisible(); }
  // Replaces the selector: mode 1 single, 2 multiple, others none; the selection stays.
  void SetSelectionMode(int mode);
  // The larger of the widest content and the title.
  int GetDesiredColumnWidth(int column);
  // The path of the row under a point in the tree view's coordinates; with `clip` the point
  // must lie inside the frame (edges included).
  VelUITreePath GetPath(const VelSys::TemplatePoint<double>& point, bool clip) const;

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

protected:
  void SetAcceptDropsSelf(bool accept) override;
  bool IsAcceptingDropsSelf() const override;

private:
  VelUIPaneListHeader* mHeader = nullptr;
  VelUIPaneTreeViewFrame* mFrame = nullptr;
};

// Opens the node at the path and each of its ancestors below the root; nothing is scrolled.
void RevealItem(VelUIPaneTreeView* view, const VelUITreePath& path);

} // namespace VelUI
