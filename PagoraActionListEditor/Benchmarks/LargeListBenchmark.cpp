// Not a test: how long the editor takes to open, close and quit with a large action list, and what
// memory repeated saves keep. Lists are made by tools/make-large-action-list.py.
//
//   LargeListBenchmark open-close <list.pal> [runs]
//     Each run starts the program without files, opens the list with File > Open, closes its
//     window with Ctrl+W, opens it again and quits with Ctrl+Q; then, in a second run, opens it,
//     selects every step and deletes them. The floor is the same runs with a list of one step.
//   LargeListBenchmark saves <list.pal> [saves]
//     Opens a copy of the list, then saves it again and again, each time after selecting another
//     step and editing its label (the operator's change that enables Save): the heap in use and
//     the resident size after each.
//   LargeListBenchmark every-kind <list.pal> <steps>
//     Writes a list of that many steps of every kind in turn, each with all its parameters (run
//     it apart: the process keeps the memory it used).
#include "Private/Tests/EditorShellTestSupport.h"

#include "Activities/ProcessorActionLib.h"
#include "Activities/SelectFileActivity.h"
#include "Framework/ActivityRegistration.h"
#include "KVF/KVFFramework.h"
#include "ProcessorSetupUI/Private/Source/ProcessorSetupWindow.h"
#include "ProcessorSetupUI/Private/Source/WorkflowStep.h"
#include "VelUI/Models/VelUIListSelection.h"
#include "VelSys/MemoryPolicy.h"
#include "VelSys/Uni16String.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <QWindow>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

using namespace EditorShellTests;
namespace fs = std::filesystem;

