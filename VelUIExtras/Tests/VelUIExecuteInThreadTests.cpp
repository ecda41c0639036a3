/*
 * Checks the ways between worker threads and the main thread: functions posted to run there, work
 * that keeps an owner in modal mode, and workers that block until a question is answered. The
 * test's thread is the main thread, so posted functions wait until the test delivers them. Tests
 * of plain work can therefore join the worker first and deliver afterwards. Tests with a question
 * have to deliver, answer or end the loop before they join.
 */
#include "ExtrasTestSupport.h"
#include "VelUIExecuteInThread.h"
#include "VelUI/Core/VelUIModalizableObject.h"

#include <atomic>
#include <stdexcept>
#include <thread>

using namespace VelUI;
using namespace VelUIExtrasTest;

namespace {

// Counts both hooks, so a test can tell that the modal mode was started once and ended once.
class Owner : public VelUIModalizableObject {
protected:
  void StartModalModeSelf() override { ++starts; }
  void EndModalModeSelf() override { ++ends; }

public:
  int starts = 0;
  int ends = 0;
};

// Records the progress calls it hears through the reporter's hooks.
class Reporter : public VelSys::StatusReporting {};

// Logs its id before it may throw, so a failing action is in the log too. It opens a progress
// record and never closes it, which leaves the closing to the code that runs it.
class RecordingAction : public VelSys::Action {
public:
  RecordingAction(std::vector<int>& log, int id, bool fails) : mLog(log), mId(id), mFails(fails) {}
  bool Execute(VelSys::StatusReporting& reporter) override
  {
    mLog.push_back(mId);
    reporter.ProgressInitialize(10.0f); // an action's own record
    reporter.ProgressUpdate(5.0f);
    if (mFails)
      throw std::runtime_error("action failed");
    return true;
  }

private:
  // Written on the worker without a lock, so tests read the log after joining.
  std::vector<int>& mLog;
  int mId;
  bool mFails;
};

using ExecuteInUITest = ExtrasTest;

} // namespace

TEST_F(ExecuteInUITest, PostedFunctionsRunLaterOnTheMainThreadInPostingOrder)
{
  std::vector<int> order;
  ExecuteInUI([&] { order.push_back(1); });
  ExecuteInUI([&] { order.push_back(2); });
  EXPECT_TRUE(order.empty()) << "a function posted from the main thread must not run at once";
  Deliver();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  // An empty function is refused at the call, not later at delivery.
  EXPECT_THROW(ExecuteInUI(std::function<void()>()), std::invalid_argument);
}

TEST_F(ExecuteInUITest, WorkHandsBackInOrderAndEndsTheOwnersModalMode)
{
  Owner owner;
  const std::thread::id mainThread = std::this_thread::get_id();
  std::vector<int> order;
  std::vector<bool> onMain;
  auto worker = ExecuteinThread(
      [&] {
        for (int i = 0; i < 5; ++i)
          ExecuteInUI([&, i] {
            order.push_back(i);
            onMain.push_back(std::this_thread::get_id() == mainThread);
          });
      },
      owner);
  // The modal mode has begun by the time the call returns, before anything is delivered.
  EXPECT_EQ(owner.GetModalModeCounter(), 1);
  EXPECT_EQ(owner.starts, 1);
  worker->join();
  // The end of the modal mode arrives behind the five posted functions, so a counter of 0 means
  // that they have run.
  EXPECT_TRUE(DeliverUntil([&] { return owner.GetModalModeCounter() == 0; }));
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(onMain, std::vector<bool>(5, true));
  EXPECT_EQ(owner.ends, 1);
}

TEST_F(ExecuteInUITest, ActionListStopsAtAThrowingActionAndClosesTheProgress)
{
  Owner owner;
  std::vector<int> log;
  auto reporter = boost::shared_ptr<Reporter>(new Reporter);
  std::vector<std::shared_ptr<VelSys::Action>> actions{std::make_shared<RecordingAction>(log, 1, false),
                                                       std::make_shared<RecordingAction>(log, 2, true),
                                                       std::make_shared<RecordingAction>(log, 3, false)};
  auto worker = ExecuteinThread(actions, reporter, owner);
  worker->join();
  EXPECT_EQ(log, (std::vector<int>{1, 2}));
  // Actions 1 and 2 each left a record open, and the second one threw; all of them must be closed
  // again.
  EXPECT_EQ(reporter->GetProgressDepth(), 0);
  EXPECT_TRUE(DeliverUntil([&] { return owner.GetModalModeCounter() == 0; }));

  // An empty list leaves the reporter alone; the modal mode still ends.
  reporter->ProgressInitialize(3.0f);
  auto idle = ExecuteinThread(std::vector<std::shared_ptr<VelSys::Action>>{}, reporter, owner);
  idle->join();
  // The record opened just above must still be there: with no actions, nothing is opened or
  // closed.
  EXPECT_EQ(reporter->GetProgressDepth(), 1);
  EXPECT_TRUE(DeliverUntil([&] { return owner.GetModalModeCounter() == 0; }));
}

