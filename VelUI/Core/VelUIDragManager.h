#pragma once
// The process-wide drag manager: the source and target panes of the drag in progress, and the
// registration of drop targets with the platform.
#include "VelSys/Geometry.h"
#include "VelUI/Models/VelUITransferAction.h"
#include <memory>

namespace VelUI {

class VelUIDataObject;
class VelUIDragManagerImp;
class VelUIPane;

class VelUIDragManager {
public:
  // Made on first use, with its half from the implementation factory registered then.
  static VelUIDragManager* Instance();
  // The manager when it was made already, else null (for clean-ups that must not make it).
  static VelUIDragManager* ExistingInstance();

  VelUIDragManager(const VelUIDragManager&) = delete;
  VelUIDragManager& operator=(const VelUIDragManager&) = delete;
  ~VelUIDragManager();

  // Forwarded to the half when there is one.
  void RegisterDropTarget(VelUIPane* pane);
  void UnregisterDropTarget(VelUIPane* pane);

  void SetSource(VelUIPane* pane) { mSource = pane; }
  VelUIPane* GetSource() const { return mSource; }
  void SetTarget(VelUIPane* pane) { mTarget = pane; }
  VelUIPane* GetTarget() const { return mTarget; }
  VelUIDragManagerImp* GetImp() const { return mImp.get(); }

  // A pane that goes away stops being the source, the target or the pane under the drag.
  void ForgetPane(const VelUIPane* pane);

  // The platform's native drag over a window, with the point in window coordinates, the data
  // it carries, the actions its source allows and the modifier keys held. The pane under the
  // drag is the first pane upwards from the hit pane of `root` that accepts drops, is enabled
  // and is deep-visible. When it changes, the former one gets DragLeave and the new one
  // DragEnter (allowing copy); while it stays, it gets DragHover and then OnAutoScroll. Answers
  // the operation to show.
  TransferAction TrackDragOver(VelUIPane* root, const VelSys::TemplatePoint<int>& windowPoint,
                               const VelUIDataObject* data, TransferAction sourceActions, unsigned int modifiers);
  // The drag left the window or ended: the pane under it gets DragLeave and is forgotten.
  void TrackDragLeave();
  // The drop on the pane under the drag: DragHover once more and, when it accepts with an
  // operation left, the target becomes that pane and it gets Drop. Then DragLeave. The source
  // is cleared in every case. Answers the operation performed (none when the drop was refused).
  TransferAction TrackDrop(const VelSys::TemplatePoint<int>& windowPoint, const VelUIDataObject* data,
                           TransferAction sourceActions, unsigned int modifiers);
  VelUIPane* GetPaneUnderDrag() const { return mHoverTarget; }

private:
  VelUIDragManager();

  std::unique_ptr<VelUIDragManagerImp> mImp;
  VelUIPane* mSource = nullptr;
  VelUIPane* mTarget = nullptr;
  VelUIPane* mHoverTarget = nullptr;
};

// The operation of a drop chosen from the allowed actions and the modifier keys: Option and
// Command with link allowed give link; else Option with copy allowed gives copy; else the first
// of move, copy, link and delete allowed; none when nothing is allowed.
TransferAction ChooseDropAction(TransferAction allowed, unsigned int modifiers);

} // namespace VelUI
