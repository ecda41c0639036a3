#pragma once
// The kind interface of a list header's platform half. The half knows only the shown columns,
// by visible index, and keeps for each its title, width, minimum width, whether a click may
// select it and the sort order its title shows, plus which column is selected.
#include "VelSys/Geometry.h"
#include "VelSys/Uni16String.h"
#include "VelUI/Core/VelUIInputParameters.h"

namespace VelUI {

class VelUIPane;
class VelUIPaneListHeader;

enum SortOrder : int { kDescending = 0, kAscending = 1 };

// One shown column as the platform half keeps it.
class ColumnHeaderImpInfo {
public:
  ColumnHeaderImpInfo(const Uni16String& text, int width, int minimumWidth, SortOrder sortOrder, bool selectable)
      : mText(text), mWidth(width), mMinimumWidth(minimumWidth), mSelectable(selectable), mSortOrder(sortOrder)
  {
  }

  void SetText(const Uni16String& text) { mText = text; }
  const Uni16String& GetText() const { return mText; }
  void SetWidth(int width) { mWidth = width; }
  int GetWidth() const { return mWidth; }
  void SetMinimumWidth(int width) { mMinimumWidth = width; }
  int GetMinimumWidth() const { return mMinimumWidth; }
  void SetSortOrder(SortOrder order) { mSortOrder = order; }
  SortOrder GetSortOrder() const { return mSortOrder; }
  void SetSelectable(bool selectable) { mSelectable = selectable; }
  bool IsSelectable() const { return mSelectable; }

private:
  Uni16String mText;
  int mWidth;
  int mMinimumWidth;
  bool mSelectable;
  SortOrder mSortOrder;
};

class VelUIPaneListHeaderImp {
public:
  explicit VelUIPaneListHeaderImp(VelUIPaneListHeader& header) : mHeader(header) {}
  virtual ~VelUIPaneListHeaderImp();

  virtual bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds) = 0;
  // Removes every column; none is selected afterwards.
  virtual void Clear() = 0;
  // Inserts before the visible index; the selected column keeps pointing at the same column.
  virtual void InsertColumn(int index, const ColumnHeaderImpInfo& info) = 0;
  // A selected column at or after the index moves down by one; removing the selected column
  // selects the one before it, or none.
  virtual void RemoveColumn(int index) = 0;
  // -1 for none; no callback.
  virtual void SelectColumn(int index) = 0;
  // Replaces the column's info and redraws.
  virtual void SetColumnInfo(int index, const ColumnHeaderImpInfo& info) = 0;
  virtual int GetSelectedColumn() const = 0;
  // Both throw std::out_of_range outside the columns.
  virtual ColumnHeaderImpInfo GetColumnInfo(int index) const = 0;
  virtual int GetStandardColumnWidth(int index) const = 0;
  // Clicks on titles (select, toggle the sort order) and divider drags; the base does nothing.
  virtual void DoMouseButtonAction(const MouseButtonActionParameters& parameters);
  virtual void DoTrackMouseAction(const TrackMouseActionParameters& parameters);

  VelUIPaneListHeader& GetHeader() const { return mHeader; }

protected:
  // What the half reports after it changed its own state (index: the visible index concerned).
  void OnSelectedColumnChanged(int index);
  void OnSortOrderChanged(int index);
  void OnGeometryChanged(int index);

private:
  VelUIPaneListHeader& mHeader;
};

} // namespace VelUI
