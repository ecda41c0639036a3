/*
 * Passes the begin and end of a batch to the tree-model part of the same object; without one, both
 * calls do nothing.
 */
#include "VelUI/Models/VelUIMutableTreeModel.h"

#include "VelUI/Models/VelUITreeModel.h"

namespace VelUI {

VelUIMutableTreeModel::~VelUIMutableTreeModel() = default;

void VelUIMutableTreeModel::BeginAction()
{
  if (auto* tree = dynamic_cast<VelUITreeModel*>(this))
    tree->NotifyBeginAction();
}

void VelUIMutableTreeModel::EndAction()
{
  if (auto* tree = dynamic_cast<VelUITreeModel*>(this))
    tree->NotifyEndAction();
}

} // namespace VelUI
