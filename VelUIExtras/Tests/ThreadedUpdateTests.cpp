/*
 * Checks updates that are computed on a worker and handed back to their object on the main thread.
 * A request makes an item with the object's parameters, the worker runs it, and the results arrive
 * when the test delivers posted events. A gate holds the worker inside an item, so a test can act
 * while one item runs and others wait. The usual order is to close the gate, make a request, wait
 * until the worker is inside, act, open the gate and deliver.
 */
#include "ExtrasTestSupport.h"
#include "ThreadedUpdate.h"
#include "VelSys/Clock.h"
#include "VelSys/Timer.h"

#include <condition_variable>
#include <mutex>
#include <thread>

using namespace VelUI;
using namespace VelUIExtrasTest;

namespace {

// What the workers did, and a gate that holds an item inside ExecuteSelf until opened.
struct Shared {
  // Guards the members below. The one condition variable announces both an item entering and the
  // gate opening, so waiters check their own condition.
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::pair<int, int>> executed; // object id, parameter
  // Counts entries and never goes down: waiting for 3 means that a third item has started, not
  // that three are inside together.
  int inside = 0;
  bool open = true;

  void Close()
  {
    std::lock_guard<std::mutex> lock(mutex);
    open = false;
  }
  void Open()
  {
    {
      std::lock_guard<std::mutex> lock(mutex);
      open = true;
    }
    // Notified after the lock is released, so a woken worker can take the mutex at once.
    changed.notify_all();
  }
  bool WaitUntilInside(int count)
  {
    std::unique_lock<std::mutex> lock(mutex);
    // The long limit turns a worker that never arrives into a failed test instead of a hang.
    return changed.wait_for(lock, std::chrono::minutes(10), [&] { return inside >= count; });
  }
  std::vector<std::pair<int, int>> Executed()
  {
    std::lock_guard<std::mutex> lock(mutex);
    return executed;
  }
};

class Item : public ThreadedUpdateQueueItem {
public:
  Item(ThreadedUpdate* object, Shared& shared, int id) : ThreadedUpdateQueueItem(object), shared(shared), id(id) {}

  // Reports its entry, then waits at the gate; the wait releases the mutex, so the test can still
  // open it. A parameter of 4 gives the result 40. Returning false means there are no results to
  // hand back.
  bool ExecuteSelf() override
  {
    std::unique_lock<std::mutex> lock(shared.mutex);
    ++shared.inside;
    shared.changed.notify_all();
    shared.changed.wait(lock, [&] { return shared.open; });
    shared.executed.emplace_back(id, parameter);
    result = parameter * 10;
    return deliver;
  }
  // The copy has no object and starts with parameter 0, not this item's value. The parameters have
  // to be filled in afterwards, as the fresh copy that runs with 2 in a test below shows.
  ThreadedUpdateQueueItem* CloneSelf() const override { return new Item(nullptr, shared, id); }

  Shared& shared;
  int id;
  int parameter = 0;
  bool deliver = true;
  int result = 0;
};

class Object : public ThreadedUpdate {
public:
  Object(Shared& shared, int id, std::shared_ptr<ThreadedUpdateQueue> queue = nullptr)
      : ThreadedUpdate(std::move(queue)), shared(shared), id(id)
  {
  }

