#pragma once
// The receiving half of a receiving event broker client. It holds the TCP stream on which the
// broker pushes events, reads its frames on an I/O thread and delivers the events to the
// handlers on a dispatch thread.
//
// The stream, broker to client only: "OK", then frames of a 4-byte big-endian body length and
// one serialized QM_TDict. A body longer than kMaxBodyLength, one of more than kMaxEventEntries
// entries, and a frame cut short are read failures; a greeting that does not come within the
// greeting time makes the endpoint unreachable. TCP keep-alive finds a peer that is gone.
//
// Locks: the stream lock guards the socket, the read buffer, the body length and the queue;
// the handler lock guards the handler list and is held for each whole delivery. When both are
// held, the stream lock is taken first.
#include "EventPostLib/EventBrokerHandler.h"
#include "QMTypes/QM_TList.h"
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/thread/condition_variable.hpp>
#include <boost/thread/mutex.hpp>
#include <boost/thread/thread.hpp>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace eventpostlib {

class EventBrokerListener {
public:
  using io_service = boost::asio::io_context;
  using EndpointIterator = boost::asio::ip::tcp::resolver::iterator;

  static constexpr std::uint64_t kInitialBufferSize = 1024;
  // No event can be larger than the middleware's largest call, through which it reached the
  // broker; a longer header is garbage and must not decide an allocation.
  static constexpr std::uint64_t kMaxBodyLength = 16u << 20;
  // From this many queued events on, the whole queue is delivered in one hold of the stream lock.
  static constexpr std::size_t kBatchThreshold = 129;
  // From this many on, the queue is discarded and handlers get EventBufferPurged instead.
  static constexpr std::size_t kPurgeThreshold = 4097;
  // Entries one event may hold: an event's dictionary holds tens, a ticket some thousands.
  static constexpr std::size_t kMaxEventEntries = 1u << 20;
  // What the queued events may take, estimated as their bodies' bytes and kBytesPerEntry for
  // each entry read: an event that would pass it discards the queue as the count does.
  static constexpr std::uint64_t kMaxQueuedBytes = std::uint64_t(128) << 20;
  static constexpr std::uint64_t kBytesPerEntry = 64;
  // How long the broker may take to greet a new stream.
  static constexpr std::chrono::milliseconds kGreetingTimeout{10000};
  // Keep-alive probes: the first after this much silence, then every interval, the peer being
  // given up after the count of unanswered ones.
  static constexpr int kKeepAliveIdleSeconds = 30;
  static constexpr int kKeepAliveIntervalSeconds = 10;
  static constexpr int kKeepAliveProbes = 3;

  explicit EventBrokerListener(io_service& service);
  EventBrokerListener(const EventBrokerListener&) = delete;
  EventBrokerListener& operator=(const EventBrokerListener&) = delete;
  virtual ~EventBrokerListener();

  // Tries the endpoints in order in the background and starts the threads.
  void Connect(EndpointIterator endpoints);
  // Closes the stream on the I/O thread, stops delivery (a delivery under way ends first; what
  // is still queued is dropped) and joins both threads. Safe to call more than once; never from
  // a handler.
  void Disconnect();
  // Closes the socket; raises boost::system::system_error when the close fails.
  void Close();
  bool IsConnected() const;
  // The local port of the stream, 0 while the socket is closed.
  unsigned short LocalPort() const;

  // A handler already registered is not added again.
  void AddEventHandler(EventBrokerHandler* handler);
  // Raises HandlerDoesntExistException for a handler that is not registered.
  void RemoveEventHandler(EventBrokerHandler* handler);
  // Calls every handler in registration order under the handler lock.
  void BroadcastEvent(const QM_TDict& event);

  // Replaces the read buffer by one of the size rounded up to 16 bytes, printing the growth
  // line when asked; answers the new buffer.
  unsigned char* IncreaseReadBuffer(unsigned long size, bool print);
  bool CheckConnectionReply() const;

  std::uint64_t BufferSize() const;
  // How many events wait for delivery now.
  std::size_t QueuedEvents() const;

  // Lower limits for tests; set before Connect.
  void SetGreetingTimeout(std::chrono::milliseconds timeout) { m_greetingTimeout = timeout; }
  void SetMaxQueuedBytes(std::uint64_t bytes) { m_maxQueuedBytes = bytes; }

private:
  using Lock = boost::lock_guard<boost::mutex>;

  void StartAttempt(EndpointIterator endpoints);
  void FailAttempt(EndpointIterator rest);
  void HandleConnect(const boost::system::error_code& error, EndpointIterator rest);
  void HandleConfirmRead(const boost::system::error_code& error, EndpointIterator rest);
  void HandleGreetingTimeout(const boost::system::error_code& error);
  void HandleHeaderRead(const boost::system::error_code& error, std::size_t transferred);
  void HandleBodyRead(const boost::system::error_code& error);
  void EndReading(const boost::system::error_code& error, bool withinFrame);
  void ReadHeaderLocked();
  void KeepAliveLocked();
  // The queue with the estimated size of each event beside it.
  void QueueAtHeadLocked(const QM_TDict& event);
  void QueueAtTailLocked(const QM_TDict& event, std::uint64_t size);
  QM_TAny TakeHeadLocked();
  void ClearQueueLocked();
  unsigned char* GrowBufferLocked(std::uint64_t size, bool print);
  void ZeroBufferLocked();
  void QueueAtHead(const QM_TDict& event);
  void EventProcessor();
  void DispatchProcessor();

  io_service& m_ioService;
  boost::asio::ip::tcp::socket m_socket;
  boost::thread m_ioThread;
  boost::thread m_dispatchThread;
  mutable boost::mutex m_streamLock;
  mutable boost::mutex m_handlerLock;
  boost::condition_variable m_eventsWaiting;
  std::unique_ptr<unsigned char[]> m_readBuffer;
  std::uint64_t m_bufferSize = 0;
  std::uint64_t m_bodyLength = 0;
  QM_TList m_eventQueue;
  std::deque<std::uint64_t> m_queuedSizes;
  std::uint64_t m_queuedBytes = 0;
  std::uint64_t m_maxQueuedBytes = kMaxQueuedBytes;
  boost::asio::steady_timer m_greetingTimer;
  std::chrono::milliseconds m_greetingTimeout = kGreetingTimeout;
  // A timer that fired just after the greeting came must not cancel the reading of frames.
  bool m_awaitingGreeting = false;
  std::vector<EventBrokerHandler*> m_handlers;
  // Set while Disconnect runs, so that a cancelled attempt does not go on to the next endpoint
  // and the dispatch thread delivers nothing more.
  std::atomic<bool> m_disconnecting{false};
};

} // namespace eventpostlib
