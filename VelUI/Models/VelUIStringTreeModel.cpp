#include "VelUI/Models/VelUIStringTreeModel.h"
#include "VelUI/Models/VelUIStringTreeSupport.h"

namespace VelUI {

VelUIStringTreeNode::VelUIStringTreeNode(const Uni16String& text, bool leaf)
    : mItem(std::make_unique<VelUITreeStringModel>(text, leaf))
{
}

VelUIStringTreeNode::~VelUIStringTreeNode() = default;

namespace {
VelUIStringTreeNode* EmptyRoot() { return new VelUIStringTreeNode(Uni16String(), false); }
} // namespace

VelUIStringTreeModel::VelUIStringTreeModel(VelUIStringTreeNode* root) : mRoot(root ? root : EmptyRoot()) {}

VelUIStringTreeModel::~VelUIStringTreeModel() = default;

void VelUIStringTreeModel::SetRootNode(VelUIStringTreeNode* node)
{
  if (node && node == mRoot.get())
    return;
  mRoot.reset(node ? node : EmptyRoot());
  NotifyModelChanged();
}

VelUIStringTreeNode* VelUIStringTreeModel::ExtractRootNode()
{
  VelUIStringTreeNode* root = mRoot.release();
  mRoot.reset(EmptyRoot());
  NotifyModelChanged();
  return root;
}

VelUIModel* VelUIStringTreeModel::GetRootItem() const
{
  mRoot->GetModel()->SetPath(VelUITreePath());
  return mRoot->GetModel();
}

int VelUIStringTreeModel::GetNumberOfChildren(VelUIModel* item) const
{
  return Detail::LocateStringTreeNode(*mRoot, item).GetNumberOfChildren();
}

VelUIModel* VelUIStringTreeModel::GetChildItem(VelUIModel* item, int index) const
{
  return Detail::StringTreeChildItem(*mRoot, item, index);
}

bool VelUIStringTreeModel::IsLeaf(VelUIModel* item) const { return static_cast<VelUITreeStringModel*>(item)->IsLeaf(); }

bool VelUIStringTreeModel::CanInsertChildItem(VelUIModel*, int) const { return true; }
bool VelUIStringTreeModel::CanExtractChildItem(VelUIModel*, int) const { return true; }

void VelUIStringTreeModel::InsertChildItem(VelUIModel* parent, int index, VelUIModel* item)
{
  Detail::InsertStringSubtree(*this, *mRoot, parent, index, item);
}

VelUIModel* VelUIStringTreeModel::ExtractChildItem(VelUIModel* parent, int index)
{
  return Detail::ExtractStringSubtree(*this, *mRoot, parent, index,
                                      [](VelUIStringTreeNode* node) { return new VelUIStringTreeModel(node); });
}

} // namespace VelUI
