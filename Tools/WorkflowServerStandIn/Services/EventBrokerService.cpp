/*
 * Runs a TCP event stream on the loopback address together with the middleware calls that steer
 * it. A thread of the endpoint accepts clients and adds them to a list; a "Broadcast" call then
 * checks the event against the filters of each client's port and writes one frame to those that
 * match. The calls find their endpoint through a registry keyed by the server's address, so they
 * raise until one is attached. Where both locks are needed, registryMutex is taken first and the
 * endpoint's own mutex inside it; keep that order to avoid a deadlock.
 */
#include "Tools/WorkflowServerStandIn/Services/EventBrokerService.h"

#include "Tools/WorkflowServerStandIn/WorkflowServer.h"

#include "QMTypes/QM_EException.h"
#include "QMTypes/QM_TDataStream.h"
#include "QMTypes/QM_TDict.h"
#include "QMTypes/QM_TMemoryStream.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace asio = boost::asio;
using boost::system::error_code;

namespace StandIn {

namespace {

const char* const kService = "EventBroker";

// Entries of the event that the filter does not name are ignored: {a: 1} matches {a: 1, b: 2} but
// not {b: 2}. An empty filter matches every event.
bool Matches(const QM_TDict& filter, const QM_TDict& event) {
  for (std::size_t i = 0; i < filter.Entries(); ++i) {
    const QM_TAny* value = event.Find(filter.KeyAt(i));
    if (!value || !(*value == filter.ValueAt(i)))
      return false;
  }
  return true;
}

// Called first in each method, before arguments and endpoint are looked at, so a scripted refusal
// works even on a server without an endpoint. For "Broadcast" the setting read is
// "EventBroker.Broadcast.Raise".
void RaiseWhenScripted(Call& call) {
  const QM_TAny raise = call.server.Setting(std::string(kService) + "." + call.method + ".Raise");
  if (!raise.IsEmpty())
    QM_Raise(raise.AsString().c_str(), QM_TString("the broker refuses " + call.method), __FILE__,
             __LINE__);
}

} // namespace

struct EventBrokerEndpoint::Impl {
  struct Stream {
    explicit Stream(asio::ip::tcp::socket socket) : socket(std::move(socket)) {}
    asio::ip::tcp::socket socket;
    // Read once on acceptance and kept, because it is the key into the filters and must stay
    // readable after the socket is closed.
    unsigned short clientPort = 0;
    // A closed stream is only marked and stays in the list, so the indexes and the count of
    // accepted streams do not shift.
    bool open = true;
  };

  // Declared before the acceptor and the streams, so that it is destroyed after them; their
  // sockets depend on it.
  asio::io_context io;
  asio::ip::tcp::acceptor acceptor{io};
  unsigned short port = 0;
  std::thread thread;
  mutable std::mutex mutex;  // everything below
  mutable std::condition_variable accepted;
  std::string greeting = "OK";
  std::vector<std::unique_ptr<Stream>> streams;
  std::vector<QM_TDict> broadcasts;
  // Keyed by client port, not by stream: a filter may be added before the stream from that port
  // has been accepted.
  std::map<unsigned short, std::vector<QM_TDict>> filters;

  // Each accepted client starts the next wait, which keeps io.run() busy. Once the acceptor is
  // closed the chain ends, run() returns and the thread can be joined.
  void Accept() {
    acceptor.async_accept([this](const error_code& error, asio::ip::tcp::socket socket) {
      if (error)
        return;  // the acceptor was closed
      {
        // The greeting is written under the lock and before the stream joins the list, so no event
        // can overtake it.
        std::lock_guard<std::mutex> lock(mutex);
        auto stream = std::make_unique<Stream>(std::move(socket));
        error_code ignored;
        // The form with an error code does not throw when the client has already gone; the port is
        // then 0.
        stream->clientPort = stream->socket.remote_endpoint(ignored).port();
        if (!greeting.empty())
          Write(*stream, greeting);
        streams.push_back(std::move(stream));
      }
      accepted.notify_all();
      Accept();
    });
  }

  // With the mutex held. A stream whose client went away is closed.
  static void Write(Stream& stream, const std::string& bytes) {
    if (!stream.open)
      return;
    error_code error;
    // Blocks until all bytes are handed over or an error occurs, and the caller's lock is held
    // meanwhile.
    asio::write(stream.socket, asio::buffer(bytes), error);
    if (error) {
      stream.socket.close(error);
      stream.open = false;
    }
  }

  void WriteToAll(const std::string& bytes) {
    // One lock for the whole round, so bytes sent from another thread cannot fall between the
    // frames of one SendEvents call.
    std::lock_guard<std::mutex> lock(mutex);
    for (auto& stream : streams)
      Write(*stream, bytes);
  }

