#include "EventPostLib/Private/Source/EventBrokerListener.h"

#include "EventPostLib/EventBrokerClient.h"
#include "EventPostLib/Tests/EventRecorder.h"
#include "Tools/WorkflowServerStandIn/Services/EventBrokerService.h"

#include "QMTypes/QM_TDataStream.h"
#include "QMTypes/QM_TMemoryStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using eventpostlib::EventBrokerListener;
using namespace EventPostLibTests;
namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {

std::vector<std::string> Names(std::initializer_list<std::string> first, int from, int to) {
  std::vector<std::string> names(first);
  for (int i = from; i <= to; ++i)
    names.push_back("e" + std::to_string(i));
  return names;
}

tcp::resolver::results_type Endpoints(const std::vector<unsigned short>& ports) {
  std::vector<tcp::endpoint> endpoints;
  for (unsigned short port : ports)
    endpoints.emplace_back(asio::ip::address_v4::loopback(), port);
  return tcp::resolver::results_type::create(endpoints.begin(), endpoints.end(), "127.0.0.1", "");
}

// A loopback port on which nothing listens.
unsigned short ClosedPort() {
  asio::io_context io;
  tcp::acceptor acceptor(io, tcp::endpoint(asio::ip::address_v4::loopback(), 0));
  return acceptor.local_endpoint().port();
}

// An event whose serialized form is exactly the given number of bytes.
QM_TDict EventOfSize(std::size_t size, int number) {
  auto serializedSize = [](const QM_TDict& event) {
    QM_TMemoryStream bytes;
    QM_TDataStream(bytes) << event;
    return bytes.Size();
  };
  QM_TDict event = Numbered(number);
  event.Insert("Pad", QM_TAny(""));
  const std::size_t base = serializedSize(event);
  event.Insert("Pad", QM_TAny(std::string(size - base, 'x').c_str()));
  EXPECT_EQ(serializedSize(event), size);
  return event;
}

class EventBrokerListenerTest : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(__QM_INITIALIZATION_FUNCTION_EventPostLib__());
    listener.AddEventHandler(&recorder);
  }
  void TearDown() override { recorder.Release(); }

  // Connected to the broker, with the handler holding the delivery of ConnectionEstablished so
  // that the broker's events queue up behind it.
  void ConnectHeld() {
    recorder.HoldFirstDelivery();
    listener.Connect(Endpoints({broker.Port()}));
    ASSERT_TRUE(recorder.WaitUntilHeld());
  }
  void ExpectQueued(std::size_t count) {
    EXPECT_TRUE(WaitUntil([&] { return listener.QueuedEvents() == count; }))
        << listener.QueuedEvents() << " queued";
  }

  EventRecorder recorder;
  StandIn::EventBrokerEndpoint broker;
  asio::io_context io;
  EventBrokerListener listener{io};
};

} // namespace

TEST_F(EventBrokerListenerTest, IsClosedWithNoPortBeforeAnyConnection) {
  EXPECT_FALSE(listener.IsConnected());
  EXPECT_EQ(listener.LocalPort(), 0);
  EXPECT_EQ(listener.BufferSize(), 1024u);
}

TEST_F(EventBrokerListenerTest, DeliversTheConfirmationThenTheBrokersEventsInOrder) {
  listener.Connect(Endpoints({broker.Port()}));
  ASSERT_TRUE(recorder.WaitFor("Established"));
  EXPECT_TRUE(listener.IsConnected());
  ASSERT_TRUE(broker.WaitForStreams(1));
  EXPECT_EQ(listener.LocalPort(), broker.StreamClientPort(0));
  broker.SendEvents(NumberedEvents(1, 3));
  ASSERT_TRUE(recorder.WaitFor("e3"));
  listener.Disconnect();
  EXPECT_EQ(recorder.Names(), Names({"Established"}, 1, 3));
  EXPECT_FALSE(listener.IsConnected());
}

struct ThresholdCase {
  int queued;
  std::string last;  // the last delivery to wait for
  bool emptyDelivered;
  bool purged;
};

class QueueThresholds : public EventBrokerListenerTest,
                        public testing::WithParamInterface<ThresholdCase> {};

