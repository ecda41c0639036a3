// The preferences window as the operator uses it: fields typed into and popups chosen on the
// real window, against the stand-in's log-on, container, resource-tree and colour services.
#include "EditorDialogsTestSupport.h"
#include "VelUI/Qt/Tests/QtUserInput.h"

#include "Private/Source/PreferencesWindow.h"
#include "Private/Source/ServerControl.h"
#include "Private/Source/ServerPasswordStore.h"
#include "Private/Tests/RecordingHostLookUp.h"
#include "ProcessorSetupUI/Private/Source/ContainerBrowser.h"
#include "ProcessorSetupUI/Private/Source/InkBooks.h"
#include "ProcessorSetupUI/Private/Source/SmartNames.h"
#include "QMTypes/QMM_TClient.h"
#include "StepKernel/Properties.h"
#include "VelGenLib/Messages.h"
#include "VelUI/Controls/VelUIAlertWindow.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Controls/VelUIPaneTreeView.h"
#include "VelUI/Controls/VelUIPaneTreeViewFrame.h"
#include "VelGenLib/Units.h"
#include "VelSys/Localization.h"
#include "VelSys/QuantityManager.h"
#include "VelSys/Unit.h"

#include "Tools/WorkflowServerStandIn/Services/LogonService.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <set>

namespace {

using namespace DialogTest;
using namespace std::chrono_literals;

Uni16String PrefText(const char* key) { return VelSys::Localization::GetString(std::string("pref/wind/") + key); }

VelSys::PreferencesGroupRef Group(const char* name) { return VelSys::GetUserPreferencesDict()->GetGroup(name); }

class PreferencesWindowTest : public DialogFixture {
protected:
  void SetUp() override
  {
    DialogFixture::SetUp();
    StandIn::InstallLogonService(server);
    StandIn::SetLogonAccount(server, "joe@127.0.0.1", "pass word");
    // The services were added after Start: serve them from a fresh start.
    server.Stop();
    server.Start();
    Halix::ServerManager::Instance()->SetOrbelleEngineServer(std::string());
    QMM_TClient::SetDefaultPort(server.Port());
    ServerPasswordStore::SetStoreForTesting(std::make_unique<SessionSecretStore>());
    VelSys::GetUserPreferencesDict()->RemoveSubGroup("ServerPreferences");
    ServerControl* control = ServerControl::Instance();
    control->SetServerPort(server.Port());
    control->SetConnectionTimeLimit(2s);
    static bool registered = false;
    if (!registered) {
      registered = true;
      control->Initialize();
    }
  }

  void TearDown() override
  {
    if (PreferencesWindow::sPreferencesWindow)
      Widget(PreferencesWindow::sPreferencesWindow)->close();
    DeliverPostedEvents();
    // Back to no server for the next test.
    ServerControl* control = ServerControl::Instance();
    control->SetServer(std::string());
    control->SetUser(std::string());
    control->WaitForCheck();
    control->SetRetryInterval(ServerControl::kRetryInterval);
    DialogFixture::TearDown();
    QMM_TClient::SetDefaultPort(8088);
  }

  PreferencesWindow* Open()
  {
    OpenPreferencesWindow();
    PreferencesWindow* window = PreferencesWindow::sPreferencesWindow;
    if (window) {
      EXPECT_TRUE(WaitUntil([window] { return Widget(window)->isVisible(); }));
    }
    EXPECT_TRUE(DeliverPostedEvents()); // the layout it posted
    return window;
  }

  // The server, user and password fields, in that order.
  static std::vector<QLineEdit*> Fields(PreferencesWindow* window)
  {
    std::vector<QLineEdit*> fields;
    for (QLineEdit* field : Widget(window)->findChildren<QLineEdit*>())
      fields.push_back(field);
    return fields;
  }

  static void Type(QLineEdit* field, const std::string& text)
  {
    ASSERT_TRUE(VelUI::QtTests::User::Retype(field, QString::fromStdString(text)));
    ASSERT_TRUE(DeliverPostedEvents());
  }

  static std::vector<QComboBox*> Popups(PreferencesWindow* window)
  {
    std::vector<QComboBox*> popups;
    for (QComboBox* popup : Widget(window)->findChildren<QComboBox*>())
      popups.push_back(popup);
    return popups;
  }

  static void Choose(QComboBox* popup, int index)
  {
    popup->setCurrentIndex(index);
    emit popup->activated(index);
    ASSERT_TRUE(DeliverPostedEvents());
  }

