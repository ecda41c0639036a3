#include "EventPostLib/EventBrokerHandler.h"

#include <mutex>

namespace eventpostlib {

namespace {

// The I/O and dispatch threads and the handlers may ask for the same event first at once, so the
// one entry goes in exactly once.
const QM_TDict& FillOnce(QM_TDict& event, std::once_flag& once, const char* key) {
  std::call_once(once, [&] {
    if (event.IsEmpty())
      event.Insert(QM_TString(key), QM_TAny(true));
  });
  return event;
}

std::once_flag establishedOnce;
std::once_flag lostOnce;
std::once_flag purgedOnce;

} // namespace

QM_TDict EventBrokerHandler::m_connectionEstablished;
QM_TDict EventBrokerHandler::m_connectionLostEvent;
QM_TDict EventBrokerHandler::m_eventBufferPurged;

EventBrokerHandler::~EventBrokerHandler() = default;

const QM_TDict& EventBrokerHandler::ConnectionEstablished() {
  return FillOnce(m_connectionEstablished, establishedOnce,
                  "eventpostlib.Eventhandler.ConnectionEstablished");
}

const QM_TDict& EventBrokerHandler::ConnectionLostEvent() {
  return FillOnce(m_connectionLostEvent, lostOnce, "eventpostlib.Eventhandler.ConnectionLost");
}

const QM_TDict& EventBrokerHandler::EventBufferPurged() {
  return FillOnce(m_eventBufferPurged, purgedOnce, "eventpostlib.Eventhandler.EventBufferPurged");
}

} // namespace eventpostlib
