/*
 * Turns a completed press-and-hold into a contextual menu in one synchronous pass: the helper
 * supplies the held pane and press point, and its pane is cleared only after the menu has closed
 * and any choice has been carried out.
 */
#include "VelUI/Qt/VelUIClickAndHoldQt.h"
#include "VelUI/Core/VelUIMenu.h"
#include "VelUI/Core/VelUIMenuImpFactory.h"
#include "VelUI/Core/VelUIPane.h"
#include "VelUI/Core/VelUIWindow.h"

namespace VelUI {

std::unique_ptr<ClickAndHoldHelperImpBase> ClickAndHoldHelperImpQt::Make(ClickAndHoldHelper& helper)
{
  return std::make_unique<ClickAndHoldHelperImpQt>(helper);
}

void ClickAndHoldHelperImpQt::Execute()
{
  ClickAndHoldHelper& helper = GetHelper();
  VelUIPane* held = helper.CurrentClickAndHoldPane();
  if (!held)
    return;
  VelUIWindow* window = held->GetWindow();
  bool wanted = false;
  // One pane that opts in covers all its descendants, so the walk stops at the first.
  for (const VelUIPane* pane = held; pane && !wanted; pane = pane->GetParent())
    wanted = pane->GetClickAndHoldDoesContextualMenu();
  if (wanted && held->IsDeepVisible() && window && window->IsVisible() && VelUIMenuImpFactory::Find()) {
    VelUIContextualMenu menu;
    const VelSys::TemplatePoint<int> point = helper.GetClickAndHoldPoint();
    held->DoSetupContextualMenu(&menu, point);
    if (menu.GetNrMenuItems() > 0) {
      // Converted in place, hence the copy; setup above got the point in the pane's content
      // coordinates.
      VelSys::TemplatePoint<int> global = point;
      held->ContentToGlobalCoordinates(global);
      if (VelUIMenuItem* chosen = menu.Popup(global))
        held->DoExecuteContextualMenu(chosen);
    }
  }
  helper.ClearClickAndHoldPane();
}

} // namespace VelUI