  // The status shows its whole text in `lines` lines: wrapped in its width, every line inside
  // the window.
  static void ExpectWholeStatus(PreferencesWindow* window, int lines, const char* when)
  {
    QLabel* label = nullptr;
    for (QLabel* shown : Widget(window)->findChildren<QLabel*>())
      if (shown->text() == QString::fromStdString(S(window->GetStatusText())))
        label = shown;
    ASSERT_NE(label, nullptr) << when;
    const QRect room = label->contentsRect();
    const QRect needed = label->fontMetrics().boundingRect(QRect(0, 0, room.width(), 1 << 20),
                                                           label->wordWrap() ? Qt::TextWordWrap : 0, label->text());
    EXPECT_LE(needed.width(), room.width()) << when << ": the status is cut at its end";
    EXPECT_GE(room.height(), needed.height()) << when << ": a line of the status is cut";
    EXPECT_EQ(label->visibleRegion().boundingRect(), label->rect()) << when << ": the window cuts the status";
    EXPECT_EQ(needed.height() / label->fontMetrics().lineSpacing(), lines) << when;
  }
};

TEST_F(PreferencesWindowTest, AFirstStartWritesEmptyServerTextsAndASecondOpeningBringsTheSameWindowForward)
{
  VelSys::GetUserPreferencesDict()->RemoveSubGroup("ServerPreferences");
  const int windows = VelUI::VelUIWindowList::GetNrWindows();
  PreferencesWindow* window = Open();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(VelUI::VelUIWindowList::GetNrWindows(), windows + 1);

  VelSys::PreferencesGroupRef server = Group("ServerPreferences");
  for (const char* key : {"ServerName", "UserName"}) {
    EXPECT_EQ(server->GetValueType(key), VelSys::kPrefUni16String) << key;
    EXPECT_TRUE(server->GetUni16String(key).empty()) << key;
  }
  // The password is the secret store's and never a preference, not even an empty one.
  EXPECT_FALSE(server->HasValue("Password"));
  const std::vector<QLineEdit*> fields = Fields(window);
  ASSERT_EQ(fields.size(), 3u);
  for (QLineEdit* field : fields)
    EXPECT_TRUE(field->text().isEmpty());
  EXPECT_EQ(fields[2]->echoMode(), QLineEdit::Password);
  EXPECT_TRUE(Picture(Widget(window), "Preferences-server"));

  OpenPreferencesWindow();
  ASSERT_TRUE(DeliverPostedEvents());
  EXPECT_EQ(PreferencesWindow::sPreferencesWindow, window);
  EXPECT_EQ(VelUI::VelUIWindowList::GetNrWindows(), windows + 1);

  // After closing, a fresh window reads the stored values again.
  Widget(window)->close();
  WaitUntil([] { return PreferencesWindow::sPreferencesWindow == nullptr; });
  EXPECT_EQ(PreferencesWindow::sPreferencesWindow, nullptr);
  Group("ServerPreferences")->SetUni16String("UserName", U("ann"));
  PreferencesWindow* again = Open();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Fields(again)[1]->text().toStdString(), "ann");
}

TEST_F(PreferencesWindowTest, AServerChangeLogsOnLightsTheLampAndReloadsTheServerLists)
{
  gServerContainers.clear();
  gColorInkBooksDB.clear();
  PreferencesWindow* window = Open();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetStatusImageName(), "Led_Red");
  EXPECT_EQ(S(window->GetStatusText()), S(PrefText("NO SERVER")));

  const std::vector<QLineEdit*> fields = Fields(window);
  ASSERT_EQ(fields.size(), 3u);
  Type(fields[0], "127.0.0.1");
  EXPECT_EQ(S(Group("ServerPreferences")->GetUni16String("ServerName")), "127.0.0.1");
  Type(fields[1], "joe");
  Type(fields[2], "pass word");

  EXPECT_TRUE(WaitUntil([] { return ServerControl::Instance()->IsLoggedIn(); }));
  EXPECT_EQ(window->GetStatusImageName(), "Led_Green");
  EXPECT_EQ(S(window->GetStatusText()), S(PrefText("CONNECTED")));
  EXPECT_EQ(Halix::ServerManager::Instance()->GetOrbelleEngineServer(), "127.0.0.1");
  EXPECT_EQ(gServerContainers.size(), 2u);
  EXPECT_FALSE(gColorInkBooksDB.empty());
  EXPECT_FALSE(gSmartNamesDB.GetSmartNames().empty());
  // The password went to the secret store only.
  EXPECT_EQ(ServerPasswordStore::Read(), "pass word");
  EXPECT_FALSE(Group("ServerPreferences")->HasValue("Password"));
  EXPECT_TRUE(Picture(Widget(window), "Preferences-connected"));
}

