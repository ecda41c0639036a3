#include "Private/Tests/EditorShellTestSupport.h"

#include "Activities/ProcessorActionLib.h"
#include "Activities/SelectFileActivity.h"
#include "Private/Source/ActionListConversion.h"
#include "VelSys/FileTesting.h"
#include "VelSys/Timer.h"
#include "ProcessorSetupUI/Private/Source/ActionListFile.h"
#include "ProcessorSetupUI/Private/Source/ProcessorSetupWindow.h"
#include "ProcessorSetupUI/Private/Source/WorkflowStep.h"
#include "VelUI/Qt/Tests/QtUserInput.h"
#include "KVF/KVFFramework.h"
#include "StepKernel/Activity.h"
#include "VelXml/Comment.h"
#include "VelXml/DocumentReader.h"
#include "VelXml/Element.h"
#include "VelXml/ProcessingInstruction.h"
#include "VelXml/OutStream.h"
#include "VelXml/ReaderTesting.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <regex>
#include <thread>
#include <fcntl.h>
#include <sys/stat.h>

using namespace EditorShellTests;
namespace fs = std::filesystem;

namespace {

using Reason = ActionListLeftAlone::Reason;
using Passed = ActionListPassedOver::Reason;

class FolderConversion : public ::testing::Test {
protected:
  void SetUp() override
  {
    ProcessorActionLibInitialize();
    SelectFileInitialise();
    folder = TemporaryHome() / "conversion-run" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override
  {
    ActionListConversion::SetBetweenReadAndWrite({});
    ActionListConversion::SetInsideStep({});
    ActionListConversion::SetLargestText(0);
    VelSys::Testing::SetBeforeReplacing({});
    VelSys::Testing::SetWhileExchanged({});
    fs::remove_all(folder);
  }
  fs::path folder;
};

bool InCurrentForm(const std::string& text)
{
  return text.find("<pws.activities Version=\"1.0\"") != std::string::npos &&
         text.find("Version=\"2.0\"") != std::string::npos;
}

std::string Relative(const VelSys::FileSpec& file, const fs::path& folder)
{
  return fs::path(file.GetPath()).lexically_relative(folder).string();
}

// The lists left alone, by their path below the folder: why, and what the reason names.
std::map<std::string, std::pair<Reason, std::string>> LeftAlone(const ActionListConversion& conversion,
                                                                 const fs::path& folder)
{
  std::map<std::string, std::pair<Reason, std::string>> left;
  for (const ActionListLeftAlone& each : conversion.GetLeftAlone())
    left[Relative(each.file, folder)] = {each.reason, each.detail};
  return left;
}

// Entries of the folder, hidden ones (a temporary file left behind) included.
std::vector<std::string> Entries(const fs::path& folder)
{
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string WithoutIdentifiers(const std::string& text)
{
  static const std::regex identifier("UniqueID=\"[^\"]*\"");
  return std::regex_replace(text, identifier, "UniqueID=\"\"");
}

timespec ModificationTime(const fs::path& file)
{
  struct stat status {};
  stat(file.c_str(), &status);
  return status.st_mtim;
}

// Turns the timers of the main loop (the conversion's) until the run has ended or `until` holds.
bool RunWhile(const ActionListConversion& conversion, const std::function<bool()>& until = [] { return false; })
{
  for (int turn = 0; turn < 60000 && conversion.IsRunning() && !until(); ++turn)
    VelSys::TimerQueue::RunFor(0.002);
  return !conversion.IsRunning() || until();
}

} // namespace

// Every folder it cannot read and every link or non-file it meets is named with its reason, and
// the rest of the tree is converted; nothing outside the folder is touched.
TEST_F(FolderConversion, NamesEveryFolderItCannotReadAndEveryLinkOrNonFileItPassesOver)
{
  const fs::path tree = folder / "tree";
  const fs::path outside = folder / "outside";
  const std::string old = OldActionListText({"SelF", "CloF"});
  for (const char* name : {"a.pal", "closed/b.pal", "x.pal/c.pal", "open.pal", "changed.pal"})
    WriteFile(tree / name, old);
  WriteFile(outside / "d.pal", old);
  fs::create_directory_symlink(outside, tree / "more");
  fs::create_symlink("gone/list.pal", tree / "dangling.pal");
  fs::create_symlink("a.pal", tree / "inside.pal");
  ASSERT_EQ(mkfifo((tree / "pipe.pal").c_str(), 0600), 0);
  // Tests may run as the superuser, who reads every folder.
  VelSys::Testing::ScopedFileReadRefusal refusal((tree / "closed").string(), EACCES);

  ActionListConversion conversion(Spec(tree), [&](const VelSys::FileSpec& file) {
    const std::string name = fs::path(file.GetPath()).filename().string();
    return name == "open.pal"      ? ActionListConversion::InWindow::kOpen
           : name == "changed.pal" ? ActionListConversion::InWindow::kOpenWithChanges
                                   : ActionListConversion::InWindow::kNo;
  });
  conversion.ConvertAll();

  EXPECT_EQ(conversion.GetFolderError(), 0);
  EXPECT_EQ(conversion.GetConverted(), 2u);
  EXPECT_TRUE(InCurrentForm(ReadFile(tree / "a.pal")));
  EXPECT_TRUE(InCurrentForm(ReadFile(tree / "x.pal/c.pal")));
  for (const fs::path& untouched : {tree / "closed/b.pal", tree / "open.pal", tree / "changed.pal", outside / "d.pal"})
    EXPECT_EQ(ReadFile(untouched), old) << untouched;
  const std::map<std::string, std::pair<Reason, std::string>> expected{
    {"changed.pal", {Reason::kOpenWithChanges, ""}},
    {"dangling.pal", {Reason::kLink, "gone/list.pal"}}, // the text it holds: it leads nowhere
    {"inside.pal", {Reason::kLink, (tree / "a.pal").string()}},
    {"open.pal", {Reason::kOpen, ""}},
    {"pipe.pal", {Reason::kUnreadable, ""}},
  };
  EXPECT_EQ(LeftAlone(conversion, tree), expected);
  for (const ActionListLeftAlone& each : conversion.GetLeftAlone())
    if (each.reason == Reason::kUnreadable) {
      EXPECT_EQ(each.failure, ActionListReadFailure::kNotAFile);
    }
  std::vector<std::tuple<std::string, Passed, std::string>> passed;
  for (const ActionListPassedOver& each : conversion.GetPassedOver())
    passed.emplace_back(Relative(each.entry, tree), each.reason, each.detail);
  EXPECT_EQ(passed, (std::vector<std::tuple<std::string, Passed, std::string>>{
                      {"closed", Passed::kUnreadableFolder, std::strerror(EACCES)},
                      {"more", Passed::kFolderLink, outside.string()},
                      {"x.pal", Passed::kFolderNamedLikeList, ""},
                    }));
}

TEST_F(FolderConversion, AChosenFolderThatCannotBeReadIsSaidToBeSo)
{
  WriteFile(folder / "closed" / "a.pal", OldActionListText({"SelF"}));
  WriteFile(folder / "file.pal", OldActionListText({"SelF"}));
  const struct {
    fs::path chosen;
    int error;
  } cases[] = {{folder / "closed", EACCES}, {folder / "missing", ENOENT}, {folder / "file.pal", ENOTDIR}};
  for (const auto& c : cases) {
    VelSys::Testing::ScopedFileReadRefusal refusal((folder / "closed").string(), EACCES);
    ActionListConversion conversion(Spec(c.chosen));
    conversion.ConvertAll();
    EXPECT_EQ(conversion.GetFolderError(), c.error) << c.chosen;
    EXPECT_TRUE(conversion.GetFiles().empty()) << c.chosen;
    EXPECT_TRUE(conversion.GetPassedOver().empty()) << c.chosen;
  }
  EXPECT_EQ(ReadFile(folder / "closed" / "a.pal"), OldActionListText({"SelF"}));
}

// A list whose new text would be its old one is not written at all: its time stays, and it is
// counted apart from the lists converted.
TEST_F(FolderConversion, AListAlreadyInTheCurrentFormIsNotRewritten)
{
  for (const char* name : {"a.pal", "b.pal"})
    WriteFile(folder / name, OldActionListText({"SelF", "CreF", "CloF"}));
  ActionListConversion first(Spec(folder));
  first.ConvertAll();
  ASSERT_EQ(first.GetConverted(), 2u);
  EXPECT_EQ(first.GetAlreadyCurrent(), 0u);
  // An older time, so that a rewrite would show whatever the clock's grain.
  const timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
  std::map<std::string, std::string> converted;
  for (const char* name : {"a.pal", "b.pal"}) {
    ASSERT_EQ(utimensat(AT_FDCWD, (folder / name).c_str(), past, 0), 0);
    converted[name] = ReadFile(folder / name);
  }

  ActionListConversion second(Spec(folder));
  second.ConvertAll();
  EXPECT_EQ(second.GetConverted(), 0u);
  EXPECT_EQ(second.GetAlreadyCurrent(), 2u);
  EXPECT_TRUE(second.GetLeftAlone().empty());
  for (const char* name : {"a.pal", "b.pal"}) {
    EXPECT_EQ(ModificationTime(folder / name).tv_sec, past[1].tv_sec) << name;
    EXPECT_EQ(ReadFile(folder / name), converted[name]) << name;
  }
  EXPECT_EQ(Entries(folder), (std::vector<std::string>{"a.pal", "b.pal"}));
}

// The bound is the largest list Open reads; a test sets a small one. One byte more than the new
// text leaves the list as it was, the text's own size converts it.
TEST_F(FolderConversion, ARewrittenListLargerThanOpenReadsIsLeftAsItWas)
{
  const std::string old = OldActionListText({"SelF", "CreF", "CloF"});
  WriteFile(folder / "probe" / "list.pal", old);
  ActionListConversion probe(Spec(folder / "probe"));
  probe.ConvertAll();
  ASSERT_EQ(probe.GetConverted(), 1u);
  const std::size_t size = ReadFile(folder / "probe" / "list.pal").size();
  ASSERT_GT(size, old.size());
  EXPECT_EQ(ActionListConversion::GetLargestText(), std::size_t(256) << 20);

  for (std::size_t largest : {size - 1, size}) {
    const fs::path here = folder / std::to_string(largest);
    WriteFile(here / "list.pal", old);
    ActionListConversion::SetLargestText(largest);
    ActionListConversion conversion(Spec(here));
    conversion.ConvertAll();
    if (largest < size) {
      EXPECT_EQ(LeftAlone(conversion, here), (std::map<std::string, std::pair<Reason, std::string>>{
                                               {"list.pal", {Reason::kTooLarge, ""}}}));
      EXPECT_EQ(ReadFile(here / "list.pal"), old);
    } else {
      EXPECT_EQ(conversion.GetConverted(), 1u);
    }
    EXPECT_EQ(Entries(here), std::vector<std::string>{"list.pal"}) << largest; // no temporary file left
  }
}

// A newer version saved after the last check, just before the new one takes the name, keeps its
// name; where the file system exchanges no names, the rename after a last check is counted.
TEST_F(FolderConversion, ANewerVersionSavedJustBeforeTheReplacementIsKept)
{
  const std::string old = OldActionListText({"SelF", "CloF"});
  const std::string newer = OldActionListText({"CloF"});
  for (bool exchangeRefused : {false, true}) {
    for (bool newerComes : {false, true}) {
      const std::string at = std::string(exchangeRefused ? "rename" : "exchange") + (newerComes ? ", newer" : "");
      const fs::path here = folder / at;
      WriteFile(here / "list.pal", old);
      VelSys::Testing::SetBeforeReplacing([&](const std::string&) {
        if (newerComes) {
          WriteFile(folder / "saved", newer);
          fs::rename(folder / "saved", here / "list.pal");
        }
      });
      VelSys::Testing::ScopedFileWriteFault fault(exchangeRefused ? VelSys::Testing::FileWriteFault::ExchangeRefused
                                                                  : VelSys::Testing::FileWriteFault::None);
      ActionListConversion conversion(Spec(here));
      conversion.ConvertAll();
      if (newerComes && !exchangeRefused) {
        EXPECT_EQ(ReadFile(here / "list.pal"), newer) << at;
        EXPECT_EQ(LeftAlone(conversion, here), (std::map<std::string, std::pair<Reason, std::string>>{
                                                 {"list.pal", {Reason::kChanged, ""}}}))
          << at;
      }
      if (!newerComes) {
        EXPECT_EQ(conversion.GetConverted(), 1u) << at;
        EXPECT_EQ(conversion.GetReplacedByRename(), exchangeRefused ? 1u : 0u) << at;
      }
      EXPECT_EQ(Entries(here), std::vector<std::string>{"list.pal"}) << at;
    }
  }
}

// Steps of unknown kinds are not the only thing a rewrite would remove: the other elements of
// the list are named with them. The root's attributes are kept by a rewrite, and not named.
TEST_F(FolderConversion, AListWithStepsOfUnknownKindsIsNamedWithAllARewriteWouldRemove)
{
  const std::string text = "<?xml version=\"1.0\"?>\n<pws.activities ShowOnlyConditionals=\"True\">"
                           "<pws.activity Key=\"ZZZZ\"/><Conditional Parameter=\"a\" Value=\"b\"/>"
                           "<pws.activity Key=\"CloF\"/></pws.activities>\n";
  WriteFile(folder / "list.pal", text);
  ActionListConversion conversion(Spec(folder));
  conversion.ConvertAll();
  ASSERT_EQ(conversion.GetLeftAlone().size(), 1u);
  const ActionListLeftAlone& left = conversion.GetLeftAlone().front();
  EXPECT_EQ(left.reason, Reason::kUnknownKinds);
  EXPECT_EQ(left.detail, "ZZZZ");
  EXPECT_EQ(left.otherElements, "Conditional");
  EXPECT_TRUE(left.losses.empty());
  EXPECT_EQ(ReadFile(folder / "list.pal"), text);
}

// Whichever way it runs, the conversion rebuilds the same steps and writes the same files.
TEST_F(FolderConversion, RunInTheBackgroundItWritesWhatItWritesAtOnce)
{
  std::vector<std::string> every;
  for (const char* key : {"SelF", "CreF", "CloF", "OpnF", "Trnf", "SRFu", "SnMr", "PDFo"})
    every.emplace_back(key);
  const std::string lists[] = {OldActionListText(every), OldActionListText({"SelF"}),
                               "<?xml version=\"1.0\"?><pws.activities><pws.activity Key=\"ZZZZ\"/></pws.activities>"};
  for (const char* run : {"at once", "background"})
    for (std::size_t i = 0; i < std::size(lists); ++i)
      WriteFile(folder / run / ("list " + std::to_string(i) + ".pal"), lists[i]);
  ActionListConversion atOnce(Spec(folder / "at once"));
  atOnce.ConvertAll();
  ActionListConversion background(Spec(folder / "background"));
  int changes = 0;
  background.Start([&] { ++changes; });
  ASSERT_TRUE(RunWhile(background));
  EXPECT_GE(changes, 1); // a few times a second at most, and the end
  EXPECT_EQ(background.GetConverted(), atOnce.GetConverted());
  EXPECT_EQ(background.GetConverted(), 2u);
  EXPECT_EQ(background.GetLeftAlone().size(), atOnce.GetLeftAlone().size());
  EXPECT_FALSE(background.WasCancelled());
  for (std::size_t i = 0; i < std::size(lists); ++i) {
    const std::string name = "list " + std::to_string(i) + ".pal";
    // Steps read without an identifier get a new one, which differs from run to run.
    EXPECT_EQ(WithoutIdentifiers(ReadFile(folder / "background" / name)),
              WithoutIdentifiers(ReadFile(folder / "at once" / name)))
      << name;
  }
}

// A list of `count` steps of two kinds, each with a label of its own.
std::string ManySteps(int count)
{
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<pws.activities>";
  for (int i = 0; i < count; ++i)
    text += std::string("<pws.activity Key=\"") + (i % 2 ? "Trnf" : "SRFu") + "\" Label=\"step " + std::to_string(i + 1) +
            "\"/>";
  return text + "</pws.activities>\n";
}

// Cancelled while a list is read, rebuilt and written, or replaced, the run says at once that it
// is stopping, then leaves that list whole and touches no further one; a cancel before the run
// has begun ends it at once.
TEST_F(FolderConversion, ACancelLeavesTheListBeingConvertedWholeAndTouchesNoFurtherOne)
{
  enum class When { kBeforeTheFirstTurn, kReading, kWriting, kAfterReading };
  const std::string large = ManySteps(40000);
  const std::string small = OldActionListText({"SelF"});
  for (When when : {When::kBeforeTheFirstTurn, When::kReading, When::kWriting, When::kAfterReading}) {
    const fs::path here = folder / std::to_string(static_cast<int>(when));
    WriteFile(here / "a.pal", large);
    WriteFile(here / "b.pal", small);
    WriteFile(here / "c.pal", small);
    // The worker waits in the hook after reading the first list until the cancel has come.
    std::mutex lock;
    std::condition_variable wake;
    bool read = false, released = false;
    if (when == When::kAfterReading)
      ActionListConversion::SetBetweenReadAndWrite([&](const VelSys::FileSpec&) {
        std::unique_lock<std::mutex> held(lock);
        read = true;
        wake.notify_all();
        wake.wait(held, [&] { return released; });
      });
    ActionListConversion conversion(Spec(here));
    // Also when an assertion ends the case early: the hook lets go before the conversion joins
    // its thread, and goes before what it holds.
    struct Release {
      std::mutex& lock;
      std::condition_variable& wake;
      bool& released;
      ~Release()
      {
        {
          std::lock_guard<std::mutex> held(lock);
          released = true;
        }
        wake.notify_all();
        ActionListConversion::SetBetweenReadAndWrite({});
      }
    } release{lock, wake, released};
    bool ended = false;
    conversion.Start([&] { ended = !conversion.IsRunning(); });
    bool endedAtOnce = false;
    switch (when) {
    case When::kBeforeTheFirstTurn: endedAtOnce = conversion.Cancel(); break;
    case When::kReading:
      // The first turn hands the large list to the worker to read.
      VelSys::TimerQueue::RunDueTimers(true);
      endedAtOnce = conversion.Cancel();
      break;
    case When::kWriting:
      // Its new text is being written beside it.
      ASSERT_TRUE(RunWhile(conversion, [&] {
        return conversion.GetCurrentProgress() > 0.0 && conversion.GetCurrentProgress() < 1.0 && Entries(here).size() > 3;
      }));
      ASSERT_TRUE(conversion.IsRunning()) << "the large list was done before it was cancelled";
      endedAtOnce = conversion.Cancel();
      break;
    case When::kAfterReading: {
      ASSERT_TRUE(RunWhile(conversion, [&] {
        std::lock_guard<std::mutex> held(lock);
        return read;
      }));
      endedAtOnce = conversion.Cancel();
      std::lock_guard<std::mutex> held(lock);
      released = true;
      wake.notify_all();
      break;
    }
    }
    const bool begun = when != When::kBeforeTheFirstTurn;
    EXPECT_EQ(endedAtOnce, !begun);
    EXPECT_EQ(conversion.IsStopping(), begun);
    ASSERT_TRUE(RunWhile(conversion));
    EXPECT_EQ(ended, begun); // the end comes through the loop only when a list was begun
    EXPECT_TRUE(conversion.WasCancelled());
    EXPECT_FALSE(conversion.IsStopping());
    EXPECT_EQ(conversion.GetDone(), 0u);
    EXPECT_EQ(ReadFile(here / "a.pal"), large);
    for (const char* name : {"b.pal", "c.pal"})
      EXPECT_EQ(ReadFile(here / name), small) << name;
    EXPECT_EQ(Entries(here), (std::vector<std::string>{"a.pal", "b.pal", "c.pal"}));
  }
}

// A version saved while the conversion's new file and the list swap names gives the newer one
// back its name; a second one, saved in that moment over the name, is not removed with the
// conversion's file but left beside the list and named.
TEST_F(FolderConversion, AVersionSavedWhileTheNamesAreSwappedIsLeftBesideAndNamed)
{
  const std::string old = OldActionListText({"SelF", "CloF"});
  const std::string first = OldActionListText({"CloF"});
  const std::string second = OldActionListText({"SelF"});
  WriteFile(folder / "list.pal", old);
  VelSys::Testing::SetBeforeReplacing([&](const std::string&) {
    WriteFile(folder / "saved", first);
    fs::rename(folder / "saved", folder / "list.pal");
  });
  VelSys::Testing::SetWhileExchanged([&](const std::string&, const std::string&) {
    WriteFile(folder / "saved", second);
    fs::rename(folder / "saved", folder / "list.pal");
  });
  ActionListConversion conversion(Spec(folder));
  conversion.ConvertAll();
  EXPECT_EQ(conversion.GetConverted(), 0u);
  EXPECT_EQ(LeftAlone(conversion, folder), (std::map<std::string, std::pair<Reason, std::string>>{
                                             {"list.pal", {Reason::kChanged, "list.pal.kept"}}}));
  EXPECT_EQ(ReadFile(folder / "list.pal"), first);
  EXPECT_EQ(ReadFile(folder / "list.pal.kept"), second);
  EXPECT_EQ(Entries(folder), (std::vector<std::string>{"list.pal", "list.pal.kept"}));
}

// Once its new text is certain to pass the largest list Open reads, a list is left as it was
// and named: a loss further on, which the whole rebuild would name, is not reached.
TEST_F(FolderConversion, AListOverTheLargestTextIsLeftAsSoonAsThatIsCertain)
{
  std::string text = ManySteps(4000);
  // The last step holds a value its kind cannot take: it would be lost.
  text.replace(text.rfind("</pws.activities>"), 0,
               "<pws.activity Key=\"CrLa\"><Preference Key=\"AAll\" Name=\"OnAllObjects\" Type=\"14\"><Value>12abc</Value></Preference>"
               "</pws.activity>");
  WriteFile(folder / "large.pal", text);
  WriteFile(folder / "probe" / "large.pal", text);
  ActionListConversion probe(Spec(folder / "probe"));
  probe.ConvertAll();
  ASSERT_EQ(LeftAlone(probe, folder / "probe").at("large.pal").first, Reason::kWouldLose);

  ActionListConversion::SetLargestText(300 * 1024);
  ActionListConversion conversion(Spec(folder));
  conversion.Start({});
  ASSERT_TRUE(RunWhile(conversion));
  EXPECT_EQ(LeftAlone(conversion, folder), (std::map<std::string, std::pair<Reason, std::string>>{
                                             {"large.pal", {Reason::kTooLarge, ""}},
                                             {"probe/large.pal", {Reason::kTooLarge, ""}}}));
  for (const ActionListLeftAlone& left : conversion.GetLeftAlone())
    EXPECT_TRUE(left.losses.empty());
  EXPECT_EQ(ReadFile(folder / "large.pal"), text);
  EXPECT_EQ(Entries(folder), (std::vector<std::string>{"large.pal", "probe"}));
}

// The list written step by step is the very text a save of its rebuilt steps writes.
TEST_F(FolderConversion, TheTextWrittenStepByStepIsTheTextASaveWrites)
{
  std::vector<std::string> every;
  for (const char* key : {"SelF", "CreF", "CloF", "OpnF", "Trnf", "SRFu", "SnMr", "PDFo"})
    every.emplace_back(key);
  const struct {
    const char* name;
    std::string text;
  } lists[] = {
    {"every.pal", OldActionListText(every)},
    {"empty.pal", "<?xml version=\"1.0\"?>\n<pws.activities/>\n"},
    {"control.pal", "<?xml version=\"1.1\"?>\n<pws.activities><pws.activity Key=\"CloF\" Label=\"a&#x1;b\"/>"
                    "</pws.activities>\n"},
  };
  for (const auto& list : lists)
    WriteFile(folder / list.name, list.text);
  ActionListConversion conversion(Spec(folder));
  conversion.ConvertAll();
  EXPECT_TRUE(conversion.GetLeftAlone().empty());
  for (const auto& list : lists) {
    const std::string converted = ReadFile(folder / list.name);
    const std::optional<WorkflowStepList> steps = ActionListFile::Load(Spec(folder / list.name));
    ASSERT_TRUE(steps) << list.name;
    std::vector<const WorkflowStep*> pointers;
    for (const auto& step : *steps)
      pointers.push_back(step.get());
    Xml::StringOutStream saved;
    ActionListFile::WriteText(pointers, saved);
    EXPECT_EQ(converted, saved.GetString()) << list.name;
  }
}

// The comments and processing instructions of a step, at its top and inside a parameter, are in
// the converted list in their places, also when the step makes the list begin again as XML 1.1:
// the rebuild moves them into the rebuilt step and must give them back to the step read.
TEST_F(FolderConversion, ACommentedStepKeepsItsCommentsWhenTheListBeginsAgainAsXml11)
{
  const WorkflowStep defaults(StepKernel::Activity::FindActivity(KVFFramework::StringToKeyType("SelF")), nullptr, true);
  for (const char* version : {"1.0", "1.1"}) {
    // In XML 1.0 the control character is not there: nothing begins again.
    const bool eleven = std::string(version) == "1.1";
    std::unique_ptr<Xml::Element> step = defaults.GetXml()->clone();
    step->setAttribute("Key", "SelF");
    step->insertChild(0, std::make_unique<Xml::Comment>(" first "));
    step->insertChild(1, std::make_unique<Xml::ProcessingInstruction>("keep", "this"));
    step->getElement("Preference")->addChild(std::make_unique<Xml::Comment>(" in a parameter "));
    step->addChild(std::make_unique<Xml::Comment>(" last "));
    Xml::StringOutStream element;
    step->toStream(element);
    std::string text = element.GetString();
    text.insert(std::string("<pws.activity").size(), eleven ? " Label=\"a&#x1;b\"" : " Label=\"ab\"");
    WriteFile(folder / "list.pal", "<?xml version=\"" + std::string(version) + "\"?>\n<pws.activities>" +
                                     "<pws.activity Key=\"CloF\"/>" + text + "</pws.activities>\n");
    ActionListConversion conversion(Spec(folder));
    conversion.ConvertAll();
    EXPECT_EQ(conversion.GetConverted(), 1u) << version;
    EXPECT_TRUE(conversion.GetLeftAlone().empty()) << version;
    const std::string converted = ReadFile(folder / "list.pal");
    EXPECT_EQ(converted.rfind("<?xml version=\"" + std::string(version) + "\"", 0), 0u) << converted;
    std::size_t at = 0;
    for (const char* kept : {"<!-- first -->", "<?keep this?>", "<!-- in a parameter -->", "<!-- last -->"}) {
      const std::size_t found = converted.find(kept, at);
      EXPECT_NE(found, std::string::npos) << version << ": " << kept << " in\n" << converted;
      if (found == std::string::npos)
        continue;
      at = found;
      EXPECT_EQ(converted.find(kept, found + 1), std::string::npos) << version << ": " << kept << " twice";
    }
    // Converted again, it is already in the current form.
    ActionListConversion again(Spec(folder));
    again.ConvertAll();
    EXPECT_EQ(again.GetAlreadyCurrent(), 1u) << version;
  }
}

// In a process of its own whose address space may grow by twice what opening the list takes,
// a list of several hundred thousand steps is converted, or left whole and named (300,000 bare
// steps come to more than Open reads); one of 50,000 steps is converted.
TEST_F(FolderConversion, AVeryLargeListIsConvertedWithinTwiceTheMemoryOpeningItTakes)
{
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves terabytes of address space, so a limit of it says "
                  "nothing here; the optimised build runs this test";
#else
  const auto run = [](const std::string& arguments) {
    std::string output;
    // The helper program is built beside this one.
    const auto program = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "ConversionUnderLimit";
    FILE* child = popen(("'" + program.string() + "' " + arguments).c_str(), "r");
    if (!child)
      return std::make_pair(-1, output);
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, child))
      output += buffer;
    return std::make_pair(pclose(child), output);
  };
  for (const int steps : {300000, 50000}) {
    const fs::path here = folder / std::to_string(steps);
    const std::string text = ManySteps(steps);
    WriteFile(here / "large.pal", text);
    const auto [opened, openedOutput] = run("open '" + (here / "large.pal").string() + "'");
    ASSERT_EQ(opened, 0) << openedOutput;
    const long long openKilobytes = std::atoll(openedOutput.c_str());
    ASSERT_GT(openKilobytes, 0);
    const auto [converted, outcome] = run("convert '" + here.string() + "' " + std::to_string(2 * openKilobytes));
    ASSERT_EQ(converted, 0) << outcome;
    if (steps == 50000 || outcome == "converted\n") {
      EXPECT_EQ(outcome, "converted\n") << steps;
      EXPECT_TRUE(InCurrentForm(ReadFile(here / "large.pal"))) << steps;
    } else {
      EXPECT_EQ(outcome.rfind("left ", 0), 0u) << outcome;
      EXPECT_EQ(ReadFile(here / "large.pal"), text);
    }
    EXPECT_EQ(Entries(here), std::vector<std::string>{"large.pal"}) << steps;
  }
#endif
}

