/*
 * Serves framed calls on one thread that runs the io_context. A connection goes round in a circle:
 * header, payload in pieces, answer, write, then the next header, so it has one call in progress
 * at a time. Its first frame must be a greeting, which fixes the service for all later calls.
 * Connections are read, answered and closed on that thread and need no lock; settings and the call
 * log are shared with other threads under a mutex, and the byte count is atomic. Methods must be
 * in place before Start, and Stop hands the closing to the server's thread and then joins it.
 */
#include "Tools/WorkflowServerStandIn/WorkflowServer.h"
#include "QMTypes/QMM_Protocol.h"
#include "QMTypes/QMM_TClient.h"
#include "QMTypes/QM_EException.h"
#include "QMTypes/QM_TDataStream.h"
#include "QMTypes/QM_TMemoryStream.h"
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace asio = boost::asio;
using boost::system::error_code;

namespace StandIn {

namespace {

constexpr const char* kServerName = "WorkflowServerStandIn";
// A greeting is a version and a service name.
constexpr std::uint32_t kMaxGreetingPayload = 4096;
constexpr std::chrono::milliseconds kAcceptPause{100};
// A call's payload is read in pieces of at most this size, so that what a connection holds grows
// with the bytes that arrived, not with the length its header announced.
constexpr std::size_t kReadPiece = 64 * 1024;

// GCC 12 takes the payload's copy behind the header's bytes for an access past them once inlined
// (known false alarms of -Warray-bounds and -Wstringop-overread).
#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wstringop-overread"
#endif
// Puts header and payload into one buffer so that a single write sends both. The length is cast to
// 32 bits unchecked, so callers must keep the payload within the frame limit.
std::vector<unsigned char> Frame(QMM_Protocol::FrameType type, std::uint32_t callNumber,
                                 const std::vector<unsigned char>& payload) {
  QMM_Protocol::FrameHeader header;
  header.type = type;
  header.callNumber = callNumber;
  header.length = static_cast<std::uint32_t>(payload.size());
  const auto head = QMM_Protocol::EncodeHeader(header);
  std::vector<unsigned char> frame(head.begin(), head.end());
  frame.insert(frame.end(), payload.begin(), payload.end());
  return frame;
}
#pragma GCC diagnostic pop

std::vector<unsigned char> ErrorPayloadFor(const QM_EException& exception);

} // namespace

struct WorkflowServer::Impl {
  // The state of one peer, reused from call to call. Each pending operation's callback holds a
  // shared pointer to it, so it outlives its removal from the set until the last callback has run.
  struct Connection : std::enable_shared_from_this<Connection> {
    Connection(Impl& owner, asio::ip::tcp::socket socket) : owner(owner), socket(std::move(socket)) {}
    Impl& owner;
    asio::ip::tcp::socket socket;
    // A member and not a local, because the asynchronous read fills it after ReadHeader has
    // returned.
    std::array<unsigned char, QMM_Protocol::kHeaderSize> head{};
    QMM_Protocol::FrameHeader header;
    std::vector<unsigned char> payload;
    std::size_t received = 0;  // bytes of the payload read so far
    std::size_t held = 0;      // the payload's capacity, as counted in Impl::buffered
    // Must stay unchanged until the write completes. That holds because the next header is not
    // read before then.
    std::vector<unsigned char> outgoing;
    // Once set, a further greeting is no longer a known frame type for this connection, and Answer
    // closes it.
    bool greeted = false;
    std::string service;
    QM_TDict session;
  };

  WorkflowServer& server;
  // Declared before the acceptor, the timer and the connections, so it is destroyed after these
  // members, which depend on it.
  asio::io_context io;
  asio::ip::tcp::acceptor acceptor{io};
  asio::steady_timer acceptPause{io};
  std::thread thread;
  unsigned short port = 0;
  bool running = false;
  std::set<std::shared_ptr<Connection>> connections;
  // Service name, then method name, to handler. The server's thread reads it without the mutex.
  std::map<std::string, std::map<std::string, Method>> services;
  mutable std::mutex mutex;  // settings and call log
  QM_TDict settings;
  std::vector<std::string> callLog;
  std::atomic<std::size_t> buffered{0};  // payload bytes held by all connections

  explicit Impl(WorkflowServer& server) : server(server) {}

