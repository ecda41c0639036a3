#pragma once
// The kind interface of a spin button's half. On each arrow click it calls the pane's
// OnPositionChanged(+1 up, -1 down) and resets the native stepper, so it never reaches an end.
#include "VelSys/Geometry.h"

namespace VelUI {

class VelUIPane;

class VelUIPaneSpinButtonImp {
public:
  virtual ~VelUIPaneSpinButtonImp();
  virtual bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds) = 0;
};

} // namespace VelUI
