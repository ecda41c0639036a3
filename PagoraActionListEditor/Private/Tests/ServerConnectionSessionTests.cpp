// The program's own start-up against servers that do not log the operator on at once: a server
// name that its name server never answers (the windows come at once and stay usable, and say
// that they connect until the check gives up), and a password that no secret store kept.
//
// The C library reads /etc/resolv.conf only, and a resolv.conf cannot name a port other than 53,
// so the test gives the program a host look-up of its own (the socket's look-up seam): it asks a
// UDP socket of the test on a loopback port through the C library's resolver, with that socket
// as the only name server. The socket reads every query and never answers. This needs neither
// root nor a namespace.
#include "Private/Tests/EditorShellTestSupport.h"
#include "VelUI/Qt/Tests/QtUserInput.h"

#include "Private/Source/PreferencesWindow.h"
#include "Private/Source/ServerControl.h"
#include "Private/Source/ServerPasswordStore.h"
#include "ProcessorSetupUI/Private/Source/ProcessorSetupWindow.h"
#include "QMTypes/QMM_TClient.h"
#include "QMTypes/QM_TSocket.h"
#include "VelSys/Preferences.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Core/VelUIApplication.h"

#include "Tools/WorkflowServerStandIn/Services/LogonService.h"
#include "Tools/WorkflowServerStandIn/WorkflowServer.h"

#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <arpa/nameser.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <resolv.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

using namespace EditorShellTests;
using namespace std::chrono_literals;