  // Keeps one accept pending; each success starts the next, and an error starts it again after the
  // pause.
  void Accept() {
    acceptor.async_accept([this](const error_code& error, asio::ip::tcp::socket socket) {
      // An accept that had already completed when the acceptor closed does not report
      // operation_aborted, hence the second test.
      if (error == asio::error::operation_aborted || !acceptor.is_open())
        return;  // the acceptor was closed
      if (error) {
        // Out of descriptors or memory, or a connection gone before it was taken: accepting
        // goes on after a pause, which keeps a lasting shortage from spinning.
        acceptPause.expires_after(kAcceptPause);
        acceptPause.async_wait([this](const error_code& cancelled) {
          // Cancelling does not reach a wait that has already expired, so the acceptor is tested
          // as well.
          if (!cancelled && acceptor.is_open())
            Accept();
        });
        return;
      }
      auto connection = std::make_shared<Connection>(*this, std::move(socket));
      // Entered before the first read, because Stop finds the connections to close through this
      // set.
      connections.insert(connection);
      ReadHeader(connection);
      Accept();
    });
  }

  // May run twice for one connection: Stop closes it, then the aborted read or write calls this
  // again. The second time the socket errors are ignored, no bytes are left to count out and the
  // erase finds nothing.
  void Close(const std::shared_ptr<Connection>& connection) {
    error_code ignored;
    connection->socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    connection->socket.close(ignored);
    Release(connection);
    connections.erase(connection);
  }

  // Brings the total into line with the payload's capacity and must follow each change of it. A
  // shrinking buffer works through unsigned wraparound: with held at 65536 and a capacity of 0,
  // the wrapped difference takes 65536 off the total.
  void Hold(Connection& connection) {
    buffered += connection.payload.capacity() - connection.held;
    connection.held = connection.payload.capacity();
  }

  // Swapping with an empty vector gives the memory back, where clear would keep the capacity and
  // leave it counted.
  void Release(const std::shared_ptr<Connection>& connection) {
    std::vector<unsigned char>().swap(connection->payload);
    connection->received = 0;
    Hold(*connection);
  }

  void ReadHeader(const std::shared_ptr<Connection>& connection) {
    asio::async_read(connection->socket, asio::buffer(connection->head),
                     [this, connection](const error_code& error, std::size_t) {
                       if (error)
                         return Close(connection);
                       try {
                         connection->header = QMM_Protocol::DecodeHeader(connection->head.data());
                       } catch (const QM_EException&) {
                         // Not the middleware protocol (a connection test's text, say).
                         return Close(connection);
                       }
                       // Nothing but a short greeting is read from a peer that has not greeted.
                       if (!connection->greeted && (connection->header.type != QMM_Protocol::kHello ||
                                                    connection->header.length > kMaxGreetingPayload))
                         return Close(connection);
                       // ReadPayload relies on "received" being zero at the start of a frame.
                       Release(connection);
                       ReadPayload(connection);
                     });
  }

  // Runs once per piece, called again from the read's callback until the announced length is
  // reached. A length of 150000 is read as 65536, 65536 and 18928 bytes; a length of 0 goes
  // straight to Answer.
  void ReadPayload(const std::shared_ptr<Connection>& connection) {
    const std::size_t length = connection->header.length;
    if (connection->received == length)
      return Answer(connection);
    const std::size_t piece = std::min(kReadPiece, length - connection->received);
    // Growing may move the buffer, which is allowed here because no read into it is pending.
    connection->payload.resize(connection->received + piece);
    Hold(*connection);
    asio::async_read(connection->socket, asio::buffer(connection->payload.data() + connection->received, piece),
                     [this, connection](const error_code& error, std::size_t count) {
                       if (error)
                         return Close(connection);
                       connection->received += count;
                       ReadPayload(connection);
                     });
  }

  // Frees the request first, so nothing may read the payload after this call. The frame is kept in
  // the connection for the duration of the write, and then either the connection closes or the
  // next header is read.
  void Send(const std::shared_ptr<Connection>& connection, std::vector<unsigned char> frame,
            bool closeAfter) {
    Release(connection);
    connection->outgoing = std::move(frame);
    asio::async_write(connection->socket, asio::buffer(connection->outgoing),
                      [this, connection, closeAfter](const error_code& error, std::size_t) {
                        if (error || closeAfter)
                          return Close(connection);
                        ReadHeader(connection);
                      });
  }