// One event of each queue is an empty dictionary: taken singly it is not delivered, in a batch
// it is, which tells the two ways apart.
TEST_P(QueueThresholds, DeliverSinglyInBatchesOrPurgeByQueueLength) {
  const ThresholdCase& c = GetParam();
  ConnectHeld();
  std::vector<QM_TDict> events = NumberedEvents(1, c.queued);
  events[40] = QM_TDict();
  broker.SendEvents(events);
  ExpectQueued(c.queued);
  recorder.Release();
  ASSERT_TRUE(recorder.WaitFor(c.last));
  listener.Disconnect();

  std::vector<std::string> expected{"Established"};
  if (c.purged) {
    expected.push_back("Purged");
  } else {
    for (int i = 1; i <= c.queued; ++i) {
      if (i != 41)
        expected.push_back("e" + std::to_string(i));
      else if (c.emptyDelivered)
        expected.push_back("empty");
    }
  }
  EXPECT_EQ(recorder.Names(), expected);
  EXPECT_EQ(listener.QueuedEvents(), 0u);
}

INSTANTIATE_TEST_SUITE_P(EventBrokerListener, QueueThresholds,
                         testing::Values(ThresholdCase{128, "e128", false, false},
                                         ThresholdCase{129, "e129", true, false},
                                         ThresholdCase{4096, "e4096", true, false},
                                         ThresholdCase{4097, "Purged", false, true}));

TEST_F(EventBrokerListenerTest, ConnectionLostOvertakesEventsStillQueued) {
  ConnectHeld();
  broker.SendEvents(NumberedEvents(1, 10));
  ExpectQueued(10);
  broker.SendHeader(0xFFFFFFFFu);
  ExpectQueued(11);
  recorder.Release();
  ASSERT_TRUE(recorder.WaitFor("e10"));
  listener.Disconnect();
  EXPECT_EQ(recorder.Names(), Names({"Established", "Lost"}, 1, 10));
}

struct BadFrameCase {
  const char* what;
  std::string bytes;
};

class BadFrames : public EventBrokerListenerTest, public testing::WithParamInterface<BadFrameCase> {};

TEST_P(BadFrames, EndTheStreamWithConnectionLostAndNoLargeBuffer) {
  listener.Connect(Endpoints({broker.Port()}));
  ASSERT_TRUE(recorder.WaitFor("Established"));
  broker.SendEvent(Numbered(1));
  ASSERT_TRUE(recorder.WaitFor("e1"));
  broker.SendBytes(GetParam().bytes);
  ASSERT_TRUE(recorder.WaitFor("Lost"));
  // Reading has stopped: a later frame is never delivered.
  broker.SendEvent(Numbered(2));
  ASSERT_TRUE(WaitUntil([&] { return io.stopped(); }));
  listener.Disconnect();
  EXPECT_EQ(recorder.Names(), (std::vector<std::string>{"Established", "e1", "Lost"}));
  EXPECT_EQ(listener.BufferSize(), 1024u);
}

namespace {
std::string Header(std::uint64_t length) {
  return {static_cast<char>(length >> 24), static_cast<char>(length >> 16),
          static_cast<char>(length >> 8), static_cast<char>(length)};
}
} // namespace

INSTANTIATE_TEST_SUITE_P(
    EventBrokerListener, BadFrames,
    testing::Values(BadFrameCase{"just above the limit", Header(EventBrokerListener::kMaxBodyLength + 1)},
                    BadFrameCase{"absurd length", Header(0xFFFFFFFFu)},
                    BadFrameCase{"not a dictionary", Header(5) + "hello"},
                    BadFrameCase{"empty body", Header(0)}),
    [](const testing::TestParamInfo<BadFrameCase>& info) {
      std::string name = info.param.what;
      for (char& c : name)
        if (c == ' ')
          c = '_';
      return name;
    });

TEST_F(EventBrokerListenerTest, PeerClosingTheStreamEndsReadingWithoutAnEvent) {
  listener.Connect(Endpoints({broker.Port()}));
  ASSERT_TRUE(recorder.WaitFor("Established"));
  broker.SendEvents(NumberedEvents(1, 2));
  broker.CloseStreams();
  // The I/O thread runs out of work once reading has ended.
  ASSERT_TRUE(WaitUntil([&] { return io.stopped(); }));
  ASSERT_TRUE(recorder.WaitFor("e2"));
  listener.Disconnect();
  EXPECT_EQ(recorder.Names(), Names({"Established"}, 1, 2));
}

