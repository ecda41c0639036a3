#pragma once
// Receives the events of a receiving event broker client, on the client's dispatch thread.
// Besides the broker's events, handlers receive three synthetic ones, each a dictionary of one
// entry whose key names it: the stream was confirmed, the stream was lost (or could not be
// made), and queued events were discarded because too many were waiting.
// OnEvent must not register or remove handlers, ask for the listener's state, change filters,
// disconnect or destroy the client: the listener holds its locks while delivering.
#include "QMTypes/QM_TDict.h"

namespace eventpostlib {

class EventBrokerHandler {
public:
  virtual ~EventBrokerHandler();
  virtual void OnEvent(const QM_TDict& event) = 0;

  // The same dictionary on every call; safe to call from any thread.
  static const QM_TDict& ConnectionEstablished();
  static const QM_TDict& ConnectionLostEvent();
  static const QM_TDict& EventBufferPurged();

private:
  static QM_TDict m_connectionEstablished;
  static QM_TDict m_connectionLostEvent;
  static QM_TDict m_eventBufferPurged;
};

} // namespace eventpostlib
