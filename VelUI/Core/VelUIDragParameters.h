#pragma once
// The records that travel between the platform layer and a pane's drag hooks. Locations are in
// the content coordinates of the pane asked.
#include "VelSys/Geometry.h"
#include "VelUI/Models/VelUITransferAction.h"

namespace VelUI {

class VelUIDataObject;
class VelUIPane;

// A drag over a target: what it carries, where, from which pane (null from another
// application) and which operations are still allowed.
class VelUIDragParameter {
public:
  VelUIDragParameter(const VelUIDataObject* data, const VelSys::TemplatePoint<double>& location, VelUIPane* source,
                     TransferAction allowed)
    : mData(data), mLocation(location), mSource(source), mAllowed(allowed)
  {
  }
  virtual ~VelUIDragParameter();

  const VelUIDataObject* GetDataObject() const { return mData; }
  const VelSys::TemplatePoint<double>& GetMouseLocation() const { return mLocation; }
  VelUIPane* GetSource() const { return mSource; }
  TransferAction GetAllowedActions() const { return mAllowed; }
  // Narrows the allowed actions to those the target supports; false when none is left.
  bool SetSupportedActions(TransferAction supported);

private:
  const VelUIDataObject* mData;
  VelSys::TemplatePoint<double> mLocation;
  VelUIPane* mSource;
  TransferAction mAllowed;
};

// A drop: the one operation chosen.
class VelUIDropParameter {
public:
  VelUIDropParameter(const VelUIDataObject* data, const VelSys::TemplatePoint<double>& location, TransferAction action,
                     VelUIPane* source)
    : mData(data), mLocation(location), mAction(action), mSource(source)
  {
  }
  virtual ~VelUIDropParameter();

  const VelUIDataObject* GetDataObject() const { return mData; }
  const VelSys::TemplatePoint<double>& GetMouseLocation() const { return mLocation; }
  TransferAction GetDropAction() const { return mAction; }
  VelUIPane* GetSource() const { return mSource; }

private:
  const VelUIDataObject* mData;
  VelSys::TemplatePoint<double> mLocation;
  TransferAction mAction;
  VelUIPane* mSource;
};

// Asks a pane whether a drag starts at the location. A pane that takes part sets a data object
// (and may change the allowed actions, copy by default). The record does not delete its data
// object: the last one set is handed to the drag source, which owns it from then on.
class VelUIDragStartParameter {
public:
  explicit VelUIDragStartParameter(const VelSys::TemplatePoint<double>& location) : mLocation(location) {}
  VelUIDragStartParameter(const VelUIDragStartParameter&) = delete;
  VelUIDragStartParameter& operator=(const VelUIDragStartParameter&) = delete;
  virtual ~VelUIDragStartParameter();

  // Deletes a data object set before.
  void SetDataObject(VelUIDataObject* data);
  void SetAllowedActions(TransferAction actions) { mAllowed = actions; }
  VelUIDataObject* GetDataObject() const { return mData; }
  TransferAction GetAllowedActions() const { return mAllowed; }
  const VelSys::TemplatePoint<double>& GetMouseLocation() const { return mLocation; }
  // Hands the data object over; the record keeps none.
  VelUIDataObject* ReleaseDataObject();

private:
  TransferAction mAllowed = kTransferCopy;
  VelUIDataObject* mData = nullptr;
  VelSys::TemplatePoint<double> mLocation;
};

class VelUIDragEndParameter {
public:
  VelUIDragEndParameter(TransferAction action, VelUIPane* target) : mAction(action), mTarget(target) {}
  TransferAction GetDropAction() const { return mAction; }
  VelUIPane* GetTarget() const { return mTarget; }

private:
  TransferAction mAction;
  VelUIPane* mTarget;
};

} // namespace VelUI
