/*
 * Owns a tree of nodes through its root and keeps a map from each item to its node. InsertNode and
 * ExtractNode walk a whole sub-tree and change the map and the listener registrations together, so
 * an item is listened to just while it is in the map. Structural edits update nodes and map before
 * they notify. Item changes run the other way: the sender leads to its node, the node to its path,
 * and the path to the position in the update message.
 */
#include "VelUI/Models/VelUIDefaultTreeModel.h"

#include <stdexcept>
#include <vector>

namespace VelUI {

namespace {

// Visits the sub-tree of `node` without recursion.
template <class Visit>
void WalkSubTree(VelUIDefaultTreeNode* node, Visit visit)
{
  if (!node)
    return;
  std::vector<VelUIDefaultTreeNode*> stack{node};
  while (!stack.empty()) {
    VelUIDefaultTreeNode* current = stack.back();
    stack.pop_back();
    // The node's children are read after the visit, so a visitor must leave the node alive.
    visit(current);
    for (int i = 0; i < current->GetNumberOfChildren(); ++i)
      stack.push_back(static_cast<VelUIDefaultTreeNode*>(current->GetChild(i)));
  }
}

} // namespace

VelUIDefaultTreeModel::VelUIDefaultTreeModel(VelUIDefaultTreeNode* root) : mRoot(root)
{
  InsertNode(root);
}

VelUIDefaultTreeModel::~VelUIDefaultTreeModel()
{
  // The items' 'modd' reaches this model, which ignores it.
  mRoot.reset();
}

void VelUIDefaultTreeModel::InsertNode(VelUIDefaultTreeNode* node)
{
  WalkSubTree(node, [this](VelUIDefaultTreeNode* current) {
    // The map holds one node for each item; an item shared by two nodes would be found only at the
    // one visited last.
    mNodes[current->GetModel()] = current;
    current->GetModel()->AddListener(this);
  });
}

void VelUIDefaultTreeModel::ExtractNode(VelUIDefaultTreeNode* node)
{
  WalkSubTree(node, [this](VelUIDefaultTreeNode* current) {
    current->GetModel()->RemoveListener(this);
    mNodes.erase(current->GetModel());
  });
}

VelUIModel* VelUIDefaultTreeModel::GetRootItem() const
{
  return mRoot ? mRoot->GetModel() : nullptr;
}

VelUIDefaultTreeNode* VelUIDefaultTreeModel::GetNode(const VelUIModel* item) const
{
  const auto found = mNodes.find(item);
  return found == mNodes.end() ? nullptr : found->second;
}

int VelUIDefaultTreeModel::GetNumberOfChildren(VelUIModel* item) const
{
  const VelUIDefaultTreeNode* node = GetNode(item);
  return node ? node->GetNumberOfChildren() : 0;
}

VelUIModel* VelUIDefaultTreeModel::GetChildItem(VelUIModel* item, int index) const
{
  const VelUIDefaultTreeNode* node = GetNode(item);
  if (!node)
    throw std::out_of_range("tree model item unknown");
  return static_cast<VelUIDefaultTreeNode*>(node->GetChild(index))->GetModel();
}

bool VelUIDefaultTreeModel::IsLeaf(VelUIModel* item) const
{
  const VelUIDefaultTreeNode* node = GetNode(item);
  return node ? node->IsLeaf() : true;
}

void VelUIDefaultTreeModel::SetRootNode(VelUIDefaultTreeNode* root)
{
  if (root == mRoot.get())
    return;
  // Ending the registrations first keeps the old items' 'modd' from reaching this model when `old`
  // is deleted at the end.
  ExtractNode(mRoot.get());
  // Deleted after the message, so that listeners may still look at the old items.
  std::unique_ptr<VelUIDefaultTreeNode> old(mRoot.release());
  mRoot.reset(root);
  InsertNode(root);
  NotifyModelChanged();
}

void VelUIDefaultTreeModel::Clear()
{
  if (!mRoot)
    return;
  ExtractNode(mRoot.get());
  // `old` lives until the method returns, so during the message the tree reads as empty but the
  // old items still exist.
  std::unique_ptr<VelUIDefaultTreeNode> old(mRoot.release());
  NotifyModelChanged();
}

void VelUIDefaultTreeModel::InsertChildNode(VelUITreeNode* parent, int index, VelUIDefaultTreeNode* node)
{
  parent->Insert(index, node);
  // The sub-tree must be in the map before the message, or a listener asking for the new item's
  // children would be told there are none.
  InsertNode(node);
  NotifyTreeNodesInserted(parent->GetPath(), index, index);
}

VelUIDefaultTreeNode* VelUIDefaultTreeModel::ExtractChildNode(VelUITreeNode* parent, int index)
{
  auto* child = static_cast<VelUIDefaultTreeNode*>(parent->Extract(index));
  ExtractNode(child);
  // The parent's path does not depend on its children, so it can be taken after the removal;
  // `index` is the place the child held.
  NotifyTreeNodesRemoved(parent->GetPath(), index, index);
  return child;
}

bool VelUIDefaultTreeModel::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                                VelSys::BroadcastParameter*)
{
  if (message != kModelChangedMessage)
    return true;
  // A sender that is no model casts to null, and no node is stored under null.
  const VelUIDefaultTreeNode* node = GetNode(dynamic_cast<const VelUIModel*>(sender));
  if (!node)
    return true;
  VelUITreePath path = node->GetPath();
  // The root has no parent to name a position in, so it has a message of its own.
  if (path.IsRoot()) {
    NotifyRootNodeUpdated();
  } else {
    // The last step is read before ToParent drops it: a node at path 1, 3 is reported as child 3
    // of path 1.
    const int index = path.Back();
    path.ToParent();
    NotifyTreeNodesUpdated(path, index, index);
  }
  return true;
}

} // namespace VelUI
