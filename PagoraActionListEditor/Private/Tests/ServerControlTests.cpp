#include "Private/Source/ServerControl.h"

#include "PanelKitLib/HalixServerManager.h"
#include "Private/Source/ServerPasswordStore.h"

#include "ProcessorSetupUI/Private/Source/InkBooks.h"
#include "ProcessorSetupUI/Private/Source/SmartNames.h"

#include "Tools/WorkflowServerStandIn/Services/CfsResourceTreeService.h"
#include "Tools/WorkflowServerStandIn/Services/CfsService.h"
#include "Tools/WorkflowServerStandIn/Services/LogonService.h"
#include "Tools/WorkflowServerStandIn/Services/QmcmsService.h"
#include "Tools/WorkflowServerStandIn/WorkflowServer.h"

#include "QMTypes/QMM_TClient.h"
#include "QMTypes/QM_EException.h"
#include "QMTypes/QM_TString.h"
#include "QMTypes/Tests/HangingHostLookUp.h"
#include "Private/Tests/RecordingHostLookUp.h"
#include "VelGenLib/Messages.h"
#include "VelSys/FileSpec.h"
#include "VelSys/FileSpecURL.h"
#include "VelSys/FileTesting.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Preferences.h"
#include "VelSys/Timer.h"

#include <boost/asio.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using boost::asio::ip::tcp;

class MessageCounter : public VelSys::Listener {
public:
  std::vector<unsigned long> messages;

protected:
  bool ListenToMessageSelf(const VelSys::Broadcaster*, unsigned long message,
                           VelSys::BroadcastParameter*) override
  {
    messages.push_back(message);
    return true;
  }
};

// The state at every 'modc'.
class StateRecorder : public VelSys::Listener {
public:
  explicit StateRecorder(const ServerControl& control) : mControl(control) { control.AddListener(this); }
  std::vector<ServerControl::ConnectionState> states;

protected:
  bool ListenToMessageSelf(const VelSys::Broadcaster*, unsigned long message, VelSys::BroadcastParameter*) override
  {
    if (message == VelSys::FourCC("modc"))
      states.push_back(mControl.GetConnectionState());
    return true;
  }

private:
  const ServerControl& mControl;
};

// Turns the main loop's timers, as the program's loop does, until `done`; the limit only ends
// a test that would hang.
bool RunTimersUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 60s)
{
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!done() && std::chrono::steady_clock::now() < until)
    VelSys::TimerQueue::RunFor(0.02);
  return done();
}

void UseFreshSettings(const std::string& server, const std::string& user)
{
  VelSys::Preferences::SetMemoryUserSettingsHandler();
  VelSys::GetUserPreferencesDict()->RemoveSubGroup("ServerPreferences");
  VelSys::PreferencesGroupRef group = VelSys::GetUserPreferencesDict()->GetGroup("ServerPreferences");
  group->SetUni16String("ServerName", VelSys::Uni16StringFromUTF8(server));
  group->SetUni16String("UserName", VelSys::Uni16StringFromUTF8(user));
  ServerPasswordStore::SetStoreForTesting(std::make_unique<SessionSecretStore>());
  Halix::ServerManager::Instance()->SetOrbelleEngineServer("stale");
}

bool Contains(const std::vector<std::string>& log, const std::string& call)
{
  return std::find(log.begin(), log.end(), call) != log.end();
}

// A stand-in with the log-on service and an account for "joe" on the loopback address.
class ServerControlTest : public testing::Test {
protected:
  void SetUp() override
  {
    StandIn::InstallLogonService(server);
    StandIn::InstallCfsService(server);
    StandIn::SetLogonAccount(server, "joe@127.0.0.1", "pass word");
    server.Start();
    UseFreshSettings("127.0.0.1", "joe");
    ServerPasswordStore::Write("pass word");
  }

