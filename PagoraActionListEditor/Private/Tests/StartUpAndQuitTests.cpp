#include "Private/Tests/EditorShellTestSupport.h"

#include "Private/Source/ActionListEditorApplication.h"
#include "Private/Source/PreferencesWindow.h"
#include "Private/Source/ServerControl.h"
#include "Private/Source/SplashPicture.h"
#include "ProcessorSetupUI/Private/Source/ProcessorSetupModule.h"
#include "ProcessorSetupUI/Private/Source/ProcessorSetupWindow.h"
#include "PanelKitLib/ActionListEditor.h"
#include "VelGenLib/Units.h"
#include "VelSys/Preferences.h"
#include "VelSys/QuantityManager.h"
#include "VelSys/Unit.h"
#include "VelUI/Controls/VelUIAlertWindow.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIPaneListView.h"
#include "VelUI/Core/VelUIDrawingImage.h"
#include "VelUI/Core/VelUIResourceManager.h"
#include "VelUI/Core/VelUIResources.h"
#include "VelUI/Core/VelUIWindowList.h"
#include "VelUI/Qt/Tests/QtUserInput.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>

using namespace EditorShellTests;
namespace fs = std::filesystem;

namespace {

ActionListEditorApplication& Application() { return *ActionListEditorApplication::Instance(); }

// Two lists of two steps each in a fresh folder.
struct TwoLists {
  TwoLists()
  {
    ClearPreferences();
    folder = TemporaryHome() / "lists";
    fs::remove_all(folder);
    WriteFile(folder / "a.pal", ActionListText({"CreF", "SelF"}));
    WriteFile(folder / "b.pal", ActionListText({"SelF", "CloF"}));
    before = ReadFile(folder / "a.pal");
  }
  QStringList Files() const
  {
    return {QString::fromStdString((folder / "a.pal").string()), QString::fromStdString((folder / "b.pal").string())};
  }
  fs::path folder;
  std::string before;
};

} // namespace

TEST(StartUp, WithoutFilesShowsOneUntitledEditorWithItsMenusAndCtrlQQuits)
{
  ClearPreferences();
  bool quitByKey = false;
  std::map<QString, QString> shortcuts; // item text -> key sequence
  QStringList menuTitles;
  std::map<QString, QString> lastItems; // menu title -> its last item
  RunProgram({}, [&] {
    const auto windows = EditorWindows();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_FALSE(windows.front()->GetFileSpec().IsValid());
    EXPECT_EQ(windows.front()->GetNumberOfWorkflowSteps(), 0);
    EXPECT_TRUE(Halix::HaveActionListEditor());
    auto* bar = WidgetOf(windows.front())->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    for (QAction* menu : bar->actions()) {
      menuTitles << menu->text();
      if (!menu->menu())
        continue;
      for (QAction* item : menu->menu()->actions())
        shortcuts[item->text()] = item->shortcut().toString(QKeySequence::PortableText);
      if (!menu->menu()->actions().isEmpty())
        lastItems[menu->text()] = menu->menu()->actions().constLast()->text();
    }
    Press(windows.front(), Qt::Key_Q, Qt::ControlModifier);
    WaitUntil([] { return Application().IsQuitPending(); });
    quitByKey = Application().IsQuitPending();
  });
  EXPECT_TRUE(quitByKey);
  // As Linux programs have them: Alt and the underlined letter open each menu; Quit ends File,
  // Preferences ends Edit and About is in Help, last.
  EXPECT_EQ(menuTitles, (QStringList{"&File", "&Edit", "&View", "&Window", "&Help"}));
  EXPECT_EQ(lastItems["&File"], "Quit");
  EXPECT_EQ(lastItems["&Edit"], "Preferences…");
  EXPECT_EQ(lastItems["&Help"], "About Pagora Action List Editor");
  const std::map<QString, QString> expected{
    {"New Action List", "Ctrl+N"}, {"Open Action List…", "Ctrl+O"}, {"Import HXML…", "Ctrl+I"},
    {"Save", "Ctrl+S"},            {"Save As…", "Ctrl+Shift+S"},    {"Convert Action Lists…", ""},
    {"Close Window", "Ctrl+W"},    {"Cut", "Ctrl+X"},               {"Copy", "Ctrl+C"},
    {"Paste", "Ctrl+V"},           {"Delete", "Ctrl+Backspace"},    {"Select All", "Ctrl+A"},
    {"Hide Library", "Ctrl+L"},    {"Show Public Parameters", "Ctrl+U"}, {"Quit", "Ctrl+Q"},
    {"Preferences…", "Ctrl+,"}};
  for (const auto& [item, keys] : expected) {
    ASSERT_TRUE(shortcuts.count(item)) << item.toStdString();
    EXPECT_EQ(shortcuts[item], keys) << item.toStdString();
  }
}

