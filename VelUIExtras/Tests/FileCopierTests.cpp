/*
 * Exercises the file copier from its list of files to the finished copy. Most tests list sources
 * between StartPrepare and EndPrepare, start the copy, and then deliver posted events on the
 * test's own thread until the done message has been counted. A worker that meets an existing
 * destination asks through such an event, so the copy cannot go on unless the test keeps
 * delivering. A script answers those questions except in the last test, which uses the real alert.
 * One test calls CopyFile directly and needs no event loop.
 */
#include "ExtrasTestSupport.h"
#include "FileCopier.h"
#include "FileCopierWindow.h"
#include "VelUI/Controls/VelUIAlertWindow.h"
#include "VelUI/Core/VelUIWindowList.h"
#include "VelSys/Broadcaster.h"
#include "VelSys/FourCharCode.h"

#include <deque>
#include <mutex>
#include <sys/stat.h>

using namespace VelUI;
using namespace VelUI::FileCopier;
using namespace VelUIExtrasTest;

namespace {

// Records the messages and the progress values it is told, from whichever thread.
class Reporter : public VelSys::StatusReporting {
public:
  // Returns a copy made under the lock, so a test can walk the list even while a worker adds to
  // it.
  std::vector<std::string> Messages()
  {
    std::lock_guard<std::mutex> lock(mutex);
    return messages;
  }
  std::vector<float> Values()
  {
    std::lock_guard<std::mutex> lock(mutex);
    return values;
  }

protected:
  void DoSetupStatusReadoutSelf() override
  {
    // The text is fetched and converted before the lock is taken, so the lock covers just the
    // list.
    const std::string message = VelSys::UTF8FromUni16String(GetStatusMessage());
    std::lock_guard<std::mutex> lock(mutex);
    // Equal messages in a row count once. Setting up the readout twice for one file therefore
    // still gives one entry, and the test with three files can expect exactly three.
    if (messages.empty() || messages.back() != message)
      messages.push_back(message);
  }
  void DoUpdateStatusReadoutSelf() override
  {
    const VelSys::ProgressRecord record = GetCurrentProgressRecord();
    std::lock_guard<std::mutex> lock(mutex);
    // Busy or stopped records carry no value the tests compare, so they are left out; three copied
    // files leave 1, 2, 3.
    if (!record.busy && record.running)
      values.push_back(record.value);
  }

private:
  std::mutex mutex;
  std::vector<std::string> messages;
  std::vector<float> values;
};

// Answers the overwrite questions from a script, on the main thread, and counts them.
class ScriptedCopier : public FileCopier::FileCopier {
public:
  using FileCopier::FileCopier;
  // Runs when the posted question is delivered. The cast relies on the copier passing its own
  // OverwriteQuestion here. The answer must be stored before Done, because Done releases the
  // worker, which then reads it.
  void HandleAskUserToOverwrite(WaitForUI& wait) override
  {
    auto& question = static_cast<OverwriteQuestion&>(wait);
    questions.push_back(VelSys::UTF8FromUni16String(question.GetMessage()));
    // The tests use 0 for yes, 1 for no, 2 for stop, 3 for yes to all and 4 for no to all. A
    // script that has run out answers 1, so the existing file is kept.
    question.answer = answers.empty() ? 1 : answers.front();
    if (!answers.empty())
      answers.pop_front();
    question.Done(true);
  }
  std::deque<int> answers;
  std::vector<std::string> questions;
};

// Counts the ficd broadcasts, which tell that a copy has ended, and passes over other messages.
class DoneListener : public VelSys::Listener {
public:
  bool ListenToMessageSelf(const VelSys::Broadcaster*, unsigned long message, VelSys::BroadcastParameter*) override
  {
    if (message == VelSys::FourCC("ficd"))
      ++count;
    return true;
  }
  int count = 0;
};

// The member order matters: the copier is built with the reporter and so comes after it. The
// listener comes after the copier and is destroyed before it, which is why the destructor takes it
// off the copier first.
class FileCopierTest : public ExtrasTest {
protected:
  FileCopierTest() : copier(reporter)
  {
    std::filesystem::create_directory(source / "");
    std::filesystem::create_directory(target / "");
    copier.AddListener(&done);
    copier.SetTargetFolder(VelSys::FileSpec::FromPath(target.Path()));
  }
  ~FileCopierTest() override { copier.RemoveListener(&done); }

