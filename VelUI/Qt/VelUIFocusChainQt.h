#pragma once
// The keyboard focus order of a window as its reader meets the controls: Tab and Shift+Tab
// follow what the window shows, not the order in which the widgets were made.
#include <vector>

class QWidget;

namespace VelUI {

// The widgets of `window` that Tab stops at: shown, enabled, taking the focus by Tab. Each
// widget's children come row by row, top to bottom, left to right within a row, and a
// container's controls come before those of the next container; a stop's own inner widgets
// (the field of an editable popup) are part of the stop.
std::vector<QWidget*> GetTabChain(QWidget* window);

// Tab in a cell of a list: the list commits the cell and opens its next (previous) editable
// cell. Past the last (first) cell a list that leaves as one control gives the focus to the stop
// after (before) all of its own; Shift+Tab before a list's first cell never stops at the list
// itself. Answers false when the window's focus is in no list cell or the list has no cell that
// way, and the focus moves along the chain.
bool MoveFocusAmongListCells(QWidget* window, bool next);

// Moves the focus from the window's focus widget to the next (or previous) stop of its chain,
// round from the last to the first; answers false when the chain is empty. A list or tree that
// Tab enters (the list itself, or a field of its rows from outside) opens its current row's
// cell for typing (VelUIListCells::EnterByTab), or keeps the keyboard on its rows.
bool MoveFocusAlongTabChain(QWidget* window, bool next);

} // namespace VelUI
