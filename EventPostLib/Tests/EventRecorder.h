#pragma once
// Test support: a handler that records what it receives, and events named by a number.
#include "EventPostLib/EventBrokerHandler.h"
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace EventPostLibTests {

// Waits for what must come; only a fault reaches them, so they lie far above what the busiest
// machine takes.
constexpr std::chrono::milliseconds kLimit{600000};
// A held delivery is let go by the test or by the recorder's end, not by this bound.
constexpr std::chrono::milliseconds kHoldLimit{120000};

// {"Seq": n} is "e<n>", the synthetic events are "Established", "Lost" and "Purged", an empty
// dictionary is "empty", anything else "other".
std::string EventName(const QM_TDict& event);
QM_TDict Numbered(int number);
// Events numbered first to first + count - 1.
std::vector<QM_TDict> NumberedEvents(int first, int count);

// Polls a state that nothing notifies, up to the limit.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = kLimit);

class EventRecorder : public eventpostlib::EventBrokerHandler {
public:
  ~EventRecorder() override;
  void OnEvent(const QM_TDict& event) override;

  // The first delivery waits in OnEvent until Release (at most the hold limit), so that events pile
  // up in the listener's queue meanwhile.
  void HoldFirstDelivery();
  bool WaitUntilHeld();
  void Release();
  // OnEvent records the named event, then throws.
  void ThrowOn(const std::string& name);

  bool WaitFor(const std::string& name);
  std::vector<std::string> Names() const;

private:
  mutable std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<std::string> m_names;
  bool m_hold = false;
  bool m_held = false;
  bool m_released = false;
  std::string m_throwOn;
};

} // namespace EventPostLibTests