  Shared& shared;
  int id;
  int parameter = 0;
  bool deliver = true;
  std::vector<int> results;

protected:
  // Fills the item through the same method that refreshes its parameters later, so both ways set
  // the same fields.
  ThreadedUpdateQueueItem* CreateThreadedUpdateQueueItemSelf() override
  {
    auto* item = new Item(this, shared, id);
    UpdateParametersInThreadedUpdateQueueItemSelf(*item);
    return item;
  }
  void UpdateParametersInThreadedUpdateQueueItemSelf(ThreadedUpdateQueueItem& item) override
  {
    // The cast holds because this class creates no other kind of item, and a clone of an Item is
    // an Item too.
    static_cast<Item&>(item).parameter = parameter;
    static_cast<Item&>(item).deliver = deliver;
  }
  void ReadResultsFromThreadedUpdateQueueItemSelf(const ThreadedUpdateQueueItem& item) override
  {
    results.push_back(static_cast<const Item&>(item).result);
  }
};

class ThreadedUpdateTest : public ExtrasTest {
protected:
  ~ThreadedUpdateTest() override
  {
    // Opened first, because a worker still held at the gate could never finish and would go on
    // using the shared state that is about to be destroyed.
    shared.Open();
    // Queues of the test end on the timer; let it finish them before the application goes.
    const double end = VelSys::Clock::Seconds() + 5.0;
    // Both calls are needed: delivery serves a worker that is handing back results, and the timer
    // ends the queues. The time limit keeps a stuck queue from blocking the test run.
    while (ThreadedUpdateQueue::GetNumberOfPendingDeletions() > 0 && VelSys::Clock::Seconds() < end) {
      Deliver();
      VelSys::TimerQueue::RunFor(0.02);
    }
  }
  void Request(Object& object, int parameter)
  {
    object.parameter = parameter;
    object.StartThreadedUpdate();
  }

  Shared shared;
};

} // namespace

TEST_F(ThreadedUpdateTest, RepeatedRequestsWhileWaitingRunOnceWithTheLastParameters)
{
  Object busy(shared, 1);
  // Shares the first object's queue, so its item has to wait behind the one held at the gate.
  Object other(shared, 2, busy.GetThreadedUpdateQueuePtr());
  shared.Close();
  Request(busy, 1);
  ASSERT_TRUE(shared.WaitUntilInside(1));
  for (int i = 0; i < 10; ++i)
    Request(other, i);
  shared.Open();
  EXPECT_TRUE(DeliverUntil([&] { return !other.results.empty() && !busy.results.empty(); }));
  // One more delivery, so that a surplus result would show up in the checks below.
  Deliver();
  // The requests 0 to 9 meet an item that has not started, so they just replace its parameter. It
  // runs once with 9 and delivers 90.
  EXPECT_EQ(shared.Executed(), (std::vector<std::pair<int, int>>{{1, 1}, {2, 9}}));
  EXPECT_EQ(other.results, std::vector<int>{90});
  EXPECT_EQ(busy.results, std::vector<int>{10});
}

TEST_F(ThreadedUpdateTest, ARequestWhileRunningAbortsTheRunningResultsAndRunsAFreshCopy)
{
  Object object(shared, 1);
  shared.Close();
  Request(object, 1);
  ASSERT_TRUE(shared.WaitUntilInside(1));
  Request(object, 2);
  shared.Open();
  EXPECT_TRUE(DeliverUntil([&] { return shared.Executed().size() == 2 && !object.results.empty(); }));
  Deliver();
  // The running item cannot be taken back and finishes, so both runs are logged, but its result 10
  // is dropped and just 20 arrives.
  EXPECT_EQ(shared.Executed(), (std::vector<std::pair<int, int>>{{1, 1}, {1, 2}}));
  EXPECT_EQ(object.results, std::vector<int>{20});
}

TEST_F(ThreadedUpdateTest, AnItemWithoutResultsDeliversNothing)
{
  Object object(shared, 1);
  object.deliver = false;
  // Behind it on the queue, an item that delivers: once its results are in, the first item's
  // turn to deliver has passed.
  Object marker(shared, 2, object.GetThreadedUpdateQueuePtr());
  Request(object, 3);
  Request(marker, 4);
  EXPECT_TRUE(DeliverUntil([&] { return !marker.results.empty(); }));
  // Both items ran, so the empty result list comes from the false answer and not from an item that
  // was skipped.
  EXPECT_EQ(shared.Executed(), (std::vector<std::pair<int, int>>{{1, 3}, {2, 4}}));
  EXPECT_TRUE(object.results.empty());
}

