// Not a test: what converting action lists costs in memory and time, and how soon a cancel is
// heard. Lists of bare steps are made here; a list of the docs' sizes by
// tools/make-large-action-list.py.
//
//   ConversionBenchmark memory <list.pal> | memory records|comments|attributes|items [count]
//     In processes of their own: the peak resident memory opening the list adds, and the peak
//     converting a copy of it adds (and what it was once the list was read); their ratio. A shape makes a list of one step: Open File
//     whose folder mapping holds that many records (200,000 unless given), or the one step of
//     `step` below. With VEL_MEMORY_ONLY=open or convert, only that one, in this process (to run
//     under a heap profiler).
//   ConversionBenchmark lists [count ...] [--steps n] [--bare]
//     Folders of that many lists (25, 100 and 400 unless given) of n steps (20), the kinds in
//     turn with all their parameters (none with --bare), in the older form: the time per list of
//     an open (with its check of the stored values) and a save of each, and of converting the
//     folder here and now, in the background, and with File > Convert Action Lists...
//   ConversionBenchmark count [count ...] [--steps n] [--bare] [--runs n]
//     The same folders without the program's windows: the processor time per list of an open and
//     a save of each against converting the folder here and now (the fastest of 3 runs unless
//     given). Under callgrind with one run, the instructions of each (OpenAndSaveEach,
//     ConvertFolder).
//   ConversionBenchmark window [lists] [steps] [runs]
//     Converts a folder of that many lists (600 unless given) of that many steps (200) with
//     File > Convert Action Lists... and its progress window, and the same folder in the
//     background without a window: the fastest run of each and their ratio.
//   ConversionBenchmark cancel [steps] [runs]
//     Converts a folder whose first list has that many steps (300,000 unless given) with File >
//     Convert Action Lists..., presses Escape once a third of that list is done, and times how
//     long the window takes to say that it stops and the run to end.
//   ConversionBenchmark step [comments|attributes|items] [count] [runs]
//     The same with a first list of one step that holds that many comments (1,000,000 unless
//     given), attributes on one parameter (200,000) or items of its list parameter (100,000):
//     a run to the end gives the time the step takes and the longest time the loop did not turn;
//     then Escape comes a third of the way through the step.
//
// Every wait is bounded, with a server or without: a window or menu that does not come within
// two minutes of what brings it up, or a conversion whose progress stands still for five, ends
// the benchmark with a message saying which, and status 1.
#include "Private/Tests/ProcessStatus.h"
#include "Private/Tests/EditorShellTestSupport.h"

#include "Activities/ProcessorActionLib.h"
#include "Activities/SelectFileActivity.h"
#include "Framework/ActivityRegistration.h"
#include "KVF/KVFFramework.h"
#include "StepKernel/Activity.h"
#include "VelXml/Comment.h"
#include "VelXml/Element.h"
#include "VelXml/OutStream.h"
#include "Private/Source/ActionListConversion.h"
#include "Private/Source/ServerPasswordStore.h"
#include "ProcessorSetupUI/Private/Source/ActionListFile.h"
#include "ProcessorSetupUI/Private/Source/ProcessorSetupWindow.h"
#include "ProcessorSetupUI/Private/Source/WorkflowStep.h"
#include "VelSys/MemoryPolicy.h"
#include "VelUI/Qt/Tests/QtUserInput.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace EditorShellTests;
namespace fs = std::filesystem;

namespace {

// A list of `count` bare steps of two kinds, each with a label of its own.
std::string BareSteps(int count)
{
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<pws.activities>\n";
  for (int i = 0; i < count; ++i)
    text += std::string("<pws.activity Key=\"") + (i % 2 ? "Trnf" : "SRFu") + "\" Label=\"step " + std::to_string(i + 1) +
            "\"/>\n";
  return text + "</pws.activities>\n";
}

// Runs `work` in a child process: the peak resident memory it added, in MB.
double PeakOfChild(const std::function<void()>& work)
{
  int channel[2];
  if (pipe(channel) != 0)
    return -1;
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    const long long before = StatusKilobytes("VmRSS");
    work();
    const long long grown = StatusKilobytes("VmHWM") - before;
    (void)!write(channel[1], &grown, sizeof grown);
    _exit(0);
  }
  close(channel[1]);
  long long grown = -1;
  (void)!read(channel[0], &grown, sizeof grown);
  close(channel[0]);
  waitpid(child, nullptr, 0);
  return static_cast<double>(grown) / 1024.0;
}

