#pragma once
// The kind interface of a push button's platform half. Text, enabling, visibility, focus and
// standard size go through the generic half.
#include "VelSys/Geometry.h"

namespace VelUI {

class VelUIPane;

class VelUIPaneButtonImp {
public:
  virtual ~VelUIPaneButtonImp();
  virtual bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds) = 0;
  // Makes the button its window's default button (pressed by Return), or ends that role.
  virtual void MakeAcceptButton(bool accept) = 0;
  // Makes it the cancel button (pressed by Escape), or ends that role.
  virtual void MakeRejectButton(bool reject) = 0;
};

} // namespace VelUI
