#pragma once
// An owning node tree: a node owns its children (and so its whole sub-tree) and knows its
// parent. VelUIDefaultTreeNode adds an owned item model and a leaf flag.
#include "VelUI/Models/VelUITreePath.h"

#include <memory>
#include <vector>

namespace VelUI {

class VelUIModel;

class VelUITreeNode {
public:
  VelUITreeNode() = default;
  VelUITreeNode(const VelUITreeNode&) = delete;
  VelUITreeNode& operator=(const VelUITreeNode&) = delete;
  // Deletes the children, first to last. A node is deleted only when it has no parent (a root,
  // or a node taken out with Extract) or by its parent.
  virtual ~VelUITreeNode();

  // Takes `node` over and makes this node its parent; `index` in 0..count, else
  // std::out_of_range (and the node is not taken).
  void Insert(int index, VelUITreeNode* node);
  void Add(VelUITreeNode* node);

  void SetParent(VelUITreeNode* parent) { mParent = parent; }
  VelUITreeNode* GetParent() const { return mParent; }
  int GetNumberOfChildren() const { return static_cast<int>(mChildren.size()); }
  // std::out_of_range outside the children.
  VelUITreeNode* GetChild(int index) const;
  // Takes a child out (std::out_of_range outside the children); the caller owns it with its
  // sub-tree, and it has no parent any more.
  VelUITreeNode* Extract(int index);
  // The first position of `node` among the children, -1 when it is none of them.
  int GetChildIndex(const VelUITreeNode* node) const;
  // The child indices from the topmost ancestor down to this node; a node without a parent
  // gives the root path.
  VelUITreePath GetPath() const;

private:
  std::size_t CheckedIndex(int index) const;

  VelUITreeNode* mParent = nullptr;
  std::vector<std::unique_ptr<VelUITreeNode>> mChildren;
};

class VelUIDefaultTreeNode : public VelUITreeNode {
public:
  // Takes `item` over.
  VelUIDefaultTreeNode(VelUIModel* item, bool leaf);
  // Deletes the item, then the children.
  ~VelUIDefaultTreeNode() override;

  // Deletes the current item and takes `item` over; the item already held changes nothing.
  // Not for nodes of a VelUIDefaultTreeModel, which keys its nodes by item.
  void SetModel(VelUIModel* item);
  VelUIModel* GetModel() const { return mItem.get(); }

  void SetLeaf(bool leaf) { mLeaf = leaf; }
  bool IsLeaf() const { return mLeaf; }

private:
  std::unique_ptr<VelUIModel> mItem;
  bool mLeaf;
};

} // namespace VelUI
