#pragma once
// A client of the workflow server's event broker: sends events, sets filters and, in the
// receiving mode, receives the broker's events on handlers through a stream of its own.
//   eventpostlib::EventBrokerClient client(eventpostlib::EventBrokerClient::Receive);
//   client.AddEventHandler(&handler);
//   client.Connect("prepress1");          // returns before the stream is confirmed
//   client.AddFilter(filter);             // once handler saw ConnectionEstablished()
// Every failure is an exception of EventPostLib/EventPostLibExceptions.h. One client's
// operations are to be called from one thread at a time.
#include "EventPostLib/EventBrokerHandler.h"
#include "EventPostLib/EventPostLibExceptions.h"
#include "QMTypes/QMM_TClient.h"
#include <memory>
#include <string>

namespace boost {
namespace asio {
class io_context;
}
} // namespace boost

namespace eventpostlib {

class EventBrokerListener;

class EventBrokerClient {
public:
  // Receive (1) makes a client that also receives events; any other value a send-only one.
  enum Mode : int { SendOnly = 0, Receive = 1 };

  explicit EventBrokerClient(Mode mode);
  EventBrokerClient(const EventBrokerClient&) = delete;
  EventBrokerClient& operator=(const EventBrokerClient&) = delete;
  ~EventBrokerClient();

  // Connects to the service "EventBroker" of the server (the argument, else the environment's
  // "QM_SERVER"; "host" or "host:port" as the middleware takes it) and, when receiving, starts
  // the stream to the broker's event port in the background. Whether the stream was made is
  // told to the handlers only. Not to be called twice.
  void Connect(const char* server);
  // The server name Connect would use: the argument, else "QM_SERVER", else "".
  static std::string GetHost(const char* server);
  // Stops the stream (events already queued are delivered first) and ends the connection.
  void Disconnect();

  void SendEvent(const QM_TDict& event);
  // No effect in a send-only client.
  void AddFilter(const QM_TDict& filter);
  void RemoveFilter(const QM_TDict& filter);
  // Handlers are not owned; keep each alive while it is registered. No effect in a send-only
  // client.
  void AddEventHandler(EventBrokerHandler* handler);
  void RemoveEventHandler(EventBrokerHandler* handler);

private:
  std::unique_ptr<boost::asio::io_context> m_ioService;
  std::unique_ptr<EventBrokerListener> m_listener;
  QMM_TClient m_client;
};

} // namespace eventpostlib

// Initialises the middleware type library once; true on success. A failed attempt is tried
// again on the next call.
extern "C" bool __QM_INITIALIZATION_FUNCTION_EventPostLib__();
