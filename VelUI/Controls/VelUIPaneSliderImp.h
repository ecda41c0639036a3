#pragma once
// The kind interface of a slider's half, which holds minimum, maximum and position. While the
// user drags it calls the pane's DoValueFieldChanged for each new position, and on the release
// DoValueFieldAccepted as well.
#include "VelUI/Controls/VelUIPaneSlider.h"
#include "VelSys/Geometry.h"

namespace VelUI {

class VelUIPaneSliderImp {
public:
  virtual ~VelUIPaneSliderImp();
  virtual bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds, VelUIPaneSlider::Orientation orientation) = 0;
  // Minimum, maximum and position at once.
  virtual void SetSliderInfo(const SliderInfo& info) = 0;
  virtual SliderInfo GetSliderInfo() const = 0;
};

} // namespace VelUI
