/*
 * Builds the batch operations of a list out of the single-row ones that a concrete list
 * implements. The row count and the begin and end notices come from the object's list-model part,
 * found by a cross-cast.
 */
#include "VelUI/Models/VelUIMutableListModel.h"

#include "VelUI/Models/VelUIListModel.h"

#include <memory>

namespace VelUI {

VelUIMutableListModel::~VelUIMutableListModel() = default;

void VelUIMutableListModel::BeginAction()
{
  if (auto* list = dynamic_cast<VelUIListModel*>(this))
    list->NotifyBeginAction();
}

void VelUIMutableListModel::EndAction()
{
  if (auto* list = dynamic_cast<VelUIListModel*>(this))
    list->NotifyEndAction();
}

void VelUIMutableListModel::InsertItems(int index, const std::vector<VelUIModel*>& items)
{
  for (VelUIModel* item : items)
    InsertItem(index++, item);
}

std::vector<VelUIModel*> VelUIMutableListModel::ExtractItems(const std::vector<int>& rows)
{
  // Held until all are out, so that a failing extraction leaks none of those taken before it.
  std::vector<std::unique_ptr<VelUIModel>> taken;
  // Taking the highest row first leaves the lower row numbers valid: for rows 1 and 3, row 3 goes
  // first and row 1 has not moved.
  for (auto row = rows.rbegin(); row != rows.rend(); ++row)
    taken.emplace_back(ExtractItem(*row));
  std::vector<VelUIModel*> items;
  // The items were collected highest row first, so walking backwards restores ascending order.
  for (auto item = taken.rbegin(); item != taken.rend(); ++item)
    items.push_back(item->release());
  return items;
}

void ClearModel(VelUIMutableListModel& model)
{
  auto* list = dynamic_cast<VelUIListModel*>(&model);
  if (list && list->GetNumberOfItems() == 0)
    return;
  model.BeginAction();
  try {
    if (list) {
      for (int row = list->GetNumberOfItems() - 1; row >= 0; --row)
        delete model.ExtractItem(row);
    }
  } catch (...) {
    // Listeners count the brackets; keep them balanced.
    model.EndAction();
    throw;
  }
  model.EndAction();
}

} // namespace VelUI
