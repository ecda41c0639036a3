#pragma once
// Runs its hook once, a time-out after Start.
#include "VelSys/Timer.h"

namespace VelUI {

class VelUIOneShotTimer {
public:
  explicit VelUIOneShotTimer(double timeout);
  VelUIOneShotTimer(const VelUIOneShotTimer&) = delete;
  VelUIOneShotTimer& operator=(const VelUIOneShotTimer&) = delete;
  // A count-down still running just stops; no hook runs.
  virtual ~VelUIOneShotTimer();

  // False while already counting down (the count-down is not restarted) or when StartSelf
  // refuses.
  bool Start();
  void Abort();
  // The timer's task: stops the count-down, then runs the hook, which may start it again.
  void Execute();
  bool IsCountingDown() const { return mTimer.IsRunning(); }
  // Aborts a running count-down and keeps the new time-out for the next Start.
  void SetTimeOut(double timeout);
  double GetTimeOut() const { return mTimer.GetDelay(); }

protected:
  // Only while the event loop is idle.
  void SetExecuteOnlyWhenIdle() { mTimer.SetExecuteOnlyWhenIdle(true); }

  virtual bool StartSelf();
  virtual void AbortSelf();
  virtual void ExecuteSelf();

private:
  VelSys::Timer mTimer;
};

} // namespace VelUI
