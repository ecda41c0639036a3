#pragma once
// The kind interface of an image button's half: a plain native element in which the pane draws
// itself. The half passes the element's presses, releases and pointer moves to the window and,
// right after a press, the click action to the pane.
#include "VelSys/Geometry.h"

namespace VelUI {

class VelUIPane;

class VelUIPaneImageButtonImp {
public:
  virtual ~VelUIPaneImageButtonImp();
  virtual bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds) = 0;
};

} // namespace VelUI
