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
//   LargeListBenchmark transfer [runs] [steps ...]
//     For lists of each size (1,000, 10,000 and 40,000 steps unless given) and of one step:
//     selects every step (a click on a row, Ctrl+A), copies them (Ctrl+C) and times the paste
//     (Ctrl+V); drags the pasted steps onto the step list of the window the program started
//     with, timing one move of the drag over it and the drop there (copies); then moves them
//     inside their own list. Each figure against the one-step list, and how it grows with
//     each fourfold step of the list.
//   LargeListBenchmark drag [runs] [steps ...]
//     For lists of each size (1,000 and 374,000 steps unless given) and of one step: selects
//     every step (a click on a row, Ctrl+A) and drags them with the mouse over the step list of
//     the window the program started with, timing one move of the drag (the mean of 20), and
//     takes the drag away again without a drop. Each figure against the one-step list.
//   LargeListBenchmark delete [runs] [steps ...]
//     For lists of each size (8,000, 32,000 and 128,000 steps unless given) and of two steps,
//     each time opened afresh: selects the first half of the steps and deletes them (Edit >
//     Delete, Ctrl+Backspace), or cuts them (Ctrl+X), or deletes every other step; and changes
//     the label of one step (the median of 20 changes). Each figure against the two-step list,
//     and how it grows with each fourfold step of the list.
#include "Private/Tests/EditorShellTestSupport.h"

#include "Activities/ProcessorActionLib.h"
#include "Activities/SelectFileActivity.h"
#include "Framework/ActivityRegistration.h"
#include "KVF/KVFFramework.h"
#include "ProcessorSetupUI/Private/Source/ProcessorSetupWindow.h"
#include "ProcessorSetupUI/Private/Source/WorkflowStep.h"
#include "VelUI/Controls/VelUIPaneListView.h"
#include "VelUI/Controls/VelUIPaneListViewFrame.h"
#include "VelUI/Core/VelUIDataObject.h"
#include "VelUI/Core/VelUIDragParameters.h"
#include "VelUI/Models/VelUIListSelection.h"
#include "VelUI/Models/VelUISelectionSuspender.h"
#include "VelUI/Qt/VelUIClipboardQt.h"
#include "VelSys/MemoryPolicy.h"
#include "VelSys/Uni16String.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QMimeData>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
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

// A list of `steps` steps, four kinds in turn.
fs::path ListOfKinds(const char* name, int steps)
{
  static const std::vector<std::string> kinds{"Trnf", "PSep", "Opti", "Join"};
  std::vector<std::string> keys;
  for (int i = 0; i < steps; ++i)
    keys.push_back(kinds[static_cast<std::size_t>(i) % kinds.size()]);
  const fs::path file = TemporaryHome() / (std::string(name) + "-" + std::to_string(steps) + ".pal");
  WriteFile(file, ActionListText(keys));
  return file;
}

// Batch transfers ----------------------------------------------------------------------------

struct TransferTimes {
  Times paste, dragMove, dropCopy, dropMove;
};

// The centre of a row of a step list, in its frame's widget (rows are in model order).
QPoint RowPoint(ProcessorSetupWindow* window, int row)
{
  const VelUI::VelUIPaneListViewFrame* frame = window->GetStepList()->GetFrame();
  const int height = frame->GetRowHeight();
  return QPoint(40, (row - frame->GetFirstRow()) * height + height / 2);
}

