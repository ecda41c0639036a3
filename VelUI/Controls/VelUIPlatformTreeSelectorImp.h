#pragma once
// The platform half of the platform tree selector: applies the platform's rules for clicks and
// arrow keys to the selection it was made with, with notifications suspended around each
// change so that one 'tslc' at most follows, and sets the lead path to the row it acted on.
#include "VelUI/Core/VelUIPane.h"
#include "VelUI/Models/VelUITreePath.h"
#include <vector>

namespace VelUI {

class VelUIKeyboardEvent;

class VelUIPlatformTreeSelectorImp {
public:
  virtual ~VelUIPlatformTreeSelectorImp();
  virtual bool OnMouseDown(const std::vector<VelUITreePath>& rows, int row,
                           const VelUIPane::ClickActionParameters& parameters) = 0;
  virtual bool OnKeyDown(const std::vector<VelUITreePath>& rows, int row, VelUIKeyboardEvent& event) = 0;
};

} // namespace VelUI
