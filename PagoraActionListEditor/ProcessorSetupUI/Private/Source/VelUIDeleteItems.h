#pragma once
// Deleting the items at a set of rows of a mutable list model in one batch.
#include "VelUI/Models/VelUIModel.h"
#include "VelUI/Models/VelUIMutableListModel.h"

#include <algorithm>
#include <vector>

namespace VelUI {

// Takes the items at the rows of [first, last) (any order, each row once) out of the model with
// one ExtractItems, which takes them all out in one pass where the model can, and hands them to
// `take` in row order, inside one BeginAction/EndAction; `take` owns them from then on.
template <class Iterator, class Take>
void ExtractItems(VelUIMutableListModel& model, Iterator first, Iterator last, Take take)
{
  std::vector<int> rows(first, last);
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  model.BeginAction();
  try {
    take(model.ExtractItems(rows));
  } catch (...) {
    // Listeners count the brackets; keep them balanced.
    model.EndAction();
    throw;
  }
  model.EndAction();
}

// Deletes the items at the rows of [first, last) in one batch, as ExtractItems takes them out.
template <class Iterator>
void DeleteItems(VelUIMutableListModel& model, Iterator first, Iterator last)
{
  ExtractItems(model, first, last, [](const std::vector<VelUIModel*>& items) {
    for (VelUIModel* item : items)
      delete item;
  });
}

} // namespace VelUI