// Drags the selected steps of `window` from `row` with the mouse onto the top of the step
// list of `target`: moves over it `moves` times, then drops (a copy), or leaves it without a
// drop.
bool DragOnto(ProcessorSetupWindow* window, int row, ProcessorSetupWindow* target, int moves, TransferTimes& times,
              bool drop = true)
{
  bool dropped = false;
  VelUI::VelUIDragSourceImpQt::SetDragHook([&](QDrag& drag, Qt::DropActions) {
    QMimeData& mime = *drag.mimeData();
    QWidget* client = WidgetOf(target);
    const QPoint at = WidgetOf(target->GetStepList()->GetFrame())->mapTo(client, QPoint(40, 3));
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(client, &enter);
    QElapsedTimer clock;
    clock.start();
    bool accepted = true;
    for (int move = 0; move < moves; ++move) {
      // A pixel to and fro: each move asks the list again.
      QDragMoveEvent over(at + QPoint(move % 2, 0), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(client, &over);
      accepted = accepted && over.isAccepted();
    }
    times.dragMove.push_back(Milliseconds(clock) / moves);
    if (!drop) {
      QDragLeaveEvent leave;
      QCoreApplication::sendEvent(client, &leave);
      dropped = accepted;
      return Qt::IgnoreAction;
    }
    clock.restart();
    QDropEvent dropping(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(client, &dropping);
    times.dropCopy.push_back(Milliseconds(clock));
    dropped = accepted && dropping.isAccepted();
    return Qt::CopyAction;
  });
  QWidget* list = WidgetOf(window->GetStepList()->GetFrame());
  const QPoint from = RowPoint(window, row);
  QTest::mousePress(list, Qt::LeftButton, {}, from);
  QTest::mouseMove(list, from + QPoint(QApplication::startDragDistance() + 8, 0));
  QTest::mouseRelease(list, Qt::LeftButton, {}, from + QPoint(QApplication::startDragDistance() + 8, 0));
  VelUI::VelUIDragSourceImpQt::SetDragHook(nullptr);
  return dropped;
}

// Moves the selected steps of the list, dragged from `row`, to the first row in view. A move
// inside one list carries the list's own address, which only a drag the platform runs itself
// hands over, so the drag is given to the list directly.
bool MoveInsideList(ProcessorSetupWindow* window, int row, TransferTimes& times)
{
  VelUI::VelUIPaneListViewFrame* frame = window->GetStepList()->GetFrame();
  const QPoint from = RowPoint(window, row);
  VelUI::VelUIDragStartParameter start({static_cast<double>(from.y()), static_cast<double>(from.x())});
  frame->DragStart(start);
  std::unique_ptr<VelUI::VelUIDataObject> data(start.ReleaseDataObject());
  if (!data)
    return false;
  QElapsedTimer clock;
  clock.start();
  VelUI::VelUIDropParameter drop(data.get(), {3.0, 40.0}, VelUI::kTransferMove, frame);
  const bool moved = frame->Drop(drop);
  times.dropMove.push_back(Milliseconds(clock));
  return moved;
}

// With `dragOnly`, the n steps of the list itself are dragged and the drag is left without a drop.
void TimeTransfers(const fs::path& file, int steps, TransferTimes& times, bool dragOnly)
{
  constexpr int kMoves = 20;
  const char* failure = nullptr;
  RunProgram({}, [&] {
    const double open = OpenList(file);
    ProcessorSetupWindow* window = open < 0 ? nullptr : EditorOf(file);
    ProcessorSetupWindow* target = nullptr;
    for (ProcessorSetupWindow* other : EditorWindows())
      if (other != window)
        target = other;
    if (!window || !target) {
      failure = "did not open beside the untitled window";
      return;
    }
    // Every step selected and copied as the operator does it.
    QTest::mouseClick(WidgetOf(window->GetStepList()->GetFrame()), Qt::LeftButton, {}, RowPoint(window, 0));
    Press(window, Qt::Key_A, Qt::ControlModifier);
    if (dragOnly) {
      if (window->GetStepSelection()->GetSize() != steps ||
          !DragOnto(window, 0, target, kMoves, times, false) || target->GetNumberOfWorkflowSteps() != 0)
        failure = "was not dragged whole over the other window";
      return;
    }
    Press(window, Qt::Key_C, Qt::ControlModifier);
    if (window->GetStepSelection()->GetSize() != steps ||
        ProcessorSetupWindow::ClipboardWorkflowSteps().GetNumberOfItems() != steps) {
      failure = "was not selected and copied whole";
      return;
    }
    QElapsedTimer clock;
    clock.start();
    Press(window, Qt::Key_V, Qt::ControlModifier);
    if (!WaitUntil([&] { return window->GetNumberOfWorkflowSteps() == 2 * steps; }, 600000)) {
      failure = "was not pasted";
      return;
    }
    times.paste.push_back(Milliseconds(clock));

    // The pasted steps are selected and the last of them in view.
    const int last = 2 * steps - 1;
    if (!DragOnto(window, last, target, kMoves, times) || target->GetNumberOfWorkflowSteps() != steps) {
      failure = "was not dropped on the other window";
      return;
    }
    if (!MoveInsideList(window, last, times) || window->GetNumberOfWorkflowSteps() != 2 * steps ||
        window->GetStepSelection()->GetSize() != steps) {
      failure = "was not moved inside its list";
      return;
    }
    ProcessorSetupWindow::ClipboardWorkflowSteps().Clear();
  });
  if (failure) {
    std::fprintf(stderr, "a list of %d steps %s\n", steps, failure);
    std::exit(1);
  }
}

// One operation's figures: minimum and median for each size, the median against the one-step
// list, and how the median grows with each fourfold step from the size before (4 is linear; its
// quarter is the growth of the time per step, 1 when linear and 4 when quadratic).
template <class Figures>
void ReportGrowth(const char* what, const std::vector<int>& sizes, const Times Figures::*field, int floorSteps,
                  const Figures& floor, const std::vector<Figures>& lists)
{
  const auto [floorMinimum, floorMedian] = MinimumAndMedian(floor.*field);
  std::printf("%s\n  %8s %12s %12s %12s %14s %10s\n", what, "steps", "minimum", "median", "to the floor",
              "per fourfold", "per step");
  std::printf("  %8d %9.3f ms %9.3f ms\n", floorSteps, floorMinimum, floorMedian);
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    const auto [minimum, median] = MinimumAndMedian(lists[i].*field);
    std::printf("  %8d %9.3f ms %9.3f ms %12.1f", sizes[i], minimum, median, median / floorMedian);
    if (i > 0) {
      const auto [previousMinimum, previousMedian] = MinimumAndMedian(lists[i - 1].*field);
      const double growth =
        std::pow(median / previousMedian, std::log(4.0) / std::log(static_cast<double>(sizes[i]) / sizes[i - 1]));
      std::printf(" %14.2f %10.2f", growth, growth / 4);
    }
    std::printf("\n");
  }
}

int TransferMain(int runs, std::vector<int> sizes, bool dragOnly)
{
  if (sizes.empty())
    sizes = dragOnly ? std::vector<int>{1000, 374000} : std::vector<int>{1000, 10000, 40000};
  const fs::path one = ListOfKinds("transfer", 1);
  std::vector<fs::path> files;
  for (int steps : sizes)
    files.push_back(ListOfKinds("transfer", steps));
  TransferTimes floor;
  std::vector<TransferTimes> lists(sizes.size());
  // Taking turns, so that a busy spell of a shared machine weighs on all sizes alike.
  for (int run = 0; run < runs; ++run) {
    TimeTransfers(one, 1, floor, dragOnly);
    for (std::size_t i = 0; i < sizes.size(); ++i)
      TimeTransfers(files[i], sizes[i], lists[i], dragOnly);
  }
  std::printf("n steps selected in a list of n, %d runs\n", runs);
  if (dragOnly) {
    ReportGrowth("one move of the drag of the n steps over another window (a frame is 16.7 ms)", sizes,
                 &TransferTimes::dragMove, 1, floor, lists);
    return 0;
  }
  ReportGrowth("paste (Ctrl+V: the list grows to 2n)", sizes, &TransferTimes::paste, 1, floor, lists);
  ReportGrowth("one move of the drag of the n pasted steps over another window", sizes, &TransferTimes::dragMove, 1,
               floor, lists);
  ReportGrowth("drop of the n pasted steps on the other window (copies)", sizes, &TransferTimes::dropCopy, 1, floor,
               lists);
  ReportGrowth("drop of the n pasted steps on the top of their own list (a move)", sizes, &TransferTimes::dropMove, 1,
               floor, lists);
  return 0;
}

// Deleting many steps ------------------------------------------------------------------------

struct DeleteTimes {
  Times deleteFirstHalf, cutFirstHalf, deleteEveryOther, label;
};

enum class Removal { kDeleteFirstHalf, kCutFirstHalf, kDeleteEveryOther };

// Opens the list, clicks its first row (the list takes the focus), selects the rows to go as
// a selection by the mouse does (one change) and times the key until the rows are gone. The
// first run also times label changes.
void TimeRemoval(const fs::path& file, int steps, Removal removal, DeleteTimes& times)
{
  const char* failure = nullptr;
  RunProgram({}, [&] {
    const double open = OpenList(file);
    ProcessorSetupWindow* window = open < 0 ? nullptr : EditorOf(file);
    if (!window || window->GetNumberOfWorkflowSteps() != steps) {
      failure = "did not open";
      return;
    }
    QTest::mouseClick(WidgetOf(window->GetStepList()->GetFrame()), Qt::LeftButton, {}, RowPoint(window, 0));
    if (removal == Removal::kDeleteFirstHalf) {
      // The label of a step in the middle, changed as its row's pane does it.
      WorkflowStep* step = window->GetWorkflowStep(steps / 2);
      for (int change = 0; change < 20; ++change) {
        const Uni16String label = VelSys::Uni16StringFromUTF8("label " + std::to_string(change));
        QElapsedTimer clock;
        clock.start();
        step->SetLabel(label);
        times.label.push_back(Milliseconds(clock));
      }
    }
    VelUI::VelUIListSelection* selection = window->GetStepSelection();
    int going = 0;
    {
      VelUI::VelUISelectionSuspender<VelUI::VelUIListSelection> suspended(*selection);
      selection->Clear();
      for (int row = 0; row < steps; ++row) {
        const bool selected = removal == Removal::kDeleteEveryOther ? row % 2 == 0 : row < steps / 2;
        if (selected) {
          selection->SetSelected(row, true);
          ++going;
        }
      }
    }
    QElapsedTimer clock;
    clock.start();
    if (removal == Removal::kCutFirstHalf)
      Press(window, Qt::Key_X, Qt::ControlModifier);
    else
      Press(window, Qt::Key_Backspace, Qt::ControlModifier);
    if (!WaitUntil([&] { return window->GetNumberOfWorkflowSteps() == steps - going; }, 600000)) {
      failure = "lost not the selected steps";
      return;
    }
    const double milliseconds = Milliseconds(clock);
    (removal == Removal::kDeleteFirstHalf  ? times.deleteFirstHalf
     : removal == Removal::kCutFirstHalf   ? times.cutFirstHalf
                                           : times.deleteEveryOther)
      .push_back(milliseconds);
    ProcessorSetupWindow::ClipboardWorkflowSteps().Clear();
    window->SetDirty(false);
  });
  if (failure) {
    std::fprintf(stderr, "a list of %d steps %s\n", steps, failure);
    std::exit(1);
  }
}

int DeleteMain(int runs, std::vector<int> sizes)
{
  if (sizes.empty())
    sizes = {8000, 32000, 128000};
  constexpr int kFloorSteps = 2;
  const fs::path two = ListOfKinds("delete", kFloorSteps);
  std::vector<fs::path> files;
  for (int steps : sizes)
    files.push_back(ListOfKinds("delete", steps));
  DeleteTimes floor;
  std::vector<DeleteTimes> lists(sizes.size());
  // Taking turns, so that a busy spell of a shared machine weighs on all sizes alike.
  for (int run = 0; run < runs; ++run) {
    for (Removal removal : {Removal::kDeleteFirstHalf, Removal::kCutFirstHalf, Removal::kDeleteEveryOther}) {
      TimeRemoval(two, kFloorSteps, removal, floor);
      for (std::size_t i = 0; i < sizes.size(); ++i)
        TimeRemoval(files[i], sizes[i], removal, lists[i]);
    }
  }
  std::printf("lists of n steps, %d runs\n", runs);
  ReportGrowth("delete the first half (Ctrl+Backspace)", sizes, &DeleteTimes::deleteFirstHalf, kFloorSteps, floor,
               lists);
  ReportGrowth("cut the first half (Ctrl+X)", sizes, &DeleteTimes::cutFirstHalf, kFloorSteps, floor, lists);
  ReportGrowth("delete every other step (Ctrl+Backspace)", sizes, &DeleteTimes::deleteEveryOther, kFloorSteps, floor,
               lists);
  ReportGrowth("change the label of one step", sizes, &DeleteTimes::label, kFloorSteps, floor, lists);
  return 0;
}

} // namespace

