#include "VelUI/Models/VelUITreeIterator.h"

#include "VelUI/Models/VelUITreeModel.h"

namespace VelUI {

VelUITreeIterator::VelUITreeIterator(VelUITreeModel& model, const VelUITreePath& path) : mModel(&model), mPath(path)
{
  VelUIModel* item = model.GetRootItem();
  if (!item) {
    mPath = VelUITreePath();
    return;
  }
  mItems.push_back(item);
  for (auto it = path.Begin(); it != path.End(); ++it)
    mItems.push_back(model.GetChildItem(mItems.back(), *it));
}

VelUITreeIterator::VelUITreeIterator(VelUITreeModel& model) : mModel(&model) {}

void VelUITreeIterator::increment()
{
  if (mItems.empty())
    return;
  VelUIModel* item = mItems.back();
  if (!mModel->IsLeaf(item) && mModel->GetNumberOfChildren(item) != 0) {
    mPath.ToChild(0);
    mItems.push_back(mModel->GetChildItem(item, 0));
    return;
  }
  for (;;) {
    mItems.pop_back();
    if (mItems.empty())
      return;
    const int next = ++mPath.Back();
    if (next < mModel->GetNumberOfChildren(mItems.back())) {
      mItems.push_back(mModel->GetChildItem(mItems.back(), next));
      return;
    }
    mPath.ToParent();
  }
}

bool VelUITreeIterator::equal(const VelUITreeIterator& other) const
{
  return mModel == other.mModel && mPath == other.mPath && mItems.empty() == other.mItems.empty();
}

} // namespace VelUI
