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

#include "Framework/FolderMappingPanes.h"
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/PaneListView.h"
#include "Private/Source/ActionListEditorApplication.h"
#include "Private/Source/PreferencesWindow.h"
#include "Private/Source/ServerControl.h"
#include "Private/Source/ServerPasswordStore.h"
#include "Private/Tests/RecordingHostLookUp.h"
#include "ProcessorSetupUI/Private/Source/ProcessorSetupWindow.h"
#include "QMTypes/QMM_TClient.h"
#include "QMTypes/QM_TSocket.h"
#include "StepKernel/Activity.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Preferences.h"
#include "VelSys/Tests/UrlPasswordSamples.h"
#include "VelUI/Controls/VelUIPaneImageButton.h"
#include "VelUI/Controls/VelUIPaneListView.h"
#include "VelUI/Controls/VelUIPaneListViewFrame.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Controls/VelUIPaneStringView.h"
#include "VelUI/Models/VelUIListSelection.h"
#include "VelUI/Core/VelUIApplication.h"

#include "Tools/WorkflowServerStandIn/Services/LogonService.h"
#include "Tools/WorkflowServerStandIn/WorkflowServer.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

#include <gmock/gmock.h>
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
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <mutex>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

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
// How long the resolver waits for each answer, in seconds; 0 keeps the C library's own.
std::atomic<int> gResolverWait{0};

// The look-up through the C library's resolver to the test's name server only.
int LookUpThroughTheNameServer(const char* host, const char*, const addrinfo*, addrinfo**)
{
  struct __res_state state {};
  if (res_ninit(&state) != 0)
    return EAI_SYSTEM;
  state.nscount = 1;
  state.nsaddr_list[0].sin_family = AF_INET;
  state.nsaddr_list[0].sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  state.nsaddr_list[0].sin_port = htons(gNameServerPort.load());
  if (const int seconds = gResolverWait.load()) {
    state.retrans = seconds;
    state.retry = 1;
  }
  unsigned char answer[512];
  const int length = res_nquery(&state, host, ns_c_in, ns_t_a, answer, sizeof answer);
  res_nclose(&state);
  return length < 0 ? EAI_AGAIN : EAI_NONAME;
}

// Keeps the program's look-ups going, once their query is out, until the test lets them go: a
// look-up that has not ended, however long the machine takes meanwhile. Open unless closed.
class LookUpHold {
public:
  void Close()
  {
    std::lock_guard<std::mutex> lock(mMutex);
    mOpen = false;
  }
  void Open()
  {
    {
      std::lock_guard<std::mutex> lock(mMutex);
      mOpen = true;
    }
    mOpened.notify_all();
  }
  // The look-ups in the hook now.
  int Held() const
  {
    std::lock_guard<std::mutex> lock(mMutex);
    return mHeld;
  }
  // In the hook: `lookUp`, then the wait for the hold to open.
  int Run(const std::function<int()>& lookUp)
  {
    {
      std::lock_guard<std::mutex> lock(mMutex);
      ++mHeld;
    }
    const int result = lookUp();
    std::unique_lock<std::mutex> lock(mMutex);
    mOpened.wait(lock, [this] { return mOpen; });
    --mHeld;
    return result;
  }

private:
  mutable std::mutex mMutex;
  std::condition_variable mOpened;
  bool mOpen = true;
  int mHeld = 0;
};

LookUpHold gHold;

// Lets the held look-ups go when the test leaves, as it may by a failed assertion.
struct OpenTheHoldOnLeaving {
  ~OpenTheHoldOnLeaving() { gHold.Open(); }
};

// The program's look-up, through the C library's resolver to the test's name server only.
int LookUpThroughTheTestsNameServer(const char* host, const char* service, const addrinfo* hints, addrinfo** found)
{
  return gHold.Run([=] { return LookUpThroughTheNameServer(host, service, hints, found); });
}

std::string StatusOf(const ProcessorSetupWindow* window)
{
  return window ? VelSys::UTF8FromUni16String(window->GetServerStatus()->GetText()) : std::string();
}

} // namespace