int main(int argc, char** argv)
{
  const bool sized = argc >= 2 && (std::string(argv[1]) == "transfer" || std::string(argv[1]) == "drag" ||
                                   std::string(argv[1]) == "delete");
  const std::string mode = argc > 2 || sized ? argv[1] : "";
  if (mode != "open-close" && mode != "saves" && mode != "transfer" && mode != "drag" && mode != "delete" &&
      !(mode == "every-kind" && argc > 3)) {
    std::fprintf(stderr,
                 "usage: %s open-close <list.pal> [runs] | saves <list.pal> [saves] | every-kind <list.pal> <steps>"
                 " | transfer [runs] [steps ...] | drag [runs] [steps ...] | delete [runs] [steps ...]\n",
                 argv[0]);
    return 2;
  }
  // The program's memory policy, as its entry sets it.
  VelSys::KeepFreedMemoryForReuse();
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  TemporaryHome();
  // The server check would put a sheet on the window in the middle of a long open.
  ProcessorSetupWindow::SetServerCheckInterval(3600);
  if (sized) {
    std::vector<int> sizes;
    for (int i = 3; i < argc; ++i)
      sizes.push_back(std::max(2, std::atoi(argv[i])));
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    return mode == "delete" ? DeleteMain(runs, sizes) : TransferMain(runs, sizes, mode == "drag");
  }
  const fs::path list = fs::absolute(argv[2]);
  if (mode == "every-kind") {
    WriteListOfEveryKind(list, std::max(1, std::atoi(argv[3])));
    return 0;
  }
  if (mode == "open-close")
    return OpenCloseMain(list, argc > 3 ? std::max(1, std::atoi(argv[3])) : 3);
  return SavesMain(list, argc > 3 ? std::max(2, std::atoi(argv[3])) : 10);
}