  VelSys::FileSpec Source(const std::string& name, const std::string& content)
  {
    WriteFile(source / name, content);
    return VelSys::FileSpec::FromPath(source / name);
  }
  // Writes each source with the content "new " plus its name, copies them all and waits for the
  // end. A failed ASSERT leaves just this helper, so the checks of the calling test still run.
  void Copy(const std::vector<std::string>& names)
  {
    copier.StartPrepare();
    for (const std::string& name : names)
      copier.AddFileToCopy(Source(name, "new " + name));
    copier.EndPrepare();
    // The count is taken before the start, so the helper works several times in one test: the
    // fourth round waits for a count of 4.
    const int before = done.count;
    copier.DoCopy(true);
    ASSERT_TRUE(DeliverUntil([&] { return done.count == before + 1; }));
  }

  TemporaryFolder source;
  TemporaryFolder target;
  Reporter reporter;
  ScriptedCopier copier;
  DoneListener done;
};

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

} // namespace

TEST_F(FileCopierTest, CopiesIntoAnEmptyFolderReportingEachFileAndThenBroadcastsDone)
{
  Copy({"a.txt", "b.txt", "c.txt"});
  EXPECT_TRUE(copier.questions.empty());
  EXPECT_EQ(ReadFile(target / "a.txt"), "new a.txt");
  EXPECT_EQ(ReadFile(target / "c.txt"), "new c.txt");
  EXPECT_EQ(SortedEntries(target), (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));
  std::vector<std::string> copying;
  for (const std::string& message : reporter.Messages())
    if (Contains(message, ".txt"))
      copying.push_back(message);
  ASSERT_EQ(copying.size(), 3u);
  // The number in the message fits the files still to come: 2 at the first of three, 0 at the
  // last.
  EXPECT_TRUE(Contains(copying[0], "a.txt") && Contains(copying[0], "2"));
  EXPECT_TRUE(Contains(copying[2], "c.txt") && Contains(copying[2], "0"));
  EXPECT_EQ(reporter.Values(), (std::vector<float>{1, 2, 3}));
  // Copied files leave the list, so a finished copy ends with an empty one.
  EXPECT_EQ(copier.GetNumberOfItems(), 0u);
  EXPECT_EQ(done.count, 1);
}

TEST_F(FileCopierTest, ExistingDestinationsFollowTheAnswers)
{
  struct Case {
    const char* name;
    bool overwriteAll;
    std::deque<int> answers;
    std::vector<std::string> expected; // contents of x, y, z afterwards
    std::size_t questions;
    bool overwriteAllAfter;
  };
  // In "yes then no" the answers 0, 1, 0 replace x, keep y and replace z, with one question each.
  // In "yes to all" the 3 given for x settles y and z without a question and leaves the overwrite
  // flag set, while the 4 of "no to all" also asks once but leaves it unset.
  const std::vector<Case> cases = {
      {"overwrite all set", true, {}, {"new x", "new y", "new z"}, 0, true},
      {"yes then no", false, {0, 1, 0}, {"new x", "old y", "new z"}, 3, false},
      {"yes to all", false, {3}, {"new x", "new y", "new z"}, 1, true},
      {"no to all", false, {4}, {"old x", "old y", "old z"}, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* name : {"x", "y", "z"})
      WriteFile(target / name, std::string("old ") + name);
    // Set anew in each round, since "yes to all" leaves the flag on and the next case would then
    // ask nothing.
    copier.SetOverwriteAll(c.overwriteAll);
    copier.answers = c.answers;
    copier.questions.clear();
    Copy({"x", "y", "z"});
    EXPECT_EQ(ReadFile(target / "x"), c.expected[0]);
    EXPECT_EQ(ReadFile(target / "y"), c.expected[1]);
    EXPECT_EQ(ReadFile(target / "z"), c.expected[2]);
    EXPECT_EQ(copier.questions.size(), c.questions);
    EXPECT_EQ(copier.GetOverwriteAll(), c.overwriteAllAfter);
    EXPECT_EQ(SortedEntries(target), (std::vector<std::string>{"x", "y", "z"})) << "no temporary file may stay";
  }
  // The list still holds the last case's single question, the one about x.
  ASSERT_FALSE(copier.questions.empty());
  EXPECT_TRUE(Contains(copier.questions[0], "x"));
}

