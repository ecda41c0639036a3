#pragma once
// The stand-in's event broker. The middleware service "EventBroker" answers:
//   "ServerPort"  the port of the event stream of the endpoint attached to the server (or the
//                 setting "EventBroker.ServerPort" when a test set one);
//   "Broadcast"   (event) records the event and pushes it to every stream with a matching filter;
//   "AddFilter"   (filter, port) a filter for the stream whose client port is the given one;
//   "RemFilter"   (filter, port) removes that filter again.
// A filter matches an event that holds each of the filter's entries with the same value.
// A test makes a call raise by setting "EventBroker.<call>.Raise" to an exception class name.
//
// The event stream, EventBrokerEndpoint, is a TCP listener on 127.0.0.1 that greets each client
// with "OK" and then sends frames (a 4-byte big-endian length and one serialized QM_TDict),
// scripted by the test:
//   StandIn::EventBrokerEndpoint broker(server);   // attach before server.Start(); once it is
//                                                  // gone, the calls raise
//   broker.WaitForStreams(1);  broker.SendEvents(events);  broker.CloseStreams();
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QM_TDict;

namespace StandIn {

class WorkflowServer;

void InstallEventBrokerService(WorkflowServer& server);

class EventBrokerEndpoint {
public:
  // Listens on a free loopback port at once.
  EventBrokerEndpoint();
  // Also answers the "EventBroker" calls of the server, which it installs into it; make it
  // before the server starts.
  explicit EventBrokerEndpoint(WorkflowServer& server);
  EventBrokerEndpoint(const EventBrokerEndpoint&) = delete;
  EventBrokerEndpoint& operator=(const EventBrokerEndpoint&) = delete;
  ~EventBrokerEndpoint();

  unsigned short Port() const;

  // The bytes that each new stream receives first ("OK" unless changed; "" sends nothing).
  void SetGreeting(const std::string& bytes);
  // Waits until this many streams were accepted, at most the limit.
  bool WaitForStreams(std::size_t count,
                      std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) const;
  std::size_t Streams() const;
  // The client's port of an accepted stream, in order of acceptance.
  unsigned short StreamClientPort(std::size_t stream) const;

  // Each event as one frame, to every open stream, in order; returns once written.
  void SendEvents(const std::vector<QM_TDict>& events);
  void SendEvent(const QM_TDict& event);
  // Raw bytes to every open stream (a bad header, say).
  void SendBytes(const std::string& bytes);
  // A frame header announcing the length, without a body.
  void SendHeader(std::uint32_t length);
  // Closes every stream from the broker's side.
  void CloseStreams();

  // What "Broadcast" received, oldest first.
  std::vector<QM_TDict> Broadcasts() const;
  // The filters now registered for a client port.
  std::vector<QM_TDict> Filters(unsigned short clientPort) const;

  // The frame of an event as the broker sends it.
  static std::string Frame(const QM_TDict& event);

  // Defined in the source only.
  struct Impl;

private:
  std::unique_ptr<Impl> m_impl;
};

} // namespace StandIn
