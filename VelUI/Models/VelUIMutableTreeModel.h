#pragma once
// The write side of a tree model. A concrete tree inherits it beside VelUITreeModel; code that
// holds one of the two reaches the other by a cross-cast.

namespace VelUI {

class VelUIModel;

class VelUIMutableTreeModel {
public:
  virtual ~VelUIMutableTreeModel();

  // Broadcast 'bega' / 'enda' from the object's tree-model part, when it has one.
  virtual void BeginAction();
  virtual void EndAction();

  virtual bool CanInsertChildItem(VelUIModel* parent, int index) const = 0;
  virtual bool CanExtractChildItem(VelUIModel* parent, int index) const = 0;
  // The tree takes `item` over.
  virtual void InsertChildItem(VelUIModel* parent, int index, VelUIModel* item) = 0;
  // The caller owns the returned item.
  virtual VelUIModel* ExtractChildItem(VelUIModel* parent, int index) = 0;
};

} // namespace VelUI
