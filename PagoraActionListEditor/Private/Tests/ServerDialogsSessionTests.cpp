// An operator's session with the server dialogs, through the program's own start-up against the
// workflow-server stand-in: the preferences from the application menu (server, log-on, units),
// then a path field of an activity pane browsed on the server.
#include "Private/Tests/EditorShellTestSupport.h"
#include "VelUI/Qt/Tests/QtUserInput.h"

#include "ContainerServer/ContainerServer.h"
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/HalixServerManager.h"
#include "PanelKitLib/HalixRemoteEditPath.h"
#include "Private/Source/PreferencesWindow.h"
#include "Private/Source/ServerControl.h"
#include "Private/Source/ServerPasswordStore.h"
#include "ProcessorSetupUI/Private/Source/ContainerBrowser.h"
#include "ProcessorSetupUI/Private/Source/InkBooks.h"
#include "ProcessorSetupUI/Private/Source/SmartNames.h"
#include "ProcessorSetupUI/Private/Source/ProcessorSetupWindow.h"
#include "QMTypes/QMM_TClient.h"
#include "QMTypes/QM_TDict.h"
#include "QMTypes/QM_TURL.h"
#include "StepKernel/Activity.h"
#include "StepKernel/Properties.h"
#include "VelGenLib/Units.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Localization.h"
#include "VelSys/Preferences.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIPaneListView.h"
#include "VelUI/Controls/VelUIPaneListViewFrame.h"
#include "VelUI/Controls/VelUIPanePopup.h"
#include "VelUI/Controls/VelUIPaneImageButton.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Controls/VelUIPaneTabs.h"
#include "VelUI/Controls/VelUIPaneTreeView.h"
#include "VelUI/Controls/VelUIPaneTreeViewFrame.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUIWindowList.h"
#include "VelUI/Models/VelUIStringModel.h"

#include "Tools/WorkflowServerStandIn/Services/CfsResourceTreeService.h"
#include "Tools/WorkflowServerStandIn/Services/CfsService.h"
#include "Tools/WorkflowServerStandIn/Services/ContainerService.h"
#include "Tools/WorkflowServerStandIn/Services/FileServerService.h"
#include "Tools/WorkflowServerStandIn/Services/LogonService.h"
#include "Tools/WorkflowServerStandIn/Services/QmcmsService.h"
#include "Tools/WorkflowServerStandIn/WorkflowServer.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <map>

using namespace EditorShellTests;
namespace fs = std::filesystem;

namespace {

// The application menu's Preferences item of the window's menu bar, chosen as a click does.
bool ChoosePreferences(const VelUI::VelUIWindow* window)
{
  auto* bar = WidgetOf(window)->findChild<QMenuBar*>();
  if (!bar)
    return false;
  for (QAction* menu : bar->actions()) {
    if (!menu->menu())
      continue;
    emit menu->menu()->aboutToShow();
    for (QAction* item : menu->menu()->actions())
      if (item->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_Comma) && item->isEnabled()) {
        item->trigger();
        return true;
      }
  }
  return false;
}

void Type(QLineEdit* field, const QString& text)
{
  ASSERT_TRUE(VelUI::QtTests::User::Retype(field, text));
  ASSERT_TRUE(DeliverPostedEvents());
}

VelUI::VelUIWindow* BrowserWindow()
{
  for (VelUI::VelUIWindow* window : VelUI::VelUIWindowList::GetWindowList())
    if (window->GetID() == VelSys::FourCC("AXbr") && window->IsVisible())
      return window;
  return nullptr;
}

void ClickRow(VelUI::VelUIPaneTreeView* tree, int row, bool twice)
{
  QWidget* frame = WidgetOf(tree->GetFrame());
  const int height = tree->GetRowHeight();
  const QPoint at(40, row * height + height / 2);
  if (twice)
    ASSERT_TRUE(VelUI::QtTests::User::DoubleClick(frame, at));
  else
    QTest::mouseClick(frame, Qt::LeftButton, Qt::NoModifier, at);
  ASSERT_TRUE(DeliverPostedEvents());
}

QM_TDict Container(const std::string& name, const std::string& url)
{
  QM_TDict container;
  container.Insert(QM_TString("Name"), QM_TAny(QM_TString(name)));
  container.Insert(QM_TString("URL"), QM_TAny(QM_TURL(QM_TString(url))));
  return container;
}

