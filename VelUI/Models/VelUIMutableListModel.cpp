#include "VelUI/Models/VelUIMutableListModel.h"

#include "VelUI/Models/VelUIListModel.h"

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
