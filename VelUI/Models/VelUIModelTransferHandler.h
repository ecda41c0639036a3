#pragma once
// Drag and drop and the clipboard for one item of a list or tree view. The defaults create no
// data, accept nothing and report copy as the allowed and supported action.
#include "VelUI/Models/VelUITransferAction.h"

namespace VelUI {

class VelUIDataObject;
class VelUIModel;

class VelUIModelTransferHandler {
public:
  virtual ~VelUIModelTransferHandler();
  virtual bool CanCreateData(const VelUIModel& model) const;
  // A new data object owned by the caller, or null.
  virtual VelUIDataObject* CreateData(const VelUIModel& model) const;
  virtual TransferAction GetAllowedActions() const;
  virtual bool CanAcceptData(const VelUIModel& model, const VelUIDataObject& data) const;
  virtual void AcceptData(VelUIModel& model, const VelUIDataObject& data, TransferAction action);
  virtual TransferAction GetSupportedActions(const VelUIModel& model, const VelUIDataObject& data) const;
};

} // namespace VelUI