namespace {

// A list of one step that holds `comments` comments besides its parameters.
std::string OneStepWithComments(int comments)
{
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<pws.activities>\n<pws.activity Key=\"SelF\" Label=\"large\">";
  for (int i = 0; i < comments; ++i)
    text += "<!-- note " + std::to_string(i) + " -->";
  return text + "</pws.activity>\n</pws.activities>\n";
}

// The text of the progress window's label that starts so; empty when none does.
QString LabelOf(const QPointer<QWidget>& window, const QString& start)
{
  for (QLabel* label : window ? window->findChildren<QLabel*>() : QList<QLabel*>())
    if (label->text().startsWith(start))
      return label->text();
  return {};
}

} // namespace

// Inside the rebuild of one very large step (300,000 comments), the loop turns between slices:
// Cancel, Escape and the close box, pressed while that step is rebuilt, make the window say at
// once that the conversion stops while the step is still under way; the step stops at its next
// slice, the list stays byte for byte as it was and no further list is touched.
TEST(ConversionOfOneLargeStep, CancelEscapeAndTheCloseBoxAreHeardInsideTheStep)
{
  namespace User = VelUI::QtTests::User;
  ClearPreferences();
  const std::string large = OneStepWithComments(300000);
  const std::string small = OldActionListText({"SelF"});
  for (const auto& c : kConversionStops) {
    SCOPED_TRACE(c.name);
    const fs::path folder = TemporaryHome() / "conversion-one-large-step";
    fs::remove_all(folder);
    WriteFile(folder / "a large.pal", large);
    WriteFile(folder / "b.pal", small);
    WriteFile(folder / "c.pal", small);
    QPointer<QWidget> progress;
    bool pressed = false, takenInside = false, stoppingInside = false;
    int slicesBefore = 0, slicesAfter = 0; // before the window was known; after the act was queued
    // Called inside the step's rebuild: the operator acts once, through the queue of the loop,
    // as a key or click comes at any moment; a later call finds what the window said.
    ActionListConversion::SetInsideStep([&] {
      if (!progress) {
        ++slicesBefore;
        return;
      }
      if (pressed && !takenInside)
        ++slicesAfter;
      if (!pressed) {
        pressed = true;
        QTimer::singleShot(0, progress, [&] {
          takenInside = true;
          StopConversion(progress, c.stop);
        });
        return;
      }
      if (takenInside && progress->isVisible() && !LabelOf(progress, "Stopping: \"a large.pal\"").isEmpty())
        stoppingInside = true;
    });
    QString summary;
    bool summarised = false;
    const std::function<void(QWidget*)> read = ReadAlert(&summary);
    RunProgram({}, [&] {
      AnswerDialogs({ChooseFile(folder),
                     [&](QWidget* window) {
                       // Known at once: activating it can take long on a busy machine, while the
                       // conversion runs on.
                       progress = window;
                       ASSERT_TRUE(User::ActivateWindowOf(window));
                       WaitUntil([&] { return !progress || !progress->isVisible(); });
                     },
                     [&](QWidget* alert) {
                       read(alert);
                       summarised = true;
                     }});
      ASSERT_TRUE(WaitForConnectionSheets());
      ASSERT_TRUE(User::ActivateWindowOf(WidgetOf(FrontEditor())));
      ASSERT_TRUE(User::Chord(Qt::Key_Alt, Qt::AltModifier, Qt::Key_F));
      ASSERT_TRUE(WaitUntil([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }));
      ASSERT_TRUE(User::Type(QStringLiteral("c")));
      WaitUntil([&] { return summarised; });
    });
    ActionListConversion::SetInsideStep({});
    EXPECT_TRUE(pressed) << "the step was never rebuilt in slices";
    EXPECT_TRUE(takenInside) << "the loop did not turn inside the step";
    EXPECT_TRUE(stoppingInside) << "the window did not say that it stops while the step was rebuilt (" << slicesBefore
                                << " slices before the window was known, " << slicesAfter
                                << " after the act was queued and before it was taken)";
    EXPECT_EQ(summary.toStdString(), "Converted 0 of the 3 action lists in \"" + folder.string() +
                                       "\". The conversion was cancelled: 3 were not converted and are unchanged.");
    EXPECT_TRUE(ReadFile(folder / "a large.pal") == large) << "the large list was changed";
    EXPECT_EQ(ReadFile(folder / "b.pal"), small);
    EXPECT_EQ(ReadFile(folder / "c.pal"), small);
    EXPECT_EQ(Entries(folder), (std::vector<std::string>{"a large.pal", "b.pal", "c.pal"})); // no temporary file
    EXPECT_EQ(UnexpectedDialogs(), 0);
  }
}

