#pragma once
// The kind interfaces of the group box, the titled group box and the separator line. Each half
// makes its native element inside the parent's at `bounds`; text, insets, enabling and the
// standard size go through the generic half (a titled group's title is the pane's text, its
// insets the room inside the frame and below the title).
#include "VelUI/Controls/VelUIPaneGroups.h"

namespace VelUI {

class VelUIPaneGroupImp {
public:
  virtual ~VelUIPaneGroupImp();
  // The half draws the frame when the pane draws.
  virtual bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds) = 0;
};

class VelUIPaneLabelledGroupImp {
public:
  virtual ~VelUIPaneLabelledGroupImp();
  virtual bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds) = 0;
};

class VelUIPaneDividerImp {
public:
  virtual ~VelUIPaneDividerImp();
  // The orientation says whether the line runs across or down.
  virtual bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds,
                      VelUIPaneDivider::Orientation orientation) = 0;
};

} // namespace VelUI
