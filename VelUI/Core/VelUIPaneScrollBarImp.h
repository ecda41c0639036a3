#pragma once
// The kind interface of a scroll bar's platform half (a native scroll bar). The half calls the
// bar's DoValueFieldChanged after every SetScrollBarInfo and after every move by the user, and
// reads the bar's step (arrows), page (track clicks) and snap (the dragged knob's position is
// rounded to a multiple of it). Its generic standard size gives the bar's thickness.
#include "VelUI/Core/VelUIPaneScrollBar.h"

namespace VelUI {

class VelUIPaneScrollBarImp {
public:
  virtual ~VelUIPaneScrollBarImp();
  // Makes the native bar inside the parent's at `bounds` (the parent's content coordinates).
  virtual bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds,
                      VelUIPaneScrollBar::Orientation orientation) = 0;
  // Shows the record; a position outside 0 to total − visible is shown at the nearer end.
  virtual void SetScrollBarInfo(const ScrollBarInfo& info) = 0;
  // The total and visible last set and the position shown now.
  virtual ScrollBarInfo GetScrollBarInfo() const = 0;
};

} // namespace VelUI
