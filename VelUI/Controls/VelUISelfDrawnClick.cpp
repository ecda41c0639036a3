#include "VelUI/Controls/VelUISelfDrawnClick.h"
#include "VelUI/Core/VelUIPane.h"

namespace VelUI {

bool TrackSelfDrawnClick(const VelUIPane& pane, bool& pressed, const MouseButtonActionParameters& action)
{
  const VelSys::TemplateRectangle<int>& clip = pane.GetClipRect();
  const int vertical = static_cast<int>(action.vertical);
  const int horizontal = static_cast<int>(action.horizontal);
  const bool inside = vertical >= clip.top && vertical <= clip.bottom && horizontal >= clip.left && horizontal <= clip.right;
  if (!inside || !pane.IsDeepEnabled() || !pane.IsDeepVisible()) {
    pressed = false;
    return false;
  }
  if (action.down) {
    pressed = true;
    return false;
  }
  const bool click = pressed;
  pressed = false;
  return click;
}

} // namespace VelUI
