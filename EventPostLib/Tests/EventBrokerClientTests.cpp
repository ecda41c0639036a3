#include "EventPostLib/EventBrokerClient.h"

#include "EventPostLib/Tests/EventRecorder.h"
#include "Tools/WorkflowServerStandIn/Services/EventBrokerService.h"
#include "Tools/WorkflowServerStandIn/WorkflowServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

using eventpostlib::EventBrokerClient;
using eventpostlib::EventBrokerHandler;
using namespace EventPostLibTests;

namespace {

// Sets or unsets "QM_SERVER" for one test and puts the old value back.
class ServerVariable {
public:
  explicit ServerVariable(const char* value) {
    if (const char* old = std::getenv("QM_SERVER"))
      m_old = old;
    Set(value);
  }
  ~ServerVariable() { Set(m_old ? m_old->c_str() : nullptr); }

private:
  static void Set(const char* value) {
    if (value)
      setenv("QM_SERVER", value, 1);
    else
      unsetenv("QM_SERVER");
  }
  std::optional<std::string> m_old;
};

QM_TDict Topic(const char* topic, int number) {
  QM_TDict event = Numbered(number);
  event.Insert("Topic", QM_TAny(topic));
  return event;
}

QM_TDict Filter(const char* topic) {
  QM_TDict filter;
  filter.Insert("Topic", QM_TAny(topic));
  return filter;
}

class EventBrokerClientTest : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(__QM_INITIALIZATION_FUNCTION_EventPostLib__());
    server.Start();
  }
  void TearDown() override { recorder.Release(); }

  StandIn::WorkflowServer server;
  StandIn::EventBrokerEndpoint broker{server};
  EventRecorder recorder;
};

} // namespace

TEST(EventBrokerClient, GetHostTakesTheArgumentElseTheEnvironment) {
  {
    ServerVariable unset(nullptr);
    EXPECT_EQ(EventBrokerClient::GetHost(nullptr), "");
    EXPECT_EQ(EventBrokerClient::GetHost("prepress1"), "prepress1");
  }
  ServerVariable set("prepress2");
  EXPECT_EQ(EventBrokerClient::GetHost(nullptr), "prepress2");
  EXPECT_EQ(EventBrokerClient::GetHost("prepress1"), "prepress1");
  EXPECT_EQ(EventBrokerClient::GetHost(""), "");
}

TEST(EventBrokerClient, SyntheticEventsAreOneEntryDictionariesThatNeverChange) {
  struct Case {
    const QM_TDict& (*accessor)();
    const char* key;
  };
  for (const Case& c : {Case{&EventBrokerHandler::ConnectionEstablished,
                             "eventpostlib.Eventhandler.ConnectionEstablished"},
                        Case{&EventBrokerHandler::ConnectionLostEvent,
                             "eventpostlib.Eventhandler.ConnectionLost"},
                        Case{&EventBrokerHandler::EventBufferPurged,
                             "eventpostlib.Eventhandler.EventBufferPurged"}}) {
    const QM_TDict& event = c.accessor();
    EXPECT_EQ(&event, &c.accessor());
    ASSERT_EQ(event.Entries(), 1u) << c.key;
    EXPECT_EQ(event.KeyAt(0).str(), c.key);
    EXPECT_TRUE(event.ValueAt(0).AsBool());
  }
}

TEST(EventBrokerClient, ExceptionsCarryTheirFixedTexts) {
  EXPECT_STREQ(eventpostlib::CannotConnectException().what(), "cannot connect to server");
  EXPECT_STREQ(eventpostlib::SendEventException().what(), "error while sending event");
  EXPECT_STREQ(eventpostlib::FilterOperationException().what(), "error while adding / removing a filter");
  EXPECT_STREQ(eventpostlib::CannotReadException().what(), "cannot read from server");
  EXPECT_STREQ(eventpostlib::HandlerDoesntExistException().what(), "specified handler does not exist");
  EXPECT_STREQ(QMTypesException("no such service").what(), "no such service");
}

TEST_F(EventBrokerClientTest, ConnectWithoutAServerNameRaisesAndCallsNothing) {
  for (const char* variable : {static_cast<const char*>(nullptr), ""}) {
    ServerVariable environment(variable);
    EventBrokerClient client(EventBrokerClient::Receive);
    EXPECT_THROW(client.Connect(nullptr), eventpostlib::CannotConnectException);
  }
  EXPECT_TRUE(server.CallLog().empty());
  EXPECT_EQ(broker.Streams(), 0u);
}

TEST_F(EventBrokerClientTest, ConnectTakesTheServerFromTheEnvironment) {
  ServerVariable environment(server.Address().c_str());
  EventBrokerClient client(EventBrokerClient::Receive);
  client.AddEventHandler(&recorder);
  client.Connect(nullptr);
  ASSERT_TRUE(recorder.WaitFor("Established"));
  client.Disconnect();
  EXPECT_EQ(server.CallLog(), std::vector<std::string>{"EventBroker.ServerPort"});
}

