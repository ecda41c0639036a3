#pragma once
// The kind interface of a check box's platform half. On a click the half has already changed
// its state; it calls the pane's DoHitAction (part 0, modifiers) and then DoClickAction.
#include "VelUI/Controls/VelUIPaneCheckBox.h"
#include "VelSys/Geometry.h"

namespace VelUI {

class VelUIPaneCheckBoxImp {
public:
  virtual ~VelUIPaneCheckBoxImp();
  virtual bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds) = 0;
  virtual void SetSelectionState(VelUIPaneCheckBox::SelectionState state) = 0;
  virtual VelUIPaneCheckBox::SelectionState GetSelectionState() const = 0;
};

} // namespace VelUI