TEST(StartUp, FilesOnTheCommandLineOpenEachInItsOwnWindowAndNoUntitledOne)
{
  TwoLists lists;
  std::vector<std::string> names;
  RunProgram(lists.Files() << lists.Files().front(), [&] {
    for (ProcessorSetupWindow* window : EditorWindows())
      names.push_back(window->GetFileSpec().IsValid() ? window->GetFileSpec().GetNameUTF8() : "untitled");
  });
  // The same file named twice shows once. Which of the two is in front depends on when the
  // offscreen platform activates the revealed window, so the order is not compared.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a.pal", "b.pal"}));
}

struct UnitCase {
  const char* stored; // null: a number where the unit text belongs
  const VelSys::Unit& unit;
  int decimals;
};

// The splash picture is compiled in so that start-up does not decode it: it must be the picture
// in the resources, pixel for pixel, as the program's reader reads it.
TEST(StartUp, TheBuiltInSplashPictureIsTheResourcesPicture)
{
  const VelUI::VelUIDrawingImage* builtIn = BuiltInSplashImage();
  ASSERT_NE(builtIn, nullptr);
  VelSys::FileSpec file;
  ASSERT_TRUE(VelUI::VelUIResources::GetImageResourceSpec(file, "Splash", "PagoraActionListEditor"));
  const std::unique_ptr<VelUI::VelUIDrawingImage> read(VelUI::ReadPNGImage(file));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(builtIn->GetImageFormat(), read->GetImageFormat());
  EXPECT_EQ(builtIn->GetWidth(), read->GetWidth());
  EXPECT_EQ(builtIn->GetHeight(), read->GetHeight());
  ASSERT_EQ(builtIn->GetPixelDataSize(), read->GetPixelDataSize());
  EXPECT_EQ(std::memcmp(builtIn->GetPixelData(), read->GetPixelData(), read->GetPixelDataSize()), 0);
}

TEST(StartUp, SetsTheLengthUnitFromTheStoredDistanceUnit)
{
  const UnitCase cases[] = {{nullptr, VelSys::GetMillimeterUnit(), 2}, {"in", VelSys::GetInchUnit(), 4},
                            {"cm", VelSys::GetCentimeterUnit(), 3},    {"Bai", VelSys::GetBaiUnit(), 2},
                            {"Q", VelSys::GetQUnit(), 1},              {"pt", VelSys::GetPointUnit(), 2}};
  for (const UnitCase& c : cases) {
    ClearPreferences();
    VelSys::Preferences::SetStandardUserSettingsHandler();
    auto units = VelSys::GetUserPreferencesDict()->GetGroup("UnitPreferences");
    if (c.stored)
      units->SetString("Distance", c.stored);
    else
      units->SetInteger("Distance", 5);
    VelSys::Preferences::SaveAndClearAllSettings();
    VelSys::Unit unit;
    int decimals = -1;
    std::string stored;
    RunProgram({}, [&] {
      unit = VelSys::QuantityManager::Instance()->GetUnit(VelSys::GetLengthQuantityName());
      decimals = VelSys::QuantityManager::Instance()->GetPrecision(VelSys::GetLengthQuantityName());
      stored = VelSys::GetUserPreferencesDict()->GetGroup("UnitPreferences")->GetString("Distance");
    });
    const std::string name = c.stored ? c.stored : "a number";
    EXPECT_TRUE(unit == c.unit) << name;
    EXPECT_EQ(decimals, c.decimals) << name;
    EXPECT_EQ(stored, c.stored ? c.stored : "mm") << name;
  }
}

