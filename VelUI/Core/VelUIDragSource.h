#pragma once
// The source of a drag: hands a pane's data object to the platform and starts the native drag.
#include "VelSys/Geometry.h"
#include "VelUI/Models/VelUITransferAction.h"
#include <memory>

namespace VelUI {

class VelUIDataObject;
class VelUIDragSourceImp;
class VelUIPane;

class VelUIDragSource {
public:
  // The half comes from the implementation factory; a platform without drags gives none.
  explicit VelUIDragSource(VelUIPane* source);
  VelUIDragSource(const VelUIDragSource&) = delete;
  VelUIDragSource& operator=(const VelUIDragSource&) = delete;
  ~VelUIDragSource();

  // The half takes ownership of `data`; without a half it is deleted here.
  void SetData(const VelUIDataObject* data);
  // False without a half. Otherwise aborts a click-and-hold wait, makes the half's pane the drag
  // manager's source (target none) and answers the half's start.
  bool StartDrag(TransferAction actions);
  VelUIDragSourceImp* GetImp() const { return mImp.get(); }

  // The start of a drag at `location` (content coordinates of `pane`): asks `pane` and then
  // each ancestor, each with a fresh record at the same point in its own content coordinates,
  // until one sets a data object. That pane becomes the source of a new drag source that gets
  // the data and starts. Answers the drag source (null when no pane took part or the drag did
  // not start); the platform keeps it for the length of the native drag.
  static std::unique_ptr<VelUIDragSource> StartDragFromPane(VelUIPane* pane, const VelSys::TemplatePoint<double>& location);

private:
  std::unique_ptr<VelUIDragSourceImp> mImp;
};

} // namespace VelUI
