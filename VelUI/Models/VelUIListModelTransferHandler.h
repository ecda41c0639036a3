#pragma once
// What a list view asks about drags out of and drops into its model. The defaults refuse
// every transfer and report copy as the allowed and supported action.
#include "VelUI/Models/VelUITransferAction.h"

namespace VelUI {

class VelUIDataObject;
class VelUIListModel;
class VelUIListSelection;

class VelUIListModelTransferHandler {
public:
  virtual ~VelUIListModelTransferHandler();
  virtual bool CanCreateData(const VelUIListModel& model, const VelUIListSelection& selection) const;
  // A new data object for the selected rows, owned by the caller, or null.
  virtual VelUIDataObject* CreateData(const VelUIListModel& model, const VelUIListSelection& selection) const;
  virtual TransferAction GetAllowedActions() const;
  // `index` is the row position at which the dropped data would be inserted (the number of
  // rows to append at the end).
  virtual bool CanAcceptData(const VelUIListModel& model, const VelUIDataObject& data, int index) const;
  virtual void AcceptData(VelUIListModel& model, const VelUIDataObject& data, int index, TransferAction action);
  virtual TransferAction GetSupportedActions(const VelUIListModel& model, const VelUIDataObject& data,
                                             int index) const;
};

} // namespace VelUI