namespace {

double Milliseconds(const QElapsedTimer& clock) { return static_cast<double>(clock.nsecsElapsed()) / 1e6; }

using Times = std::vector<double>;

// The fastest and the middle run.
std::pair<double, double> MinimumAndMedian(Times runs)
{
  if (runs.empty())
    return {-1, -1};
  std::sort(runs.begin(), runs.end());
  return {runs.front(), runs[runs.size() / 2]};
}

struct OpenCloseTimes {
  Times open, close, quit, deleteAll;
  int steps = 0;
};

ProcessorSetupWindow* EditorOf(const fs::path& file)
{
  for (ProcessorSetupWindow* window : EditorWindows())
    if (window->GetFileSpec() == Spec(file))
      return window;
  return nullptr;
}

// Opens the list with File > Open from the untitled window: milliseconds until its window shows.
double OpenList(const fs::path& file)
{
  QElapsedTimer clock;
  clock.start();
  AnswerDialogs({ChooseFile(file)});
  Press(FrontEditor(), Qt::Key_O, Qt::ControlModifier);
  if (!WaitUntil([&] { return EditorOf(file) && EditorOf(file)->IsVisible(); }, 600000))
    return -1;
  return Milliseconds(clock);
}

void OpenAndClose(const fs::path& file, int runs, OpenCloseTimes& times)
{
  for (int run = 0; run < runs; ++run) {
    QElapsedTimer quitClock;
    bool failed = false;
    RunProgram({}, [&] {
      const double open = OpenList(file);
      ProcessorSetupWindow* window = EditorOf(file);
      if (open < 0 || !window) {
        failed = true;
        return;
      }
      times.steps = window->GetNumberOfWorkflowSteps();
      times.open.push_back(open);
      QElapsedTimer clock;
      clock.start();
      Press(window, Qt::Key_W, Qt::ControlModifier);
      if (!WaitUntil([&] { return !EditorOf(file); }, 600000)) {
        failed = true;
        return;
      }
      times.close.push_back(Milliseconds(clock));

      if (OpenList(file) < 0) {
        failed = true;
        return;
      }
      quitClock.start();
      Press(FrontEditor(), Qt::Key_Q, Qt::ControlModifier);
    });
    if (failed) {
      std::fprintf(stderr, "the list %s did not open and close\n", file.c_str());
      std::exit(1);
    }
    // The quit ends when the program's loop has returned and it has finished.
    times.quit.push_back(Milliseconds(quitClock));

    // Every step selected (as Ctrl+A in the list does) and deleted (as Edit > Delete does).
    RunProgram({}, [&] {
      ProcessorSetupWindow* window = OpenList(file) < 0 ? nullptr : EditorOf(file);
      if (!window) {
        failed = true;
        return;
      }
      VelUI::VelUIListSelection* selection = window->GetStepSelection();
      selection->SuspendNotifications();
      for (int row = 0; row < window->GetNumberOfWorkflowSteps(); ++row)
        selection->SetSelected(row, true);
      selection->ResumeNotifications();
      QElapsedTimer clock;
      clock.start();
      window->DeleteSelection();
      if (window->GetNumberOfWorkflowSteps() != 0) {
        failed = true;
        return;
      }
      times.deleteAll.push_back(Milliseconds(clock));
      window->SetDirty(false);
    });
    if (failed) {
      std::fprintf(stderr, "the steps of %s were not deleted\n", file.c_str());
      std::exit(1);
    }
  }
}

void Report(const char* what, const Times& list, const Times& floor)
{
  const auto [minimum, median] = MinimumAndMedian(list);
  const auto [floorMinimum, floorMedian] = MinimumAndMedian(floor);
  std::printf("  %-6s %9.1f %9.1f ms   floor %7.1f %7.1f ms\n", what, minimum, median, floorMinimum, floorMedian);
}

int OpenCloseMain(const fs::path& list, int runs)
{
  const fs::path small = TemporaryHome() / "one-step.pal";
  WriteFile(small, ActionListText({"CreF"}));
  OpenCloseTimes floor, large;
  // Taking turns, so that a busy spell of a shared machine weighs on both alike.
  for (int run = 0; run < runs; ++run) {
    OpenAndClose(small, 1, floor);
    OpenAndClose(list, 1, large);
  }
  std::printf("a list of %d steps (%.1f MB), %d runs     minimum    median        (one step: minimum, median)\n",
              large.steps, static_cast<double>(fs::file_size(list)) / 1e6, runs);
  Report("open", large.open, floor.open);
  Report("close", large.close, floor.close);
  Report("quit", large.quit, floor.quit);
  Report("delete", large.deleteAll, floor.deleteAll);
  return 0;
}

// The heap the program holds (in use, not counting what it freed) and its resident size, in MB.
struct Memory {
  double inUse = 0;
  double resident = 0;
};

Memory MemoryNow()
{
  const struct mallinfo2 info = mallinfo2();
  Memory memory;
  memory.inUse = static_cast<double>(info.uordblks + info.hblkhd) / 1e6;
  std::ifstream statm("/proc/self/statm");
  long pages = 0, residentPages = 0;
  statm >> pages >> residentPages;
  memory.resident = static_cast<double>(residentPages) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
  return memory;
}

// A list of `count` steps of every registered kind in turn.
void WriteListOfEveryKind(const fs::path& file, int count)
{
  ProcessorActionLibInitialize();
  SelectFileInitialise();
  std::vector<std::string> kinds{"SelF"};
  for (unsigned id : PagoraProcessor::RegisteredActivityOrder())
    kinds.push_back(KVFFramework::KeyTypeToString(id));
  std::vector<std::string> keys;
  for (int i = 0; i < count; ++i)
    keys.push_back(kinds[static_cast<std::size_t>(i) % kinds.size()]);
  WriteFile(file, ActionListText(keys));
}

int SavesMain(const fs::path& list, int saves)
{
  const fs::path copy = TemporaryHome() / "saved.pal";
  fs::copy_file(list, copy, fs::copy_options::overwrite_existing);
  std::vector<Memory> memory;
  int steps = 0;
  bool failed = false;
  RunProgram({}, [&] {
    memory.push_back(MemoryNow());
    if (OpenList(copy) < 0) {
      failed = true;
      return;
    }
    ProcessorSetupWindow* window = EditorOf(copy);
    steps = window->GetNumberOfWorkflowSteps();
    memory.push_back(MemoryNow());
    for (int save = 1; save <= saves; ++save) {
      // As a click on the row does.
      const int row = (save * 37) % steps;
      VelUI::VelUIListSelection* selection = window->GetStepSelection();
      selection->Clear();
      selection->SetSelected(row, true);
      selection->NotifySelectionChanged();
      window->GetWorkflowStep(row)->SetLabel(VelSys::Uni16StringFromUTF8("saved " + std::to_string(save)));
      Press(window, Qt::Key_S, Qt::ControlModifier);
      if (!WaitUntil([&] { return !window->IsDirty(); }, 600000)) {
        failed = true;
        return;
      }
      memory.push_back(MemoryNow());
    }
    Press(window, Qt::Key_Q, Qt::ControlModifier);
  });
  if (failed) {
    std::fprintf(stderr, "the list %s did not open and save\n", list.c_str());
    return 1;
  }
  std::printf("a list of %d steps (%.1f MB), saved %d times       heap in use   resident\n", steps,
              static_cast<double>(fs::file_size(list)) / 1e6, saves);
  for (std::size_t i = 0; i < memory.size(); ++i) {
    const std::string what = i == 0 ? "started" : i == 1 ? "opened" : "save " + std::to_string(i - 1);
    std::printf("  %-10s %12.1f MB %9.1f MB\n", what.c_str(), memory[i].inUse, memory[i].resident);
  }
  if (memory.size() > 3)
    std::printf("kept per save after the first: %.2f MB in use, %.2f MB resident\n",
                (memory.back().inUse - memory[2].inUse) / static_cast<double>(saves - 1),
                (memory.back().resident - memory[2].resident) / static_cast<double>(saves - 1));
  return 0;
}

} // namespace

int main(int argc, char** argv)
{
  const std::string mode = argc > 2 ? argv[1] : "";
  if (mode != "open-close" && mode != "saves" && !(mode == "every-kind" && argc > 3)) {
    std::fprintf(stderr, "usage: %s open-close <list.pal> [runs] | saves <list.pal> [saves] | every-kind <list.pal> <steps>\n",
                 argv[0]);
    return 2;
  }
  // The program's memory policy, as its entry sets it.
  VelSys::KeepFreedMemoryForReuse();
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  TemporaryHome();
  // The server check would put a sheet on the window in the middle of a long open.
  ProcessorSetupWindow::SetServerCheckInterval(3600);
  const fs::path list = fs::absolute(argv[2]);
  if (mode == "every-kind") {
    WriteListOfEveryKind(list, std::max(1, std::atoi(argv[3])));
    return 0;
  }
  if (mode == "open-close")
    return OpenCloseMain(list, argc > 3 ? std::max(1, std::atoi(argv[3])) : 3);
  return SavesMain(list, argc > 3 ? std::max(2, std::atoi(argv[3])) : 10);
}