TEST_F(PreferencesWindowTest, WithTheServerStoppedTheLampIsRedAndNothingHangs)
{
  PreferencesWindow* window = Open();
  ASSERT_NE(window, nullptr);
  const std::vector<QLineEdit*> fields = Fields(window);
  ASSERT_EQ(fields.size(), 3u);
  Type(fields[1], "joe");
  Type(fields[2], "pass word");
  server.Stop();
  Type(fields[0], "127.0.0.1");
  // The limit only ends a test that would hang.
  EXPECT_TRUE(WaitUntil([window] { return window->GetStatusText() == PrefText("NOT REACHED"); }));
  EXPECT_FALSE(ServerControl::Instance()->IsLoggedIn());
  EXPECT_EQ(window->GetStatusImageName(), "Led_Red");
  EXPECT_EQ(S(window->GetStatusText()), S(PrefText("NOT REACHED")));
  EXPECT_TRUE(gServerContainers.empty());
  EXPECT_TRUE(Picture(Widget(window), "Preferences-no-server"));
}

TEST_F(PreferencesWindowTest, TheStatusSaysWhyItIsNotLoggedOnAndTheSameValueEnteredAgainRetries)
{
  namespace User = VelUI::QtTests::User;
  PreferencesWindow* window = Open();
  ASSERT_NE(window, nullptr);
  const std::vector<QLineEdit*> fields = Fields(window);
  ASSERT_EQ(fields.size(), 3u);
  const auto status = [window] { return S(window->GetStatusText()); };
  EXPECT_EQ(status(), "Not logged on: no workflow server is set");
  ExpectWholeStatus(window, 1, "no server");

  const auto says = [&status](const std::string& text) { return WaitUntil([&] { return status() == text; }); };
  ASSERT_TRUE(User::Retype(fields[0], "127.0.0.1"));
  EXPECT_EQ(status(), "Not logged on: no user name is set");
  ASSERT_TRUE(User::Retype(fields[1], "joe"));
  ASSERT_TRUE(User::Retype(fields[2], "not his"));
  EXPECT_TRUE(says("Not logged on: the server refused the user name or password")) << status();
  // The longest status wraps in the fields' width; the window grows in height for it.
  ExpectWholeStatus(window, 2, "refused");
  const int refusedHeight = Widget(window)->height();
  EXPECT_TRUE(Picture(Widget(window), "Preferences-long-status"));

  // The account gets the password typed: typing it again tries once more.
  StandIn::SetLogonAccount(server, "joe@127.0.0.1", "not his");
  ASSERT_TRUE(User::Retype(fields[2], "not his"));
  EXPECT_TRUE(says("Logged on")) << status();
  EXPECT_EQ(window->GetStatusImageName(), "Led_Green");
  ExpectWholeStatus(window, 1, "logged on");
  EXPECT_LT(Widget(window)->height(), refusedHeight) << "one line takes less room";

  // Leaving a field without typing checks nothing.
  server.Stop();
  ASSERT_TRUE(User::Click(fields[1]));
  ASSERT_TRUE(User::Press(Qt::Key_Tab));
  ASSERT_TRUE(DeliverPostedEvents());
  EXPECT_EQ(status(), "Logged on");
  ASSERT_TRUE(User::Retype(fields[0], "127.0.0.1"));
  EXPECT_TRUE(says("Not logged on: the server was not reached")) << status();
  EXPECT_EQ(window->GetStatusImageName(), "Led_Red");
}

// The window has no default button: Return in the server, user-name or (empty) password field
// accepts it and leaves the keyboard there, so that the next keys land in the field typed into.
TEST_F(PreferencesWindowTest, ReturnInAFieldLeavesTheKeyboardInThatField)
{
  namespace User = VelUI::QtTests::User;
  PreferencesWindow* window = Open();
  ASSERT_NE(window, nullptr);
  const std::vector<QLineEdit*> fields = Fields(window);
  ASSERT_EQ(fields.size(), 3u);
  struct Case {
    const char* name;
    std::size_t field;
    const char* typed;
  };
  for (const Case& c : {Case{"server", 0, "127.0.0.1"}, Case{"user name", 1, "joe"}, Case{"empty password", 2, ""}}) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(User::Retype(fields[c.field], QString::fromUtf8(c.typed)));
    ASSERT_TRUE(DeliverPostedEvents()); // the turn of the loop after the key
    const QWidget* focus = QApplication::focusWidget();
    EXPECT_EQ(focus, fields[c.field]) << (focus ? focus->metaObject()->className() : "nothing") << " has the keyboard";
  }
}

