// The client against scripted peers on loopback that misbehave in one way each.
#include "QMTypes/QMM_Protocol.h"
#include "QMTypes/QMTypes.h"
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <gtest/gtest.h>
#include <chrono>
#include <functional>
#include <mutex>
#include <sys/socket.h>
#include <thread>

namespace {

namespace asio = boost::asio;
using Bytes = std::vector<unsigned char>;
using Clock = std::chrono::steady_clock;

struct Frame {
  QMM_Protocol::FrameHeader header;
  Bytes payload;
};

Frame ReadFrame(asio::ip::tcp::socket& socket) {
  unsigned char head[QMM_Protocol::kHeaderSize];
  asio::read(socket, asio::buffer(head));
  Frame frame;
  frame.header = QMM_Protocol::DecodeHeader(head);
  frame.payload.resize(frame.header.length);
  asio::read(socket, asio::buffer(frame.payload));
  return frame;
}

Bytes FrameBytes(QMM_Protocol::FrameType type, std::uint32_t callNumber, const Bytes& payload,
                 std::uint32_t announced) {
  QMM_Protocol::FrameHeader header;
  header.type = type;
  header.callNumber = callNumber;
  header.length = announced;
  const auto head = QMM_Protocol::EncodeHeader(header);
  Bytes bytes(head.begin(), head.end());
  bytes.insert(bytes.end(), payload.begin(), payload.end());
  return bytes;
}

Bytes FrameBytes(QMM_Protocol::FrameType type, std::uint32_t callNumber, const Bytes& payload) {
  return FrameBytes(type, callNumber, payload, static_cast<std::uint32_t>(payload.size()));
}

template <class Write>
Bytes Payload(Write write) {
  QM_TMemoryStream bytes;
  QM_TDataStream stream(bytes);
  write(stream);
  return bytes.Bytes();
}

// The entry that names an object's class, as an error reply starts.
void PackObjectHeader(QM_TDataStream& s, const std::string& name) {
  const unsigned char tag = QM_TDataStream::kTagObject;
  const auto length = static_cast<unsigned char>(name.size());
  s.Write(&tag, 1);
  s.Write(&length, 1);
  s.Write(name.data(), name.size());
}

void Greet(asio::ip::tcp::socket& socket) {
  const Frame hello = ReadFrame(socket);
  const Bytes reply = Payload([](QM_TDataStream& s) {
    s.PackUnsigned(QMM_Protocol::kVersion);
    s.PackString(std::string("scripted"));
  });
  asio::write(socket, asio::buffer(FrameBytes(QMM_Protocol::kHelloReply, hello.header.callNumber, reply)));
}

// Waits until the client closes its end.
void DrainUntilClosed(asio::ip::tcp::socket& socket) {
  unsigned char byte;
  boost::system::error_code error;
  while (!error)
    socket.read_some(asio::buffer(&byte, 1), error);
}

// Accepts connections on a loopback port and runs the script on each, on a thread of its own.
// Every socket wait is bounded, so a test never hangs on it.
class ScriptedPeer {
public:
  using Script = std::function<void(asio::ip::tcp::socket&)>;

  explicit ScriptedPeer(Script script, int connections = 1)
      : m_acceptor(m_io, asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), 0)) {
    m_port = m_acceptor.local_endpoint().port();
    m_thread = std::thread([this, script, connections] {
      for (int i = 0; i < connections; ++i) {
        asio::ip::tcp::socket socket(m_io);
        boost::system::error_code error;
        m_acceptor.async_accept(socket, [&](const boost::system::error_code& e) { error = e; });
        m_io.restart();
        if (m_io.run_for(std::chrono::seconds(5)) == 0 || error)
          return;
        timeval limit{5, 0};
        setsockopt(socket.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        ++m_accepted;
        try {
          script(socket);
        } catch (const std::exception&) {
        } catch (const QM_EException&) {
        }
      }
    });
  }
  ~ScriptedPeer() { m_thread.join(); }

  std::string Address() const { return "127.0.0.1:" + std::to_string(m_port); }
  int Accepted() const { return m_accepted; }

private:
  asio::io_context m_io;
  asio::ip::tcp::acceptor m_acceptor;
  unsigned short m_port = 0;
  std::atomic<int> m_accepted{0};
  std::thread m_thread;
};

