/*
 * Checks repeaters and one-shot timers, both the plain kinds and those that wait for an idle loop.
 * Templates derived from the timer classes count the calls of their hooks, and the tests run the
 * timer queue by hand. That queue is static and shared, so a test has to leave no timer running
 * for the next one.
 */
#include "VelUI/Core/VelUIIdleRepeater.h"
#include "VelUI/Core/VelUIOneShotOnIdleTime.h"
#include "VelUI/Core/VelUIOneShotTimer.h"
#include "VelUI/Core/VelUIRepeater.h"
#include "VelSys/Timer.h"
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace VelUI;
using VelSys::TimerQueue;

namespace {

template <class Base>
class CountingRepeater : public Base {
public:
  explicit CountingRepeater(double interval) : Base(interval) {}
  bool allowStart = true;
  int starts = 0, stops = 0, ticks = 0;
  int stopAfter = 0; // stops itself on that tick

protected:
  // The count goes up even when the start is refused; the value after the comma is the answer.
  bool StartSelf() override { return ++starts, allowStart; }
  void StopSelf() override { ++stops; }
  void ExecuteSelf() override
  {
    // The tick is counted before the comparison, so a stopAfter of 0 never matches and the
    // repeater runs on.
    if (++ticks == stopAfter)
      this->Stop();
  }
};

template <class Base>
class CountingOneShot : public Base {
public:
  explicit CountingOneShot(double timeout) : Base(timeout) {}
  int starts = 0, aborts = 0, runs = 0;
  int restarts = 0; // Start again from the hook this many times
  bool restartAnswer = false;

protected:
  bool StartSelf() override { return ++starts, true; }
  void AbortSelf() override { ++aborts; }
  void ExecuteSelf() override
  {
    ++runs;
    if (restarts > 0) {
      // Counted down before the new start, so that the hook does not restart itself for ever.
      --restarts;
      restartAnswer = this->Start();
    }
  }
};

// Lets time pass without running the queue, so a timer can become due while nothing has fired yet.
void SleepSeconds(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

} // namespace

TEST(VelUIRepeater, RepeatsUntilStoppedAndStartsOnlyOnce)
{
  CountingRepeater<VelUIRepeater> repeater(0.01);
  repeater.stopAfter = 3;
  EXPECT_TRUE(repeater.Start());
  // A second start succeeds but must not call the hook again, unlike a one-shot timer, which
  // refuses it.
  EXPECT_TRUE(repeater.Start());
  EXPECT_EQ(repeater.starts, 1);
  EXPECT_TRUE(repeater.IsRepeating());
  // Answers true once no timer is left; the 5 seconds are a limit that keeps a failing test from
  // hanging.
  EXPECT_TRUE(TimerQueue::RunUntilNoTimers(5.0));
  EXPECT_EQ(repeater.ticks, 3);
  EXPECT_EQ(repeater.stops, 1);
  EXPECT_FALSE(repeater.IsRepeating());
  repeater.Stop();
  EXPECT_EQ(repeater.stops, 1);
}

TEST(VelUIRepeater, AStartRefusedByItsHookLeavesItIdle)
{
  CountingRepeater<VelUIRepeater> repeater(0.01);
  repeater.allowStart = false;
  EXPECT_FALSE(repeater.Start());
  EXPECT_FALSE(repeater.IsRepeating());
  // Executing an idle repeater by hand must not tick either.
  repeater.Execute();
  EXPECT_EQ(repeater.ticks, 0);
}

TEST(VelUIRepeater, ChangesItsIntervalWhileRunning)
{
  // 10 seconds is longer than the limit of 5 below, so the tick can come in time just if the new
  // interval takes effect on the running timer.
  CountingRepeater<VelUIRepeater> repeater(10.0);
  repeater.stopAfter = 1;
  repeater.Start();
  repeater.SetInterval(0.01);
  EXPECT_EQ(repeater.GetInterval(), 0.01);
  EXPECT_TRUE(TimerQueue::RunUntilNoTimers(5.0));
  EXPECT_EQ(repeater.ticks, 1);
}

TEST(VelUIIdleRepeater, TicksOnlyWhileTheLoopIsIdle)
{
  CountingRepeater<VelUIIdleRepeater> repeater(0.01);
  repeater.Start();
  SleepSeconds(0.05);
  // The timer is long due after 0.05 seconds, but a busy loop passes it over. Once idle it ticks
  // one time and does not make up for the intervals missed.
  EXPECT_EQ(TimerQueue::RunDueTimers(false), 0);
  EXPECT_EQ(repeater.ticks, 0);
  EXPECT_EQ(TimerQueue::RunDueTimers(true), 1);
  EXPECT_EQ(repeater.ticks, 1);
  repeater.Stop();
}

TEST(VelUIOneShotTimer, RunsOnceAndRefusesAStartWhileCountingDown)
{
  CountingOneShot<VelUIOneShotTimer> oneShot(0.02);
  EXPECT_TRUE(oneShot.Start());
  EXPECT_FALSE(oneShot.Start());
  EXPECT_EQ(oneShot.starts, 1);
  EXPECT_TRUE(oneShot.IsCountingDown());
  EXPECT_TRUE(TimerQueue::RunUntilNoTimers(5.0));
  EXPECT_EQ(oneShot.runs, 1);
  EXPECT_FALSE(oneShot.IsCountingDown());
}

TEST(VelUIOneShotTimer, MayStartAgainFromItsHook)
{
  CountingOneShot<VelUIOneShotTimer> oneShot(0.01);
  oneShot.restarts = 1;
  oneShot.Start();
  EXPECT_TRUE(TimerQueue::RunUntilNoTimers(5.0));
  // The new start is accepted because the count-down has already ended when the hook runs.
  EXPECT_TRUE(oneShot.restartAnswer);
  EXPECT_EQ(oneShot.runs, 2);
}

TEST(VelUIOneShotTimer, SettingTheTimeOutAbortsACountDown)
{
  CountingOneShot<VelUIOneShotTimer> oneShot(10.0);
  oneShot.Start();
  // A new time-out does not carry on with the old count-down: it is aborted and has to be started
  // again.
  oneShot.SetTimeOut(0.5);
  EXPECT_FALSE(oneShot.IsCountingDown());
  EXPECT_EQ(oneShot.aborts, 1);
  EXPECT_EQ(oneShot.GetTimeOut(), 0.5);
  // Idle: a second abort and a further time-out change call no hook.
  oneShot.Abort();
  oneShot.SetTimeOut(0.01);
  EXPECT_EQ(oneShot.aborts, 1);
  EXPECT_EQ(oneShot.runs, 0);
  EXPECT_TRUE(oneShot.Start());
  EXPECT_TRUE(TimerQueue::RunUntilNoTimers(5.0));
  EXPECT_EQ(oneShot.runs, 1);
}

TEST(VelUIOneShotOnIdleTime, WaitsForTheLoopToBeIdle)
{
  CountingOneShot<VelUIOneShotOnIdleTime> oneShot(0.01);
  oneShot.Start();
  SleepSeconds(0.05);
  EXPECT_EQ(TimerQueue::RunDueTimers(false), 0);
  EXPECT_EQ(TimerQueue::RunDueTimers(true), 1);
  EXPECT_EQ(oneShot.runs, 1);
  EXPECT_FALSE(oneShot.IsCountingDown());
}

TEST(VelUIOneShotTimer, DestroyingARunningCountDownStopsItsTimer)
{
  {
    CountingOneShot<VelUIOneShotTimer> oneShot(10.0);
    oneShot.Start();
    // The exact count holds just if no earlier test left a timer in the shared queue.
    EXPECT_EQ(TimerQueue::GetNumberOfRunningTimers(), 1);
  }
  EXPECT_EQ(TimerQueue::GetNumberOfRunningTimers(), 0);
}
