/*
 * Exercises the loopback server over real sockets: most tests call it through a QMM_TClient,
 * others write raw frames or plain text to see how it treats a peer that breaks the protocol. The
 * fixture gives each test a running server with the echo service and some extra handlers, and a
 * client that is not connected yet, so a test calls Connect or sets an address first. Handlers run
 * on the server's thread while the test waits on its own; a held call is coordinated through a
 * mutex, two flags and a condition variable. Tests that change process-wide state, such as the
 * default port, put the saved value back.
 */
#include "Tools/WorkflowServerStandIn/WorkflowServer.h"
#include "QMTypes/QMM_Protocol.h"
#include "QMTypes/QMTypes.h"
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <gtest/gtest.h>
#include <array>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// An exception class registered in this process, as the program's own are.
class TestRemoteException : public QM_EException {
public:
  // The class adds no fields to its base, so the base's size is passed for it.
  static QM_TClass* QM_ClassObject() {
    QM_TClass* classObject =
        QM_TClass::GetClassObject(false, "TestRemoteException", sizeof(QM_EException),
                                  QM_EException::QM_ClassObject(), &QM_Create, nullptr);
    classObject->complete = true;
    return classObject;
  }
  static QM_TObject* QM_Create() { return new TestRemoteException(); }
  // A null name asks for the class object, any other name for this object seen as that class. The
  // result is a void pointer in both cases, so the caller must know which of the two it asked for.
  void* QM_DynamicInfo(const char* name) const override {
    if (!name)
      return QM_ClassObject();
    if (std::string(name) == "TestRemoteException")
      return const_cast<TestRemoteException*>(this);
    return QM_EException::QM_DynamicInfo(name);
  }
  // A throw expression takes its type from the code, not from the object, so the subclass has to
  // throw itself here for a catch of the subclass to match.
  void QM_Throw() override { throw TestRemoteException(*this); }
  void QM_Pack(QM_IPacking& packer) const override {
    packer.QM_BeginClassSection("QM_EException");
    QM_EException::QM_Pack(packer);
    packer.QM_EndClassSection("QM_EException");
  }
  // Must open and close the same section in the same order as QM_Pack, or the two sides disagree
  // about where the base's part lies.
  void QM_Unpack(QM_IUnpacking& unpacker) override {
    unpacker.QM_BeginClassSection("QM_EException");
    QM_EException::QM_Unpack(unpacker);
    unpacker.QM_EndClassSection("QM_EException");
  }
  QM_IPackable* QM_Clone(void*) const override { return new TestRemoteException(*this); }
};

class StandInServer : public testing::Test {
protected:
  // The handlers go in before Start because the server's thread reads the method table without a
  // lock.
  void SetUp() override {
    StandIn::InstallEchoService(server);
    server.AddMethod("Echo", "Remember", [](StandIn::Call& call) {
      call.session.Insert("remembered", call.arguments.at(0));
      return QM_TAny(true);
    });
    server.AddMethod("Echo", "Recall", [](StandIn::Call& call) {
      const QM_TAny* value = call.session.Find("remembered");
      return value ? *value : QM_TAny();
    });
    // Echoes the whole request dictionary, including keys that did not become arguments; a
    // positional call has no request and gets an empty value.
    server.AddMethod("Echo", "Request", [](StandIn::Call& call) {
      return call.request ? QM_TAny(*call.request) : QM_TAny();
    });
    // The return type is spelled out because a body that just throws would be deduced as void,
    // which does not fit a handler.
    server.AddMethod("Echo", "Typed", [](StandIn::Call&) -> QM_TAny {
      TestRemoteException exception;
      exception.SetMessage(QM_TString("typed failure"));
      throw exception;
    });
    // Answers only once the test lets it go, as a server busy with the call.
    server.AddMethod("Echo", "Hold", [this](StandIn::Call&) {
      // The wait gives the mutex up while it blocks, so the test's thread can take it to read
      // "called" or set "released".
      std::unique_lock<std::mutex> lock(hold.mutex);
      hold.called = true;
      hold.changed.notify_all();
      hold.changed.wait(lock, [this] { return hold.released; });
      return QM_TAny(true);
    });
    server.Start();
    // Bounds for a faulty call only: a sound one ends when its answer comes, which on a busy
    // machine under the sanitizers takes seconds for the larger calls. Tests of the limits set
    // their own.
    client.SetTimeouts(30000, 30000);
  }

