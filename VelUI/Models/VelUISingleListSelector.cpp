/*
 * Moves the selection to the single row that a mouse press or an unmodified key reaches, both
 * handlers ending in SelectOnly. A row is a position in `rows`, whose entry there is the index the
 * selection stores.
 */
#include "VelUI/Models/VelUISingleListSelector.h"

#include "VelUI/Core/VelUIKeyboardEvent.h"
#include "VelUI/Models/VelUIListSelection.h"
#include "VelUI/Models/VelUISelectionSuspender.h"

namespace VelUI {

// The callers check mSelection first. Row -1 counts as handled and changes nothing.
bool VelUISingleListSelector::SelectOnly(const std::vector<int>& rows, int row)
{
  if (row == -1)
    return true;
  VelUISelectionSuspender<VelUIListSelection> suspended(*mSelection);
  // Looked up before Clear, so a row outside `rows` throws with the selection intact.
  const int index = rows.at(static_cast<std::size_t>(row));
  mSelection->Clear();
  mSelection->SetSelected(index, true);
  return true;
}

bool VelUISingleListSelector::OnMouseDown(const std::vector<int>& rows, int row, const VelUIPane::ClickActionParameters&)
{
  if (!mSelection)
    return false;
  return SelectOnly(rows, row);
}

bool VelUISingleListSelector::OnKeyDown(const std::vector<int>& rows, int row, VelUIKeyboardEvent& event)
{
  if (!mSelection || event.GetModifiers() != 0)
    return false;
  return SelectOnly(rows, row);
}

bool VelUISingleListSelector::OnUpdateMenuItem(const std::vector<int>&, VelUIMenuItem&)
{
  return false;
}

bool VelUISingleListSelector::OnExecuteMenuItem(const std::vector<int>&, const VelUIMenuItem&)
{
  return false;
}

} // namespace VelUI
