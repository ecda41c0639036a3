/*
 * Keeps the columns in a plain vector and the selected one as an index into it, -1 for none.
 * Insertion and removal shift that index along with the vector. A press or a divider drag changes
 * the stored state first and calls the header's callback afterwards, so a handler reads the new
 * state.
 */
#include "VelUI/Testing/VelUIRecordingListImps.h"
#include "VelUI/Controls/VelUIPaneListHeader.h"
#include <algorithm>
#include <stdexcept>

namespace VelUI {

VelUIRecordingListHeaderImp::VelUIRecordingListHeaderImp(VelUIPaneListHeader& header)
    : VelUIRecordingPaneImp(header, "CreateListHeaderImp", false), VelUIPaneListHeaderImp(header)
{
  standardSize = VelSys::TemplateRectangle<int>(0, 0, 17, 0);
}

bool VelUIRecordingListHeaderImp::Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds)
{
  creates.push_back({parent, bounds});
  return true;
}

void VelUIRecordingListHeaderImp::Clear()
{
  columns.clear();
  selected = -1;
}

void VelUIRecordingListHeaderImp::InsertColumn(int index, const ColumnHeaderImpInfo& info)
{
  if (index < 0 || index > static_cast<int>(columns.size()))
    throw std::out_of_range("no such column");
  // With column 2 selected, an insertion at 2 or before moves the selection to 3. A selection of
  // -1 stays, because index is not negative here.
  columns.insert(columns.begin() + index, info);
  if (selected >= index)
    ++selected;
}

void VelUIRecordingListHeaderImp::RemoveColumn(int index)
{
  if (index < 0 || index >= static_cast<int>(columns.size()))
    throw std::out_of_range("no such column");
  // Removing a selected column 0 leaves -1; removing a selected column 2 selects column 1.
  columns.erase(columns.begin() + index);
  if (selected >= index)
    --selected;
}

int VelUIRecordingListHeaderImp::GetStandardColumnWidth(int index) const
{
  return static_cast<int>(columns.at(index).GetText().size()) * 7 + 20;
}

void VelUIRecordingListHeaderImp::DoMouseButtonAction(const MouseButtonActionParameters& parameters)
{
  if (!parameters.down || parameters.button != 0)
    return;
  int left = 0;
  for (int index = 0; index < static_cast<int>(columns.size()); ++index) {
    const int width = columns[index].GetWidth();
    // The right edge belongs to the next column: with widths 50 and 80, a press at 50 hits column
    // 1 and one at 130 hits nothing.
    if (parameters.horizontal >= left && parameters.horizontal < left + width) {
      if (!columns[index].IsSelectable())
        return;
      if (index != selected) {
        selected = index;
        OnSelectedColumnChanged(index);
      } else {
        ColumnHeaderImpInfo& info = columns[index];
        info.SetSortOrder(info.GetSortOrder() == kAscending ? kDescending : kAscending);
        OnSortOrderChanged(index);
      }
      return;
    }
    left += width;
  }
}

void VelUIRecordingListHeaderImp::DragDivider(int index, int width)
{
  ColumnHeaderImpInfo& info = columns.at(index);
  info.SetWidth(std::max(width, info.GetMinimumWidth()));
  OnGeometryChanged(index);
}

} // namespace VelUI
