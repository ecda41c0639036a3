#include "EventPostLib/Private/Source/EventBrokerListener.h"

#include "EventPostLib/EventPostLibExceptions.h"
#include "QMTypes/QM_TDataStream.h"
#include "QMTypes/QM_TMemoryStream.h"

#include <boost/asio/placeholders.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/read.hpp>
#include <boost/bind/bind.hpp>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace asio = boost::asio;
using boost::system::error_code;
using namespace boost::placeholders;

namespace eventpostlib {

namespace {

constexpr std::size_t kConfirmationLength = 2;
constexpr std::size_t kHeaderLength = 4;

std::uint64_t RoundUpTo16(std::uint64_t size) { return (size + 15) & ~std::uint64_t(15); }

} // namespace

EventBrokerListener::EventBrokerListener(io_service& service)
    : m_ioService(service),
      m_socket(service),
      m_readBuffer(new unsigned char[kInitialBufferSize]()),
      m_bufferSize(kInitialBufferSize),
      m_greetingTimer(service) {}

EventBrokerListener::~EventBrokerListener() { Disconnect(); }

void EventBrokerListener::Connect(EndpointIterator endpoints) {
  if (endpoints == EndpointIterator())
    throw CannotConnectException();
  StartAttempt(endpoints);
  // A thread that ended without being joined still counts as started.
  if (!m_ioThread.joinable())
    m_ioThread = boost::thread(boost::bind(&EventBrokerListener::EventProcessor, this));
  if (!m_dispatchThread.joinable())
    m_dispatchThread = boost::thread(boost::bind(&EventBrokerListener::DispatchProcessor, this));
}

void EventBrokerListener::StartAttempt(EndpointIterator endpoints) {
  Lock lock(m_streamLock);
  ZeroBufferLocked();
  const asio::ip::tcp::endpoint endpoint = endpoints->endpoint();
  ++endpoints;
  m_socket.async_connect(endpoint, boost::bind(&EventBrokerListener::HandleConnect, this,
                                               asio::placeholders::error, endpoints));
}

void EventBrokerListener::Disconnect() {
  m_disconnecting = true;
  asio::post(m_ioService, boost::bind(&EventBrokerListener::Close, this));
  // The dispatch thread ends after the delivery under way, or at once when it waits.
  if (m_dispatchThread.joinable()) {
    m_dispatchThread.interrupt();
    m_dispatchThread.join();
  }
  if (m_ioThread.joinable()) {
    m_ioThread.interrupt();
    m_ioThread.join();
  }
  {
    // The I/O thread may have run out of work before the posted close could run.
    Lock lock(m_streamLock);
    error_code ignored;
    m_greetingTimer.cancel();
    if (m_socket.is_open())
      m_socket.close(ignored);
    ClearQueueLocked();
  }
  m_disconnecting = false;
}

void EventBrokerListener::Close() {
  Lock lock(m_streamLock);
  // A pending greeting timer would keep the I/O thread busy after the close.
  m_greetingTimer.cancel();
  m_socket.close();
}

bool EventBrokerListener::IsConnected() const {
  Lock lock(m_streamLock);
  return m_socket.is_open();
}

unsigned short EventBrokerListener::LocalPort() const {
  Lock lock(m_streamLock);
  if (!m_socket.is_open())
    return 0;
  return m_socket.local_endpoint().port();
}

void EventBrokerListener::AddEventHandler(EventBrokerHandler* handler) {
  Lock lock(m_handlerLock);
  if (std::find(m_handlers.begin(), m_handlers.end(), handler) == m_handlers.end())
    m_handlers.push_back(handler);
}

void EventBrokerListener::RemoveEventHandler(EventBrokerHandler* handler) {
  Lock lock(m_handlerLock);
  const auto found = std::find(m_handlers.begin(), m_handlers.end(), handler);
  if (found == m_handlers.end())
    throw HandlerDoesntExistException();
  m_handlers.erase(found);
}

void EventBrokerListener::BroadcastEvent(const QM_TDict& event) {
  Lock lock(m_handlerLock);
  for (EventBrokerHandler* handler : m_handlers)
    handler->OnEvent(event);
}

unsigned char* EventBrokerListener::IncreaseReadBuffer(unsigned long size, bool print) {
  Lock lock(m_streamLock);
  return GrowBufferLocked(size, print);
}

unsigned char* EventBrokerListener::GrowBufferLocked(std::uint64_t size, bool print) {
  const std::uint64_t newSize = RoundUpTo16(size);
  if (print) {
    std::printf("Increasing buf size %" PRIu64 " -> %" PRIu64 " (%" PRIu64 ")\n", m_bufferSize, size,
                newSize);
    std::fflush(stdout);
  }
  // The new buffer is made before the old one goes, so a failed allocation leaves a valid one.
  m_readBuffer.reset(new unsigned char[newSize]);
  m_bufferSize = newSize;
  return m_readBuffer.get();
}

bool EventBrokerListener::CheckConnectionReply() const {
  Lock lock(m_streamLock);
  return m_readBuffer[0] == 'O' && m_readBuffer[1] == 'K';
}

std::uint64_t EventBrokerListener::BufferSize() const {
  Lock lock(m_streamLock);
  return m_bufferSize;
}

std::size_t EventBrokerListener::QueuedEvents() const {
  Lock lock(m_streamLock);
  return m_eventQueue.Entries();
}

void EventBrokerListener::ZeroBufferLocked() { std::memset(m_readBuffer.get(), 0, m_bufferSize); }

void EventBrokerListener::FailAttempt(EndpointIterator rest) {
  Close();
  if (m_disconnecting)
    return;
  if (rest != EndpointIterator()) {
    StartAttempt(rest);
    return;
  }
  throw CannotConnectException();
}

void EventBrokerListener::HandleConnect(const error_code& error, EndpointIterator rest) {
  if (error) {
    FailAttempt(rest);
    return;
  }
  Lock lock(m_streamLock);
  KeepAliveLocked();
  m_awaitingGreeting = true;
  m_greetingTimer.expires_after(m_greetingTimeout);
  m_greetingTimer.async_wait(
      boost::bind(&EventBrokerListener::HandleGreetingTimeout, this, asio::placeholders::error));
  asio::async_read(m_socket, asio::buffer(m_readBuffer.get(), kConfirmationLength),
                   boost::bind(&EventBrokerListener::HandleConfirmRead, this,
                               asio::placeholders::error, rest));
}

void EventBrokerListener::KeepAliveLocked() {
  error_code ignored;
  m_socket.set_option(asio::socket_base::keep_alive(true), ignored);
  const int handle = m_socket.native_handle();
  const int idle = kKeepAliveIdleSeconds;
  const int interval = kKeepAliveIntervalSeconds;
  const int probes = kKeepAliveProbes;
  setsockopt(handle, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
  setsockopt(handle, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
  setsockopt(handle, IPPROTO_TCP, TCP_KEEPCNT, &probes, sizeof probes);
}

void EventBrokerListener::HandleGreetingTimeout(const error_code& error) {
  if (error)
    return; // cancelled: the greeting came, or the stream closed
  // The pending read of the greeting ends with operation_aborted: an unreachable endpoint.
  Lock lock(m_streamLock);
  if (!m_awaitingGreeting)
    return;
  error_code ignored;
  m_socket.cancel(ignored);
}

void EventBrokerListener::HandleConfirmRead(const error_code& error, EndpointIterator rest) {
  bool confirmed = false;
  {
    Lock lock(m_streamLock);
    m_greetingTimer.cancel();
    m_awaitingGreeting = false;
    confirmed = !error && m_readBuffer[0] == 'O' && m_readBuffer[1] == 'K';
    if (confirmed) {
      QueueAtHeadLocked(EventBrokerHandler::ConnectionEstablished());
      ReadHeaderLocked();
    }
  }
  if (!confirmed) {
    FailAttempt(rest);
    return;
  }
  m_eventsWaiting.notify_one();
}

void EventBrokerListener::ReadHeaderLocked() {
  ZeroBufferLocked();
  asio::async_read(m_socket, asio::buffer(m_readBuffer.get(), kHeaderLength),
                   boost::bind(&EventBrokerListener::HandleHeaderRead, this, asio::placeholders::error,
                               asio::placeholders::bytes_transferred));
}

void EventBrokerListener::HandleHeaderRead(const error_code& error, std::size_t transferred) {
  if (error) {
    EndReading(error, transferred > 0);
    return;
  }
  Lock lock(m_streamLock);
  const unsigned char* header = m_readBuffer.get();
  const std::uint64_t length = (std::uint64_t(header[0]) << 24) | (std::uint64_t(header[1]) << 16) |
                               (std::uint64_t(header[2]) << 8) | std::uint64_t(header[3]);
  if (length > kMaxBodyLength)
    throw CannotReadException();
  if (length > m_bufferSize) {
    try {
      GrowBufferLocked(length, true);
    } catch (const std::bad_alloc&) {
      throw CannotReadException();
    }
  }
  m_bodyLength = length;
  ZeroBufferLocked();
  asio::async_read(m_socket, asio::buffer(m_readBuffer.get(), m_bodyLength),
                   boost::bind(&EventBrokerListener::HandleBodyRead, this, asio::placeholders::error));
}

void EventBrokerListener::HandleBodyRead(const error_code& error) {
  if (error) {
    EndReading(error, true);
    return;
  }
  {
    Lock lock(m_streamLock);
    try {
      QM_TMemoryStream bytes(m_readBuffer.get(), 1, m_bodyLength, nullptr);
      bytes.Seek(0);
      QM_TDataStream stream(bytes);
      stream.SetEntryLimit(kMaxEventEntries);
      QM_TDict event;
      stream >> event;
      QueueAtTailLocked(event, m_bodyLength + stream.EntriesRead() * kBytesPerEntry);
    } catch (...) {
      throw CannotReadException();
    }
  }
  m_eventsWaiting.notify_one();
  Lock lock(m_streamLock);
  m_bodyLength = 0;
  ReadHeaderLocked();
}

void EventBrokerListener::EndReading(const error_code& error, bool withinFrame) {
  // Our own close, and the peer closing the stream between frames, end reading quietly; a
  // frame cut short is a lost connection.
  if (error == asio::error::operation_aborted || (error == asio::error::eof && !withinFrame))
    return;
  throw CannotReadException();
}

void EventBrokerListener::QueueAtHead(const QM_TDict& event) {
  {
    Lock lock(m_streamLock);
    QueueAtHeadLocked(event);
  }
  m_eventsWaiting.notify_one();
}

void EventBrokerListener::QueueAtHeadLocked(const QM_TDict& event) {
  m_eventQueue.AddAtHead(QM_TAny(event));
  m_queuedSizes.push_front(0);
}

void EventBrokerListener::QueueAtTailLocked(const QM_TDict& event, std::uint64_t size) {
  if (m_queuedBytes + size > m_maxQueuedBytes) {
    // The handlers are too slow for what the broker sends: the queue goes, as when its count
    // reaches the purge threshold.
    ClearQueueLocked();
    m_eventQueue.AddAtTail(QM_TAny(EventBrokerHandler::EventBufferPurged()));
    m_queuedSizes.push_back(0);
  }
  m_eventQueue.AddAtTail(QM_TAny(event));
  m_queuedSizes.push_back(size);
  m_queuedBytes += size;
}

QM_TAny EventBrokerListener::TakeHeadLocked() {
  QM_TAny head = m_eventQueue.RemAtHead();
  if (!m_queuedSizes.empty()) {
    m_queuedBytes -= m_queuedSizes.front();
    m_queuedSizes.pop_front();
  }
  return head;
}

void EventBrokerListener::ClearQueueLocked() {
  m_eventQueue.Clear();
  m_queuedSizes.clear();
  m_queuedBytes = 0;
}

void EventBrokerListener::EventProcessor() {
  for (;;) {
    try {
      m_ioService.run();
      return;
    } catch (const boost::thread_interrupted&) {
      return;
    } catch (...) {
      // A failed connection or read; the handlers learn of it ahead of what is still queued.
      QueueAtHead(EventBrokerHandler::ConnectionLostEvent());
    }
  }
}

void EventBrokerListener::DispatchProcessor() {
  // Disconnect sets m_disconnecting, then interrupts: the thread ends after the delivery under
  // way and delivers nothing more, however much is queued.
  for (;;) {
    try {
      QM_TDict event;
      {
        boost::unique_lock<boost::mutex> lock(m_streamLock);
        while (m_eventQueue.IsEmpty() || m_disconnecting) {
          if (m_disconnecting)
            return;
          try {
            m_eventsWaiting.wait(lock);
          } catch (const boost::thread_interrupted&) {
            return;
          }
        }
        const std::size_t queued = m_eventQueue.Entries();
        if (queued >= kPurgeThreshold) {
          ClearQueueLocked();
          event = EventBrokerHandler::EventBufferPurged();
        } else if (queued >= kBatchThreshold) {
          while (!m_eventQueue.IsEmpty() && !m_disconnecting) {
            // Off the queue before delivery: an event whose handler throws is not delivered again.
            const QM_TAny head = TakeHeadLocked();
            BroadcastEvent(QM_DYNAMIC_CAST(QM_TDict, head));
          }
        } else {
          const QM_TAny head = TakeHeadLocked();
          event = QM_DYNAMIC_CAST(QM_TDict, head);
        }
      }
      if (!event.IsEmpty() && !m_disconnecting)
        BroadcastEvent(event);
    } catch (const boost::thread_interrupted&) {
      return;
    } catch (...) {
      // A handler's failure costs that event only.
    }
  }
}

} // namespace eventpostlib
