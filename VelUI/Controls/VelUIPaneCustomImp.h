#pragma once
// The kind interface of a custom pane's platform half: a native element that the pane draws.
#include "VelSys/Geometry.h"

namespace VelUI {

class VelUIPane;

class VelUIPaneCustomImp {
public:
  virtual ~VelUIPaneCustomImp();
  // Makes the native element inside the parent's at `bounds` (the parent's content coordinates).
  virtual bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds) = 0;
  // What the half's GetStandardSize answers from now on.
  virtual void SetStandardSize(const VelSys::TemplateRectangle<int>& size) = 0;
};

} // namespace VelUI