  // The server's thread waits in "Hold" until this; it must go before the server stops.
  void TearDown() override { ReleaseHold(); }

  void Connect() { client.Connect(QM_TString(server.Address()), QM_TString("Echo"), 0, 0); }

  // Returns at once when the handler has already arrived, since the flag is tested before waiting.
  void WaitUntilHeld() {
    std::unique_lock<std::mutex> lock(hold.mutex);
    hold.changed.wait(lock, [this] { return hold.called; });
  }
  // The flag stays set, so a release that comes before the handler waits is not lost, and a second
  // release, as from TearDown, does no harm.
  void ReleaseHold() {
    std::lock_guard<std::mutex> lock(hold.mutex);
    hold.released = true;
    hold.changed.notify_all();
  }

  // Declared ahead of the server and therefore destroyed after it: the server's thread may use
  // this mutex until the server's destructor has joined it.
  struct {
    std::mutex mutex;
    std::condition_variable changed;
    bool called = false;
    bool released = false;
  } hold;

  StandIn::WorkflowServer server;
  QMM_TClient client;
};

TEST_F(StandInServer, PositionalCallsCarryTheirArgumentsAndResultsIntact) {
  Connect();
  QM_TDict dict;
  dict.Insert("Files", QM_TAny(QM_TFileInfo(QM_TURL(QM_TString("file:///jobs/a")), 0)));
  // Covers the empty value, plain values, text, a dictionary with an object nested in it and an
  // object on its own.
  const QM_TAny values[] = {QM_TAny(), QM_TAny(true), QM_TAny(static_cast<unsigned short>(8088)),
                            QM_TAny(-1.5), QM_TAny("text"), QM_TAny(dict),
                            QM_TAny(QM_TUserInfo(QM_TString("joe@prepress1")))};
  for (const QM_TAny& value : values)
    EXPECT_TRUE(client.RPC("Echo", value) == value) << value.TypeName();

  const QM_TAny all = client.RPC("Arguments", QM_TAny(1), QM_TAny(2), QM_TAny(3), QM_TAny(4), QM_TAny(5));
  const QM_TArray& array = QM_DYNAMIC_CAST(QM_TArray, all);
  ASSERT_EQ(array.Size(), 5);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(array[i].AsInteger(), i + 1);
  EXPECT_EQ(QM_DYNAMIC_CAST(QM_TArray, client.RPC("Arguments")).Size(), 0);
}

// The server looks for "P1", "P2" and so on and stops at the first missing key. Here "P3" is
// missing, so "P4" is not an argument and the array has two elements.
TEST_F(StandInServer, DictionaryCallsNameTheMethodAndNumberTheArguments) {
  Connect();
  QM_TDict request;
  request.Insert("M", QM_TAny("Arguments"));
  request.Insert("P1", QM_TAny("user"));
  request.Insert("P2", QM_TAny("secret"));
  request.Insert("P4", QM_TAny("after a gap"));
  QM_TAny reply;
  client.RPC(request, reply);
  const QM_TArray& array = QM_DYNAMIC_CAST(QM_TArray, reply);
  ASSERT_EQ(array.Size(), 2);
  EXPECT_EQ(array[1].AsString(), "secret");

  // The dictionary itself reaches the handler untouched, with "P4" still in it.
  request.Insert("M", QM_TAny("Request"));
  client.RPC(request, reply);
  EXPECT_TRUE(QM_DYNAMIC_CAST(QM_TDict, reply) == request);

  // Without "M" the server cannot tell which method is meant and answers with an error frame.
  QM_TDict nameless;
  nameless.Insert("P1", QM_TAny(1));
  EXPECT_THROW(client.RPC(nameless, reply), QM_EException);
}