TEST_F(EventBrokerListenerTest, ABadGreetingIsAnUnreachableEndpoint) {
  broker.SetGreeting("NO");
  listener.Connect(Endpoints({broker.Port()}));
  ASSERT_TRUE(recorder.WaitFor("Lost"));
  ASSERT_TRUE(WaitUntil([&] { return io.stopped(); }));
  listener.Disconnect();
  EXPECT_EQ(recorder.Names(), std::vector<std::string>{"Lost"});
}

TEST_F(EventBrokerListenerTest, TriesTheNextEndpointAfterABadGreetingOrARefusal) {
  StandIn::EventBrokerEndpoint badBroker;
  badBroker.SetGreeting("HI");
  listener.Connect(Endpoints({ClosedPort(), badBroker.Port(), broker.Port()}));
  ASSERT_TRUE(recorder.WaitFor("Established"));
  broker.SendEvent(Numbered(1));
  ASSERT_TRUE(recorder.WaitFor("e1"));
  listener.Disconnect();
  EXPECT_EQ(badBroker.Streams(), 1u);
  EXPECT_EQ(recorder.Names(), Names({"Established"}, 1, 1));
}

TEST_F(EventBrokerListenerTest, DisconnectWhileAwaitingTheGreetingTriesNoFurtherEndpoint) {
  StandIn::EventBrokerEndpoint silentBroker;
  silentBroker.SetGreeting("");
  listener.Connect(Endpoints({silentBroker.Port(), broker.Port()}));
  ASSERT_TRUE(silentBroker.WaitForStreams(1));
  listener.Disconnect();
  EXPECT_EQ(broker.Streams(), 0u);
  EXPECT_FALSE(listener.IsConnected());
  EXPECT_TRUE(recorder.Names().empty());
}

// Output is captured only while nothing is asserted, so that a failure's message is not lost.
TEST_F(EventBrokerListenerTest, GrowsTheReadBufferToTheLargestBodyAndSaysSo) {
  listener.Connect(Endpoints({broker.Port()}));
  ASSERT_TRUE(recorder.WaitFor("Established"));
  const std::vector<QM_TDict> events{EventOfSize(1025, 1), EventOfSize(1040, 2),
                                     EventOfSize(1041, 3)};
  testing::internal::CaptureStdout();
  broker.SendEvents(events);
  const bool delivered = recorder.WaitFor("e3");
  listener.Disconnect();
  const std::string output = testing::internal::GetCapturedStdout();
  ASSERT_TRUE(delivered);
  EXPECT_EQ(output, "Increasing buf size 1024 -> 1025 (1040)\n"
                    "Increasing buf size 1040 -> 1041 (1056)\n");
  EXPECT_EQ(listener.BufferSize(), 1056u);
  EXPECT_EQ(recorder.Names(), Names({"Established"}, 1, 3));
}

TEST_F(EventBrokerListenerTest, IncreaseReadBufferRoundsUpToSixteenBytes) {
  testing::internal::CaptureStdout();
  const unsigned char* grown = listener.IncreaseReadBuffer(5000, false);
  const std::uint64_t rounded = listener.BufferSize();
  listener.IncreaseReadBuffer(6000, true);
  const std::string output = testing::internal::GetCapturedStdout();
  EXPECT_NE(grown, nullptr);
  EXPECT_EQ(rounded, 5008u);
  EXPECT_EQ(output, "Increasing buf size 5008 -> 6000 (6000)\n");
  EXPECT_EQ(listener.BufferSize(), 6000u);
}

TEST_F(EventBrokerListenerTest, RegistersAHandlerOnceAndRefusesToRemoveAStranger) {
  listener.AddEventHandler(&recorder);
  EventRecorder second;
  listener.AddEventHandler(&second);
  listener.BroadcastEvent(Numbered(1));
  EXPECT_EQ(recorder.Names(), std::vector<std::string>{"e1"});
  EXPECT_EQ(second.Names(), std::vector<std::string>{"e1"});
  listener.RemoveEventHandler(&second);
  EXPECT_THROW(listener.RemoveEventHandler(&second), eventpostlib::HandlerDoesntExistException);
  listener.BroadcastEvent(Numbered(2));
  EXPECT_EQ(second.Names(), std::vector<std::string>{"e1"});
}