TEST_F(FileCopierTest, StopAtTheSecondOfFiveLeavesTheRestForLater)
{
  for (const char* name : {"2", "3"})
    WriteFile(target / name, "old");
  // File 1 has no destination yet and is copied without a question. File 2 gets the 2, which ends
  // the copy and drops that file, so 3, 4 and 5 stay listed.
  copier.answers = {2};
  Copy({"1", "2", "3", "4", "5"});
  EXPECT_EQ(ReadFile(target / "1"), "new 1");
  EXPECT_EQ(ReadFile(target / "2"), "old");
  EXPECT_FALSE(std::filesystem::exists(target / "4"));
  ASSERT_EQ(copier.GetNumberOfItems(), 3u);
  EXPECT_EQ(VelSys::UTF8FromUni16String(copier.GetItem(0).GetName()), "3");
  // A stopped copy broadcasts its end too; otherwise the wait in Copy would time out.
  EXPECT_EQ(done.count, 1);

  // A further copy goes on with what was left.
  copier.SetOverwriteAll(true);
  // The flag is needed here because 3 still exists in the target, and the empty script would
  // answer 1 and keep the old file.
  copier.DoCopy(true);
  ASSERT_TRUE(DeliverUntil([&] { return done.count == 2; }));
  EXPECT_EQ(ReadFile(target / "5"), "new 5");
  EXPECT_EQ(copier.GetNumberOfItems(), 0u);
}

TEST_F(FileCopierTest, OwnDestinationsAndThePreparingPhase)
{
  copier.AddFileToCopy(Source("early", "early")); // before StartPrepare: ignored
  copier.StartPrepare();
  copier.AddFileToCopy(Source("own", "own"), VelSys::FileSpec::FromPath(source / "renamed"));
  copier.EndPrepare();
  copier.AddFileToCopy(Source("late", "late")); // after EndPrepare: ignored
  EXPECT_EQ(copier.GetNumberOfItems(), 1u);
  copier.DoCopy(true);
  ASSERT_TRUE(DeliverUntil([&] { return done.count == 1; }));
  EXPECT_EQ(ReadFile(source / "renamed"), "own");
  // A file with its own destination bypasses the target folder.
  EXPECT_TRUE(SortedEntries(target).empty());
}