TEST_F(StandInServer, AnErrorReplyArrivesAsTheExceptionTheServiceRaised) {
  // Makes the class known before the error reply has to be turned back into it.
  TestRemoteException::QM_ClassObject();
  Connect();
  try {
    client.RPC("Typed");
    FAIL();
  } catch (const TestRemoteException& exception) {
    EXPECT_EQ(exception.QM_Message(), "typed failure");
  }
  try {
    // The catch below names the root class, because this test registers no class of that name and
    // relies on the text alone.
    client.RPC("Fail", QM_TAny("QM_ENotRegisteredAnywhere"), QM_TAny("plain failure"));
    FAIL();
  } catch (const QM_EException& exception) {
    EXPECT_EQ(exception.QM_Message(), "plain failure");
  }
  EXPECT_THROW(client.RPC("NoSuchMethod"), QM_EException);
  // The connection stays usable after error replies.
  EXPECT_EQ(client.RPC("Echo", QM_TAny("still here")).AsString(), "still here");
  // The failed calls and the unknown method are listed too, since the server logs a call before it
  // looks for the handler.
  EXPECT_EQ(server.CallLog(), (std::vector<std::string>{"Echo.Typed", "Echo.Fail", "Echo.NoSuchMethod", "Echo.Echo"}));
}

TEST_F(StandInServer, AnUnknownServiceRefusesTheConnection) {
  EXPECT_THROW(client.Connect(QM_TString(server.Address()), QM_TString("NoSuchService"), 0, 0), QM_EException);
  EXPECT_FALSE(client.IsConnected());
}

TEST_F(StandInServer, ADroppedCallFailsAndTheNextCallConnectsAgain) {
  // This just stores the address; the first RPC below opens the connection.
  client.SetConnectionAddress(QM_TString(server.Address()), QM_TString("Echo"), 0, 0);
  EXPECT_FALSE(client.IsConnected());
  EXPECT_EQ(client.RPC("Echo", QM_TAny(1)).AsInteger(), 1);
  EXPECT_THROW(client.RPC("Drop"), QM_EException);
  EXPECT_FALSE(client.IsConnected());
  EXPECT_EQ(client.RPC("Echo", QM_TAny(2)).AsInteger(), 2);
}

TEST_F(StandInServer, ACallThatOutlastsItsLimitFailsOnTheLimitBeforeTheAnswer) {
  Connect();
  // The second number is the limit that the call runs into, as the expected message shows.
  client.SetTimeouts(2000, 200);
  const auto start = Clock::now();
  // The answer is held until the call has failed.
  try {
    client.RPC("Hold");
    FAIL() << "answered";
  } catch (const QM_EException& exception) {
    EXPECT_NE(exception.QM_Message().str().find("within 200 ms"), std::string::npos) << exception.QM_Message().str();
  }
  // There is no upper bound, because a busy machine may report the failure late.
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(200));
}

// Waiting for the handler ensures that the request has been sent and that the client's call is
// under way when its socket closes.
TEST_F(StandInServer, ClosingTheSocketFromAnotherThreadEndsAWaitingCall) {
  Connect();
  // Closes once the server has the call; its answer is held until the call has failed.
  std::thread closer([this] {
    WaitUntilHeld();
    client.Socket().Close();
  });
  try {
    client.RPC("Hold");
    // FAIL would return from the test with the thread still joinable, and destroying such a
    // std::thread ends the process.
    ADD_FAILURE() << "answered";
  } catch (const QM_EException& exception) {
    // A message without "within" shows that the close ended the call, not the 30 second limit.
    EXPECT_EQ(exception.QM_Message().str().find("within"), std::string::npos) << exception.QM_Message().str();
  }
  closer.join();
  EXPECT_FALSE(client.IsConnected());
}

TEST_F(StandInServer, SessionStateBelongsToOneConnection) {
  Connect();
  client.RPC("Remember", QM_TAny("mine"));
  EXPECT_EQ(client.RPC("Recall").AsString(), "mine");
  // A second client gets a connection of its own on the server, and with it a session that starts
  // empty.
  QMM_TClient other;
  other.Connect(QM_TString(server.Address()), QM_TString("Echo"), 0, 0);
  EXPECT_TRUE(other.RPC("Recall").IsEmpty());
}