  void Broadcast(const QM_TDict& event) {
    std::lock_guard<std::mutex> lock(mutex);
    // Recorded before any delivery, so Broadcasts() also shows events that matched no filter or
    // found no stream.
    broadcasts.push_back(event);
    const std::string frame = EventBrokerEndpoint::Frame(event);
    for (auto& stream : streams) {
      const auto found = filters.find(stream->clientPort);
      if (found == filters.end())
        continue;
      for (const QM_TDict& filter : found->second) {
        if (Matches(filter, event)) {
          Write(*stream, frame);
          // One match is enough; without this a client with two matching filters would get the
          // event twice.
          break;
        }
      }
    }
  }

  void AddFilter(const QM_TDict& filter, unsigned short port) {
    std::lock_guard<std::mutex> lock(mutex);
    // Equal filters are not merged: one added twice has to be removed twice.
    filters[port].push_back(filter);
  }

  void RemoveFilter(const QM_TDict& filter, unsigned short port) {
    std::lock_guard<std::mutex> lock(mutex);
    auto& list = filters[port];
    for (auto it = list.begin(); it != list.end(); ++it) {
      if (*it == filter) {
        // Erases only the first equal filter and leaves at once, since the iterator is invalid
        // after the erase.
        list.erase(it);
        return;
      }
    }
    QM_RAISE("QM_ENoMatchingDictKey", QM_TString("no such filter for the port"));
  }
};

namespace {

// Which endpoint answers the calls of which server; the lock is held for each whole call, so an
// endpoint cannot go while one of its calls runs.
std::mutex registryMutex;
// One entry per server: attaching a second endpoint to the same server redirects its calls to the
// newer one.
std::map<const WorkflowServer*, EventBrokerEndpoint::Impl*> registry;

// The caller must hold registryMutex and keep it for as long as it uses the reference, or the
// endpoint could be destroyed meanwhile.
EventBrokerEndpoint::Impl& AttachedEndpoint(const Call& call) {
  const auto found = registry.find(&call.server);
  if (found == registry.end())
    QM_RAISE("QM_EException", QM_TString("the broker has no event stream"));
  return *found->second;
}

const QM_TDict& DictArgument(const Call& call, std::size_t index) {
  if (call.arguments.size() <= index)
    QM_RAISE("QM_EException", QM_TString("the call lacks an argument"));
  return QM_DYNAMIC_CAST(QM_TDict, call.arguments[index]);
}

unsigned short PortArgument(const Call& call, std::size_t index) {
  if (call.arguments.size() <= index)
    QM_RAISE("QM_EException", QM_TString("the call lacks an argument"));
  return call.arguments[index];
}

} // namespace

void InstallEventBrokerService(WorkflowServer& server) {
  server.AddMethod(kService, "ServerPort", [](Call& call) {
    RaiseWhenScripted(call);
    // A scripted port wins over the real one and needs no attached endpoint.
    const QM_TAny scripted = call.server.Setting(std::string(kService) + ".ServerPort");
    if (!scripted.IsEmpty())
      return scripted;
    std::lock_guard<std::mutex> lock(registryMutex);
    EventBrokerEndpoint::Impl& endpoint = AttachedEndpoint(call);
    return QM_TAny(endpoint.port);
  });
  server.AddMethod(kService, "Broadcast", [](Call& call) {
    RaiseWhenScripted(call);
    const QM_TDict& event = DictArgument(call, 0);
    std::lock_guard<std::mutex> lock(registryMutex);
    AttachedEndpoint(call).Broadcast(event);
    return QM_TAny();
  });
  server.AddMethod(kService, "AddFilter", [](Call& call) {
    RaiseWhenScripted(call);
    const QM_TDict& filter = DictArgument(call, 0);
    const unsigned short port = PortArgument(call, 1);
    std::lock_guard<std::mutex> lock(registryMutex);
    AttachedEndpoint(call).AddFilter(filter, port);
    return QM_TAny();
  });
  server.AddMethod(kService, "RemFilter", [](Call& call) {
    RaiseWhenScripted(call);
    const QM_TDict& filter = DictArgument(call, 0);
    const unsigned short port = PortArgument(call, 1);
    std::lock_guard<std::mutex> lock(registryMutex);
    AttachedEndpoint(call).RemoveFilter(filter, port);
    return QM_TAny();
  });
}

STANDIN_REGISTER_SERVICE(EventBroker, &InstallEventBrokerService);

EventBrokerEndpoint::EventBrokerEndpoint() : m_impl(std::make_unique<Impl>()) {
  // Port 0 lets the system pick a free port, which is why the real number is read back only after
  // bind.
  const asio::ip::tcp::endpoint endpoint(asio::ip::address_v4::loopback(), 0);
  m_impl->acceptor.open(endpoint.protocol());
  m_impl->acceptor.bind(endpoint);
  m_impl->acceptor.listen();
  m_impl->port = m_impl->acceptor.local_endpoint().port();
  // The first wait must be queued before the thread starts; with nothing to do, run() would return
  // at once and no client would be accepted.
  m_impl->Accept();
  m_impl->thread = std::thread([this] { m_impl->io.run(); });
}

EventBrokerEndpoint::EventBrokerEndpoint(WorkflowServer& server) : EventBrokerEndpoint() {
  InstallEventBrokerService(server);
  std::lock_guard<std::mutex> lock(registryMutex);
  registry[&server] = m_impl.get();
}

EventBrokerEndpoint::~EventBrokerEndpoint() {
  {
    // Taking the lock waits for a running call to end, and afterwards no new call can reach this
    // endpoint. The entry is searched by endpoint because the server is not remembered here.
    std::lock_guard<std::mutex> lock(registryMutex);
    for (auto it = registry.begin(); it != registry.end();)
      it = it->second == m_impl.get() ? registry.erase(it) : std::next(it);
  }
  // The acceptor is closed on its own thread, as it must not be used from two threads at once. The
  // streams are closed only after the join, when no more can be added.
  asio::post(m_impl->io, [this] {
    error_code ignored;
    m_impl->acceptor.close(ignored);
  });
  m_impl->thread.join();
  CloseStreams();
}

unsigned short EventBrokerEndpoint::Port() const { return m_impl->port; }

void EventBrokerEndpoint::SetGreeting(const std::string& bytes) {
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  // Affects streams accepted from now on; those already open have had their greeting.
  m_impl->greeting = bytes;
}

bool EventBrokerEndpoint::WaitForStreams(std::size_t count, std::chrono::milliseconds limit) const {
  std::unique_lock<std::mutex> lock(m_impl->mutex);
  // Counts every stream accepted so far, closed ones included, and gives false when the limit
  // passes first.
  return m_impl->accepted.wait_for(lock, limit, [&] { return m_impl->streams.size() >= count; });
}

std::size_t EventBrokerEndpoint::Streams() const {
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  return m_impl->streams.size();
}

unsigned short EventBrokerEndpoint::StreamClientPort(std::size_t stream) const {
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  // An index past the last stream gives 0 instead of raising.
  return stream < m_impl->streams.size() ? m_impl->streams[stream]->clientPort : 0;
}

std::string EventBrokerEndpoint::Frame(const QM_TDict& event) {
  QM_TMemoryStream bytes;
  QM_TDataStream stream(bytes);
  stream << event;
  const std::uint32_t length = static_cast<std::uint32_t>(bytes.Size());
  // Highest byte first, each cast keeping the low eight bits: a body of 258 bytes gets the header
  // 0, 0, 1, 2.
  std::string frame{static_cast<char>(length >> 24), static_cast<char>(length >> 16),
                    static_cast<char>(length >> 8), static_cast<char>(length)};
  frame.append(bytes.Bytes().begin(), bytes.Bytes().end());
  return frame;
}

void EventBrokerEndpoint::SendEvents(const std::vector<QM_TDict>& events) {
  // All frames are joined into one buffer, so each stream gets them in a single write.
  std::string frames;
  for (const QM_TDict& event : events)
    frames += Frame(event);
  m_impl->WriteToAll(frames);
}

void EventBrokerEndpoint::SendEvent(const QM_TDict& event) { m_impl->WriteToAll(Frame(event)); }

void EventBrokerEndpoint::SendBytes(const std::string& bytes) { m_impl->WriteToAll(bytes); }

void EventBrokerEndpoint::SendHeader(std::uint32_t length) {
  SendBytes(std::string{static_cast<char>(length >> 24), static_cast<char>(length >> 16),
                        static_cast<char>(length >> 8), static_cast<char>(length)});
}

void EventBrokerEndpoint::CloseStreams() {
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  for (auto& stream : m_impl->streams) {
    // Skipping closed streams makes repeated calls harmless, as when the destructor follows a
    // test's own CloseStreams.
    if (!stream->open)
      continue;
    error_code ignored;
    stream->socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    stream->socket.close(ignored);
    stream->open = false;
  }
}

std::vector<QM_TDict> EventBrokerEndpoint::Broadcasts() const {
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  return m_impl->broadcasts;
}

std::vector<QM_TDict> EventBrokerEndpoint::Filters(unsigned short clientPort) const {
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  const auto found = m_impl->filters.find(clientPort);
  return found == m_impl->filters.end() ? std::vector<QM_TDict>() : found->second;
}

} // namespace StandIn