// The stand-in with the services the editor calls, joe's account and one job container, "Work",
// which holds the folder "Jobs".
void InstallServices(StandIn::WorkflowServer& server)
{
  StandIn::InstallLogonService(server);
  StandIn::InstallContainerService(server);
  StandIn::InstallFileServerService(server);
  StandIn::InstallCfsService(server);
  StandIn::InstallCfsResourceTreeService(server);
  StandIn::SetSampleSmartNames(server, "StandIn");
  StandIn::InstallQmcmsService(server);
  StandIn::SetLogonAccount(server, "joe@127.0.0.1", "pass word");
  QM_TDict containers;
  containers.Insert(QM_TString("1"), QM_TAny(Container("Work", "smb://standin/Work/")));
  StandIn::SetJobContainers(server, containers);
  StandIn::AddFolderEntry(server, "file://standin/Work", "smb://standin/Work/Jobs/", true);
}

} // namespace

TEST(OperatorSession, SetsServerAndUnitsInThePreferencesThenBrowsesAPathFieldOnTheServer)
{
  ClearPreferences();
  StandIn::WorkflowServer server;
  InstallServices(server);
  StandIn::AddFolderEntry(server, "file://standin/Work", "smb://standin/Work/links.pgr", false);
  server.Start();
  QMM_TClient::SetDefaultPort(server.Port());
  ServerPasswordStore::SetStoreForTesting(std::make_unique<SessionSecretStore>());
  ServerControl::Instance()->SetConnectionTimeLimit(std::chrono::milliseconds(2000));

  bool openedAtStart = false, sameWindowFromMenu = false, loggedOn = false, closed = false;
  std::string lamp;
  int distanceUnit = -1;
  std::string storedDistance;
  bool browserShown = false, containerListed = false, chosen = false, dirty = false;
  std::string field;
  RunProgram({}, [&] {
    // No server yet: the start-up asked for one.
    openedAtStart = WaitUntil([] { return PreferencesWindow::sPreferencesWindow != nullptr; });
    PreferencesWindow* preferences = PreferencesWindow::sPreferencesWindow;
    ProcessorSetupWindow* editor = FrontEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(ChoosePreferences(editor));
    ASSERT_TRUE(DeliverPostedEvents());
    sameWindowFromMenu = PreferencesWindow::sPreferencesWindow == preferences && preferences != nullptr;
    ASSERT_NE(preferences, nullptr);

    QList<QLineEdit*> fields = WidgetOf(preferences)->findChildren<QLineEdit*>();
    ASSERT_EQ(fields.size(), 3);
    Type(fields[0], "127.0.0.1");
    Type(fields[1], "joe");
    Type(fields[2], "pass word");
    loggedOn = WaitUntil([] { return ServerControl::Instance()->IsLoggedIn(); });
    lamp = preferences->GetStatusImageName();

    // The units page, from its button in the window's bar.
    auto* bar = WidgetOf(preferences)->findChild<QToolBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->actions().size(), 2);
    bar->actions()[1]->trigger();
    ASSERT_TRUE(DeliverPostedEvents());
    QComboBox* distance = nullptr;
    for (QComboBox* popup : WidgetOf(preferences)->findChildren<QComboBox*>())
      if (popup->isVisible() && !distance)
        distance = popup;
    ASSERT_NE(distance, nullptr);
    distance->setCurrentIndex(3); // CM
    emit distance->activated(3);
    ASSERT_TRUE(DeliverPostedEvents());
    distanceUnit = VelGen::getuni();
    storedDistance = VelSys::GetUserPreferencesDict()->GetGroup("UnitPreferences")->GetString("Distance");
    WidgetOf(preferences)->close();
    closed = WaitUntil([] { return PreferencesWindow::sPreferencesWindow == nullptr; });

    // A step whose pane has a server path field: the template file of the linked-data step.
    editor->MoveToFront();
    editor->InsertWorkflowStep(0, StepKernel::Activity::FindActivity(VelSys::FourCC("VLnk")));
    ASSERT_TRUE(WaitUntil([&] { return editor->GetShownPane() != nullptr; }));
    auto* tabs = FindPane<VelUI::VelUIPaneTabs>(editor->GetShownPane());
    ASSERT_NE(tabs, nullptr);
    tabs->SetActiveTab(1);
    ASSERT_TRUE(DeliverPostedEvents());
    auto* path = FindPane<HalixRemoteEditPath>(editor->GetShownPane());
    ASSERT_NE(path, nullptr);
    QTest::mouseClick(WidgetOf(path->GetBrowseButton()), Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
    browserShown = WaitUntil([] { return BrowserWindow() != nullptr; });
    VelUI::VelUIWindow* browser = BrowserWindow();
    ASSERT_NE(browser, nullptr);
    auto* tree = dynamic_cast<VelUI::VelUIPaneTreeView*>(browser->GetDefaultFocusedPane());
    ASSERT_NE(tree, nullptr);
    containerListed = tree->GetFrame()->GetRowPaths().size() == 1;
    ClickRow(tree, 0, true); // opens the container: Jobs, links.pgr
    ClickRow(tree, 1, false);
    for (QPushButton* button : WidgetOf(browser)->findChildren<QPushButton*>())
      if (button->text().endsWith("\"links.pgr\""))
        button->click();
    chosen = WaitUntil([] { return BrowserWindow() == nullptr; });
    field = path->GetPathAsFileSpecURL().GetURLString();
    dirty = WaitUntil([&] { return editor->IsDirty(); });
  });
  server.Stop();
  ServerControl::Instance()->SetServer(std::string());
  ServerControl::Instance()->SetUser(std::string());
  QMM_TClient::SetDefaultPort(8088);

  EXPECT_TRUE(openedAtStart);
  EXPECT_TRUE(sameWindowFromMenu);
  EXPECT_TRUE(loggedOn);
  EXPECT_EQ(lamp, "Led_Green");
  EXPECT_EQ(distanceUnit, VelGen::kUnitCentimetre);
  EXPECT_FALSE(storedDistance.empty());
  EXPECT_TRUE(closed);
  EXPECT_TRUE(browserShown);
  EXPECT_TRUE(containerListed);
  EXPECT_TRUE(chosen);
  EXPECT_EQ(field, "smb://standin/Work/links.pgr");
  EXPECT_TRUE(dirty);
  EXPECT_EQ(UnexpectedDialogs(), 0);
}

