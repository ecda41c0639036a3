#include "VelUI/Controls/VelUIListRows.h"
#include "VelUI/Controls/VelUIPaneComboBox.h"
#include "VelUI/Controls/VelUIPaneDataEntry.h"
#include "VelUI/Controls/VelUIPaneEditEntry.h"
#include "VelUI/Controls/VelUIPaneListHeader.h"
#include "VelUI/Controls/VelUIPaneStringView.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUIPaneImp.h"
#include "VelSys/FourCharCode.h"
#include <memory>
#include <utility>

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

namespace {

// The shown columns whose cell `find` finds a pane in.
std::vector<int> ColumnsWith(const std::vector<VelUIPane*>& cells, const std::vector<int>& shown,
                             VelUIPane* (*find)(VelUIPane*))
{
  std::vector<int> found;
  for (const int column : shown)
    if (column >= 0 && column < static_cast<int>(cells.size()) && find(cells[static_cast<std::size_t>(column)]))
      found.push_back(column);
  return found;
}

} // namespace

std::vector<int> EditableColumns(const std::vector<VelUIPane*>& cells, const std::vector<int>& shown)
{
  return ColumnsWith(cells, shown, &FindCellEditor);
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

namespace {

VelUIPane* FindCellControl(VelUIPane* pane)
{
  if (!pane || !pane->IsVisible() || !pane->IsEnabled())
    return nullptr;
  if (const VelUIPaneImp* half = GetPaneImp(*pane); half && half->TakesTabFocus())
    return pane;
  for (unsigned int index = 0; index < pane->GetNrSubPanes(); ++index)
    if (VelUIPane* control = FindCellControl(pane->GetSubPane(index)))
      return control;
  return nullptr;
}

} // namespace

VelUIPane* FindCellStop(VelUIPane* cell)
{
  if (VelUIPane* editor = FindCellEditor(cell))
    return editor;
  return FindCellControl(cell);
}

std::vector<int> StopColumns(const std::vector<VelUIPane*>& cells, const std::vector<int>& shown)
{
  return ColumnsWith(cells, shown, &FindCellStop);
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

bool ListTakesReturn(VelUIPane& field)
{
  for (VelUIPane* list = field.GetParent(); list; list = list->GetParent())
    if (auto* cells = dynamic_cast<VelUIListCells*>(list))
      return cells->TakeReturn(field);
  return false;
}

bool ListTakesEscape(const VelUIPane& field)
{
  for (const VelUIPane* list = field.GetParent(); list; list = list->GetParent())
    if (const auto* cells = dynamic_cast<const VelUIListCells*>(list))
      return cells->TakesEscape();
  return false;
}

void KeepKeyboardInList(const VelUIPane& field)
{
  for (VelUIPane* list = field.GetParent(); list && gApplication; list = list->GetParent())
    if (dynamic_cast<VelUIListCells*>(list)) {
      if (!IsPaneInside(gApplication->GetFocusedPane(), list))
        list->SetFocus();
      return;
    }
}

bool RefusedItsText(const VelUIPane& field)
{
  if (const auto* entry = dynamic_cast<const VelUIPaneEditEntry*>(&field))
    return entry->GetLastAccept() == VelUIEditBinding::Accepted::kRefused;
  if (const auto* combo = dynamic_cast<const VelUIPaneComboBox*>(&field))
    return combo->GetLastAccept() == VelUIEditBinding::Accepted::kRefused;
  return false;
}

void VelUINewRow::Watch(VelUIPane& list, std::function<void()> takeBack)
{
  Forget();
  VelUIPane* focused = gApplication ? gApplication->GetFocusedPane() : nullptr;
  if (!focused || focused == &list || !IsPaneInside(focused, &list))
    return;
  mList = &list;
  mField = focused;
  mFieldAlive = focused->GetLifeToken();
  mTakeBack = std::move(takeBack);
  mField->AddListener(mList);
}

bool VelUINewRow::Hear(const VelSys::Broadcaster* sender, unsigned long message, VelSys::BroadcastParameter* parameter)
{
  if (!mField || sender != static_cast<const VelSys::Broadcaster*>(mField))
    return false;
  if (message == VelSys::FourCC("vala")) {
    // The row is kept once its field wrote a text or another pane took the keyboard from it.
    const auto* entry = dynamic_cast<const VelUIPaneEditEntry*>(mField);
    const VelUIPane* focused = gApplication ? gApplication->GetFocusedPane() : nullptr;
    if (!entry || entry->GetLastAccept() != VelUIEditBinding::Accepted::kNothing || (focused && focused != mField))
      Forget();
  } else if (message == VelSys::FourCC("valc")) {
    auto* cancelled = dynamic_cast<VelUICancelParameter*>(parameter);
    // Typing taken back leaves the row as "+" made it, still watched.
    if (!cancelled || cancelled->GetValue().tookBack)
      return true;
    cancelled->GetValue().taken = true;
    std::function<void()> takeBack = std::move(mTakeBack);
    VelUIPane* list = mList;
    const VelUIPane* field = mField;
    const std::weak_ptr<const void> listAlive = list->GetLifeToken();
    Forget();
    if (takeBack)
      takeBack();
    // The list keeps the keyboard, unless taking the row back gave it to another of its panes.
    const VelUIPane* now = gApplication ? gApplication->GetFocusedPane() : nullptr;
    if (!listAlive.expired() && (!now || now == field || !IsPaneInside(now, list)))
      list->SetFocus();
  }
  return true;
}

void VelUINewRow::Forget()
{
  if (mField && !mFieldAlive.expired())
    mField->RemoveListener(mList);
  mField = nullptr;
  mList = nullptr;
  mFieldAlive.reset();
  mTakeBack = nullptr;
}

} // namespace VelUI
