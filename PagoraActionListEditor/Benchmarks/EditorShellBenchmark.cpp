// Not a test: how long the editor takes to start, against a bare Qt window program built the
// same way, and how long switching the shown step takes for each registered kind.
//
//   EditorShellBenchmark [runs] [passes] [kind...]
//
// Start-up is measured from starting the process until it has ended after its first window
// was drawn (the editor's --smoke run, the bare program's one window; the bare program also
// ended as soon as its window is shown, before it is drawn): the minimum and the median
// of the runs (0 runs skips it), of the time passed and of the processor time the process took
// (user and system; on a busy machine the time passed counts the waits for a processor too). Every kind is then shown `passes` times (after one pass that
// warms the caches): the minimum and the median of each, with their ratios to the fastest kind
// and to the steps that show no pane, measured in the same passes. Naming kinds (four-character
// keys) shows only those and the steps without a pane, for profiling a few.
//
//   EditorShellBenchmark inputs [runs] [kind rows ...]
//
// What an input costs in the pane of a step that holds a large list, and how showing and
// opening it grow with the list (EditorInputBenchmark.cpp).
#include "Private/Tests/EditorShellTestSupport.h"

#include "Activities/ProcessorActionLib.h"
#include "Activities/SelectFileActivity.h"
#include "Framework/ActivityRegistration.h"
#include "KVF/KVFFramework.h"
#include "ProcessorSetupUI/Private/Source/ProcessorSetupWindow.h"
#include "ProcessorSetupUI/Private/Source/WorkflowStep.h"
#include "StepKernel/Activity.h"
#include "VelUI/Models/VelUIListSelection.h"
#include "VelUI/Models/VelUISelectionSuspender.h"

#include <QApplication>
#include <QElapsedTimer>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct RunTime {
  double passed = -1; // milliseconds from the start until the process has ended
  double processor = -1; // milliseconds of processor time, user and system
};

// One run of the program with its output dropped; negative times when it did not end cleanly.
RunTime StartMilliseconds(const char* program, const char* argument)
{
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  std::string name = program;
  std::string option = argument ? argument : "";
  char* arguments[] = {name.data(), argument ? option.data() : nullptr, nullptr};
  QElapsedTimer clock;
  clock.start();
  pid_t child = 0;
  const int spawned = posix_spawn(&child, program, &actions, nullptr, arguments, environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  rusage usage{};
  if (spawned != 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s did not end cleanly\n", program);
    return {};
  }
  const auto milliseconds = [](const timeval& time) {
    return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_usec) / 1e3;
  };
  return {static_cast<double>(clock.nsecsElapsed()) / 1e6, milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime)};
}

struct StartTimes {
  std::vector<double> runs;
  double Minimum() const { return runs.empty() ? -1 : *std::min_element(runs.begin(), runs.end()); }
  double Median() const
  {
    if (runs.empty())
      return -1;
    std::vector<double> sorted = runs;
    std::sort(sorted.begin(), sorted.end());
    return sorted[sorted.size() / 2];
  }
};

struct KindTimes {
  std::string key;
  bool hasEditor = false;
  StartTimes passes;
};

} // namespace

int RunInputBenchmark(int argc, char** argv);

