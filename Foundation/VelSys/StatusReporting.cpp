/*
 * Keeps a stack of nested progress records and a status message, and lets a derived readout follow
 * them. Each reporting call changes the state under mLock in an inner scope and calls its hooks
 * only after that scope ends, because a hook that uses the getters takes the same non-recursive
 * mutex. Each getter locks separately, so two calls in a row may see different states.
 */
#include "VelSys/StatusReporting.h"
#include "VelSys/Clock.h"

namespace VelSys {

StatusReporting::~StatusReporting() = default;

void StatusReporting::DoSetupStatusReadoutSelf() {}
void StatusReporting::DoUpdateStatusReadoutSelf() {}

void StatusReporting::ProgressInitialize(float range)
{
  {
    std::lock_guard<std::mutex> lock(mLock);
    const uint32_t now = Clock::Milliseconds();
    // Nested records keep the first start: opened at 100 and nested at 250, mStartTime stays 100
    // while mLatestTimeStamp becomes 250.
    if (mRecords.empty())
      mStartTime = now;
    mLatestTimeStamp = now;
    ProgressRecord record;
    record.range = range;
    record.running = true;
    mRecords.push_back(record);
  }
  DoSetupStatusReadoutSelf();
}

void StatusReporting::ProgressUpdate(float value)
{
  {
    std::lock_guard<std::mutex> lock(mLock);
    // Leaves the whole method, so the hook is skipped too.
    if (mRecords.empty())
      return;
    mRecords.back().value = value;
    mLatestTimeStamp = Clock::Milliseconds();
  }
  DoUpdateStatusReadoutSelf();
}

void StatusReporting::ProgressBusy()
{
  bool opened = false;
  {
    std::lock_guard<std::mutex> lock(mLock);
    const uint32_t now = Clock::Milliseconds();
    if (mRecords.empty()) {
      // This record has range 0 and running false, and stays open until a ProgressFinalize pops
      // it.
      mRecords.emplace_back();
      mStartTime = now;
      opened = true;
    }
    mRecords.back().busy = true;
    mIndetermined = true;
    mLatestTimeStamp = now;
  }
  if (opened)
    DoSetupStatusReadoutSelf();
  DoUpdateStatusReadoutSelf();
}

void StatusReporting::ProgressFinalize()
{
  {
    std::lock_guard<std::mutex> lock(mLock);
    if (!mRecords.empty())
      mRecords.pop_back();
    // The flag outlasts a nested busy record: closing it at depth 2 leaves the flag set, and
    // closing the outer one clears it.
    if (mRecords.empty())
      mIndetermined = false;
    mLatestTimeStamp = Clock::Milliseconds();
  }
  DoSetupStatusReadoutSelf();
}

void StatusReporting::SetStatusMessage(const Uni16String& message)
{
  {
    std::lock_guard<std::mutex> lock(mLock);
    mStatusMessage = message;
  }
  DoSetupStatusReadoutSelf();
}

Uni16String StatusReporting::GetStatusMessage() const
{
  std::lock_guard<std::mutex> lock(mLock);
  return mStatusMessage;
}

bool StatusReporting::GetIsIndetermined() const
{
  std::lock_guard<std::mutex> lock(mLock);
  return mIndetermined;
}

ProgressRecord StatusReporting::GetFirstProgressRecord() const
{
  std::lock_guard<std::mutex> lock(mLock);
  // Returned by value, since a reference into the vector could dangle after unlocking.
  return mRecords.empty() ? ProgressRecord() : mRecords.front();
}

ProgressRecord StatusReporting::GetCurrentProgressRecord() const
{
  std::lock_guard<std::mutex> lock(mLock);
  return mRecords.empty() ? ProgressRecord() : mRecords.back();
}

int StatusReporting::GetProgressDepth() const
{
  std::lock_guard<std::mutex> lock(mLock);
  return static_cast<int>(mRecords.size());
}

uint32_t StatusReporting::GetStartTime() const
{
  std::lock_guard<std::mutex> lock(mLock);
  return mStartTime;
}

uint32_t StatusReporting::GetLatestTimeStamp() const
{
  std::lock_guard<std::mutex> lock(mLock);
  return mLatestTimeStamp;
}

} // namespace VelSys