namespace {

// How each top-level window showed: how often it was shown and hidden, whether it was
// application-modal when it first showed and whether it became the active window.
class ShowingLog : public QObject {
public:
  struct Showing {
    QString title;
    int shows = 0, hides = 0;
    bool modalWhenFirstShown = false, activated = false;
  };
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !widget->isWindow())
      return false;
    if (event->type() == QEvent::Show) {
      if (!windows.count(widget))
        order.push_back(widget);
      Showing& showing = windows[widget];
      if (showing.shows++ == 0) {
        showing.title = widget->windowTitle();
        showing.modalWhenFirstShown = widget->windowModality() == Qt::ApplicationModal;
      }
    } else if (event->type() == QEvent::Hide && windows.count(widget)) {
      ++windows[widget].hides;
    } else if (event->type() == QEvent::WindowActivate && windows.count(widget)) {
      windows[widget].activated = true;
    }
    return false;
  }
  std::map<const QWidget*, Showing> windows;
  std::vector<const QWidget*> order; // first shown first; compared only
};

// Starts the stand-in and names it, with a user and password, as the program's server.
void LogOnTo(StandIn::WorkflowServer& server)
{
  server.Start();
  QMM_TClient::SetDefaultPort(server.Port());
  ServerPasswordStore::SetStoreForTesting(std::make_unique<SessionSecretStore>());
  ServerControl::Instance()->SetConnectionTimeLimit(std::chrono::milliseconds(2000));
  ServerControl::Instance()->SetServer("127.0.0.1");
  ServerControl::Instance()->SetUser("joe");
  ServerControl::Instance()->SetPassword("pass word");
}

} // namespace

