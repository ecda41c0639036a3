#include "VelUI/Controls/VelUITreeExpansion.h"
#include "VelUI/Controls/VelUIPaneTreeViewFrame.h"
#include "VelUI/Models/VelUIModelGrouper.h"

namespace VelUI {

namespace {

constexpr unsigned int kScopeModifiers = 0x100 | 0x200 | 0x800 | 0x1000 | 0x80000000u;
constexpr unsigned int kShift = 0x200;
constexpr unsigned int kOption = 0x800;

} // namespace

std::vector<VelUITreePath> GetGroupedSiblings(const VelUIPaneTreeViewFrame& frame, const VelUITreePath& path,
                                              const VelUIModelGrouper* grouper)
{
  const VelUITreeModel* model = frame.GetModel();
  if (!grouper || !model || !path.IsValid() || path.GetDepth() == 0)
    return {path};
  VelUITreePath parentPath = path;
  parentPath.ToParent();
  VelUIModel* parent = GetItem(*model, parentPath);
  VelUIModel* item = GetItem(*model, path);
  if (!parent || !item)
    return {path};
  std::vector<VelUITreePath> group;
  const int count = model->GetNumberOfChildren(parent);
  for (int index = 0; index < count; ++index) {
    VelUIModel* sibling = model->GetChildItem(parent, index);
    if (sibling && grouper->Group(*item, *sibling)) {
      VelUITreePath member = parentPath;
      member.ToChild(index);
      group.push_back(member);
    }
  }
  // A grouper that does not group an item with itself still moves the item.
  if (group.empty())
    group.push_back(path);
  return group;
}

void SetAllChildrenExpanded(VelUIPaneTreeViewFrame& frame, const VelUITreePath& path, bool expand)
{
  const VelUITreeModel* model = frame.GetModel();
  VelUIModel* item = model ? GetItem(*model, path) : nullptr;
  if (!item)
    return;
  const int count = model->GetNumberOfChildren(item);
  for (int index = 0; index < count; ++index) {
    VelUIModel* child = model->GetChildItem(item, index);
    if (!child || model->IsLeaf(child))
      continue;
    VelUITreePath childPath = path;
    childPath.ToChild(index);
    frame.SetExpanded(childPath, expand);
    SetAllChildrenExpanded(frame, childPath, expand);
  }
}

void SetSiblingsExpanded(VelUIPaneTreeViewFrame& frame, const VelUITreePath& path, bool expand)
{
  const VelUITreeModel* model = frame.GetModel();
  if (!model)
    return;
  if (path.GetDepth() == 0) {
    frame.SetExpanded(path, expand);
    return;
  }
  VelUITreePath parentPath = path;
  parentPath.ToParent();
  VelUIModel* parent = GetItem(*model, parentPath);
  if (!parent)
    return;
  const int count = model->GetNumberOfChildren(parent);
  for (int index = 0; index < count; ++index) {
    VelUIModel* child = model->GetChildItem(parent, index);
    if (!child || model->IsLeaf(child))
      continue;
    VelUITreePath sibling = parentPath;
    sibling.ToChild(index);
    frame.SetExpanded(sibling, expand);
  }
}

void SetAllSiblingsExpanded(VelUIPaneTreeViewFrame& frame, const VelUITreePath& path, bool expand)
{
  if (!frame.GetModel())
    return;
  if (path.GetDepth() == 0) {
    SetAllChildrenExpanded(frame, path, expand);
    frame.SetExpanded(path, expand);
    return;
  }
  VelUITreePath parentPath = path;
  parentPath.ToParent();
  SetAllChildrenExpanded(frame, parentPath, expand);
}

bool SetExpanded(VelUIPaneTreeViewFrame& frame, const VelUITreePath& path, bool expand, unsigned int modifiers)
{
  if (!frame.GetModel() || !path.IsValid())
    return false;
  switch (modifiers & kScopeModifiers) {
  case kShift:
    SetSiblingsExpanded(frame, path, expand);
    return true;
  case kShift | kOption:
    SetAllSiblingsExpanded(frame, path, expand);
    return true;
  case kOption:
    SetAllChildrenExpanded(frame, path, expand);
    frame.SetExpanded(path, expand);
    return true;
  default:
    if (frame.IsExpanded(path) == expand)
      return false;
    frame.SetExpanded(path, expand);
    return true;
  }
}

} // namespace VelUI
