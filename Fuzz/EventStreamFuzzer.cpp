// The event broker stream as a receiving client reads it: the input is everything the broker
// sends ("OK", then frames of a 4-byte length and a serialized dictionary), written by a loopback
// peer that then closes the stream. Each input gets a listener of its own, as each client does.
#include "FuzzSupport.h"

#include "EventPostLib/EventBrokerClient.h"
#include "EventPostLib/Private/Source/EventBrokerListener.h"
#include "QMTypes/QMTypes.h"

#include <atomic>
#include <chrono>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

// Every event a handler receives is a dictionary the listener made; it is read here in full.
class CountingHandler : public eventpostlib::EventBrokerHandler {
public:
  void OnEvent(const QM_TDict& event) override
  {
    QM_TMemoryStream bytes;
    QM_TDataStream stream(bytes);
    stream << event;
    ++mEvents;
  }
  std::atomic<int> mEvents{0};
};

int ListeningSocket(unsigned short& port)
{
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  FUZZ_CHECK(fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 && ::listen(fd, 4) == 0 &&
             ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0);
  port = ntohs(address.sin_port);
  return fd;
}

// Sends what the reader takes; stops when it has stopped reading.
void SendWhileRead(int fd, const uint8_t* data, size_t size, const asio::io_context& io)
{
  for (size_t done = 0; done < size;) {
    const ssize_t count = ::send(fd, data + done, size - done, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (count > 0) {
      done += static_cast<size_t>(count);
      continue;
    }
    if (count < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
      return; // the reader closed the stream
    if (io.stopped())
      return; // the reader ended without taking the rest
    pollfd writable{fd, POLLOUT, 0};
    ::poll(&writable, 1, 10);
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static unsigned short port = 0;
  static const int listening = [] {
    FUZZ_CHECK(__QM_INITIALIZATION_FUNCTION_EventPostLib__());
    return ListeningSocket(port);
  }();

  asio::io_context io;
  CountingHandler handler;
  {
    eventpostlib::EventBrokerListener listener(io);
    listener.AddEventHandler(&handler);
    const tcp::endpoint endpoint(asio::ip::address_v4::loopback(), port);
    listener.Connect(tcp::resolver::results_type::create(&endpoint, &endpoint + 1, "127.0.0.1", ""));
    const int peer = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
    FUZZ_CHECK(peer >= 0);
    SendWhileRead(peer, data, size, io);
    ::shutdown(peer, SHUT_WR);

    // The I/O thread runs out of work once the stream is read to its end or refused.
    // Generous: the I/O thread is slow on a busy machine under the sanitizers.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!io.stopped()) {
      FUZZ_CHECK(std::chrono::steady_clock::now() < deadline); // a stream that is never finished
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    ::close(peer);
    listener.Disconnect();
    FUZZ_CHECK(listener.BufferSize() <= eventpostlib::EventBrokerListener::kMaxBodyLength + 16);
  }
  return 0;
}
