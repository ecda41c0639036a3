#pragma once
// What a window's move and resize messages carry ('mwis', 'mwim', 'mwie' for a move, 'mwss',
// 'mwsi', 'mwse' for a resize): the window and a rectangle, which a listener may correct.
#include "VelSys/Broadcaster.h"
#include "VelSys/Geometry.h"

namespace VelUI {

class VelUIWindow;

class BroadcastMoveWindowParameters : public VelSys::BroadcastParameter {
public:
  BroadcastMoveWindowParameters(VelUIWindow* window, const VelSys::TemplateRectangle<int>& rectangle)
      : window(window), rectangle(rectangle)
  {
  }
  VelUIWindow* window;
  VelSys::TemplateRectangle<int> rectangle;
};

} // namespace VelUI