// The server goes away while the operator names a new folder in the container browser: the
// alert that says the folder could not be made shows once, application-modal from the start
// (shown, hidden and shown again before the window manager maps it, it could stay unmapped on
// X11 and block every window), takes the keyboard, and once answered the browser takes the keys.
TEST(OperatorSession, AServerLostDuringNewFolderGivesAnAlertThatShowsOnceInFrontAndLeavesTheBrowserUsable)
{
  ClearPreferences();
  StandIn::WorkflowServer server;
  InstallServices(server);
  StandIn::AddFolderEntry(server, "file://standin/Work/Jobs", "smb://standin/Work/Jobs/1001/", true);
  LogOnTo(server);

  ShowingLog log;
  const QWidget* nameDialog = nullptr;
  bool browserShown = false, named = false, browserClosedByEscape = false;
  RunProgram({}, [&] {
    ASSERT_TRUE(WaitForConnectionSheets());
    ProcessorSetupWindow* editor = FrontEditor();
    // As a path field of the editor window opens it: a sheet on the window.
    ContainerBrowser browser(0x307, 0);
    browser.BrowseURL(kSelectFolder, StepKernel::FileProperty(VelSys::FileSpecURL("smb://standin/Work/Jobs/")), editor,
                      editor);
    QWidget* browserWidget = WidgetOf(browser.GetWindow());
    browserShown = WaitUntil([&] { return browserWidget->isVisible(); });
    ASSERT_TRUE(browserShown);
    qApp->installEventFilter(&log);
    AnswerDialogs({[&](QWidget* modal) {
      nameDialog = modal;
      server.Stop();
      auto* field = modal->findChild<QLineEdit*>();
      ASSERT_NE(field, nullptr);
      ASSERT_TRUE(VelUI::QtTests::User::Click(field));
      ASSERT_TRUE(VelUI::QtTests::User::Type("lost"));
      named = VelUI::QtTests::User::Press(Qt::Key_Return);
    }});
    ASSERT_TRUE(VelUI::QtTests::User::Click(WidgetOf(browser.GetNewFolderButton())));
    const auto applicationModalShows = [] {
      for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->windowModality() == Qt::ApplicationModal)
          return true;
      return false;
    };
    ASSERT_TRUE(WaitUntil([&] { return !DebugAlerts().isEmpty() && !applicationModalShows(); }));
    qApp->removeEventFilter(&log);
    // Nothing blocks the browser any more: clicked into (the offscreen platform has no window
    // manager to give it back the keyboard), it takes Escape and closes.
    ASSERT_TRUE(VelUI::QtTests::User::ActivateWindowOf(browserWidget));
    ASSERT_TRUE(WaitUntil([&] { return VelUI::gApplication->GetActiveWindow() == browser.GetWindow(); }));
    ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_Escape));
    browserClosedByEscape = WaitUntil([&] { return !browserWidget->isVisible(); });
  });
  qApp->removeEventFilter(&log);
  ServerControl::Instance()->SetServer(std::string());
  ServerControl::Instance()->SetUser(std::string());
  ServerControl::Instance()->ForgetConnection();
  QMM_TClient::SetDefaultPort(8088);

  EXPECT_TRUE(named);
  ASSERT_FALSE(DebugAlerts().isEmpty());
  // A failure, shown as every other one is.
  for (const QImage& picture : DebugAlertPictures())
    EXPECT_EQ(AlertIconName(picture), "stop");
  // Every window that came after the name dialog: the alert.
  const auto dialogAt = std::find(log.order.begin(), log.order.end(), nameDialog);
  ASSERT_NE(dialogAt, log.order.end());
  ASSERT_NE(dialogAt + 1, log.order.end()) << "no alert showed";
  for (auto at = dialogAt + 1; at != log.order.end(); ++at) {
    const ShowingLog::Showing& alert = log.windows[*at];
    SCOPED_TRACE(alert.title.toStdString());
    EXPECT_EQ(alert.shows, 1);
    EXPECT_TRUE(alert.modalWhenFirstShown);
    EXPECT_TRUE(alert.activated);
  }
  EXPECT_TRUE(browserClosedByEscape);
  EXPECT_EQ(UnexpectedDialogs(), 0);
}