// However the window came up (opened before the log-on was refused, brought forward by the
// menu command while refused, or opened anew while refused), once the status takes one line
// again the window is as tall as with a one-line status from the start, and the status stands
// beside its lamp.
TEST_F(PreferencesWindowTest, TheWindowFitsAOneLineStatusAgainHoweverItCameUp)
{
  namespace User = VelUI::QtTests::User;
  PreferencesWindow* window = Open();
  ASSERT_NE(window, nullptr);
  const int oneLine = Widget(window)->height();
  const auto says = [&window](const char* key) {
    return WaitUntil([&window, key] { return window->GetStatusText() == PrefText(key); });
  };
  const auto password = [&window](const char* typed) {
    ASSERT_TRUE(User::Retype(Fields(window)[2], typed));
    ASSERT_TRUE(DeliverPostedEvents());
  };
  std::vector<QLineEdit*> fields = Fields(window);
  ASSERT_EQ(fields.size(), 3u);
  ASSERT_TRUE(User::Retype(fields[0], "127.0.0.1"));
  ASSERT_TRUE(User::Retype(fields[1], "joe"));

  struct Case {
    const char* what;
    std::function<void()> comeUp; // while the log-on is refused
  };
  const Case cases[] = {
      {"opened before", [] {}},
      {"brought forward by the menu command", [] { OpenPreferencesWindowForServer(); }},
      {"opened anew", [&window] {
         Widget(window)->close();
         ASSERT_TRUE(WaitUntil([] { return PreferencesWindow::sPreferencesWindow == nullptr; }));
         OpenPreferencesWindowForServer();
         window = PreferencesWindow::sPreferencesWindow;
         ASSERT_NE(window, nullptr);
         ASSERT_TRUE(WaitUntil([&window] { return Widget(window)->isVisible(); }));
       }},
  };
  int account = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The account's password changes: the one typed before is refused.
    const std::string next = "word " + std::to_string(++account);
    StandIn::SetLogonAccount(server, "joe@127.0.0.1", next);
    password("not it");
    ASSERT_TRUE(says("LOGON REFUSED")) << S(window->GetStatusText());
    c.comeUp();
    ASSERT_TRUE(DeliverPostedEvents()); // the layout it posted
    ExpectWholeStatus(window, 2, "refused");
    EXPECT_GT(Widget(window)->height(), oneLine);

    password(next.c_str());
    ASSERT_TRUE(says("CONNECTED")) << S(window->GetStatusText());
    ASSERT_TRUE(DeliverPostedEvents()); // the layout the new status posted
    ExpectWholeStatus(window, 1, "logged on");
    EXPECT_EQ(Widget(window)->height(), oneLine);
    QWidget* top = Widget(window);
    QWidget* lamp = Widget(window->GetStatusLamp());
    QWidget* text = Widget(window->GetStatusTextPane());
    ASSERT_TRUE(lamp && text);
    const int lampMiddle = lamp->mapTo(top, lamp->rect().center()).y();
    const int textMiddle = text->mapTo(top, text->rect().center()).y();
    EXPECT_LE(std::abs(lampMiddle - textMiddle), 3) << "the lamp at " << lampMiddle << ", its text at " << textMiddle;
  }
}