// What the benchmark waits for is watched from a thread of its own, so that a wait in vain ends
// the run with a message after a bounded time rather than hanging, also where the loop never
// returns to the wait: a window or menu in answer to a key within kStepSeconds, a conversion
// whose progress does not move for kStallSeconds.
constexpr int kStepSeconds = 120;
constexpr int kStallSeconds = 300;

struct Awaited {
  std::string what; // empty: nothing is awaited
  int seconds = 0;
  std::chrono::steady_clock::time_point deadline;
  std::string state; // what moves while it is under way
};

struct Watchdog {
  std::mutex mutex;
  std::vector<Awaited> awaited; // the last one is watched
};

Watchdog& Watched()
{
  static Watchdog& watchdog = *new Watchdog; // the watching thread outlives main
  return watchdog;
}

[[noreturn]] void Fail(const std::string& message)
{
  std::fprintf(stderr, "ConversionBenchmark: %s\n", message.c_str());
  std::fflush(stderr);
  std::fflush(stdout);
  std::error_code ignored;
  fs::remove_all(TemporaryHome(), ignored);
  std::_Exit(1);
}

void StartWatching()
{
  static std::once_flag started;
  std::call_once(started, [] {
    std::thread([] {
      for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        std::string failure;
        {
          std::lock_guard<std::mutex> lock(Watched().mutex);
          const auto& awaited = Watched().awaited;
          if (!awaited.empty() && !awaited.back().what.empty() && std::chrono::steady_clock::now() > awaited.back().deadline)
            failure = awaited.back().what + ": waited " + std::to_string(awaited.back().seconds) + " s in vain";
        }
        if (!failure.empty())
          Fail(failure);
      }
    }).detach();
  });
}

// Awaits `what` (empty: nothing) for `seconds` from now, in place of what was awaited.
void Expect(const std::string& what, int seconds)
{
  StartWatching();
  std::lock_guard<std::mutex> lock(Watched().mutex);
  auto& awaited = Watched().awaited;
  if (awaited.empty())
    awaited.emplace_back();
  awaited.back() = {what, seconds, std::chrono::steady_clock::now() + std::chrono::seconds(seconds), {}};
}

// What is awaited is under way and has moved when `state` differs from before: its time starts again.
void Moved(const std::string& state)
{
  std::lock_guard<std::mutex> lock(Watched().mutex);
  auto& awaited = Watched().awaited;
  if (awaited.empty() || awaited.back().state == state)
    return;
  awaited.back().state = state;
  awaited.back().deadline = std::chrono::steady_clock::now() + std::chrono::seconds(awaited.back().seconds);
}

// Awaits `what` for the scope, what was awaited before taking up again after it with its time
// started again.
class Awaiting {
public:
  Awaiting(const std::string& what, int seconds)
  {
    {
      std::lock_guard<std::mutex> lock(Watched().mutex);
      Watched().awaited.emplace_back();
    }
    Expect(what, seconds);
  }
  ~Awaiting()
  {
    std::lock_guard<std::mutex> lock(Watched().mutex);
    auto& awaited = Watched().awaited;
    awaited.pop_back();
    if (!awaited.empty())
      awaited.back().deadline = std::chrono::steady_clock::now() + std::chrono::seconds(awaited.back().seconds);
  }
  Awaiting(const Awaiting&) = delete;
  Awaiting& operator=(const Awaiting&) = delete;
};

// Turns the loop until `done`, as long as `state` moves at least every kStallSeconds.
void AwaitRun(const std::function<bool()>& done, const std::function<std::string()>& state, const std::string& what)
{
  Awaiting awaiting(what, kStallSeconds);
  WaitUntil(
    [&] {
      if (done())
        return true;
      Moved(state());
      return false;
    },
    INT_MAX);
}

