#pragma once
// The root pane of a window: the top of its pane tree, where mouse dispatch, hit tests, saved
// layout and contextual menus start and the first pane below the window in the command chain.
// The window makes it with its client rectangle and owns it.
#include "VelUI/Core/VelUIPaneContaining.h"

namespace VelUI {

class VelUIPaneWindowPaneImp;
class VelUIWindow;

class VelUIPaneWindowPane : public VelUIPaneContaining {
public:
  // `bounds`: the window's client rectangle on the screen.
  VelUIPaneWindowPane(VelUIWindow* window, Rectangle bounds);
  ~VelUIPaneWindowPane() override;

  // The pane's half seen as a window-pane half; null when the factory's half is not one.
  VelUIPaneWindowPaneImp* GetWindowPaneImp() const { return mWindowPaneImp; }

private:
  VelUIPaneWindowPaneImp* mWindowPaneImp = nullptr; // the pane's own half, not owned apart
};

} // namespace VelUI
