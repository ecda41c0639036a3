/*
 * Names the events a listener delivers and lets a test wait for them, stall one or make one throw.
 * The test's threads and the delivering thread share the recorder's fields under one mutex, and
 * one condition variable announces the changes that the waits depend on. A hold is armed first,
 * then awaited, then released.
 */
#include "EventPostLib/Tests/EventRecorder.h"

#include <algorithm>
#include <stdexcept>
#include <thread>

namespace EventPostLibTests {

// The synthetic events are compared first, so they keep their names whatever they contain; {"Seq":
// 7} becomes "e7".
std::string EventName(const QM_TDict& event) {
  using eventpostlib::EventBrokerHandler;
  if (event == EventBrokerHandler::ConnectionEstablished())
    return "Established";
  if (event == EventBrokerHandler::ConnectionLostEvent())
    return "Lost";
  if (event == EventBrokerHandler::EventBufferPurged())
    return "Purged";
  if (event.IsEmpty())
    return "empty";
  if (const QM_TAny* number = event.Find("Seq"))
    return "e" + std::to_string(number->AsInteger());
  return "other";
}

QM_TDict Numbered(int number) {
  QM_TDict event;
  event.Insert("Seq", QM_TAny(number));
  return event;
}

std::vector<QM_TDict> NumberedEvents(int first, int count) {
  std::vector<QM_TDict> events;
  for (int i = 0; i < count; ++i)
    events.push_back(Numbered(first + i));
  return events;
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // The condition is tested before the clock, so one that already holds succeeds even with a zero
  // limit.
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

EventRecorder::~EventRecorder() { Release(); }

// The name is stored before the hold and the throw, so WaitFor also sees a held or failing event.
// The wait gives up the mutex, which lets Release and Names run meanwhile.
void EventRecorder::OnEvent(const QM_TDict& event) {
  std::unique_lock<std::mutex> lock(m_mutex);
  const std::string name = EventName(event);
  m_names.push_back(name);
  m_changed.notify_all();
  // m_held stays set, so a recorder holds at most one delivery.
  if (m_hold && !m_held) {
    m_held = true;
    m_changed.notify_all();
    m_changed.wait_for(lock, kHoldLimit, [this] { return m_released; });
  }
  if (!m_throwOn.empty() && name == m_throwOn)
    throw std::runtime_error("handler failed");
}

void EventRecorder::HoldFirstDelivery() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_hold = true;
}

bool EventRecorder::WaitUntilHeld() {
  std::unique_lock<std::mutex> lock(m_mutex);
  return m_changed.wait_for(lock, kLimit, [this] { return m_held; });
}

void EventRecorder::Release() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_released = true;
  m_changed.notify_all();
}

void EventRecorder::ThrowOn(const std::string& name) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_throwOn = name;
}

bool EventRecorder::WaitFor(const std::string& name) {
  std::unique_lock<std::mutex> lock(m_mutex);
  // The names are searched on each wake, so an event recorded before the call counts too.
  return m_changed.wait_for(lock, kLimit, [&] {
    return std::find(m_names.begin(), m_names.end(), name) != m_names.end();
  });
}

std::vector<std::string> EventRecorder::Names() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_names;
}

} // namespace EventPostLibTests
