#pragma once
// The list control with rows and columns (class identifier 'lstv'): a scroll view whose
// viewport is a list view frame drawing the rows and whose header (hidden until
// SetShowHeader(true)) holds the column titles. Nearly everything is forwarded to the two.
#include "VelUI/Controls/VelUIPaneListHeader.h"
#include "VelUI/Controls/VelUIPaneListViewFrame.h"
#include "VelUI/Controls/VelUIPaneScrollView.h"

namespace VelUI {

class VelUIPaneListView : public VelUIPaneScrollView {
public:
  // 1 single selection, 2 the platform's multiple selection, anything else none.
  enum SelectionMode : int { kSelectionNone = 0, kSelectionSingle = 1, kSelectionMultiple = 2 };

  VelUIPaneListView(VelUIPane* parent, unsigned int id);
  ~VelUIPaneListView() override;

  unsigned int GetClassID() const override;

  VelUIPaneListHeader* GetListHeader() const { return mHeader; }
  VelUIPaneListViewFrame* GetFrame() const { return mFrame; }

  // The frame's part; strategies become the frame's.
  void SetNumberOfColumns(int count) { mFrame->SetNumberOfColumns(count); }
  void SetModel(VelUIListModel* model) { mFrame->SetModel(model); }
  void SetRenderer(int column, VelUIModelRenderer* renderer) { mFrame->SetRenderer(column, renderer); }
  void SetFilter(int column, VelUIModelFilter* filter) { mFrame->SetFilter(column, filter); }
  void SetComparator(int column, VelUIModelComparator* comparator) { mFrame->SetComparator(column, comparator); }
  void SetMatcher(int column, VelUIModelMatcher* matcher) { mFrame->SetMatcher(column, matcher); }
  void SetInfoPaneFactory(VelUIPaneFactory* factory) { mFrame->SetInfoPaneFactory(factory); }
  void SetShowInfoPane(bool show) { mFrame->SetShowInfoPane(show); }
  void SetColumnSubItemIndex(int column, int index) { mFrame->SetColumnSubItemIndex(column, index); }
  void SetSelector(VelUIListSelector* selector) { mFrame->SetSelector(selector); }
  VelUIListSelection* GetSelection() const { return mFrame->GetSelection(); }
  int GetRowHeight() const { return mFrame->GetRowHeight(); }
  void ScrollTo(int modelIndex) { mFrame->ScrollTo(modelIndex); }
  void ScrollToSelection() { mFrame->ScrollToSelection(); }
  void SuspendUpdating() { mFrame->SuspendUpdating(); }
  void ResumeUpdating() { mFrame->ResumeUpdating(); }
  void SetTransferHandler(VelUIListModelTransferHandler* handler) { mFrame->SetTransferHandler(handler); }
  void SetModelTransferHandler(VelUIModelTransferHandler* handler) { mFrame->SetModelTransferHandler(handler); }
  void SetInnerDragAndDropEnabled(bool enabled) { mFrame->SetInnerDragAndDropEnabled(enabled); }

  // The header's part.
  int GetNumberOfColumns() const { return mHeader->GetNumberOfColumns(); }
  void SetColumnName(int column, const Uni16String& text) { mHeader->SetColumnName(column, text); }
  void SetColumnWidth(int column, int width) { mHeader->SetColumnWidth(column, width); }
  void SetColumnMinimumWidth(int column, int width) { mHeader->SetColumnMinimumWidth(column, width); }
  void SetColumnProportion(int column, int proportion) { mHeader->SetColumnProportion(column, proportion); }
  void SetColumnVisible(int column, bool visible) { mHeader->SetColumnVisible(column, visible); }
  bool IsColumnVisible(int column) const { return mHeader->IsColumnVisible(column); }
  void SetColumnSelectable(int column, bool selectable) { mHeader->SetColumnSelectable(column, selectable); }
  void SetColumnHidable(int column, bool hidable) { mHeader->SetColumnHidable(column, hidable); }
  bool IsColumnHidable(int column) const { return mHeader->IsColumnHidable(column); }
  void MoveColumn(int column, int position) { mHeader->MoveColumn(column, position); }
  void SetColumnResizePolicy(int policy) { mHeader->SetResizePolicy(policy); }
  void SelectColumnHeader(int column) { mHeader->SelectColumn(column); }
  void SetSortInverted(bool inverted) { mHeader->SetSortInverted(inverted); }
  bool IsSortInverted() const { return mHeader->IsSortInverted(); }
  void SaveState(VelSys::PreferencesGroup& group) const { mHeader->SaveState(group); }
  void RestoreState(const VelSys::PreferencesGroup& group) { mHeader->RestoreState(group); }

  void SetShowHeader(bool show);
  bool IsShowingHeader() const { return mHeader->IsVisible(); }
  // Replaces the selector: mode 1 single, 2 multiple, others none; the selection stays.
  void SetSelectionMode(int mode);
  // The larger of the widest content and the title.
  int GetDesiredColumnWidth(int column);
  // The model index of the row under a point in the list view's coordinates; with `within`
  // the point must lie inside the frame (edges included).
  int GetIndex(const VelSys::TemplatePoint<double>& point, bool within) const;
  // The rows' theme: it sets the frame's theme identifier, not the list view's.
  void SetThemeID(unsigned int themeID, VelUITheme* theme) { mFrame->SetThemeID(themeID, theme); }

protected:
  void SetAcceptDropsSelf(bool accept) override;
  bool IsAcceptingDropsSelf() const override;

private:
  VelUIPaneListHeader* mHeader = nullptr;
  VelUIPaneListViewFrame* mFrame = nullptr;
};

} // namespace VelUI
