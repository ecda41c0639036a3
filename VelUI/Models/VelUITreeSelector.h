#pragma once
// Decides how clicks, keys and the select-all commands change a tree selection. `paths` are
// the paths of the rows the tree view shows, in display order; `row` a position in them or
// -1. Each operation answers whether it handled the event.
#include "VelUI/Core/VelUIPane.h"
#include "VelUI/Models/VelUITreePath.h"

#include <vector>

namespace VelUI {

class VelUIKeyboardEvent;
class VelUIMenuItem;

class VelUITreeSelector {
public:
  virtual ~VelUITreeSelector();
  virtual bool OnMouseDown(const std::vector<VelUITreePath>& paths, int row,
                           const VelUIPane::ClickActionParameters& parameters) = 0;
  virtual bool OnKeyDown(const std::vector<VelUITreePath>& paths, int row, VelUIKeyboardEvent& event) = 0;
  virtual bool OnUpdateMenuItem(const std::vector<VelUITreePath>& paths, VelUIMenuItem& item) = 0;
  virtual bool OnExecuteMenuItem(const std::vector<VelUITreePath>& paths, const VelUIMenuItem& item) = 0;
};

} // namespace VelUI
