#pragma once
// A tree model over an owned tree of VelUIDefaultTreeNode. It finds the node of an item
// through a map and turns an item's 'modc' into a 'trmc' update of that item's position.
// Every node of the tree is a VelUIDefaultTreeNode with an item of its own.
#include "VelUI/Models/VelUITreeModel.h"
#include "VelUI/Models/VelUITreeNode.h"

#include <map>
#include <memory>

namespace VelUI {

class VelUIDefaultTreeModel : public VelUITreeModel, public VelSys::Listener {
public:
  // Takes `root` over (null for an empty tree); no message.
  explicit VelUIDefaultTreeModel(VelUIDefaultTreeNode* root = nullptr);
  VelUIDefaultTreeModel(const VelUIDefaultTreeModel&) = delete;
  VelUIDefaultTreeModel& operator=(const VelUIDefaultTreeModel&) = delete;
  // Deletes every node and item without a tree message; the model base then sends 'modd'.
  ~VelUIDefaultTreeModel() override;

  VelUIModel* GetRootItem() const override;
  // Items of this tree only: an unknown item has no children and is a leaf.
  int GetNumberOfChildren(VelUIModel* item) const override;
  // std::out_of_range outside the children (and for an unknown item).
  VelUIModel* GetChildItem(VelUIModel* item, int index) const override;
  bool IsLeaf(VelUIModel* item) const override;

  VelUIDefaultTreeNode* GetRootNode() const { return mRoot.get(); }
  // The node that holds `item`, null when none does.
  VelUIDefaultTreeNode* GetNode(const VelUIModel* item) const;

  // Installs a new root (sends 'modc'), then deletes the old root with its tree; the current
  // root changes nothing.
  void SetRootNode(VelUIDefaultTreeNode* root);
  // Takes `node` over as child `index` of `parent`, a node of this tree; sends the insertion.
  void InsertChildNode(VelUITreeNode* parent, int index, VelUIDefaultTreeNode* node);
  // Takes child `index` of `parent` out (std::out_of_range outside the children) and sends the
  // removal; the caller owns the node with its sub-tree and items.
  VelUIDefaultTreeNode* ExtractChildNode(VelUITreeNode* parent, int index);
  // Sends 'modc' and deletes the tree; an empty tree sends nothing.
  void Clear();

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

private:
  void InsertNode(VelUIDefaultTreeNode* node);
  void ExtractNode(VelUIDefaultTreeNode* node);

  std::map<const VelUIModel*, VelUIDefaultTreeNode*> mNodes;
  std::unique_ptr<VelUIDefaultTreeNode> mRoot;
};

} // namespace VelUI
