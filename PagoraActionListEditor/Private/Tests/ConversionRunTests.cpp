#include "Private/Tests/EditorShellTestSupport.h"

#include "Activities/ProcessorActionLib.h"
#include "Activities/SelectFileActivity.h"
#include "Private/Source/ActionListConversion.h"
#include "VelSys/FileTesting.h"
#include "VelSys/Timer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <regex>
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
    ActionListConversion::SetLargestText(0);
    VelSys::Testing::SetBeforeReplacing({});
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
  EXPECT_GE(changes, 4); // a list at a time, and the end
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

// Cancelled while a list is rebuilt or written, the run leaves that list whole and touches no
// further one; a cancel before the run has begun touches none.
TEST_F(FolderConversion, ACancelLeavesTheListBeingConvertedWholeAndTouchesNoFurtherOne)
{
  enum class When { kBeforeTheFirstTurn, kRebuilding, kWriting };
  std::vector<std::string> many;
  // Many slices of rebuilding on any machine.
  for (int i = 0; i < 3000; ++i)
    many.emplace_back(i % 2 ? "Trnf" : "SRFu");
  const std::string large = OldActionListText(many);
  const std::string small = OldActionListText({"SelF"});
  for (When when : {When::kBeforeTheFirstTurn, When::kRebuilding, When::kWriting}) {
    const fs::path here = folder / std::to_string(static_cast<int>(when));
    WriteFile(here / "a.pal", large);
    WriteFile(here / "b.pal", small);
    WriteFile(here / "c.pal", small);
    // The writing of the first list waits in the hook until the cancel has come.
    std::mutex lock;
    std::condition_variable wake;
    bool writing = false, released = false;
    if (when == When::kWriting)
      ActionListConversion::SetBetweenReadAndWrite([&](const VelSys::FileSpec&) {
        std::unique_lock<std::mutex> held(lock);
        writing = true;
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
    case When::kRebuilding:
      ASSERT_TRUE(RunWhile(conversion, [&] {
        return conversion.GetCurrentProgress() > 0.0 && conversion.GetCurrentProgress() < 1.0;
      }));
      ASSERT_TRUE(conversion.IsRunning()) << "the large list was done before it was cancelled";
      endedAtOnce = conversion.Cancel();
      break;
    case When::kWriting: {
      ASSERT_TRUE(RunWhile(conversion, [&] {
        std::lock_guard<std::mutex> held(lock);
        return writing;
      }));
      endedAtOnce = conversion.Cancel();
      std::lock_guard<std::mutex> held(lock);
      released = true;
      wake.notify_all();
      break;
    }
    }
    EXPECT_EQ(endedAtOnce, when != When::kWriting);
    ASSERT_TRUE(RunWhile(conversion));
    EXPECT_EQ(ended, when == When::kWriting); // the end comes through the loop only when it waited
    EXPECT_TRUE(conversion.WasCancelled());
    EXPECT_EQ(conversion.GetDone(), 0u);
    EXPECT_EQ(ReadFile(here / "a.pal"), large);
    for (const char* name : {"b.pal", "c.pal"})
      EXPECT_EQ(ReadFile(here / name), small) << name;
    EXPECT_EQ(Entries(here), (std::vector<std::string>{"a.pal", "b.pal", "c.pal"}));
  }
}
