/*
 * Runs a TCP connection by starting asynchronous Boost.Asio operations and driving them in short
 * slices, so that a time limit, an abort flag or a Close from another thread can end a wait.
 * Connect first resolves the host on a detached thread that callers of the same name share, then
 * hands the connecting to Impl::Run; Read, ReadExactly and Write use the same runner and turn its
 * error into a raised exception. Run and Close agree through the mutex and the flags busy and
 * closeRequested. Connect must come first, because Run answers not_connected while the socket is
 * closed.
 */
#include "QMTypes/QM_TSocket.h"
#include "QMTypes/QM_EException.h"
#include "QMTypes/QM_ValueClass.h"
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <netdb.h>
#include <sys/socket.h>
#include <thread>
#include <vector>

QM_DEFINE_VALUE_CLASS(QM_TSocket, &QM_TSocket::QM_Initialize, QM_IStream)
QM_DEFINE_VALUE_CLASS(QM_TSocketPair, nullptr)
QM_DEFINE_VALUE_CLASS(QM_TSocketSet, nullptr)

QM_TSocketPair::~QM_TSocketPair() = default;
QM_TSocketSet::~QM_TSocketSet() = default;

namespace asio = boost::asio;
using boost::system::error_code;
using Clock = std::chrono::steady_clock;
using Endpoints = std::vector<asio::ip::tcp::endpoint>;

namespace {

// How often a wait looks whether it was asked to end.
constexpr auto kWaitSlice = std::chrono::milliseconds(20);

// Only the pointer is kept, so the flag must outlive its use or be removed with null. Nothing
// wakes a waiter when the flag turns true; the waits poll it once per slice.
thread_local const std::atomic<bool>* tAbortFlag = nullptr;

bool AbortRequested() { return tAbortFlag && tAbortFlag->load(); }

// Atomic because look-up threads read it while SetHostLookUp may replace it. LookUpNow loads it
// once, so both of its attempts use the same function.
std::atomic<QM_TSocket::HostLookUp> gHostLookUp{&::getaddrinfo};

// One look-up of a host and port, shared by every caller that waits for it.
struct LookUp {
  std::mutex mutex;
  std::condition_variable done;
  // Set last, under the mutex: endpoints and failure may be read only once this is true.
  bool finished = false;
  Endpoints endpoints;
  std::string failure; // empty on success
};

// Holds only look-ups in progress, not a cache: the look-up thread removes its entry when done,
// and the next caller asks again. This mutex and that of a LookUp are not held at the same time.
struct RunningLookUps {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<LookUp>> byName;
};

RunningLookUps& Running() {
  static auto* running = new RunningLookUps; // outlives look-ups still running at exit
  return *running;
}

// Copies the usable addresses in the order of the list, so the caller can free the list straight
// away.
Endpoints EndpointsOf(const addrinfo* list) {
  Endpoints endpoints;
  for (const addrinfo* entry = list; entry; entry = entry->ai_next) {
    if ((entry->ai_family != AF_INET && entry->ai_family != AF_INET6) || !entry->ai_addr)
      continue;
    asio::ip::tcp::endpoint endpoint;
    // An address longer than the endpoint's storage is skipped, as the memcpy below would write
    // past it.
    if (entry->ai_addrlen > endpoint.capacity())
      continue;
    std::memcpy(endpoint.data(), entry->ai_addr, entry->ai_addrlen);
    endpoint.resize(entry->ai_addrlen);
    endpoints.push_back(endpoint);
  }
  return endpoints;
}

// Runs on the look-up thread and takes the mutex only to publish the result, so waiting callers
// can still check their deadlines during the slow calls.
void LookUpNow(const std::string& host, const std::string& service, LookUp& into) {
  const QM_TSocket::HostLookUp lookUp = gHostLookUp.load();
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  // Without a socket type getaddrinfo would list an address once for each type.
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_ADDRCONFIG;
  addrinfo* list = nullptr;
  int error = lookUp(host.c_str(), service.c_str(), &hints, &list);
  Endpoints endpoints = error == 0 ? EndpointsOf(list) : Endpoints();
  if (list)
    freeaddrinfo(list);
  // A machine whose only interface is the loopback one has no "configured" family, and
  // localhost would never resolve.
  if (endpoints.empty()) {
    hints.ai_flags = 0;
    // The old list is already freed; if the second attempt fails without setting the pointer, it
    // must not be freed again.
    list = nullptr;
    error = lookUp(host.c_str(), service.c_str(), &hints, &list);
    endpoints = error == 0 ? EndpointsOf(list) : Endpoints();
    if (list)
      freeaddrinfo(list);
  }
  std::lock_guard<std::mutex> lock(into.mutex);
  into.endpoints = std::move(endpoints);
  // The error is that of the last attempt; a call that succeeds but yields no usable address has
  // no error code, hence the fixed text.
  if (into.endpoints.empty())
    into.failure = error != 0 ? gai_strerror(error) : "no address";
  into.finished = true;
  into.done.notify_all();
}

// Whether `host` can be a host name: letters, digits, "-", "_" and ".", as name servers take
// them. Any other text (a URL, "user:password@host", a path) is never sent to a name server.
bool IsHostName(const std::string& host) {
  return !host.empty() && host.size() <= 253 && std::all_of(host.begin(), host.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
  });
}

