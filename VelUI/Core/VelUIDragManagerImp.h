#pragma once
// The drag manager's platform half: tells the platform which panes take drops.

namespace VelUI {

class VelUIPane;

class VelUIDragManagerImp {
public:
  VelUIDragManagerImp() = default;
  VelUIDragManagerImp(const VelUIDragManagerImp&) = delete;
  VelUIDragManagerImp& operator=(const VelUIDragManagerImp&) = delete;
  virtual ~VelUIDragManagerImp();

  virtual void RegisterDropTarget(VelUIPane* pane) = 0;
  virtual void UnregisterDropTarget(VelUIPane* pane) = 0;
};

} // namespace VelUI
