#include "EventPostLib/Private/Source/EventBrokerListener.h"

#include "EventPostLib/EventPostLibExceptions.h"
#include "QMTypes/QM_TDataStream.h"
#include "QMTypes/QM_TMemoryStream.h"

#include <boost/asio/placeholders.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/read.hpp>
#include <boost/bind/bind.hpp>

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
      m_bufferSize(kInitialBufferSize) {}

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
  // The dispatch thread ends at its next wait, which it reaches with an empty queue only.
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
    if (m_socket.is_open())
      m_socket.close(ignored);
  }
  m_disconnecting = false;
}

void EventBrokerListener::Close() {
  Lock lock(m_streamLock);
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
  asio::async_read(m_socket, asio::buffer(m_readBuffer.get(), kConfirmationLength),
                   boost::bind(&EventBrokerListener::HandleConfirmRead, this,
                               asio::placeholders::error, rest));
}

void EventBrokerListener::HandleConfirmRead(const error_code& error, EndpointIterator rest) {
  bool confirmed = false;
  {
    Lock lock(m_streamLock);
    confirmed = !error && m_readBuffer[0] == 'O' && m_readBuffer[1] == 'K';
    if (confirmed) {
      m_eventQueue.AddAtHead(QM_TAny(EventBrokerHandler::ConnectionEstablished()));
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
                   boost::bind(&EventBrokerListener::HandleHeaderRead, this, asio::placeholders::error));
}

void EventBrokerListener::HandleHeaderRead(const error_code& error) {
  if (error) {
    EndReading(error);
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
    EndReading(error);
    return;
  }
  {
    Lock lock(m_streamLock);
    try {
      QM_TMemoryStream bytes(m_readBuffer.get(), 1, m_bodyLength, nullptr);
      bytes.Seek(0);
      QM_TDataStream stream(bytes);
      QM_TDict event;
      stream >> event;
      m_eventQueue.AddAtTail(QM_TAny(event));
    } catch (...) {
      throw CannotReadException();
    }
  }
  m_eventsWaiting.notify_one();
  Lock lock(m_streamLock);
  m_bodyLength = 0;
  ReadHeaderLocked();
}

void EventBrokerListener::EndReading(const error_code& error) {
  // The peer closing the stream and our own close end reading quietly.
  if (error == asio::error::eof || error == asio::error::operation_aborted)
    return;
  throw CannotReadException();
}

void EventBrokerListener::QueueAtHead(const QM_TDict& event) {
  {
    Lock lock(m_streamLock);
    m_eventQueue.AddAtHead(QM_TAny(event));
  }
  m_eventsWaiting.notify_one();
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
  // An interruption that wakes the wait together with new events ends the thread only once
  // those are delivered: Disconnect promises that what is queued reaches the handlers.
  bool interrupted = false;
  for (;;) {
    try {
      QM_TDict event;
      {
        boost::unique_lock<boost::mutex> lock(m_streamLock);
        while (m_eventQueue.IsEmpty()) {
          if (interrupted)
            return;
          try {
            m_eventsWaiting.wait(lock);
          } catch (const boost::thread_interrupted&) {
            interrupted = true;
          }
        }
        const std::size_t queued = m_eventQueue.Entries();
        if (queued >= kPurgeThreshold) {
          m_eventQueue.Clear();
          event = EventBrokerHandler::EventBufferPurged();
        } else if (queued >= kBatchThreshold) {
          while (!m_eventQueue.IsEmpty()) {
            // Off the queue before delivery: an event whose handler throws is not delivered again.
            const QM_TAny head = m_eventQueue.RemAtHead();
            BroadcastEvent(QM_DYNAMIC_CAST(QM_TDict, head));
          }
        } else {
          const QM_TAny head = m_eventQueue.RemAtHead();
          event = QM_DYNAMIC_CAST(QM_TDict, head);
        }
      }
      if (!event.IsEmpty())
        BroadcastEvent(event);
    } catch (const boost::thread_interrupted&) {
      return;
    } catch (...) {
      // A handler's failure costs that event only.
    }
  }
}

} // namespace eventpostlib