TEST(QMClientProtocol, AClosedPortFailsTheConnectionOnTheRefusalNamingThePort) {
  unsigned short port = 0;
  {
    asio::io_context io;
    asio::ip::tcp::acceptor acceptor(io, asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), 0));
    port = acceptor.local_endpoint().port();
  }
  QMM_TClient client;
  client.SetConnectionAttempts(2);
  try {
    client.Connect(QM_TString("127.0.0.1:" + std::to_string(port)), QM_TString("LogonServer"), 0, 0);
    FAIL();
  } catch (const QM_EException& exception) {
    const std::string message = exception.QM_Message().str();
    EXPECT_NE(message.find(std::to_string(port)), std::string::npos) << message;
    EXPECT_EQ(message.find("within"), std::string::npos) << "waited out the limit: " << message;
  }
  EXPECT_FALSE(client.IsConnected());
}

TEST(QMClientProtocol, APeerThatNeverAnswersTheGreetingFailsAfterEveryAttempt) {
  ScriptedPeer peer([](asio::ip::tcp::socket& socket) { DrainUntilClosed(socket); }, 2);
  QMM_TClient client;
  client.SetConnectionAttempts(2);
  client.SetTimeouts(300, 300);
  const auto start = Clock::now();
  try {
    client.Connect(QM_TString(peer.Address()), 0);
    FAIL() << "connected";
  } catch (const QM_EException& exception) {
    EXPECT_NE(exception.QM_Message().str().find("within 300 ms"), std::string::npos) << exception.QM_Message().str();
  }
  // Each attempt waited out its limit.
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(2 * 300));
  EXPECT_EQ(peer.Accepted(), 2);
}

TEST(QMClientProtocol, APortInTheServerTextIsUsedWhenThePortArgumentIsZero) {
  ScriptedPeer peer([](asio::ip::tcp::socket& socket) {
    Greet(socket);
    DrainUntilClosed(socket);
  });
  QMM_TClient client;
  client.SetTimeouts(2000, 2000);
  client.Connect(QM_TString(peer.Address()), QM_TString("Any"), 0, 0);
  EXPECT_TRUE(client.IsConnected());
  client.Socket().Close();
  EXPECT_FALSE(client.IsConnected());
}

struct BadReplyCase {
  const char* what;
  // The bytes the peer sends in answer to a call of the given number; then it closes.
  std::function<Bytes(std::uint32_t)> reply;
};