TEST_F(PreferencesWindowTest, WhileTheServerIsDownBothWindowsSaySoAndTheOpenBrowserListsAgainWhenItIsBack)
{
  QM_TDict containers;
  containers.Insert(QM_TString("1"), QM_TAny(Container("Work", "smb://standin/Work/")));
  StandIn::SetJobContainers(server, containers);
  ServerControl::Instance()->SetRetryInterval(100ms);
  PreferencesWindow* window = Open();
  ASSERT_NE(window, nullptr);
  const std::vector<QLineEdit*> fields = Fields(window);
  ASSERT_EQ(fields.size(), 3u);
  Type(fields[0], "127.0.0.1");
  Type(fields[1], "joe");
  Type(fields[2], "pass word");
  const auto says = [window](const char* key) {
    return WaitUntil([window, key] { return window->GetStatusText() == PrefText(key); });
  };
  ASSERT_TRUE(says("CONNECTED"));

  // A path field's browser on the job containers.
  auto* host = new VelUI::VelUIWindow(0x1102, VelSys::FourCC("host"), nullptr);
  host->SetMinAndMaxSize(500, 400, 0, 0);
  host->Show(nullptr);
  ContainerBrowser browser(0x307, 0);
  browser.BrowseURL(kSelectFolder, StepKernel::FileProperty(VelSys::FileSpecURL()), host, host);
  QWidget* browserWindow = Widget(browser.GetWindow());
  ASSERT_TRUE(WaitUntil([browserWindow] { return browserWindow->isVisible(); }));
  const auto rows = [&browser] { return browser.GetTreeView()->GetFrame()->GetRowPaths().size(); };
  ASSERT_EQ(rows(), 1u);
  QWidget* unreachable = Widget(browser.GetServerStatusText());

  const unsigned short port = server.Port();
  server.Stop();
  // The operator clicks into the list and refreshes it.
  ASSERT_TRUE(VelUI::QtTests::User::Click(Widget(browser.GetTreeView()->GetFrame())));
  Key(browserWindow, Qt::Key_F5);
  EXPECT_TRUE(unreachable->isVisible());
  EXPECT_EQ(rows(), 0u);
  // What the browser's call found is the state everywhere.
  EXPECT_TRUE(says("NOT REACHED")) << S(window->GetStatusText());
  EXPECT_EQ(window->GetStatusImageName(), "Led_Red");

  server.Start(port);
  EXPECT_TRUE(WaitUntil([&rows] { return rows() == 1u; })) << "the browser did not list again";
  EXPECT_FALSE(unreachable->isVisible());
  EXPECT_TRUE(says("CONNECTED")) << S(window->GetStatusText());
  EXPECT_EQ(window->GetStatusImageName(), "Led_Green");
}

// Server texts typed into the server field: a host name or an address, with its port or without,
// is stored and looked up (its host alone); a text that may hold a password (a URL, a user, a
// path, blanks) is refused before it is stored or looked up, and an alert says why, the text
// masked. The field then shows the server stored and keeps the keyboard.
TEST_F(PreferencesWindowTest, TheServerFieldTakesHostNamesAndRefusesWhatMayHoldAPasswordUnlookedUp)
{
  namespace User = VelUI::QtTests::User;
  RecordingHostLookUp lookUp;
  std::vector<std::string> told;
  VelGen::ScopedMessageSink alerts([&told](const VelGen::UserMessage& message) { told.push_back(S(message.text)); });
  // Only what typing asks for is looked up.
  ServerControl::Instance()->SetRetryInterval(std::chrono::hours(1));
  PreferencesWindow* window = Open();
  ASSERT_NE(window, nullptr);
  const std::vector<QLineEdit*> fields = Fields(window);
  ASSERT_EQ(fields.size(), 3u);
  Type(fields[1], "joe");

  struct Case {
    const char* typed;
    bool taken;
    const char* lookedUp; // the name asked of the name server; null for none (an address)
  };
  const Case cases[] = {
      {"prepress1", true, "prepress1"},
      {"afp://user:secret@host", false, nullptr},
      {"prepress1:9000", true, "prepress1"},
      {"http://u:secret@h/", false, nullptr},
      {"press-2.example.com", true, "press-2.example.com"},
      {"http://h/", false, nullptr},
      {"127.0.0.2", true, nullptr},
      {"user@host", false, nullptr},
      {"127.0.0.2:8089", true, nullptr},
      {"u:secret@host:9000", false, nullptr},
      {"[::1]:8089", true, nullptr},
      {"host/jobs", false, nullptr},
      {"::1", true, nullptr},
      {"pre press", false, nullptr},
      {"host:70000", false, nullptr},
  };
  std::string stored;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    told.clear();
    ASSERT_TRUE(User::Retype(fields[0], QString::fromUtf8(c.typed)));
    ASSERT_TRUE(DeliverPostedEvents());
    ServerControl::Instance()->WaitForCheck();
    const std::set<std::string> names = lookUp.Take();
    EXPECT_EQ(names, c.lookedUp ? std::set<std::string>{c.lookedUp} : std::set<std::string>{});
    if (c.taken) {
      stored = c.typed;
      EXPECT_TRUE(told.empty()) << told.front();
    } else {
      ASSERT_EQ(told.size(), 1u) << "the operator was not told";
      const std::string shown = "\"" + ServerControl::MaskServerPassword(c.typed) + "\" is not a server name";
      EXPECT_EQ(told.front().find(shown), 0u) << told.front();
      EXPECT_EQ(told.front().find("secret"), std::string::npos) << told.front();
      // The keyboard stays in the field, its text selected: what is typed next replaces it.
      EXPECT_TRUE(User::IsFocusIn(fields[0])) << User::Describe(QApplication::focusWidget()).toStdString();
      EXPECT_EQ(fields[0]->selectedText(), fields[0]->text());
    }
    EXPECT_EQ(S(Group("ServerPreferences")->GetUni16String("ServerName")), stored);
    EXPECT_EQ(ServerControl::Instance()->GetServer(), stored);
    EXPECT_EQ(fields[0]->text().toStdString(), stored);
  }

  // Refused as the focus leaves too; the keyboard goes where Tab sent it.
  told.clear();
  ASSERT_TRUE(User::Retype(fields[0], "smb://op:secret@srv/", Qt::Key_Tab));
  ASSERT_TRUE(DeliverPostedEvents());
  ServerControl::Instance()->WaitForCheck();
  EXPECT_TRUE(lookUp.Take().empty());
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told.front().find("\"smb://op:***@srv/\""), 0u) << told.front();
  EXPECT_EQ(fields[0]->text().toStdString(), stored);
  EXPECT_TRUE(User::IsFocusIn(fields[1]));
}