// Logged on to one stand-in, the operator names another server in the preferences, one that
// does not answer. Once the preferences say it is not reached, the server windows work with the
// server named: the folder browser lists nothing of the old one, says that the named server is
// not reached, and offers neither NEW FOLDER nor SELECT; the ink books and smart names of the
// old server are no longer offered. The old server is asked nothing.
TEST(OperatorSession, AfterTheServerChangesToOneNotReachedTheServerWindowsWorkWithItAndSaySo)
{
  ClearPreferences();
  StandIn::WorkflowServer server;
  InstallServices(server);
  LogOnTo(server);
  // Nothing listens on the first port: the connection is refused at once.
  const std::string silent = "127.0.0.1:1";

  bool listsReadFromTheOldServer = false, notReached = false, browserShown = false;
  std::vector<std::string> rows;
  std::string status, managerServer;
  bool newFolderEnabled = true, selectEnabled = true, inkBooksOffered = true, smartNamesOffered = true;
  std::vector<std::string> callsToTheOldServer;
  RunProgram({}, [&] {
    ASSERT_TRUE(WaitForConnectionSheets());
    listsReadFromTheOldServer = WaitUntil([] { return !gColorInkBooksDB.empty(); }) &&
                                !gSmartNamesDB.GetSmartNames().empty() && !gServerContainers.empty();
    ProcessorSetupWindow* editor = FrontEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(ChoosePreferences(editor));
    ASSERT_TRUE(WaitUntil([] { return PreferencesWindow::sPreferencesWindow != nullptr; }));
    ASSERT_TRUE(DeliverPostedEvents());
    PreferencesWindow* preferences = PreferencesWindow::sPreferencesWindow;
    ASSERT_NE(preferences, nullptr);
    QList<QLineEdit*> fields = WidgetOf(preferences)->findChildren<QLineEdit*>();
    ASSERT_EQ(fields.size(), 3);
    server.ClearCallLog();
    Type(fields[0], QString::fromStdString(silent));
    notReached = WaitUntil([] {
      return ServerControl::Instance()->GetConnectionState() == ServerControl::ConnectionState::kNotReached &&
             !ServerControl::Instance()->IsChecking();
    });
    ASSERT_TRUE(DeliverPostedEvents());
    managerServer = Halix::ServerManager::Instance()->GetOrbelleEngineServer();
    inkBooksOffered = !gColorInkBooksDB.empty();
    smartNamesOffered = !gSmartNamesDB.GetSmartNames().empty();
    WidgetOf(preferences)->close();
    ASSERT_TRUE(DeliverPostedEvents());

    // As a path field holding a folder of the old server opens it.
    editor->MoveToFront();
    ContainerBrowser browser(0x307, 0);
    browser.BrowseURL(kSelectFolder, StepKernel::FileProperty(VelSys::FileSpecURL("smb://standin/Work/Jobs/")),
                      editor, editor);
    QWidget* browserWidget = WidgetOf(browser.GetWindow());
    browserShown = WaitUntil([&] { return browserWidget->isVisible(); });
    VelUI::VelUIPaneTreeViewFrame* frame = browser.GetTreeView()->GetFrame();
    for (const VelUI::VelUITreePath& row : frame->GetRowPaths())
      if (auto* name = dynamic_cast<VelUI::VelUIStringModel*>(VelUI::GetItem(*frame->GetModel(), row)))
        rows.push_back(VelSys::UTF8FromUni16String(name->GetString()));
    if (WidgetOf(browser.GetServerStatusText())->isVisible())
      status = VelSys::UTF8FromUni16String(browser.GetServerStatusText()->GetText());
    newFolderEnabled = WidgetOf(browser.GetNewFolderButton())->isEnabled();
    selectEnabled = WidgetOf(browser.GetSelectButton())->isEnabled();
    ASSERT_TRUE(VelUI::QtTests::User::Click(WidgetOf(browser.GetCancelButton())));
    WaitUntil([&] { return !browserWidget->isVisible(); });
    callsToTheOldServer = server.CallLog();
  });
  server.Stop();
  ServerControl::Instance()->SetServer(std::string());
  ServerControl::Instance()->SetUser(std::string());
  ServerControl::Instance()->ForgetConnection();
  QMM_TClient::SetDefaultPort(8088);

  EXPECT_TRUE(listsReadFromTheOldServer);
  EXPECT_TRUE(notReached);
  EXPECT_EQ(managerServer, "") << "no server is asked while the one named is not reached";
  EXPECT_FALSE(inkBooksOffered);
  EXPECT_FALSE(smartNamesOffered);
  EXPECT_TRUE(browserShown);
  EXPECT_TRUE(rows.empty()) << rows.front();
  EXPECT_NE(status.find(silent), std::string::npos) << status;
  EXPECT_FALSE(newFolderEnabled);
  EXPECT_FALSE(selectEnabled);
  // The log-on's own calls to the old server ended before the change.
  for (const std::string& call : callsToTheOldServer)
    EXPECT_EQ(call.rfind("LogonServer.", 0), 0u) << call;
  EXPECT_EQ(UnexpectedDialogs(), 0);
}

