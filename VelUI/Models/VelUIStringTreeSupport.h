#pragma once
// The node walk shared by the string tree and the string tree-table model. Each item a model
// hands out carries the path under which it was handed out; an operation on an item follows
// that stored path from the root node (std::out_of_range when it leaves the tree).
#include "VelUI/Models/VelUITreePath.h"

#include <memory>
#include <stdexcept>

namespace VelUI {
class VelUIModel;
}

namespace VelUI::Detail {

template <class Node>
Node& LocateStringTreeNode(Node& root, VelUIModel* item)
{
  const VelUITreePath path = static_cast<typename Node::Item*>(item)->GetPath();
  Node* node = &root;
  for (auto index = path.Begin(); index != path.End(); ++index)
    node = static_cast<Node*>(node->GetChild(*index));
  return *node;
}

template <class Node>
VelUIModel* StringTreeChildItem(Node& root, VelUIModel* parent, int index)
{
  VelUITreePath path = static_cast<typename Node::Item*>(parent)->GetPath();
  path.ToChild(index);
  Node& child = static_cast<Node&>(*LocateStringTreeNode(root, parent).GetChild(index));
  child.GetModel()->SetPath(path);
  return child.GetModel();
}

// Moves the root of `child`, a whole model of the same class as `tree`, in as child `index` of
// `parent`'s node, and consumes `child`.
template <class Model, class Node>
void InsertStringSubtree(Model& tree, Node& root, VelUIModel* parent, int index, VelUIModel* child)
{
  if (!child || child == &tree)
    return; // a model cannot consume itself
  const std::unique_ptr<VelUIModel> consumed(child);
  auto* donor = dynamic_cast<Model*>(child);
  if (!donor)
    return;
  Node& node = LocateStringTreeNode(root, parent);
  if (index < 0 || index > node.GetNumberOfChildren())
    throw std::out_of_range("string tree insertion position out of range");
  node.Insert(index, donor->ExtractRootNode());
  tree.NotifyTreeNodesInserted(static_cast<typename Node::Item*>(parent)->GetPath(), index, index);
}

// Takes child `index` of `parent`'s node out, with its sub-tree, as the root of a new model
// made by `makeModel`.
template <class Node, class Tree, class MakeModel>
VelUIModel* ExtractStringSubtree(Tree& tree, Node& root, VelUIModel* parent, int index, MakeModel makeModel)
{
  Node& node = LocateStringTreeNode(root, parent);
  std::unique_ptr<VelUIModel> extracted(makeModel(static_cast<Node*>(node.Extract(index))));
  tree.NotifyTreeNodesRemoved(static_cast<typename Node::Item*>(parent)->GetPath(), index, index);
  return extracted.release();
}

} // namespace VelUI::Detail