// A server text read from the settings that is no server name (an earlier version's, or one
// written by hand) shows masked in the field, and the status says that it was not looked up.
// Passing through the field keeps it; a server name typed replaces it.
TEST_F(PreferencesWindowTest, AStoredServerThatIsNoServerNameShowsMaskedUntilAServerNameReplacesIt)
{
  namespace User = VelUI::QtTests::User;
  RecordingHostLookUp lookUp;
  std::vector<std::string> told;
  VelGen::ScopedMessageSink alerts([&told](const VelGen::UserMessage& message) { told.push_back(S(message.text)); });
  ServerControl::Instance()->SetRetryInterval(std::chrono::hours(1));
  const std::string url = "afp://joe:secret@127.0.0.1/";
  Group("ServerPreferences")->SetUni16String("ServerName", U(url));
  ServerControl::Instance()->SetUser("joe");
  ServerControl::Instance()->SetServer(url);
  ServerControl::Instance()->WaitForCheck();
  PreferencesWindow* window = Open();
  ASSERT_NE(window, nullptr);
  const std::vector<QLineEdit*> fields = Fields(window);
  ASSERT_EQ(fields.size(), 3u);
  EXPECT_EQ(fields[0]->text().toStdString(), "afp://joe:***@127.0.0.1/");
  EXPECT_EQ(S(window->GetStatusText()), S(PrefText("NOT A SERVER NAME")));

  ASSERT_TRUE(User::Click(fields[0]));
  ASSERT_TRUE(User::Press(Qt::Key_Tab));
  ASSERT_TRUE(DeliverPostedEvents());
  EXPECT_EQ(S(Group("ServerPreferences")->GetUni16String("ServerName")), url);
  EXPECT_EQ(told.size(), 1u) << "passing through the field told something more";

  ASSERT_TRUE(User::Retype(fields[0], "prepress1"));
  ASSERT_TRUE(DeliverPostedEvents());
  ServerControl::Instance()->WaitForCheck();
  EXPECT_EQ(S(Group("ServerPreferences")->GetUni16String("ServerName")), "prepress1");
  EXPECT_EQ(lookUp.Take(), std::set<std::string>{"prepress1"});
  EXPECT_EQ(S(window->GetStatusText()), S(PrefText("NOT REACHED")));
  for (const std::string& text : told)
    EXPECT_EQ(text.find("secret"), std::string::npos) << text;
}

// A desktop without a secret store: the password typed cannot be kept beyond the run.
class NoSecretStore : public SecretStore {
public:
  bool Read(const std::string&, std::string&) override { return false; }
  bool Write(const std::string&, const std::string&) override { return false; }
};