// How far a conversion in the background has come.
std::string StateOf(const ActionListConversion& conversion)
{
  return std::to_string(conversion.GetDone()) + " " + std::to_string(conversion.GetCurrentProgress());
}

// What a progress window shows: its bar and its texts.
std::string StateOf(const QPointer<QWidget>& window)
{
  if (!window)
    return "gone";
  std::string state = window->isVisible() ? "shown" : "hidden";
  for (const QProgressBar* bar : window->findChildren<QProgressBar*>())
    state += " " + std::to_string(bar->value()) + "/" + std::to_string(bar->maximum());
  for (const QLabel* label : window->findChildren<QLabel*>())
    state += " " + label->text().toStdString();
  return state;
}

// Runs the program with `script`, its start-up and its end awaited; the script's own waits are
// watched as it awaits them.
void RunWatchedProgram(const std::function<void()>& script)
{
  Awaiting awaiting("the program's start-up and its first editor window", kStepSeconds);
  RunProgram({}, [&] {
    if (!FrontEditor())
      Fail("the program started without an editor window");
    Expect({}, 0);
    script();
    Expect("the program's end once the benchmark was done", kStepSeconds);
  });
}

// Looks at the progress window every millisecond from whichever loop turns, the run's own among
// them, while it shows (`shown`), and once more when it has hidden or gone (`hidden`). The
// window's answer can come from a turn of the loop inside the run, which cannot go on under a
// wait there: nothing waits in it.
void Follow(QTimer& timer, const QPointer<QWidget>& window, const std::function<void(QWidget*)>& shown,
            const std::function<void()>& hidden)
{
  timer.disconnect();
  timer.setInterval(1);
  QObject::connect(&timer, &QTimer::timeout, [&timer, &window, shown, hidden] {
    if (window && window->isVisible()) {
      if (shown)
        shown(window);
      return;
    }
    timer.stop();
    if (hidden)
      hidden();
  });
  timer.start();
}

double ConvertByMenu(const fs::path& folder, const std::function<void(QWidget*)>& progress = {});

// A list of one Open File step whose folder mapping holds `count` records of two folder names.
std::string FolderMappingText(int count)
{
  const WorkflowStep defaults(StepKernel::Activity::FindActivity(KVFFramework::StringToKeyType("OpnF")), nullptr, true);
  std::unique_ptr<Xml::Element> step = defaults.GetXml()->clone();
  step->setAttribute("Key", "OpnF");
  step->removeAttribute("Version");
  std::string records;
  for (Xml::Element& parameter : step->elements("Preference")) {
    const auto* key = parameter.getAttributeValue("Key");
    if (!key || key->toString() != "Pmap")
      continue;
    parameter.removeAllChildren();
    parameter.addChild(std::make_unique<Xml::Comment>("records"));
  }
  for (int i = 1; i <= count; ++i) {
    const std::string number = std::to_string(i);
    records += "<Preference Key=\"" + number + "\" Type=\"Record\">"
               "<Preference Key=\"Pcli\" Name=\"ClientFolderName\" Type=\"Text\"><Value>/Volumes/Pictures/job " +
               number + "</Value></Preference><Preference Key=\"Pser\" Name=\"ServerFolderName\" Type=\"Text\">"
               "<Value>smb://server/pictures/job " + number + "</Value></Preference></Preference>\n";
  }
  Xml::StringOutStream text;
  step->toStream(text);
  std::string body = text.GetString();
  body.replace(body.find("<!--records-->"), 14, records);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<pws.activities>\n" + body + "\n</pws.activities>\n";
}

