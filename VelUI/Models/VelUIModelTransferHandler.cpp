/*
 * Gives a subclass neutral answers to start from, so it overrides only the side it takes part in,
 * giving data or accepting it. Copy is reported even here, so refusing a transfer rests on the two
 * Can queries.
 */
#include "VelUI/Models/VelUIModelTransferHandler.h"

namespace VelUI {

VelUIModelTransferHandler::~VelUIModelTransferHandler() = default;
bool VelUIModelTransferHandler::CanCreateData(const VelUIModel&) const { return false; }
VelUIDataObject* VelUIModelTransferHandler::CreateData(const VelUIModel&) const { return nullptr; }
TransferAction VelUIModelTransferHandler::GetAllowedActions() const { return kTransferCopy; }
bool VelUIModelTransferHandler::CanAcceptData(const VelUIModel&, const VelUIDataObject&) const { return false; }
void VelUIModelTransferHandler::AcceptData(VelUIModel&, const VelUIDataObject&, TransferAction) {}

TransferAction VelUIModelTransferHandler::GetSupportedActions(const VelUIModel&, const VelUIDataObject&) const
{
  return kTransferCopy;
}

} // namespace VelUI
