/*
 * Checks Timer, the static TimerQueue that runs it, and the millisecond Clock. A test gives a
 * timer a task and starts it, then either sleeps past the due time and makes one pass with
 * RunDueTimers, which returns how many tasks ran, or lets RunUntilNoTimers loop until the queue is
 * empty. The tests share that queue, so a timer left running would disturb the next one; stopping
 * it or letting its destructor run takes it out.
 */
#include "VelSys/Timer.h"

#include "VelSys/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using VelSys::Timer;
using VelSys::TimerQueue;

namespace {

void Sleep(double seconds)
{
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

class CountingScheduler : public VelSys::TimerScheduler {
public:
  void TimersChanged() override { ++calls; }
  int calls = 0;
};

} // namespace

TEST(Timer, TasksRunInOrderOfDueTimeWhateverTheStartingOrder)
{
  std::vector<std::string> order;
  Timer late(1.0), early(1.0), middle(1.0);
  struct Case {
    Timer* timer;
    double delay;
    const char* name;
  };
  for (const Case& c : {Case{&late, 0.030, "late"}, Case{&early, 0.010, "early"}, Case{&middle, 0.020, "middle"}}) {
    c.timer->SetDelay(c.delay);
    // The case is captured by value because the list it comes from is gone when the tasks run.
    c.timer->SetTask([&order, c] {
      order.push_back(c.name);
      // A timer repeats until stopped; without this the running count at the end would not be 0.
      c.timer->Stop();
    });
    c.timer->Start();
  }
  // All three are due at once: one pass must still run them by due time.
  Sleep(0.05);
  EXPECT_EQ(TimerQueue::RunDueTimers(true), 3);
  EXPECT_EQ(order, (std::vector<std::string>{"early", "middle", "late"}));
  EXPECT_EQ(TimerQueue::GetNumberOfRunningTimers(), 0);
}

TEST(Timer, OneShotStoppedInItsTaskRunsOnceAndMayRestartItself)
{
  Timer timer(0.2);
  timer.SetDelay(0.005);
  int runs = 0;
  timer.SetTask([&] {
    // The first run stops and restarts the timer, the second only stops it, so runs ends at 2 and
    // the queue empties well before the two-second limit.
    timer.Stop();
    EXPECT_FALSE(timer.IsRunning());
    if (++runs == 1)
      timer.Start(); // restarting from the task succeeds
  });
  timer.Start();
  EXPECT_TRUE(timer.IsRunning());
  EXPECT_TRUE(TimerQueue::RunUntilNoTimers(2.0));
  EXPECT_EQ(runs, 2);
  EXPECT_FALSE(timer.IsRunning());
}

TEST(Timer, RepeaterTicksEveryIntervalUntilStopped)
{
  Timer timer(0.005);
  int ticks = 0;
  timer.SetTask([&] {
    if (++ticks == 3)
      timer.Stop();
  });
  timer.Start();
  EXPECT_TRUE(TimerQueue::RunUntilNoTimers(2.0));
  EXPECT_EQ(ticks, 3);
}

TEST(Timer, FirstTickComesAfterTheDelayOrElseAfterOneInterval)
{
  Timer withoutDelay(5.0);
  Timer withDelay(5.0);
  withDelay.SetDelay(0.01);
  EXPECT_DOUBLE_EQ(withDelay.GetDelay(), 0.01);
  EXPECT_DOUBLE_EQ(withoutDelay.GetDelay(), 0.0);
  EXPECT_DOUBLE_EQ(withoutDelay.GetInterval(), 5.0);
  int withoutRuns = 0, withRuns = 0;
  withoutDelay.SetTask([&] { ++withoutRuns; });
  withDelay.SetTask([&] { ++withRuns; });
  withoutDelay.Start();
  withDelay.Start();
  // After 30 ms only the timer with the 10 ms delay is due. A delay of 0 means one full interval,
  // here 5 s, and not an immediate tick.
  Sleep(0.03);
  TimerQueue::RunDueTimers(true);
  EXPECT_EQ(withRuns, 1);
  EXPECT_EQ(withoutRuns, 0);
  // The delay applies only before the first tick; then the interval rules.
  const int64_t wait = TimerQueue::MillisecondsUntilNextDue();
  // Both timers are now almost 5 s away; had the 10 ms delay been applied again, the wait would be
  // 10 at most.
  EXPECT_GT(wait, 1000);
  EXPECT_LE(wait, 5000);
}

TEST(Timer, TaskStoppingALaterDueTimerKeepsItFromRunningInTheSamePass)
{
  Timer first(1.0), second(1.0);
  first.SetDelay(0.001);
  second.SetDelay(0.002);
  int secondRuns = 0;
  first.SetTask([&] {
    first.Stop();
    second.Stop();
  });
  second.SetTask([&] { ++secondRuns; });
  first.Start();
  second.Start();
  // Both timers are due before the pass begins, so second is held back only by the Stop in first's
  // task.
  Sleep(0.02);
  EXPECT_EQ(TimerQueue::RunDueTimers(true), 1);
  EXPECT_EQ(secondRuns, 0);
}

TEST(Timer, TaskMayDestroyItsOwnTimer)
{
  auto timer = std::make_unique<Timer>(0.001);
  std::string captured = "kept alive while the task runs";
  std::string seen;
  // The timer is captured by reference so the task can reset it, the string by value so that
  // reading it after the reset shows the closure still exists.
  timer->SetTask([&timer, &seen, captured] {
    timer.reset();
    seen = captured; // the task's own state outlives the timer
  });
  timer->Start();
  EXPECT_TRUE(TimerQueue::RunUntilNoTimers(2.0));
  EXPECT_EQ(timer, nullptr);
  EXPECT_EQ(seen, captured);
}

TEST(Timer, IdleOnlyTimerWaitsForAnIdleLoop)
{
  Timer timer(1.0);
  timer.SetDelay(0.001);
  timer.SetExecuteOnlyWhenIdle(true);
  int runs = 0;
  timer.SetTask([&] {
    ++runs;
    timer.Stop();
  });
  timer.Start();
  Sleep(0.01);
  EXPECT_EQ(TimerQueue::MillisecondsUntilNextDue(), 0); // the loop must wake to check
  // False says the loop is busy: the timer is skipped but stays due, and the next pass with true
  // runs it.
  EXPECT_EQ(TimerQueue::RunDueTimers(false), 0);
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(TimerQueue::RunDueTimers(true), 1);
  EXPECT_EQ(runs, 1);
}

TEST(Timer, DestroyingARunningTimerRemovesItFromTheQueue)
{
  {
    Timer timer(0.001);
    timer.SetTask([] { FAIL() << "a destroyed timer ran"; });
    timer.Start();
    EXPECT_EQ(TimerQueue::GetNumberOfRunningTimers(), 1);
  }
  EXPECT_EQ(TimerQueue::GetNumberOfRunningTimers(), 0);
  // -1 means that no timer is running, while 0 means that one is due now.
  EXPECT_EQ(TimerQueue::MillisecondsUntilNextDue(), -1);
  // Ten times the interval, enough for a timer left in the queue to reach its FAIL.
  TimerQueue::RunFor(0.01);
}

TEST(TimerQueue, TellsTheSchedulerWhenTimersStartAndStop)
{
  CountingScheduler scheduler;
  TimerQueue::SetScheduler(&scheduler);
  Timer timer(20.0);
  timer.Start();
  EXPECT_EQ(scheduler.calls, 1);
  // A new interval moves the due time of a running timer, here from 20 s to 5 s, so the scheduler
  // must be told again.
  timer.SetInterval(5.0);
  EXPECT_EQ(scheduler.calls, 2);
  EXPECT_DOUBLE_EQ(timer.GetInterval(), 5.0);
  const int64_t wait = TimerQueue::MillisecondsUntilNextDue();
  EXPECT_GT(wait, 1000);
  EXPECT_LE(wait, 5000);
  timer.Stop();
  timer.Stop(); // not running: nothing changes
  EXPECT_EQ(scheduler.calls, 3);
  // The queue keeps a pointer to this local scheduler, so it is cleared before the scheduler goes
  // away.
  TimerQueue::SetScheduler(nullptr);
}

TEST(Timer, NestedPassInsideATaskRunsEachDueTimerOnce)
{
  Timer modal(10.0), other(10.0);
  modal.SetDelay(0.001);
  other.SetDelay(0.002);
  int modalRuns = 0, otherRuns = 0;
  modal.SetTask([&] {
    ++modalRuns;
    // The inner pass must skip modal, whose task is still running, or it would recurse; it runs
    // other, which the outer pass must then not run again.
    TimerQueue::RunDueTimers(true); // a modal loop running inside the task
  });
  other.SetTask([&] { ++otherRuns; });
  modal.Start();
  other.Start();
  Sleep(0.02);
  TimerQueue::RunDueTimers(true);
  EXPECT_EQ(modalRuns, 1);
  EXPECT_EQ(otherRuns, 1);
}

TEST(Clock, CountsMillisecondsForwardByUnsignedDifference)
{
  const auto outerStart = std::chrono::steady_clock::now();
  const uint32_t start = VelSys::Clock::Milliseconds();
  Sleep(0.02);
  // Unsigned subtraction stays right when the counter wraps between the readings: from 4294967290
  // to 14 gives 20.
  const uint32_t elapsed = VelSys::Clock::Milliseconds() - start;
  const auto outer = static_cast<uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - outerStart).count());
  EXPECT_GE(elapsed, 19u);
  // No more than the time around the two readings, give or take the truncation to whole
  // milliseconds: a difference that wrapped or went backwards would be far larger.
  EXPECT_LE(elapsed, outer + 1u);
}
