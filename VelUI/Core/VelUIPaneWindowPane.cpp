#include "VelUI/Core/VelUIPaneWindowPane.h"
#include "VelUI/Core/VelUIImpFactory.h"
#include "VelUI/Core/VelUIPaneImp.h"
#include "VelUI/Core/VelUIPaneWindowPaneImp.h"

namespace VelUI {

VelUIPaneWindowPaneImp::~VelUIPaneWindowPaneImp() = default;

VelUIPaneWindowPane::VelUIPaneWindowPane(VelUIWindow* window, Rectangle bounds)
    : VelUIPaneContaining(bounds, VelUIImpFactory::Instance()->CreateWindowPaneImp(this))
{
  mWindowPaneImp = dynamic_cast<VelUIPaneWindowPaneImp*>(GetImp());
  SetWindow(window);
  if (mWindowPaneImp)
    mWindowPaneImp->Create(window, bounds);
  if (GetLocalBounds() == bounds)
    UpdateAllBounds(); // at the screen's origin SetLocalBounds would leave clip and half unset
  else
    SetLocalBounds(bounds);
  InitPane();
}

VelUIPaneWindowPane::~VelUIPaneWindowPane() = default;

} // namespace VelUI
