#include "VelUI/Models/VelUITreeToListModel.h"

#include "VelUI/Models/VelUIMutableTreeModel.h"
#include "VelUI/Models/VelUITreeModel.h"

namespace VelUI {

void VelUITreeToListModel::SetModel(VelUITreeModel* model)
{
  if (model == mModel)
    return;
  if (mModel)
    mModel->RemoveListener(this);
  mModel = model;
  if (model) {
    mComposite = dynamic_cast<VelUICompositeModel*>(model);
    mMutable = dynamic_cast<VelUIMutableTreeModel*>(model);
    mParentItem = VelUI::GetItem(*model, mRootPath);
    model->AddListener(this);
  } else {
    mComposite = nullptr;
    mMutable = nullptr;
    mParentItem = nullptr;
  }
  NotifyModelChanged();
}

void VelUITreeToListModel::SetRootPath(const VelUITreePath& path)
{
  if (path == mRootPath)
    return;
  mRootPath = path;
  if (mModel) {
    mParentItem = VelUI::GetItem(*mModel, mRootPath);
    NotifyModelChanged();
  }
}

int VelUITreeToListModel::GetNumberOfItems() const
{
  return mModel && mParentItem ? mModel->GetNumberOfChildren(mParentItem) : 0;
}

VelUIModel* VelUITreeToListModel::GetItem(int index) const
{
  return mModel ? mModel->GetChildItem(mParentItem, index) : nullptr;
}

int VelUITreeToListModel::GetNumberOfSubItems() const
{
  return mComposite ? mComposite->GetNumberOfSubItems() : 1;
}

VelUIModel* VelUITreeToListModel::GetSubItem(VelUIModel* item, int index) const
{
  return mComposite ? mComposite->GetSubItem(item, index) : item;
}

bool VelUITreeToListModel::CanInsertItem(int index) const
{
  return mMutable && mParentItem ? mMutable->CanInsertChildItem(mParentItem, index) : false;
}

bool VelUITreeToListModel::CanExtractItem(int index) const
{
  return mMutable && mParentItem ? mMutable->CanExtractChildItem(mParentItem, index) : false;
}

void VelUITreeToListModel::SetItem(int, VelUIModel*) {}

// The list takes the item over even when it refuses it: a caller that handed it over keeps no
// pointer to delete, so a refused item is deleted here.
void VelUITreeToListModel::InsertItem(int index, VelUIModel* item)
{
  if (mMutable && mParentItem)
    mMutable->InsertChildItem(mParentItem, index, item);
  else
    delete item;
}

VelUIModel* VelUITreeToListModel::ExtractItem(int index)
{
  return mMutable && mParentItem ? mMutable->ExtractChildItem(mParentItem, index) : nullptr;
}

void VelUITreeToListModel::LoseParentItem()
{
  mParentItem = nullptr;
  NotifyModelChanged();
}

void VelUITreeToListModel::HandleTreeChange(const TreeModelUpdateEvent& event)
{
  const VelUITreePath& parent = event.GetParentPath();
  const int first = event.GetBeginChildIndex();
  const int last = event.GetEndChildIndex();
  const bool atRoot = parent == mRootPath;
  // The root path lies below the changed parent: its index at the parent's level may move.
  const bool below = IsChild(parent, mRootPath);
  switch (event.GetAction()) {
  case TreeModelUpdateEvent::kUpdated:
    if (atRoot)
      NotifyItemsUpdated(first, last);
    break;
  case TreeModelUpdateEvent::kInserted:
    if (atRoot) {
      NotifyItemsInserted(first, last);
    } else if (below) {
      int& index = mRootPath.At(parent.GetDepth());
      if (index >= first)
        index += last - first + 1;
    }
    break;
  case TreeModelUpdateEvent::kRemoved:
    if (atRoot) {
      NotifyItemsRemoved(first, last);
    } else if (below) {
      int& index = mRootPath.At(parent.GetDepth());
      if (index > last)
        index -= last - first + 1;
      else if (index >= first)
        LoseParentItem();
    }
    break;
  default:
    break;
  }
}

bool VelUITreeToListModel::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                               VelSys::BroadcastParameter* parameter)
{
  if (!mModel || sender != static_cast<const VelSys::Broadcaster*>(mModel))
    return true;
  switch (message) {
  case kBeginActionMessage:
    NotifyBeginAction();
    break;
  case kEndActionMessage:
    NotifyEndAction();
    break;
  case kModelChangedMessage:
    LoseParentItem();
    break;
  case kModelDestroyedMessage:
    // Only the broadcaster part is left; forget the tree and show no rows.
    mModel = nullptr;
    mComposite = nullptr;
    mMutable = nullptr;
    LoseParentItem();
    break;
  case kTreeModelChangedMessage:
    if (auto* update = dynamic_cast<TreeModelUpdateParameter*>(parameter); update && update->GetValue())
      HandleTreeChange(*update->GetValue());
    break;
  default:
    break;
  }
  return true;
}

} // namespace VelUI
