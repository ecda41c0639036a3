/*
 * Narrows the actions a drag may still perform and moves ownership of the data object through the
 * drag-start record, whose destructor does not delete it.
 */
#include "VelUI/Core/VelUIDragParameters.h"
#include "VelUI/Core/VelUIDataObject.h"

namespace VelUI {

VelUIDragParameter::~VelUIDragParameter() = default;

bool VelUIDragParameter::SetSupportedActions(TransferAction supported)
{
  // An intersection, so repeated calls can only remove actions.
  mAllowed &= supported;
  return mAllowed != kTransferNone;
}

VelUIDropParameter::~VelUIDropParameter() = default;

VelUIDragStartParameter::~VelUIDragStartParameter() = default;

void VelUIDragStartParameter::SetDataObject(VelUIDataObject* data)
{
  // Setting the same object again must not delete it.
  if (data == mData)
    return;
  delete mData;
  mData = data;
}

VelUIDataObject* VelUIDragStartParameter::ReleaseDataObject()
{
  VelUIDataObject* data = mData;
  mData = nullptr;
  return data;
}

} // namespace VelUI
