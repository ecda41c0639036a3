#pragma once
// The kind interface of a disclosure triangle's half. On a click the native control has already
// toggled; the half calls the pane's DoHitAction (part 0, modifiers).
#include "VelSys/Geometry.h"

namespace VelUI {

class VelUIPane;

class VelUIPaneDisclosureButtonImp {
public:
  virtual ~VelUIPaneDisclosureButtonImp();
  virtual bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds) = 0;
  virtual void SetDisclosed(bool disclosed) = 0;
  virtual bool IsDisclosed() const = 0;
};

} // namespace VelUI