int MemoryMain(fs::path list, const std::string& shape, int count)
{
  ProcessorActionLibInitialize();
  SelectFileInitialise();
  if (!shape.empty()) {
    // Made in a process of its own, so that the memory making it took is not there to be reused.
    list = TemporaryHome() / (shape + " " + std::to_string(count) + ".pal");
    PeakOfChild([&] {
      std::ofstream(list, std::ios::binary) << (shape == "records" ? FolderMappingText(count) : OneLargeStepText(shape, count));
    });
  }
  if (!fs::is_regular_file(list)) {
    std::fprintf(stderr, "%s: no such list file\n", list.c_str());
    return 2;
  }
  const fs::path folder = TemporaryHome() / "conversion-memory";
  // VEL_MEMORY_ONLY=open|convert: that one alone, in this process (for a heap profiler).
  const char* only = std::getenv("VEL_MEMORY_ONLY");
  const auto measure = [&](const char* which, const std::function<void()>& work) {
    if (!only)
      return PeakOfChild(work);
    if (std::string(only) == which)
      work();
    return 0.0;
  };
  const double open = measure("open", [&] { ActionListFile::Read(Spec(list)); });
  const double convert = measure("convert", [&] {
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy_file(list, folder / "list.pal");
    // The peak once the list is read, before its steps are rebuilt.
    const long long start = StatusKilobytes("VmRSS");
    long long read = -1;
    ActionListConversion::SetBetweenReadAndWrite([&](const VelSys::FileSpec&) { read = StatusKilobytes("VmHWM") - start; });
    ActionListConversion conversion(Spec(folder));
    conversion.ConvertAll();
    ActionListConversion::SetBetweenReadAndWrite({});
    std::printf("outcome: %zu converted, %zu left as they were; %.1f MB at the peak once read\n", conversion.GetConverted(),
                conversion.GetLeftAlone().size(), static_cast<double>(read) / 1024.0);
    // Why each was left (ActionListLeftAlone::Reason), so that a figure of a list not written says so.
    for (const ActionListLeftAlone& left : conversion.GetLeftAlone())
      std::printf("left: reason %d%s%s%s\n", static_cast<int>(left.reason), left.detail.empty() ? "" : " (",
                  left.detail.c_str(), left.detail.empty() ? "" : ")");
    std::fflush(stdout);
  });
  fs::remove_all(folder);
  if (only)
    return 0;
  std::printf("%s (%.1f MB): opening adds %.0f MB at its peak, converting %.0f MB: %.2f times\n",
              list.filename().c_str(), static_cast<double>(fs::file_size(list)) / 1048576.0, open, convert,
              convert / open);
  return 0;
}

// Lists in the older form of `steps` steps each, the program's kinds in turn (each list starting
// further on) with all their parameters: no version on the list, "1.0" on each step.
std::vector<std::string> OrdinaryLists(int count, int steps, bool bare)
{
  std::vector<StepKernel::Activity*> kinds;
  for (unsigned id : PagoraProcessor::RegisteredActivityOrder())
    if (StepKernel::Activity* kind = StepKernel::Activity::FindActivity(id))
      kinds.push_back(kind);
  std::vector<std::string> elements;
  for (StepKernel::Activity* kind : kinds) {
    const WorkflowStep defaults(kind, nullptr, true);
    std::unique_ptr<Xml::Element> element = defaults.GetXml()->clone();
    element->setAttribute("Version", "1.0");
    element->setAttribute("Key", KVFFramework::KeyTypeToString(kind->GetActivityID()));
    if (bare)
      element->removeAllChildren();
    Xml::StringOutStream text;
    element->toStream(text);
    elements.push_back(text.GetString());
  }
  std::vector<std::string> lists;
  for (int list = 0; list < count; ++list) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<pws.activities>\n";
    for (int step = 0; step < steps; ++step)
      text += elements[static_cast<std::size_t>(list * steps + step) % elements.size()] + "\n";
    lists.push_back(text + "</pws.activities>\n");
  }
  return lists;
}

void MakeFolder(const fs::path& folder, const std::vector<std::string>& lists);

// An open (with its check of the stored values) and a save of each list of the folder, as the
// editor window does them. Not inlined, so that a profiler finds it by name.
[[gnu::noinline]] void OpenAndSaveEach(const fs::path& folder)
{
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    ActionListReadResult read = ActionListFile::Read(Spec(entry.path()));
    std::vector<const WorkflowStep*> list;
    for (const auto& step : *read.steps)
      list.push_back(step.get());
    if (!ActionListFile::Save(read.frame, list, Spec(entry.path())))
      std::printf("  %s was not saved\n", entry.path().c_str());
  }
}