TEST(QMClientProtocol, MalformedRepliesFailTheCallWithAMiddlewareException) {
  const Bytes goodValue = Payload([](QM_TDataStream& s) { QM_TAny(QM_TString("ok")).QM_Pack(s); });
  const BadReplyCase cases[] = {
      {"wrong magic", [](std::uint32_t) { return Bytes{'H', 'T', 'T', 'P', '/', '1', '.', '1', ' ', '2', '0', '0', 0, 0, 0, 0}; }},
      {"announced length beyond the limit",
       [](std::uint32_t n) { return FrameBytes(QMM_Protocol::kReply, n, {}, 0xFFFFFFF0u); }},
      {"payload cut short", [&](std::uint32_t n) {
         return FrameBytes(QMM_Protocol::kReply, n, Bytes(goodValue.begin(), goodValue.begin() + 5),
                           static_cast<std::uint32_t>(goodValue.size()));
       }},
      {"header cut short", [](std::uint32_t) { return Bytes{'Q', 'M', 'W', '1', 'R'}; }},
      {"payload that is no value", [](std::uint32_t n) { return FrameBytes(QMM_Protocol::kReply, n, {'x', 1, 2}); }},
      {"two values", [&](std::uint32_t n) {
         Bytes twice = goodValue;
         twice.insert(twice.end(), goodValue.begin(), goodValue.end());
         return FrameBytes(QMM_Protocol::kReply, n, twice);
       }},
      {"answer to another call", [&](std::uint32_t n) { return FrameBytes(QMM_Protocol::kReply, n + 1, goodValue); }},
      {"greeting in place of a reply",
       [&](std::uint32_t n) { return FrameBytes(QMM_Protocol::kHelloReply, n, goodValue); }},
      {"error reply without an exception",
       [](std::uint32_t n) { return FrameBytes(QMM_Protocol::kError, n, {'n'}); }},
      {"unknown frame type", [&](std::uint32_t n) {
         Bytes bytes = FrameBytes(QMM_Protocol::kReply, n, goodValue);
         bytes[4] = 'Z';
         return bytes;
       }},
  };
  for (const BadReplyCase& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedPeer peer([&](asio::ip::tcp::socket& socket) {
      Greet(socket);
      const Frame call = ReadFrame(socket);
      asio::write(socket, asio::buffer(c.reply(call.header.callNumber)));
      socket.shutdown(asio::ip::tcp::socket::shutdown_send);
      DrainUntilClosed(socket);
    });
    QMM_TClient client;
    client.SetTimeouts(2000, 2000);
    client.Connect(QM_TString(peer.Address()), QM_TString("Echo"), 0, 0);
    try {
      client.RPC("Echo", QM_TAny("ok"));
      ADD_FAILURE() << "the call succeeded";
    } catch (const QM_EException& exception) {
      // Failed on the reply itself, not by waiting out the limit.
      EXPECT_EQ(exception.QM_Message().str().find("within"), std::string::npos) << exception.QM_Message().str();
    }
    client.Disconnect();
  }
}

TEST(QMClientProtocol, APeerThatGoesAwayMidCallOrStaysSilentFailsTheCall) {
  {
    ScriptedPeer peer([](asio::ip::tcp::socket& socket) {
      Greet(socket);
      ReadFrame(socket);
      socket.close();
    });
    QMM_TClient client;
    client.Connect(QM_TString(peer.Address()), QM_TString("Echo"), 0, 0);
    EXPECT_THROW(client.RPC("Echo"), QM_EException);
    EXPECT_FALSE(client.IsConnected());
  }
  {
    ScriptedPeer peer([](asio::ip::tcp::socket& socket) {
      Greet(socket);
      DrainUntilClosed(socket);
    });
    QMM_TClient client;
    client.SetTimeouts(2000, 300);
    client.Connect(QM_TString(peer.Address()), QM_TString("Echo"), 0, 0);
    const auto start = Clock::now();
    try {
      client.RPC("Echo");
      FAIL() << "the call succeeded";
    } catch (const QM_EException& exception) {
      EXPECT_NE(exception.QM_Message().str().find("within 300 ms"), std::string::npos) << exception.QM_Message().str();
    }
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(300));
    client.Disconnect();
  }
}

struct ReachReports {
  static inline std::mutex mutex;
  static inline std::vector<std::pair<std::string, bool>> seen;
  static void Note(const std::string& server, bool reached) {
    std::lock_guard<std::mutex> lock(mutex);
    seen.emplace_back(server, reached);
  }
};