// The raw socket stays open to the end of the test, so the later clients are served while it still
// exists.
TEST_F(StandInServer, TheConnectionTestTextIsIgnoredAndServingGoesOn) {
  boost::asio::io_context io;
  boost::asio::ip::tcp::socket socket(io);
  socket.connect({boost::asio::ip::address_v4::loopback(), server.Port()});
  boost::asio::write(socket, boost::asio::buffer(std::string("ConnectionTest")));
  QMM_TClient tester;
  tester.SetConnectionAttempts(2);
  tester.Connect(QM_TString("127.0.0.1"), server.Port());
  EXPECT_TRUE(tester.IsConnected());
  Connect();
  EXPECT_TRUE(client.RPC("Echo", QM_TAny(true)).AsBool());
}

TEST_F(StandInServer, TheDefaultPortStandsForPortZero) {
  const unsigned short saved = QMM_TClient::DefaultPort();
  QMM_TClient::SetDefaultPort(server.Port());
  // The address text carries no port, so the connection depends on the default that was just set.
  client.Connect(QM_TString("127.0.0.1"), QM_TString("Echo"), 0, 0);
  QMM_TClient::SetDefaultPort(saved);
  EXPECT_TRUE(client.IsConnected());
}

TEST_F(StandInServer, AStoppedServerRefusesConnectionsClearly) {
  Connect();
  // Taken before Stop, which resets the port to 0 and would spoil the address.
  const std::string address = server.Address();
  server.Stop();
  EXPECT_FALSE(server.IsRunning());
  EXPECT_THROW(client.RPC("Echo"), QM_EException);
  QMM_TClient late;
  try {
    late.Connect(QM_TString(address), QM_TString("Echo"), 0, 0);
    FAIL() << "connected";
  } catch (const QM_EException& exception) {
    // Refused at once rather than left to run out its limit.
    EXPECT_EQ(exception.QM_Message().str().find("within"), std::string::npos) << exception.QM_Message().str();
  }
}

TEST_F(StandInServer, SettingsAreKeptForTheHandlers) {
  server.SetSetting("Echo.Greeting", QM_TAny("hello"));
  EXPECT_EQ(server.Setting("Echo.Greeting").AsString(), "hello");
  EXPECT_TRUE(server.Setting("missing").IsEmpty());
}

} // namespace

