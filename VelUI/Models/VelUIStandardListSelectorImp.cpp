/*
 * Turns clicks and arrow keys into changes of a multiple selection. Both handlers translate the
 * shown row into a selection index through `rows`, change the selection under a suspender, and set
 * the lead last. Shift takes the same path for mouse and keyboard, through SelectRangeFromAnchor.
 */
#include "VelUI/Models/VelUIStandardListSelectorImp.h"

#include "VelUI/Core/VelUIKeyboardEvent.h"
#include "VelUI/Models/VelUIListSelection.h"
#include "VelUI/Models/VelUISelectionSuspender.h"

#include <algorithm>

namespace VelUI {

namespace {

constexpr unsigned int kCommandKey = 0x100;
constexpr unsigned int kShiftKey = 0x200;

} // namespace

// Ranges run over shown positions, not over index values. With rows {4, 7, 2, 9} and anchor 7, row
// 3 selects 7, 2 and 9, while row 0 steps backwards and selects 7 and 4.
void VelUIStandardListSelectorImp::SelectRangeFromAnchor(const std::vector<int>& rows, int row)
{
  // Read before the selection is cleared and rebuilt, then put back at the end.
  const int anchor = mSelection->GetAnchorIndex();
  const int index = rows.at(static_cast<std::size_t>(row));
  const auto found = std::find(rows.begin(), rows.end(), anchor);
  mSelection->Clear();
  if (found == rows.end()) {
    mSelection->SetSelected(index, true);
    return;
  }
  const int from = static_cast<int>(found - rows.begin());
  const int step = row >= from ? 1 : -1;
  // The test sits after the selecting so that the target row is included in either direction, also
  // when it is the anchor itself.
  for (int position = from;; position += step) {
    mSelection->SetSelected(rows[static_cast<std::size_t>(position)], true);
    if (position == row)
      break;
  }
  mSelection->SetAnchorIndex(anchor);
}

bool VelUIStandardListSelectorImp::OnMouseDown(const std::vector<int>& rows, int row,
                                               const VelUIPane::ClickActionParameters& parameters)
{
  if (!mSelection)
    return false;
  VelUISelectionSuspender<VelUIListSelection> suspended(*mSelection);
  if (row == -1) {
    mSelection->Clear();
    return true;
  }
  const int index = rows.at(static_cast<std::size_t>(row));
  const unsigned int modifiers = parameters.GetModifiers();
  if (modifiers & kShiftKey) {
    SelectRangeFromAnchor(rows, row);
  } else if (modifiers & kCommandKey) {
    // The toggle is bracketed by saving and restoring the anchor, so a later Shift click still
    // extends from the old one.
    const int anchor = mSelection->GetAnchorIndex();
    mSelection->SetSelected(index, !mSelection->IsSelected(index));
    mSelection->SetAnchorIndex(anchor);
  } else if (!mSelection->IsSelected(index)) {
    mSelection->Clear();
    mSelection->SetSelected(index, true);
  }
  mSelection->SetLeadIndex(index);
  return true;
}

bool VelUIStandardListSelectorImp::OnKeyDown(const std::vector<int>& rows, int row, VelUIKeyboardEvent& event)
{
  if (row == -1 || !mSelection)
    return false;
  const unsigned int modifiers = event.GetModifiers();
  // Compared as a whole value, unlike the bit tests for the mouse: Shift together with Command is
  // refused here.
  if (modifiers != kShiftKey && modifiers != 0)
    return false;
  VelUISelectionSuspender<VelUIListSelection> suspended(*mSelection);
  const int index = rows.at(static_cast<std::size_t>(row));
  if (modifiers == kShiftKey) {
    SelectRangeFromAnchor(rows, row);
  } else {
    mSelection->Clear();
    mSelection->SetSelected(index, true);
  }
  mSelection->SetLeadIndex(index);
  return true;
}

} // namespace VelUI
