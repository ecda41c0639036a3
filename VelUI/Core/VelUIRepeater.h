#pragma once
// Runs its hook every interval on the main loop until stopped.
#include "VelSys/Timer.h"

namespace VelUI {

class VelUIRepeater {
public:
  explicit VelUIRepeater(double interval);
  VelUIRepeater(const VelUIRepeater&) = delete;
  VelUIRepeater& operator=(const VelUIRepeater&) = delete;
  // A running repeater just stops; no hook runs.
  virtual ~VelUIRepeater();

  // Answers true when repeating afterwards; StartSelf may refuse the start.
  bool Start();
  void Stop();
  // The timer's task: the hook, while repeating.
  void Execute();
  bool IsRepeating() const { return mTimer.IsRunning(); }
  // A running repeater keeps running with the new interval.
  void SetInterval(double interval) { mTimer.SetInterval(interval); }
  double GetInterval() const { return mTimer.GetInterval(); }

protected:
  // Only while the event loop is idle.
  void SetExecuteOnlyWhenIdle() { mTimer.SetExecuteOnlyWhenIdle(true); }

  virtual bool StartSelf();
  virtual void StopSelf();
  virtual void ExecuteSelf();

private:
  VelSys::Timer mTimer;
};

} // namespace VelUI
