#pragma once
// The write side of a list model. A concrete list inherits it beside VelUIListModel; code that
// holds one of the two reaches the other by a cross-cast.
#include <vector>

namespace VelUI {

class VelUIModel;

class VelUIMutableListModel {
public:
  virtual ~VelUIMutableListModel();

  // Broadcast 'bega' / 'enda' from the object's list-model part, when it has one. Brackets
  // nest and must be balanced.
  virtual void BeginAction();
  virtual void EndAction();

  virtual bool CanInsertItem(int index) const = 0;
  virtual bool CanExtractItem(int index) const = 0;
  // Replaces the item of a row; the list takes `item` over.
  virtual void SetItem(int index, VelUIModel* item) = 0;
  // Inserts a row before `index` (the count appends); the list takes `item` over.
  virtual void InsertItem(int index, VelUIModel* item) = 0;
  // Removes a row; the caller owns the returned item.
  virtual VelUIModel* ExtractItem(int index) = 0;

  // Inserts the items as rows index, index + 1, ... in their order; the list takes them over.
  // By default one InsertItem each; a list that can announces them as one insertion.
  virtual void InsertItems(int index, const std::vector<VelUIModel*>& items);
  // Removes the rows (ascending, each once) and hands their items over in the same order; the
  // caller owns them. By default one ExtractItem each, from the highest row down.
  virtual std::vector<VelUIModel*> ExtractItems(const std::vector<int>& rows);
};

// Empties the model in one batch, extracting and deleting the rows from the last to the first.
// An empty list sends nothing, not even the brackets.
void ClearModel(VelUIMutableListModel& model);

} // namespace VelUI