namespace {

// Reads queries on a loopback port and never answers one.
class SilentNameServer {
public:
  SilentNameServer()
  {
    mSocket = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (mSocket < 0 || ::bind(mSocket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(mSocket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      return;
    mPort = ntohs(address.sin_port);
    mThread = std::thread([this] {
      while (!mStop) {
        pollfd ready{mSocket, POLLIN, 0};
        char query[512];
        if (::poll(&ready, 1, 20) > 0 && ::recv(mSocket, query, sizeof query, 0) > 0)
          ++mQueries;
      }
    });
  }
  ~SilentNameServer()
  {
    mStop = true;
    if (mThread.joinable())
      mThread.join();
    if (mSocket >= 0)
      ::close(mSocket);
  }

  unsigned short Port() const { return mPort; }
  int Queries() const { return mQueries; }

private:
  int mSocket = -1;
  unsigned short mPort = 0;
  std::atomic<bool> mStop{false};
  std::atomic<int> mQueries{0};
  std::thread mThread;
};

std::atomic<unsigned short> gNameServerPort{0};

// The program's look-up, through the C library's resolver to the test's name server only.
int LookUpThroughTheTestsNameServer(const char* host, const char*, const addrinfo*, addrinfo**)
{
  struct __res_state state {};
  if (res_ninit(&state) != 0)
    return EAI_SYSTEM;
  state.nscount = 1;
  state.nsaddr_list[0].sin_family = AF_INET;
  state.nsaddr_list[0].sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  state.nsaddr_list[0].sin_port = htons(gNameServerPort.load());
  unsigned char answer[512];
  const int length = res_nquery(&state, host, ns_c_in, ns_t_a, answer, sizeof answer);
  res_nclose(&state);
  return length < 0 ? EAI_AGAIN : EAI_NONAME;
}

double SecondsSince(std::chrono::steady_clock::time_point start)
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string StatusOf(const ProcessorSetupWindow* window)
{
  return window ? VelSys::UTF8FromUni16String(window->GetServerStatus()->GetText()) : std::string();
}

} // namespace

TEST(ServerConnection, ANameServerThatNeverAnswersHoldsUpNoWindow)
{
  ClearPreferences();
  SilentNameServer nameServer;
  ASSERT_NE(nameServer.Port(), 0);
  gNameServerPort = nameServer.Port();
  QM_TSocket::SetHostLookUp(&LookUpThroughTheTestsNameServer);
  ServerPasswordStore::SetStoreForTesting(std::make_unique<SessionSecretStore>());
  ServerControl* server = ServerControl::Instance();
  server->SetConnectionTimeLimit(3s);
  server->SetServer("prepress.never-answers.test");
  server->SetUser("joe");
  // Each window asks for its check soon after it shows, while the name is still being looked up.
  ProcessorSetupWindow::SetServerCheckInterval(0.05);

  double firstWindow = -1, secondWindow = -1, longestStall = -1;
  std::string connecting, lamp, gaveUp;
  int queries = 0;
  const auto started = std::chrono::steady_clock::now();
  RunProgram({}, [&] {
    firstWindow = SecondsSince(started);
    ProcessorSetupWindow* first = FrontEditor();
    ASSERT_NE(first, nullptr);
    connecting = StatusOf(first);
    lamp = first->GetServerLampName();
    // How long the user interface stops answering at most, from now until the check gives up.
    QTimer beat;
    auto last = std::chrono::steady_clock::now();
    double longest = 0;
    QObject::connect(&beat, &QTimer::timeout, [&] {
      longest = std::max(longest, SecondsSince(last));
      last = std::chrono::steady_clock::now();
    });
    beat.start(20);
    // The operator starts a second list at once.
    const auto pressed = std::chrono::steady_clock::now();
    Press(first, Qt::Key_N, Qt::ControlModifier);
    if (WaitUntil([] { return EditorWindows().size() == 2 && FrontEditor()->IsVisible(); }))
      secondWindow = SecondsSince(pressed);
    queries = nameServer.Queries();
    // Once the time limit is over, the check gives up and says so.
    WaitUntil([server] { return server->GetConnectionState() == ServerControl::ConnectionState::kNotReached; },
              10000);
    longestStall = longest;
    gaveUp = StatusOf(FrontEditor());
  });
  ProcessorSetupWindow::SetServerCheckInterval(1.0);
  QM_TSocket::SetHostLookUp(nullptr);
  server->SetServer(std::string());
  server->SetUser(std::string());
  server->ForgetConnection();
  server->SetConnectionTimeLimit(ServerControl::kConnectionTimeLimit);

  EXPECT_GE(firstWindow, 0.0);
  EXPECT_LT(firstWindow, 1.0) << "the first window waited for the server's name";
  EXPECT_EQ(connecting, "Connecting to the workflow server \"prepress.never-answers.test\"\u2026");
  EXPECT_EQ(lamp, "Led_Orange");
  EXPECT_GE(secondWindow, 0.0) << "Ctrl+N made no window";
  EXPECT_LT(secondWindow, 1.0) << "a new window waited for the server's name";
  EXPECT_GE(longestStall, 0.0);
  EXPECT_LT(longestStall, 1.0) << "the user interface stopped answering while the name was looked up";
  EXPECT_GT(queries, 0) << "the test's name server was not asked";
  EXPECT_EQ(gaveUp, "The workflow server \"prepress.never-answers.test\" is not reached");
}

namespace {

// A desktop without a secret service: nothing is kept from one run to the next.
class NoSecretStore : public SecretStore {
public:
  bool Read(const std::string&, std::string&) override { return false; }
  bool Write(const std::string&, const std::string&) override { return false; }
};

} // namespace

// A second start on a desktop without a secret store knows the server and the user but not the
// password, which the first run kept for itself only: the operator is asked for it again, in the
// preferences with the keyboard focus in the password field, rather than told that the server
// refused the log-on.
TEST(ServerConnection, ASecondStartWithoutASecretStoreAsksForThePasswordAgain)
{
  ClearPreferences();
  VelSys::Preferences::SetStandardUserSettingsHandler();
  WriteFile(VelSys::Preferences::GetUserSettingsFilePath(),
            "VelSysPreferences 1\ngroup \"ServerPreferences\" {\n  text \"ServerName\" \"127.0.0.1\"\n"
            "  text \"UserName\" \"joe\"\n}\n");
  StandIn::WorkflowServer standIn;
  StandIn::InstallLogonService(standIn);
  StandIn::SetLogonAccount(standIn, "joe@127.0.0.1", "pass word");
  standIn.Start();
  QMM_TClient::SetDefaultPort(standIn.Port());
  ServerPasswordStore::SetStoreForTesting(std::make_unique<NoSecretStore>());
  // As a start reads it: there is none to be had.
  ServerPasswordStore::Read();
  ServerControl* server = ServerControl::Instance();
  server->SetConnectionTimeLimit(2s);
  // What the first run leaves the second: the server and the user, no password.
  server->SetPassword(std::string());
  server->SetServer("127.0.0.1");
  server->SetUser("joe");
  server->ForgetConnection();

  bool asked = false, passwordFocused = false, loggedOn = false;
  std::string status, editorStatus, serverShown;
  RunProgram({}, [&] {
    asked = WaitUntil([] {
      PreferencesWindow* preferences = PreferencesWindow::sPreferencesWindow;
      return preferences && VelUI::gApplication->GetActiveWindow() == preferences;
    }, 10000);
    ASSERT_TRUE(asked);
    PreferencesWindow* preferences = PreferencesWindow::sPreferencesWindow;
    const QList<QLineEdit*> fields = WidgetOf(preferences)->findChildren<QLineEdit*>();
    ASSERT_EQ(fields.size(), 3);
    serverShown = fields[0]->text().toStdString();
    passwordFocused = WaitUntil([&] { return VelUI::QtTests::User::IsFocusIn(fields[2]); });
    // An editor window's own check may still run.
    WaitUntil([server] { return !server->IsChecking() && server->IsPasswordNeeded(); });
    status = VelSys::UTF8FromUni16String(preferences->GetStatusText());
    editorStatus = StatusOf(FrontEditor());
    ASSERT_TRUE(VelUI::QtTests::User::Type("pass word"));
    ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_Return));
    loggedOn = WaitUntil([server] { return server->IsLoggedIn(); });
  });
  standIn.Stop();
  server->SetServer(std::string());
  server->SetUser(std::string());
  server->SetPassword(std::string());
  server->ForgetConnection();
  server->SetConnectionTimeLimit(ServerControl::kConnectionTimeLimit);
  QMM_TClient::SetDefaultPort(8088);
  ServerPasswordStore::SetStoreForTesting(std::make_unique<SessionSecretStore>());

  EXPECT_TRUE(asked) << "the preferences did not ask";
  EXPECT_EQ(serverShown, "127.0.0.1");
  EXPECT_TRUE(passwordFocused);
  EXPECT_EQ(status, "Not logged on: enter the password again. Without a secret store on this desktop, it is kept "
                    "only while the program runs");
  EXPECT_EQ(editorStatus, "The workflow server \"127.0.0.1\" needs your password again");
  EXPECT_TRUE(loggedOn);
  EXPECT_EQ(UnexpectedDialogs(), 0);
}