// The items of a list, those the kind writes as they were read and those it does not (holding a
// comment, a foreign attribute or an unknown child, lacking a field's name, with comments between
// them), come out of a conversion as out of an edit of the step and a save: a Select File list
// and the records of a folder mapping.
TEST_F(FolderConversion, ListItemsWrittenAsReadOrNotComeOutAsAnEditAndASaveWriteThem)
{
  const struct {
    const char* shape;
    const char* field; // the name every item's first field holds
  } cases[] = {{"carrying items", "Option"}, {"carrying records", "ClientFolderName"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shape);
    const std::string text = OneLargeStepText(c.shape, 300);
    const fs::path here = folder / c.shape;
    WriteFile(here / "converted" / "list.pal", text);
    WriteFile(here / "edited" / "list.pal", text);
    ActionListConversion conversion(Spec(here / "converted"));
    conversion.ConvertAll();
    ASSERT_EQ(conversion.GetConverted(), 1u);
    std::optional<WorkflowStepList> steps = ActionListFile::Load(Spec(here / "edited" / "list.pal"));
    ASSERT_TRUE(steps && steps->size() == 1);
    WorkflowStep& step = *steps->front();
    step.StartEditing();
    step.SaveXml();
    step.StopEditing();
    const std::vector<const WorkflowStep*> pointers{&step};
    Xml::StringOutStream saved;
    ActionListFile::WriteText(pointers, saved);
    const std::string converted = ReadFile(here / "converted" / "list.pal");
    EXPECT_TRUE(converted == saved.GetString()) << "the converted list differs from the edited one";
    const auto count = [](const std::string& in, const std::string& what) {
      std::size_t found = 0;
      for (std::size_t at = in.find(what); at != std::string::npos; at = in.find(what, at + 1))
        ++found;
      return found;
    };
    for (const char* kept : {"<!-- inside ", "<!-- before ", " Note=\"n", "<Extra At="})
      EXPECT_EQ(count(converted, kept), count(text, kept)) << kept;
    EXPECT_EQ(count(converted, std::string("Name=\"") + c.field + "\""), 300u) << "each field is written with its name";
    EXPECT_EQ(count(converted, "/Volumes/Pictures/job"), count(text, "/Volumes/Pictures/job"));
  }
}

