#pragma once
// Shows one level of a tree model as a list: the rows are the children of the item at the
// root path, in child order. The tree's notifications about that level become list
// notifications; insertions and removals among the root path's ancestors' siblings renumber
// the root path. Writes go to the tree when it is a mutable tree model, and the rows change
// when the tree's own 'trmc' comes back. Sub-items come from the tree when it is a composite
// model.
#include "VelUI/Models/VelUICompositeModel.h"
#include "VelUI/Models/VelUIListModel.h"
#include "VelUI/Models/VelUIMutableListModel.h"
#include "VelUI/Models/VelUITreePath.h"

namespace VelUI {

class TreeModelUpdateEvent;
class VelUIMutableTreeModel;
class VelUITreeModel;

class VelUITreeToListModel : public VelUIListModel,
                             public VelUIMutableListModel,
                             public VelUICompositeModel,
                             public VelSys::Listener {
public:
  // The root path, no tree model; no message.
  VelUITreeToListModel() = default;
  VelUITreeToListModel(const VelUITreeToListModel&) = delete;
  VelUITreeToListModel& operator=(const VelUITreeToListModel&) = delete;

  // Not owned; sends 'modc' unless `model` is the current one. The owner keeps the tree alive
  // while it is set or sets another first; a tree that dies while set empties the list.
  void SetModel(VelUITreeModel* model);
  VelUITreeModel* GetModel() const { return mModel; }
  // Equal indices change nothing; otherwise sends 'modc' when a tree model is set.
  void SetRootPath(const VelUITreePath& path);
  // May differ from the path set, since tree changes renumber it.
  VelUITreePath GetRootPath() const { return mRootPath; }

  int GetNumberOfItems() const override;
  // Passed on to the tree unchanged; ask only for rows below GetNumberOfItems().
  VelUIModel* GetItem(int index) const override;

  // The tree's answers when it is a composite model; else 1 column showing the item itself.
  int GetNumberOfSubItems() const override;
  VelUIModel* GetSubItem(VelUIModel* item, int index) const override;

  // Through the tree when it is a mutable tree model and the root path leads to an item;
  // refused otherwise. SetItem does nothing.
  bool CanInsertItem(int index) const override;
  bool CanExtractItem(int index) const override;
  void SetItem(int index, VelUIModel* item) override;
  void InsertItem(int index, VelUIModel* item) override;
  VelUIModel* ExtractItem(int index) override;

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

private:
  void HandleTreeChange(const TreeModelUpdateEvent& event);
  void LoseParentItem();

  VelUITreePath mRootPath;
  VelUIModel* mParentItem = nullptr;
  VelUITreeModel* mModel = nullptr;
  VelUICompositeModel* mComposite = nullptr;
  VelUIMutableTreeModel* mMutable = nullptr;
};

} // namespace VelUI
