// The socket's waits that another party can make long: a name server that never answers, a
// peer that never speaks. Each is bounded by its limit or ended by the thread's abort flag.
#include "QMTypes/QMTypes.h"
#include "QMTypes/Tests/HangingHostLookUp.h"
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {

namespace asio = boost::asio;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

TEST(QMSocketWaits, ANameNeverAnsweredFailsOnTheLimitAndCallersShareOneLookUp) {
  HangingHostLookUp lookUp;
  for (int attempt = 0; attempt < 2; ++attempt) {
    QM_TSocket socket;
    const auto start = Clock::now();
    try {
      socket.Connect("first.never-answers.test", 8088, 300);
      FAIL() << "connected";
    } catch (const QM_EException& exception) {
      EXPECT_NE(exception.QM_Message().str().find("within 300 ms"), std::string::npos) << exception.QM_Message().str();
    }
    // The look-up never ends by itself: the call came back on its limit, and not before it.
    EXPECT_GE(Clock::now() - start, 300ms);
  }
  EXPECT_EQ(lookUp.Calls(), 1) << "the second caller started a look-up of its own";
}

// A text that is no host name, a URL with its password say, never reaches the name server, and
// the failure does not repeat it.
TEST(QMSocketWaits, ATextThatIsNoHostNameIsNeverLookedUp) {
  HangingHostLookUp lookUp;
  for (const char* text : {"smb://ann:Sekr1t@host", "ann:Sekr1t@host", "host/share", "two words", "h\xc3\xb6st", ""}) {
    SCOPED_TRACE(text);
    QM_TSocket socket;
    try {
      socket.Connect(text, 8088, 300);
      ADD_FAILURE() << "connected";
    } catch (const QM_EException& exception) {
      EXPECT_EQ(exception.QM_Message().str().find("Sekr1t"), std::string::npos) << exception.QM_Message().str();
    }
  }
  EXPECT_EQ(lookUp.Calls(), 0);
}

TEST(QMSocketWaits, TheThreadsAbortFlagEndsALookUpAndAReadThatWait) {
  HangingHostLookUp lookUp;
  asio::io_context io;
  // Takes the connection (the kernel completes it) and never sends a byte.
  asio::ip::tcp::acceptor silent(io, asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), 0));
  const unsigned short port = silent.local_endpoint().port();
  // Limits of a day: a wait that ends at all was ended by the flag.
  constexpr unsigned kDay = 24 * 60 * 60 * 1000;
  struct Case {
    const char* what;
    std::function<void(QM_TSocket&)> prepare;
    std::function<void(QM_TSocket&)> wait;
    // The wait is under way.
    std::function<bool()> waiting;
  };
  const Case cases[] = {
      {"look-up", [](QM_TSocket&) {},
       [](QM_TSocket& socket) { socket.Connect("second.never-answers.test", 8088, kDay); },
       [&lookUp] { return lookUp.Calls() > 0; }},
      {"read",
       [port](QM_TSocket& socket) {
         socket.Connect("127.0.0.1", port, kDay);
         socket.SetTimeout(kDay);
       },
       [](QM_TSocket& socket) {
         char byte = 0;
         socket.Read(&byte, 1);
       },
       [] { return true; }},
  };
  for (const Case& c : cases) {
    std::atomic<bool> abort{false};
    std::atomic<bool> raised{false};
    std::atomic<bool> waiting{false};
    std::atomic<bool> finished{false};
    std::thread worker([&] {
      QM_TSocket::SetAbortFlagOfThread(&abort);
      QM_TSocket socket;
      try {
        c.prepare(socket);
        waiting = true;
        c.wait(socket);
      } catch (const QM_EException&) {
        raised = true;
      }
      finished = true;
    });
    while (!finished && !(waiting && c.waiting()))
      std::this_thread::yield();
    abort = true;
    worker.join();
    EXPECT_TRUE(waiting) << c.what << ": failed before its wait";
    EXPECT_TRUE(raised) << c.what;
  }
}

} // namespace