// The addresses of the host, within the deadline; the look-up goes on by itself when the
// deadline passes, and a later caller of the same name waits for it rather than start another.
Endpoints Resolve(const std::string& host, unsigned short port, Clock::time_point deadline,
                  unsigned timeoutMilliseconds) {
  error_code error;
  // A literal address needs no look-up and returns at once. This has to come before the name
  // check, which would refuse "::1" for its colons.
  const asio::ip::address address = asio::ip::make_address(host, error);
  if (!error)
    return {asio::ip::tcp::endpoint(address, port)};
  if (!IsHostName(host))
    QM_RAISE("QM_ECouldNotCreateSocket", QM_TString("the server is named by a text that is no host name"));
  const std::string service = std::to_string(port);
  // A name that passed IsHostName has no line break, so host and port cannot run together into the
  // key of another pair.
  const std::string name = host + "\n" + service;
  std::shared_ptr<LookUp> lookUp;
  {
    RunningLookUps& running = Running();
    std::lock_guard<std::mutex> lock(running.mutex);
    // Indexing creates an empty slot for a new name; a filled one is a look-up under way, which
    // this caller joins.
    std::shared_ptr<LookUp>& slot = running.byName[name];
    if (!slot) {
      slot = std::make_shared<LookUp>();
      try {
        // Everything is captured by value because the thread may outlive this call. It cannot
        // erase the entry before slot is copied below, since the erasing needs the mutex held
        // here.
        std::thread([host, service, name, found = slot] {
          LookUpNow(host, service, *found);
          RunningLookUps& all = Running();
          std::lock_guard<std::mutex> relock(all.mutex);
          const auto entry = all.byName.find(name);
          if (entry != all.byName.end() && entry->second == found)
            all.byName.erase(entry);
        }).detach();
      } catch (const std::system_error& failure) {
        // A slot left behind without a thread would make later callers of this name wait for a
        // result that never comes.
        running.byName.erase(name);
        QM_RAISE("QM_ECouldNotCreateSocket",
                 QM_TString("cannot look up the server " + host + ": " + failure.what()));
      }
    }
    lookUp = slot;
  }
  std::unique_lock<std::mutex> lock(lookUp->mutex);
  while (!lookUp->finished) {
    if (AbortRequested())
      QM_RAISE("QM_ECouldNotCreateSocket", QM_TString("looking up the server " + host + " was stopped"));
    const Clock::time_point now = Clock::now();
    if (now >= deadline)
      QM_RAISE("QM_ESocketTimeOutException",
               QM_TString("no address for the server " + host + " within " +
                          std::to_string(timeoutMilliseconds) + " ms"));
    // Sleeps until the result, the deadline or the end of the slice, whichever is first: with 7 ms
    // left it waits 7 ms, not 20. The mutex is released meanwhile, so the look-up thread can
    // publish.
    lookUp->done.wait_until(lock, std::min(deadline, now + kWaitSlice));
  }
  if (!lookUp->failure.empty())
    QM_RAISE("QM_ECouldNotCreateSocket", QM_TString("cannot find the server " + host + ": " + lookUp->failure));
  // An empty list comes with a failure text and was raised above, so at least one endpoint is
  // returned; Connect relies on that when it takes the front one.
  return lookUp->endpoints;
}

} // namespace

