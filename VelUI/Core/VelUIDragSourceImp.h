#pragma once
// The platform half of a drag source: writes the data object's formats to the native drag and
// runs it.
#include "VelUI/Controls/VelUIDrawingBase.h"
#include "VelUI/Models/VelUITransferAction.h"

namespace VelUI {

class VelUIDataObject;
class VelUIDrawingImage;
class VelUIPane;

class VelUIDragSourceImp {
public:
  explicit VelUIDragSourceImp(VelUIPane* source) : mSource(source) {}
  VelUIDragSourceImp(const VelUIDragSourceImp&) = delete;
  VelUIDragSourceImp& operator=(const VelUIDragSourceImp&) = delete;
  virtual ~VelUIDragSourceImp();

  // Starts the native drag with the allowed actions; false when it could not start.
  virtual bool StartDrag(TransferAction actions) = 0;
  // Takes ownership of `data`, deleting the data object held before.
  virtual void SetData(const VelUIDataObject* data) = 0;

  VelUIPane* GetSource() const { return mSource; }
  // The source pane's picture for under the mouse (the caller owns it); null without a pane.
  VelUIDrawingImage* CreateDragImage(VelUIDrawingBase::OriginLocation origin) const;

private:
  VelUIPane* mSource;
};

} // namespace VelUI