// The windows come while the server's name is still being looked up, and stay usable: the
// look-up is held in the test's hook for as long as the test needs, so that what is checked is
// the order of things, never how long the machine took. Once the look-up fails, the check gives
// up and says so.
TEST(ServerConnection, ANameServerThatNeverAnswersHoldsUpNoWindow)
{
  ClearPreferences();
  SilentNameServer nameServer;
  ASSERT_NE(nameServer.Port(), 0);
  gNameServerPort = nameServer.Port();
  // The query goes out at once and is never answered; the hold keeps the look-up going.
  gResolverWait = 1;
  gHold.Close();
  QM_TSocket::SetHostLookUp(&LookUpThroughTheTestsNameServer);
  ServerPasswordStore::SetStoreForTesting(std::make_unique<SessionSecretStore>());
  ServerControl* server = ServerControl::Instance();
  // Longer than any run: the check ends when the look-up does.
  server->SetConnectionTimeLimit(std::chrono::hours(1));
  server->SetServer("prepress.never-answers.test");
  server->SetUser("joe");
  // Each window asks for its check soon after it shows, while the name is still being looked up.
  ProcessorSetupWindow::SetServerCheckInterval(0.05);

  bool firstWhileHeld = false, lookUpHeld = false, secondWhileHeld = false, turnedWhileHeld = false;
  std::string connecting, lamp, stillConnecting, gaveUp;
  int queries = 0;
  RunProgram({}, [&] {
    const OpenTheHoldOnLeaving leaving;
    ProcessorSetupWindow* first = FrontEditor();
    ASSERT_NE(first, nullptr);
    // No look-up has ended: whatever start-up looked up is still held.
    firstWhileHeld = first->IsVisible() && server->IsChecking();
    connecting = StatusOf(first);
    lamp = first->GetServerLampName();
    lookUpHeld = WaitUntil([] { return gHold.Held() > 0; });
    // The loop keeps turning while the look-up is held.
    int beats = 0;
    QTimer beat;
    QObject::connect(&beat, &QTimer::timeout, [&beats] { ++beats; });
    beat.start(10);
    turnedWhileHeld = WaitUntil([&beats] { return beats >= 5; }) && gHold.Held() > 0;
    // The operator starts a second list at once.
    Press(first, Qt::Key_N, Qt::ControlModifier);
    secondWhileHeld = WaitUntil([] { return EditorWindows().size() == 2 && FrontEditor()->IsVisible(); }) &&
                      gHold.Held() > 0 && server->IsChecking();
    stillConnecting = StatusOf(FrontEditor());
    queries = nameServer.Queries();
    // Once the look-up fails, the check gives up and says so.
    gHold.Open();
    WaitUntil([server] { return server->GetConnectionState() == ServerControl::ConnectionState::kNotReached; },
              30000);
    gaveUp = StatusOf(FrontEditor());
  });
  // Nothing of the program is left in the hook.
  WaitUntil([] { return gHold.Held() == 0; });
  ProcessorSetupWindow::SetServerCheckInterval(1.0);
  QM_TSocket::SetHostLookUp(nullptr);
  gResolverWait = 0;
  server->SetServer(std::string());
  server->SetUser(std::string());
  server->ForgetConnection();
  server->SetConnectionTimeLimit(ServerControl::kConnectionTimeLimit);

  const std::string connectingText = "Connecting to the workflow server \"prepress.never-answers.test\"\u2026";
  EXPECT_TRUE(firstWhileHeld) << "the first window waited for the server's name";
  EXPECT_EQ(connecting, connectingText);
  EXPECT_EQ(lamp, "Led_Orange");
  EXPECT_TRUE(lookUpHeld) << "the program looked up no name";
  EXPECT_TRUE(turnedWhileHeld) << "the user interface stopped answering while the name was looked up";
  EXPECT_TRUE(secondWhileHeld) << "Ctrl+N made no window while the name was looked up";
  EXPECT_EQ(stillConnecting, connectingText);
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
    });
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

namespace {

// A server on a loopback port that takes connections and never says a word, or, full, leaves
// every further connection waiting for the server's answer to its first packet.
class SilentListener {
public:
  enum class Kind { kAcceptsAndNeverAnswers, kNeverAnswersTheConnection };