  void Answer(const std::shared_ptr<Connection>& connection) {
    // Goes back in whatever frame answers this one, whether result, error or greeting reply.
    const std::uint32_t callNumber = connection->header.callNumber;
    if (!connection->greeted) {
      if (connection->header.type != QMM_Protocol::kHello)
        return Close(connection);
      try {
        QM_TMemoryStream bytes(connection->payload.data(), 1, connection->payload.size(), nullptr);
        QM_TDataStream stream(bytes);
        const unsigned long long version = stream.UnpackUnsigned();
        const std::string service = stream.UnpackString();
        if (version != QMM_Protocol::kVersion)
          QM_RAISE("QM_EException", QM_TString("unsupported protocol version " + std::to_string(version)));
        // An empty name is accepted and greets without choosing a service; later calls then fail
        // at the method lookup unless methods are installed under the empty name.
        if (!service.empty() && !services.count(service))
          QM_RAISE("QM_EException", QM_TString("the server offers no service \"" + service + "\""));
        // Set after both checks, so a refused peer stays ungreeted.
        connection->service = service;
        connection->greeted = true;
        QM_TMemoryStream reply;
        QM_TDataStream out(reply);
        out.PackUnsigned(QMM_Protocol::kVersion);
        out.PackString(std::string(kServerName));
        return Send(connection, Frame(QMM_Protocol::kHelloReply, callNumber, reply.Bytes()), false);
      } catch (const QM_EException& exception) {
        // A refused greeting is answered first and the connection closed once the error has been
        // written.
        return Send(connection, Frame(QMM_Protocol::kError, callNumber, ErrorPayloadFor(exception)), true);
      }
    }
    std::string method;
    std::vector<QM_TAny> arguments;
    std::unique_ptr<QM_TDict> request;
    try {
      QM_TMemoryStream bytes(connection->payload.data(), 1, connection->payload.size(), nullptr);
      QM_TDataStream stream(bytes);
      if (connection->header.type == QMM_Protocol::kCall) {
        method = stream.UnpackString();
        // The count is the peer's own statement, so the list grows value by value as they are
        // unpacked instead of being sized from it.
        const std::size_t count = stream.UnpackCount();
        for (std::size_t i = 0; i < count; ++i) {
          arguments.emplace_back();
          arguments.back().QM_Unpack(stream);
        }
      } else if (connection->header.type == QMM_Protocol::kDictCall) {
        // Stays null for a positional call, which is how a handler tells the two forms apart.
        request = std::make_unique<QM_TDict>();
        stream >> *request;
        const QM_TAny* name = request->Find("M");
        if (!name)
          QM_RAISE("QM_ENoMatchingDictKey", QM_TString("the request names no method (\"M\")"));
        method = name->AsString().str();
        for (int i = 1;; ++i) {
          const QM_TAny* argument = request->Find(QM_TString("P" + std::to_string(i)));
          if (!argument)
            break;
          arguments.push_back(*argument);
        }
      } else {
        return Close(connection);
      }
      // Left-over bytes mean that the two sides disagree about the call's layout, so it is refused
      // before any handler sees it.
      if (bytes.Remaining() != 0)
        QM_RAISE("QM_EWrongPacketSize", QM_TString("the call carries bytes after its arguments"));
    } catch (const QM_EException& exception) {
      // The connection can stay open: the frame was read to its full length, so the next header
      // starts where it should.
      return Send(connection, Frame(QMM_Protocol::kError, callNumber, ErrorPayloadFor(exception)), false);
    }
    // Logged before the lookup, so unknown methods, failing handlers and dropped calls are listed.
    // A call that could not be unpacked has not got this far.
    Log(connection->service + "." + method);
    std::vector<unsigned char> reply;
    QMM_Protocol::FrameType type = QMM_Protocol::kReply;
    try {
      const Method* handler = FindMethod(connection->service, method);
      if (!handler)
        QM_RAISE("QM_EException", QM_TString("the service \"" + connection->service +
                                             "\" has no method \"" + method + "\""));
      // Holds references to this function's locals and to the session, so a handler must not keep
      // it beyond its own return.
      Call call{connection->service, method, arguments, request.get(), connection->session, server};
      // Runs on the thread that serves all connections; a slow handler delays every other peer and
      // new connections too.
      const QM_TAny result = (*handler)(call);
      QM_TMemoryStream bytes;
      QM_TDataStream out(bytes);
      result.QM_Pack(out);
      // Checked inside the try, so that an oversized result turns into an error reply instead of a
      // frame beyond the limit.
      if (bytes.Size() > QMM_Protocol::kMaxPayload)
        QM_RAISE("QM_EWrongPacketSize", QM_TString("the result is larger than the frame limit"));
      reply = bytes.Bytes();
    } catch (const DropConnection&) {
      // Needs a clause of its own ahead of the catch-all, which would otherwise answer with an
      // error instead of closing.
      return Close(connection);
    } catch (const QM_EException& exception) {
      type = QMM_Protocol::kError;
      reply = ErrorPayloadFor(exception);
    } catch (const std::exception& exception) {
      type = QMM_Protocol::kError;
      reply = ErrorPayloadFor(QM_EException(QM_TString(exception.what())));
    } catch (...) {
      type = QMM_Protocol::kError;
      reply = ErrorPayloadFor(QM_EException(QM_TString("the service failed")));
    }
    Send(connection, Frame(type, callNumber, reply), false);
  }

  // Uses find and not the index operator, which would create an empty service for each unknown
  // name. The pointer leads into the map and holds while the entry stays there.
  const Method* FindMethod(const std::string& service, const std::string& method) const {
    auto found = services.find(service);
    if (found == services.end())
      return nullptr;
    auto handler = found->second.find(method);
    return handler == found->second.end() ? nullptr : &handler->second;
  }

