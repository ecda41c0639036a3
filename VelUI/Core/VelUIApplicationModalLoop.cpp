#include "VelUI/Core/VelUIApplicationModalLoop.h"
#include "VelUI/Core/VelUIImpFactory.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Core/VelUIWindowList.h"

namespace VelUI {

VelUIApplicationModalLoopImp::~VelUIApplicationModalLoopImp() = default;

VelUIApplicationModalLoop::VelUIApplicationModalLoop(VelUIWindow* window)
    : mImp(VelUIImpFactory::Instance()->CreateApplicationModalLoopImp()), mWindow(window)
{
}

VelUIApplicationModalLoop::~VelUIApplicationModalLoop() = default;

void VelUIApplicationModalLoop::StartModalLoop()
{
  if (!mImp)
    return;
  // Answered inside the loop, the window may delete this loop with itself there; only a window
  // still listed is told the loop has returned.
  VelUIWindow* window = mWindow;
  if (window)
    window->EnterModalLoop();
  mImp->StartModalLoop(window);
  if (window && VelUIWindowList::GetWindowIndex(window) >= 0)
    window->LeaveModalLoop();
}

void VelUIApplicationModalLoop::QuitModalLoop()
{
  if (mImp)
    mImp->QuitModalLoop(mWindow);
}

} // namespace VelUI
