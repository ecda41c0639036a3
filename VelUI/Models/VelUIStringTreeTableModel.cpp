#include "VelUI/Models/VelUIStringTreeTableModel.h"
#include "VelUI/Models/VelUIStringTreeSupport.h"

namespace VelUI {

VelUIStringTreeTableNode::VelUIStringTreeTableNode(unsigned int columns, bool leaf)
    : mItem(std::make_unique<VelUITreeTableStringModel>(leaf))
{
  for (unsigned int column = 0; column < columns; ++column)
    mItem->AddString(Uni16String());
}

VelUIStringTreeTableNode::~VelUIStringTreeTableNode() = default;

void VelUIStringTreeTableNode::SetString(unsigned int column, const Uni16String& text)
{
  mItem->VelUIStringListModel::SetString(static_cast<int>(column), text);
}

Uni16String VelUIStringTreeTableNode::GetString(unsigned int column) const
{
  return mItem->GetString(static_cast<int>(column));
}

VelUIStringTreeTableModel::VelUIStringTreeTableModel(unsigned int columns, VelUIStringTreeTableNode* root)
    : mColumns(columns), mRoot(root ? root : EmptyRoot())
{
}

VelUIStringTreeTableModel::~VelUIStringTreeTableModel() = default;

VelUIStringTreeTableNode* VelUIStringTreeTableModel::EmptyRoot() const
{
  return new VelUIStringTreeTableNode(mColumns, false);
}

VelUIModel* VelUIStringTreeTableModel::GetSubItem(VelUIModel* item, int column) const
{
  return static_cast<VelUITreeTableStringModel*>(item)->GetItem(column);
}

void VelUIStringTreeTableModel::SetRootNode(VelUIStringTreeTableNode* node)
{
  if (node && node == mRoot.get())
    return;
  mRoot.reset(node ? node : EmptyRoot());
  NotifyModelChanged();
}

VelUIStringTreeTableNode* VelUIStringTreeTableModel::ExtractRootNode()
{
  VelUIStringTreeTableNode* root = mRoot.release();
  mRoot.reset(EmptyRoot());
  NotifyModelChanged();
  return root;
}

VelUIModel* VelUIStringTreeTableModel::GetRootItem() const
{
  mRoot->GetModel()->SetPath(VelUITreePath());
  return mRoot->GetModel();
}

int VelUIStringTreeTableModel::GetNumberOfChildren(VelUIModel* item) const
{
  return Detail::LocateStringTreeNode(*mRoot, item).GetNumberOfChildren();
}

VelUIModel* VelUIStringTreeTableModel::GetChildItem(VelUIModel* item, int index) const
{
  return Detail::StringTreeChildItem(*mRoot, item, index);
}

bool VelUIStringTreeTableModel::IsLeaf(VelUIModel* item) const
{
  return static_cast<VelUITreeTableStringModel*>(item)->IsLeaf();
}

bool VelUIStringTreeTableModel::CanInsertChildItem(VelUIModel*, int) const { return true; }
bool VelUIStringTreeTableModel::CanExtractChildItem(VelUIModel*, int) const { return true; }

void VelUIStringTreeTableModel::InsertChildItem(VelUIModel* parent, int index, VelUIModel* item)
{
  Detail::InsertStringSubtree(*this, *mRoot, parent, index, item);
}

VelUIModel* VelUIStringTreeTableModel::ExtractChildItem(VelUIModel* parent, int index)
{
  return Detail::ExtractStringSubtree(*this, *mRoot, parent, index, [this](VelUIStringTreeTableNode* node) {
    return new VelUIStringTreeTableModel(mColumns, node);
  });
}

} // namespace VelUI