// The conversion of the folder here and now: the number of lists converted.
[[gnu::noinline]] std::size_t ConvertFolder(const fs::path& folder)
{
  ActionListConversion conversion(Spec(folder));
  conversion.ConvertAll();
  return conversion.GetConverted();
}

double ProcessorMilliseconds()
{
  rusage used{};
  getrusage(RUSAGE_SELF, &used);
  const auto ms = [](const timeval& time) { return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_usec) / 1e3; };
  return ms(used.ru_utime) + ms(used.ru_stime);
}

// The processor time of an open and a save of each list against a conversion of the folder,
// without the program's windows: the fastest of `runs` runs of each. Under callgrind
// (--toggle-collect=OpenAndSaveEach* --toggle-collect=ConvertFolder*) with one run, the
// instructions of each.
int CountMain(std::vector<int> counts, int steps, bool bare, int runs)
{
  ProcessorActionLibInitialize();
  SelectFileInitialise();
  if (counts.empty())
    counts = {25, 100, 400};
  const fs::path folder = TemporaryHome() / "conversion-count";
  std::printf("lists of %d steps%s, processor ms per list (the fastest of %d runs): open and save | convert | "
              "convert / (open and save)\n",
              steps, bare ? " storing no parameter" : "", runs);
  for (int count : counts) {
    const std::vector<std::string> texts = OrdinaryLists(count, steps, bare);
    double openSave = 1e30, convert = 1e30;
    for (int run = 0; run < runs; ++run) {
      MakeFolder(folder, texts);
      double start = ProcessorMilliseconds();
      OpenAndSaveEach(folder);
      openSave = std::min(openSave, (ProcessorMilliseconds() - start) / count);
      MakeFolder(folder, texts);
      start = ProcessorMilliseconds();
      if (ConvertFolder(folder) != static_cast<std::size_t>(count))
        std::printf("  not every list was converted\n");
      convert = std::min(convert, (ProcessorMilliseconds() - start) / count);
    }
    std::printf("%4d lists: %6.3f | %6.3f | %.2f\n", count, openSave, convert, convert / openSave);
    std::fflush(stdout);
  }
  fs::remove_all(folder);
  return 0;
}

int ListsMain(std::vector<int> counts, int steps, bool bare)
{
  if (counts.empty())
    counts = {25, 100, 400};
  const fs::path folder = TemporaryHome() / "conversion-lists";
  std::printf("lists of %d steps%s, ms per list (the fastest of 3 runs): open and save | convert here and now | in "
              "the background | with File > Convert | the slowest convert / (open and save)\n",
              steps, bare ? " storing no parameter" : "");
  std::fflush(stdout);
  const auto perList = [](const QElapsedTimer& clock, int count) {
    return static_cast<double>(clock.nsecsElapsed()) / 1e6 / count;
  };
  RunWatchedProgram([&] {
    for (int count : counts) {
      const std::vector<std::string> texts = OrdinaryLists(count, steps, bare);
      double openSave = 1e30, here = 1e30, background = 1e30, menu = 1e30;
      for (int run = 0; run < 3; ++run) {
        MakeFolder(folder, texts);
        QElapsedTimer clock;
        clock.start();
        OpenAndSaveEach(folder);
        openSave = std::min(openSave, perList(clock, count));
        MakeFolder(folder, texts);
        clock.start();
        if (const std::size_t converted = ConvertFolder(folder); converted != static_cast<std::size_t>(count))
          std::printf("  only %zu of %d lists converted\n", converted, count);
        here = std::min(here, perList(clock, count));
        MakeFolder(folder, texts);
        clock.start();
        {
          ActionListConversion conversion(Spec(folder));
          conversion.Start({});
          AwaitRun([&] { return !conversion.IsRunning(); }, [&] { return StateOf(conversion); },
                   "the end of the conversion in the background");
        }
        background = std::min(background, perList(clock, count));
        MakeFolder(folder, texts);
        menu = std::min(menu, ConvertByMenu(folder) / count);
      }
      std::printf("%4d lists: %6.2f | %6.2f | %6.2f | %6.2f | %.2f\n", count, openSave, here, background, menu,
                  std::max({here, background, menu}) / openSave);
      std::fflush(stdout);
    }
  });
  fs::remove_all(folder);
  return 0;
}