TEST_F(FileCopierTest, AFailedOrCancelledCopyLeavesNoPartialFile)
{
  const VelSys::FileSpec from = Source("big", std::string(1 << 20, 'b'));
  const VelSys::FileSpec to = VelSys::FileSpec::FromPath(target / "big");
  // The flag is set before the call, so the copy has to give up and leave nothing behind, not even
  // a temporary file.
  std::atomic<bool> cancel{true};
  EXPECT_FALSE(CopyFile(from, to, 1, &cancel));
  EXPECT_TRUE(SortedEntries(target).empty());

  // A missing source, and a destination folder that does not exist.
  EXPECT_FALSE(CopyFile(VelSys::FileSpec::FromPath(source / "missing"), to, 1));
  EXPECT_FALSE(CopyFile(from, VelSys::FileSpec::FromPath(target / "no/such/folder"), 1));
  EXPECT_TRUE(SortedEntries(target).empty());

  // Mode 0 never replaces an existing file.
  WriteFile(target / "big", "kept");
  EXPECT_FALSE(CopyFile(from, to, 0));
  EXPECT_EQ(ReadFile(target / "big"), "kept");
  EXPECT_TRUE(CopyFile(from, to, 1));
  // The size shows that the full 1,048,576 bytes took the place of the four in "kept".
  EXPECT_EQ(ReadFile(target / "big").size(), std::size_t(1) << 20);
  EXPECT_EQ(SortedEntries(target), std::vector<std::string>{"big"});
}

TEST_F(FileCopierTest, FailuresAreListedAndTheLoopGoesOn)
{
  copier.StartPrepare();
  // The failing file comes first, so the second one arriving shows that the loop went past it.
  copier.AddFileToCopy(VelSys::FileSpec::FromPath(source / "missing"));
  copier.AddFileToCopy(Source("present", "here"));
  copier.EndPrepare();
  copier.DoCopy(true);
  ASSERT_TRUE(DeliverUntil([&] { return done.count == 1; }));
  EXPECT_EQ(ReadFile(target / "present"), "here");
  ASSERT_EQ(copier.GetFailedFiles().size(), 1u);
  EXPECT_EQ(copier.GetFailedFiles()[0].GetNameUTF8(), "missing");
}

namespace {

// The real question: an alert shown modally for the application, answered here as the user would.
class AlertCopierTest : public ExtrasTest {
protected:
  // Walks the window list until it yields null. It returns null when no window matches, so it can
  // be polled while events are delivered.
  VelUIAlertWindow* ShownAlert() const
  {
    for (int i = 0; VelUIWindow* window = VelUIWindowList::GetWindow(i); ++i)
      if (auto* alert = dynamic_cast<VelUIAlertWindow*>(window))
        if (alert->GetModalModeKeyword() == VelSys::FourCC("fica") && alert->GetAnswer() == 2)
          return alert;
    return nullptr;
  }
};

} // namespace

TEST_F(AlertCopierTest, TheOverwriteAlertsAnswerReachesTheWorker)
{
  TemporaryFolder folder;
  WriteFile(folder / "a", "new");
  std::filesystem::create_directory(folder / "out");
  WriteFile(folder / "out/a", "old");
  // Declared before the copier, so it outlives the copier that reports through it.
  FileCopierWindow window(false, VelSys::FourCC("fcpy"));
  EXPECT_EQ(window.GetModalModeKeyword(), VelSys::FourCC("fcpy"));
  FileCopier::FileCopier copier(window.GetStatusReporting());
  DoneListener done;
  copier.AddListener(&done);
  copier.SetTargetFolder(VelSys::FileSpec::FromPath(folder / "out"));
  copier.StartPrepare();
  copier.AddFileToCopy(VelSys::FileSpec::FromPath(folder / "a"));
  copier.EndPrepare();
  copier.DoCopy(true);
  // The worker is now blocked on its question; the alert appears once that posted question is
  // delivered here.
  ASSERT_TRUE(DeliverUntil([&] { return ShownAlert() != nullptr; }));
  VelUIAlertWindow* alert = ShownAlert();
  EXPECT_TRUE(Contains(VelSys::UTF8FromUni16String(alert->GetMessage()), "a"));
  alert->YesToAll();
  ASSERT_TRUE(DeliverUntil([&] { return done.count == 1; }));
  EXPECT_EQ(ReadFile(folder / "out/a"), "new");
  EXPECT_TRUE(copier.GetOverwriteAll());
  // The listener is destroyed before the copier, so it has to be taken off first.
  copier.RemoveListener(&done);
}