// A cancel at any checkpoint of one large step, wherever it comes (the copy, the activity's
// reading and writing of its list, the carry-over, the comparison, the writing, taking it down):
// the run says that it stops, stops at that very checkpoint and leaves the list whole. Items the
// kind writes as read are shared by the rebuilt step with the step read meanwhile, and items
// carried over are put among them.
TEST_F(FolderConversion, ACancelAtAnyCheckpointOfALargeStepLeavesTheListWhole)
{
  for (const char* shape : {"items", "carrying items"}) {
    SCOPED_TRACE(shape);
    const std::string large = OneLargeStepText(shape, 4000);
    const fs::path probeFolder = folder / shape / "probe";
    // How many checkpoints the step has, run to the end.
    WriteFile(probeFolder / "list.pal", large);
    int checkpoints = 0;
    ActionListConversion::SetInsideStep([&] { ++checkpoints; });
    {
      ActionListConversion probe(Spec(probeFolder));
      probe.Start({});
      ASSERT_TRUE(RunWhile(probe));
      ASSERT_EQ(probe.GetConverted(), 1u);
    }
    ASSERT_GT(checkpoints, 8);
    for (int at = 1; at <= checkpoints; at += std::max(1, checkpoints / 8)) {
      SCOPED_TRACE(at);
      const fs::path here = folder / shape / std::to_string(at);
      WriteFile(here / "list.pal", large);
      ActionListConversion conversion(Spec(here));
      int reached = 0, after = 0;
      bool stopping = false;
      ActionListConversion::SetInsideStep([&] {
        if (++reached == at) {
          EXPECT_FALSE(conversion.Cancel());
          stopping = conversion.IsStopping();
        } else if (reached > at) {
          ++after;
        }
      });
      conversion.Start({});
      ASSERT_TRUE(RunWhile(conversion));
      EXPECT_TRUE(stopping);
      EXPECT_EQ(after, 0); // it stopped at that checkpoint
      EXPECT_EQ(conversion.GetDone(), 0u);
      EXPECT_TRUE(ReadFile(here / "list.pal") == large) << "the list was changed";
      EXPECT_EQ(Entries(here), std::vector<std::string>{"list.pal"});
    }
  }
}

