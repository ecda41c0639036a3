#pragma once
// The progress reporter: work (often on a worker thread) reports its progress and status here,
// and a readout that derives from it hears of each change through its hooks, which run on the
// reporting thread. Progress nests: each ProgressInitialize opens a record that its
// ProgressFinalize closes; the first record is the outermost, the current one the innermost.
// Every operation may be called on any thread; the state is read under a lock.
#include "VelSys/Uni16String.h"
#include <cstdint>
#include <mutex>
#include <vector>

namespace VelSys {

struct ProgressRecord {
  float value = 0.0f;
  float range = 0.0f;
  bool running = false; // initialised and not yet finalised
  bool busy = false;    // indeterminate work announced with ProgressBusy
};

class StatusReporting {
public:
  StatusReporting() = default;
  StatusReporting(const StatusReporting&) = delete;
  StatusReporting& operator=(const StatusReporting&) = delete;
  virtual ~StatusReporting();

  // Opens a running record from 0 to `range` (the first one also starts the clock); then the
  // set-up hook.
  void ProgressInitialize(float range);
  // The current record's value; then the update hook. Without a record nothing happens.
  void ProgressUpdate(float value);
  // Marks the current record busy and the progress indeterminate (opens a busy record when none
  // is open, with the set-up hook); then the update hook.
  void ProgressBusy();
  // Closes the current record; then the set-up hook. With no record left the progress is no
  // longer indeterminate.
  void ProgressFinalize();
  // Then the set-up hook, which shows the message.
  void SetStatusMessage(const Uni16String& message);

  Uni16String GetStatusMessage() const;
  bool GetIsIndetermined() const;
  // A copy of the outermost and of the innermost record; a default (not running, not busy)
  // record when none is open.
  ProgressRecord GetFirstProgressRecord() const;
  ProgressRecord GetCurrentProgressRecord() const;
  int GetProgressDepth() const;
  // Milliseconds of VelSys::Clock: when the outermost record was opened, and of the latest report.
  uint32_t GetStartTime() const;
  uint32_t GetLatestTimeStamp() const;

protected:
  // Called on the reporting thread, outside the lock.
  virtual void DoSetupStatusReadoutSelf();
  virtual void DoUpdateStatusReadoutSelf();

private:
  mutable std::mutex mLock;
  std::vector<ProgressRecord> mRecords;
  Uni16String mStatusMessage;
  bool mIndetermined = false;
  uint32_t mStartTime = 0;
  uint32_t mLatestTimeStamp = 0;
};

} // namespace VelSys
