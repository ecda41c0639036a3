#pragma once
// Places a pane's children. Owned by its pane; the layout managers derive from it and give it
// its operations.

namespace VelUI {

class VelUILayout {
public:
  VelUILayout() = default;
  VelUILayout(const VelUILayout&) = delete;
  VelUILayout& operator=(const VelUILayout&) = delete;
  virtual ~VelUILayout();
};

} // namespace VelUI
