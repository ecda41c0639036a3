#include "ProcessorSetupUI/Private/Source/ProcessorSetupWindow.h"

#include "ProcessorSetupUI/Private/Source/PublicParameterListPane.h"
#include "ProcessorSetupUI/Private/Source/WorkflowStep.h"

#include "VelXml/Element.h"

#include <memory>

void ProcessorSetupWindow::DeletePublicParameters()
{
  if (!mPublicParameterPane)
    return;
  const std::vector<int> rows = mPublicParameterPane->GetSelectedRows();
  if (rows.empty())
    return;
  VelUI::VelUIDefaultListModel& list = mPublicParameterPane->GetListModel();
  for (int row : rows) {
    auto* item = dynamic_cast<PublicParameterModel*>(list.GetItem(row));
    if (!item || !item->GetParameter() || !item->GetStep())
      continue;
    item->GetParameter()->setAttribute("Public", "False");
    // Also clears the key's public state in the step's activity and broadcasts the change, so
    // that the step's row and the window's changed mark follow.
    item->GetStep()->DeletePublicParameter(item->GetParameter());
  }
  // Highest row first, so that the lower rows keep their numbers.
  list.NotifyBeginAction();
  for (auto row = rows.rbegin(); row != rows.rend(); ++row)
    std::unique_ptr<VelUI::VelUIModel>(list.ExtractItem(*row));
  list.NotifyEndAction();
}
