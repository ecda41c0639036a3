#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUIEvent.h"
#include "VelUI/Core/VelUIImpFactory.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Qt/VelUIApplicationQt.h"
#include "VelUI/Qt/VelUIDefaultImpFactory.h"
#include "VelSys/FourCharCode.h"
#include <sys/resource.h>

#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

using VelSys::FourCC;

const char kDescription[] = "Pagora Action List Editor: builds and edits action lists for the workflow server.";

// Many files may be open at once while lists and resources load; a failure is harmless.
void RaiseOpenFileLimit()
{
  rlimit limits{};
  if (getrlimit(RLIMIT_NOFILE, &limits) != 0)
    return;
  limits.rlim_cur = limits.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limits);
}

// "--smoke" (or PAGORA_SMOKE=1) starts the toolkit, shows the main window and quits as soon as
// the loop has turned once: a check that the program starts and ends cleanly.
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

void QuitApplication()
{
  if (VelUI::gApplication)
    VelUI::gApplication->PostEvent(new VelUI::VelUIEvent(FourCC("quit")),
                                   [](VelUI::VelUIEvent&) { VelUI::gApplication->DoQuit(); });
}

// Until the editor window exists, the program shows this empty window; closing it quits.
class StartWindow : public VelUI::VelUIWindow {
public:
  StartWindow() : VelUIWindow(0x3101, FourCC("main"), nullptr)
  {
    SetText(Uni16String(u"Pagora Action List Editor"));
    SetSize(800, 560);
    Place(nullptr);
  }

protected:
  bool DoCloseSelf() override
  {
    QuitApplication();
    return VelUIWindow::DoCloseSelf();
  }
};

int RunApplication(int& argc, char** argv)
{
  VelUI::VelUIApplicationImpQt::SetCommandLine(argc, argv);
  VelUI::VelUIImpFactory::SetDefaultFactoryMaker(&VelUI::VelUIDefaultImpFactory::Make);
  const bool smoke = IsSmokeRun(argc, argv);
  auto application = std::make_unique<VelUI::VelUIApplication>();
  try {
    application->Initialize();
    auto* window = new StartWindow; // the application deletes its windows when it finalises
    window->Show(nullptr);
    if (smoke)
      QTimer::singleShot(0, [] { QuitApplication(); });
    application->Run();
  } catch (const char* message) {
    std::fprintf(stderr, "Catch Severe Error: %s!\n", message);
  } catch (...) {
    std::fprintf(stderr, "Catch Severe Error\n");
  }
  application->Finalize();
  application.reset();
  return 0;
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
  RaiseOpenFileLimit();
  std::printf("%s\n", kDescription);
  std::fflush(stdout);
  if (!HasDisplay()) {
    std::fprintf(stderr, "No display: set DISPLAY (or QT_QPA_PLATFORM=offscreen to run without one).\n");
    return 2;
  }
  return RunApplication(argc, argv);
}
