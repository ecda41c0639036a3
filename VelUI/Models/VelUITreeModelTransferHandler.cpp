#include "VelUI/Models/VelUITreeModelTransferHandler.h"

namespace VelUI {

VelUITreeModelTransferHandler::~VelUITreeModelTransferHandler() = default;

bool VelUITreeModelTransferHandler::CanCreateData(const VelUITreeModel&, const VelUITreeSelection&) const
{
  return false;
}

VelUIDataObject* VelUITreeModelTransferHandler::CreateData(const VelUITreeModel&, const VelUITreeSelection&) const
{
  return nullptr;
}

TransferAction VelUITreeModelTransferHandler::GetAllowedActions() const
{
  return kTransferCopy;
}

bool VelUITreeModelTransferHandler::CanAcceptData(const VelUITreeModel&, const VelUIDataObject&,
                                                  const VelUITreePath&) const
{
  return false;
}

void VelUITreeModelTransferHandler::AcceptData(VelUITreeModel&, const VelUIDataObject&, const VelUITreePath&,
                                               TransferAction)
{
}

TransferAction VelUITreeModelTransferHandler::GetSupportedActions(const VelUITreeModel&, const VelUIDataObject&,
                                                                  const VelUITreePath&) const
{
  return kTransferCopy;
}

} // namespace VelUI
