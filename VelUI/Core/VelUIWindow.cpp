#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUIPane.h"
#include "VelUI/Core/VelUIWindowList.h"

namespace VelUI {

VelUIWindow::VelUIWindow(unsigned int modalKeyword) : VelUIModalizerObject(modalKeyword)
{
  VelUIWindowList::AddWindow(this);
}

VelUIWindow::~VelUIWindow()
{
  VelUIWindowList::RemoveWindow(this);
  if (VelUIApplication::sPreviousWindowUnderMouse == this)
    VelUIApplication::sPreviousWindowUnderMouse = nullptr;
  // The panes still ask this window about its default focused pane while they go.
  mWindowPane.reset();
}

unsigned int VelUIWindow::GetWindowLayer() const { return 0x100; }

int VelUIWindow::GetActiveState() const { return gApplication && gApplication->GetActiveWindow() == this ? 1 : 0; }

void VelUIWindow::SetWindowPane(std::unique_ptr<VelUIPane> pane)
{
  mWindowPane = std::move(pane);
  if (mWindowPane)
    mWindowPane->SetWindow(this);
}

void VelUIWindow::GetContentBoundingBox(VelSys::TemplateRectangle<int>& box) const
{
  box = mWindowPane ? mWindowPane->GetGlobalBounds() : VelSys::TemplateRectangle<int>();
}

void VelUIWindow::GlobalToWindowLocation(VelSys::TemplatePoint<int>& point) const
{
  VelSys::TemplateRectangle<int> box;
  GetContentBoundingBox(box);
  point -= box.GetTopLeft();
}

void VelUIWindow::SetCursor(unsigned int modifiers)
{
  if (gApplication)
    gApplication->SetCursor(modifiers);
}

void VelUIWindow::MouseEnteredSelf(bool, unsigned int) {}
void VelUIWindow::MouseExitedSelf(bool, unsigned int) {}
bool VelUIWindow::NeedsToBeInCommandChainSelf() const { return true; }

} // namespace VelUI