int main(int argc, char** argv)
{
  if (argc > 1 && std::string(argv[1]) == "inputs") {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    EditorShellTests::TemporaryHome();
    ProcessorActionLibInitialize();
    SelectFileInitialise();
    return RunInputBenchmark(argc, argv);
  }
  const int runs = argc > 1 ? std::max(0, std::atoi(argv[1])) : 5;
  const int passes = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  EditorShellTests::TemporaryHome();

  // The programs take turns, so that a busy spell of a shared machine weighs on all alike. The
  // bare window is the yardstick: drawn, as the editor's window is when --smoke ends, and, for
  // comparison, ended at once when shown (before the native window is exposed and painted).
  struct Program {
    const char* label;
    const char* path;
    const char* argument;
    StartTimes passed, processor;
  };
  Program programs[] = {{"editor", EDITOR_PROGRAM, "--smoke", {}, {}},
                        {"bare Qt, drawn", BARE_QT_PROGRAM, nullptr, {}, {}},
                        {"bare Qt, shown only", BARE_QT_PROGRAM, "--shown", {}, {}}};
  for (int run = 0; run < runs; ++run) {
    for (Program& program : programs) {
      const RunTime time = StartMilliseconds(program.path, program.argument);
      if (time.passed < 0)
        return 1;
      program.passed.runs.push_back(time.passed);
      program.processor.runs.push_back(time.processor);
    }
  }
  if (runs > 0) {
    const Program& editor = programs[0];
    std::printf("start-up to the first window, %d runs     minimum    median   editor / this (min, median)\n", runs);
    for (const auto& [what, times] : {std::pair{"time passed", &Program::passed}, std::pair{"processor time", &Program::processor}}) {
      for (const Program& program : programs) {
        const StartTimes& own = program.*times;
        const StartTimes& editors = editor.*times;
        std::printf("  %-20s %-15s %8.1f  %8.1f ms", program.label, what, own.Minimum(), own.Median());
        if (&program != &editor)
          std::printf("  %5.2f  %5.2f", editors.Minimum() / own.Minimum(), editors.Median() / own.Median());
        std::printf("\n");
      }
    }
    std::printf("\n");
  }

  // One step of every registered kind, shown one after the other as a click on its row does.
  ProcessorActionLibInitialize();
  SelectFileInitialise();
  const std::vector<std::string> only(argv + std::min(argc, 3), argv + argc);
  const auto wanted = [&](const std::string& key) {
    return only.empty() || std::find(only.begin(), only.end(), key) != only.end();
  };
  std::vector<std::string> keys;
  if (wanted("SelF"))
    keys.push_back("SelF");
  for (unsigned id : PagoraProcessor::RegisteredActivityOrder()) {
    const std::string key = KVFFramework::KeyTypeToString(id);
    const StepKernel::Activity* activity = StepKernel::Activity::FindActivity(id);
    if (wanted(key) || (activity && !activity->HasEditor()))
      keys.push_back(key);
  }
  const std::filesystem::path file = EditorShellTests::TemporaryHome() / "every-kind.pal";
  EditorShellTests::WriteFile(file, EditorShellTests::ActionListText(keys));
  std::vector<KindTimes> times;
  EditorShellTests::RunProgram({QString::fromStdString(file.string())}, [&] {
    ProcessorSetupWindow* window = EditorShellTests::FrontEditor();
    const int rows = window->GetNumberOfWorkflowSteps();
    times.resize(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row) {
      const StepKernel::Activity* activity = window->GetWorkflowStep(row)->GetPrototype();
      times[row].key = KVFFramework::KeyTypeToString(activity->GetActivityID());
      times[row].hasEditor = activity->HasEditor();
    }
    for (int pass = 0; pass <= passes; ++pass) { // the first pass warms the caches
      for (int row = 0; row < rows; ++row) {
        QElapsedTimer clock;
        clock.start();
        VelUI::VelUIListSelection* selection = window->GetStepSelection();
        {
          // One change message, as a click on a row gives: the step list's selector suspends the
          // notifications while it replaces the selection.
          VelUI::VelUISelectionSuspender<VelUI::VelUIListSelection> suspended(*selection);
          selection->Clear();
          selection->SetSelected(row, true);
        }
        QApplication::processEvents();
        const double milliseconds = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        if (pass > 0)
          times[row].passes.runs.push_back(milliseconds);
      }
    }
  });
  if (times.empty())
    return 1;
  std::sort(times.begin(), times.end(),
            [](const KindTimes& a, const KindTimes& b) { return a.passes.Median() > b.passes.Median(); });
  // The floors: the fastest kind, and the steps that show no pane (only the card of a step).
  double fastest = times.back().passes.Median();
  StartTimes noPane;
  for (const KindTimes& time : times)
    if (!time.hasEditor)
      noPane.runs.insert(noPane.runs.end(), time.passes.runs.begin(), time.passes.runs.end());
  const double noPaneMedian = noPane.runs.empty() ? fastest : noPane.Median();
  std::printf("switching the shown step (commit, create, read, build the pane, show), %d passes, slowest first\n",
              passes);
  std::printf("  kind   pane         minimum   median ms   x fastest  x no pane\n");
  for (const KindTimes& time : times)
    std::printf("  %-6s %-12s %7.2f  %7.2f      %7.2f    %7.2f\n", time.key.c_str(),
                time.hasEditor ? "editor" : "no editor", time.passes.Minimum(), time.passes.Median(),
                time.passes.Median() / fastest, time.passes.Median() / noPaneMedian);
  std::printf("floors: fastest kind %.2f ms (median); steps without a pane %.2f ms (minimum), %.2f ms (median)\n",
              fastest, noPane.runs.empty() ? fastest : noPane.Minimum(), noPaneMedian);
  const auto slowestMinimum = std::max_element(times.begin(), times.end(), [](const KindTimes& a, const KindTimes& b) {
    return a.passes.Minimum() < b.passes.Minimum();
  });
  std::printf("slowest: %s %.2f ms median, %s %.2f ms minimum (aim: under 16 ms)\n", times.front().key.c_str(),
              times.front().passes.Median(), slowestMinimum->key.c_str(), slowestMinimum->passes.Minimum());
  return 0;
}
