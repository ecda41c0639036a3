#include "VelUI/Controls/VelUIListRows.h"
#include "VelUI/Controls/VelUIPaneComboBox.h"
#include "VelUI/Controls/VelUIPaneDataEntry.h"
#include "VelUI/Controls/VelUIPaneEditEntry.h"
#include "VelUI/Controls/VelUIPaneListHeader.h"
#include "VelUI/Controls/VelUIPaneStringView.h"
#include <memory>

namespace VelUI {

std::vector<int> ShownColumns(const VelUIPaneListHeader* header, int count)
{
  std::vector<int> columns;
  for (int visual = 0; header && visual < header->GetNumberOfColumns(); ++visual) {
    const int logical = header->GetLogicalIndex(visual);
    if (logical >= 0 && logical < count && header->IsColumnVisible(logical))
      columns.push_back(logical);
  }
  return columns;
}

bool FindCellHolding(const std::vector<std::vector<VelUIPane*>>& rows, const VelUIPane* focused, int& row, int& column)
{
  for (std::size_t cached = 0; cached < rows.size(); ++cached)
    for (std::size_t cell = 0; cell < rows[cached].size(); ++cell)
      if (IsPaneInside(focused, rows[cached][cell])) {
        row = static_cast<int>(cached);
        column = static_cast<int>(cell);
        return true;
      }
  return false;
}

std::vector<int> EditableColumns(const std::vector<VelUIPane*>& cells, const std::vector<int>& shown)
{
  std::vector<int> editable;
  for (const int column : shown)
    if (column >= 0 && column < static_cast<int>(cells.size()) && FindCellEditor(cells[static_cast<std::size_t>(column)]))
      editable.push_back(column);
  return editable;
}

VelUIPane* FindCellEditor(VelUIPane* cell)
{
  if (!cell || !cell->IsVisible() || !cell->IsEnabled())
    return nullptr;
  if (dynamic_cast<VelUICellEditor*>(cell))
    return cell;
  if (auto* view = dynamic_cast<VelUIPaneStringViewBase*>(cell))
    return view->IsEditable() ? view : nullptr;
  if (dynamic_cast<VelUIPaneEditEntry*>(cell) || dynamic_cast<VelUIPaneDataEntry*>(cell) ||
      dynamic_cast<VelUIPaneComboBox*>(cell))
    return cell;
  for (unsigned int index = 0; index < cell->GetNrSubPanes(); ++index)
    if (VelUIPane* editor = FindCellEditor(cell->GetSubPane(index)))
      return editor;
  return nullptr;
}

bool CommitCellTyping(const VelUIPane& list, VelUIPane& focused, bool& moving)
{
  const std::weak_ptr<const void> alive = list.GetLifeToken();
  moving = true;
  focused.CommitPendingEdit();
  if (alive.expired())
    return false;
  moving = false;
  return true;
}

void OpenCellEditor(VelUIPane& editor)
{
  if (auto* own = dynamic_cast<VelUICellEditor*>(&editor)) {
    own->OpenForTyping();
  } else if (auto* view = dynamic_cast<VelUIPaneStringViewBase*>(&editor)) {
    if (view->IsEditModeActive())
      view->Update(); // shows the editor and gives it the focus again
    else
      view->SetEditModeActive(true);
  } else {
    editor.SetFocus();
  }
}

} // namespace VelUI