  // A connection to the stand-in, registered and checked once.
  void Connect(ServerControl& control)
  {
    control.SetServerPort(server.Port());
    control.SetConnectionTimeLimit(2s);
    control.AddListener(&listener);
    control.Initialize();
    control.WaitForCheck();
  }

  StandIn::WorkflowServer server;
  MessageCounter listener;
};

TEST(ServerControlUserName, AddsTheServerUnlessTheUserHoldsAnAtSign)
{
  struct Case {
    const char* user;
    const char* expected;
  };
  for (const Case& c : {Case{"joe", "joe@prepress1"}, Case{"joe@elsewhere", "joe@elsewhere"}}) {
    UseFreshSettings("prepress1", c.user);
    ServerControl control;
    EXPECT_EQ(control.GetUserName(), c.expected);
  }
}

TEST(ServerControlPort, Is8088UnlessSetForTheProcessOrTheConnection)
{
  UseFreshSettings("prepress1", "joe");
  ServerControl control;
  EXPECT_EQ(control.GetServerPort(), 8088);
  const unsigned short saved = QMM_TClient::DefaultPort();
  QMM_TClient::SetDefaultPort(18088);
  const unsigned short followsProcess = control.GetServerPort();
  control.SetServerPort(28088);
  const unsigned short ownPort = control.GetServerPort();
  QMM_TClient::SetDefaultPort(saved);
  EXPECT_EQ(followsProcess, 18088);
  EXPECT_EQ(ownPort, 28088);
}

TEST(ServerControlConnectionTest, AnswersFalseWithoutASocketWhenServerOrUserIsEmpty)
{
  boost::asio::io_context io;
  tcp::acceptor acceptor(io, tcp::endpoint(boost::asio::ip::address_v4::loopback(), 0));
  acceptor.non_blocking(true);
  for (const auto& [server, user] : {std::pair{"", "joe"}, std::pair{"127.0.0.1", ""}}) {
    UseFreshSettings(server, user);
    ServerControl control;
    control.SetServerPort(acceptor.local_endpoint().port());
    EXPECT_FALSE(control.CanTryToLogIn());
    tcp::socket peer(io);
    boost::system::error_code error;
    acceptor.accept(peer, error);
    EXPECT_EQ(error, boost::asio::error::would_block) << "a connection was opened";
  }
}

TEST(ServerControlConnectionTest, FailsOnARefusedPortAndOnAServerThatNeverAnswersTheMiddleware)
{
  boost::asio::io_context io;
  // Accepts TCP (the kernel completes the handshake) but never speaks.
  tcp::acceptor silent(io, tcp::endpoint(boost::asio::ip::address_v4::loopback(), 0));
  unsigned short refused = 0;
  {
    tcp::acceptor closed(io, tcp::endpoint(boost::asio::ip::address_v4::loopback(), 0));
    refused = closed.local_endpoint().port();
  }
  UseFreshSettings("127.0.0.1", "joe");
  ServerControl control;
  control.SetConnectionTimeLimit(300ms);

  control.SetServerPort(refused);
  EXPECT_FALSE(control.CanTryToLogIn());

  control.SetServerPort(silent.local_endpoint().port());
  const auto start = std::chrono::steady_clock::now();
  // The server never answers: the test comes back only by giving up on it, after two
  // middleware attempts that each wait out the limit.
  EXPECT_FALSE(control.CanTryToLogIn());
  EXPECT_GE(std::chrono::steady_clock::now() - start, 500ms);
}

