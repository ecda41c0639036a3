#include "VelUI/Controls/VelUIListRows.h"
#include "VelUI/Controls/VelUIPaneComboBox.h"
#include "VelUI/Controls/VelUIPaneDataEntry.h"
#include "VelUI/Controls/VelUIPaneEditEntry.h"
#include "VelUI/Controls/VelUIPaneStringView.h"
#include <memory>

namespace VelUI {

VelUIPane* FindCellEditor(VelUIPane* cell)
{
  if (!cell || !cell->IsVisible() || !cell->IsEnabled())
    return nullptr;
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
  if (auto* view = dynamic_cast<VelUIPaneStringViewBase*>(&editor)) {
    if (view->IsEditModeActive())
      view->Update(); // shows the editor and gives it the focus again
    else
      view->SetEditModeActive(true);
  } else {
    editor.SetFocus();
  }
}

} // namespace VelUI