void MakeFolder(const fs::path& folder, const std::vector<std::string>& lists)
{
  fs::remove_all(folder);
  fs::create_directories(folder);
  for (std::size_t i = 0; i < lists.size(); ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "list %04zu.pal", i);
    std::ofstream(folder / name, std::ios::binary) << lists[i];
  }
}

// File > Convert Action Lists... on the folder; `progress` has the progress window first.
// The time from the progress window's coming to the summary's, in ms. `progress` must not wait
// for the run (`Follow` looks at the window instead): the window can come late, from a turn of
// the loop inside the run, which cannot go on under a wait there. Each window must come in its
// turn, and the run must move, or the benchmark fails saying which did not.
double ConvertByMenu(const fs::path& folder, const std::function<void(QWidget*)>& progress)
{
  namespace User = VelUI::QtTests::User;
  Awaiting awaiting("the editor windows' connection sheets answered", kStepSeconds);
  bool summary = false;
  QString message;
  QElapsedTimer clock;
  double elapsed = -1;
  QPointer<QWidget> shown;
  // The run's progress, looked at from the loop that the run turns.
  QTimer moving;
  QObject::connect(&moving, &QTimer::timeout, [&] { Moved(StateOf(shown)); });
  const std::function<void(QWidget*)> read = ReadAlert(&message);
  AnswerDialogs({[&](QWidget* dialog) {
                   if (!qobject_cast<QFileDialog*>(dialog))
                     Fail("File > Convert brought up " + User::Describe(dialog).toStdString() + " \"" +
                          dialog->windowTitle().toStdString() + "\" where the folder dialog was awaited");
                   Expect("the progress window once the folder was chosen", kStepSeconds);
                   ChooseFile(folder)(dialog);
                 },
                 [&](QWidget* window) {
                   clock.start();
                   shown = window;
                   Expect("the conversion's summary (the progress window stood still)", kStallSeconds);
                   moving.start(100);
                   if (progress)
                     progress(window);
                 },
                 [&](QWidget* alert) {
                   elapsed = static_cast<double>(clock.nsecsElapsed()) / 1e6;
                   moving.stop();
                   read(alert);
                   if (message.isEmpty())
                     Fail(User::Describe(alert).toStdString() + " came where the conversion's summary was awaited");
                   summary = true;
                 }});
  WaitForConnectionSheets();
  Expect("the editor window active", kStepSeconds);
  if (!FrontEditor())
    Fail("no editor window to choose File > Convert Action Lists... in");
  User::ActivateWindowOf(WidgetOf(FrontEditor()));
  Expect("the File menu after Alt+F", kStepSeconds);
  User::Chord(Qt::Key_Alt, Qt::AltModifier, Qt::Key_F);
  WaitUntil([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }, INT_MAX);
  Expect("the folder dialog after C in the File menu", kStepSeconds);
  User::Type(QStringLiteral("c"));
  WaitUntil([&] { return summary; }, INT_MAX);
  return elapsed;
}

