// An operator's session with the server dialogs, through the program's own start-up against the
// workflow-server stand-in: the preferences from the application menu (server, log-on, units),
// then a path field of an activity pane browsed on the server.
#include "Private/Tests/EditorShellTestSupport.h"
#include "VelUI/Qt/Tests/QtUserInput.h"

#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/HalixRemoteEditPath.h"
#include "Private/Source/PreferencesWindow.h"
#include "Private/Source/ServerControl.h"
#include "Private/Source/ServerPasswordStore.h"
#include "ProcessorSetupUI/Private/Source/ProcessorSetupWindow.h"
#include "QMTypes/QMM_TClient.h"
#include "QMTypes/QM_TDict.h"
#include "QMTypes/QM_TURL.h"
#include "StepKernel/Activity.h"
#include "VelGenLib/Units.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Preferences.h"
#include "VelUI/Controls/VelUIPaneImageButton.h"
#include "VelUI/Controls/VelUIPaneTabs.h"
#include "VelUI/Controls/VelUIPaneTreeView.h"
#include "VelUI/Controls/VelUIPaneTreeViewFrame.h"
#include "VelUI/Core/VelUIWindowList.h"

#include "Tools/WorkflowServerStandIn/Services/CfsResourceTreeService.h"
#include "Tools/WorkflowServerStandIn/Services/CfsService.h"
#include "Tools/WorkflowServerStandIn/Services/ContainerService.h"
#include "Tools/WorkflowServerStandIn/Services/FileServerService.h"
#include "Tools/WorkflowServerStandIn/Services/LogonService.h"
#include "Tools/WorkflowServerStandIn/Services/QmcmsService.h"
#include "Tools/WorkflowServerStandIn/WorkflowServer.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <chrono>

using namespace EditorShellTests;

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
  TurnLoop();
}

template <class T>
T* FindPane(VelUI::VelUIPane* pane)
{
  if (!pane)
    return nullptr;
  if (auto* found = dynamic_cast<T*>(pane))
    return found;
  for (unsigned int i = 0; i < pane->GetNrSubPanes(); ++i)
    if (T* found = FindPane<T>(pane->GetSubPane(i)))
      return found;
  return nullptr;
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
  QTest::mouseClick(frame, Qt::LeftButton, Qt::NoModifier, at);
  if (twice)
    QTest::mouseClick(frame, Qt::LeftButton, Qt::NoModifier, at);
  TurnLoop();
}

QM_TDict Container(const std::string& name, const std::string& url)
{
  QM_TDict container;
  container.Insert(QM_TString("Name"), QM_TAny(QM_TString(name)));
  container.Insert(QM_TString("URL"), QM_TAny(QM_TURL(QM_TString(url))));
  return container;
}

} // namespace

TEST(OperatorSession, SetsServerAndUnitsInThePreferencesThenBrowsesAPathFieldOnTheServer)
{
  ClearPreferences();
  StandIn::WorkflowServer server;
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
  StandIn::AddFolderEntry(server, "file://standin/Work", "smb://standin/Work/links.pgr", false);
  StandIn::AddFolderEntry(server, "file://standin/Work", "smb://standin/Work/Jobs/", true);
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
    TurnLoop();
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
    TurnLoop();
    QComboBox* distance = nullptr;
    for (QComboBox* popup : WidgetOf(preferences)->findChildren<QComboBox*>())
      if (popup->isVisible() && !distance)
        distance = popup;
    ASSERT_NE(distance, nullptr);
    distance->setCurrentIndex(3); // CM
    emit distance->activated(3);
    TurnLoop();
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
    TurnLoop();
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
    dirty = editor->IsDirty();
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
