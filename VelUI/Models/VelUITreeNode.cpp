#include "VelUI/Models/VelUITreeNode.h"

#include "VelUI/Models/VelUIModel.h"

#include <algorithm>
#include <stdexcept>

namespace VelUI {

VelUITreeNode::~VelUITreeNode()
{
  for (auto& child : mChildren)
    child.reset();
}

std::size_t VelUITreeNode::CheckedIndex(int index) const
{
  if (index < 0 || static_cast<std::size_t>(index) >= mChildren.size())
    throw std::out_of_range("tree node child out of range");
  return static_cast<std::size_t>(index);
}

void VelUITreeNode::Insert(int index, VelUITreeNode* node)
{
  if (index < 0 || static_cast<std::size_t>(index) > mChildren.size())
    throw std::out_of_range("tree node insertion position out of range");
  mChildren.insert(mChildren.begin() + index, std::unique_ptr<VelUITreeNode>(node));
  node->SetParent(this);
}

void VelUITreeNode::Add(VelUITreeNode* node)
{
  Insert(GetNumberOfChildren(), node);
}

VelUITreeNode* VelUITreeNode::GetChild(int index) const
{
  return mChildren[CheckedIndex(index)].get();
}

VelUITreeNode* VelUITreeNode::Extract(int index)
{
  const std::size_t position = CheckedIndex(index);
  VelUITreeNode* child = mChildren[position].release();
  mChildren.erase(mChildren.begin() + static_cast<std::ptrdiff_t>(position));
  child->SetParent(nullptr);
  return child;
}

int VelUITreeNode::GetChildIndex(const VelUITreeNode* node) const
{
  const auto found =
      std::find_if(mChildren.begin(), mChildren.end(), [node](const auto& child) { return child.get() == node; });
  return found == mChildren.end() ? -1 : static_cast<int>(found - mChildren.begin());
}

VelUITreePath VelUITreeNode::GetPath() const
{
  std::vector<int> upwards;
  for (const VelUITreeNode* node = this; node->GetParent(); node = node->GetParent())
    upwards.push_back(node->GetParent()->GetChildIndex(node));
  VelUITreePath path;
  for (auto it = upwards.rbegin(); it != upwards.rend(); ++it)
    path.ToChild(*it);
  return path;
}

VelUIDefaultTreeNode::VelUIDefaultTreeNode(VelUIModel* item, bool leaf) : mItem(item), mLeaf(leaf) {}

VelUIDefaultTreeNode::~VelUIDefaultTreeNode()
{
  mItem.reset();
}

void VelUIDefaultTreeNode::SetModel(VelUIModel* item)
{
  if (item != mItem.get())
    mItem.reset(item);
}

} // namespace VelUI