// A list whose one step element holds 200,000 attributes (2.5 MB) is read on the worker in slices
// of the text: a cancel that comes while the reader is inside that start tag is heard at the next
// slice, long before the tag ends. The reader waits at its third slice of the list until the
// cancel has come, and reads no slice more; the list is left whole.
TEST_F(FolderConversion, ACancelIsHeardInsideAStartTagOfManyAttributes)
{
  std::string large = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<pws.activities>\n<pws.activity Key=\"SelF\"";
  for (int i = 0; i < 200000; ++i)
    large += " a" + std::to_string(i) + "=\"v\"";
  large += "/>\n</pws.activities>\n";
  ASSERT_GT(large.find("/>"), 4 * Xml::DocumentReader::kSliceBytes);
  WriteFile(folder / "list.pal", large);
  // Slices read off this thread: the list's, on the conversion's worker.
  const std::thread::id main = std::this_thread::get_id();
  std::mutex lock;
  std::condition_variable wake;
  int slices = 0;
  bool released = false;
  Xml::Testing::SetAtEachSlice([&] {
    if (std::this_thread::get_id() == main)
      return;
    std::unique_lock<std::mutex> held(lock);
    if (++slices == 3)
      wake.wait(held, [&] { return released; });
  });
  const auto release = [&] {
    {
      std::lock_guard<std::mutex> held(lock);
      released = true;
    }
    wake.notify_all();
  };
  ActionListConversion conversion(Spec(folder));
  // Also when an assertion ends the case early: the reader goes on before the conversion joins
  // its thread.
  struct Release {
    const std::function<void()> release;
    ~Release()
    {
      release();
      Xml::Testing::SetAtEachSlice({});
    }
  } going{release};
  conversion.Start({});
  ASSERT_TRUE(RunWhile(conversion, [&] {
    std::lock_guard<std::mutex> held(lock);
    return slices == 3;
  }));
  EXPECT_FALSE(conversion.Cancel());
  EXPECT_TRUE(conversion.IsStopping());
  release();
  ASSERT_TRUE(RunWhile(conversion));
  EXPECT_EQ(slices, 3) << "the list was read on after the cancel";
  EXPECT_TRUE(conversion.WasCancelled());
  EXPECT_EQ(conversion.GetDone(), 0u);
  EXPECT_TRUE(ReadFile(folder / "list.pal") == large) << "the list was changed";
  EXPECT_EQ(Entries(folder), std::vector<std::string>{"list.pal"});
}
