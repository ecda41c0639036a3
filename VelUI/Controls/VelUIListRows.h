#pragma once
// Small rules shared by the views that recycle a few row panes over many items.
#include "VelUI/Core/VelUIPane.h"
#include <vector>

namespace VelUI {

class VelUIPaneListHeader;

// The first row to show so that the row at `position` is in view, `page` (at least 1) rows
// being fully shown from `first`: unchanged when it is, else the row becomes the top or the
// bottom row.
inline int FirstRowShowing(int position, int first, int page)
{
  if (position < first)
    return position;
  if (position > first + page - 1)
    return position - page + 1;
  return first;
}

// Whether `pane` is `ancestor` or lies inside it.
inline bool IsPaneInside(const VelUIPane* pane, const VelUIPane* ancestor)
{
  for (; pane; pane = pane->GetParent())
    if (pane == ancestor)
      return true;
  return false;
}

// A list whose recycled rows hold cells typed into: Tab in such a cell walks the list's cells
// (the window asks the list first, VelUIFocusChainQt).
class VelUIListCells {
public:
  // Commits the cell that holds `focused` and opens the next (previous) cell typed into. False
  // when `focused` lies in no such cell or no cell lies that way.
  virtual bool MoveCellEdit(VelUIPane* focused, bool forward) = 0;
  // The pane whose controls Tab past the last (before the first) cell leaves all at once, when
  // `focused` lies in a cell; null: the focus goes on along the window's chain from the cell.
  virtual VelUIPane* GetPaneLeftPastTheCells(const VelUIPane* focused) const
  {
    (void)focused;
    return nullptr;
  }

protected:
  ~VelUIListCells() = default;
};

// A cell's view that shows its field only while typed into, as a click while its row is
// selected opens it.
class VelUICellEditor {
public:
  // Shows the field and gives it the focus.
  virtual void OpenForTyping() = 0;

protected:
  ~VelUICellEditor() = default;
};

// The logical columns `header` shows, in display order, below `count`.
std::vector<int> ShownColumns(const VelUIPaneListHeader* header, int count);
// Of the cached row panes `rows` (row, then logical column), the row and column of the cell that
// holds `focused`; false when none does.
bool FindCellHolding(const std::vector<std::vector<VelUIPane*>>& rows, const VelUIPane* focused, int& row, int& column);
// The columns of `shown` whose cell in `cells` (by logical column) takes typing.
std::vector<int> EditableColumns(const std::vector<VelUIPane*>& cells, const std::vector<int>& shown);
// The pane of `cell` that takes typing, or null: a cell editor, an editable string view, a text
// field, a data entry or a combo box, itself or the first one inside it, shown and enabled.
VelUIPane* FindCellEditor(VelUIPane* cell);
// Commits the typing of the cell that holds `focused`, `moving` set meanwhile (a cell whose
// accepted text hides its field moves the focus on by itself); false when `list` went with it.
bool CommitCellTyping(const VelUIPane& list, VelUIPane& focused, bool& moving);
// Opens the editor found so for typing: a string view enters its edit mode, another takes the focus.
void OpenCellEditor(VelUIPane& editor);

} // namespace VelUI
