/*
 * Runs nested modal loops through a platform half and keeps a process-wide list of those in
 * progress. StartModalLoop adds an entry, blocks inside the half and removes the entry afterwards,
 * while QuitModalLoop marks its entries before passing the request on. QuitUnansweredModalLoops
 * relies on those marks to end just the loops nobody has asked to quit. The list has no lock, so
 * its users must stay on one thread.
 */
#include "VelUI/Core/VelUIApplicationModalLoop.h"
#include "VelUI/Core/VelUIImpFactory.h"
#include "VelUI/Core/VelUIRunningModalLoops.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Core/VelUIWindowList.h"

#include <algorithm>
#include <vector>

namespace VelUI {

namespace {

struct RunningLoop {
  const VelUIWindow* window;
  VelUIApplicationModalLoop* loop;
  // Identifies one start, so StartModalLoop can drop its entry without relying on a loop object
  // that may be gone.
  unsigned long run;
  bool quitAsked;
};

std::vector<RunningLoop>& RunningLoops()
{
  static std::vector<RunningLoop> loops;
  return loops;
}

unsigned long theLastRun = 0;

template <class Matches>
void EraseRunning(Matches matches)
{
  auto& loops = RunningLoops();
  loops.erase(std::remove_if(loops.begin(), loops.end(), matches), loops.end());
}

} // namespace

VelUIApplicationModalLoopImp::~VelUIApplicationModalLoopImp() = default;

VelUIApplicationModalLoop::VelUIApplicationModalLoop(VelUIWindow* window)
    : mImp(VelUIImpFactory::Instance()->CreateApplicationModalLoopImp()), mWindow(window)
{
}

VelUIApplicationModalLoop::~VelUIApplicationModalLoop()
{
  // Keeps the list free of pointers to a deleted loop.
  EraseRunning([this](const RunningLoop& running) { return running.loop == this; });
}

void VelUIApplicationModalLoop::StartModalLoop()
{
  if (!mImp)
    return;
  // Answered inside the loop, the window may delete this loop with itself there; only a window
  // still listed is told the loop has returned.
  VelUIWindow* window = mWindow;
  const unsigned long run = ++theLastRun;
  RunningLoops().push_back({window, this, run, false});
  if (window)
    window->EnterModalLoop();
  mImp->StartModalLoop(window);
  EraseRunning([run](const RunningLoop& running) { return running.run == run; });
  if (window && VelUIWindowList::GetWindowIndex(window) >= 0)
    window->LeaveModalLoop();
}

void VelUIApplicationModalLoop::QuitModalLoop()
{
  for (RunningLoop& running : RunningLoops())
    if (running.loop == this)
      running.quitAsked = true;
  if (mImp)
    mImp->QuitModalLoop(mWindow);
}

bool QuitUnansweredModalLoops(const VelUIWindow* window)
{
  // Loops are collected first, so that quitting one cannot disturb the walk over the list. A null
  // window matches nothing.
  std::vector<VelUIApplicationModalLoop*> unanswered;
  for (const RunningLoop& running : RunningLoops())
    if (window && running.window == window && !running.quitAsked)
      unanswered.push_back(running.loop);
  for (VelUIApplicationModalLoop* loop : unanswered)
    loop->QuitModalLoop();
  return !unanswered.empty();
}

} // namespace VelUI