TEST(QMClientProtocol, TheReachObserverHearsWhetherEachConnectionAndCallReachedTheServer) {
  unsigned short closed = 0;
  {
    asio::io_context io;
    asio::ip::tcp::acceptor acceptor(io, asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), 0));
    closed = acceptor.local_endpoint().port();
  }
  const std::string refused = "127.0.0.1:" + std::to_string(closed);
  // Greets, answers the first call with an error, and goes away during the second.
  ScriptedPeer peer([](asio::ip::tcp::socket& socket) {
    Greet(socket);
    const Frame call = ReadFrame(socket);
    const Bytes error = Payload([](QM_TDataStream& s) {
      PackObjectHeader(s, "QM_EException");
      QM_EException(QM_TString("refused"), "remote.cpp", 1).QM_Pack(s);
    });
    asio::write(socket, asio::buffer(FrameBytes(QMM_Protocol::kError, call.header.callNumber, error)));
    ReadFrame(socket);
    socket.close();
  });
  QMM_TClient::SetReachObserver(&ReachReports::Note);
  {
    QMM_TClient client;
    EXPECT_THROW(client.Connect(QM_TString(refused), QM_TString("LogonServer"), 0, 0), QM_EException);
  }
  {
    QMM_TClient client;
    client.SetTimeouts(2000, 2000);
    client.Connect(QM_TString(peer.Address()), QM_TString("Echo"), 0, 0);
    EXPECT_THROW(client.RPC("Echo"), QM_EException);
    EXPECT_THROW(client.RPC("Echo"), QM_EException);
  }
  QMM_TClient::SetReachObserver(nullptr);
  {
    QMM_TClient client;
    EXPECT_THROW(client.Connect(QM_TString(refused), 0), QM_EException);
  }
  std::lock_guard<std::mutex> lock(ReachReports::mutex);
  EXPECT_EQ(ReachReports::seen, (std::vector<std::pair<std::string, bool>>{
                                    {refused, false}, {peer.Address(), true}, {peer.Address(), true},
                                    {peer.Address(), false}}));
}

TEST(QMClientProtocol, AnErrorReplyOfAnUnknownClassArrivesAsTheRootWithItsMessage) {
  ScriptedPeer peer([](asio::ip::tcp::socket& socket) {
    Greet(socket);
    const Frame call = ReadFrame(socket);
    // A two-level exception of a class this side does not know.
    const Bytes error = Payload([](QM_TDataStream& s) {
      PackObjectHeader(s, "QM_ESomethingRemote");
      s.PackBeginClass("QM_ESomethingGroup");
      s.PackBeginClass("QM_EException");
      QM_EException(QM_TString("remote failure"), "remote.cpp", 3).QM_Pack(s);
      s.PackEndClass("QM_EException");
      s.PackEndClass("QM_ESomethingGroup");
    });
    asio::write(socket, asio::buffer(FrameBytes(QMM_Protocol::kError, call.header.callNumber, error)));
    DrainUntilClosed(socket);
  });
  QMM_TClient client;
  client.Connect(QM_TString(peer.Address()), QM_TString("Echo"), 0, 0);
  try {
    client.RPC("Echo");
    FAIL();
  } catch (const QM_EException& exception) {
    EXPECT_EQ(exception.QM_Message(), "remote failure");
    EXPECT_STREQ(exception.QM_ExceptionFile(), "remote.cpp");
  }
  // An error reply leaves the connection in step.
  EXPECT_TRUE(client.IsConnected());
  client.Disconnect();
}

TEST(QMClientProtocol, ServerTextsAreSplitIntoHostAndPort) {
  struct Case {
    const char* text;
    unsigned short port;
    const char* host;
    unsigned short expected;
  };
  const Case cases[] = {
      {"prepress1", 0, "prepress1", 8088},     {"prepress1:9000", 0, "prepress1", 9000},
      {"prepress1:9000", 7000, "prepress1", 7000}, {"[::1]:9001", 0, "::1", 9001},
      {"::1", 0, "::1", 8088},
  };
  for (const Case& c : cases) {
    std::string host;
    unsigned short port = 0;
    QMM_Protocol::SplitServer(c.text, c.port, host, port);
    EXPECT_EQ(host, c.host) << c.text;
    EXPECT_EQ(port, c.expected) << c.text;
  }
  for (const char* bad : {"", "host:", "host:0", "host:70000", "host:8a", "[::1", "[::1]x"}) {
    std::string host;
    unsigned short port = 0;
    EXPECT_THROW(QMM_Protocol::SplitServer(bad, 0, host, port), QM_EException) << bad;
  }
}

} // namespace