  explicit SilentListener(Kind kind) : mKind(kind)
  {
    mSocket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // A backlog of 0 holds one connection that nobody accepts; the kernel then drops the
    // opening packets of any other.
    const int backlog = kind == Kind::kAcceptsAndNeverAnswers ? 8 : 0;
    if (mSocket < 0 || ::bind(mSocket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(mSocket, backlog) != 0 ||
        ::getsockname(mSocket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      return;
    mPort = ntohs(address.sin_port);
    if (kind == Kind::kNeverAnswersTheConnection) {
      mFiller = ::socket(AF_INET, SOCK_STREAM, 0);
      if (mFiller < 0 || ::connect(mFiller, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        mPort = 0;
      return;
    }
    mThread = std::thread([this] {
      std::vector<int> taken;
      while (!mStop) {
        pollfd ready{mSocket, POLLIN, 0};
        if (::poll(&ready, 1, 20) > 0) {
          const int connection = ::accept(mSocket, nullptr, nullptr);
          if (connection >= 0) {
            taken.push_back(connection);
            ++mAccepted;
          }
        }
      }
      for (int connection : taken)
        ::close(connection);
    });
  }
  ~SilentListener()
  {
    mStop = true;
    if (mThread.joinable())
      mThread.join();
    for (int socket : {mFiller, mSocket})
      if (socket >= 0)
        ::close(socket);
  }

  unsigned short Port() const { return mPort; }
  // The check waits on it: for the middleware's greeting after its connection test (a second
  // connection), or for the answer to its connection's first packet.
  bool HoldsAConnectionWaiting() const
  {
    if (mKind == Kind::kAcceptsAndNeverAnswers)
      return mAccepted >= 2;
    // The kernel's table of IPv4 connections: state 02 is a connection that sent its first
    // packet and waits for the answer.
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::getline(table, line);
    while (std::getline(table, line)) {
      std::istringstream fields(line);
      std::string slot, local, remote, state;
      fields >> slot >> local >> remote >> state;
      const auto colon = remote.find(':');
      if (state == "02" && colon != std::string::npos &&
          std::stoul(remote.substr(colon + 1), nullptr, 16) == mPort)
        return true;
    }
    return false;
  }

private:
  Kind mKind;
  int mSocket = -1;
  int mFiller = -1;
  unsigned short mPort = 0;
  std::atomic<bool> mStop{false};
  std::atomic<int> mAccepted{0};
  std::thread mThread;
};

enum class CheckWaitsOn { kAListenerThatNeverAnswers, kAConnectionNeverAnswered, kANameThatNeverResolves };
enum class QuitBy { kCtrlQ, kTermSignal, kClosingTheLastWindow };

const char* Describe(CheckWaitsOn wait)
{
  switch (wait) {
  case CheckWaitsOn::kAListenerThatNeverAnswers: return "a listener that never answers";
  case CheckWaitsOn::kAConnectionNeverAnswered: return "a connection never answered";
  default: return "a name that never resolves";
  }
}

const char* Describe(QuitBy quit)
{
  switch (quit) {
  case QuitBy::kCtrlQ: return "Ctrl+Q";
  case QuitBy::kTermSignal: return "SIGTERM";
  default: return "closing the last window";
  }
}

// In a process of its own, which ends as the program does: the program's start-up with a server
// and a user set, whose check waits on `wait` far longer than the run lasts; once it waits, the
// operator quits by `quit`. Ends the process with 1 and a line on standard error when the run did
// not go so.
void QuitWhileTheCheckWaits(CheckWaitsOn wait, QuitBy quit)
{
  const auto fail = [](const char* what) {
    std::fprintf(stderr, "failed: %s\n", what);
    std::exit(1);
  };
  ClearPreferences();
  ServerPasswordStore::SetStoreForTesting(std::make_unique<SessionSecretStore>());
  // As in the program, the connection is made before the middleware's classes are registered.
  ServerControl* server = ServerControl::Instance();
  // Longer than any run: the server never answers, so a quit that waited for it would not end.
  const std::chrono::seconds limit = std::chrono::hours(1);
  server->SetConnectionTimeLimit(limit);

  std::unique_ptr<SilentListener> listener;
  std::unique_ptr<SilentNameServer> nameServer;
  std::function<bool()> waiting;
  if (wait == CheckWaitsOn::kANameThatNeverResolves) {
    nameServer = std::make_unique<SilentNameServer>();
    gNameServerPort = nameServer->Port();
    gResolverWait = static_cast<int>(limit.count());
    QM_TSocket::SetHostLookUp(&LookUpThroughTheTestsNameServer);
    server->SetServer("prepress.never-answers.test");
    waiting = [&nameServer] { return nameServer->Queries() > 0; };
  } else {
    listener = std::make_unique<SilentListener>(wait == CheckWaitsOn::kAListenerThatNeverAnswers
                                                    ? SilentListener::Kind::kAcceptsAndNeverAnswers
                                                    : SilentListener::Kind::kNeverAnswersTheConnection);
    server->SetServer("127.0.0.1:" + std::to_string(listener->Port()));
    waiting = [&listener] { return listener->HoldsAConnectionWaiting(); };
  }
  if (listener && listener->Port() == 0)
    fail("no listener on a loopback port");
  if (nameServer && nameServer->Port() == 0)
    fail("no name server on a loopback port");
  server->SetUser("joe");

  bool waitedAtQuit = false, quitPending = false;
  RunProgram({}, [&] {
    waitedAtQuit = WaitUntil([&] { return waiting() && server->IsChecking(); });
    if (!waitedAtQuit)
      return;
    if (quit == QuitBy::kCtrlQ)
      Press(FrontEditor(), Qt::Key_Q, Qt::ControlModifier);
    else if (quit == QuitBy::kClosingTheLastWindow)
      Press(FrontEditor(), Qt::Key_W, Qt::ControlModifier);
    else
      ::kill(::getpid(), SIGTERM);
    quitPending = WaitUntil([] { return ActionListEditorApplication::Instance()->IsQuitPending(); });
  });
  if (!waitedAtQuit)
    fail("the start-up's check did not wait on the server when the operator quit");
  if (!quitPending)
    fail("the program did not quit");
  // A check that ran its course would have said the server was not reached.
  if (server->GetConnectionState() != ServerControl::ConnectionState::kConnecting)
    fail("the quit waited for the server");
  if (server->IsChecking())
    fail("a check still runs after the program's end");
}

} // namespace

// A quit while the start-up's check waits on a server that does not answer, or on its name, ends
// the program at once and cleanly: the check is stopped before anything it works with goes, and
// nothing reads freed memory at exit (freed memory overwritten, as glibc does with
// MALLOC_PERTURB_, where the sanitizers do not run).
TEST(ServerConnection, AQuitWhileTheStartUpsCheckWaitsOnTheServerEndsTheProgramCleanly)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  setenv("MALLOC_PERTURB_", "165", 1);
  for (CheckWaitsOn wait : {CheckWaitsOn::kAListenerThatNeverAnswers, CheckWaitsOn::kAConnectionNeverAnswered,
                            CheckWaitsOn::kANameThatNeverResolves}) {
    for (QuitBy quit : {QuitBy::kCtrlQ, QuitBy::kTermSignal, QuitBy::kClosingTheLastWindow}) {
      SCOPED_TRACE(std::string(Describe(quit)) + " while the check waits on " + Describe(wait));
      EXPECT_EXIT(
          {
            QuitWhileTheCheckWaits(wait, quit);
            std::exit(0);
          },
          testing::ExitedWithCode(0), testing::Not(testing::ContainsRegex("Sanitizer|runtime error|failed: ")));
    }
  }
  unsetenv("MALLOC_PERTURB_");
}

namespace {

// Numeric loopback addresses only: every other name is unknown, so that no query leaves the
// machine whatever the server field holds.
int LookUpLoopbackOnly(const char* host, const char* service, const addrinfo* hints, addrinfo** found)
{
  addrinfo numeric = hints ? *hints : addrinfo{};
  numeric.ai_flags |= AI_NUMERICHOST;
  addrinfo* list = nullptr;
  if (::getaddrinfo(host, service, &numeric, &list) != 0)
    return EAI_NONAME;
  for (const addrinfo* each = list; each; each = each->ai_next) {
    const bool loopback =
        (each->ai_family == AF_INET &&
         (ntohl(reinterpret_cast<const sockaddr_in*>(each->ai_addr)->sin_addr.s_addr) >> 24) == 127) ||
        (each->ai_family == AF_INET6 && IN6_IS_ADDR_LOOPBACK(&reinterpret_cast<const sockaddr_in6*>(each->ai_addr)->sin6_addr));
    if (!loopback) {
      ::freeaddrinfo(list);
      return EAI_NONAME;
    }
  }
  *found = list;
  return 0;
}

// What the program's windows show as text: titles, labels and read-only texts, one a line.
QString EveryShownText()
{
  QStringList texts;
  for (const QWidget* window : QApplication::topLevelWidgets()) {
    texts << window->windowTitle();
    for (const QLabel* label : window->findChildren<QLabel*>())
      texts << label->text();
    for (const QPlainTextEdit* edit : window->findChildren<QPlainTextEdit*>())
      texts << edit->toPlainText();
  }
  return texts.join(u'\n');
}

// A URL of the samples on a loopback address that nothing listens on (port 1).
std::string LoopbackUrl(const VelSysTests::UrlSample& sample)
{
  return "smb://" + sample.user + ":" + sample.password + "@127.0.0.1:1/jobs";
}

} // namespace

// URLs with passwords over every kind of user name typed as the server in the preferences are
// refused before they are stored or looked up; the alert that says so names each masked, and
// nothing that any window shows meanwhile holds the password.
TEST(ServerConnection, NoWindowShowsThePasswordOfAUrlTypedAsTheServer)
{
  ClearPreferences();
  RecordingHostLookUp lookUp;
  ServerPasswordStore::SetStoreForTesting(std::make_unique<SessionSecretStore>());
  ServerControl* server = ServerControl::Instance();
  server->SetConnectionTimeLimit(2s);
  const QString marker = QString::fromUtf8(VelSysTests::kPasswordMarker);
  const std::vector<VelSysTests::UrlSample> samples = VelSysTests::UrlSamples(7);
  struct Seen {
    std::string server; // the connection's server after the typing
    std::string stored; // the preference
    QString shown;      // every text shown, the field's included
  };
  std::vector<Seen> seen(samples.size());
  RunProgram({}, [&] {
    ASSERT_TRUE(WaitUntil([] { return PreferencesWindow::sPreferencesWindow != nullptr; }));
    Press(FrontEditor(), Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(WaitUntil([] { return EditorWindows().size() == 2 && FrontEditor()->IsVisible(); }));
    ASSERT_TRUE(WaitForConnectionSheets());
    PreferencesWindow* preferences = PreferencesWindow::sPreferencesWindow;
    ASSERT_NE(preferences, nullptr);
    const QList<QLineEdit*> fields = WidgetOf(preferences)->findChildren<QLineEdit*>();
    ASSERT_EQ(fields.size(), 3);
    ASSERT_TRUE(VelUI::QtTests::User::Retype(fields[1], QStringLiteral("joe")));
    for (std::size_t i = 0; i < samples.size(); ++i) {
      const std::size_t told = MessageAlertsShown().size();
      ASSERT_TRUE(VelUI::QtTests::User::Retype(fields[0], QString::fromStdString(LoopbackUrl(samples[i]))));
      ASSERT_TRUE(WaitUntil([told] { return MessageAlertsShown().size() > told; }));
      ASSERT_TRUE(DeliverPostedEvents());
      ASSERT_TRUE(WaitUntil([server] { return !server->IsChecking(); }));
      seen[i].server = server->GetServer();
      seen[i].stored = VelSys::UTF8FromUni16String(
          VelSys::GetUserPreferencesDict()->GetGroup("ServerPreferences")->GetUni16String("ServerName"));
      seen[i].shown = EveryShownText() + u'\n' + fields[0]->text();
    }
  });
  server->SetServer(std::string());
  server->SetUser(std::string());
  server->ForgetConnection();
  server->SetConnectionTimeLimit(ServerControl::kConnectionTimeLimit);

  EXPECT_TRUE(lookUp.Take().empty()) << "a name was looked up";
  const std::vector<MessageAlert> alerts = MessageAlertsShown();
  ASSERT_EQ(alerts.size(), samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    SCOPED_TRACE(samples[i].user);
    EXPECT_EQ(seen[i].server, "");
    EXPECT_EQ(seen[i].stored, "");
    const QString masked = QStringLiteral("\"smb://%1:***@127.0.0.1:1/jobs\" is not a server name")
                               .arg(QString::fromStdString(samples[i].user.substr(0, samples[i].user.find(':'))));
    EXPECT_TRUE(alerts[i].text.startsWith(masked)) << alerts[i].text.toStdString();
    EXPECT_FALSE(alerts[i].text.contains(marker)) << alerts[i].text.toStdString();
    EXPECT_FALSE(seen[i].shown.contains(marker)) << seen[i].shown.toStdString();
  }
}

// A server text in the settings that may hold a password (an earlier version's, or one written
// by hand) is never looked up at start-up. An alert names it masked, the preferences open with it
// masked and say that it was not looked up, and no window shows the password.
TEST(ServerConnection, AStoredServerWithAPasswordIsNotLookedUpAtStartAndToldMasked)
{
  ClearPreferences();
  RecordingHostLookUp lookUp;
  ServerPasswordStore::SetStoreForTesting(std::make_unique<SessionSecretStore>());
  const std::string url = std::string("afp://joe:") + VelSysTests::kPasswordMarker + "@prepress1/jobs";
  ServerControl* server = ServerControl::Instance();
  // What the start reads from the settings.
  VelSys::GetUserPreferencesDict()->GetGroup("ServerPreferences")->SetUni16String("ServerName",
                                                                                  VelSys::Uni16StringFromUTF8(url));
  server->SetUser("joe");
  server->SetServer(url);
  server->ForgetConnection();
  lookUp.Take();

  std::string fieldShown, status, editorStatus;
  QString shown;
  RunProgram({}, [&] {
    ASSERT_TRUE(WaitUntil([] { return PreferencesWindow::sPreferencesWindow != nullptr && !MessageAlertsShown().empty(); }));
    ASSERT_TRUE(DeliverPostedEvents());
    PreferencesWindow* preferences = PreferencesWindow::sPreferencesWindow;
    const QList<QLineEdit*> fields = WidgetOf(preferences)->findChildren<QLineEdit*>();
    ASSERT_EQ(fields.size(), 3);
    fieldShown = fields[0]->text().toStdString();
    status = VelSys::UTF8FromUni16String(preferences->GetStatusText());
    if (auto* label = qobject_cast<QLabel*>(WidgetOf(FrontEditor()->GetServerStatus())))
      editorStatus = label->text().toStdString();
    shown = EveryShownText();
  });
  server->SetServer(std::string());
  server->SetUser(std::string());
  server->ForgetConnection();

  EXPECT_TRUE(lookUp.Take().empty()) << "a name was looked up";
  const std::vector<MessageAlert> alerts = MessageAlertsShown();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_TRUE(alerts.front().text.contains(
      QStringLiteral("\"afp://joe:***@prepress1/jobs\" in the settings is not a server name")))
      << alerts.front().text.toStdString();
  EXPECT_EQ(fieldShown, "afp://joe:***@prepress1/jobs");
  EXPECT_EQ(status, "Not logged on: the server set is no host name or address, so it was not looked up");
  // As the editor windows' status line shows it.
  EXPECT_EQ(editorStatus, "The workflow server \"afp://joe:***@prepress1/jobs\" is not reached");
  const QString marker = QString::fromUtf8(VelSysTests::kPasswordMarker);
  EXPECT_FALSE(alerts.front().text.contains(marker));
  EXPECT_FALSE(shown.contains(marker)) << shown.toStdString();
  EXPECT_EQ(UnexpectedDialogs(), 0);
}

namespace {

// Opens the server cell of the folder mapping's first row as the operator does: a click selects
// the row, a click of its own turns the cell into its field.
bool OpenServerCell(Halix::DynamicListPane& mapping)
{
  const VelUI::VelUIPaneListViewFrame& frame = *mapping.GetListView()->GetFrame();
  auto* cell = frame.GetPaneCache().empty() ? nullptr
                                            : dynamic_cast<VelUI::VelUIPaneStringView*>(frame.GetPaneCache()[0].at(1));
  if (!cell)
    return false;
  QWidget* shown = WidgetOf(cell->GetStaticText());
  const QPoint at(8, shown->height() / 2);
  if (!mapping.GetListView()->GetSelection()->IsSelected(0) &&
      (!VelUI::QtTests::User::Click(shown, at) ||
       !WaitUntil([&] { return mapping.GetListView()->GetSelection()->IsSelected(0); })))
    return false;
  QTest::qWait(QApplication::doubleClickInterval() + 50); // the next click is one of its own
  QWidget* field = WidgetOf(cell->GetEditField());
  return VelUI::QtTests::User::Click(shown, at) && WaitUntil([&] { return VelUI::QtTests::User::IsFocusIn(field); });
}

// In a process of its own, whose start-up finds VEL_KEY_LOG set: the URLs of the samples typed
// into the preferences' server field, then into a folder-mapping cell of an Open Document step,
// each in turn; after each a key held there while Tab moves the focus on, and let go after it.
// Ends the process with 1 and a line on standard error when the keys did not go so.
void TypeUrlsIntoTheServerFieldAndAFolderMapping()
{
  ClearPreferences();
  QM_TSocket::SetHostLookUp(&LookUpLoopbackOnly);
  ServerPasswordStore::SetStoreForTesting(std::make_unique<SessionSecretStore>());
  ServerControl::Instance()->SetConnectionTimeLimit(2s);
  const char* failed = "the preferences did not come";
  RunProgram({}, [&] {
    if (!WaitUntil([] { return PreferencesWindow::sPreferencesWindow != nullptr; }))
      return;
    const QList<QLineEdit*> fields = WidgetOf(PreferencesWindow::sPreferencesWindow)->findChildren<QLineEdit*>();
    if (fields.size() != 3)
      return;
    int form = 0;
    for (const VelSysTests::UrlSample& sample : VelSysTests::UrlSamples(7)) {
      failed = "a URL could not be typed";
      const std::size_t told = MessageAlertsShown().size();
      // The URL whole, its user and password at a host without a scheme, or its scheme typed
      // last, at the field's start.
      const std::string url = LoopbackUrl(sample);
      const int typing = form++ % 3;
      const std::string first = typing == 0 ? url : url.substr(url.find("://") + 3);
      if (!VelUI::QtTests::User::Retype(fields[0], QString::fromStdString(first), Qt::Key_unknown) ||
          (typing == 2 && (!VelUI::QtTests::User::Press(Qt::Key_Home) ||
                           !VelUI::QtTests::User::Type(QStringLiteral("smb://")))) ||
          !VelUI::QtTests::User::KeyAction(QTest::Press, Qt::Key_X) || !VelUI::QtTests::User::Press(Qt::Key_Tab))
        return;
      // The field refuses the URL as Tab takes the keys away; the alert that says so is
      // answered, the window manager gives the keys back where Tab sent them, and the key held
      // is let go there.
      failed = "the refused URL was not told";
      if (!WaitUntil([told] { return MessageAlertsShown().size() > told; }) ||
          !VelUI::QtTests::User::ActivateWindowOf(fields[1]) ||
          !WaitUntil([&] { return VelUI::QtTests::User::IsFocusIn(fields[1]); }) ||
          !VelUI::QtTests::User::KeyAction(QTest::Release, Qt::Key_X))
        return;
    }
    failed = "no folder mapping shows";
    ProcessorSetupWindow* editor = FrontEditor();
    if (!editor)
      return;
    editor->MoveToFront();
    WidgetOf(editor)->resize(1560, 940);
    editor->InsertWorkflowStep(0, StepKernel::Activity::FindActivity(VelSys::FourCC("OpnF")));
    if (!WaitUntil([&] { return editor->GetShownPane() != nullptr; }))
      return;
    auto* mapping = FindPane<FolderMappingPane>(editor->GetShownPane());
    if (!mapping || !VelUI::QtTests::User::Click(WidgetOf(mapping->GetAddButton())) ||
        !WaitUntil([&] { return mapping->GetNumberOfRows() == 1; }))
      return;
    for (const VelSysTests::UrlSample& sample : VelSysTests::UrlSamples(7)) {
      failed = "a URL could not be typed into the folder mapping";
      QString told;
      AnswerDialogs({ReadAlert(&told)});
      if (!OpenServerCell(*mapping) || !VelUI::QtTests::User::Press(Qt::Key_A, Qt::ControlModifier) ||
          !VelUI::QtTests::User::Type(QString::fromStdString(LoopbackUrl(sample))) ||
          !VelUI::QtTests::User::KeyAction(QTest::Press, Qt::Key_X) || !VelUI::QtTests::User::Press(Qt::Key_Tab))
        return;
      // A list stores no password: the cell refuses the URL with an alert and keeps it, with the
      // keys, for the operator to take out. The key held is let go there, and Escape takes the
      // URL back.
      failed = "the folder mapping's refusal was not told";
      QWidget* list = WidgetOf(mapping->GetListView()->GetFrame());
      if (!WaitUntil([&] { return !told.isEmpty(); }) || !VelUI::QtTests::User::ActivateWindowOf(list) ||
          !WaitUntil([] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr; }) ||
          !VelUI::QtTests::User::KeyAction(QTest::Release, Qt::Key_X) || !VelUI::QtTests::User::Press(Qt::Key_Escape))
        return;
      QTest::qWait(QApplication::doubleClickInterval() + 50);
    }
    failed = nullptr;
  });
  if (failed) {
    std::fprintf(stderr, "failed: %s\n", failed);
    std::exit(1);
  }
}

} // namespace

// The key log of a start-up with VEL_KEY_LOG set holds no character typed as the server (a URL, a
// user and password at a host, a URL whose scheme is typed last) or into a folder-mapping cell,
// whatever its user name holds: each key that types is written as "*", and so is its release
// after Tab moved the focus on.
TEST(ServerConnection, TheKeyLogHoldsNothingOfAUrlsPasswordTypedAsTheServerOrAFolder)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The process of the program's run finds the log named by this one.
  if (!std::getenv("VEL_KEY_LOG")) {
    std::filesystem::remove(TemporaryHome() / "server-keys.log");
    setenv("VEL_KEY_LOG", (TemporaryHome() / "server-keys.log").c_str(), 1);
  }
  const std::filesystem::path log = std::getenv("VEL_KEY_LOG");
  EXPECT_EXIT(
      {
        TypeUrlsIntoTheServerFieldAndAFolderMapping();
        std::exit(0);
      },
      testing::ExitedWithCode(0), testing::Not(testing::ContainsRegex("failed: ")));
  unsetenv("VEL_KEY_LOG");

  const std::string written = ReadFile(log);
  // What the presses' texts spell, in order, but for shortcuts.
  std::string typed;
  int hiddenPresses = 0, hiddenReleases = 0, plainReleasesOfX = 0, hiddenInTheEditor = 0;
  std::istringstream lines(written);
  for (std::string line; std::getline(lines, line);) {
    hiddenPresses += line.find(" press key=* ") != std::string::npos;
    hiddenInTheEditor += line.find(" press key=* ") != std::string::npos && line.find(" window=\"Action List") != std::string::npos;
    hiddenReleases += line.find(" release key=* ") != std::string::npos;
    plainReleasesOfX += line.find(" release key=X ") != std::string::npos;
    const std::size_t text = line.find(" text=\"");
    // Ctrl+A's letter is a shortcut's, which types nothing.
    if (line.find(" press key=") != std::string::npos && text != std::string::npos &&
        line.find(" modifiers=Ctrl ") == std::string::npos)
      typed += line.substr(text + 7, line.find("\" modifiers=", text) - text - 7);
  }
  EXPECT_GT(hiddenPresses, 2 * 7 * 20) << written;
  EXPECT_GT(hiddenInTheEditor, 7 * 20) << written;
  // Nothing typed is written but as "*": only the control characters of keys that type nothing.
  EXPECT_EQ(std::regex_replace(typed, std::regex(R"(\\x[0-9a-f]{2})"), "").find_first_not_of('*'), std::string::npos)
      << typed;
  EXPECT_EQ(typed.find(VelSysTests::kPasswordMarker), std::string::npos) << typed;
  EXPECT_EQ(written.find(VelSysTests::kPasswordMarker), std::string::npos) << written;
  EXPECT_EQ(plainReleasesOfX, 0) << written;
  EXPECT_GE(hiddenReleases, hiddenPresses) << written;
}