TEST_F(ThreadedUpdateTest, DestroyedObjectsGetNoResultsAndTheirWaitingItemsNeverRun)
{
  Object keeper(shared, 1);
  shared.Close();
  Request(keeper, 1);
  ASSERT_TRUE(shared.WaitUntilInside(1));
  {
    Object waiting(shared, 2, keeper.GetThreadedUpdateQueuePtr());
    Request(waiting, 5);
  }
  std::vector<int> lateResults;
  {
    // Its item runs while the object goes.
    Object running(shared, 3, keeper.GetThreadedUpdateQueuePtr());
    // The keeper's first item is still running, so its result is dropped and the copy with 7
    // delivers the single 70 awaited below.
    Request(keeper, 7); // a fresh copy for the keeper
    shared.Open();
    EXPECT_TRUE(DeliverUntil([&] { return keeper.results.size() == 1; }));
    // Closed again before the request, so that the next item is certain to be held at the gate
    // when its object is destroyed.
    shared.Close();
    Request(running, 4);
    // The third entry after the keeper's two. The item of the object destroyed while waiting must
    // not have been among them.
    ASSERT_TRUE(shared.WaitUntilInside(3));
  }
  // Behind the waiting item on the queue: once its results are in, the waiting item's turn has
  // passed.
  Object marker(shared, 4, keeper.GetThreadedUpdateQueuePtr());
  Request(marker, 1);
  shared.Open();
  EXPECT_TRUE(DeliverUntil([&] { return !marker.results.empty(); }));
  const auto executed = shared.Executed();
  for (const auto& entry : executed)
    EXPECT_NE(entry.first, 2) << "the waiting item of a destroyed object must not run";
  EXPECT_EQ(keeper.results, std::vector<int>{70});
}

TEST_F(ThreadedUpdateTest, TheLastHolderLeavesAtOnceAndTheQueueEndsOnTheTimerAfterTheItem)
{
  // The count covers queues beyond this test's own, so the checks compare with its starting value.
  const int before = ThreadedUpdateQueue::GetNumberOfPendingDeletions();
  shared.Close();
  {
    Object object(shared, 1);
    Request(object, 1);
    ASSERT_TRUE(shared.WaitUntilInside(1));
  } // returns while the item still runs
  EXPECT_EQ(ThreadedUpdateQueue::GetNumberOfPendingDeletions(), before + 1);
  // Gives the timer time to end the queue too early, which it must not do while the item is held.
  VelSys::TimerQueue::RunFor(0.25);
  EXPECT_EQ(ThreadedUpdateQueue::GetNumberOfPendingDeletions(), before + 1) << "the worker is still inside its item";
  shared.Open();
  const double end = VelSys::Clock::Seconds() + 5.0;
  while (ThreadedUpdateQueue::GetNumberOfPendingDeletions() > before && VelSys::Clock::Seconds() < end) {
    Deliver();
    VelSys::TimerQueue::RunFor(0.02);
  }
  EXPECT_EQ(ThreadedUpdateQueue::GetNumberOfPendingDeletions(), before);
}

TEST_F(ThreadedUpdateTest, AWorkerWhoseLoopEndedIsNotLeftWaitingForAnAnswer)
{
  Object object(shared, 1);
  shared.Close();
  Request(object, 1);
  ASSERT_TRUE(shared.WaitUntilInside(1));
  // The loop ends while the item is still at the gate, so its results come back when nothing can
  // deliver them.
  EndLoop();
  shared.Open();
  // The hand-back finds no loop and gives up; the worker goes on to its next item.
  Request(object, 2);
  const double end = VelSys::Clock::Seconds() + 5.0;
  // Polls without delivering, as the loop is over. A worker stuck on its first hand-back would
  // never log the second run, and the limit of five seconds then ends the wait.
  while (shared.Executed().size() < 2 && VelSys::Clock::Seconds() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(shared.Executed().size(), 2u);
  EXPECT_TRUE(object.results.empty());
}
