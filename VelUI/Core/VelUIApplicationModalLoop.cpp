#include "VelUI/Core/VelUIApplicationModalLoop.h"
#include "VelUI/Core/VelUIImpFactory.h"

namespace VelUI {

VelUIApplicationModalLoopImp::~VelUIApplicationModalLoopImp() = default;

VelUIApplicationModalLoop::VelUIApplicationModalLoop(VelUIWindow* window)
    : mImp(VelUIImpFactory::Instance()->CreateApplicationModalLoopImp()), mWindow(window)
{
}

VelUIApplicationModalLoop::~VelUIApplicationModalLoop() = default;

void VelUIApplicationModalLoop::StartModalLoop()
{
  if (mImp)
    mImp->StartModalLoop(mWindow);
}

void VelUIApplicationModalLoop::QuitModalLoop()
{
  if (mImp)
    mImp->QuitModalLoop(mWindow);
}

} // namespace VelUI
