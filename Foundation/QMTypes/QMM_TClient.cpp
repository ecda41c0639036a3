/*
 * Sends remote calls over one TCP connection and returns the decoded replies. An RPC overload
 * packs its arguments into a payload, and Impl::Call opens the connection if needed, sends one
 * frame, waits for the frame with the same number and unpacks the result or throws the server's
 * exception. An address must be set before the first call. The default port and the reach observer
 * are shared by all clients in the process; the rest is per client and has no lock, so one client
 * must not be used by two threads at once.
 */
#include "QMTypes/QMM_TClient.h"
#include "QMTypes/QMM_Protocol.h"
#include "QMTypes/QM_EException.h"
#include "QMTypes/QM_TClass.h"
#include "QMTypes/QM_TDataStream.h"
#include "QMTypes/QM_TDict.h"
#include "QMTypes/QM_TMemoryStream.h"
#include "QMTypes/QM_TSocket.h"
#include <atomic>
#include <initializer_list>
#include <vector>

namespace {

std::atomic<unsigned short> gDefaultPort{QMM_Protocol::kDefaultPort};
std::atomic<QMM_TClient::ReachObserver> gReachObserver{nullptr};

// The pointer is loaded once, so the test and the call see the same observer even if another
// thread replaces it between them.
void TellReached(const std::string& server, bool reached) {
  if (QMM_TClient::ReachObserver observer = gReachObserver.load())
    observer(server, reached);
}

// Reads the exception of an error reply and throws it typed as the class the server named, or
// as a QM_EException carrying the message when that class is not registered here.
[[noreturn]] void ThrowErrorReply(const std::vector<unsigned char>& payload) {
  QM_TMemoryStream bytes(payload.data(), 1, payload.size(), nullptr);
  QM_TDataStream stream(bytes);
  const std::string className = stream.UnpackObjectHeader();
  if (className.empty())
    QM_RAISE("QM_EWrongPackedType", QM_TString("an error reply without an exception"));
  std::unique_ptr<QM_TObject> made;
  // The class name comes from the server, so the ancestry is checked before an object is created
  // from it.
  if (const QM_TClass* classObject = QM_TClass::Find(className.c_str()))
    if (classObject->HasSuperclass("QM_EException"))
      made.reset(classObject->Create());
  if (auto* exception = dynamic_cast<QM_EException*>(made.get())) {
    exception->QM_Unpack(stream);
    exception->QM_Throw();
  }
  // QM_Throw never returns; an exception class that does not throw is read as the root below.
  // An unknown class: skip its ancestors' sections around the root's data.
  std::vector<std::string> sections;
  // Sections nest, so their ends are consumed in reverse: after opening A and then B, the root's
  // data is followed by the end of B and then of A. The depth bound keeps a malformed reply from
  // growing the list without limit.
  while (stream.PeekTag() == QM_TDataStream::kTagBeginClass) {
    if (sections.size() >= QM_TDataStream::kMaxDepth)
      QM_RAISE("QM_EWrongPacketSize", QM_TString("an exception with too many sections"));
    sections.push_back(stream.UnpackAnyBeginClass());
  }
  QM_EException exception;
  exception.QM_Unpack(stream);
  for (auto section = sections.rbegin(); section != sections.rend(); ++section)
    stream.UnpackEndClass(section->c_str());
  throw exception;
}

} // namespace

// The state behind one client. The connected flag is set only after the server has accepted the
// greeting, so an open socket alone is not enough for a call.
struct QMM_TClient::Impl {
  QM_TSocket socket;
  std::string server;
  std::string service;
  int port = 0;
  bool hasAddress = false;
  bool withService = true;
  int attempts = 1;
  unsigned connectTimeout = kDefaultConnectTimeoutMilliseconds;
  unsigned callTimeout = kDefaultCallTimeoutMilliseconds;
  bool connected = false;
  std::uint32_t callNumber = 0;
  // The last failure came from the socket: the server was not reached or went away, rather
  // than answering.
  bool socketFailed = false;

  template <class Operation>
  void OnSocket(Operation operation) {
    // Only socket operations run through here. A protocol error raised elsewhere leaves the flag
    // clear, which is how the observer learns that the server did answer.
    try {
      operation();
    } catch (...) {
      socketFailed = true;
      throw;
    }
  }

  void Send(QMM_Protocol::FrameType type, const QM_TMemoryStream& payload) {
    QMM_Protocol::FrameHeader header;
    header.type = type;
    // The greeting takes a number too: on a new client it is 1 and the first call is 2.
    // Reconnecting does not restart the count.
    header.callNumber = ++callNumber;
    if (payload.Size() > QMM_Protocol::kMaxPayload)
      QM_RAISE("QM_EWrongPacketSize", QM_TString("the call is larger than the frame limit"));
    header.length = static_cast<std::uint32_t>(payload.Size());
    // Header and payload go out in one write; a payload of 300 bytes makes a frame of 316.
    std::vector<unsigned char> frame(QMM_Protocol::kHeaderSize + payload.Size());
    const auto head = QMM_Protocol::EncodeHeader(header);
    std::copy(head.begin(), head.end(), frame.begin());
    std::copy(payload.Bytes().begin(), payload.Bytes().end(), frame.begin() + QMM_Protocol::kHeaderSize);
    OnSocket([&] { socket.Write(frame.data(), frame.size()); });
  }

