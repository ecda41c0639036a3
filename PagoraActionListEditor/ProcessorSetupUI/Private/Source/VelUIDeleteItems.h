#pragma once
// Deleting the items at a set of rows of a mutable list model in one batch.
#include "VelUI/Models/VelUIModel.h"
#include "VelUI/Models/VelUIMutableListModel.h"

#include <algorithm>
#include <vector>

namespace VelUI {

// Deletes the items at the rows of [first, last) (any order, each row once) with one
// ExtractItems, which takes them all out in one pass where the model can; one
// BeginAction/EndAction around it.
template <class Iterator>
void DeleteItems(VelUIMutableListModel& model, Iterator first, Iterator last)
{
  std::vector<int> rows(first, last);
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  model.BeginAction();
  std::vector<VelUIModel*> items;
  try {
    items = model.ExtractItems(rows);
  } catch (...) {
    // Listeners count the brackets; keep them balanced.
    model.EndAction();
    throw;
  }
  for (VelUIModel* item : items)
    delete item;
  model.EndAction();
}

} // namespace VelUI
