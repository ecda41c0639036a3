#pragma once
// The kind interface of a radio button's half. On a click the native control has already
// changed its state; the half calls the pane's DoHitAction (part 0, modifiers).
#include "VelSys/Geometry.h"
#include <cstdint>

namespace VelUI {

class VelUIPane;

class VelUIPaneRadioButtonImp {
public:
  enum SelectionState : std::uint32_t { kOff = 0, kOn = 1, kMixed = 2 };

  virtual ~VelUIPaneRadioButtonImp();
  virtual bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds) = 0;
  virtual void SetSelectionState(SelectionState state) = 0;
  virtual SelectionState GetSelectionState() const = 0;
};

} // namespace VelUI