// The operator types a password and presses Tab; the alert that it is kept for this run only
// comes up and is answered with Return. The keyboard is then where Tab sent it, as it is when no
// alert comes: the next keys typed do not replace the password unseen.
TEST_F(PreferencesWindowTest, AfterTheAlertThatNoSecretStoreKeepsThePasswordTheKeysGoWhereTabSentThem)
{
  namespace User = VelUI::QtTests::User;
  ServerPasswordStore::SetStoreForTesting(std::make_unique<NoSecretStore>());
  // The program's alerts for the library's messages.
  VelGen::ScopedMessageSink alerts([](const VelGen::UserMessage& message) {
    auto* alert = new VelUI::VelUIAlertWindow(0x308, VelSys::FourCC("Mesg"), VelSys::FourCC("Mesg"), nullptr);
    alert->SetYesButton(U("OK"), true);
    alert->SetMessage(message.text);
    VelUI::gApplication->DoShowModalWindow(alert, nullptr);
  });
  std::vector<std::string> told;
  VelUI::SetModalHook([&told](QWidget* modal) {
    for (const QLabel* label : modal->findChildren<QLabel*>())
      if (!label->text().isEmpty())
        told.push_back(label->text().toStdString());
    EXPECT_TRUE(User::PressIn(modal, Qt::Key_Return));
  });
  PreferencesWindow* window = Open();
  ASSERT_NE(window, nullptr);
  const std::vector<QLineEdit*> fields = Fields(window);
  ASSERT_EQ(fields.size(), 3u);
  QLineEdit* password = fields[2];

  // Not the earlier tests' password: typing the one the server link has changes nothing.
  ASSERT_TRUE(User::Retype(password, "kept for the run", Qt::Key_unknown));
  ASSERT_TRUE(User::Press(Qt::Key_Tab));
  ASSERT_EQ(told.size(), 1u) << "no alert came";
  EXPECT_NE(told.front().find("No secret store"), std::string::npos) << told.front();
  // The window manager gives the window the keyboard back.
  ASSERT_TRUE(User::ActivateWindowOf(Widget(window)));
  ASSERT_TRUE(DeliverPostedEvents()); // the activation the toolkit hears on the next turn
  const QPointer<QWidget> afterAlert = QApplication::focusWidget();
  ASSERT_TRUE(User::Type("x"));
  ASSERT_TRUE(DeliverPostedEvents());
  EXPECT_EQ(password->text().toStdString(), "kept for the run") << "the next key went into the password field";
  EXPECT_EQ(ServerPasswordStore::Read(), "kept for the run");

  // Where Tab goes from the password field when no alert comes (it was told once).
  told.clear();
  ASSERT_TRUE(User::Retype(password, "typed again", Qt::Key_unknown));
  ASSERT_TRUE(User::Press(Qt::Key_Tab));
  EXPECT_TRUE(told.empty());
  // Named by kind only: a password field's description would show its text.
  const auto kind = [](const QWidget* widget) { return widget ? widget->metaObject()->className() : "nothing"; };
  EXPECT_EQ(QApplication::focusWidget(), afterAlert.data())
    << kind(QApplication::focusWidget()) << " has the keyboard, " << kind(afterAlert.data()) << " had it after the alert";
  EXPECT_EQ(ServerPasswordStore::Read(), "typed again");
}

