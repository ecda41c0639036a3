#include "Private/Source/ActionListEditorApplication.h"
#include "ProcessorSetupUI/Private/Source/ProcessorSetupWindow.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUIEvent.h"
#include "VelUI/Core/VelUIImpFactory.h"
#include "VelUI/Core/VelUIWindowList.h"
#include "VelUI/Qt/VelUIApplicationQt.h"
#include "VelUI/Qt/VelUIDefaultImpFactory.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/MemoryPolicy.h"
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

using VelSys::FourCC;

const char kDescription[] = "Pagora Action List Editor: builds and edits action lists for the workflow server.";

// Many files may be open at once while lists and resources load. Unlimited is refused where the
// hard limit is finite, so the hard limit is the next best; a failure is harmless.
void RaiseOpenFileLimit()
{
  rlimit limits{};
  if (getrlimit(RLIMIT_NOFILE, &limits) != 0)
    return;
  const rlim_t hard = limits.rlim_max;
  limits.rlim_cur = RLIM_INFINITY;
  if (setrlimit(RLIMIT_NOFILE, &limits) != 0) {
    limits.rlim_cur = hard;
    setrlimit(RLIMIT_NOFILE, &limits);
  }
}

// "--smoke" (or PAGORA_SMOKE=1) starts the program and quits as soon as its first editor window
// shows: a check that the program starts and ends cleanly.
bool IsSmokeRun(int argc, char** argv)
{
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0)
      break;
    if (std::strcmp(argv[i], "--smoke") == 0)
      return true;
  }
  const char* smoke = std::getenv("PAGORA_SMOKE");
  return smoke && std::strcmp(smoke, "1") == 0;
}

// Qt needs a display unless a platform plugin is named.
bool HasDisplay()
{
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value && *value)
      return true;
  }
  return false;
}

bool EditorWindowShows()
{
  for (VelUI::VelUIWindow* window : VelUI::VelUIWindowList::GetWindowList())
    if (dynamic_cast<ProcessorSetupWindow*>(window) && window->IsVisible())
      return true;
  return false;
}

void QuitWhenEditorShows(QApplication& qt)
{
  auto* poll = new QTimer(&qt);
  auto clock = std::make_shared<QElapsedTimer>();
  clock->start();
  QObject::connect(poll, &QTimer::timeout, poll, [poll, clock] {
    if (!VelUI::gApplication || !VelUI::gApplication->IsRunning())
      return;
    const bool shown = EditorWindowShows();
    if (!shown && clock->elapsed() < 30000)
      return;
    if (!shown)
      std::fprintf(stderr, "No editor window showed within 30 seconds.\n");
    poll->stop();
    VelUI::gApplication->PostEvent(new VelUI::VelUIEvent(FourCC("quit")),
                                   [](VelUI::VelUIEvent&) { VelUI::gApplication->DoQuit(); });
  });
  poll->start(1);
}

} // namespace

// For the sanitizer builds: the font configuration and D-Bus libraries that Qt loads keep caches
// for the life of the process; they are no leaks of this program.
extern "C" const char* __lsan_default_suppressions()
{
  return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}

int main(int argc, char** argv)
{
  VelSys::KeepFreedMemoryForReuse();
  RaiseOpenFileLimit();
  std::printf("%s\n", kDescription);
  std::fflush(stdout);
  if (!HasDisplay()) {
    std::fprintf(stderr, "No display: set DISPLAY (or QT_QPA_PLATFORM=offscreen to run without one).\n");
    return 2;
  }
  // Made here so that it outlives the application object; the toolkit's half uses it.
  QApplication qt(argc, argv);
  VelUI::VelUIApplicationImpQt::SetCommandLine(argc, argv);
  VelUI::VelUIImpFactory::SetDefaultFactoryMaker(&VelUI::VelUIDefaultImpFactory::Make);
  if (IsSmokeRun(argc, argv))
    QuitWhenEditorShows(qt);
  application();
  return 0;
}
