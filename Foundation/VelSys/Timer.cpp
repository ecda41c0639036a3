#include "VelSys/Timer.h"

#include "VelSys/Clock.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>
#include <tuple>
#include <vector>

namespace VelSys {

namespace {

struct QueueState {
  std::mutex mutex;
  std::vector<Timer*> running;
  uint64_t nextSerial = 0;
};

QueueState& State()
{
  static QueueState* state = new QueueState; // outlives timers destroyed at exit
  return *state;
}

std::atomic<TimerScheduler*> sScheduler{nullptr};

void NotifyScheduler()
{
  if (TimerScheduler* scheduler = sScheduler.load())
    scheduler->TimersChanged();
}

bool IsQueued(const QueueState& state, const Timer* timer)
{
  return std::find(state.running.begin(), state.running.end(), timer) != state.running.end();
}

} // namespace

Timer::Timer(double intervalSeconds) : mInterval(std::max(0.0, intervalSeconds)) {}

Timer::~Timer()
{
  Stop();
}

void Timer::SetTask(Task task)
{
  std::lock_guard lock(State().mutex);
  mTask = std::move(task);
}

void Timer::SetInterval(double seconds)
{
  {
    std::lock_guard lock(State().mutex);
    mInterval = std::max(0.0, seconds);
    if (!mRunning || mDelayPending)
      return;
    mDue = mBase + mInterval;
  }
  NotifyScheduler();
}

double Timer::GetInterval() const
{
  std::lock_guard lock(State().mutex);
  return mInterval;
}

void Timer::SetDelay(double seconds)
{
  std::lock_guard lock(State().mutex);
  mDelay = std::max(0.0, seconds);
}

double Timer::GetDelay() const
{
  std::lock_guard lock(State().mutex);
  return mDelay;
}

void Timer::SetExecuteOnlyWhenIdle(bool idleOnly)
{
  std::lock_guard lock(State().mutex);
  mIdleOnly = idleOnly;
}

bool Timer::IsExecuteOnlyWhenIdle() const
{
  std::lock_guard lock(State().mutex);
  return mIdleOnly;
}

void Timer::Start()
{
  {
    QueueState& state = State();
    std::lock_guard lock(state.mutex);
    mRunning = true;
    mStartSerial = ++state.nextSerial;
    mTicks = 0;
    mBase = Clock::Seconds();
    mDelayPending = mDelay > 0.0;
    mDue = mBase + (mDelayPending ? mDelay : mInterval);
    if (!IsQueued(state, this))
      state.running.push_back(this);
  }
  NotifyScheduler();
}

void Timer::Stop()
{
  {
    QueueState& state = State();
    std::lock_guard lock(state.mutex);
    if (!mRunning)
      return;
    mRunning = false;
    state.running.erase(std::remove(state.running.begin(), state.running.end(), this), state.running.end());
  }
  NotifyScheduler();
}

bool Timer::IsRunning() const
{
  std::lock_guard lock(State().mutex);
  return mRunning;
}

TimerScheduler::~TimerScheduler() = default;

void TimerQueue::SetScheduler(TimerScheduler* scheduler)
{
  sScheduler.store(scheduler);
}

TimerScheduler* TimerQueue::GetScheduler()
{
  return sScheduler.load();
}

int64_t TimerQueue::MillisecondsUntilNextDue()
{
  QueueState& state = State();
  std::lock_guard lock(state.mutex);
  if (state.running.empty())
    return -1;
  double earliest = state.running.front()->mDue;
  for (const Timer* timer : state.running)
    earliest = std::min(earliest, timer->mDue);
  const double wait = earliest - Clock::Seconds();
  return wait <= 0.0 ? 0 : static_cast<int64_t>(std::ceil(wait * 1000.0));
}

int TimerQueue::RunDueTimers(bool idle)
{
  struct Due {
    Timer* timer;
    uint64_t serial;
    uint64_t ticks;
    double due;
  };
  QueueState& state = State();
  std::vector<Due> due;
  double passTime;
  {
    std::lock_guard lock(state.mutex);
    passTime = Clock::Seconds();
    for (Timer* timer : state.running) {
      if (timer->mDue <= passTime && (idle || !timer->mIdleOnly))
        due.push_back({timer, timer->mStartSerial, timer->mTicks, timer->mDue});
    }
  }
  std::sort(due.begin(), due.end(),
            [](const Due& a, const Due& b) { return std::tie(a.due, a.serial) < std::tie(b.due, b.serial); });

  int count = 0;
  for (const Due& entry : due) {
    Timer::Task task;
    {
      std::lock_guard lock(state.mutex);
      // An earlier task may have stopped, restarted, re-timed or destroyed this timer, or
      // a pass nested in it may have taken this tick already.
      if (!IsQueued(state, entry.timer) || entry.timer->mStartSerial != entry.serial ||
          entry.timer->mTicks != entry.ticks || entry.timer->mDue > passTime)
        continue;
      Timer& timer = *entry.timer;
      ++timer.mTicks;
      // Rescheduled before the task runs, so that a nested loop inside the task does not
      // run it again and the task may change the interval or stop the timer.
      const double now = Clock::Seconds();
      timer.mDelayPending = false;
      timer.mBase = timer.mDue;
      timer.mDue = timer.mBase + timer.mInterval;
      if (timer.mDue <= now) {
        timer.mBase = now;
        timer.mDue = now + timer.mInterval;
      }
      task = timer.mTask; // a copy: the task may destroy its timer
    }
    ++count;
    if (task)
      task();
  }
  return count;
}

void TimerQueue::RunFor(double seconds)
{
  const double end = Clock::Seconds() + std::max(0.0, seconds);
  for (;;) {
    RunDueTimers(true);
    const double now = Clock::Seconds();
    if (now >= end)
      return;
    double wait = end - now;
    const int64_t next = MillisecondsUntilNextDue();
    if (next >= 0)
      wait = std::min(wait, next / 1000.0);
    // Short naps keep the loop responsive to timers started by other threads.
    std::this_thread::sleep_for(std::chrono::duration<double>(std::min(wait, 0.01)));
  }
}

bool TimerQueue::RunUntilNoTimers(double maxSeconds)
{
  const double end = Clock::Seconds() + std::max(0.0, maxSeconds);
  for (;;) {
    RunDueTimers(true);
    if (GetNumberOfRunningTimers() == 0)
      return true;
    const double now = Clock::Seconds();
    if (now >= end)
      return false;
    double wait = end - now;
    const int64_t next = MillisecondsUntilNextDue();
    if (next >= 0)
      wait = std::min(wait, next / 1000.0);
    std::this_thread::sleep_for(std::chrono::duration<double>(std::min(wait, 0.01)));
  }
}

int TimerQueue::GetNumberOfRunningTimers()
{
  QueueState& state = State();
  std::lock_guard lock(state.mutex);
  return static_cast<int>(state.running.size());
}

} // namespace VelSys