int WindowMain(int lists, int steps, int runs)
{
  const fs::path folder = TemporaryHome() / "conversion-window";
  const std::vector<std::string> texts(static_cast<std::size_t>(lists), BareSteps(steps));
  double withWindow = 1e30, without = 1e30;
  RunWatchedProgram([&] {
    for (int run = 0; run < runs; ++run) {
      MakeFolder(folder, texts);
      withWindow = std::min(withWindow, ConvertByMenu(folder));
      MakeFolder(folder, texts);
      QElapsedTimer clock;
      clock.start();
      ActionListConversion conversion(Spec(folder));
      conversion.Start([] {});
      AwaitRun([&] { return !conversion.IsRunning(); }, [&] { return StateOf(conversion); },
               "the end of the conversion in the background");
      without = std::min(without, static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
  });
  fs::remove_all(folder);
  std::printf("%d lists of %d steps: %.0f ms with the progress window, %.0f ms without: %.2f times\n", lists, steps,
              withWindow, without, withWindow / without);
  return 0;
}

int CancelMain(int steps, int runs)
{
  const fs::path folder = TemporaryHome() / "conversion-cancel";
  const std::vector<std::string> texts{BareSteps(steps), BareSteps(200), BareSteps(200)};
  RunWatchedProgram([&] {
    for (int run = 0; run < runs; ++run) {
      MakeFolder(folder, texts);
      double toStopping = -1, toEnd = -1;
      bool pressed = false;
      QPointer<QWidget> shown;
      QElapsedTimer clock;
      QTimer following;
      ConvertByMenu(folder, [&](QWidget* window) {
        shown = window;
        Follow(following, shown,
               [&](QWidget* visible) {
                 // A third of the first of three lists.
                 auto* bar = visible->findChild<QProgressBar*>();
                 if (pressed || !bar || bar->maximum() <= 0 || bar->value() < bar->maximum() / 9)
                   return;
                 pressed = true;
                 clock.start();
                 QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : visible, Qt::Key_Escape);
                 for (QLabel* label : shown ? shown->findChildren<QLabel*>() : QList<QLabel*>())
                   if (label->text().startsWith("Stopping"))
                     toStopping = static_cast<double>(clock.nsecsElapsed()) / 1e6;
               },
               [&] {
                 if (pressed)
                   toEnd = static_cast<double>(clock.nsecsElapsed()) / 1e6;
               });
      });
      if (!pressed) {
        std::printf("first list of %d steps: the run ended before the bar passed a third of it\n", steps);
        continue;
      }
      std::printf("first list of %d steps, Escape at a third: \"Stopping\" shown after %.1f ms, the run ended after "
                  "%.1f ms\n",
                  steps, toStopping, toEnd);
    }
  });
  fs::remove_all(folder);
  return 0;
}

int StepMain(const std::string& what, int count, int runs)
{
  ProcessorActionLibInitialize();
  SelectFileInitialise();
  const fs::path folder = TemporaryHome() / "conversion-step";
  // Lists too small to have their text passed on in blocks: only the large step reaches the hook.
  const std::vector<std::string> texts{OneLargeStepText(what, count), BareSteps(20), BareSteps(20)};
  std::printf("a first list of one step with %d %s (%.1f MB)\n", count, what.c_str(),
              static_cast<double>(texts[0].size()) / 1048576.0);
  RunWatchedProgram([&] {
    // The first run, which finds the program's memory not yet grown, is not counted.
    for (int run = -1; run < runs; ++run) {
      // To the end: how long the step takes, and the longest time the loop did not turn.
      MakeFolder(folder, texts);
      QElapsedTimer clock;
      double first = -1, last = -1, longest = 0, turned = -1;
      QTimer turns;
      turns.setInterval(1);
      QObject::connect(&turns, &QTimer::timeout, [&] {
        const double now = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        if (turned >= 0)
          longest = std::max(longest, now - turned);
        turned = now;
      });
      ActionListConversion::SetInsideStep([&] {
        const double now = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        if (first < 0)
          first = now;
        last = now;
      });
      QPointer<QWidget> shown;
      QTimer following;
      // From the command on, so that a step begun before the window's answer is timed too.
      clock.start();
      ConvertByMenu(folder, [&](QWidget* window) {
        shown = window;
        turns.start();
        Follow(following, shown, {}, [&] { turns.stop(); });
      });
      if (run < 0)
        continue;
      std::printf("run to the end: the step was rebuilt from %.1f to %.1f ms; the loop turned at least every %.1f ms\n",
                  first, last, longest);
      // Escape a third of the way through the step.
      MakeFolder(folder, texts);
      const double third = (last - first) / 3;
      double begun = -1, pressed = -1, toStopping = -1, toEnd = -1;
      bool whole = false;
      ActionListConversion::SetInsideStep([&] {
        const double now = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        if (begun < 0)
          begun = now;
        if (pressed >= 0 || now < begun + third)
          return;
        pressed = now;
        // The key waits in the queue as a key typed at this moment does.
        QTimer::singleShot(0, [&] {
          QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : shown.data(), Qt::Key_Escape);
          for (QLabel* label : shown ? shown->findChildren<QLabel*>() : QList<QLabel*>())
            if (label->text().startsWith("Stopping"))
              toStopping = static_cast<double>(clock.nsecsElapsed()) / 1e6 - pressed;
        });
      });
      clock.start();
      ConvertByMenu(folder, [&](QWidget* window) {
        shown = window;
        Follow(following, shown, {}, [&] { toEnd = static_cast<double>(clock.nsecsElapsed()) / 1e6 - pressed; });
      });
      std::ifstream in(folder / "list 0000.pal", std::ios::binary);
      whole = std::string(std::istreambuf_iterator<char>(in), {}) == texts[0];
      std::printf("Escape %.1f ms into the step: \"Stopping\" shown after %.1f ms, the run ended after %.1f ms; the "
                  "list %s\n",
                  pressed - begun, toStopping, toEnd, whole ? "is whole" : "CHANGED");
      ActionListConversion::SetInsideStep({});
    }
  });
  fs::remove_all(folder);
  return 0;
}

} // namespace