TEST(EditorUnits, CodesOutsideTheTableCountAsMillimetres)
{
  const struct {
    unsigned code;
    const VelSys::Unit& unit;
    int decimals;
  } cases[] = {{0, VelSys::GetInchUnit(), 4},      {1, VelSys::GetMillimeterUnit(), 2}, {2, VelSys::GetCentimeterUnit(), 3},
               {3, VelSys::GetMillimeterUnit(), 2}, {5, VelSys::GetMillimeterUnit(), 2}, {6, VelSys::GetMilUnit(), 1},
               {7, VelSys::GetPicaPointUnit(), 0},  {8, VelSys::GetPointUnit(), 2},      {9, VelSys::GetMillimeterUnit(), 2},
               {10, VelSys::GetQUnit(), 1},         {11, VelSys::GetBaiUnit(), 2},       {99, VelSys::GetMillimeterUnit(), 2}};
  for (const auto& c : cases) {
    EXPECT_TRUE(GetCorrespondingUnit(c.code) == c.unit) << c.code;
    EXPECT_EQ(GetUnitPrecision(GetCorrespondingUnit(c.code)), c.decimals) << c.code;
  }
  EXPECT_EQ(GetUnitPrecision(VelGen::GetPagoraDistanceUnit()), 0);
}

TEST(Quit, TwoCleanWindowsCloseAndTheProgramEnds)
{
  TwoLists lists;
  bool closedAtOnce = false;
  RunProgram(lists.Files(), [&] {
    ASSERT_EQ(EditorWindows().size(), 2u);
    ASSERT_TRUE(WaitForConnectionSheets());
    Press(FrontEditor(), Qt::Key_Q, Qt::ControlModifier);
    WaitUntil([] { return EditorWindows().empty(); });
    closedAtOnce = EditorWindows().empty() && Application().IsQuitPending();
  });
  EXPECT_TRUE(closedAtOnce);
  EXPECT_EQ(UnexpectedDialogs(), 0);
}

TEST(Quit, ADirtyWindowBehindACleanOneAsksAndCancelKeepsTheProgramWithTheChange)
{
  TwoLists lists;
  bool askedForDirtyOnly = false;
  bool cancelKeptEverything = false;
  bool dontSaveFinishedTheQuit = false;
  RunProgram(lists.Files(), [&] {
    ASSERT_EQ(EditorWindows().size(), 2u);
    ASSERT_TRUE(WaitForConnectionSheets());
    ProcessorSetupWindow* dirty = EditorWindows().back(); // a.pal, behind
    ProcessorSetupWindow* clean = EditorWindows().front();
    dirty->MoveToFront();
    // The first step is selected after loading; DELETE removes it once the step list has the
    // focus (a text field keeps Ctrl+Backspace for itself).
    WidgetOf(dirty->GetStepList())->setFocus();
    Press(dirty, Qt::Key_Backspace, Qt::ControlModifier);
    ASSERT_TRUE(WaitUntil([&] { return dirty->GetNumberOfWorkflowSteps() == 1; }));
    ASSERT_TRUE(dirty->IsDirty());
    clean->MoveToFront();

    Press(clean, Qt::Key_Q, Qt::ControlModifier);
    WaitUntil([] { return SaveQuestion() != nullptr; });
    askedForDirtyOnly = SaveQuestion() && EditorWindows().size() == 1 && EditorWindows().front() == dirty &&
                        Application().IsQuitPending();
    ASSERT_NE(SaveQuestion(), nullptr);
    QTest::mouseClick(WidgetOf(SaveQuestion()->GetCancelButton()), Qt::LeftButton);
    WaitUntil([] { return SaveQuestion() == nullptr; });
    ASSERT_TRUE(DeliverPostedEvents());
    cancelKeptEverything = SaveQuestion() == nullptr && !Application().IsQuitPending() && EditorWindows().size() == 1 &&
                           dirty->IsDirty() && dirty->GetNumberOfWorkflowSteps() == 1 &&
                           VelUI::gApplication->IsRunning();

    Press(dirty, Qt::Key_Q, Qt::ControlModifier);
    ASSERT_TRUE(WaitUntil([] { return SaveQuestion() != nullptr; }));
    QTest::mouseClick(WidgetOf(SaveQuestion()->GetNoButton()), Qt::LeftButton);
    // The window closes and the quit goes on by itself.
    WaitUntil([] { return EditorWindows().empty(); });
    dontSaveFinishedTheQuit = EditorWindows().empty() && Application().IsQuitPending();
  });
  EXPECT_TRUE(askedForDirtyOnly);
  EXPECT_TRUE(cancelKeptEverything);
  EXPECT_TRUE(dontSaveFinishedTheQuit);
  // Not saved: the file is as it was.
  EXPECT_EQ(ReadFile(lists.folder / "a.pal"), lists.before);
}

