#pragma once
// The kind interface of a containing pane's platform half.
#include "VelSys/Geometry.h"
#include <cstdint>

namespace VelUI {

class VelUIPane;

class VelUIPaneContainingImp {
public:
  virtual ~VelUIPaneContainingImp();
  // Makes the native element inside the parent's at `bounds` (the parent's content coordinates).
  virtual bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds) = 0;
  // 0 no border, 1 a list-box frame; with a frame, GetInsets answers its width on all four sides.
  virtual void SetBorderType(uint32_t borderType) = 0;
};

} // namespace VelUI
