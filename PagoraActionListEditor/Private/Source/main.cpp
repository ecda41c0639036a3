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
#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdint>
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

// Start-up grows the heap by several megabytes (pictures, backing stores, panes), and the first
// touch of each page is a page fault: thousands of them, which cost about 10 us each in a virtual
// machine. The heap therefore grows once by a reserve that the kernel may back with huge pages
// (transparent huge pages in their "madvise" mode), a fault per 2 MB. Where it may not, nothing
// changes. Freed memory stays with the process (KeepFreedMemoryForReuse), so the reserve does.
// The heap's own start lies below the first huge-page boundary of the reserve; a block that is
// never freed fills the part above it up to that boundary, since the heap hands out its lowest
// free memory first and those pages would each fault on their own (about 350 faults).
#if !defined(__SANITIZE_ADDRESS__)
void* gHeapBelowHugePages = nullptr;
#endif

void ReserveStartUpHeap()
{
#if !defined(__SANITIZE_ADDRESS__)
  constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;
  constexpr std::size_t kReserve = std::size_t(16) << 20;
  constexpr std::size_t kDefaultTopPad = 128 * 1024;
  const auto before = reinterpret_cast<std::uintptr_t>(sbrk(0));
  mallopt(M_TOP_PAD, static_cast<int>(kReserve));
  constexpr std::size_t kBlock = kReserve / 2; // more than the heap has left: it grows by the reserve
  void* block = std::malloc(kBlock);
  mallopt(M_TOP_PAD, static_cast<int>(kDefaultTopPad));
  const auto after = reinterpret_cast<std::uintptr_t>(sbrk(0));
  const auto start = reinterpret_cast<std::uintptr_t>(block);
  // Only a block that took the heap's end across the old end says where the reserve lies.
  if (block && start <= before && before < start + kBlock && start + kBlock <= after) {
    const std::uintptr_t from = (start + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t to = after & ~(kHugePage - 1);
    if (to > from)
      madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
    std::free(block);
    // The freed block joined the heap's free end, so the next block starts where it did.
    constexpr std::size_t kChunkHeader = 2 * sizeof(std::size_t);
    if (to > from && from - start > 4 * kChunkHeader) {
      void* filler = std::malloc(from - start - kChunkHeader);
      if (reinterpret_cast<std::uintptr_t>(filler) == start)
        gHeapBelowHugePages = filler;
      else
        std::free(filler);
    }
    return;
  }
  std::free(block);
#endif
}

// "--smoke" (or PAGORA_SMOKE=1) starts the program and quits as soon as its first editor window
// has been drawn: a check that the program starts and ends cleanly, and the start-up's measure.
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

VelUI::VelUIWindow* ShownEditorWindow()
{
  for (VelUI::VelUIWindow* window : VelUI::VelUIWindowList::GetWindowList())
    if (dynamic_cast<ProcessorSetupWindow*>(window) && window->IsVisible())
      return window;
  return nullptr;
}

void QuitWhenEditorShows(QApplication& qt)
{
  auto* poll = new QTimer(&qt);
  auto clock = std::make_shared<QElapsedTimer>();
  clock->start();
  auto asked = std::make_shared<bool>(false);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, clock, asked] {
    if (!VelUI::gApplication || !VelUI::gApplication->IsRunning())
      return;
    VelUI::VelUIWindow* shown = ShownEditorWindow();
    if (shown && !*asked) {
      *asked = true;
      // Once it is on the screen: what start-up leaves for later is not counted.
      shown->CallWhenDrawn([poll] {
        poll->stop();
        VelUI::gApplication->DoQuit();
      });
    }
    if (clock->elapsed() < 30000)
      return;
    poll->stop();
    std::fprintf(stderr, shown ? "The editor window was not drawn within 30 seconds.\n"
                               : "No editor window showed within 30 seconds.\n");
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
  ReserveStartUpHeap();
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