TEST(ServerControlConnectionTest, SendsTheTestTextAloneAndClosesBeforeTheMiddlewareConnects)
{
  boost::asio::io_context io;
  tcp::acceptor acceptor(io, tcp::endpoint(boost::asio::ip::address_v4::loopback(), 0));
  std::string received;
  boost::system::error_code readEnd;
  // Takes the first connection and reads it to its end; the middleware connection that
  // follows waits in the backlog, is never greeted and so fails.
  std::thread peer([&] {
    tcp::socket socket(io);
    acceptor.accept(socket);
    boost::asio::read(socket, boost::asio::dynamic_buffer(received), readEnd);
  });
  UseFreshSettings("127.0.0.1", "joe");
  ServerControl control;
  control.SetServerPort(acceptor.local_endpoint().port());
  control.SetConnectionTimeLimit(200ms);

  EXPECT_FALSE(control.CanTryToLogIn());
  {
    // Should the test connection never have come, this one ends the peer's wait.
    tcp::socket unblock(io);
    unblock.connect(acceptor.local_endpoint());
  }
  peer.join();

  EXPECT_EQ(received, "ConnectionTest");   // 14 bytes, no terminator
  EXPECT_EQ(readEnd, boost::asio::error::eof);
}

TEST(ServerControlServerName, TakesHostsAndAddressesWithTheirPortsAndNothingThatMayHoldAPassword)
{
  struct Case {
    const char* text;
    bool server;
  };
  const Case cases[] = {
      {"prepress1", true},
      {"prepress1:9000", true},
      {"press-2.example.com", true},
      {"press-2.example.com.", true},
      {"PRESS_SRV", true},
      {"192.0.2.7", true},
      {"192.0.2.7:8089", true},
      {"[2001:db8::7]", true},
      {"[2001:db8::7]:8089", true},
      {"2001:db8::8", true},
      {"::1", true},
      {"[fe80::1%eth0]:8088", true},
      {"", false},
      {"afp://user:secret@host", false},
      {"http://u:p@h/", false},
      {"http://host/", false},
      {"smb://host", false},
      {"user@host", false},
      {"u:secret@host", false},
      {"u:secret@host:9000", false},
      {"host/jobs", false},
      {"pre press", false},
      {" prepress1", false},
      {"prepress1 ", false},
      {"host:", false},
      {"host:0", false},
      {"host:70000", false},
      {"host:8a", false},
      {"host:8088:1", false},
      {"host..com", false},
      {".host", false},
      {"pr\xc3\xa9press", false},
      {"[::1", false},
      {"[::1]x", false},
      {"[host]:8088", false},
      {"[::1]:", false},
      {"2001:db8::zz", false},
      {"[fe80::1%]:8088", false},
      {"host\nname", false},
      {"host?x=1", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ServerControl::IsServerName(c.text), c.server) << c.text;
  EXPECT_FALSE(ServerControl::IsServerName(std::string(64, 'a')));
  EXPECT_TRUE(ServerControl::IsServerName(std::string(63, 'a') + ".b"));
}

TEST(ServerControlServerName, ShowsAPasswordMaskedWithOrWithoutAScheme)
{
  struct Case {
    const char* text;
    const char* shown;
  };
  const Case cases[] = {
      {"afp://user:secret@host", "afp://user:***@host"},
      {"http://u:p@h/", "http://u:***@h/"},
      {"u:secret@host:9000", "u:***@host:9000"},
      {"u:se@cret@host", "u:***@host"},
      {"user@host", "user@host"},
      {"host:9000", "host:9000"},
      {"[::1]:9000", "[::1]:9000"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ServerControl::MaskServerPassword(c.text), c.shown) << c.text;
}

// A server text that may hold a password (a URL, "user:password@host") read from the settings is
// never looked up, by a check, a retry or the connection test: the state is "not reached" at
// once, and the operator is told once, the text masked.
TEST(ServerControlServerName, AStoredTextThatIsNoServerNameIsNeverLookedUpAndToldOnceMasked)
{
  RecordingHostLookUp lookUp;
  std::vector<std::string> told;
  VelGen::ScopedMessageSink sink([&told](const VelGen::UserMessage& message) {
    told.push_back(VelSys::UTF8FromUni16String(message.text));
  });
  for (const char* stored : {"afp://joe:secret@127.0.0.1/", "joe:secret@127.0.0.1:8088", "http://h/"}) {
    SCOPED_TRACE(stored);
    told.clear();
    UseFreshSettings(stored, "joe");
    ServerControl control;
    control.SetConnectionTimeLimit(2s);
    control.SetRetryInterval(10ms);
    control.Initialize();
    EXPECT_FALSE(control.IsChecking()) << "a check started";
    control.WaitForCheck();
    EXPECT_EQ(control.GetConnectionState(), ServerControl::ConnectionState::kNotReached);
    EXPECT_TRUE(control.IsStateTold());
    EXPECT_FALSE(control.CanTryToLogIn());
    control.CheckConnection();
    control.WaitForCheck();
    EXPECT_TRUE(lookUp.Take().empty());
    ASSERT_EQ(told.size(), 1u);
    const std::string masked = ServerControl::MaskServerPassword(stored);
    EXPECT_NE(told.front().find("\"" + masked + "\""), std::string::npos) << told.front();
    EXPECT_EQ(told.front().find("secret"), std::string::npos) << told.front();
    EXPECT_FALSE(control.GetDataCustomFolder().IsValid());

    // A server name that is then set is looked up; the text before it, set again, is told again.
    control.SetServer("prepress1");
    control.WaitForCheck();
    EXPECT_EQ(lookUp.Take(), std::set<std::string>{"prepress1"});
    control.SetServer(stored);
    control.WaitForCheck();
    EXPECT_TRUE(lookUp.Take().empty());
    EXPECT_EQ(told.size(), 2u);
  }
}

TEST(ServerControlServerName, AServerOfTheEnvironmentThatIsNoServerNameIsNotAskedForTheDataFolder)
{
  RecordingHostLookUp lookUp;
  UseFreshSettings("", "joe");
  ServerControl control;
  control.SetConnectionTimeLimit(2s);
  setenv("QM_SERVER", "afp://joe:secret@127.0.0.1/", 1);
  const bool valid = control.GetDataCustomFolder().IsValid();
  unsetenv("QM_SERVER");
  EXPECT_FALSE(valid);
  EXPECT_TRUE(lookUp.Take().empty());
}

TEST(ServerControlConnectionTest, FailsForAServerNameThatDoesNotResolve)
{
  UseFreshSettings("no-such-host.invalid", "joe");
  ServerControl control;
  EXPECT_FALSE(control.CanTryToLogIn());
}

TEST_F(ServerControlTest, LogsOnAsUserAtServerAndPublishesTheConnection)
{
  ServerControl control;
  Connect(control);

  EXPECT_TRUE(control.IsInitialized());
  EXPECT_TRUE(control.IsLoggedIn());
  EXPECT_EQ(control.GetConnectedServer(), "127.0.0.1");
  EXPECT_EQ(Halix::ServerManager::Instance()->GetOrbelleEngineServer(), "127.0.0.1");
  // "Connecting", then the outcome.
  EXPECT_EQ(listener.messages, (std::vector<unsigned long>{VelSys::FourCC("modc"), VelSys::FourCC("modc")}));
  const std::vector<std::string> log = server.CallLog();
  EXPECT_TRUE(Contains(log, "LogonServer.Logon"));
  EXPECT_TRUE(Contains(log, "LogonServer.SetApplicationName"));
  EXPECT_FALSE(StandIn::LastApplicationName(server).empty());
}

TEST_F(ServerControlTest, SettingTheSameServerAgainMakesNoCheck)
{
  ServerControl control;
  Connect(control);
  server.ClearCallLog();
  listener.messages.clear();

  control.SetServer("127.0.0.1");
  control.SetUser("joe");
  control.SetPassword("pass word");

  EXPECT_TRUE(server.CallLog().empty());
  EXPECT_TRUE(listener.messages.empty());
  EXPECT_TRUE(control.IsLoggedIn());
}

TEST_F(ServerControlTest, ADifferentServerReplacesTheLogOnConnection)
{
  ServerControl control;
  Connect(control);
  server.ClearCallLog();

  // The same machine under another name: a new connection, and "joe@localhost" has no account.
  control.SetServer("localhost");
  control.WaitForCheck();

  EXPECT_FALSE(control.IsLoggedIn());
  EXPECT_EQ(control.GetConnectedServer(), "localhost");
  EXPECT_EQ(Halix::ServerManager::Instance()->GetOrbelleEngineServer(), "localhost");
  const std::vector<std::string> log = server.CallLog();
  // The new connection's who-is-logged-on call fails: nobody logged on in it yet.
  EXPECT_TRUE(Contains(log, "LogonServer.CurrentID"));
  EXPECT_TRUE(Contains(log, "LogonServer.Logon"));
}

// The server windows ask the server the preferences name, or none while it is not reached:
// never the one logged on to before it.
TEST_F(ServerControlTest, AServerNamedThatIsNotReachedIsTheOneTheServerWindowsAsk)
{
  ServerControl control;
  Connect(control);
  control.SetServer("127.0.0.2"); // the stand-in listens on 127.0.0.1 only
  control.WaitForCheck();

  EXPECT_EQ(control.GetConnectionState(), ServerControl::ConnectionState::kNotReached);
  EXPECT_EQ(control.GetConnectedServer(), "");
  EXPECT_EQ(Halix::ServerManager::Instance()->GetOrbelleEngineServer(), "") << "never the server before";

  control.SetServer("127.0.0.1");
  control.WaitForCheck();
  EXPECT_TRUE(control.IsLoggedIn());
  EXPECT_EQ(Halix::ServerManager::Instance()->GetOrbelleEngineServer(), "127.0.0.1");
}

TEST_F(ServerControlTest, AWrongPasswordLeavesTheUserLoggedOutButConnected)
{
  ServerControl control;
  Connect(control);
  control.SetPassword("wrong");
  control.WaitForCheck();
  EXPECT_FALSE(control.IsLoggedIn());
  EXPECT_EQ(control.GetConnectedServer(), "127.0.0.1");
}

TEST_F(ServerControlTest, AServerWithItsOwnPortConnectsAndItsAccountIsNamedAfterTheHost)
{
  const std::string server = "127.0.0.1:" + std::to_string(this->server.Port());
  UseFreshSettings(server, "joe");
  ServerPasswordStore::Write("pass word");
  ServerControl control; // no port of its own: the text's port, not the default 8088
  control.SetConnectionTimeLimit(2s);
  control.Initialize();
  control.WaitForCheck();

  EXPECT_EQ(control.GetUserName(), "joe@127.0.0.1");
  EXPECT_TRUE(control.IsLoggedIn());
  EXPECT_EQ(control.GetConnectionState(), ServerControl::ConnectionState::kLoggedIn);
  EXPECT_EQ(control.GetConnectedServer(), server);
}

TEST_F(ServerControlTest, TheStateSaysWhetherTheServerWasNotReachedOrRefusedTheLogOn)
{
  using State = ServerControl::ConnectionState;
  unsigned short closedPort = 0;
  {
    boost::asio::io_context io;
    tcp::acceptor closed(io, tcp::endpoint(boost::asio::ip::address_v4::loopback(), 0));
    closedPort = closed.local_endpoint().port();
  }
  struct Case {
    const char* server;
    const char* user;
    const char* password;
    bool standInPort; // else a port nobody listens on
    State expected;
  };
  const Case cases[] = {
    {"", "joe", "pass word", true, State::kNoServer},
    {"127.0.0.1", "", "pass word", true, State::kNoUser},
    {"127.0.0.1", "joe", "pass word", false, State::kNotReached},
    {"no-such-host.invalid", "joe", "pass word", true, State::kNotReached},
    {"127.0.0.1:x", "joe", "pass word", true, State::kNotReached},
    {"127.0.0.1", "joe", "wrong", true, State::kLogOnRefused},
    {"127.0.0.1", "joe", "pass word", true, State::kLoggedIn},
  };
  for (const Case& c : cases) {
    UseFreshSettings(c.server, c.user);
    ServerPasswordStore::Write(c.password);
    ServerControl control;
    control.SetServerPort(c.standInPort ? server.Port() : closedPort);
    control.SetConnectionTimeLimit(2s);
    control.Initialize();
    control.WaitForCheck();
    EXPECT_EQ(control.GetConnectionState(), c.expected) << c.server << " " << c.user << " " << c.password;
    EXPECT_EQ(control.IsLoggedIn(), c.expected == State::kLoggedIn) << c.server;
  }
}

TEST_F(ServerControlTest, AStateIsToldOnceUntilTheSettingsOrTheOutcomeChange)
{
  ServerControl control;
  Connect(control);
  EXPECT_FALSE(control.IsStateTold());
  control.NoteStateTold();
  control.CheckConnection();
  control.WaitForCheck();
  EXPECT_TRUE(control.IsStateTold()) << "the same outcome for the same settings";

  server.Stop();
  control.CheckConnection();
  control.WaitForCheck();
  ASSERT_EQ(control.GetConnectionState(), ServerControl::ConnectionState::kNotReached);
  EXPECT_FALSE(control.IsStateTold()) << "the outcome changed";

  control.NoteStateTold();
  control.SetUser("ann");
  control.WaitForCheck();
  ASSERT_EQ(control.GetConnectionState(), ServerControl::ConnectionState::kNotReached);
  EXPECT_FALSE(control.IsStateTold()) << "the settings changed";
}

TEST_F(ServerControlTest, SkipsTheLogOnWhenTheServerAlreadyKnowsTheUser)
{
  UseFreshSettings("127.0.0.1", "joe@127.0.0.1");
  ServerPasswordStore::Write("pass word");
  ServerControl control;
  Connect(control);
  ASSERT_TRUE(control.IsLoggedIn());
  server.ClearCallLog();

  control.CheckConnection();
  control.WaitForCheck();

  EXPECT_TRUE(control.IsLoggedIn());
  EXPECT_TRUE(Contains(server.CallLog(), "LogonServer.CurrentID"));
  EXPECT_FALSE(Contains(server.CallLog(), "LogonServer.Logon"));
}

TEST_F(ServerControlTest, ACheckLeavesTheCallerAtOnceSaysItConnectsAndOnlyItsLatestSettingsCount)
{
  using State = ServerControl::ConnectionState;
  HangingHostLookUp lookUp;
  UseFreshSettings("first.never-answers.test", "joe");
  ServerPasswordStore::Write("pass word");
  ServerControl control;
  control.SetServerPort(server.Port());
  // Longer than any run: the name is answered only when the test lets the look-up go, so a
  // caller that waited for it would never come back.
  control.SetConnectionTimeLimit(24h);
  StateRecorder recorder(control);

  control.Initialize();
  EXPECT_TRUE(control.IsChecking());
  EXPECT_EQ(control.GetConnectionState(), State::kConnecting);
  EXPECT_FALSE(control.IsLoggedIn());
  EXPECT_TRUE(RunTimersUntil([&] { return lookUp.Calls() > 0; })) << "the name was never looked up";

  // The settings change while the check waits: what it finds for the old ones (no address)
  // is never said.
  control.SetServer("127.0.0.1");
  lookUp.Release();
  control.WaitForCheck();
  EXPECT_TRUE(control.IsLoggedIn());
  EXPECT_EQ(recorder.states, (std::vector<State>{State::kConnecting, State::kLoggedIn}));
}

TEST_F(ServerControlTest, DestroyingTheConnectionEndsACheckThatWaitsOnTheServer)
{
  HangingHostLookUp lookUp;
  UseFreshSettings("second.never-answers.test", "joe");
  {
    ServerControl control;
    // Longer than any run, and the name is held until the test's end: the check can end only
    // by being stopped.
    control.SetConnectionTimeLimit(24h);
    control.Initialize();
    ASSERT_TRUE(RunTimersUntil([&] { return lookUp.Calls() > 0; }));
  }
}

TEST_F(ServerControlTest, ACallThatFindsTheServerGoneSaysSoAndTheServerBackLogsOnAgainByItself)
{
  using State = ServerControl::ConnectionState;
  // Every client reaches the stand-in by the server's name, as in the program.
  const unsigned short savedPort = QMM_TClient::DefaultPort();
  QMM_TClient::SetDefaultPort(server.Port());
  ServerControl control;
  control.SetRetryInterval(100ms);
  Connect(control);
  ASSERT_TRUE(control.IsLoggedIn());
  StateRecorder recorder(control);

  const unsigned short port = server.Port();
  server.Stop();
  {
    // Another part of the program calls the server's file service.
    QMM_TClient client;
    EXPECT_THROW(client.Connect(QM_TString("127.0.0.1"), QM_TString("FileServer"), 0, 0), QM_EException);
  }
  EXPECT_TRUE(RunTimersUntil([&] { return control.GetConnectionState() == State::kNotReached; }));
  EXPECT_FALSE(control.IsLoggedIn());

  server.Start(port);
  server.ClearCallLog();
  EXPECT_TRUE(RunTimersUntil([&] { return control.IsLoggedIn(); }));
  QMM_TClient::SetDefaultPort(savedPort);
  EXPECT_TRUE(Contains(server.CallLog(), "LogonServer.Logon"));
  // The retries in between said nothing new.
  EXPECT_EQ(recorder.states, (std::vector<State>{State::kNotReached, State::kLoggedIn}));
}

int gRegistrationCalls = 0;
bool FailingRegistration()
{
  ++gRegistrationCalls;
  return false;
}
bool CountedRegistration()
{
  ++gRegistrationCalls;
  return true;
}

TEST_F(ServerControlTest, AFailedRegistrationStopsTheChainAndNeverConnects)
{
  ServerControl control;
  gRegistrationCalls = 0;
  control.SetRegistrationFunctions({&FailingRegistration, &CountedRegistration, &CountedRegistration,
                                    &CountedRegistration, &CountedRegistration});
  Connect(control);

  EXPECT_EQ(gRegistrationCalls, 1);
  EXPECT_FALSE(control.IsInitialized());
  EXPECT_FALSE(control.IsLoggedIn());
  EXPECT_TRUE(server.CallLog().empty());
  // The server manager is still told the (empty) connected server.
  EXPECT_EQ(Halix::ServerManager::Instance()->GetOrbelleEngineServer(), "");
  EXPECT_EQ(listener.messages.size(), 1u);
}

TEST_F(ServerControlTest, TheDataFolderIsAnSmbURLWithTheUserButNeverThePassword)
{
  StandIn::SetCfsResource(server, "/Resources/qm_data_custom_v010/RootDirectory/",
                          "afp://fileserver/Data/Custom/");
  ServerControl control;
  Connect(control);

  const VelSys::FileSpecURL folder = control.GetDataCustomFolder();
  ASSERT_TRUE(folder.IsValid());
  EXPECT_EQ(folder.GetProtocol(), "smb");
  EXPECT_EQ(VelSys::UTF8FromUni16String(folder.GetUserName()), "joe");
  EXPECT_TRUE(folder.GetPassword().empty());
  EXPECT_EQ(folder.GetURLString().find("pass"), std::string::npos);
  // Not mounted here: no local folders, and nothing is created.
  EXPECT_FALSE(control.GetActionListFolder().IsValid());
  EXPECT_FALSE(control.GetRuleSheetFolder().IsValid());
}

TEST_F(ServerControlTest, TheActionListAndRuleSheetFoldersLieBelowTheMountedDataFolder)
{
  const std::filesystem::path mounts =
      std::filesystem::temp_directory_path() / ("server-link-mounts-" + std::to_string(getpid()));
  const std::filesystem::path share = mounts / "smb-share:server=fileserver,share=data";
  std::filesystem::create_directories(share);
  VelSys::Testing::SetMountTable((mounts / "none").string());
  VelSys::Testing::SetGvfsFolder(mounts.string());
  StandIn::SetCfsResource(server, "/Resources/qm_data_custom_v010/RootDirectory/",
                          "afp://fileserver/data/Custom/");
  ServerControl control;
  Connect(control);

  const VelSys::FileSpec actionLists = control.GetActionListFolder();
  const VelSys::FileSpec ruleSheets = control.GetRuleSheetFolder();
  VelSys::Testing::SetMountTable("");
  VelSys::Testing::SetGvfsFolder("");
  const bool created = std::filesystem::exists(share / "Custom");
  std::filesystem::remove_all(mounts);

  EXPECT_EQ(actionLists.GetPath(), (share / "Custom/dat/Pagora Action Lists").string());
  EXPECT_EQ(ruleSheets.GetPath(), (share / "Custom/dat/trap").string());
  EXPECT_FALSE(created) << "a folder request made folders";
}

TEST_F(ServerControlTest, ADataFolderWithoutPathPartsKeepsItsSchemeAndHasNoUser)
{
  StandIn::SetCfsResource(server, "/Resources/qm_data_custom_v010/RootDirectory/", "afp://fileserver");
  ServerControl control;
  Connect(control);
  const VelSys::FileSpecURL folder = control.GetDataCustomFolder();
  ASSERT_TRUE(folder.IsValid());
  EXPECT_EQ(folder.GetProtocol(), "afp");
  EXPECT_TRUE(folder.GetUserName().empty());
}

TEST_F(ServerControlTest, AFailedDataFolderCallGivesAnInvalidURL)
{
  ServerControl control;
  Connect(control);
  EXPECT_FALSE(control.GetDataCustomFolder().IsValid());   // no resource set
  EXPECT_FALSE(control.GetActionListFolder().IsValid());
}

// The port is one setting of the process: the middleware's default port, 8088 unless a test
// moves it. The connection, and after it the name lists, reach the stand-in through it.
TEST_F(ServerControlTest, TheNameListsReadTheConnectedServerOnTheDefaultPort)
{
  StandIn::WorkflowServer lists;
  StandIn::InstallLogonService(lists);
  StandIn::InstallCfsService(lists);
  StandIn::InstallCfsResourceTreeService(lists);
  StandIn::InstallQmcmsService(lists);
  StandIn::SetLogonAccount(lists, "joe@127.0.0.1", "pass word");
  StandIn::SetSampleSmartNames(lists, "StandIn");
  lists.Start();
  const unsigned short savedPort = QMM_TClient::DefaultPort();
  QMM_TClient::SetDefaultPort(lists.Port());

  ServerControl control;
  ASSERT_EQ(control.GetServerPort(), lists.Port());
  control.SetConnectionTimeLimit(2s);
  control.Initialize();
  control.WaitForCheck();
  const bool loggedIn = control.IsLoggedIn();
  const bool booksLoaded = ColorInkBooksUpdate();
  const bool namesLoaded = SmartNamesUpdate();
  QMM_TClient::SetDefaultPort(savedPort);

  EXPECT_TRUE(loggedIn);
  EXPECT_EQ(Halix::ServerManager::Instance()->GetOrbelleEngineServer(), "127.0.0.1");
  EXPECT_TRUE(booksLoaded);
  EXPECT_EQ(gColorInkBooksDB.size(), StandIn::SampleInkBooks().size());
  EXPECT_TRUE(namesLoaded);
  EXPECT_EQ(VelSys::UTF8FromUni16String(gSmartNamesDB.ConvertFromInternalRepresentation(
                VelSys::Uni16StringFromUTF8("<pagora:pagenumber/>"))),
            "[Page Number]");
  EXPECT_TRUE(server.CallLog().empty()) << "the other stand-in was reached";
}

} // namespace