// A sheet's unanswered work stops every quit, whichever window it comes from: the application's
// own quit and Ctrl+Q in the other list's window. Nothing closes, the sheet comes in front, the
// quit is cancelled. The sheet holds only its own window: Ctrl+W closes the other list's window
// as with no sheet up. Once the sheet is answered, Ctrl+Q ends the program.
TEST(Quit, ASheetOfOneWindowStopsEveryQuitFromAnyWindowAndComesInFrontButHoldsOnlyItsWindow)
{
  TwoLists lists;
  const struct {
    const char* name;
    std::function<void(ProcessorSetupWindow* other)> give;
  } cases[] = {
    // A quit that no menu gives: one posted again after a save answer, the end without windows.
    {"the application's own quit", [](ProcessorSetupWindow*) { VelUI::gApplication->DoQuit(); }},
    {"Ctrl+Q in the other window", [](ProcessorSetupWindow* other) { Press(other, Qt::Key_Q, Qt::ControlModifier); }},
  };
  bool ended = false;
  RunProgram(lists.Files(), [&] {
    ASSERT_EQ(EditorWindows().size(), 2u);
    ASSERT_TRUE(WaitForConnectionSheets());
    ProcessorSetupWindow* holder = EditorWindows().back();
    ProcessorSetupWindow* other = EditorWindows().front();
    auto* sheet = new VelUI::VelUIWindow(0x307, VelSys::FourCC("shee"), nullptr);
    holder->DoShowModalWindow(sheet);
    QWidget* sheetWidget = WidgetOf(sheet);
    ASSERT_TRUE(WaitUntil([&] { return sheetWidget->isActiveWindow(); }));
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      ASSERT_TRUE(VelUI::QtTests::User::ActivateWindowOf(WidgetOf(other)));
      c.give(other);
      ASSERT_TRUE(DeliverPostedEvents());
      EXPECT_TRUE(WaitUntil([&] { return sheetWidget->isActiveWindow(); })) << "the sheet did not come in front";
      EXPECT_EQ(EditorWindows().size(), 2u);
      EXPECT_TRUE(WidgetOf(other)->isVisible());
      EXPECT_TRUE(sheet->IsVisible());
      EXPECT_TRUE(holder->IsModalModeActive());
      EXPECT_FALSE(Application().IsQuitPending());
      EXPECT_TRUE(VelUI::gApplication->IsRunning());
    }
    // Ctrl+W closes the other list's window as with no sheet up.
    ASSERT_TRUE(VelUI::QtTests::User::ActivateWindowOf(WidgetOf(other)));
    Press(other, Qt::Key_W, Qt::ControlModifier);
    ASSERT_TRUE(WaitUntil([&] { return EditorWindows().size() == 1u; })) << "Ctrl+W did not close the other window";
    EXPECT_TRUE(sheet->IsVisible());
    EXPECT_TRUE(holder->IsModalModeActive());
    EXPECT_TRUE(VelUI::gApplication->IsRunning());
    sheet->DoClose();
    sheet->DelayedDelete();
    ASSERT_FALSE(holder->IsModalModeActive());
    Press(holder, Qt::Key_Q, Qt::ControlModifier);
    ended = WaitUntil([] { return EditorWindows().empty(); });
  });
  EXPECT_TRUE(ended);
  EXPECT_EQ(UnexpectedDialogs(), 0);
  EXPECT_EQ(ReadFile(lists.folder / "a.pal"), lists.before);
}

