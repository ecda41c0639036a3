#pragma once
// Small rules shared by the views that recycle a few row panes over many items.
#include "VelUI/Core/VelUIPane.h"
#include <functional>
#include <memory>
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
  // Return that the cell's `field` accepted: true when the list takes the key (the cell
  // committed only), false when it goes on to the window (a dialog's default button).
  virtual bool TakeReturn(VelUIPane& field)
  {
    (void)field;
    return false;
  }
  // Escape in a cell's field, after the field took back its typing (if any): true when the list
  // takes the key, so that it never reaches the window (a dialog's Cancel, closing the window).
  virtual bool TakesEscape() const { return false; }
  // Whether Tab (Shift+Tab) while the list itself has the keyboard leaves it as one control: true
  // after Return committed a cell and left the keyboard on the list, until it loses it.
  virtual bool LeavesByTab() const { return false; }
  // The keyboard came to the list itself by Tab (Shift+Tab): opens the first (last) cell typed
  // into of the current row, else of the first row. False when none opens: the list keeps the
  // keyboard, its focus drawn, and the arrows move its current row.
  virtual bool EnterByTab(bool forward)
  {
    (void)forward;
    return false;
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
// The pane of `cell` that Tab stops at, or null: its editor (FindCellEditor), else the first
// control inside it that Tab reaches (a check box, a button), shown and enabled. Tab walks a
// row's stops in the header's order before the next row's, as the row shows them.
VelUIPane* FindCellStop(VelUIPane* cell);
// The columns of `shown` whose cell in `cells` (by logical column) has a stop.
std::vector<int> StopColumns(const std::vector<VelUIPane*>& cells, const std::vector<int>& shown);
// Commits the typing of the cell that holds `focused`, `moving` set meanwhile (a cell whose
// accepted text hides its field moves the focus on by itself); false when `list` went with it.
bool CommitCellTyping(const VelUIPane& list, VelUIPane& focused, bool& moving);
// Opens the editor (or stop) found so: a string view enters its edit mode, another takes the focus.
void OpenCellEditor(VelUIPane& editor);
// Return or keypad Enter that `field` accepted: asks the list holding it whether it takes the
// key (VelUIListCells::TakeReturn); true when it does, and the key goes no further.
bool ListTakesReturn(VelUIPane& field);
// Escape that `field` heard: whether a list holding it takes the key (VelUIListCells::TakesEscape).
bool ListTakesEscape(const VelUIPane& field);
// After a cell's in-place field hid itself on Return or Escape, which makes the window move the
// keyboard on: it goes back to the list that holds `field` (a VelUIListCells), if it left it.
void KeepKeyboardInList(const VelUIPane& field);
// Whether the last accept of `field` (an edit entry or a combo box) refused its text.
bool RefusedItsText(const VelUIPane& field);

// The row that "+" has just added and opened for typing. Escape in its field while nothing is
// typed takes the row back (the owner's `takeBack`) and gives the list the keyboard; the
// field's first accept (Return, Tab, the focus leaving it) keeps the row.
class VelUINewRow {
public:
  VelUINewRow() = default;
  VelUINewRow(const VelUINewRow&) = delete;
  VelUINewRow& operator=(const VelUINewRow&) = delete;
  ~VelUINewRow() { Forget(); }

  // Watches the focused field, when it lies inside `list` (which hears its messages).
  void Watch(VelUIPane& list, std::function<void()> takeBack);
  // A message `list` heard; true when it came from the watched field. The Escape that takes the
  // row back is taken (VelUICancel::taken), where the window would take it for its Cancel.
  bool Hear(const VelSys::Broadcaster* sender, unsigned long message, VelSys::BroadcastParameter* parameter);
  void Forget();

private:
  VelUIPane* mList = nullptr;
  VelUIPane* mField = nullptr;
  std::weak_ptr<const void> mFieldAlive;
  std::function<void()> mTakeBack;
};

} // namespace VelUI
