#pragma once
// Renderers show the cell pane of a locked model disabled.

namespace VelUI {

class VelUIModel;

class VelUIModelLocker {
public:
  virtual ~VelUIModelLocker() = default;
  virtual bool IsLocked(const VelUIModel& model) const = 0;
};

} // namespace VelUI