TEST_F(EventBrokerListenerTest, AnEventWhoseHandlerThrowsInABatchIsDeliveredOnceAndSkipsLaterHandlers) {
  EventRecorder second;
  listener.AddEventHandler(&second);
  recorder.ThrowOn("e5");
  ConnectHeld();
  broker.SendEvents(NumberedEvents(1, 140));
  ExpectQueued(140);
  recorder.Release();
  ASSERT_TRUE(second.WaitFor("e140"));
  listener.Disconnect();
  EXPECT_EQ(recorder.Names(), Names({"Established"}, 1, 140));
  std::vector<std::string> withoutFifth = Names({"Established"}, 1, 140);
  withoutFifth.erase(withoutFifth.begin() + 5);
  EXPECT_EQ(second.Names(), withoutFifth);
}

TEST_F(EventBrokerListenerTest, AHandlerThatThrowsOnASingleEventLosesOnlyThatEvent) {
  recorder.ThrowOn("e1");
  listener.Connect(Endpoints({broker.Port()}));
  ASSERT_TRUE(recorder.WaitFor("Established"));
  broker.SendEvents(NumberedEvents(1, 2));
  ASSERT_TRUE(recorder.WaitFor("e2"));
  listener.Disconnect();
  EXPECT_EQ(recorder.Names(), Names({"Established"}, 1, 2));
}

TEST_F(EventBrokerListenerTest, ABrokerThatNeverGreetsIsUnreachableAfterTheGreetingTime) {
  StandIn::EventBrokerEndpoint silentBroker;
  silentBroker.SetGreeting("");
  listener.SetGreetingTimeout(std::chrono::milliseconds(200));
  // The silent one is given up and the next endpoint tried; with none left the stream is lost.
  listener.Connect(Endpoints({silentBroker.Port(), broker.Port()}));
  ASSERT_TRUE(recorder.WaitFor("Established"));
  broker.SendEvent(Numbered(1));
  ASSERT_TRUE(recorder.WaitFor("e1"));
  listener.Disconnect();
  EXPECT_EQ(recorder.Names(), Names({"Established"}, 1, 1));

  EventRecorder alone;
  asio::io_context otherIo;
  EventBrokerListener lonely(otherIo);
  lonely.AddEventHandler(&alone);
  lonely.SetGreetingTimeout(std::chrono::milliseconds(200));
  lonely.Connect(Endpoints({silentBroker.Port()}));
  ASSERT_TRUE(alone.WaitFor("Lost"));
  lonely.Disconnect();
  EXPECT_EQ(alone.Names(), std::vector<std::string>{"Lost"});
}

TEST_F(EventBrokerListenerTest, AFrameCutShortIsALostConnection) {
  const std::string body = [] {
    QM_TMemoryStream bytes;
    QM_TDataStream(bytes) << Numbered(2);
    const std::vector<unsigned char> packed = bytes.Bytes();
    return std::string(packed.begin(), packed.end());
  }();
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"half a header", std::string("\0\0", 2)},
      {"a header alone", Header(body.size())},
      {"half a body", Header(body.size()) + body.substr(0, body.size() / 2)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StandIn::EventBrokerEndpoint cutting;
    EventRecorder seen;
    asio::io_context cutIo;
    EventBrokerListener cut(cutIo);
    cut.AddEventHandler(&seen);
    cut.Connect(Endpoints({cutting.Port()}));
    ASSERT_TRUE(seen.WaitFor("Established"));
    cutting.SendEvent(Numbered(1));
    // The loss enters the queue at its head: e1 is delivered first so that the order shows.
    ASSERT_TRUE(seen.WaitFor("e1"));
    cutting.SendBytes(c.bytes);
    cutting.CloseStreams();
    ASSERT_TRUE(seen.WaitFor("Lost"));
    cut.Disconnect();
    EXPECT_EQ(seen.Names(), (std::vector<std::string>{"Established", "e1", "Lost"}));
  }
}

