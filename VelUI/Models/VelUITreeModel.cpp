#include "VelUI/Models/VelUITreeModel.h"

namespace VelUI {

void VelUITreeModel::NotifyTreeNodes(const TreeModelUpdateEvent& event)
{
  TreeModelUpdateParameter parameter(&event);
  DoSendMessage(kTreeModelChangedMessage, &parameter);
}

void VelUITreeModel::NotifyTreeNodesInserted(const VelUITreePath& parent, int first, int last)
{
  NotifyTreeNodes(TreeModelUpdateEvent(TreeModelUpdateEvent::kInserted, parent, first, last));
}

void VelUITreeModel::NotifyTreeNodesRemoved(const VelUITreePath& parent, int first, int last)
{
  NotifyTreeNodes(TreeModelUpdateEvent(TreeModelUpdateEvent::kRemoved, parent, first, last));
}

void VelUITreeModel::NotifyTreeNodesUpdated(const VelUITreePath& parent, int first, int last)
{
  NotifyTreeNodes(TreeModelUpdateEvent(TreeModelUpdateEvent::kUpdated, parent, first, last));
}

void VelUITreeModel::NotifyRootNodeUpdated()
{
  VelUITreePath invalid;
  invalid.SetInvalid();
  NotifyTreeNodes(TreeModelUpdateEvent(TreeModelUpdateEvent::kRootUpdated, invalid, -1, -1));
}

void VelUITreeModel::NotifyBeginAction()
{
  DoSendMessage(kBeginActionMessage);
}

void VelUITreeModel::NotifyEndAction()
{
  DoSendMessage(kEndActionMessage);
}

VelUIModel* GetItem(const VelUITreeModel& model, const VelUITreePath& path)
{
  if (!path.IsValid())
    return nullptr;
  VelUIModel* item = model.GetRootItem();
  for (auto it = path.Begin(); item && it != path.End(); ++it) {
    // A negative index leaves the tree as well as one past the children.
    if (*it < 0 || *it >= model.GetNumberOfChildren(item))
      return nullptr;
    item = model.GetChildItem(item, *it);
  }
  return item;
}

} // namespace VelUI