// Whatever the password holds, typed or pasted, the field shows its mask only, one sign a
// character, and nothing else in the window shows it.
TEST_F(PreferencesWindowTest, ThePasswordFieldShowsOnlyItsMaskWhateverItHolds)
{
  namespace User = VelUI::QtTests::User;
  PreferencesWindow* window = Open();
  ASSERT_NE(window, nullptr);
  const std::vector<QLineEdit*> fields = Fields(window);
  ASSERT_EQ(fields.size(), 3u);
  QLineEdit* password = fields[2];
  const struct {
    const char* what;
    QString text;
    bool pasted;
  } cases[] = {
      {"spaces", QStringLiteral("  two  spaces "), false},
      {"letters of other scripts", QStringLiteral("\u043f\u0430\u0440\u043e\u043b\u044c \u5bc6\u7801"), false},
      {"pasted", QStringLiteral("pasted word"), true},
      {"very long", QString(5000, QLatin1Char('k')) + QStringLiteral("end"), true},
      {"a newline pasted", QStringLiteral("first\nsecond"), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(User::Click(password));
    ASSERT_TRUE(User::Press(Qt::Key_A, Qt::ControlModifier));
    if (c.pasted) {
      QGuiApplication::clipboard()->setText(c.text);
      ASSERT_TRUE(User::Press(Qt::Key_V, Qt::ControlModifier));
    } else {
      ASSERT_TRUE(User::Type(c.text));
    }
    ASSERT_FALSE(password->text().isEmpty());
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    const QString shown = password->displayText();
    EXPECT_EQ(shown.size(), password->text().size());
    EXPECT_EQ(shown, QString(shown.size(), shown.front())) << "more than the mask shows";
    EXPECT_FALSE(password->text().contains(shown.front()));
    EXPECT_TRUE(password->toolTip().isEmpty());
    for (const QLabel* label : Widget(window)->findChildren<QLabel*>())
      EXPECT_FALSE(label->text().contains(c.text.trimmed().left(5))) << label->text().toStdString();
    ASSERT_TRUE(User::Press(Qt::Key_Return));
    ASSERT_TRUE(DeliverPostedEvents());
  }
}

class PreferencesUnitsTest : public PreferencesWindowTest {
protected:
  // The units tab's popups: distance, then text.
  std::vector<QComboBox*> UnitPopups(PreferencesWindow* window)
  {
    window->SetActiveTab(1);
    EXPECT_TRUE(DeliverPostedEvents());
    return Popups(window);
  }

  static std::string Unit(const std::string& quantity)
  {
    VelSys::QuantityManager* manager = VelSys::QuantityManager::Instance();
    return manager->GetUnit(quantity).GetSymbol() + "/" + std::to_string(manager->GetPrecision(quantity));
  }
};

TEST_F(PreferencesUnitsTest, ThePopupsListTheFiveUnitsAndAPicaTextUnitShowsAsPointWithoutBeingStored)
{
  VelGen::setuni(VelGen::kUnitCentimetre);
  VelGen::settexuni(VelGen::kUnitPicaPoint);
  Group("UnitPreferences")->SetString("FontSize", "pica");
  PreferencesWindow* window = Open();
  ASSERT_NE(window, nullptr);
  const std::vector<QComboBox*> popups = UnitPopups(window);
  ASSERT_EQ(popups.size(), 2u);
  for (QComboBox* popup : popups) {
    std::vector<std::string> items;
    for (int i = 0; i < popup->count(); ++i)
      items.push_back(popup->itemText(i).toStdString());
    EXPECT_EQ(items, (std::vector<std::string>{"inch", "mil", "PS PT", "CM", "MM"}));
  }
  EXPECT_EQ(popups[0]->currentIndex(), 3);
  EXPECT_EQ(popups[1]->currentIndex(), 2);
  EXPECT_EQ(VelGen::gettexuni(), VelGen::kUnitPoint);
  EXPECT_EQ(Group("UnitPreferences")->GetString("FontSize"), "pica");
  EXPECT_TRUE(Picture(Widget(window), "Preferences-units"));
}

TEST_F(PreferencesUnitsTest, AnyUnitChangeStoresItAndSetsBothQuantities)
{
  VelGen::setuni(VelGen::kUnitMillimetre);
  VelGen::settexuni(VelGen::kUnitPoint);
  PreferencesWindow* window = Open();
  ASSERT_NE(window, nullptr);
  const std::vector<QComboBox*> popups = UnitPopups(window);
  ASSERT_EQ(popups.size(), 2u);

  // Quantities that someone else changed are both set again by one change.
  VelSys::QuantityManager::Instance()->SetUnit("FontSize", VelSys::GetInchUnit(), 7);
  Choose(popups[0], 0); // inch
  EXPECT_EQ(VelGen::getuni(), VelGen::kUnitInch);
  EXPECT_EQ(Group("UnitPreferences")->GetString("Distance"), VelGen::GetDistinctUnitString());
  EXPECT_EQ(Unit(VelSys::GetLengthQuantityName()), VelSys::GetInchUnit().GetSymbol() + "/4");
  EXPECT_EQ(Unit("FontSize"), VelSys::GetPointUnit().GetSymbol() + "/2");

  VelSys::QuantityManager::Instance()->SetUnit(VelSys::GetLengthQuantityName(), VelSys::GetPointUnit(), 9);
  Choose(popups[1], 3); // CM for text
  EXPECT_EQ(VelGen::gettexuni(), VelGen::kUnitCentimetre);
  EXPECT_EQ(Group("UnitPreferences")->GetString("FontSize"), VelGen::GetDistinctTextUnitString());
  EXPECT_EQ(Unit("FontSize"), VelSys::GetCentimeterUnit().GetSymbol() + "/3");
  EXPECT_EQ(Unit(VelSys::GetLengthQuantityName()), VelSys::GetInchUnit().GetSymbol() + "/4");
}

} // namespace
