#pragma once
// The platform half of a window's root pane, seen through its own interface; the same object
// is the pane's VelUIPaneImp.
#include "VelSys/Geometry.h"

namespace VelUI {

class VelUIWindow;

class VelUIPaneWindowPaneImp {
public:
  VelUIPaneWindowPaneImp() = default;
  VelUIPaneWindowPaneImp(const VelUIPaneWindowPaneImp&) = delete;
  VelUIPaneWindowPaneImp& operator=(const VelUIPaneWindowPaneImp&) = delete;
  virtual ~VelUIPaneWindowPaneImp();

  // Creates the window's native root view with the bounds' size in its native content area.
  virtual void Create(VelUIWindow* window, const VelSys::TemplateRectangle<int>& bounds) = 0;
};

} // namespace VelUI