TEST_F(ExecuteInUITest, SingleActionExceptionsAreDroppedAndTheReporterFinalised)
{
  Owner owner;
  std::vector<int> log;
  auto reporter = boost::shared_ptr<Reporter>(new Reporter);
  auto worker = ExecuteinThread(std::make_shared<RecordingAction>(log, 7, true), reporter, owner);
  // An exception leaving a thread's function would end the whole program, so getting past this
  // join already shows that it was caught.
  worker->join();
  EXPECT_EQ(log, std::vector<int>{7});
  EXPECT_EQ(reporter->GetProgressDepth(), 0);
  EXPECT_TRUE(DeliverUntil([&] { return owner.GetModalModeCounter() == 0; }));
}

TEST_F(ExecuteInUITest, WaitReturnsTheAnswerGivenOnTheMainThread)
{
  for (bool answer : {true, false}) {
    std::atomic<int> result{-1};
    std::thread worker([&] {
      WaitForUI wait;
      result = wait.Wait([answer](WaitForUI& question) { question.Done(answer); }) ? 1 : 0;
    });
    // The worker stays blocked until its question is delivered here, so joining first would hang.
    // The starting value -1 means no answer yet.
    EXPECT_TRUE(DeliverUntil([&] { return result != -1; }));
    worker.join();
    EXPECT_EQ(result, answer ? 1 : 0);
  }
}

TEST_F(ExecuteInUITest, ALaterAnswerWakesOnlyTheWaiterItAnswers)
{
  // Points at objects on the workers' stacks, which last while their worker waits. The pointers
  // are set by the delivered functions on this thread, so they need no lock.
  WaitForUI* asked[2] = {nullptr, nullptr};
  std::atomic<int> results[2] = {-1, -1};
  std::vector<std::thread> workers;
  for (int i = 0; i < 2; ++i)
    workers.emplace_back([&, i] {
      WaitForUI wait;
      results[i] = wait.Wait([&, i](WaitForUI& question) { asked[i] = &question; }) ? 1 : 0;
    });
  EXPECT_TRUE(DeliverUntil([&] { return asked[0] && asked[1]; }));
  asked[1]->Done(true);
  workers[1].join();
  // Gives a waiter woken by mistake time to store its result before the check.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(results[1], 1);
  EXPECT_EQ(results[0], -1) << "the unanswered waiter must keep waiting";
  asked[0]->Done(false);
  workers[0].join();
  EXPECT_EQ(results[0], 0);
}

TEST_F(ExecuteInUITest, WaitAnswersAtOnceWhenTheLoopHasEnded)
{
  EndLoop();
  bool asked = false;
  std::atomic<int> result{-1};
  std::thread worker([&] {
    WaitForUI wait;
    result = wait.Wait([&](WaitForUI& question) {
      asked = true;
      question.Done(true);
    }) ? 1 : 0;
  });
  worker.join(); // must not hang
  EXPECT_EQ(result, 0);
  // Delivering once more shows that the question was not left in the queue either.
  Deliver();
  EXPECT_FALSE(asked);
}

TEST_F(ExecuteInUITest, AQuestionStillQueuedWhenTheLoopEndsIsAnsweredByTheDrain)
{
  std::atomic<bool> posted{false};
  std::atomic<int> result{-1};
  std::thread worker([&] {
    WaitForUI wait;
    posted = true;
    result = wait.Wait([](WaitForUI& question) { question.Done(true); }) ? 1 : 0;
  });
  // The flag is set just before Wait, so on its own it does not prove that the question is queued;
  // the posted records have to be checked as well.
  while (!posted || Loop().GetPostedRecords().empty())
    std::this_thread::yield();
  EndLoop();
  worker.join();
  EXPECT_EQ(result, 1);
}
