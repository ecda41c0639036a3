#include "EventPostLib/Private/Source/EventBrokerListener.h"

#include "EventPostLib/EventBrokerClient.h"
#include "EventPostLib/Tests/EventRecorder.h"
#include "Tools/WorkflowServerStandIn/Services/EventBrokerService.h"

#include "QMTypes/QM_TDataStream.h"
#include "QMTypes/QM_TMemoryStream.h"

#include <gtest/gtest.h>

#include <string>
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

TEST_F(EventBrokerListenerTest, GrowsTheReadBufferToTheLargestBodyAndSaysSo) {
  testing::internal::CaptureStdout();
  listener.Connect(Endpoints({broker.Port()}));
  ASSERT_TRUE(recorder.WaitFor("Established"));
  const std::vector<QM_TDict> events{EventOfSize(1025, 1), EventOfSize(1040, 2),
                                     EventOfSize(1041, 3)};
  broker.SendEvents(events);
  ASSERT_TRUE(recorder.WaitFor("e3"));
  listener.Disconnect();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Increasing buf size 1024 -> 1025 (1040)\n"
            "Increasing buf size 1040 -> 1041 (1056)\n");
  EXPECT_EQ(listener.BufferSize(), 1056u);
  EXPECT_EQ(recorder.Names(), Names({"Established"}, 1, 3));
}

TEST_F(EventBrokerListenerTest, IncreaseReadBufferRoundsUpToSixteenBytes) {
  testing::internal::CaptureStdout();
  EXPECT_NE(listener.IncreaseReadBuffer(5000, false), nullptr);
  EXPECT_EQ(listener.BufferSize(), 5008u);
  listener.IncreaseReadBuffer(6000, true);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Increasing buf size 5008 -> 6000 (6000)\n");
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
