/*
 * Supplies the base answers that a concrete handler overrides. Creating and accepting data each
 * pair a question with an operation, and neither base method consults its partner, so overrides of
 * a pair have to agree.
 */
#include "VelUI/Models/VelUIListModelTransferHandler.h"

namespace VelUI {

VelUIListModelTransferHandler::~VelUIListModelTransferHandler() = default;

bool VelUIListModelTransferHandler::CanCreateData(const VelUIListModel&, const VelUIListSelection&) const
{
  return false;
}

VelUIDataObject* VelUIListModelTransferHandler::CreateData(const VelUIListModel&, const VelUIListSelection&) const
{
  return nullptr;
}

TransferAction VelUIListModelTransferHandler::GetAllowedActions() const
{
  return kTransferCopy;
}

bool VelUIListModelTransferHandler::CanAcceptData(const VelUIListModel&, const VelUIDataObject&, int) const
{
  return false;
}

// Leaves the model untouched; a handler whose CanAcceptData answers true has to override this as
// well.
void VelUIListModelTransferHandler::AcceptData(VelUIListModel&, const VelUIDataObject&, int, TransferAction) {}

TransferAction VelUIListModelTransferHandler::GetSupportedActions(const VelUIListModel&, const VelUIDataObject&,
                                                                  int) const
{
  return kTransferCopy;
}

} // namespace VelUI
