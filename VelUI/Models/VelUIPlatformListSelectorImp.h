#pragma once
// The platform half of the platform list selector: applies the platform's rules for clicks
// and arrow keys to the selection it was made with, with notifications suspended around each
// change so that one 'lslc' at most follows. It sets the lead to the row it acted on.
#include "VelUI/Core/VelUIPane.h"

#include <vector>

namespace VelUI {

class VelUIKeyboardEvent;

class VelUIPlatformListSelectorImp {
public:
  virtual ~VelUIPlatformListSelectorImp();
  virtual bool OnMouseDown(const std::vector<int>& rows, int row, const VelUIPane::ClickActionParameters& parameters) = 0;
  virtual bool OnKeyDown(const std::vector<int>& rows, int row, VelUIKeyboardEvent& event) = 0;
};

} // namespace VelUI
