// The user settings in an operator's session: written as soon as the operator changes them, and a
// settings file that cannot be written is told, with the file and the reason.
#include "Private/Tests/EditorShellTestSupport.h"
#include "VelUI/Qt/Tests/QtUserInput.h"

#include "Private/Source/PreferencesWindow.h"
#include "ProcessorSetupUI/Private/Source/ProcessorSetupWindow.h"
#include "VelSys/Preferences.h"

#include <QApplication>
#include <QComboBox>
#include <QToolBar>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

using namespace EditorShellTests;
namespace fs = std::filesystem;
namespace User = VelUI::QtTests::User;

namespace {

// The settings file of the program's runs, which start from empty preferences.
fs::path SettingsFile()
{
  ClearPreferences();
  VelSys::Preferences::SetStandardUserSettingsHandler();
  return VelSys::Preferences::GetUserSettingsFilePath();
}

// The operator opens the preferences (Ctrl+, in the editor window), their units page with a
// click, and moves the distance unit one up the list by key (Up opens it, Up moves, Return
// picks): from millimetre to centimetre.
void ChooseCentimetres()
{
  Press(FrontEditor(), Qt::Key_Comma, Qt::ControlModifier);
  ASSERT_TRUE(WaitUntil([] {
    return PreferencesWindow::sPreferencesWindow && PreferencesWindow::sPreferencesWindow->IsVisible();
  }));
  PreferencesWindow* preferences = PreferencesWindow::sPreferencesWindow;
  auto* bar = WidgetOf(preferences)->findChild<QToolBar*>();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->actions().size(), 2);
  ASSERT_TRUE(User::Click(bar->widgetForAction(bar->actions()[1])));
  QComboBox* distance = nullptr;
  ASSERT_TRUE(WaitUntil([&] {
    for (QComboBox* popup : WidgetOf(preferences)->findChildren<QComboBox*>())
      if (popup->isVisible() && !distance)
        distance = popup;
    return distance != nullptr;
  }));
  ASSERT_TRUE(User::TabTo(distance));
  ASSERT_TRUE(User::Press(Qt::Key_Up));
  ASSERT_TRUE(User::Press(Qt::Key_Up));
  ASSERT_TRUE(User::Press(Qt::Key_Return));
  EXPECT_EQ(distance->currentText().toStdString(), "CM");
}

bool HasCentimetres(const fs::path& file)
{
  return ReadFile(file).find("string \"Distance\" \"cm\"") != std::string::npos;
}

} // namespace

TEST(Settings, AChangedUnitIsInTheSettingsFileBeforeTheProgramQuits)
{
  const fs::path file = SettingsFile();
  bool writtenAtOnce = false;
  RunProgram({}, [&] {
    ChooseCentimetres();
    writtenAtOnce = WaitUntil([&file] { return HasCentimetres(file); });
  });
  EXPECT_TRUE(writtenAtOnce);
  EXPECT_TRUE(HasCentimetres(file));
  EXPECT_TRUE(MessageAlertsShown().empty());
  EXPECT_EQ(UnexpectedDialogs(), 0);
}

// Settings the operator changed that cannot be written are said to be lost at quit.
TEST(Settings, AChangeThatCannotBeWrittenIsSaidToBeLostAtQuit)
{
  const fs::path file = SettingsFile();
  RunProgram({}, [&] {
    ASSERT_TRUE(WaitForConnectionSheets());
    // The settings folder becomes a file while the program runs.
    fs::remove_all(file.parent_path());
    WriteFile(file.parent_path(), "not a folder");
    ChooseCentimetres();
    ASSERT_TRUE(WaitUntil([] { return !MessageAlertsShown().empty() && !QApplication::activeModalWidget(); }));
    // Put right before the quit, which then writes them.
    fs::remove(file.parent_path());
    Press(FrontEditor(), Qt::Key_Q, Qt::ControlModifier);
  });
  const std::vector<MessageAlert> alerts = MessageAlertsShown();
  ASSERT_EQ(alerts.size(), 1u);
  const std::string text = alerts[0].text.toStdString();
  EXPECT_NE(text.find("settings could not be saved"), std::string::npos) << text;
  EXPECT_NE(text.find("settings changed in this session will be lost"), std::string::npos) << text;
  EXPECT_NE(text.find(std::strerror(ENOTDIR)), std::string::npos) << text;
  EXPECT_TRUE(HasCentimetres(file));
  EXPECT_EQ(UnexpectedDialogs(), 0);
}

// A file where the settings folder must be stops the superuser too. The first change that cannot
// be written is told; later ones and the quit, failing the same way, say nothing more. Told at
// start-up, when the operator has changed nothing yet, it says what that means for the changes
// to come.
TEST(Settings, SettingsThatCannotBeWrittenAreToldOnceWithTheFileAndTheReason)
{
  const fs::path file = SettingsFile();
  WriteFile(file.parent_path(), "not a folder");
  RunProgram({}, [&] {
    ASSERT_TRUE(WaitUntil([] { return !MessageAlertsShown().empty() && !QApplication::activeModalWidget(); }));
    ChooseCentimetres();
    ASSERT_TRUE(DeliverPostedEvents());
    Press(FrontEditor(), Qt::Key_Q, Qt::ControlModifier);
  });
  const std::vector<MessageAlert> alerts = MessageAlertsShown();
  ASSERT_EQ(alerts.size(), 1u);
  const std::string text = alerts[0].text.toStdString();
  EXPECT_NE(text.find("settings cannot be written"), std::string::npos) << text;
  EXPECT_NE(text.find("settings changed in this session will last only until"), std::string::npos) << text;
  EXPECT_EQ(text.find("will be lost"), std::string::npos) << "nothing was changed yet: " << text;
  EXPECT_NE(text.find(file.string()), std::string::npos) << text;
  EXPECT_NE(text.find(std::strerror(ENOTDIR)), std::string::npos) << text;
  EXPECT_EQ(ReadFile(file.parent_path()), "not a folder");
  EXPECT_EQ(UnexpectedDialogs(), 0);
  fs::remove(file.parent_path());
}
