#pragma once
// The row of column titles above a list or tree view (class identifier 'lhea'). It owns the
// description of every column and their visual order; the platform half keeps, for the shown
// columns only, the widths, the sort order of each title and the selected (sort) column.
// Columns have a logical index (fixed when added), a visual index (left to right, hidden ones
// included) and a visible index (among the shown columns; the half knows only these).
// Changes are broadcast as 'lhch' with a ListHeaderParameter.
#include "VelSys/Broadcaster.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Preferences.h"
#include "VelUI/Controls/VelUIPaneListHeaderImp.h"
#include "VelUI/Core/VelUIPane.h"
#include <vector>

namespace VelUI {

// One column as the header keeps it.
class ColumnHeaderInfo {
public:
  ColumnHeaderInfo(const Uni16String& text, int minimumWidth, int standardWidth, bool selectable, bool hidable,
                   int proportion, bool visible)
      : mText(text), mMinimumWidth(minimumWidth), mStandardWidth(standardWidth), mProportion(proportion),
        mSelectable(selectable), mHidable(hidable), mVisible(visible)
  {
  }

  void SetText(const Uni16String& text) { mText = text; }
  const Uni16String& GetText() const { return mText; }
  void SetMinimumWidth(int width) { mMinimumWidth = width; }
  int GetMinimumWidth() const { return mMinimumWidth; }
  void SetStandardWidth(int width) { mStandardWidth = width; }
  int GetStandardWidth() const { return mStandardWidth; }
  void SetProportion(int proportion) { mProportion = proportion; }
  int GetProportion() const { return mProportion; }
  void SetSelectable(bool selectable) { mSelectable = selectable; }
  bool IsSelectable() const { return mSelectable; }
  void SetHidable(bool hidable) { mHidable = hidable; }
  bool IsHidable() const { return mHidable; }
  void SetVisible(bool visible) { mVisible = visible; }
  bool IsVisible() const { return mVisible; }
  // The larger of the minimum and the standard width: the floor of every width set.
  int GetEffectiveMinimumWidth() const { return mMinimumWidth > mStandardWidth ? mMinimumWidth : mStandardWidth; }

private:
  Uni16String mText;
  int mMinimumWidth;
  int mStandardWidth;
  int mProportion;
  bool mSelectable;
  bool mHidable;
  bool mVisible;
};

// The parameter of 'lhch'; it lives on the sender's stack for the broadcast.
class ListHeaderParameter {
public:
  enum Action : uint32_t { kGeometryChanged = 0, kSelectedColumnChanged = 1, kSortOrderChanged = 2 };
  explicit ListHeaderParameter(Action action) : mAction(action) {}
  Action GetAction() const { return mAction; }

private:
  Action mAction;
};

using ListHeaderBroadcastParameter = VelSys::BroadcastSingleParameter<const ListHeaderParameter*>;

inline constexpr unsigned int kListHeaderChangedMessage = VelSys::FourCC("lhch");

class VelUIPaneListHeader : public VelUIPane {
public:
  // Interactive: the user drags dividers. Proportional: widths follow the header's width and
  // neither drags nor SetColumnWidth change them. Any other value: only SetColumnWidth.
  enum ResizePolicy : int { kInteractive = 0, kProportional = 1 };

  VelUIPaneListHeader(VelUIPane* parent, unsigned int id);
  ~VelUIPaneListHeader() override;

  unsigned int GetClassID() const override;

  // Columns are only added at the end: `index` must be the number of columns (else -1).
  int InsertColumn(int index, const Uni16String& text, int width);
  // Removes every column; no notification.
  void Clear();
  int GetNumberOfColumns() const { return static_cast<int>(mColumns.size()); }

  // Out-of-range columns are ignored (getters answer empty, 10 or 0), except for the
  // proportion, which throws std::out_of_range.
  void SetColumnName(int column, const Uni16String& text);
  Uni16String GetColumnName(int column) const;
  void SetColumnMinimumWidth(int column, int width);
  int GetColumnMinimumWidth(int column) const;
  void SetColumnStandardWidth(int column, int width);
  int GetColumnStandardWidth(int column) const;
  void SetColumnWidth(int column, int width);
  // A hidden column answers its effective minimum.
  int GetColumnWidth(int column) const;
  // The width the title needs, as the half measures it.
  int GetDesiredColumnWidth(int column) const;
  void SetColumnProportion(int column, int proportion);
  int GetColumnProportion(int column) const;
  void SetColumnVisible(int column, bool show);
  bool IsColumnVisible(int column) const;
  void SetColumnSelectable(int column, bool selectable);
  bool IsColumnSelectable(int column) const;
  void SetColumnHidable(int column, bool hidable);
  bool IsColumnHidable(int column) const;
  // `position` is a visual position from 0 to the number of columns (the right end).
  void MoveColumn(int column, int position);

  int GetVisualIndex(int column) const;
  int GetLogicalIndex(int visual) const;
  int GetVisibleIndex(int column) const;
  // The shown column under a point in the header's coordinates, -1 for none.
  int GetLogicalIndex(const VelSys::TemplatePoint<int>& point) const;

  // The selected column is the sort column of the views; -1 for none.
  void SelectColumn(int column);
  int GetSelectedColumn() const;
  // The sort order of the selected column, or of column 0 when none is selected.
  void SetSortOrder(SortOrder order);
  SortOrder GetSortOrder() const;
  void SetSortInverted(bool inverted) { SetSortOrder(inverted ? kDescending : kAscending); }
  bool IsSortInverted() const { return GetSortOrder() == kDescending; }

  void SetResizePolicy(int policy) { mResizePolicy = policy; }
  int GetResizePolicy() const { return mResizePolicy; }

  void NotifyGeometryChanged() { Notify(ListHeaderParameter::kGeometryChanged); }
  void NotifySelectedColumnChanged() { Notify(ListHeaderParameter::kSelectedColumnChanged); }
  void NotifySortOrderChanged() { Notify(ListHeaderParameter::kSortOrderChanged); }

  // The group "Header" with one "Column Visual Index=<i>" group per visual position.
  void SaveState(VelSys::PreferencesGroup& group) const;
  void RestoreState(const VelSys::PreferencesGroup& group);

  VelUIPaneListHeaderImp* GetHeaderImp() const { return mHeaderImp; }

protected:
  void RestoreLayoutSelf() override;
  void SaveLayoutSelf() override;
  void GetStandardSizeSelf(unsigned int& width, unsigned int& height) const override;
  void UpdateGeometrySelf() override;
  void DoMouseButtonActionSelf(const MouseButtonActionParameters& parameters) override;
  void DoTrackMouseActionSelf(const TrackMouseActionParameters& parameters) override;

private:
  bool IsColumn(int column) const { return column >= 0 && column < GetNumberOfColumns(); }
  int SortTargetColumn() const;
  void Notify(ListHeaderParameter::Action action);
  // Gives the half's info of a shown column the effective minimum and a width at least that.
  void ApplyMinimum(int column);

  int mResizePolicy = kInteractive;
  std::vector<ColumnHeaderInfo> mColumns;
  std::vector<int> mVisualOrder;
  VelUIPaneListHeaderImp* mHeaderImp = nullptr; // the pane's own half
};

} // namespace VelUI
