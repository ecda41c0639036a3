/*
 * Starts drags: StartDragFromPane walks up from a pane until one supplies data, then builds a drag
 * source, gives it the data and starts the platform half. StartDrag records the source pane in the
 * shared drag manager, where the tracking calls read it during the drag.
 */
#include "VelUI/Core/VelUIDragSource.h"
#include "VelUI/Controls/ClickAndHoldHelper.h"
#include "VelUI/Core/VelUIDataObject.h"
#include "VelUI/Core/VelUIDragManager.h"
#include "VelUI/Core/VelUIDragParameters.h"
#include "VelUI/Core/VelUIDragSourceImp.h"
#include "VelUI/Core/VelUIImpFactory.h"
#include "VelUI/Core/VelUIPane.h"

namespace VelUI {

VelUIDragSourceImp::~VelUIDragSourceImp() = default;

VelUIDrawingImage* VelUIDragSourceImp::CreateDragImage(VelUIDrawingBase::OriginLocation origin) const
{
  return mSource ? mSource->MakeDragImage(origin) : nullptr;
}

VelUIDragSource::VelUIDragSource(VelUIPane* source) : mImp(VelUIImpFactory::Instance()->CreateDragSourceImp(source)) {}

VelUIDragSource::~VelUIDragSource() = default;

void VelUIDragSource::SetData(const VelUIDataObject* data)
{
  if (mImp)
    mImp->SetData(data);
  else
    delete data;
}

bool VelUIDragSource::StartDrag(TransferAction actions)
{
  if (!mImp)
    return false;
  ClickAndHoldHelper::Instance()->AbortClickAndHoldWait();
  VelUIDragManager* manager = VelUIDragManager::Instance();
  manager->SetTarget(nullptr);
  // Recorded before the native drag starts, so the first tracking call already sees the source.
  manager->SetSource(mImp->GetSource());
  return mImp->StartDrag(actions);
}

std::unique_ptr<VelUIDragSource> VelUIDragSource::StartDragFromPane(VelUIPane* pane,
                                                                    const VelSys::TemplatePoint<double>& location)
{
  VelSys::TemplatePoint<double> here = location;
  for (VelUIPane* asked = pane; asked; asked = asked->GetParent()) {
    // A fresh record for each pane, so allowed actions set by a pane that supplied no data do not
    // carry over to its parent.
    VelUIDragStartParameter parameter(here);
    asked->DragStart(parameter);
    if (parameter.GetDataObject()) {
      auto source = std::make_unique<VelUIDragSource>(asked);
      source->SetData(parameter.ReleaseDataObject());
      // On failure the local drag source is destroyed here, and its half with it.
      if (!source->StartDrag(parameter.GetAllowedActions()))
        return nullptr;
      return source;
    }
    if (VelUIPane* parent = asked->GetParent()) {
      // Global coordinates are the step between the two panes' content coordinates; the point is
      // converted in place for the next turn.
      asked->ContentToGlobalCoordinates(here);
      parent->GlobalToContentCoordinates(here);
    }
  }
  return nullptr;
}

} // namespace VelUI
