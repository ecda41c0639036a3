#include "Private/Tests/EditorShellTestSupport.h"

#include "Private/Source/ActionListEditorApplication.h"
#include "ProcessorSetupUI/Private/Source/ProcessorSetupWindow.h"
#include "VelSys/FileTesting.h"
#include "VelSys/FourCharCode.h"
#include "VelUI/Core/VelUIMenuBar.h"
#include "VelUI/Core/VelUIMenuItem.h"
#include "VelUI/Qt/Tests/QtUserInput.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

using namespace EditorShellTests;
namespace fs = std::filesystem;

namespace {

// Chooses the item of the front window's menu bar, as a click on it does.
void ChooseMenuItem(const QString& menuTitle, const QString& itemText)
{
  auto* bar = WidgetOf(FrontEditor())->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  for (QAction* menu : bar->actions()) {
    if (QString(menu->text()).remove(QLatin1Char('&')) != menuTitle || !menu->menu()) // no mnemonic
      continue;
    emit menu->menu()->aboutToShow(); // the menu updates its items as it opens
    for (QAction* item : menu->menu()->actions()) {
      if (QString(item->text()).remove(QLatin1Char('&')) == itemText) { // the mnemonic's mark
        ASSERT_TRUE(item->isEnabled()) << itemText.toStdString();
        item->trigger();
        return;
      }
    }
  }
  FAIL() << "no item " << itemText.toStdString();
}

bool IsEnabled(const char* command)
{
  VelUI::VelUIMenuItem* item = VelUI::VelUIMenuBar::GetMainMenuBar()->GetMenuItemWithCommand(VelSys::FourCC(command));
  return item && item->Update() && item->IsEnabled();
}

fs::path FreshFolder(const char* name)
{
  const fs::path folder = TemporaryHome() / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

} // namespace

TEST(FileMenu, ItsOwnCommandsAreAlwaysEnabledAndSaveNeedsSteps)
{
  ClearPreferences();
  std::map<std::string, bool> enabled;
  RunProgram({}, [&] {
    for (const char* command : {"newd", "Open", "Impo", "Conv", "save", "saas"})
      enabled[command] = IsEnabled(command);
  });
  EXPECT_EQ(enabled, (std::map<std::string, bool>{
                       {"newd", true}, {"Open", true}, {"Impo", true}, {"Conv", true}, {"save", false}, {"saas", false}}));
}

TEST(FileMenu, NewAndOpenRevealTheirWindowAndAnOpenFileBringsItsOwnWindowForward)
{
  ClearPreferences();
  const fs::path folder = FreshFolder("open");
  WriteFile(folder / "a.pal", ActionListText({"SelF", "CreF"}));
  std::size_t afterNew = 0, afterOpen = 0, afterReopen = 0, afterCancel = 0;
  ProcessorSetupWindow* opened = nullptr;
  bool reopenedIsFront = false;
  RunProgram({}, [&] {
    Press(FrontEditor(), Qt::Key_N, Qt::ControlModifier);
    WaitUntil([] { return EditorWindows().size() == 2; });
    afterNew = EditorWindows().size();

    AnswerDialogs({ChooseFile(folder / "a.pal")});
    Press(FrontEditor(), Qt::Key_O, Qt::ControlModifier);
    WaitUntil([] { return EditorWindows().size() == 3; });
    afterOpen = EditorWindows().size();
    opened = FrontEditor();
    ASSERT_EQ(opened->GetNumberOfWorkflowSteps(), 2);

    EditorWindows().back()->MoveToFront();
    AnswerDialogs({ChooseFile(folder / "a.pal")});
    Press(FrontEditor(), Qt::Key_O, Qt::ControlModifier);
    WaitUntil([&] { return FrontEditor() == opened; });
    afterReopen = EditorWindows().size();
    reopenedIsFront = FrontEditor() == opened;

    AnswerDialogs({CancelFileDialog()});
    Press(FrontEditor(), Qt::Key_O, Qt::ControlModifier);
    TurnLoop(200);
    afterCancel = EditorWindows().size();
  });
  EXPECT_EQ(afterNew, 2u);
  EXPECT_EQ(afterOpen, 3u);
  EXPECT_EQ(afterReopen, 3u);
  EXPECT_TRUE(reopenedIsFront);
  EXPECT_EQ(afterCancel, 3u);
  EXPECT_EQ(UnexpectedDialogs(), 0);
}

TEST(FileMenu, AltFOpensItWithAnUnderlinedLetterOnEachItemAndNChoosesNew)
{
  namespace User = VelUI::QtTests::User;
  ClearPreferences();
  QStringList items;
  std::size_t windows = 0;
  RunProgram({}, [&] {
    ASSERT_TRUE(WaitForConnectionSheets());
    ASSERT_TRUE(User::ActivateWindowOf(WidgetOf(FrontEditor())));
    // Alt held while F is pressed, the focus in the library's filter as the window opens.
    ASSERT_TRUE(User::Chord(Qt::Key_Alt, Qt::AltModifier, Qt::Key_F));
    ASSERT_TRUE(WaitUntil([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }));
    for (QAction* item : qobject_cast<QMenu*>(QApplication::activePopupWidget())->actions())
      if (item->isVisible() && !item->isSeparator())
        items << item->text();
    ASSERT_TRUE(User::Type(QStringLiteral("n")));
    WaitUntil([] { return EditorWindows().size() == 2; });
    windows = EditorWindows().size();
  });
  // Each item takes the first letter that no item above it has.
  EXPECT_EQ(items, (QStringList{"&New Action List", "&Open Action List…", "&Import HXML…", "&Save", "S&ave As…",
                                "&Convert Action Lists…", "C&lose Window", "&Quit"}));
  EXPECT_EQ(windows, 2u);
}

struct ImportCase {
  const char* name;
  std::string bytes;
  bool opens;
  // How the alert starts when the file does not open.
  const char* alertStart = "This file is not a valid HXML file: it does not start with an XML declaration.";
};

TEST(FileMenu, ImportOpensOnlyActionListsThatStartWithTheXmlDeclaration)
{
  ClearPreferences();
  const fs::path folder = FreshFolder("import");
  const ImportCase cases[] = {
    {"declaration", "<?xml version=\"1.0\"?>\n<pws.activities Version=\"1.0\"/>\n", true},
    {"ten bytes and more", "<?xml versio", false, "The action list \""},
    {"byte-order mark", "\xEF\xBB\xBF<?xml version=\"1.0\"?><pws.activities/>", false},
    {"leading blank", " <?xml version=\"1.0\"?><pws.activities/>", false},
    {"too short", "<?xml ver", false},
    {"empty", "", false},
    {"other text", "Action list", false},
  };
  // One program run per case: after a second window opened in one offscreen run, a later key
  // equivalent is at times not taken (not understood yet).
  for (const ImportCase& c : cases) {
    const fs::path file = folder / (std::string(c.name) + ".hxml");
    WriteFile(file, c.bytes);
    RunProgram({}, [&] {
      const auto before = EditorWindows();
      QString alert;
      AnswerDialogs({ChooseFile(file)});
      if (!c.opens)
        AnswerDialogs({ReadAlert(&alert)});
      Press(FrontEditor(), Qt::Key_I, Qt::ControlModifier);
      if (c.opens) {
        EXPECT_TRUE(WaitUntil([&] { return EditorWindows().size() == before.size() + 1; })) << c.name;
        // The imported list is changed; the untitled list of the start is not.
        for (ProcessorSetupWindow* window : EditorWindows())
          EXPECT_EQ(window->IsDirty(), std::find(before.begin(), before.end(), window) == before.end()) << c.name;
      } else {
        EXPECT_TRUE(WaitUntil([&] { return !alert.isEmpty(); })) << c.name;
        EXPECT_TRUE(alert.startsWith(QString::fromUtf8(c.alertStart))) << c.name << ": " << alert.toStdString();
        EXPECT_EQ(EditorWindows().size(), before.size()) << c.name;
      }
    });
    EXPECT_EQ(UnexpectedDialogs(), 0) << c.name;
  }
}

TEST(FileMenu, ConvertRewritesTheListsOfAFolderTreeAndDropsUnregisteredSteps)
{
  ClearPreferences();
  const fs::path folder = FreshFolder("convert");
  const std::string old = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<pws.activities>"
                          "<pws.activity Key=\"SelF\" Label=\"first\"/>"
                          "<pws.activity Key=\"ZZZZ\" Label=\"unknown\"/>"
                          "<pws.activity Key=\"CloF\" Label=\"last\"/>"
                          "</pws.activities>\n";
  WriteFile(folder / "a.pal", old);
  WriteFile(folder / "deeper" / "sub" / "b.pal", old);
  WriteFile(folder / "notes.txt", old);
  RunProgram({}, [&] {
    AnswerDialogs({ChooseFile(folder)});
    ChooseMenuItem("File", "Convert Action Lists…");
    WaitUntil([&] { return ReadFile(folder / "a.pal") != old && ReadFile(folder / "deeper" / "sub" / "b.pal") != old; });
  });
  EXPECT_EQ(UnexpectedDialogs(), 0);
  for (const fs::path& file : {folder / "a.pal", folder / "deeper" / "sub" / "b.pal"}) {
    const std::string text = ReadFile(file);
    EXPECT_NE(text.find("<pws.activities Version=\"1.0\""), std::string::npos) << file;
    EXPECT_EQ(text.find("ZZZZ"), std::string::npos) << file;
    const auto first = text.find("Label=\"first\"");
    const auto last = text.find("Label=\"last\"");
    EXPECT_TRUE(first != std::string::npos && last != std::string::npos && first < last) << file;
    EXPECT_NE(text.find("Version=\"2.0\""), std::string::npos) << file;
    EXPECT_NE(text.find("Key=\"SelF\""), std::string::npos) << file;
  }
  EXPECT_EQ(ReadFile(folder / "notes.txt"), old);
}

TEST(FileMenu, ConvertLeavesAListWhoseWriteFailsAsItWasAndSaysSo)
{
  ClearPreferences();
  const fs::path folder = FreshFolder("convert-fails");
  const std::string old = "<?xml version=\"1.0\"?>\n<pws.activities><pws.activity Key=\"SelF\"/></pws.activities>\n";
  const std::string unreadable = "not xml at all";
  WriteFile(folder / "full.pal", old);
  WriteFile(folder / "broken.pal", unreadable);
  QString alert;
  RunProgram({}, [&] {
    VelSys::Testing::ScopedFileWriteFault fault(VelSys::Testing::FileWriteFault::NoSpace);
    AnswerDialogs({ChooseFile(folder), ReadAlert(&alert)});
    ChooseMenuItem("File", "Convert Action Lists…");
    WaitUntil([&] { return !alert.isEmpty(); });
  });
  EXPECT_EQ(UnexpectedDialogs(), 0);
  EXPECT_EQ(ReadFile(folder / "full.pal"), old);
  EXPECT_EQ(ReadFile(folder / "broken.pal"), unreadable);
  EXPECT_TRUE(alert.startsWith("These action lists could not be converted and were left as they were:")) << alert.toStdString();
  EXPECT_TRUE(alert.contains(QString::fromStdString((folder / "full.pal").string()) + ": ")) << alert.toStdString();
  EXPECT_TRUE(alert.contains(QString::fromLocal8Bit(std::strerror(ENOSPC)))) << alert.toStdString();
  EXPECT_TRUE(alert.contains(QString::fromStdString((folder / "broken.pal").string()) + ": not readable as XML"))
    << alert.toStdString();
  std::size_t leftovers = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder))
    ++leftovers;
  EXPECT_EQ(leftovers, 2u); // no temporary file stays behind
}