  // The next frame, which must answer the call just sent.
  QMM_Protocol::FrameHeader Receive(std::vector<unsigned char>& payload) {
    unsigned char head[QMM_Protocol::kHeaderSize];
    OnSocket([&] { socket.ReadExactly(head, sizeof head); });
    const QMM_Protocol::FrameHeader header = QMM_Protocol::DecodeHeader(head);
    // One call is outstanding at a time, so a different number means the stream is out of step.
    if (header.callNumber != callNumber)
      QM_RAISE("QM_EWrongPacketSize", QM_TString("a reply to another call"));
    // The length was checked against the limit by DecodeHeader.
    payload.assign(header.length, 0);
    OnSocket([&] { socket.ReadExactly(payload.data(), payload.size()); });
    return header;
  }

  // Connects and greets, trying again at once after a failure. With three attempts the first two
  // exceptions are swallowed and the third reaches the caller. The observer is told once, about
  // the final outcome.
  void Open() {
    if (!hasAddress)
      QM_RAISE("QM_ECouldNotCreateSocket", QM_TString("the client has no server address"));
    std::string host;
    unsigned short resolvedPort = 0;
    QMM_Protocol::SplitServer(server, static_cast<unsigned short>(port), host, resolvedPort,
                              gDefaultPort.load());
    const int tries = attempts < 1 ? 1 : attempts;
    for (int attempt = 1;; ++attempt) {
      // Cleared for each attempt, so the report reflects the last failure alone.
      socketFailed = false;
      try {
        Greet(host, resolvedPort);
        TellReached(server, true);
        return;
      } catch (const QM_EException&) {
        connected = false;
        socket.Close();
        if (attempt >= tries) {
          // A server that refuses the greeting with an error frame still counts as reached.
          TellReached(server, !socketFailed);
          throw;
        }
      }
    }
  }

  void Greet(const std::string& host, unsigned short resolvedPort) {
    OnSocket([&] { socket.Connect(host, resolvedPort, connectTimeout); });
    // The greeting is bound by the connect timeout; the call timeout takes over once the server
    // has been accepted.
    socket.SetTimeout(connectTimeout);
    QM_TMemoryStream payload;
    {
      QM_TDataStream stream(payload);
      stream.PackUnsigned(QMM_Protocol::kVersion);
      stream.PackString(withService ? service : std::string());
    }
    Send(QMM_Protocol::kHello, payload);
    std::vector<unsigned char> reply;
    const QMM_Protocol::FrameHeader header = Receive(reply);
    if (header.type == QMM_Protocol::kError)
      ThrowErrorReply(reply);
    if (header.type != QMM_Protocol::kHelloReply)
      QM_RAISE("QM_EWrongPackedType", QM_TString("the server did not answer the greeting"));
    QM_TMemoryStream bytes(reply.data(), 1, reply.size(), nullptr);
    QM_TDataStream stream(bytes);
    const unsigned long long version = stream.UnpackUnsigned();
    // The server's name is read only to move past it.
    stream.UnpackString();
    if (version != QMM_Protocol::kVersion)
      QM_RAISE("QM_EWrongPackedType",
               QM_TString("the server speaks protocol version " + std::to_string(version)));
    socket.SetTimeout(callTimeout);
    connected = true;
  }

  // The retries in Open cover only connecting and greeting. Once a call has been sent it is not
  // repeated, because the server may already have carried it out.
  QM_TAny Call(QMM_Protocol::FrameType type, const QM_TMemoryStream& payload) {
    // Open reports its own outcome to the observer, so it stays outside the try block below.
    if (!connected || !socket.IsOpen())
      Open();
    std::vector<unsigned char> reply;
    QMM_Protocol::FrameHeader header;
    socketFailed = false;
    try {
      Send(type, payload);
      header = Receive(reply);
    } catch (...) {
      // The connection is out of step with the server now; the next call connects again.
      connected = false;
      socket.Close();
      TellReached(server, !socketFailed);
      throw;
    }
    // From here on the whole reply frame has been read, so an error reply or an undecodable result
    // leaves the connection usable for the next call.
    TellReached(server, true);
    if (header.type == QMM_Protocol::kError)
      ThrowErrorReply(reply);
    if (header.type != QMM_Protocol::kReply)
      QM_RAISE("QM_EWrongPackedType", QM_TString("the server answered a call with a greeting"));
    QM_TMemoryStream bytes(reply.data(), 1, reply.size(), nullptr);
    QM_TDataStream stream(bytes);
    QM_TAny result;
    result.QM_Unpack(stream);
    if (bytes.Remaining() != 0)
      QM_RAISE("QM_EWrongPacketSize", QM_TString("the reply holds more than one value"));
    return result;
  }