namespace {

// The timer of the local end of a loopback connection as /proc/net/tcp shows it: 2 while a
// keep-alive probe is due, 0 with no timer; -1 when the connection is not listed.
int TcpTimerOfLocalPort(unsigned short port) {
  std::ifstream table("/proc/net/tcp");
  std::string line;
  std::getline(table, line);
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, state, queues, timer;
    fields >> slot >> local >> remote >> state >> queues >> timer;
    if (state != "01" || std::stoul(local.substr(local.find(':') + 1), nullptr, 16) != port)
      continue;
    return std::stoi(timer.substr(0, timer.find(':')), nullptr, 16);
  }
  return -1;
}

} // namespace

TEST_F(EventBrokerListenerTest, TheStreamProbesASilentPeerWithKeepAlive) {
  listener.Connect(Endpoints({broker.Port()}));
  ASSERT_TRUE(recorder.WaitFor("Established"));
  const unsigned short port = listener.LocalPort();
  EXPECT_EQ(TcpTimerOfLocalPort(port), 2);
  listener.Disconnect();
}

TEST_F(EventBrokerListenerTest, DisconnectStopsDeliveryAndDropsWhatIsQueued) {
  ConnectHeld();
  broker.SendEvents(NumberedEvents(1, 3000));
  ExpectQueued(3000);
  // The delivery under way ends (the handler is let go once the disconnect has closed the
  // stream), then nothing more is delivered.
  std::thread release([&] {
    WaitUntil([&] { return !listener.IsConnected(); });
    recorder.Release();
  });
  listener.Disconnect();
  release.join();
  EXPECT_LT(recorder.Names().size(), 100u);
  EXPECT_EQ(recorder.Names().front(), "Established");
  EXPECT_EQ(listener.QueuedEvents(), 0u);
}

TEST_F(EventBrokerListenerTest, AQueueThatPassesItsSizeIsDiscardedForEventBufferPurged) {
  // Ten events of 1000 bytes (and eight entries) fit; one of 8000 more does not.
  listener.SetMaxQueuedBytes(20000);
  ConnectHeld();
  std::vector<QM_TDict> events;
  for (int i = 1; i <= 10; ++i)
    events.push_back(EventOfSize(1000, i));
  broker.SendEvents(events);
  ExpectQueued(10);
  broker.SendEvent(EventOfSize(8000, 11));
  ExpectQueued(2);
  recorder.Release();
  ASSERT_TRUE(recorder.WaitFor("e11"));
  listener.Disconnect();
  EXPECT_EQ(recorder.Names(), (std::vector<std::string>{"Established", "Purged", "e11"}));
}

TEST_F(EventBrokerListenerTest, AnEventOfMoreEntriesThanAnEventHoldsIsARefusedFrame) {
  // Lists and dictionaries of absent values: one byte each, but an object each once read. The
  // count alone refuses them, before any entry is built.
  const std::size_t count = EventBrokerListener::kMaxEventEntries + 1;
  const std::string list = std::string("o\x08QM_TList") + "c" + Header(count) + std::string(count, 'n');
  std::string dict = std::string("o\x08QM_TDict") + "c" + Header(count);
  dict.append(count, 'n');
  const struct {
    const char* what;
    std::string body;
  } cases[] = {
      {"a list", std::string("o\x08QM_TDict") + "c" + Header(1) + "s" + Header(1) + "L" + list},
      {"a dictionary", dict},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StandIn::EventBrokerEndpoint sender;
    EventRecorder seen;
    asio::io_context refusingIo;
    EventBrokerListener refusing(refusingIo);
    refusing.AddEventHandler(&seen);
    refusing.Connect(Endpoints({sender.Port()}));
    ASSERT_TRUE(seen.WaitFor("Established"));
    // The body grows the read buffer, which says so.
    testing::internal::CaptureStdout();
    sender.SendBytes(Header(c.body.size()) + c.body);
    const bool lost = seen.WaitFor("Lost");
    refusing.Disconnect();
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(lost);
    EXPECT_EQ(output.rfind("Increasing buf size 1024 -> " + std::to_string(c.body.size()), 0), 0u) << output;
    EXPECT_EQ(seen.Names(), (std::vector<std::string>{"Established", "Lost"}));
  }
}