TEST(StartUp, WithoutAServerThePreferencesComeInFrontWithTheServerFieldTakingTheKeysAndNoSheetSaysItAgain)
{
  ClearPreferences();
  namespace User = VelUI::QtTests::User;
  bool active = false, focused = false, sheet = false, checked = false;
  QString statusAtStart, statusAfter, typed;
  RunProgram({}, [&] {
    PreferencesWindow* preferences = PreferencesWindow::sPreferencesWindow;
    ASSERT_NE(preferences, nullptr);
    QWidget* window = WidgetOf(preferences);
    active = WaitUntil([window] { return QApplication::activeWindow() == window; });
    QWidget* field = WidgetOf(preferences->GetServerField());
    ASSERT_NE(field, nullptr);
    focused = User::IsFocusIn(field);
    statusAtStart = QString::fromStdString(VelSys::UTF8FromUni16String(preferences->GetStatusText()));
    // The editor window checks the server a second after it shows.
    checked = WaitUntil([] { return FrontEditor()->IsServerChecked(); });
    // A sheet of the check shows as it ends, or in what it posted.
    DeliverPostedEvents();
    for (VelUI::VelUIWindow* shown : VelUI::VelUIWindowList::GetWindowList())
      sheet = sheet || (dynamic_cast<VelUI::VelUIAlertWindow*>(shown) && shown->IsVisible());
    // The keys go where the operator sees the focus, with no click first.
    EXPECT_TRUE(User::Type("127.0.0.1:1"));
    EXPECT_TRUE(User::Press(Qt::Key_Return));
    auto* edit = qobject_cast<QLineEdit*>(field) ? qobject_cast<QLineEdit*>(field) : field->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    typed = edit->text();
    statusAfter = QString::fromStdString(VelSys::UTF8FromUni16String(preferences->GetStatusText()));
  });
  ServerControl::Instance()->SetServer(std::string());

  EXPECT_TRUE(active) << "the preferences are not the active window";
  EXPECT_TRUE(focused) << "the server field has not the keyboard focus";
  EXPECT_EQ(statusAtStart.toStdString(), "Not logged on: no workflow server is set");
  EXPECT_TRUE(checked);
  EXPECT_FALSE(sheet) << "the editor window said again what the preferences say";
  EXPECT_EQ(typed.toStdString(), "127.0.0.1:1");
  EXPECT_EQ(statusAfter.toStdString(), "Not logged on: no user name is set");
}

// First start (no server) with a file named that does not open, a folder named like a list: its
// alert, then only the preferences asking for a server. Escape closes them, the last window of
// the program, and the program ends: no process stays behind without a window.
TEST(StartUp, WhenNoNamedFileOpensClosingThePreferencesAtFirstStartEndsTheProgram)
{
  ClearPreferences();
  namespace User = VelUI::QtTests::User;
  const fs::path folder = TemporaryHome() / "no list opens";
  fs::remove_all(folder);
  fs::create_directories(folder / "x.pal");
  QString alert;
  AnswerDialogs({ReadAlert(&alert)});
  bool onlyPreferences = false, closed = false, ended = false;
  RunProgram({QString::fromStdString((folder / "x.pal").string())}, [&] {
    const auto preferencesShow = [] {
      return PreferencesWindow::sPreferencesWindow && PreferencesWindow::sPreferencesWindow->IsVisible();
    };
    // The file's alert answered first: then the preferences are the program's last window.
    ASSERT_TRUE(WaitUntil([&] { return Application().HasStarted() && preferencesShow() && !alert.isEmpty(); }));
    ASSERT_TRUE(DeliverPostedEvents());
    onlyPreferences = EditorWindows().empty();
    QWidget* preferences = WidgetOf(PreferencesWindow::sPreferencesWindow);
    ASSERT_TRUE(User::ActivateWindowOf(preferences)); // at once when it is active already
    ASSERT_TRUE(User::Press(Qt::Key_Escape));
    closed = WaitUntil([&] { return !preferencesShow(); });
    ended = WaitUntil([] { return Application().IsQuitPending() || !VelUI::gApplication->IsRunning(); });
  });

  EXPECT_TRUE(alert.contains(QStringLiteral("It is a folder, not an action-list file."))) << alert.toStdString();
  EXPECT_TRUE(onlyPreferences) << "an editor window opened";
  EXPECT_TRUE(closed) << "Escape left the preferences open";
  EXPECT_TRUE(ended) << "the program runs on without a window";
  EXPECT_EQ(UnexpectedDialogs(), 0);
}