  // Packs the method name, the argument count and then the arguments in order. The list holds
  // pointers to avoid copying the values; they refer to the caller's arguments, which outlive the
  // call.
  QM_TAny Positional(const QM_TString& name, std::initializer_list<const QM_TAny*> arguments) {
    QM_TMemoryStream payload;
    {
      QM_TDataStream stream(payload);
      stream.PackString(name.str());
      stream.PackCount(arguments.size());
      for (const QM_TAny* argument : arguments)
        argument->QM_Pack(stream);
    }
    return Call(QMM_Protocol::kCall, payload);
  }
};

QMM_TClient::QMM_TClient() : m_impl(std::make_unique<Impl>()) {}

QMM_TClient::~QMM_TClient() = default;

// Unlike SetConnectionAddress alone, this connects at once, so an unreachable server shows here
// and not at the first RPC. The last parameter is ignored.
void QMM_TClient::Connect(const QM_TString& server, const QM_TString& service, int port, int) {
  SetConnectionAddress(server, service, port, 0);
  m_impl->Open();
}

// Connects without naming a service: the greeting then carries an empty string in its place.
void QMM_TClient::Connect(const QM_TString& server, int port) {
  m_impl->connected = false;
  m_impl->socket.Close();
  m_impl->server = server.str();
  m_impl->service.clear();
  m_impl->port = port;
  m_impl->withService = false;
  m_impl->hasAddress = true;
  m_impl->Open();
}

// Drops the current connection, since it belongs to the old address. The next RPC opens the new
// one.
void QMM_TClient::SetConnectionAddress(const QM_TString& server, const QM_TString& service,
                                       int port, int) {
  m_impl->connected = false;
  m_impl->socket.Close();
  m_impl->server = server.str();
  m_impl->service = service.str();
  m_impl->port = port;
  m_impl->withService = true;
  m_impl->hasAddress = true;
}

// Zero restores the built-in default. The value is read on each Open, so existing connections keep
// their port.
void QMM_TClient::SetDefaultPort(unsigned short port) {
  gDefaultPort = port ? port : QMM_Protocol::kDefaultPort;
}

unsigned short QMM_TClient::DefaultPort() { return gDefaultPort.load(); }

void QMM_TClient::SetReachObserver(ReachObserver observer) { gReachObserver = observer; }

void QMM_TClient::SetConnectionAttempts(int attempts) { m_impl->attempts = attempts < 1 ? 1 : attempts; }

void QMM_TClient::SetTimeouts(unsigned connectMilliseconds, unsigned callMilliseconds) {
  m_impl->connectTimeout = connectMilliseconds;
  m_impl->callTimeout = callMilliseconds;
  // An open connection takes the new call timeout at once; otherwise Greet applies both values
  // when it connects.
  if (m_impl->connected)
    m_impl->socket.SetTimeout(callMilliseconds);
}

bool QMM_TClient::IsConnected() const { return m_impl->connected && m_impl->socket.IsOpen(); }

void QMM_TClient::Disconnect() {
  m_impl->connected = false;
  m_impl->socket.Close();
}

QM_TAny QMM_TClient::RPC(const QM_TString& name) { return m_impl->Positional(name, {}); }

QM_TAny QMM_TClient::RPC(const QM_TString& name, const QM_TAny& a1) {
  return m_impl->Positional(name, {&a1});
}

QM_TAny QMM_TClient::RPC(const QM_TString& name, const QM_TAny& a1, const QM_TAny& a2) {
  return m_impl->Positional(name, {&a1, &a2});
}

QM_TAny QMM_TClient::RPC(const QM_TString& name, const QM_TAny& a1, const QM_TAny& a2,
                         const QM_TAny& a3) {
  return m_impl->Positional(name, {&a1, &a2, &a3});
}

QM_TAny QMM_TClient::RPC(const QM_TString& name, const QM_TAny& a1, const QM_TAny& a2,
                         const QM_TAny& a3, const QM_TAny& a4) {
  return m_impl->Positional(name, {&a1, &a2, &a3, &a4});
}

QM_TAny QMM_TClient::RPC(const QM_TString& name, const QM_TAny& a1, const QM_TAny& a2,
                         const QM_TAny& a3, const QM_TAny& a4, const QM_TAny& a5) {
  return m_impl->Positional(name, {&a1, &a2, &a3, &a4, &a5});
}

// The reply is assigned only after the call succeeds, so an exception leaves the caller's value as
// it was.
void QMM_TClient::RPC(const QM_TDict& request, QM_TAny& reply) {
  QM_TMemoryStream payload;
  {
    QM_TDataStream stream(payload);
    stream << request;
  }
  reply = m_impl->Call(QMM_Protocol::kDictCall, payload);
}

// Bytes read or written through this reference bypass the framing and can put the connection out
// of step with the call numbers.
QM_TSocket& QMM_TClient::Socket() { return m_impl->socket; }
