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

TEST(QMSocketWaits, ANameNeverAnsweredFailsWithinTheLimitAndCallersShareOneLookUp) {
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
    const auto took = Clock::now() - start;
    EXPECT_GE(took, 250ms);
    EXPECT_LT(took, 2s);
  }
  EXPECT_EQ(lookUp.Calls(), 1) << "the second caller started a look-up of its own";
}

TEST(QMSocketWaits, TheThreadsAbortFlagEndsALookUpAndAReadThatWait) {
  HangingHostLookUp lookUp;
  asio::io_context io;
  // Takes the connection (the kernel completes it) and never sends a byte.
  asio::ip::tcp::acceptor silent(io, asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), 0));
  const unsigned short port = silent.local_endpoint().port();
  struct Case {
    const char* what;
    std::function<void(QM_TSocket&)> wait;
  };
  const Case cases[] = {
      {"look-up", [](QM_TSocket& socket) { socket.Connect("second.never-answers.test", 8088, 20000); }},
      {"read",
       [port](QM_TSocket& socket) {
         socket.Connect("127.0.0.1", port, 2000);
         socket.SetTimeout(20000);
         char byte = 0;
         socket.Read(&byte, 1);
       }},
  };
  for (const Case& c : cases) {
    std::atomic<bool> abort{false};
    std::atomic<bool> raised{false};
    std::atomic<bool> waiting{false};
    std::thread worker([&] {
      QM_TSocket::SetAbortFlagOfThread(&abort);
      QM_TSocket socket;
      waiting = true;
      try {
        c.wait(socket);
      } catch (const QM_EException&) {
        raised = true;
      }
    });
    while (!waiting)
      std::this_thread::yield();
    std::this_thread::sleep_for(100ms); // well into the wait
    const auto start = Clock::now();
    abort = true;
    worker.join();
    // The waits would last 20 s: ending within a few is ending on the flag, busy machine or not.
    EXPECT_LT(Clock::now() - start, 5s) << c.what;
    EXPECT_TRUE(raised) << c.what;
  }
}

} // namespace
