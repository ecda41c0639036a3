#pragma once
// Deleting the items at a set of rows of a mutable list model in one batch.
#include "VelUI/Models/VelUIModel.h"
#include "VelUI/Models/VelUIMutableListModel.h"

#include <algorithm>
#include <vector>

namespace VelUI {

// Deletes the items at the rows of [first, last) (any order, each row once), highest row
// first, so that the rows still to go keep their numbers; one BeginAction/EndAction around it.
template <class Iterator>
void DeleteItems(VelUIMutableListModel& model, Iterator first, Iterator last)
{
  std::vector<int> rows(first, last);
  std::sort(rows.begin(), rows.end());
  model.BeginAction();
  for (auto row = rows.rbegin(); row != rows.rend(); ++row)
    delete model.ExtractItem(*row);
  model.EndAction();
}

} // namespace VelUI