namespace {

// A port on the loopback that takes connections and never says a word: a check of it waits for
// its time limits.
class SilentListener {
public:
  SilentListener() : mSocket(socket(AF_INET, SOCK_STREAM, 0))
  {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (mSocket < 0 || bind(mSocket, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(mSocket, 16) != 0 ||
        getsockname(mSocket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      ADD_FAILURE() << "no listening socket";
    mPort = ntohs(address.sin_port);
  }
  SilentListener(const SilentListener&) = delete;
  SilentListener& operator=(const SilentListener&) = delete;
  ~SilentListener()
  {
    if (mSocket >= 0)
      close(mSocket);
  }
  std::string Address() const { return "127.0.0.1:" + std::to_string(mPort); }

private:
  int mSocket;
  unsigned short mPort = 0;
};

std::vector<std::string> RowNames(const VelUI::VelUIPaneTreeView* tree)
{
  std::vector<std::string> rows;
  VelUI::VelUIPaneTreeViewFrame* frame = tree->GetFrame();
  for (const VelUI::VelUITreePath& row : frame->GetRowPaths())
    if (auto* name = dynamic_cast<VelUI::VelUIStringModel*>(VelUI::GetItem(*frame->GetModel(), row)))
      rows.push_back(VelSys::UTF8FromUni16String(name->GetString()));
  return rows;
}

std::vector<std::string> PopupEntries(VelUI::VelUIWindow* browser)
{
  std::vector<std::string> entries;
  if (auto* popup = FindPane<VelUI::VelUIPanePopup>(browser->GetWindowPane()))
    for (const Uni16String& entry : popup->GetStringList())
      entries.push_back(VelSys::UTF8FromUni16String(entry));
  return entries;
}

// Every text the browser shows, a line each.
std::string BrowserTexts(VelUI::VelUIWindow* browser)
{
  std::string said;
  for (QLabel* label : WidgetOf(browser)->findChildren<QLabel*>())
    if (label->isVisible())
      said += label->text().toStdString() + "\n";
  return said;
}

QString BrowserText(const char* key)
{
  return QString::fromStdString(
      VelSys::UTF8FromUni16String(VelSys::Localization::GetString(key, "ProcessorSetupUI", std::string())));
}

// The browser's button of that text.
QPushButton* BrowserButton(VelUI::VelUIWindow* browser, const QString& text)
{
  for (QPushButton* button : WidgetOf(browser)->findChildren<QPushButton*>())
    if (button->text().remove(QLatin1Char('&')) == text)
      return button;
  return nullptr;
}

// Shows the first step of the window's list with a click on its row; answers the step's path
// field.
HalixRemoteEditPath* ShowFirstStepsPathField(ProcessorSetupWindow* editor)
{
  VelUI::VelUIPaneListViewFrame* steps = editor->GetStepList()->GetFrame();
  EXPECT_TRUE(VelUI::QtTests::User::Click(WidgetOf(steps), QPoint(40, steps->GetRowHeight() / 2)));
  if (!WaitUntil([&] { return editor->GetShownPane() != nullptr; }))
    return nullptr;
  if (!DeliverPostedEvents())
    return nullptr;
  return FindPane<HalixRemoteEditPath>(editor->GetShownPane());
}

// Clicks the field's browse button: answers the browser once it shows, with its list.
VelUI::VelUIWindow* Browse(HalixRemoteEditPath* field, VelUI::VelUIPaneTreeView** tree)
{
  EXPECT_TRUE(VelUI::QtTests::User::Click(WidgetOf(field->GetBrowseButton())));
  if (!WaitUntil([] { return BrowserWindow() != nullptr; }))
    return nullptr;
  VelUI::VelUIWindow* browser = BrowserWindow();
  *tree = FindPane<VelUI::VelUIPaneTreeView>(browser->GetWindowPane());
  return *tree ? browser : nullptr;
}

} // namespace

// Logged on to the stand-in, with the preferences open beside and a step's folder browser
// showing the job containers, the operator names another server, one that takes connections
// but never answers. From that moment nothing of the first server is listed: the open browser
// shows the container list empty and says that the server named is not reached, and so does
// one opened again while the check still runs, left open until the check has said so.
TEST(OperatorSession, NamingAnotherServerEmptiesAnOpenFolderBrowserAtOnce)
{
  ClearPreferences();
  StandIn::WorkflowServer server;
  InstallServices(server);
  LogOnTo(server);
  SilentListener silent;
  const std::string containers = BrowserText("Brws/wind/CONTAINERS").toStdString();
  const fs::path list = TemporaryHome() / "browse-while-renamed.pal";
  WriteFile(list, ActionListText({"JTic"}));

  std::vector<std::string> rowsBefore, rowsWhileChecking, rowsOpenedWhileChecking, rowsAfter, popupWhileChecking,
    popupAfter;
  std::string statusWhileChecking, statusAfter;
  bool checking = false, checkingWhenOpened = false, notReached = false, newFolderEnabled = true;
  RunProgram({QString::fromStdString(list.string())}, [&] {
    ASSERT_TRUE(WaitForConnectionSheets());
    ProcessorSetupWindow* editor = FrontEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(ChoosePreferences(editor));
    ASSERT_TRUE(WaitUntil([] { return PreferencesWindow::sPreferencesWindow != nullptr; }));
    QList<QLineEdit*> fields = WidgetOf(PreferencesWindow::sPreferencesWindow)->findChildren<QLineEdit*>();
    ASSERT_EQ(fields.size(), 3);

    editor->MoveToFront();
    HalixRemoteEditPath* field = ShowFirstStepsPathField(editor);
    ASSERT_NE(field, nullptr);
    VelUI::VelUIPaneTreeView* tree = nullptr;
    VelUI::VelUIWindow* browser = Browse(field, &tree);
    ASSERT_NE(browser, nullptr);
    rowsBefore = RowNames(tree);

    Type(fields[0], QString::fromStdString(silent.Address()));
    checking = ServerControl::Instance()->IsChecking();
    rowsWhileChecking = RowNames(tree);
    popupWhileChecking = PopupEntries(browser);
    statusWhileChecking = BrowserTexts(browser);
    Press(browser, Qt::Key_Escape);
    ASSERT_TRUE(WaitUntil([] { return BrowserWindow() == nullptr; }));
    browser = Browse(field, &tree);
    ASSERT_NE(browser, nullptr);
    rowsOpenedWhileChecking = RowNames(tree);
    checkingWhenOpened = ServerControl::Instance()->IsChecking();
    notReached = WaitUntil([] {
      return ServerControl::Instance()->GetConnectionState() == ServerControl::ConnectionState::kNotReached &&
             !ServerControl::Instance()->IsChecking();
    });
    ASSERT_TRUE(DeliverPostedEvents());
    rowsAfter = RowNames(tree);
    popupAfter = PopupEntries(browser);
    statusAfter = BrowserTexts(browser);
    QPushButton* newFolder = BrowserButton(browser, BrowserText("Brws/wind/NEW FOLDER"));
    newFolderEnabled = newFolder && newFolder->isEnabled();
    Press(browser, Qt::Key_Escape);
    WaitUntil([] { return BrowserWindow() == nullptr; });
  });
  server.Stop();
  ServerControl::Instance()->SetServer(std::string());
  ServerControl::Instance()->SetUser(std::string());
  ServerControl::Instance()->ForgetConnection();
  QMM_TClient::SetDefaultPort(8088);

  EXPECT_EQ(rowsBefore, std::vector<std::string>{"Work@standin"});
  EXPECT_TRUE(checking) << "the check ended before the browser was looked at";
  EXPECT_TRUE(rowsWhileChecking.empty()) << rowsWhileChecking.front();
  EXPECT_EQ(popupWhileChecking, std::vector<std::string>{containers});
  std::string notReachable = BrowserText("Brws/wind/SERVER NOT REACHABLE").toStdString();
  notReachable.replace(notReachable.find("__SERVER_NAME__"), 15, silent.Address());
  EXPECT_NE(statusWhileChecking.find(notReachable), std::string::npos) << statusWhileChecking;
  EXPECT_TRUE(checkingWhenOpened) << "the check ended before the browser was opened again";
  EXPECT_TRUE(rowsOpenedWhileChecking.empty()) << rowsOpenedWhileChecking.front();
  EXPECT_TRUE(notReached);
  EXPECT_TRUE(rowsAfter.empty()) << rowsAfter.front();
  EXPECT_EQ(popupAfter, std::vector<std::string>{containers});
  EXPECT_NE(statusAfter.find(notReachable), std::string::npos) << statusAfter;
  EXPECT_FALSE(newFolderEnabled);
  EXPECT_EQ(UnexpectedDialogs(), 0);
}

// The stand-in's own job containers, which the server names with "file" URLs. A folder made with
// NEW FOLDER in the browser of a step's folder field, chosen again later from the listing and
// again from the container list, is the same URL in the step each time, the one the list is
// saved with; choosing it again leaves the saved list unchanged.
TEST(OperatorSession, OneServerFolderIsOneURLInTheStepWhicheverWayItIsChosen)
{
  ClearPreferences();
  StandIn::WorkflowServer server;
  InstallServices(server);
  StandIn::SetJobContainers(server, StandIn::SampleJobContainers());
  LogOnTo(server);
  const fs::path list = TemporaryHome() / "ticket-folder.pal";
  WriteFile(list, ActionListText({"JTic"}));
  const std::string twin = "smb://standin/Jobs/Job%201001/twin/";

  struct Choice {
    std::string value;
    bool changed = false;
  };
  std::vector<Choice> choices;
  std::vector<std::string> containerRows, popupInJob;
  bool newFolderEnabled = false, savedClean = false;
  std::string saved;
  RunProgram({QString::fromStdString(list.string())}, [&] {
    ASSERT_TRUE(WaitForConnectionSheets());
    ProcessorSetupWindow* editor = FrontEditor();
    ASSERT_NE(editor, nullptr);
    HalixRemoteEditPath* field = ShowFirstStepsPathField(editor);
    ASSERT_NE(field, nullptr);
    const auto chosen = [&] {
      ASSERT_TRUE(WaitUntil([] { return BrowserWindow() == nullptr; }));
      choices.push_back({field->GetPathAsFileSpecURL().GetURLString(), editor->IsDirty()});
    };

    // In "Job 1001", opened with a double click, a new folder "twin", chosen with SELECT.
    VelUI::VelUIPaneTreeView* tree = nullptr;
    VelUI::VelUIWindow* browser = Browse(field, &tree);
    ASSERT_NE(browser, nullptr);
    containerRows = RowNames(tree);
    ClickRow(tree, 0, true);
    popupInJob = PopupEntries(browser);
    QPushButton* newFolder = BrowserButton(browser, BrowserText("Brws/wind/NEW FOLDER"));
    ASSERT_NE(newFolder, nullptr);
    newFolderEnabled = newFolder->isEnabled();
    AnswerDialogs({[](QWidget* dialog) {
      ASSERT_TRUE(VelUI::QtTests::User::Click(dialog->findChild<QLineEdit*>()));
      ASSERT_TRUE(VelUI::QtTests::User::Type("twin"));
      ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_Return));
    }});
    ASSERT_TRUE(VelUI::QtTests::User::Click(newFolder));
    const QString selectTwin = BrowserText("Brws/wind/SELECT") + " \"twin\"";
    ASSERT_TRUE(WaitUntil([&] { return BrowserButton(browser, selectTwin) != nullptr; }));
    ASSERT_TRUE(VelUI::QtTests::User::Click(BrowserButton(browser, selectTwin)));
    chosen();
    Press(editor, Qt::Key_S, Qt::ControlModifier);
    savedClean = WaitUntil([&] { return !editor->IsDirty(); });

    // Later, from the listing it opens at: a click on its row, Return.
    browser = Browse(field, &tree);
    ASSERT_NE(browser, nullptr);
    ClickRow(tree, 0, false);
    Press(browser, Qt::Key_Return);
    chosen();

    // From the container list: Ctrl+Up there, Ctrl+Down into "Job 1001", a double click on it.
    browser = Browse(field, &tree);
    ASSERT_NE(browser, nullptr);
    Press(browser, Qt::Key_Up, Qt::ControlModifier);
    Press(browser, Qt::Key_Down, Qt::ControlModifier);
    ClickRow(tree, 0, true);
    chosen();
    saved = ReadFile(list);
  });
  server.Stop();
  ServerControl::Instance()->SetServer(std::string());
  ServerControl::Instance()->SetUser(std::string());
  ServerControl::Instance()->ForgetConnection();
  QMM_TClient::SetDefaultPort(8088);

  EXPECT_EQ(containerRows, (std::vector<std::string>{"Job 1001@standin", "Job 1002@standin"}));
  EXPECT_EQ(popupInJob, (std::vector<std::string>{"Job 1001@standin",
                                                   BrowserText("Brws/wind/CONTAINERS").toStdString()}));
  EXPECT_TRUE(newFolderEnabled);
  ASSERT_EQ(choices.size(), 3u);
  EXPECT_EQ(choices[0].value, twin);
  EXPECT_TRUE(choices[0].changed);
  EXPECT_TRUE(savedClean);
  for (std::size_t again = 1; again < choices.size(); ++again) {
    SCOPED_TRACE(again);
    EXPECT_EQ(choices[again].value, twin);
    EXPECT_FALSE(choices[again].changed) << "the same folder chosen again changed the list";
  }
  EXPECT_NE(saved.find(twin), std::string::npos) << saved;
  EXPECT_EQ(UnexpectedDialogs(), 0);
}