TEST_F(StandInServer, APeerThatAnnouncesAnythingButAShortGreetingFirstIsClosedUnread) {
  // Each case breaks one half of the server's check: the first has the wrong type, the second has
  // the right type but a length above the 4096 bytes allowed for a greeting.
  const struct {
    const char* what;
    QMM_Protocol::FrameType type;
    std::uint32_t length;
  } cases[] = {{"a call", QMM_Protocol::kCall, QMM_Protocol::kMaxPayload},
               {"a long greeting", QMM_Protocol::kHello, QMM_Protocol::kMaxPayload}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    boost::asio::io_context io;
    boost::asio::ip::tcp::socket socket(io);
    socket.connect({boost::asio::ip::address_v4::loopback(), server.Port()});
    QMM_Protocol::FrameHeader header;
    header.type = c.type;
    header.length = c.length;
    // Nothing follows the header. The server has then read all that was sent, so its close arrives
    // as an orderly end of stream and not as a reset.
    boost::asio::write(socket, boost::asio::buffer(QMM_Protocol::EncodeHeader(header)));
    // The server closes the connection instead of waiting for 16 MiB it would hold.
    const timeval limit{5, 0};
    setsockopt(socket.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    char byte;
    boost::system::error_code error;
    socket.read_some(boost::asio::buffer(&byte, 1), error);
    EXPECT_EQ(error, boost::asio::error::eof) << error.message();
  }
  Connect();
  EXPECT_TRUE(client.RPC("Echo", QM_TAny(true)).AsBool());
}

TEST_F(StandInServer, WhatAConnectionHoldsGrowsWithTheBytesThatArrivedNotWithTheAnnouncedLength) {
  // Greeted peers that each announce a call of the largest size and send ten bytes of it.
  constexpr std::size_t kPeers = 64;
  boost::asio::io_context io;
  std::vector<boost::asio::ip::tcp::socket> peers;
  for (std::size_t i = 0; i < kPeers; ++i) {
    // The reference is good until the next emplace_back, which may move the sockets; it is used
    // within one round of the loop.
    auto& socket = peers.emplace_back(io);
    socket.connect({boost::asio::ip::address_v4::loopback(), server.Port()});
    QM_TMemoryStream greeting;
    {
      QM_TDataStream stream(greeting);
      stream.PackUnsigned(QMM_Protocol::kVersion);
      stream.PackString("Echo");
    }
    QMM_Protocol::FrameHeader header;
    header.type = QMM_Protocol::kHello;
    header.length = static_cast<std::uint32_t>(greeting.Size());
    boost::asio::write(socket, boost::asio::buffer(QMM_Protocol::EncodeHeader(header)));
    boost::asio::write(socket, boost::asio::buffer(greeting.Bytes()));
    // Takes the greeting's reply off the socket whole; the decoded header tells how many bytes
    // follow it.
    std::array<unsigned char, QMM_Protocol::kHeaderSize> head{};
    boost::asio::read(socket, boost::asio::buffer(head));
    std::vector<unsigned char> reply(QMM_Protocol::DecodeHeader(head.data()).length);
    boost::asio::read(socket, boost::asio::buffer(reply));
    header.type = QMM_Protocol::kCall;
    header.callNumber = 1;
    header.length = QMM_Protocol::kMaxPayload;
    boost::asio::write(socket, boost::asio::buffer(QMM_Protocol::EncodeHeader(header)));
    boost::asio::write(socket, boost::asio::buffer(std::string(10, 'x')));
  }
  const auto deadline = Clock::now() + std::chrono::minutes(10);
  while (server.BufferedBytes() < kPeers * 10 && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The count is of buffer capacity, not of bytes received: a first piece reserves 64 KiB as soon
  // as the call's header is read. The upper limit below comes to 64 x 128 KiB = 8 MiB, against 1
  // GiB announced.
  ASSERT_GE(server.BufferedBytes(), kPeers * 10);
  // Announced: 64 x 16 MiB. Held: at most a read piece each.
  EXPECT_LE(server.BufferedBytes(), kPeers * 128 * 1024);
  peers.clear();

  // A call longer than many read pieces still arrives whole, and nothing stays held.
  Connect();
  // 3 MiB and 7 bytes make 48 pieces of 64 KiB and a rest, so the text spans many reads.
  const std::string large(3 * 1024 * 1024 + 7, 'q');
  EXPECT_EQ(client.RPC("Echo", QM_TAny(QM_TString(large))).AsString(), large);
  EXPECT_EQ(client.RPC("Echo", QM_TAny(true)).AsBool(), true);
  // The server frees a call's payload before it writes the answer, so the large buffer is gone by
  // the time the client has its reply.
  EXPECT_LE(server.BufferedBytes(), 128u * 1024);
}

TEST_F(StandInServer, KeepsAcceptingAfterRunningOutOfDescriptors) {
  // Room for exactly one more descriptor: the client's socket takes it, so the server's accept
  // of that connection fails for want of one.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  // dup answers the lowest free descriptor number, and the limit bounds the number, not the count.
  // If it answers 9, a limit of 10 lets the next socket take 9 and leaves nothing for the accept.
  const int lowest = dup(0);
  ASSERT_GE(lowest, 0);
  close(lowest);
  rlimit tight = saved;
  tight.rlim_cur = static_cast<rlim_t>(lowest) + 1;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
  const int starved = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(server.Port());
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The kernel completes the connection from the listen queue, so connect succeeds although the
  // server has not accepted it.
  const bool connected = starved >= 0 && connect(starved, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  // Spans several of the server's 100 ms pauses, so the accept has time to fail and be tried
  // again.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // Restored before the first assertion that could leave the test, so that later tests do not
  // inherit the tight limit.
  setrlimit(RLIMIT_NOFILE, &saved);
  ASSERT_TRUE(connected);
  // Succeeds only if the server went back to accepting after its failure.
  Connect();
  EXPECT_TRUE(client.RPC("Echo", QM_TAny(true)).AsBool());
  close(starved);
}
