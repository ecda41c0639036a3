#pragma once
// 'foin' with how the focus came to the pane: moved there (Tab, the program) the pane scrolls
// into view; clicked, the user already sees it, and given back (the window activated again, a
// popup closed), it is where the user left it: neither scrolls.
#include "VelUI/Core/VelUIPointerEvent.h"
#include "VelSys/FourCharCode.h"

namespace VelUI {

class VelUIPane;

class VelUIFocusEvent : public VelUIPointerEvent<VelUIPane> {
public:
  VelUIFocusEvent(VelUIPane* pane, bool scrollsIntoView)
      : VelUIPointerEvent<VelUIPane>(VelSys::FourCC("foin"), pane), mScrollsIntoView(scrollsIntoView)
  {
  }

  bool ScrollsIntoView() const { return mScrollsIntoView; }

private:
  bool mScrollsIntoView;
};

} // namespace VelUI