struct QM_TSocket::Impl {
  // Declared before the socket, which is built on it and must be destroyed first.
  asio::io_context io;
  asio::ip::tcp::socket socket{io};
  unsigned timeout = kDefaultTimeoutMilliseconds;
  // Close may come from another thread while an operation waits: it asks the wait to end, and
  // the waiting thread closes the descriptor afterwards.
  mutable std::mutex mutex;
  // True while Run is working on the socket; Close then leaves the descriptor for Run to close.
  bool busy = false;
  bool closeRequested = false;

  bool Stopping() const {
    if (AbortRequested())
      return true;
    std::lock_guard<std::mutex> lock(mutex);
    return closeRequested;
  }

  // Runs one asynchronous operation to completion, until the limit or until it is asked to
  // stop; answers its error (operation_aborted after the limit, with timedOut set).
  template <class Start>
  error_code Run(Start start, unsigned milliseconds, std::size_t& transferred, bool& timedOut) {
    {
      // The check and the setting of busy share one lock, so a Close on another thread comes
      // either before both or after both.
      std::lock_guard<std::mutex> lock(mutex);
      if (closeRequested || !socket.is_open() || AbortRequested())
        return asio::error::not_connected;
      busy = true;
    }
    // Stands for "the handler has not run yet"; the loop and the clean-up below both test for it.
    error_code result = asio::error::would_block;
    timedOut = false;
    // An io_context that ran out of work stays stopped, and run_for would return at once without
    // this.
    io.restart();
    start([&](const error_code& error, std::size_t count) {
      result = error;
      transferred = count;
    });
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (result == asio::error::would_block) {
      const Clock::time_point now = Clock::now();
      // A limit of 0 does not mean endless: the deadline has then passed at the first check, and
      // the operation times out.
      if (now >= deadline) {
        timedOut = true;
        break;
      }
      io.run_for(std::min<Clock::duration>(deadline - now, kWaitSlice));
      // The result is tested first, so an operation that finished in this slice counts even if a
      // stop was asked for meanwhile.
      if (result == asio::error::would_block && Stopping())
        break;
    }
    if (result == asio::error::would_block) {
      error_code ignored;
      // The handler refers to locals of this call and the operation to the caller's buffer. So the
      // operation is cancelled and the context run until no work is left before returning.
      socket.cancel(ignored);
      io.restart();
      io.run();
    }
    std::lock_guard<std::mutex> lock(mutex);
    busy = false;
    // Does the closing that Close put off because busy was set.
    if (closeRequested && socket.is_open()) {
      error_code ignored;
      socket.close(ignored);
    }
    return result;
  }
};

void QM_TSocket::SetHostLookUp(HostLookUp lookUp) { gHostLookUp = lookUp ? lookUp : &::getaddrinfo; }

void QM_TSocket::SetAbortFlagOfThread(const std::atomic<bool>* flag) { tAbortFlag = flag; }

QM_TSocket::QM_TSocket() : m_impl(std::make_unique<Impl>()) {}

QM_TSocket::~QM_TSocket() = default;

bool QM_TSocket::QM_Initialize() { return true; }

void QM_TSocket::Connect(const std::string& host, unsigned short port, unsigned timeoutMilliseconds) {
  Close();
  {
    // Close sets the flag when it closes an open socket; left set, it would make Run refuse the
    // new connection.
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->closeRequested = false;
  }
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
  const std::string where = host + ":" + std::to_string(port);
  const Endpoints endpoints = Resolve(host, port, deadline, timeoutMilliseconds);
  error_code error;
  // The operation runner needs an open socket; async_connect reopens it per address.
  m_impl->socket.open(endpoints.front().protocol(), error);
  if (error)
    QM_RAISE("QM_ECouldNotCreateSocket", QM_TString("cannot open a socket: " + error.message()));
  // Look-up and connecting share one limit: if 1200 of 5000 ms went on the name, 3800 remain. The
  // value can be negative by now, so it is raised to at least 1 below; cast to unsigned, -3 would
  // become a huge limit.
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  std::size_t unused = 0;
  bool timedOut = false;
  error = m_impl->Run(
      [&](auto handler) {
        // Tries the endpoints in order until one accepts. The small wrapper drops the endpoint and
        // passes a count of 0, to fit the handler that Run supplies.
        asio::async_connect(m_impl->socket, endpoints,
                            [handler](const error_code& e, const asio::ip::tcp::endpoint&) mutable {
                              handler(e, 0);
                            });
      },
      static_cast<unsigned>(std::max<long long>(left, 1)), unused, timedOut);
  // Tested before the error, because a cancelled operation also reports one and would be raised as
  // a refused connection.
  if (timedOut) {
    Close();
    QM_RAISE("QM_ESocketTimeOutException", QM_TString("no connection to " + where + " within " +
                                                      std::to_string(timeoutMilliseconds) + " ms"));
  }
  if (error) {
    Close();
    QM_RAISE("QM_ECouldNotCreateSocket",
             QM_TString("cannot connect to " + where + ": " + error.message()));
  }
  m_impl->socket.set_option(asio::ip::tcp::no_delay(true), error);
}