TEST_F(EventBrokerClientTest, SendOnlyClientsBroadcastAndIgnoreEverythingElse) {
  for (const auto mode : {EventBrokerClient::SendOnly, static_cast<EventBrokerClient::Mode>(2)}) {
    server.ClearCallLog();
    EventBrokerClient client(mode);
    client.Connect(server.Address().c_str());
    client.AddEventHandler(&recorder);
    client.RemoveEventHandler(&recorder);
    client.RemoveEventHandler(&recorder);
    client.AddFilter(Filter("jobs"));
    client.RemoveFilter(Filter("jobs"));
    client.SendEvent(Topic("jobs", 1));
    client.Disconnect();
    EXPECT_EQ(server.CallLog(), std::vector<std::string>{"EventBroker.Broadcast"});
  }
  EXPECT_EQ(broker.Streams(), 0u);
  ASSERT_EQ(broker.Broadcasts().size(), 2u);
  EXPECT_EQ(broker.Broadcasts()[0], Topic("jobs", 1));
}

TEST_F(EventBrokerClientTest, ReceivingClientGetsTheBroadcastsItsFiltersMatch) {
  EventBrokerClient receiver(EventBrokerClient::Receive);
  receiver.AddEventHandler(&recorder);
  receiver.Connect(server.Address().c_str());
  ASSERT_TRUE(recorder.WaitFor("Established"));
  receiver.AddFilter(Filter("jobs"));
  ASSERT_TRUE(broker.WaitForStreams(1));
  EXPECT_EQ(broker.Filters(broker.StreamClientPort(0)), std::vector<QM_TDict>{Filter("jobs")});

  EventBrokerClient sender(EventBrokerClient::SendOnly);
  sender.Connect(server.Address().c_str());
  sender.SendEvent(Topic("mail", 1));
  sender.SendEvent(Topic("jobs", 2));
  ASSERT_TRUE(recorder.WaitFor("e2"));

  receiver.RemoveFilter(Filter("jobs"));
  EXPECT_TRUE(broker.Filters(broker.StreamClientPort(0)).empty());
  receiver.Disconnect();
  sender.Disconnect();
  EXPECT_EQ(recorder.Names(), (std::vector<std::string>{"Established", "e2"}));
  receiver.RemoveEventHandler(&recorder);
  EXPECT_THROW(receiver.RemoveEventHandler(&recorder), eventpostlib::HandlerDoesntExistException);
}

TEST_F(EventBrokerClientTest, RefusedCallsReachTheCallerAsTheirOperationsSay) {
  server.SetSetting("EventBroker.AddFilter.Raise", QM_TAny("QM_EException"));
  server.SetSetting("EventBroker.RemFilter.Raise", QM_TAny("QM_EException"));
  server.SetSetting("EventBroker.Broadcast.Raise", QM_TAny("QM_EException"));
  EventBrokerClient client(EventBrokerClient::Receive);
  client.Connect(server.Address().c_str());
  try {
    client.AddFilter(Filter("jobs"));
    ADD_FAILURE() << "AddFilter did not raise";
  } catch (const QMTypesException& exception) {
    EXPECT_STREQ(exception.what(), "the broker refuses AddFilter");
  }
  try {
    client.RemoveFilter(Filter("jobs"));
    ADD_FAILURE() << "RemoveFilter did not raise";
  } catch (const eventpostlib::FilterOperationException& exception) {
    EXPECT_STREQ(exception.what(), "error while adding / removing a filter");
  }
  EXPECT_THROW(client.SendEvent(Topic("jobs", 1)), eventpostlib::SendEventException);
  client.Disconnect();
}

TEST_F(EventBrokerClientTest, MiddlewareFailuresOfConnectBecomeQMTypesExceptions) {
  // No server listens at the address.
  StandIn::WorkflowServer stopped;
  const unsigned short port = stopped.Start();
  stopped.Stop();
  EventBrokerClient unreachable(EventBrokerClient::Receive);
  EXPECT_THROW(unreachable.Connect(("127.0.0.1:" + std::to_string(port)).c_str()), QMTypesException);

  // A port that is no number.
  server.SetSetting("EventBroker.ServerPort", QM_TAny("eighty"));
  EventBrokerClient client(EventBrokerClient::Receive);
  EXPECT_THROW(client.Connect(server.Address().c_str()), QMTypesException);
  EXPECT_EQ(broker.Streams(), 0u);
}

TEST_F(EventBrokerClientTest, ABrokerStreamThatNeverConfirmsIsReportedAsLost) {
  broker.SetGreeting("NO");
  EventBrokerClient client(EventBrokerClient::Receive);
  client.AddEventHandler(&recorder);
  client.Connect(server.Address().c_str());
  ASSERT_TRUE(recorder.WaitFor("Lost"));
  client.Disconnect();
  EXPECT_EQ(recorder.Names(), std::vector<std::string>{"Lost"});
}
