#pragma once
// Timed tasks run by the main loop.
#include <cstdint>
#include <functional>

namespace VelSys {

// A timer calls its task on the main loop: first after its delay when one is set (above 0),
// otherwise after one interval; then every interval until stopped. An idle-only timer that
// is due waits until the loop is idle. Ticks missed while the loop was busy are not caught
// up. The timer may be started, stopped or destroyed from inside its own task.
class Timer {
public:
  using Task = std::function<void()>;

  explicit Timer(double intervalSeconds = 0.0);
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;
  ~Timer(); // stops the timer

  // Any callable without arguments (a Boost.Function included).
  void SetTask(Task task);
  void SetInterval(double seconds); // a running timer keeps running with the new interval
  double GetInterval() const;
  void SetDelay(double seconds);    // takes effect at the next Start
  double GetDelay() const;
  void SetExecuteOnlyWhenIdle(bool idleOnly);
  bool IsExecuteOnlyWhenIdle() const;

  // Starting a running timer restarts its count.
  void Start();
  void Stop();
  bool IsRunning() const;

private:
  friend class TimerQueue;
  Task mTask;
  double mInterval;
  double mDelay = 0.0;
  bool mIdleOnly = false;
  // Scheduling state, guarded by the queue's lock.
  bool mRunning = false;
  uint64_t mStartSerial = 0; // tells one run of the timer from the next
  uint64_t mTicks = 0;       // ticks of this run, to tell a tick already taken by a nested pass
  double mBase = 0.0;        // time of the start or of the last tick
  double mDue = 0.0;
  bool mDelayPending = false;
};

// The main loop's side. The application installs one; it is told whenever the earliest due
// time may have changed, so that it can wake up then and call TimerQueue::RunDueTimers.
class TimerScheduler {
public:
  virtual ~TimerScheduler();
  // May be called from any thread that starts or stops a timer.
  virtual void TimersChanged() = 0;
};

// The running timers, ordered by due time.
class TimerQueue {
public:
  // Null uninstalls. The caller keeps ownership and uninstalls it before destroying it.
  static void SetScheduler(TimerScheduler* scheduler);
  static TimerScheduler* GetScheduler();

  // Milliseconds until the earliest running timer is due (0 when one is overdue), or -1 when
  // none runs. Idle-only timers count too: the loop must wake up to find out it is idle.
  static int64_t MillisecondsUntilNextDue();
  // Runs the tasks of the timers due now, earliest first (ties in starting order), each at
  // most once; idle-only timers only when `idle`. Answers the number run. Main thread.
  static int RunDueTimers(bool idle);

  // A plain loop for programs and tests without an event loop: runs due timers (the loop
  // counts as idle) and sleeps in between, for `seconds`.
  static void RunFor(double seconds);
  // The same until no timer runs any more or `maxSeconds` have passed; answers whether
  // every timer stopped.
  static bool RunUntilNoTimers(double maxSeconds);
  static int GetNumberOfRunningTimers();
};

} // namespace VelSys
