#pragma once
// What a tree view asks about drags out of and drops into its model. The defaults refuse
// every transfer and report copy as the allowed and supported action.
#include "VelUI/Models/VelUITransferAction.h"

namespace VelUI {

class VelUIDataObject;
class VelUITreeModel;
class VelUITreePath;
class VelUITreeSelection;

class VelUITreeModelTransferHandler {
public:
  virtual ~VelUITreeModelTransferHandler();
  virtual bool CanCreateData(const VelUITreeModel& model, const VelUITreeSelection& selection) const;
  // A new data object for the selected items, owned by the caller, or null.
  virtual VelUIDataObject* CreateData(const VelUITreeModel& model, const VelUITreeSelection& selection) const;
  virtual TransferAction GetAllowedActions() const;
  // `path` is the insertion path the view computes from the drop location.
  virtual bool CanAcceptData(const VelUITreeModel& model, const VelUIDataObject& data, const VelUITreePath& path) const;
  virtual void AcceptData(VelUITreeModel& model, const VelUIDataObject& data, const VelUITreePath& path,
                          TransferAction action);
  virtual TransferAction GetSupportedActions(const VelUITreeModel& model, const VelUIDataObject& data,
                                             const VelUITreePath& path) const;
};

} // namespace VelUI