  void Log(const std::string& entry) {
    std::lock_guard<std::mutex> lock(mutex);
    callLog.push_back(entry);
  }
};

namespace {

// Both a failure while packing and a result above the frame limit lead to the short text at the
// end, so the caller gets a payload that fits a frame.
std::vector<unsigned char> ErrorPayloadFor(const QM_EException& exception) {
  try {
    QM_TMemoryStream payload;
    QM_TDataStream stream(payload);
    stream << exception;
    if (payload.Size() <= QMM_Protocol::kMaxPayload)
      return payload.Bytes();
  } catch (const QM_EException&) {
  }
  // An exception that cannot be sent goes back as the root with a short text.
  QM_TMemoryStream fallback;
  QM_TDataStream out(fallback);
  out << QM_EException(QM_TString("the error could not be sent"));
  return fallback.Bytes();
}

} // namespace

WorkflowServer::WorkflowServer() : m_impl(std::make_unique<Impl>(*this)) {}

WorkflowServer::~WorkflowServer() { Stop(); }

void WorkflowServer::AddMethod(const std::string& service, const std::string& method, Method handler) {
  m_impl->services[service][method] = std::move(handler);
}

bool WorkflowServer::HasService(const std::string& service) const {
  return m_impl->services.count(service) != 0;
}

unsigned short WorkflowServer::Start(unsigned short port) {
  // Makes a second Start a restart. Methods, settings and the call log are kept.
  Stop();
  __QM_INITIALIZATION_FUNCTION_QMTypes__();
  error_code error;
  const asio::ip::tcp::endpoint endpoint(asio::ip::address_v4::loopback(), port);
  // Each step runs only if the one before succeeded, so "error" keeps the first failure for the
  // message. The close below uses a separate code so as not to overwrite it.
  m_impl->acceptor.open(endpoint.protocol(), error);
  if (!error)
    m_impl->acceptor.set_option(asio::ip::tcp::acceptor::reuse_address(true), error);
  if (!error)
    m_impl->acceptor.bind(endpoint, error);
  if (!error)
    m_impl->acceptor.listen(asio::socket_base::max_listen_connections, error);
  if (error) {
    error_code ignored;
    m_impl->acceptor.close(ignored);
    QM_RAISE("QM_ECouldNotBindSocket",
             QM_TString("cannot listen on port " + std::to_string(port) + ": " + error.message()));
  }
  // With port 0 the system picks the number, so it is read back from the bound socket.
  m_impl->port = m_impl->acceptor.local_endpoint().port();
  // After an earlier Stop the context has run out of work and counts as stopped; without this, run
  // would return at once.
  m_impl->io.restart();
  // Must come before the thread starts, because run returns immediately when nothing is pending.
  m_impl->Accept();
  m_impl->running = true;
  m_impl->thread = std::thread([this] { m_impl->io.run(); });
  return m_impl->port;
}

// Must not be called from a handler, since the server's thread would then be joining itself.
void WorkflowServer::Stop() {
  if (!m_impl->running)
    return;
  // Closing is posted to the server's thread because the set and the sockets belong to it; a
  // handler that is running finishes first.
  asio::post(m_impl->io, [this] {
    error_code ignored;
    m_impl->acceptor.close(ignored);
    m_impl->acceptPause.cancel();
    while (!m_impl->connections.empty()) {
      // A copy, not a reference into the set: Close erases the element while it still uses the
      // pointer. That erase is also what ends the loop.
      const auto connection = *m_impl->connections.begin();
      m_impl->Close(connection);
    }
  });
  // The thread ends by itself once the aborted reads, writes and accept have called back and no
  // work is left.
  m_impl->thread.join();
  m_impl->running = false;
  m_impl->port = 0;
}

bool WorkflowServer::IsRunning() const { return m_impl->running; }

unsigned short WorkflowServer::Port() const { return m_impl->port; }

std::string WorkflowServer::Address() const { return "127.0.0.1:" + std::to_string(m_impl->port); }

void WorkflowServer::SetSetting(const std::string& key, const QM_TAny& value) {
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  m_impl->settings.Insert(QM_TString(key), value);
}

// Copies the value while the lock is held, so a later SetSetting does not affect what the caller
// got.
QM_TAny WorkflowServer::Setting(const std::string& key) const {
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  const QM_TAny* value = m_impl->settings.Find(QM_TString(key));
  return value ? *value : QM_TAny();
}

std::vector<std::string> WorkflowServer::CallLog() const {
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  return m_impl->callLog;
}

std::size_t WorkflowServer::BufferedBytes() const { return m_impl->buffered; }

void WorkflowServer::ClearCallLog() {
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  m_impl->callLog.clear();
}

} // namespace StandIn