int main(int argc, char** argv)
{
  const std::string mode = argc > 1 ? argv[1] : "";
  const auto number = [&](int index, int otherwise) { return argc > index ? std::max(1, std::atoi(argv[index])) : otherwise; };
  if (mode != "window" && mode != "cancel" && mode != "step" && mode != "lists" && mode != "count" && !(mode == "memory" && argc > 2)) {
    std::fprintf(stderr,
                 "usage: %s memory <list.pal> | memory records [count] | lists|count [count ...] [--steps n] [--bare] [--runs n] | "
                 "window [lists] [steps] [runs] | cancel [steps] [runs] | "
                 "step [comments|attributes|items] [count] [runs]\n",
                 argv[0]);
    return 2;
  }
  // The program's memory policy, as its entry sets it.
  VelSys::KeepFreedMemoryForReuse();
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  TemporaryHome();
  // The password is kept in memory: the desktop's secret store is neither read nor asked to
  // unlock, whichever runs.
  ServerPasswordStore::SetStoreForTesting(std::make_unique<SessionSecretStore>());
  // The windows check the connection soon after they show, as in the tests, so that the
  // benchmark finds their sheets answered before it goes on, with a server or without.
  ProcessorSetupWindow::SetServerCheckInterval(0.05);
  if (mode == "memory") {
    const std::string shape = argv[2];
    const int usual = shape == "comments" ? 1000000 : shape == "items" ? 100000 : 200000;
    if (shape == "records" || shape == "comments" || shape == "attributes" || shape == "items")
      return MemoryMain({}, shape, number(3, usual));
    return MemoryMain(fs::absolute(argv[2]), {}, 0);
  }
  if (mode == "lists" || mode == "count") {
    std::vector<int> counts;
    int steps = 20, runs = 3;
    bool bare = false;
    for (int index = 2; index < argc; ++index) {
      if (std::string(argv[index]) == "--bare")
        bare = true;
      else if (std::string(argv[index]) == "--steps" && index + 1 < argc)
        steps = std::max(1, std::atoi(argv[++index]));
      else if (std::string(argv[index]) == "--runs" && index + 1 < argc)
        runs = std::max(1, std::atoi(argv[++index]));
      else
        counts.push_back(std::max(1, std::atoi(argv[index])));
    }
    if (mode == "count")
      return CountMain(counts, steps, bare, runs);
    return ListsMain(counts, steps, bare);
  }
  if (mode == "window")
    return WindowMain(number(2, 600), number(3, 200), number(4, 3));
  if (mode == "step") {
    const std::string what = argc > 2 ? argv[2] : "comments";
    const int usual = what == "attributes" ? 200000 : what == "items" ? 100000 : 1000000;
    return StepMain(what, number(3, usual), number(4, 3));
  }
  return CancelMain(number(2, 300000), number(3, 3));
}