void QM_TSocket::Close() {
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  if (!m_impl->socket.is_open())
    return;
  // Set before the shutdown, so that a Run woken by it finds the request and closes the descriptor
  // on its way out.
  m_impl->closeRequested = true;
  ::shutdown(m_impl->socket.native_handle(), SHUT_RDWR);
  if (!m_impl->busy) {
    error_code ignored;
    m_impl->socket.close(ignored);
  }
}

bool QM_TSocket::IsOpen() const {
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  // Turns false as soon as a close is requested, even while Run still holds the descriptor open.
  return m_impl->socket.is_open() && !m_impl->closeRequested;
}

void QM_TSocket::SetTimeout(unsigned milliseconds) { m_impl->timeout = milliseconds; }

unsigned QM_TSocket::GetTimeout() const { return m_impl->timeout; }

std::size_t QM_TSocket::Read(void* buffer, std::size_t length) {
  // Returns without touching the socket. For any other length, 0 means that the peer closed the
  // connection.
  if (!length)
    return 0;
  std::size_t transferred = 0;
  bool timedOut = false;
  const error_code error = m_impl->Run(
      [&](auto handler) { m_impl->socket.async_read_some(asio::buffer(buffer, length), handler); },
      m_impl->timeout, transferred, timedOut);
  if (timedOut)
    QM_RAISE("QM_ESocketTimeOutException",
             QM_TString("no data within " + std::to_string(m_impl->timeout) + " ms"));
  if (error == asio::error::eof)
    return 0;
  if (error)
    QM_RAISE("QM_ECouldNotReadFromSocket", QM_TString("cannot read: " + error.message()));
  return transferred;
}

void QM_TSocket::ReadExactly(void* buffer, std::size_t length) {
  if (!length)
    return;
  // The limit covers the whole length, not each piece that arrives. Unlike in Read, the end of the
  // stream is an error here, even if part of the data came.
  std::size_t transferred = 0;
  bool timedOut = false;
  const error_code error = m_impl->Run(
      [&](auto handler) { asio::async_read(m_impl->socket, asio::buffer(buffer, length), handler); },
      m_impl->timeout, transferred, timedOut);
  if (timedOut)
    QM_RAISE("QM_ESocketTimeOutException",
             QM_TString("no answer within " + std::to_string(m_impl->timeout) + " ms"));
  if (error == asio::error::eof)
    QM_RAISE("QM_ECouldNotReadFromSocket", QM_TString("the connection was closed by the peer"));
  if (error)
    QM_RAISE("QM_ECouldNotReadFromSocket", QM_TString("cannot read: " + error.message()));
}

void QM_TSocket::Write(const void* buffer, std::size_t length) {
  if (!length)
    return;
  // One limit covers the whole buffer, however many sends async_write needs for it.
  std::size_t transferred = 0;
  bool timedOut = false;
  const error_code error = m_impl->Run(
      [&](auto handler) { asio::async_write(m_impl->socket, asio::buffer(buffer, length), handler); },
      m_impl->timeout, transferred, timedOut);
  if (timedOut)
    QM_RAISE("QM_ESocketTimeOutException",
             QM_TString("cannot send within " + std::to_string(m_impl->timeout) + " ms"));
  if (error)
    QM_RAISE("QM_ECouldNotWriteToSocket", QM_TString("cannot send: " + error.message()));
}

// Answers 0 when there is no local endpoint to report, such as on a closed socket.
unsigned short QM_TSocket::LocalPort() const {
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  error_code error;
  const auto endpoint = m_impl->socket.local_endpoint(error);
  return error ? 0 : endpoint.port();
}

unsigned short QM_TSocket::RemotePort() const {
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  error_code error;
  const auto endpoint = m_impl->socket.remote_endpoint(error);
  return error ? 0 : endpoint.port();
}
