#include "Private/Tests/EditorShellTestSupport.h"

#include "Private/Source/ActionListConversion.h"
#include "Private/Source/ActionListEditorApplication.h"
#include "Private/Source/ServerPasswordStore.h"
#include "ProcessorSetupUI/Private/Source/ActivityLibraryPanes.h"
#include "PanelKitLib/ActivityPane.h"
#include "ProcessorSetupUI/Private/Source/ActionListFile.h"
#include "ProcessorSetupUI/Private/Source/ProcessorSetupModule.h"
#include "ProcessorSetupUI/Private/Source/ProcessorSetupWindow.h"
#include "ProcessorSetupUI/Private/Source/StepComparison.h"
#include "VelSys/Debug.h"
#include "VelSys/FileTesting.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Packages.h"
#include "VelSys/Tests/UrlPasswordSamples.h"
#include "VelSys/UrlMasking.h"
#include "VelUI/Controls/VelUIAlertWindow.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIPaneEditText.h"
#include "VelUI/Controls/VelUIPaneListView.h"
#include "VelUI/Controls/VelUIPaneListViewFrame.h"
#include "VelUI/Core/VelUIMenuBar.h"
#include "VelUI/Core/VelUIMenuItem.h"
#include "VelUI/Core/VelUIWindowList.h"
#include "VelUI/Models/VelUIListSelection.h"
#include "VelUI/Qt/Tests/QtUserInput.h"
#include "VelUI/Qt/VelUIQtSupport.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QEventLoop>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QRegularExpression>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <regex>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <ctime>
#include <unistd.h>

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

// File > Convert Action Lists... chosen as an operator does by its keys: Alt+F opens the menu,
// C (its underlined letter) chooses the item.
void ChooseConvertByKeys()
{
  namespace User = VelUI::QtTests::User;
  ASSERT_TRUE(WaitForConnectionSheets());
  ASSERT_TRUE(User::ActivateWindowOf(WidgetOf(FrontEditor())));
  ASSERT_TRUE(User::Chord(Qt::Key_Alt, Qt::AltModifier, Qt::Key_F));
  ASSERT_TRUE(WaitUntil([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }));
  ASSERT_TRUE(User::Type(QStringLiteral("c")));
}

bool IsEnabled(const char* command)
{
  VelUI::VelUIMenuItem* item = VelUI::VelUIMenuBar::GetMainMenuBar()->GetMenuItemWithCommand(VelSys::FourCC(command));
  return item && item->Update() && item->IsEnabled();
}

// The front window's menu item, updated as its menu opens, or null.
QAction* MenuItem(const QString& menuTitle, const QString& itemText)
{
  auto* bar = WidgetOf(FrontEditor())->findChild<QMenuBar*>();
  for (QAction* menu : bar ? bar->actions() : QList<QAction*>()) {
    if (QString(menu->text()).remove(QLatin1Char('&')) != menuTitle || !menu->menu())
      continue;
    emit menu->menu()->aboutToShow();
    for (QAction* item : menu->menu()->actions())
      if (QString(item->text()).remove(QLatin1Char('&')) == itemText)
        return item;
  }
  return nullptr;
}

// A click on a row of the step list, which takes the keyboard focus.
void ClickStep(ProcessorSetupWindow* window, int row)
{
  VelUI::VelUIPaneListViewFrame* frame = window->GetStepList()->GetFrame();
  const int height = frame->GetRowHeight();
  ASSERT_TRUE(VelUI::QtTests::User::Click(WidgetOf(static_cast<const VelUI::VelUIPane*>(frame)),
                                          QPoint(40, row * height + height / 2)));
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

    // A window the open made would come before the loop is back from the cancelled dialog.
    bool cancelled = false;
    AnswerDialogs({[&cancelled](QWidget* dialog) {
      CancelFileDialog()(dialog);
      cancelled = true;
    }});
    Press(FrontEditor(), Qt::Key_O, Qt::ControlModifier);
    WaitUntil([&] { return cancelled && !QApplication::activeModalWidget(); });
    afterCancel = EditorWindows().size();
  });
  EXPECT_EQ(afterNew, 2u);
  EXPECT_EQ(afterOpen, 3u);
  EXPECT_EQ(afterReopen, 3u);
  EXPECT_TRUE(reopenedIsFront);
  EXPECT_EQ(afterCancel, 3u);
  EXPECT_EQ(UnexpectedDialogs(), 0);
}

// Ctrl+W deletes the window while its key is still delivered; the keys after it (the release,
// then Ctrl's) must not reach the window it deleted.
TEST(FileMenu, CtrlWClosesAListRightAfterEditDeleteOrCutAndItsSave)
{
  ClearPreferences();
  const fs::path folder = FreshFolder("close-after-delete");
  for (const char* command : {"Delete", "Cut"}) {
    SCOPED_TRACE(command);
    const fs::path file = folder / (std::string(command) + ".pal");
    WriteFile(file, ActionListText({"SelF", "CreF", "CloF"}));
    bool deleted = false, saved = false, closed = false;
    RunProgram({QString::fromStdString(file.string())}, [&] {
      ProcessorSetupWindow* window = FrontEditor();
      ASSERT_TRUE(WaitForConnectionSheets());
      // A second window keeps the program running once the list's is closed.
      Press(window, Qt::Key_N, Qt::ControlModifier);
      ASSERT_TRUE(WaitUntil([] { return EditorWindows().size() == 2; }));
      window->MoveToFront();
      ASSERT_TRUE(WaitUntil([&] { return FrontEditor() == window; }));
      // The first step is selected after loading; the Edit menu acts on the steps once the list
      // has the keyboard focus.
      ClickStep(window, 0);
      ChooseMenuItem("Edit", command);
      deleted = WaitUntil([&] { return window->GetNumberOfWorkflowSteps() == 2 && window->IsDirty(); });
      Press(window, Qt::Key_S, Qt::ControlModifier);
      saved = WaitUntil([&] { return !window->IsDirty(); });
      Press(window, Qt::Key_W, Qt::ControlModifier);
      closed = WaitUntil([] { return EditorWindows().size() == 1; });
    });
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(saved);
    EXPECT_TRUE(closed);
    EXPECT_EQ(UnexpectedDialogs(), 0);
    const std::string text = ReadFile(file);
    EXPECT_EQ(text.find("Label=\"step 1\""), std::string::npos);
    EXPECT_NE(text.find("Label=\"step 3\""), std::string::npos);
  }
}

namespace {

// The items of a menu of the front window opened with Alt and its letter, as the open menu
// shows them (text without the mnemonic's mark, and whether enabled); the menu is left open.
std::map<std::string, bool> OpenMenuByKeys(Qt::Key letter)
{
  namespace User = VelUI::QtTests::User;
  std::map<std::string, bool> shown;
  if (!User::Chord(Qt::Key_Alt, Qt::AltModifier, letter) ||
      !WaitUntil([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }))
    return shown;
  for (QAction* item : qobject_cast<QMenu*>(QApplication::activePopupWidget())->actions())
    if (item->isVisible() && !item->isSeparator())
      shown[QString(item->text()).remove(QLatin1Char('&')).toStdString()] = item->isEnabled();
  return shown;
}

// The underlined letter of an item of the open menu, which chooses it.
QString MnemonicOf(const QString& itemText)
{
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  for (QAction* item : menu ? menu->actions() : QList<QAction*>())
    if (QString(item->text()).remove(QLatin1Char('&')) == itemText && item->text().contains(QLatin1Char('&')))
      return item->text().mid(item->text().indexOf(QLatin1Char('&')) + 1, 1).toLower();
  return {};
}

} // namespace

// Edit opened with Alt+E while the step list has the keyboard focus: Select All is enabled
// while some of its steps are not selected, as Ctrl+A works there, and its letter selects
// every step; once all are, it is greyed. The menu bar taking the keys (and the open menu)
// took the list out of the window's command chain, so Select All was always greyed.
TEST(EditMenu, SelectAllOpenedByKeysSelectsEveryStepOfTheFocusedList)
{
  namespace User = VelUI::QtTests::User;
  ClearPreferences();
  const fs::path file = FreshFolder("select-all") / "list.pal";
  WriteFile(file, ActionListText({"SelF", "CreF", "CloF"}));
  std::map<std::string, bool> enabled, enabledOnceAll;
  bool copiedSteps = false; // by an earlier run of the process
  std::size_t selected = 0;
  RunProgram({QString::fromStdString(file.string())}, [&] {
    ProcessorSetupWindow* window = FrontEditor();
    ASSERT_TRUE(WaitForConnectionSheets());
    ASSERT_TRUE(User::ActivateWindowOf(WidgetOf(window)));
    ClickStep(window, 1);
    copiedSteps = ProcessorSetupWindow::ClipboardWorkflowSteps().GetNumberOfItems() > 0;
    enabled = OpenMenuByKeys(Qt::Key_E);
    const QString letter = MnemonicOf(QStringLiteral("Select All"));
    ASSERT_FALSE(letter.isEmpty());
    ASSERT_TRUE(User::Type(letter));
    WaitUntil([&] { return window->GetStepSelection()->GetSize() == 3; });
    selected = static_cast<std::size_t>(window->GetStepSelection()->GetSize());
    ASSERT_TRUE(WaitUntil([] { return QApplication::activePopupWidget() == nullptr; }));
    enabledOnceAll = OpenMenuByKeys(Qt::Key_E);
    ASSERT_TRUE(User::Press(Qt::Key_Escape));
    ASSERT_TRUE(User::Press(Qt::Key_Escape));
  });
  auto pick = [](std::map<std::string, bool> items) {
    std::erase_if(items, [](const auto& item) {
      return item.first != "Cut" && item.first != "Copy" && item.first != "Paste" && item.first != "Delete" &&
             item.first != "Select All";
    });
    return items;
  };
  EXPECT_EQ(pick(enabled), (std::map<std::string, bool>{
                               {"Cut", true}, {"Copy", true}, {"Paste", copiedSteps}, {"Delete", true}, {"Select All", true}}));
  EXPECT_EQ(selected, 3u);
  EXPECT_EQ(pick(enabledOnceAll).count("Select All"), 1u);
  EXPECT_FALSE(pick(enabledOnceAll)["Select All"]);
}

// While a text field has the keyboard focus, Ctrl+X, C, V, A and Ctrl+Backspace edit its text.
// Each Edit item of those keys is then the field's: enabled exactly when its key changes
// something there (Paste needs text to paste), and choosing it does what the key does (Delete
// removes the selected text first), never acting on the window's steps. Over every item, a field empty, with text, with
// part or all of it selected, and a clipboard empty or holding text.
TEST(EditMenu, InATextFieldEachItemIsEnabledWhereItsKeyWorksAndDoesWhatItDoes)
{
  namespace User = VelUI::QtTests::User;
  ClearPreferences();
  const fs::path file = FreshFolder("edit-in-field") / "list.pal";
  WriteFile(file, ActionListText({"SelF", "CreF", "CloF"}));
  struct Item {
    const char* text;
    Qt::Key key;
  };
  const Item items[] = {{"Cut", Qt::Key_X}, {"Copy", Qt::Key_C}, {"Paste", Qt::Key_V},
                        {"Delete", Qt::Key_Backspace}, {"Select All", Qt::Key_A}};
  enum class Field { Empty, CaretAtEnd, PartSelected, AllSelected };
  struct State {
    QString text, selected, clipboard;
    int cursor = 0, steps = 0, selectedSteps = 0;
    bool changed = false;
    bool operator==(const State&) const = default;
    std::string Describe() const
    {
      return "\"" + text.toStdString() + "\" selected \"" + selected.toStdString() + "\" at " + std::to_string(cursor) +
             ", clipboard \"" + clipboard.toStdString() + "\", " + std::to_string(steps) + " steps";
    }
  };
  std::vector<std::string> faults;
  RunProgram({QString::fromStdString(file.string())}, [&] {
    ProcessorSetupWindow* window = FrontEditor();
    ASSERT_TRUE(WaitForConnectionSheets());
    auto* field = qobject_cast<QLineEdit*>(WidgetOf(window->GetLibraryPane()->GetSearchField()));
    if (!field)
      field = WidgetOf(window->GetLibraryPane()->GetSearchField())->findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    auto now = [&] {
      return State{field->text(), field->selectedText(), QGuiApplication::clipboard()->text(), field->cursorPosition(),
                   window->GetNumberOfWorkflowSteps(), window->GetStepSelection()->GetSize(), window->IsDirty()};
    };
    // The field as the case wants it, typed by the operator; the clipboard as another program
    // left it.
    auto prepare = [&](Field shape, const QString& clipboard) {
      ASSERT_TRUE(User::Click(field));
      ASSERT_TRUE(User::Press(Qt::Key_A, Qt::ControlModifier));
      ASSERT_TRUE(User::Press(Qt::Key_Backspace));
      if (shape != Field::Empty) {
        ASSERT_TRUE(User::Type(QStringLiteral("ab cd")));
      }
      if (shape == Field::PartSelected) {
        ASSERT_TRUE(User::Press(Qt::Key_Home));
        ASSERT_TRUE(User::Press(Qt::Key_Right, Qt::ShiftModifier));
        ASSERT_TRUE(User::Press(Qt::Key_Right, Qt::ShiftModifier));
      } else if (shape == Field::AllSelected) {
        ASSERT_TRUE(User::Press(Qt::Key_A, Qt::ControlModifier));
      }
      QGuiApplication::clipboard()->setText(clipboard);
      ASSERT_TRUE(WaitUntil([&] { return QGuiApplication::clipboard()->text() == clipboard; }));
    };
    const std::pair<Field, const char*> shapes[] = {{Field::Empty, "empty"},
                                                   {Field::CaretAtEnd, "text, caret at its end"},
                                                   {Field::PartSelected, "text, part selected"},
                                                   {Field::AllSelected, "text, all selected"}};
    for (const auto& [shape, shapeName] : shapes) {
      for (const QString& clipboard : {QString(), QStringLiteral("xyz")}) {
        for (const Item& item : items) {
          const std::string what = std::string(item.text) + " in a field " + shapeName + ", clipboard \"" +
                                   clipboard.toStdString() + "\"";
          prepare(shape, clipboard);
          if (::testing::Test::HasFatalFailure())
            return;
          const State before = now();
          ASSERT_TRUE(User::Press(item.key, Qt::ControlModifier));
          const State byKey = now();

          prepare(shape, clipboard);
          if (::testing::Test::HasFatalFailure())
            return;
          QAction* action = MenuItem("Edit", item.text);
          ASSERT_NE(action, nullptr) << what;
          // Qt's Ctrl+V pastes nothing over a selection when the clipboard is empty, removing
          // it; the item stays greyed, having nothing to paste.
          const bool keyWorks = !(byKey == before) && !(item.key == Qt::Key_V && clipboard.isEmpty());
          if (action->isEnabled() != keyWorks) {
            faults.push_back(what + ": the item is " + (action->isEnabled() ? "enabled" : "greyed") + ", the key " +
                             (keyWorks ? "works" : "does nothing"));
            continue;
          }
          if (!keyWorks)
            continue;
          action->trigger();
          WaitUntil([&] { return !(now() == before); });
          State expected = byKey;
          if (item.key == Qt::Key_Backspace && !before.selected.isEmpty()) {
            // Delete removes the selected text; the key only moves the selection's end.
            expected.text = QString(before.text).remove(before.text.indexOf(before.selected), before.selected.size());
            expected.selected.clear();
            expected.cursor = static_cast<int>(before.text.indexOf(before.selected));
          }
          if (!(now() == expected))
            faults.push_back(what + ": the item leaves " + now().Describe() + ", the key " + expected.Describe());
          if (now().steps != 3 || now().changed)
            faults.push_back(what + ": the item changed the list");
        }
      }
    }
  });
  EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

// A new window, with a list or without, gives the keyboard to its step list, not to the
// library's filter field: Ctrl+V there pastes the copied steps, and text on the clipboard goes
// into no field the operator did not choose.
TEST(EditMenu, ANewWindowHasTheKeyboardOnItsStepsSoPasteGoesToNoField)
{
  namespace User = VelUI::QtTests::User;
  ClearPreferences();
  const fs::path file = FreshFolder("paste-in-new-window") / "list.pal";
  WriteFile(file, ActionListText({"SelF", "CreF", "CloF"}));
  auto filterText = [](ProcessorSetupWindow* window) {
    QWidget* filter = WidgetOf(window->GetLibraryPane()->GetSearchField());
    auto* field = qobject_cast<QLineEdit*>(filter);
    if (!field)
      field = filter->findChild<QLineEdit*>();
    return field ? field->text().toStdString() : std::string("<no field>");
  };
  auto stepListHasTheKeyboard = [](ProcessorSetupWindow* window) {
    return User::IsFocusIn(WidgetOf(static_cast<const VelUI::VelUIPane*>(window->GetStepList())));
  };
  RunProgram({QString::fromStdString(file.string())}, [&] {
    ProcessorSetupWindow* window = FrontEditor();
    ASSERT_TRUE(WaitForConnectionSheets());
    // The preferences asking for a server are in front at first start: the operator comes to the
    // list's window.
    ASSERT_TRUE(User::ActivateWindowOf(WidgetOf(window)));
    EXPECT_TRUE(stepListHasTheKeyboard(window)) << User::Describe(QApplication::focusWidget()).toStdString();
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    ASSERT_TRUE(WaitUntil([] { return QGuiApplication::clipboard()->text() == QStringLiteral("pasted"); }));
    // Steps copied by an earlier run of the process are still the editor's to paste.
    const int copied = ProcessorSetupWindow::ClipboardWorkflowSteps().GetNumberOfItems();
    Press(window, Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(DeliverPostedEvents());
    EXPECT_EQ(filterText(window), "");
    EXPECT_EQ(window->GetNumberOfWorkflowSteps(), 3 + copied);
    EXPECT_EQ(window->IsDirty(), copied > 0);

    // Steps copied in one window are pasted by Ctrl+V in a new one, typed at once.
    ClickStep(window, 1);
    Press(window, Qt::Key_C, Qt::ControlModifier);
    Press(window, Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(WaitUntil([] { return EditorWindows().size() == 2; }));
    ProcessorSetupWindow* fresh = FrontEditor();
    ASSERT_NE(fresh, window);
    ASSERT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == WidgetOf(fresh); }));
    EXPECT_TRUE(stepListHasTheKeyboard(fresh)) << User::Describe(QApplication::focusWidget()).toStdString();
    Press(fresh, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(WaitUntil([&] { return fresh->GetNumberOfWorkflowSteps() == 1; }));
    EXPECT_EQ(filterText(fresh), "");
    ASSERT_TRUE(WaitForConnectionSheets());
  });
}

// Delete and Backspace remove the selected step from the step list. Given to a control of the
// step's pane (a check box) or to the library's list, they are that control's: every step stays.
TEST(EditMenu, DeleteAndBackspaceInAStepsPaneOrTheLibraryRemoveNoStep)
{
  namespace User = VelUI::QtTests::User;
  ClearPreferences();
  const fs::path file = FreshFolder("delete-in-pane") / "list.pal";
  const std::vector<std::string> kinds = {"SelF", "OpnF", "SnMr", "BorS", "FitP"};
  WriteFile(file, ActionListText(kinds));
  std::vector<std::string> faults;
  int tried = 0;
  bool removedFromList = false;
  RunProgram({QString::fromStdString(file.string())}, [&] {
    ProcessorSetupWindow* window = FrontEditor();
    ASSERT_TRUE(WaitForConnectionSheets());
    const int steps = window->GetNumberOfWorkflowSteps();
    const auto shownPane = [window]() -> QWidget* {
      return window->GetShownPane() ? WidgetOf(static_cast<const VelUI::VelUIPane*>(window->GetShownPane())) : nullptr;
    };
    for (const Qt::Key key : {Qt::Key_Delete, Qt::Key_Backspace}) {
      const char* keyName = key == Qt::Key_Delete ? "Delete" : "Backspace";
      for (int row = 0; row < steps; ++row) {
        ClickStep(window, row);
        ASSERT_TRUE(WaitUntil([&] { return shownPane() && shownPane()->isVisible(); }));
        // Tab from the step list until a check box of the pane has the keyboard.
        QCheckBox* box = nullptr;
        for (int tab = 0; tab < 40 && !box; ++tab) {
          ASSERT_TRUE(User::Press(Qt::Key_Tab));
          auto* focused = qobject_cast<QCheckBox*>(QApplication::focusWidget());
          if (focused && shownPane()->isAncestorOf(focused))
            box = focused;
        }
        if (!box)
          continue;
        ++tried;
        ASSERT_TRUE(User::Press(key));
        if (window->GetNumberOfWorkflowSteps() != steps) {
          faults.push_back(std::string(keyName) + " in a check box of step " + std::to_string(row) + " removed a step");
          return;
        }
      }
      // An entry of the library clicked, a step still selected; another entry for each key, so
      // that the second click is not taken for a double click, which adds the entry.
      ClickStep(window, 0);
      VelUI::VelUIPaneListView* actions = window->GetLibraryPane()->GetActionList();
      const int height = actions->GetFrame()->GetRowHeight();
      QWidget* frame = WidgetOf(static_cast<const VelUI::VelUIPane*>(actions->GetFrame()));
      const int entry = key == Qt::Key_Delete ? 0 : 1;
      ASSERT_TRUE(User::Click(frame, QPoint(30, entry * height + height / 2)));
      ASSERT_EQ(window->GetNumberOfWorkflowSteps(), steps) << "a click on an entry adds nothing";
      ASSERT_TRUE(User::Press(key));
      if (window->GetNumberOfWorkflowSteps() != steps) {
        faults.push_back(std::string(keyName) + " in the library's list removed a step");
        return;
      }
    }
    ClickStep(window, 0);
    ASSERT_TRUE(User::Press(Qt::Key_Delete));
    removedFromList = WaitUntil([&] { return window->GetNumberOfWorkflowSteps() == steps - 1; });
  });
  EXPECT_GE(tried, 6) << "steps whose pane has a check box, both keys";
  EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
  EXPECT_TRUE(removedFromList) << "Delete in the step list removes the selected step";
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
  // The alert when the file does not open; %1 is the file's path.
  const char* alert = "The file \"%1\" could not be imported. It does not start with an XML declaration, as an HXML "
                      "file must.";
};

// The text in UTF-16 of either byte order, with its byte-order mark or without.
static std::string Utf16(const std::string& ascii, bool bigEndian, bool mark)
{
  std::string bytes = mark ? (bigEndian ? std::string("\xFE\xFF") : std::string("\xFF\xFE")) : std::string();
  for (const char c : ascii) {
    bytes += bigEndian ? '\0' : c;
    bytes += bigEndian ? c : '\0';
  }
  return bytes;
}

// Import reads a file as Open reads it, in every encoding Open takes, then holds it to its own
// rule: its text begins with the XML declaration.
TEST(FileMenu, ImportOpensOnlyActionListsThatStartWithTheXmlDeclarationAndNamesAFileItRefuses)
{
  ClearPreferences();
  const fs::path folder = FreshFolder("import");
  const std::string list = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<pws.activities Version=\"1.0\"/>\n";
  const ImportCase cases[] = {
    {"declaration", "<?xml version=\"1.0\"?>\n<pws.activities Version=\"1.0\"/>\n", true},
    {"ten bytes and more", "<?xml versio", false,
     "The action list \"%1\" could not be opened. The file is damaged: its XML text is incomplete or malformed."},
    {"byte-order mark", "\xEF\xBB\xBF<?xml version=\"1.0\"?><pws.activities/>", true},
    // Past the import's check; the parser then holds a declaration after blanks to be no XML.
    {"leading blanks", " \n\t<?xml version=\"1.0\"?><pws.activities/>", false,
     "The action list \"%1\" could not be opened. The file is damaged: its XML text is incomplete or malformed."},
    {"UTF-16 little-endian with its mark", Utf16(list, false, true), true},
    {"UTF-16 little-endian", Utf16(list, false, false), true},
    {"UTF-16 big-endian with its mark", Utf16(list, true, true), true},
    {"UTF-16 big-endian", Utf16(list, true, false), true},
    {"UTF-16 without the declaration", Utf16("<pws.activities/>", false, true), false},
    {"no declaration", "<pws.activities Version=\"1.0\"/>", false},
    {"too short", "<?xml ver", false},
    {"empty", "", false, "The file \"%1\" could not be imported. The file is empty."},
    {"blanks in UTF-16", Utf16("  \n ", true, true), false, "The file \"%1\" could not be imported. The file is empty."},
    {"other text", "Action list", false,
     "The file \"%1\" could not be imported. It is not an action list: the file does not hold XML text."},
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
        EXPECT_TRUE(alert.startsWith(QString::fromUtf8(c.alert).arg(QString::fromStdString(file.string()))))
          << c.name << ": " << alert.toStdString();
        EXPECT_EQ(EditorWindows().size(), before.size()) << c.name;
      }
    });
    EXPECT_EQ(UnexpectedDialogs(), 0) << c.name;
    EXPECT_TRUE(DebugAlerts().isEmpty()) << c.name << ": " << DebugAlerts().join('\n').toStdString();
  }
}

TEST(FileMenu, ImportOffersTheHxmlTypeFirst)
{
  ClearPreferences();
  QStringList types;
  QString selected;
  RunProgram({}, [&] {
    AnswerDialogs({[&](QWidget* modal) {
      if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
        types = dialog->nameFilters();
        selected = dialog->selectedNameFilter();
      }
      CancelFileDialog()(modal);
    }});
    Press(FrontEditor(), Qt::Key_I, Qt::ControlModifier);
    WaitUntil([&] { return !types.isEmpty(); });
  });
  ASSERT_GE(types.size(), 2) << types.join(", ").toStdString();
  EXPECT_TRUE(types.front().startsWith("HXML")) << types.join(", ").toStdString();
  EXPECT_TRUE(!selected.isEmpty() && types.front().startsWith(selected)) << selected.toStdString();
  EXPECT_TRUE(types.back().startsWith("All")) << types.join(", ").toStdString();
  EXPECT_EQ(UnexpectedDialogs(), 0);
}

// Save As -------------------------------------------------------------------------------------

namespace {

// The file dialog's name field, and the list of its folder once the folder is read.
QLineEdit* NameField(QWidget* modal)
{
  auto* dialog = qobject_cast<QFileDialog*>(modal);
  if (!dialog)
    return nullptr;
  auto* list = dialog->findChild<QAbstractItemView*>(QStringLiteral("treeView"));
  if (!list || !WaitUntil([&] { return list->model()->rowCount(list->rootIndex()) > 0; }))
    return nullptr;
  if (!DeliverPostedEvents()) // the dialog hears of the listing after the list
    return nullptr;
  return dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

// The alert shown whose message holds `text`, or null.
VelUI::VelUIAlertWindow* AlertSaying(const QString& text)
{
  for (VelUI::VelUIWindow* window : VelUI::VelUIWindowList::GetWindowList())
    if (auto* alert = dynamic_cast<VelUI::VelUIAlertWindow*>(window);
        alert && alert->IsVisible() && VelUI::ToQString(alert->GetMessage()).contains(text))
      return alert;
  return nullptr;
}

// The sheet that asks before a file is replaced, shown on the window, or null.
VelUI::VelUIAlertWindow* ReplaceQuestion() { return AlertSaying(QStringLiteral("already exists")); }

} // namespace

// Save As proposes the list's name with the name selected up to its ".pal": what the operator
// types replaces the name and keeps the extension. "v2" and Return saved as "rule.palv2" before,
// which the ".pal" rule turned back into the list's own file.
TEST(FileMenu, SaveAsSelectsTheProposedNameUpToItsExtensionAndTypingKeepsIt)
{
  ClearPreferences();
  const fs::path folder = FreshFolder("save-as-name");
  struct Case {
    const char* file;     // the list opened
    const char* proposed; // the name field as the dialog opens
  };
  for (const Case& c : {Case{"rule.pal", "rule.pal"}, Case{"plan.xml", "plan.pal"}}) {
    SCOPED_TRACE(c.file);
    const std::string bytes = ActionListText({"SelF", "CreF"});
    WriteFile(folder / c.file, bytes);
    fs::remove(folder / "v2.pal");
    QString shown, selected;
    RunProgram({QString::fromStdString((folder / c.file).string())}, [&] {
      ASSERT_TRUE(WaitForConnectionSheets());
      AnswerDialogs({[&](QWidget* modal) {
        QLineEdit* field = NameField(modal);
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(VelUI::QtTests::User::IsFocusIn(field));
        shown = field->text();
        selected = field->selectedText();
        ASSERT_TRUE(VelUI::QtTests::User::Type(QStringLiteral("v2")));
        ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_Return));
      }});
      Press(FrontEditor(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
      WaitUntil([&] { return fs::exists(folder / "v2.pal"); });
    });
    EXPECT_EQ(shown.toStdString(), c.proposed);
    EXPECT_EQ(selected.toStdString(), fs::path(c.proposed).stem().string());
    EXPECT_TRUE(fs::exists(folder / "v2.pal"));
    EXPECT_EQ(ReadFile(folder / c.file), bytes) << "the list's own file is left";
    EXPECT_EQ(UnexpectedDialogs(), 0);
  }
}

// Save As over another list that exists asks before it replaces it: Replace or Cancel, each with
// its Alt mnemonic, Cancel the default. Return and Escape keep the file and leave the dialog up
// with the name; Alt+R replaces it.
TEST(FileMenu, SaveAsOverAnotherListAsksWithCancelTheDefaultAndAltRReplaces)
{
  namespace User = VelUI::QtTests::User;
  ClearPreferences();
  const fs::path folder = FreshFolder("save-as-over");
  const fs::path file = folder / "other.pal";
  const std::string kept = ActionListText({"CloF"});
  WriteFile(folder / "rule.pal", ActionListText({"SelF", "CreF"}));
  WriteFile(file, kept);
  std::vector<std::string> faults;
  QStringList answers;
  QString byDefault;
  RunProgram({QString::fromStdString((folder / "rule.pal").string())}, [&] {
    ASSERT_TRUE(WaitForConnectionSheets());
    AnswerDialogs({[&](QWidget* modal) {
      QLineEdit* field = NameField(modal);
      ASSERT_NE(field, nullptr);
      for (const QKeyCombination key : {QKeyCombination(Qt::Key_Return), QKeyCombination(Qt::Key_Escape),
                                        QKeyCombination(Qt::AltModifier, Qt::Key_R)}) {
        const std::string what = QKeySequence(key).toString().toStdString();
        VelUI::QtTests::KeyForNextQuestion question(key);
        ASSERT_TRUE(User::ActivateWindowOf(modal));
        ASSERT_TRUE(User::Retype(field, QStringLiteral("other.pal")));
        if (!WaitUntil([&] { return question.Answered(); }))
          faults.push_back(what + ": no answered question");
        if (!question.fault.empty())
          faults.push_back(what + ": " + question.fault);
        answers = question.answers;
        byDefault = question.byDefault;
        if (key.key() == Qt::Key_R)
          return;
        if (!modal->isVisible())
          faults.push_back(what + ": the dialog went");
        if (ReadFile(file) != kept)
          faults.push_back(what + ": the file was replaced");
      }
    }});
    Press(FrontEditor(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    WaitUntil([&] { return ReadFile(file) != kept; });
  });
  EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
  EXPECT_EQ(answers, (QStringList{QStringLiteral("&Cancel"), QStringLiteral("&Replace")}));
  EXPECT_EQ(byDefault, QStringLiteral("&Cancel"));
  EXPECT_NE(ReadFile(file), kept) << "Alt+R replaced nothing";
  EXPECT_EQ(UnexpectedDialogs(), 0);
}

// A name saved under another ".pal" file that exists is asked about on the window, and the
// safe answer is the default: Return, keypad Enter, Space (the focus is on Cancel) and Escape
// keep the file and the list changed, and bring the save dialog back on the name chosen, to
// choose another (before, the dialog was gone). Only the Replace button replaces it.
TEST(FileMenu, SaveAsAsksBeforeReplacingAFileAndEveryKeyKeepsItAndGoesBackToTheDialog)
{
  namespace User = VelUI::QtTests::User;
  ClearPreferences();
  const fs::path folder = FreshFolder("save-as-replace");
  const fs::path file = folder / "rule.pal";
  const std::string kept = ActionListText({"SelF", "CreF", "CloF"});
  WriteFile(file, kept);
  std::vector<std::string> faults;
  bool replaced = false;
  RunProgram({QString::fromStdString(file.string())}, [&] {
    ProcessorSetupWindow* window = FrontEditor();
    ASSERT_TRUE(WaitForConnectionSheets());
    // A change that a save would write: the first step goes.
    ClickStep(window, 0);
    Press(window, Qt::Key_Delete);
    ASSERT_TRUE(WaitUntil([&] { return window->GetNumberOfWorkflowSteps() == 2 && window->IsDirty(); }));
    // Saved as "rule.xml", the list would be written to "rule.pal".
    auto saveAsXml = [&] {
      AnswerDialogs({[&](QWidget* modal) {
        QLineEdit* field = NameField(modal);
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(User::Press(Qt::Key_A, Qt::ControlModifier));
        ASSERT_TRUE(User::Type(QStringLiteral("rule.xml")));
        ASSERT_TRUE(User::Press(Qt::Key_Return));
      }});
      Press(window, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
      return WaitUntil([] { return ReplaceQuestion() != nullptr; });
    };
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_Escape}) {
      const std::string what = QKeySequence(key).toString().toStdString();
      if (!saveAsXml()) {
        faults.push_back(what + ": no question");
        continue;
      }
      VelUI::VelUIAlertWindow* question = ReplaceQuestion();
      auto* safe = qobject_cast<QPushButton*>(WidgetOf(question->GetCancelButton()));
      auto* replace = qobject_cast<QPushButton*>(WidgetOf(question->GetYesButton()));
      if (!safe || !replace || !safe->isDefault() || replace->isDefault())
        faults.push_back(what + ": Replace is the default button");
      QString back;
      bool came = false;
      AnswerDialogs({[&](QWidget* modal) {
        came = true;
        QLineEdit* field = NameField(modal);
        back = field ? field->text() : QStringLiteral("(no name field)");
        CancelFileDialog()(modal);
      }});
      Press(question, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
      if (!WaitUntil([] { return ReplaceQuestion() == nullptr; }))
        faults.push_back(what + ": the question stays");
      // The dialog comes back as the question closes; it was gone for good before.
      if (!WaitUntil([&] { return came; }, 30000) || !WaitUntil([&] { return !back.isEmpty(); })) {
        faults.push_back(what + ": the save dialog does not come back");
        ForgetPendingAnswers();
      } else if (back != QStringLiteral("rule.pal")) { // the name chosen, of the dialog's one type
        faults.push_back(what + ": the save dialog came back on " + back.toStdString());
      }
      if (ReadFile(file) != kept || !window->IsDirty() || !WidgetOf(window)->isWindowModified())
        faults.push_back(what + ": the file was replaced");
    }
    ASSERT_TRUE(saveAsXml());
    ASSERT_TRUE(User::Click(WidgetOf(ReplaceQuestion()->GetYesButton())));
    replaced = WaitUntil([&] { return ReadFile(file) != kept && !window->IsDirty(); });
  });
  EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
  EXPECT_TRUE(replaced);
  EXPECT_EQ(ReadFile(file).find("Label=\"step 1\""), std::string::npos);
  EXPECT_FALSE(fs::exists(folder / "rule.xml"));
  EXPECT_EQ(UnexpectedDialogs(), 0);
}

namespace {

// The sheet that asks before a list another program changed is overwritten, or null.
VelUI::VelUIAlertWindow* ChangedQuestion() { return AlertSaying(QStringLiteral("Another program")); }

} // namespace

// A list another program rewrote since the window read it is not overwritten without a word:
// Ctrl+S, and Save in the close question, ask first, naming the file, with Cancel the default.
// Overwrite writes the window's list (and closes the window when it was closing); Cancel leaves
// the other program's file byte for byte and the window open with its changes.
TEST(FileMenu, SavingOverAListAnotherProgramChangedAsksFirst)
{
  namespace User = VelUI::QtTests::User;
  ClearPreferences();
  const fs::path folder = FreshFolder("save-changed");
  struct Case {
    const char* name;
    bool closing;   // saved from the close question (Ctrl+W, then Save) rather than Ctrl+S
    bool overwrite; // the answer
    bool late = false; // written in the instant after the save's last look at the file
  };
  for (const Case& c : {Case{"Ctrl+S, Overwrite", false, true}, Case{"Ctrl+S, Cancel", false, false},
                        Case{"close, Save, Overwrite", true, true}, Case{"close, Save, Cancel", true, false},
                        Case{"Ctrl+S, written late, Overwrite", false, true, true},
                        Case{"Ctrl+S, written late, Cancel", false, false, true}}) {
    SCOPED_TRACE(c.name);
    const fs::path file = folder / "changed.pal";
    WriteFile(file, ActionListText({"SelF", "CreF", "CloF"}));
    const std::string theirs = ActionListText({"CreF", "CloF", "SelF", "CreF"});
    QString message;
    bool cancelIsDefault = false, answered = false, dirty = false, open = false;
    RunProgram({QString::fromStdString(file.string())}, [&] {
      ProcessorSetupWindow* window = FrontEditor();
      ASSERT_TRUE(WaitForConnectionSheets());
      if (c.closing) {
        // A second window keeps the program running once the list's is closed.
        Press(window, Qt::Key_N, Qt::ControlModifier);
        ASSERT_TRUE(WaitUntil([] { return EditorWindows().size() == 2; }));
        window->MoveToFront();
        ASSERT_TRUE(WaitUntil([&] { return FrontEditor() == window; }));
      }
      ClickStep(window, 0);
      Press(window, Qt::Key_Delete);
      ASSERT_TRUE(WaitUntil([&] { return window->GetNumberOfWorkflowSteps() == 2 && window->IsDirty(); }));
      if (c.late) {
        VelSys::Testing::SetBeforeReplacing([&](const std::string& name) {
          if (name != "changed.pal")
            return;
          VelSys::Testing::SetBeforeReplacing({});
          WriteFile(file, theirs);
        });
      } else {
        WriteFile(file, theirs);
      }
      if (c.closing) {
        Press(window, Qt::Key_W, Qt::ControlModifier);
        ASSERT_TRUE(WaitUntil([] { return SaveQuestion() != nullptr; }));
        ASSERT_TRUE(User::Click(WidgetOf(SaveQuestion()->GetYesButton())));
      } else {
        Press(window, Qt::Key_S, Qt::ControlModifier);
      }
      WaitUntil([&] { return ChangedQuestion() != nullptr || !window->IsDirty(); });
      ASSERT_NE(ChangedQuestion(), nullptr);
      VelUI::VelUIAlertWindow* question = ChangedQuestion();
      message = VelUI::ToQString(question->GetMessage());
      auto* cancel = qobject_cast<QPushButton*>(WidgetOf(question->GetCancelButton()));
      cancelIsDefault = cancel && cancel->isDefault();
      ASSERT_TRUE(User::Click(WidgetOf(c.overwrite ? question->GetYesButton() : question->GetCancelButton())));
      answered = WaitUntil([] { return ChangedQuestion() == nullptr; });
      if (c.overwrite)
        WaitUntil([&] { return c.closing ? EditorWindows().size() == 1 : !window->IsDirty(); });
      ASSERT_TRUE(DeliverPostedEvents());
      const std::vector<ProcessorSetupWindow*> windows = EditorWindows();
      open = std::find(windows.begin(), windows.end(), window) != windows.end();
      dirty = open && window->IsDirty() && WidgetOf(window)->isWindowModified();
    });
    VelSys::Testing::SetBeforeReplacing({});
    EXPECT_TRUE(message.contains(QStringLiteral("\"changed.pal\""))) << message.toStdString();
    EXPECT_TRUE(cancelIsDefault);
    EXPECT_TRUE(answered);
    const std::string text = ReadFile(file);
    if (c.overwrite) {
      EXPECT_NE(text, theirs);
      EXPECT_EQ(text.find("Label=\"step 1\""), std::string::npos);
      EXPECT_NE(text.find("Label=\"step 3\""), std::string::npos);
      EXPECT_EQ(open, !c.closing);
      EXPECT_FALSE(dirty);
    } else {
      EXPECT_EQ(text, theirs);
      EXPECT_TRUE(open);
      EXPECT_TRUE(dirty);
    }
    EXPECT_EQ(UnexpectedDialogs(), 0);
  }
}

// Only a change by another program is asked about: a list saved again after its own save, and
// one whose file was removed meanwhile (written anew, as the window holds the whole list), are
// saved without a question.
TEST(FileMenu, SavingAgainOrOverARemovedFileAsksNothing)
{
  ClearPreferences();
  const fs::path folder = FreshFolder("save-unchanged");
  for (const bool removed : {false, true}) {
    SCOPED_TRACE(removed ? "removed" : "saved before");
    const fs::path file = folder / "list.pal";
    WriteFile(file, ActionListText({"SelF", "CreF", "CloF"}));
    bool saved = false, asked = false;
    RunProgram({QString::fromStdString(file.string())}, [&] {
      ProcessorSetupWindow* window = FrontEditor();
      ASSERT_TRUE(WaitForConnectionSheets());
      for (int round = 0; round < 2; ++round) {
        ClickStep(window, 0);
        Press(window, Qt::Key_Delete);
        ASSERT_TRUE(WaitUntil([&] { return window->GetNumberOfWorkflowSteps() == 2 - round && window->IsDirty(); }));
        if (removed)
          fs::remove(file);
        Press(window, Qt::Key_S, Qt::ControlModifier);
        saved = WaitUntil([&] { return !window->IsDirty() || ChangedQuestion() != nullptr; }) && !window->IsDirty();
        if (ChangedQuestion()) {
          asked = true;
          ASSERT_TRUE(VelUI::QtTests::User::Click(WidgetOf(ChangedQuestion()->GetCancelButton())));
          ASSERT_TRUE(WaitUntil([] { return ChangedQuestion() == nullptr; }));
        }
        if (!saved)
          return;
      }
    });
    EXPECT_TRUE(saved);
    EXPECT_FALSE(asked);
    const std::string text = ReadFile(file);
    EXPECT_EQ(text.find("Label=\"step 2\""), std::string::npos);
    EXPECT_NE(text.find("Label=\"step 3\""), std::string::npos);
    EXPECT_EQ(UnexpectedDialogs(), 0);
  }
}

// A save into a folder every user may write that cannot go on says why, and the window keeps its
// list, its file and its changes: a link another user made under the list's name is not followed
// (it would lead the save to a file that user chose), and a list whose temporary names are all
// taken names them and what lets the save go on.
TEST(FileMenu, ASaveRefusedInASharedFolderSaysWhyAndKeepsTheChanges)
{
  namespace User = VelUI::QtTests::User;
  ClearPreferences();
  const fs::path folder = FreshFolder("save-refused");
  struct Case {
    const char* name;
    bool link; // else every temporary name is held
    const char* said;
  };
  for (const Case& c : {Case{"another user's link", true, "is a symbolic link of another user"},
                        Case{"every temporary name taken", false, "its temporary names are all in use"}}) {
    SCOPED_TRACE(c.name);
    if (c.link && geteuid() != 0)
      continue; // making a link of another user needs the superuser
    const fs::path shared = folder / (c.link ? "links" : "taken");
    const fs::path mine = folder / "mine";
    fs::create_directories(shared);
    fs::create_directories(mine);
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    const fs::path own = mine / "list.pal";
    const std::string kept = ActionListText({"SelF", "CreF", "CloF"});
    WriteFile(own, kept);
    const fs::path file = shared / "new.pal";
    std::vector<int> held;
    if (c.link) {
      fs::create_symlink(mine / "chosen.pal", file);
      ASSERT_EQ(lchown(file.c_str(), 65534, 65534), 0);
    }
    for (int number = 0; !c.link && number < 64; ++number) {
      char name[32];
      std::snprintf(name, sizeof name, ".new.pal.save%02d", number);
      WriteFile(shared / name, "a save under way");
      held.push_back(open((shared / name).c_str(), O_RDONLY | O_CLOEXEC));
      ASSERT_EQ(flock(held.back(), LOCK_EX), 0);
    }
    QString alert;
    bool dirty = false, ownFile = false;
    RunProgram({QString::fromStdString(own.string())}, [&] {
      ProcessorSetupWindow* window = FrontEditor();
      ASSERT_TRUE(WaitForConnectionSheets());
      ClickStep(window, 0);
      Press(window, Qt::Key_Delete);
      ASSERT_TRUE(WaitUntil([&] { return window->GetNumberOfWorkflowSteps() == 2 && window->IsDirty(); }));
      AnswerDialogs({ChooseFile(file)});
      Press(window, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
      const auto refusal = [] { return AlertSaying(QStringLiteral("could not be saved")); };
      // A save done clears the changed mark: then no alert comes.
      ASSERT_TRUE(WaitUntil([&] { return refusal() || ReplaceQuestion() || !window->IsDirty(); }));
      // The name is taken by the link: the operator agrees to replace it.
      if (ReplaceQuestion()) {
        ASSERT_TRUE(User::Click(WidgetOf(ReplaceQuestion()->GetYesButton())));
        WaitUntil([&] { return refusal() || !window->IsDirty(); });
      }
      ASSERT_NE(refusal(), nullptr);
      alert = VelUI::ToQString(refusal()->GetMessage());
      ASSERT_TRUE(User::Click(WidgetOf(refusal()->GetYesButton())));
      ASSERT_TRUE(WaitUntil([&] { return !refusal(); }));
      ASSERT_TRUE(DeliverPostedEvents());
      dirty = window->IsDirty() && WidgetOf(window)->isWindowModified();
      ownFile = window->GetFileSpec() == Spec(own);
    });
    for (const int descriptor : held)
      close(descriptor);
    EXPECT_TRUE(alert.contains(QString::fromUtf8(c.said))) << alert.toStdString();
    EXPECT_TRUE(alert.contains(QString::fromStdString(file.string()))) << alert.toStdString();
    EXPECT_TRUE(dirty);
    EXPECT_TRUE(ownFile);
    EXPECT_EQ(ReadFile(own), kept);
    EXPECT_FALSE(fs::exists(mine / "chosen.pal"));
    EXPECT_EQ(std::distance(fs::directory_iterator(shared), fs::directory_iterator()), c.link ? 1 : 64);
    EXPECT_EQ(UnexpectedDialogs(), 0);
  }
}

// The open dialog shows each column of its file list whole; a column the operator widened
// comes back as wide in the next dialog, never narrowed to its texts.
TEST(FileMenu, TheOpenDialogKeepsAColumnTheOperatorWidened)
{
  ClearPreferences();
  const fs::path folder = FreshFolder("open-columns");
  WriteFile(folder / "rule.pal", ActionListText({"SelF"}));
  std::vector<int> widths;
  RunProgram({}, [&] {
    for (int run = 0; run < 2; ++run) {
      AnswerDialogs({[&, run](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->setDirectory(QString::fromStdString(folder.string()));
        ASSERT_NE(NameField(modal), nullptr);
        auto* details = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(details, nullptr);
        QHeaderView* header = details->header();
        widths.push_back(header->sectionSize(1));
        if (run == 0) {
          // The operator drags the size column's right edge 60 pixels to the right.
          const int edge = header->sectionViewportPosition(1) + header->sectionSize(1) - 1;
          const int middle = header->height() / 2;
          QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, middle));
          QTest::mouseMove(header->viewport(), QPoint(edge + 30, middle));
          QTest::mouseMove(header->viewport(), QPoint(edge + 60, middle));
          QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge + 60, middle));
          widths.push_back(header->sectionSize(1));
        }
        dialog->reject();
      }});
      Press(FrontEditor(), Qt::Key_O, Qt::ControlModifier);
      WaitUntil([&] { return widths.size() == (run == 0 ? 2u : 3u); });
    }
  });
  ASSERT_EQ(widths.size(), 3u);
  EXPECT_EQ(widths[1], widths[0] + 60) << "the drag widens the column";
  EXPECT_EQ(widths[2], widths[1]) << "the next dialog keeps it";
  EXPECT_EQ(UnexpectedDialogs(), 0);
}

// Convert Action Lists ----------------------------------------------------------------------------

namespace {

// A list in the old form: no version on the root, steps of the given kinds ("Key" texts) with
// labels "step 1", "step 2" ...
std::string OldList(const std::vector<std::string>& keys) { return OldActionListText(keys); }

bool InCurrentForm(const std::string& text)
{
  return text.find("<pws.activities Version=\"1.0\"") != std::string::npos &&
         text.find("Version=\"2.0\"") != std::string::npos;
}

// What the closing summary of a conversion says: its message and the list below it.
struct Summary {
  QString message;
  QString details;
  bool shown = false;
};

std::function<void(QWidget*)> ReadSummary(Summary* summary)
{
  return [summary](QWidget* modal) {
    QString message;
    if (auto* list = modal->findChild<QPlainTextEdit*>())
      summary->details = list->toPlainText();
    ReadAlert(&message)(modal);
    summary->message = message;
    summary->shown = true;
  };
}

// The text of the progress window's label that starts so; empty when none does.
QString Label(const QPointer<QWidget>& dialog, const QString& start)
{
  for (QLabel* each : dialog ? dialog->findChildren<QLabel*>() : QList<QLabel*>())
    if (each->text().startsWith(start))
      return each->text();
  return {};
}

// The progress window of a conversion, left to run to its end.
std::function<void(QWidget*)> WatchProgress()
{
  return [](QWidget* modal) { EXPECT_NE(modal->findChild<QProgressBar*>(), nullptr); };
}

// Runs File > Convert Action Lists... on the folder: `progress` answers the progress window
// (none comes for a folder without lists), then the summary is read. `before` runs first, with
// the files of `open` opened at start-up.
Summary Convert(const fs::path& folder, std::function<void(QWidget*)> progress = WatchProgress(),
                const QStringList& open = {}, const std::function<void()>& before = {})
{
  Summary summary;
  RunProgram(open, [&] {
    if (before)
      before();
    std::vector<std::function<void(QWidget*)>> answers{ChooseFile(folder)};
    if (progress)
      answers.push_back(std::move(progress));
    answers.push_back(ReadSummary(&summary));
    AnswerDialogs(std::move(answers));
    ChooseConvertByKeys();
    WaitUntil([&] { return summary.shown; });
  });
  return summary;
}

// The line of the summary's list that names the file (its path below the chosen folder).
QString LineOf(const Summary& summary, const fs::path& relative)
{
  for (const QString& line : summary.details.split(QLatin1Char('\n')))
    if (line.startsWith(QString::fromStdString(relative.string()) + QStringLiteral(": ")))
      return line;
  return {};
}

} // namespace

TEST(FileMenu, ConvertRewritesTheGoodListsOfATreeAndLeavesEveryOtherFileByteForByteNamingIt)
{
  ClearPreferences();
  const fs::path folder = FreshFolder("convert");
  const std::string good = OldList({"SelF", "CloF"});
  struct Left {
    const char* name;
    std::string bytes;
    const char* reason; // how its line goes on after the name
  };
  const Left left[] = {
    {"page.pal", "<?xml version=\"1.0\"?><html><body>keep me</body></html>", "It is an XML file, but not an action list."},
    {"damaged.pal", "<?xml version=\"1.0\"?>\n<pws.activities>\n<pws.activity Key=\"SelF\">",
     "The file is damaged: its XML text is incomplete or malformed."},
    {"unknown.pal", OldList({"SelF", "ZZZZ", "CloF", "QQQQ"}), "It holds actions of kinds this program does not know (ZZZZ, QQQQ)"},
    {"conditional.pal",
     "<?xml version=\"1.0\"?><pws.activities><Conditional Parameter=\"a\" Value=\"b\"><pws.activity Key=\"SelF\"/>"
     "</Conditional></pws.activities>",
     "It holds elements other than actions (Conditional)"},
    {"empty.pal", "", "The file is empty."},
    {"notes.pal", "Action list of the night shift", "It is not an action list: the file does not hold XML text."},
  };
  WriteFile(folder / "a.pal", good);
  WriteFile(folder / "deeper" / "sub" / "B.PAL", good);
  WriteFile(folder / "notes.txt", good);
  for (const Left& file : left)
    WriteFile(folder / "deeper" / file.name, file.bytes);

  const Summary summary = Convert(folder);

  EXPECT_EQ(UnexpectedDialogs(), 0);
  EXPECT_TRUE(DebugAlerts().isEmpty()) << DebugAlerts().join('\n').toStdString();
  for (const fs::path& file : {folder / "a.pal", folder / "deeper" / "sub" / "B.PAL"}) {
    const std::string text = ReadFile(file);
    EXPECT_TRUE(InCurrentForm(text)) << file;
    const auto first = text.find("Label=\"step 1\"");
    const auto second = text.find("Label=\"step 2\"");
    EXPECT_TRUE(first != std::string::npos && second != std::string::npos && first < second) << file;
  }
  EXPECT_EQ(ReadFile(folder / "notes.txt"), good);
  EXPECT_TRUE(summary.message.startsWith(QString::fromStdString("Converted 2 of the 8 action lists in \"" +
                                                                folder.string() + "\".")))
    << summary.message.toStdString();
  EXPECT_TRUE(summary.message.contains("6 were left exactly as they were")) << summary.message.toStdString();
  for (const Left& file : left) {
    EXPECT_EQ(ReadFile(folder / "deeper" / file.name), file.bytes) << file.name;
    EXPECT_TRUE(LineOf(summary, fs::path("deeper") / file.name).contains(QString::fromUtf8(file.reason)))
      << file.name << " in:\n" << summary.details.toStdString();
  }
}

TEST(FileMenu, ConvertEndsEveryRunWithASummary)
{
  ClearPreferences();
  const fs::path folder = FreshFolder("convert-all");
  WriteFile(folder / "a.pal", OldList({"SelF"}));
  WriteFile(folder / "b.pal", OldList({"CloF"}));
  const Summary all = Convert(folder);
  EXPECT_EQ(all.message.toStdString(), "Converted 2 of the 2 action lists in \"" + folder.string() + "\".");
  EXPECT_TRUE(all.details.isEmpty()) << all.details.toStdString();

  const fs::path empty = FreshFolder("convert-none");
  const Summary none = Convert(empty, nullptr);
  EXPECT_TRUE(none.message.startsWith(QString::fromStdString("There are no action lists")))
    << none.message.toStdString();
  EXPECT_EQ(UnexpectedDialogs(), 0);
}

TEST(FileMenu, ConvertLeavesAListWhoseWriteFailsAsItWasAndSaysSo)
{
  ClearPreferences();
  const fs::path folder = FreshFolder("convert-fails");
  const std::string old = OldList({"SelF"});
  WriteFile(folder / "full.pal", old);
  Summary summary;
  RunProgram({}, [&] {
    VelSys::Testing::ScopedFileWriteFault fault(VelSys::Testing::FileWriteFault::NoSpace);
    AnswerDialogs({ChooseFile(folder), WatchProgress(), ReadSummary(&summary)});
    ChooseConvertByKeys();
    WaitUntil([&] { return summary.shown; });
  });
  EXPECT_EQ(UnexpectedDialogs(), 0);
  EXPECT_EQ(ReadFile(folder / "full.pal"), old);
  EXPECT_TRUE(summary.message.startsWith("Converted 0 of the 1 action list in")) << summary.message.toStdString();
  EXPECT_TRUE(summary.message.contains("1 was left exactly as it was, for the reason listed below."))
    << summary.message.toStdString();
  const QString line = LineOf(summary, "full.pal");
  EXPECT_TRUE(line.contains("It could not be written")) << summary.details.toStdString();
  EXPECT_TRUE(line.contains(QString::fromLocal8Bit(std::strerror(ENOSPC)))) << summary.details.toStdString();
  std::size_t leftovers = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder))
    ++leftovers;
  EXPECT_EQ(leftovers, 1u); // no temporary file stays behind
}

namespace {

// The desktop's secret store as start-up meets it: its answer comes through the event loop, which
// turns meanwhile (user input excepted), before the program's own loop runs.
class StoreAnsweringThroughTheLoop : public SecretStore {
public:
  bool Read(const std::string&, std::string& secret) override
  {
    Answer();
    secret.clear();
    return true;
  }
  bool Write(const std::string&, const std::string&) override
  {
    Answer();
    return true;
  }

private:
  static void Answer()
  {
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
  }
};

} // namespace

// With start-up waiting for the password from a store that answers through the event loop, File
// > Convert Action Lists... chosen by its keys runs to its summary. In a process of its own, whose
// start-up is the first to read the password.
TEST(FileMenu, ConvertByKeysRunsToItsSummaryWhenStartUpWaitsForTheSecretStore)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
    {
      ServerPasswordStore::SetStoreForTesting(std::make_unique<StoreAnsweringThroughTheLoop>());
      ClearPreferences();
      const fs::path folder = FreshFolder("convert-after-the-store");
      WriteFile(folder / "a.pal", OldList({"SelF"}));
      const Summary summary = Convert(folder);
      if (!summary.shown)
        std::fprintf(stderr, "failed: no summary\n");
      else if (!InCurrentForm(ReadFile(folder / "a.pal")))
        std::fprintf(stderr, "failed: the list was not converted\n");
      std::exit(summary.shown && UnexpectedDialogs() == 0 ? 0 : 1);
    },
    testing::ExitedWithCode(0), "");
}

TEST(FileMenu, ConvertFollowsNoLinkToAFileOrAFolder)
{
  ClearPreferences();
  const fs::path place = FreshFolder("convert-links");
  const fs::path folder = place / "lists";
  const std::string old = OldList({"SelF"});
  WriteFile(place / "elsewhere" / "target.pal", old);
  WriteFile(place / "elsewhere" / "more" / "deeper.pal", old);
  WriteFile(folder / "real.pal", old);
  fs::create_directories(folder / "sub");
  fs::create_symlink(place / "elsewhere" / "target.pal", folder / "outside.pal");
  fs::create_symlink("../real.pal", folder / "sub" / "inside.pal");
  fs::create_directory_symlink("..", folder / "sub" / "loop");
  fs::create_directory_symlink(place / "elsewhere" / "more", folder / "more");

  const Summary summary = Convert(folder);

  EXPECT_EQ(ReadFile(place / "elsewhere" / "target.pal"), old);
  EXPECT_EQ(ReadFile(place / "elsewhere" / "more" / "deeper.pal"), old);
  EXPECT_TRUE(fs::is_symlink(folder / "outside.pal"));
  EXPECT_TRUE(LineOf(summary, "outside.pal")
                .contains(QString::fromStdString("It is a link to \"" + (place / "elsewhere" / "target.pal").string() +
                                                 "\"; the conversion does not follow links.")))
    << summary.details.toStdString();
  EXPECT_TRUE(InCurrentForm(ReadFile(folder / "real.pal")));
  EXPECT_TRUE(fs::is_symlink(folder / "sub" / "inside.pal"));
  EXPECT_TRUE(LineOf(summary, fs::path("sub") / "inside.pal").contains("the conversion does not follow links"))
    << summary.details.toStdString();
  EXPECT_TRUE(summary.message.startsWith("Converted 1 of the 3 action lists")) << summary.message.toStdString();
  EXPECT_EQ(UnexpectedDialogs(), 0);
}

// Hidden lists and the lists of hidden folders are lists of the chosen folder like any other:
// converted and counted; a hidden link or link to a folder is named as any link is.
TEST(FileMenu, ConvertTakesHiddenListsAndHiddenFoldersLikeTheRest)
{
  ClearPreferences();
  const fs::path place = FreshFolder("convert-hidden");
  const fs::path folder = place / "lists";
  const std::string old = OldList({"SelF"});
  for (const char* name : {"a.pal", ".b.pal", ".hidden/c.pal", ".hidden/.deeper/.d.pal"})
    WriteFile(folder / name, old);
  WriteFile(place / "elsewhere" / "e.pal", old);
  fs::create_symlink("a.pal", folder / ".link.pal");
  fs::create_directory_symlink(place / "elsewhere", folder / ".more");

  const Summary summary = Convert(folder);

  EXPECT_EQ(summary.message.toStdString(),
            "Converted 4 of the 5 action lists in \"" + folder.string() +
              "\". 1 was left exactly as it was, for the reason listed below. 1 other entry of the folder is "
              "listed below.");
  for (const char* name : {"a.pal", ".b.pal", ".hidden/c.pal", ".hidden/.deeper/.d.pal"})
    EXPECT_TRUE(InCurrentForm(ReadFile(folder / name))) << name;
  EXPECT_EQ(summary.details.toStdString(),
            ".link.pal: It is a link to \"" + (folder / "a.pal").string() +
              "\"; the conversion does not follow links.\n"
              ".more: It is a link to the folder \"" + (place / "elsewhere").string() +
              "\"; the conversion does not follow links, so the lists there were not looked at.");
  EXPECT_EQ(ReadFile(place / "elsewhere" / "e.pal"), old);
  EXPECT_EQ(UnexpectedDialogs(), 0);
}

namespace {

// The kinds of the program's catalogue, each once.
std::vector<std::string> CatalogueKinds()
{
  const VelSys::FileSpec catalogue = VelSys::Packages::GetInstance().GetResource("ProcessorActions.xml");
  const std::string text = ReadFile(catalogue.GetPath());
  std::vector<std::string> kinds;
  const std::regex activity(R"re(<activity\s+ID="([^"]+)")re");
  for (auto match = std::sregex_iterator(text.begin(), text.end(), activity); match != std::sregex_iterator(); ++match)
    if (std::find(kinds.begin(), kinds.end(), (*match)[1].str()) == kinds.end())
      kinds.push_back((*match)[1].str());
  return kinds;
}

} // namespace

// A rewritten step keeps what its kind does not write (parameters of no declared key, a
// "Conditional", attributes of its own), and a rewritten list what it holds around its steps (the
// root's attributes, comments and instructions between the steps and around the root); a list
// whose rewrite would change a stored value is left byte for byte and named.
TEST(FileMenu, ConvertLeavesAListWhoseRewriteWouldDropWhatItHoldsByteForByteNamingWhat)
{
  ClearPreferences();
  const fs::path folder = FreshFolder("convert-losses");
  const std::string start = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<pws.activities>";
  const std::string end = "</pws.activities>\n";
  // Parameters of no declared key, on every eighth step, as tools/make-large-action-list.py makes them.
  const std::string undeclared = "<Preference Key=\"XCpy\" Name=\"Copies\" Type=\"0\"><Value>2</Value></Preference>"
                                 "<Preference Key=\"XRes\" Name=\"Resolution\" Type=\"2\"><Value>2540</Value></Preference>";
  std::string everyStep = start;
  for (int i = 0; i < 7; ++i)
    everyStep += "<pws.activity Key=\"CloF\"><Preference Key=\"XCpy\" Type=\"0\"><Value>1</Value></Preference></pws.activity>";
  everyStep += end;
  struct Kept {
    const char* name;
    std::string bytes;
    std::vector<std::string> parts; // texts the converted list still holds
  };
  const Kept kept[] = {
    {"parameters.pal", start + "<pws.activity Key=\"SelF\"/><pws.activity Key=\"CloF\">" + undeclared + "</pws.activity>" + end,
     {"<Preference Key=\"XCpy\" Name=\"Copies\" Type=\"0\">", "<Value>2540</Value>"}},
    {"every step.pal", everyStep, {"<Preference Key=\"XCpy\" Type=\"0\">"}},
    {"conditional.pal",
     start + "<pws.activity Key=\"CloF\"><Conditional Parameter=\"Mode\" Value=\"x\"><Preference Key=\"Zq01\" "
             "Type=\"0\"><Value>7</Value></Preference></Conditional></pws.activity>" + end,
     {"<Conditional Parameter=\"Mode\" Value=\"x\">", "<Preference Key=\"Zq01\" Type=\"0\">"}},
    {"attributes.pal",
     start + "<pws.activity Key=\"SelF\"/><pws.activity Key=\"CloF\" LocalizedName=\"Datei schliessen\" Colour=\"red\" "
             "Label=\"close\"/>" + end,
     {"LocalizedName=\"Datei schliessen\" Colour=\"red\""}},
    {"show only.pal", "<?xml version=\"1.0\"?><pws.activities ShowOnlyConditionals=\"True\"><pws.activity Key=\"CloF\"/>" + end,
     {"<pws.activities Version=\"1.0\" ShowOnlyConditionals=\"True\">"}},
    {"comments.pal",
     "<?xml version=\"1.0\"?><!--head--><pws.activities><pws.activity Key=\"CloF\"/><!--section--><?mark here?>"
     "<pws.activity Key=\"SelF\"/></pws.activities><!--tail-->\n",
     {"]>\n<!--head-->\n<pws.activities Version=\"1.0\">", "</pws.activities>\n<!--tail-->\n",
      "/>\n  <!--section-->\n  <?mark here?>\n  <pws.activity Version=\"2.0\""}},
  };
  struct Left {
    const char* name;
    std::string bytes;
    const char* changed; // what its line names after "does not carry over: "
  };
  std::string unread = start;
  for (int i = 0; i < 7; ++i)
    unread += "<pws.activity Key=\"CrLa\"><Preference Key=\"AAll\" Name=\"OnAllObjects\" Type=\"14\"><Value>12abc</Value>"
              "</Preference></pws.activity>";
  unread += "<pws.activity Key=\"CrLa\"><Preference Key=\"MvSl\" Type=\"14\"><Value>1</Value><!--x--></Preference>"
            "<Preference Key=\"AAll\" Type=\"14\" Public=\"true\"><Value>1.0</Value></Preference></pws.activity>" + end;
  const Left left[] = {
    {"values.pal", unread,
     "steps 1 (CrLa), 2 (CrLa), 3 (CrLa), 4 (CrLa), 5 (CrLa) and 2 more, parameter OnAllObjects (AAll): value 12abc "
     "would become 1."},
    {"paper.pal",
     start + "<pws.activity Key=\"FitP\"><Preference Key=\"PapL\" Type=\"List\"><Preference Key=\"1\" "
             "Type=\"Record\"><Preference Key=\"pnam\" Type=\"Text\"><Value>Letter</Value></Preference><Preference "
             "Key=\"Wdth\" Type=\"Integer\"><Value>612000.0</Value></Preference><Preference Key=\"Hght\" "
             "Type=\"Integer\"><Value>792000</Value></Preference></Preference></Preference></pws.activity>" + end,
     "step 1 (FitP), parameter PapL / 1 / Wdth: value 612000.0 would become 0."},
  };
  for (const Kept& k : kept)
    WriteFile(folder / k.name, k.bytes);
  for (const Left& l : left)
    WriteFile(folder / l.name, l.bytes);
  // Lists that lose nothing: an old one, and one of every kind as this program saves it, without
  // the list's version.
  const std::string plain = OldList({"SelF", "CloF"});
  WriteFile(folder / "plain.pal", plain);
  std::string everyKind = ActionListText(CatalogueKinds());
  everyKind.replace(everyKind.find("<pws.activities Version=\"1.0\""), 29, "<pws.activities");
  WriteFile(folder / "zz every kind.pal", everyKind);

  const Summary summary = Convert(folder);

  EXPECT_EQ(UnexpectedDialogs(), 0);
  for (const Kept& k : kept) {
    const std::string converted = ReadFile(folder / k.name);
    EXPECT_TRUE(InCurrentForm(converted)) << k.name << "\n" << converted;
    for (const std::string& part : k.parts)
      EXPECT_NE(converted.find(part), std::string::npos) << k.name << ": " << part << "\n" << converted;
  }
  for (const Left& l : left) {
    EXPECT_EQ(ReadFile(folder / l.name), l.bytes) << l.name;
    EXPECT_EQ(LineOf(summary, l.name).toStdString(),
              std::string(l.name) + ": Converting it would remove what this program does not carry over: " + l.changed)
      << summary.details.toStdString();
  }
  EXPECT_TRUE(InCurrentForm(ReadFile(folder / "plain.pal")));
  EXPECT_NE(ReadFile(folder / "zz every kind.pal"), everyKind) << summary.details.toStdString();
  EXPECT_TRUE(summary.message.startsWith("Converted 8 of the 10 action lists")) << summary.message.toStdString();
}

namespace {

// A text as an attribute or element of a list holds it, every character kept.
std::string XmlEscaped(const std::string& text)
{
  std::string xml;
  for (const char c : text) {
    switch (c) {
    case '<': xml += "&lt;"; break;
    case '&': xml += "&amp;"; break;
    case '"': xml += "&quot;"; break;
    case '\t': xml += "&#9;"; break;
    case '\n': xml += "&#10;"; break;
    case '\r': xml += "&#13;"; break;
    default: xml += c;
    }
  }
  return xml;
}

} // namespace

// URLs stored with passwords of every kind of character (blanks, quotes, "<", ">", "@", ":", "/",
// a tab, line ends, letters beyond ASCII) in values a kind cannot read: the Open alert and
// Convert's summary name each value with its password masked.
TEST(FileMenu, AStoredUrlsPasswordIsMaskedWhateverItHoldsInTheOpenAlertAndConvertsSummary)
{
  ClearPreferences();
  const fs::path folder = FreshFolder("url passwords");
  const std::vector<std::string> passwords = {
    "Pw Blank\"Q<x", "a'b>c", "p@ss:w/rd", "tab\there", "line\nend\r\n", "gr\xC3\xBCn \xF0\x9F\x98\x80", "//x@y z", "@",
  };
  std::string list = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<pws.activities Version=\"1.0\">";
  for (const std::string& password : passwords)
    list += "<pws.activity Key=\"CrLa\" Version=\"2.0\"><Preference Key=\"AAll\" Name=\"OnAllObjects\" "
            "Type=\"14\"><Value>smb://op:" + XmlEscaped(password) + "@server/jobs</Value></Preference></pws.activity>";
  list += "</pws.activities>\n";
  const fs::path file = folder / "urls.pal";
  WriteFile(file, list);

  QString opened;
  AnswerDialogs({ReadAlert(&opened)});
  RunProgram({QString::fromStdString(file.string())}, [] {});
  std::string expected = "The action list \"" + file.string() + "\" holds values this program cannot read. Their "
                         "steps show other values, and an edit of such a step saves what it shows:";
  for (std::size_t i = 1; i <= passwords.size(); ++i)
    expected += "\nstep " + std::to_string(i) + " (CrLa): OnAllObjects (AAll) holds smb://op:***@server/jobs, shown "
                "as 1; an edit of this step saves 1";
  EXPECT_EQ(opened.toStdString(), expected);

  const Summary summary = Convert(folder);
  EXPECT_EQ(LineOf(summary, "urls.pal").toStdString(),
            "urls.pal: Converting it would remove what this program does not carry over: steps 1 (CrLa), 2 (CrLa), 3 "
            "(CrLa), 4 (CrLa), 5 (CrLa) and 3 more, parameter OnAllObjects (AAll): value smb://op:***@server/jobs "
            "would become 1.")
    << summary.details.toStdString();
  EXPECT_EQ(ReadFile(file), list);

  // A step whose kind's key holds such an address is named with the password masked too.
  const fs::path unknown = FreshFolder("url passwords in kinds") / "kinds.pal";
  WriteFile(unknown, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<pws.activities Version=\"1.0\">"
                     "<pws.activity Key=\"ftp://a:keypw@h\"/></pws.activities>\n");
  QString named;
  AnswerDialogs({ReadAlert(&named)});
  RunProgram({QString::fromStdString(unknown.string())}, [] {});
  EXPECT_TRUE(named.contains(QStringLiteral("(ftp://a:***@h)"))) << named.toStdString();
  EXPECT_FALSE(named.contains(QStringLiteral("keypw"))) << named.toStdString();
  EXPECT_EQ(UnexpectedDialogs(), 0);
}

// Fifty lists, each left for one generated value (see MessageValues), and one list holding the
// same values in fifty steps: Convert's summary names every list with its value, and the Open
// alert names as many steps as it names, each with its value, and counts the rest.
TEST(FileMenu, ConvertAndOpenNameEveryListAndStepOfGeneratedValues)
{
  ClearPreferences();
  const fs::path folder = FreshFolder("generated values");
  const std::vector<VelSysTests::MessageValue> values = VelSysTests::MessageValues(50, 104);
  const auto step = [](const std::string& value) {
    return "<pws.activity Key=\"CrLa\" Version=\"2.0\"><Preference Key=\"AAll\" Name=\"OnAllObjects\" Type=\"14\"><Value>" +
           XmlEscaped(value) + "</Value></Preference></pws.activity>";
  };
  const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<pws.activities Version=\"1.0\">";
  std::string all = head;
  for (std::size_t i = 0; i < values.size(); ++i) {
    WriteFile(folder / ("list " + std::to_string(i) + ".pal"), head + step(values[i].text) + "</pws.activities>\n");
    all += step(values[i].text);
  }
  const fs::path steps = FreshFolder("generated steps") / "steps.pal";
  WriteFile(steps, all + "</pws.activities>\n");
  const auto described = [](const VelSysTests::MessageValue& value) {
    return VelSys::UTF8FromUni16String(DescribeValueText(value.shown));
  };

  QString opened;
  AnswerDialogs({ReadAlert(&opened)});
  RunProgram({QString::fromStdString(steps.string())}, [] {});
  std::string expected = "The action list \"" + steps.string() + "\" holds values this program cannot read. Their "
                         "steps show other values, and an edit of such a step saves what it shows:";
  for (std::size_t i = 0; i < 10; ++i)
    expected += "\nstep " + std::to_string(i + 1) + " (CrLa): OnAllObjects (AAll) holds " + described(values[i]) +
                ", shown as 1; an edit of this step saves 1";
  expected += "\nand 40 more";
  EXPECT_EQ(opened.toStdString(), expected);

  const Summary summary = Convert(folder);
  EXPECT_TRUE(summary.message.startsWith(QStringLiteral("Converted 0 of the 50 action lists"))) << summary.message.toStdString();
  EXPECT_EQ(summary.details.count(QLatin1Char('\n')), 49) << summary.details.toStdString();
  for (std::size_t i = 0; i < values.size(); ++i)
    EXPECT_EQ(LineOf(summary, "list " + std::to_string(i) + ".pal").toStdString(),
              "list " + std::to_string(i) + ".pal: Converting it would remove what this program does not carry over: "
              "step 1 (CrLa), parameter OnAllObjects (AAll): value " + described(values[i]) + " would become 1.")
      << values[i].text;
  EXPECT_FALSE(summary.details.contains(QString::fromUtf8(VelSysTests::kPasswordMarker)));
  EXPECT_EQ(UnexpectedDialogs(), 0);
}

namespace {

// What a window shows as text: its title, its labels and its read-only texts, one a line.
QString ShownTexts(const QWidget* window)
{
  QStringList texts{window->windowTitle()};
  for (const QLabel* label : window->findChildren<QLabel*>())
    texts << label->text();
  for (const QPlainTextEdit* edit : window->findChildren<QPlainTextEdit*>())
    texts << edit->toPlainText();
  return texts.join(u'\n');
}

} // namespace

// URLs over every kind of user name (a blank, an "@", a colon, letters beyond ASCII, a long one)
// and password, stored as a value a kind cannot read and as a parameter's name: nothing of a
// password is shown by the Open alert, nor by Convert's summary (its message and its lines).
TEST(FileMenu, NothingOfAStoredUrlsPasswordIsShownWhateverItsUserNameHolds)
{
  ClearPreferences();
  const fs::path folder = FreshFolder("url users");
  const std::vector<VelSysTests::UrlSample> samples = VelSysTests::UrlSamples(7);
  const QString marker = QString::fromUtf8(VelSysTests::kPasswordMarker);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const std::string url = XmlEscaped(samples[i].url);
    const fs::path value = folder / ("value " + std::to_string(i) + ".pal");
    WriteFile(value, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<pws.activities Version=\"1.0\"><pws.activity "
                     "Key=\"CrLa\" Version=\"2.0\"><Preference Key=\"AAll\" Name=\"OnAllObjects\" Type=\"14\"><Value>" +
                         url + "</Value></Preference></pws.activity></pws.activities>\n");
    const fs::path name = folder / ("name " + std::to_string(i) + ".pal");
    WriteFile(name, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<pws.activities Version=\"1.0\"><pws.activity "
                    "Key=\"CrLa\" Version=\"2.0\"><Preference Key=\"AAll\" Name=\"" + url +
                        "\" Type=\"14\"><Value>smb://server/jobs</Value></Preference></pws.activity></pws.activities>\n");
    for (const fs::path& file : {value, name}) {
      QString seen;
      AnswerDialogs({[&seen](QWidget* modal) {
        seen = ShownTexts(modal);
        QString message;
        ReadAlert(&message)(modal);
      }});
      RunProgram({QString::fromStdString(file.string())}, [] {});
      EXPECT_TRUE(seen.contains(QStringLiteral("holds smb://"))) << file << "\n" << seen.toStdString();
      EXPECT_FALSE(seen.contains(marker)) << file << "\n" << seen.toStdString();
    }
  }

  QString summary;
  RunProgram({}, [&] {
    bool shown = false;
    AnswerDialogs({ChooseFile(folder), WatchProgress(), [&](QWidget* modal) {
                     summary = ShownTexts(modal);
                     QString message;
                     ReadAlert(&message)(modal);
                     shown = true;
                   }});
    ChooseConvertByKeys();
    WaitUntil([&] { return shown; });
  });
  // What follows the first password up to the last "@" of the lines is hidden with it.
  EXPECT_TRUE(summary.contains(QStringLiteral("Converted 0 of the 14 action lists"))) << summary.toStdString();
  EXPECT_TRUE(summary.contains(QStringLiteral("name 0.pal: "))) << summary.toStdString();
  EXPECT_FALSE(summary.contains(marker)) << summary.toStdString();
  EXPECT_EQ(UnexpectedDialogs(), 0);
}

namespace {

// The Open alert's lines and Convert's words of N generated values, each stored as a value a kind
// cannot read and as a parameter's name, one a line as the alert, the summary and standard error
// put them: `shown` composes them of what is to be shown of each value.
std::string ComposedLines(const std::vector<VelSysTests::MessageValue>& values, bool shown)
{
  std::string lines = "The action list holds values this program cannot read:";
  for (std::size_t i = 0; i < values.size(); ++i) {
    const std::string& value = shown ? values[i].shown : values[i].text;
    StepChange read{{{"AAll", "OnAllObjects"}}, StepChange::Kind::kValueChanged, "", value, "1"};
    StepChange named{{{"AAll", value}}, StepChange::Kind::kValueChanged, "", "12abc", "1"};
    lines += "\n" + VelSys::UTF8FromUni16String(DescribeUnreadValue({i + 1, "CrLa", read}));
    lines += "\n" + VelSys::UTF8FromUni16String(DescribeUnreadValue({i + 1, "CrLa", named}));
    lines += "\nlist " + std::to_string(i) + ".pal: " + VelSys::UTF8FromUni16String(DescribeStepChange(read));
  }
  return lines;
}

} // namespace

// Messages of up to fifty values of every kind the program names (plain texts, numbers, texts
// with "://", ":" and "@" in any order, URLs with and without passwords over every kind of user
// name and password, line ends inside values): shown, and written to standard error, each keeps
// every line and every value that holds no password, and holds no password.
TEST(FileMenu, AMessageOfGeneratedValuesShowsEveryLineAndValueAndNoPassword)
{
  std::mt19937 random(104);
  for (int run = 0; run < 60; ++run) {
    const unsigned seed = static_cast<unsigned>(random());
    const std::vector<VelSysTests::MessageValue> values =
      VelSysTests::MessageValues(1 + static_cast<int>(random() % 50), seed);
    const std::string text = ComposedLines(values, false);
    const std::string expected = ComposedLines(values, true);
    SCOPED_TRACE("seed " + std::to_string(seed));
    ASSERT_EQ(expected.find(VelSysTests::kPasswordMarker), std::string::npos) << expected;
    ASSERT_EQ(VelSys::MaskUrlPassword(text), expected);
    ASSERT_EQ(VelSys::UTF8FromUni16String(VelSys::MaskUrlPassword(VelSys::Uni16StringFromUTF8(text))), expected);
    testing::internal::CaptureStderr();
    VelSys::WriteToStandardError(text);
    ASSERT_EQ(testing::internal::GetCapturedStderr(), expected + "\n");
  }
}

// A list whose root's version is newer than this program writes, or no version number, is not
// written over: it stays byte for byte and is named. Older versions convert.
TEST(FileMenu, ConvertLeavesAListOfANewerVersionAsItWasNamingItsVersion)
{
  ClearPreferences();
  const fs::path folder = FreshFolder("convert-list-version");
  struct Case {
    const char* name;
    const char* version; // none: no "Version"
    bool newer;
    const char* why = ", newer than this program writes (1.0)"; // where the list is left
  };
  const char* const unknown = ", no version number this program can compare with its own (1.0)";
  const Case cases[] = {
    {"none.pal", nullptr, false}, {"1.0.pal", "1.0", false}, {"1.pal", "1", false}, {"0.9.pal", "0.9", false},
    {"1.1.pal", "1.1", true},     {"2.0.pal", "2.0", true},  {"abc.pal", "abc", true, unknown},
    {"3.0beta.pal", "3.0beta", true, unknown},
  };
  std::map<std::string, std::string> bytes;
  for (const Case& c : cases) {
    std::string text = OldList({"SelF", "CloF"});
    if (c.version)
      text.replace(text.find("<pws.activities>"), 16, "<pws.activities Version=\"" + std::string(c.version) + "\">");
    bytes[c.name] = text;
    WriteFile(folder / c.name, text);
  }

  const Summary summary = Convert(folder);

  EXPECT_EQ(UnexpectedDialogs(), 0);
  for (const Case& c : cases) {
    const std::string now = ReadFile(folder / c.name);
    if (!c.newer) {
      EXPECT_TRUE(InCurrentForm(now)) << c.name << "\n" << now;
      EXPECT_TRUE(LineOf(summary, c.name).isEmpty()) << LineOf(summary, c.name).toStdString();
      continue;
    }
    EXPECT_EQ(now, bytes[c.name]) << c.name;
    EXPECT_EQ(LineOf(summary, c.name).toStdString(),
              std::string(c.name) + ": It is an action list of version " + c.version + c.why +
                "; converting would write it as version 1.0.")
      << summary.details.toStdString();
  }
  EXPECT_TRUE(summary.message.startsWith("Converted 4 of the 8 action lists")) << summary.message.toStdString();
}

TEST(FileMenu, ConvertWritesOnlyTheFileItReadAndOnlyInsideTheChosenFolder)
{
  ClearPreferences();
  const fs::path place = FreshFolder("convert-swaps");
  const fs::path folder = place / "lists";
  const std::string old = OldList({"SelF", "CloF"});
  const std::string newer = OldList({"CloF"});
  for (const char* name : {"a.pal", "b.pal", "c.pal", "d.pal", "sub/e.pal"})
    WriteFile(folder / name, old);
  WriteFile(place / "other" / "e.pal", old);
  WriteFile(place / "target.pal", old);
  // What happens to each file between the conversion's read and its write.
  ActionListConversion::SetBetweenReadAndWrite([&](const VelSys::FileSpec& file) {
    const fs::path path = file.GetPath();
    if (path == folder / "a.pal") {
      // The sub-folder, not yet converted, becomes a link to another folder.
      fs::rename(folder / "sub", place / "sub moved");
      fs::create_directory_symlink(place / "other", folder / "sub");
    } else if (path == folder / "b.pal") {
      fs::remove(path);
      fs::create_symlink(place / "target.pal", path);
    } else if (path == folder / "c.pal") {
      WriteFile(path, newer); // saved into the same file
    } else if (path == folder / "d.pal") {
      WriteFile(place / "d saved", newer); // saved beside it and renamed over it
      fs::rename(place / "d saved", path);
    }
  });
  const Summary summary = Convert(folder);
  ActionListConversion::SetBetweenReadAndWrite({});

  EXPECT_EQ(UnexpectedDialogs(), 0);
  EXPECT_TRUE(InCurrentForm(ReadFile(folder / "a.pal")));
  EXPECT_EQ(ReadFile(place / "other" / "e.pal"), old);
  EXPECT_EQ(ReadFile(place / "sub moved" / "e.pal"), old);
  EXPECT_TRUE(LineOf(summary, fs::path("sub") / "e.pal")
                .contains("Its folder \"sub\" became a link while the conversion ran"))
    << summary.details.toStdString();
  EXPECT_TRUE(fs::is_symlink(folder / "b.pal"));
  EXPECT_EQ(ReadFile(place / "target.pal"), old);
  EXPECT_EQ(ReadFile(folder / "c.pal"), newer);
  EXPECT_EQ(ReadFile(folder / "d.pal"), newer);
  for (const char* name : {"b.pal", "c.pal", "d.pal"})
    EXPECT_EQ(LineOf(summary, name).toStdString(),
              std::string(name) + ": It changed while it was converted; the newer version was kept.")
      << summary.details.toStdString();
  EXPECT_TRUE(summary.message.startsWith("Converted 1 of the 5 action lists")) << summary.message.toStdString();
  std::vector<std::string> entries;
  for (const auto& entry : fs::directory_iterator(folder))
    entries.push_back(entry.path().filename().string());
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"a.pal", "b.pal", "c.pal", "d.pal", "sub"})); // no temporary file
}

TEST(FileMenu, ConvertShowsItsProgressAndCancelStopsAtTheCurrentFile)
{
  ClearPreferences();
  const fs::path folder = FreshFolder("convert-cancel");
  // Lists long enough that the window hears of the first one done before the last is begun.
  std::string old = "<?xml version=\"1.0\"?>\n<pws.activities>";
  for (int i = 0; i < 20000; ++i)
    old += i % 2 ? "<pws.activity Key=\"SelF\"/>" : "<pws.activity Key=\"CloF\"/>";
  old += "</pws.activities>\n";
  const int count = 5;
  for (int i = 0; i < count; ++i)
    WriteFile(folder / ("list " + std::to_string(i) + ".pal"), old);

  const QRegularExpression done("^([1-4]) of 5 action lists done$");
  QString status, current, stopping;
  bool cancelled = false;
  const auto cancelOnceAListIsDone = [&](QWidget* progress) {
    // The operator waits until a list is done, then presses Cancel.
    QPointer<QWidget> dialog(progress);
    const auto doneLabel = [&] {
      for (QLabel* label : dialog->findChildren<QLabel*>())
        if (done.match(label->text()).hasMatch())
          return label->text();
      return QString();
    };
    ASSERT_TRUE(WaitUntil([&] { return !dialog || !doneLabel().isEmpty(); }));
    ASSERT_TRUE(dialog) << "the progress went before a list was said to be done";
    status = doneLabel();
    current = Label(dialog, QString::fromStdString(folder.string()));
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
      if (button->text().remove(QLatin1Char('&')) == "Cancel" && button->isVisible()) {
        QTest::mouseClick(button, Qt::LeftButton);
        cancelled = true;
        break;
      }
    // Said at once, before the conversion has had another turn.
    ASSERT_TRUE(dialog);
    stopping = Label(dialog, "Stopping");
  };
  const Summary summary = Convert(folder, cancelOnceAListIsDone);

  EXPECT_TRUE(cancelled);
  const int shown = done.match(status).captured(1).toInt();
  EXPECT_GE(shown, 1) << status.toStdString();
  EXPECT_TRUE(current.startsWith(QString::fromStdString((folder / "list ").string()))) << current.toStdString();
  EXPECT_TRUE(stopping.startsWith("Stopping: \"list ")) << stopping.toStdString();
  EXPECT_TRUE(stopping.endsWith("\" stays as it was and no further action list will be touched."))
    << stopping.toStdString();
  // The lists done are converted; the one being converted when Cancel came is left whole, and no
  // list after it is touched.
  const QRegularExpressionMatch said = QRegularExpression("^Converted (\\d) of the 5 action lists").match(summary.message);
  ASSERT_TRUE(said.hasMatch()) << summary.message.toStdString();
  const int converted = said.captured(1).toInt();
  EXPECT_GE(converted, shown);
  EXPECT_LT(converted, count);
  for (int i = 0; i < count; ++i) {
    const std::string text = ReadFile(folder / ("list " + std::to_string(i) + ".pal"));
    if (i < converted) {
      EXPECT_TRUE(InCurrentForm(text)) << i;
    } else {
      EXPECT_EQ(text, old) << i;
    }
  }
  EXPECT_TRUE(summary.message.contains(
    count - converted == 1 ? QString("The conversion was cancelled: 1 was not converted and is unchanged.")
                           : QString("The conversion was cancelled: %1 were not converted and are unchanged.")
                               .arg(count - converted)))
    << summary.message.toStdString();
  EXPECT_EQ(UnexpectedDialogs(), 0);
}

// A list open in a window is left alone, with or without changes: converted under a window
// without changes, the window's next save would write the old form back over it.
TEST(FileMenu, ConvertLeavesEveryListOpenInAWindowAloneChangedOrNot)
{
  ClearPreferences();
  const fs::path folder = FreshFolder("convert-open");
  const std::string old = OldList({"SelF", "CloF"});
  for (const char* name : {"changed.pal", "unchanged.pal", "closed.pal"})
    WriteFile(folder / name, old);
  const QStringList open{QString::fromStdString((folder / "changed.pal").string()),
                         QString::fromStdString((folder / "unchanged.pal").string())};
  const Summary summary = Convert(folder, WatchProgress(), open, [] {
    ASSERT_TRUE(WaitForConnectionSheets());
    ProcessorSetupWindow* window = nullptr;
    for (ProcessorSetupWindow* each : EditorWindows())
      if (each->GetFileSpec().GetNameUTF8() == "changed.pal")
        window = each;
    ASSERT_NE(window, nullptr);
    window->MoveToFront();
    // The first step is selected after loading; DELETE removes it from the focused step list.
    WidgetOf(window->GetStepList())->setFocus();
    Press(window, Qt::Key_Backspace, Qt::ControlModifier);
    ASSERT_TRUE(WaitUntil([&] { return window->GetNumberOfWorkflowSteps() == 1 && window->IsDirty(); }));
  });
  EXPECT_EQ(ReadFile(folder / "changed.pal"), old);
  EXPECT_EQ(ReadFile(folder / "unchanged.pal"), old);
  EXPECT_TRUE(InCurrentForm(ReadFile(folder / "closed.pal")));
  EXPECT_EQ(LineOf(summary, "changed.pal").toStdString(),
            "changed.pal: It is open in a window with unsaved changes; save or close it, then convert again.")
    << summary.details.toStdString();
  EXPECT_EQ(LineOf(summary, "unchanged.pal").toStdString(),
            "unchanged.pal: It is open in a window, whose next save would write it back in its old form; close the "
            "window, then convert again.")
    << summary.details.toStdString();
  EXPECT_TRUE(summary.message.startsWith("Converted 1 of the 3 action lists")) << summary.message.toStdString();
  EXPECT_EQ(UnexpectedDialogs(), 0);
}

TEST(FileMenu, ConvertNamesEveryFolderItCannotReadAndEveryLinkItPassesOver)
{
  ClearPreferences();
  const fs::path place = FreshFolder("convert-passed-over");
  const fs::path folder = place / "lists";
  const std::string old = OldList({"SelF"});
  for (const char* name : {"a.pal", "closed/b.pal", "x.pal/c.pal"})
    WriteFile(folder / name, old);
  WriteFile(place / "outside" / "d.pal", old);
  fs::create_directory_symlink(place / "outside", folder / "more");
  fs::create_symlink("gone/list.pal", folder / "dangling.pal");
  // Tests may run as the superuser, who reads every folder.
  VelSys::Testing::ScopedFileReadRefusal refusal((folder / "closed").string(), EACCES);

  const Summary summary = Convert(folder);

  EXPECT_EQ(summary.message.toStdString(),
            "Converted 2 of the 3 action lists in \"" + folder.string() +
              "\". 1 was left exactly as it was, for the reason listed below. 3 other entries of the folder are "
              "listed below.");
  const std::string permission = std::strerror(EACCES);
  EXPECT_EQ(summary.details.toStdString(),
            "dangling.pal: It is a link to \"gone/list.pal\"; the conversion does not follow links.\n"
            "closed: The folder could not be read (" + permission +
              "); the action lists in it, if any, were not looked at.\n"
              "more: It is a link to the folder \"" + (place / "outside").string() +
              "\"; the conversion does not follow links, so the lists there were not looked at.\n"
              "x.pal: It is a folder, not an action list; the action lists in it were looked at with the others.");
  EXPECT_TRUE(InCurrentForm(ReadFile(folder / "x.pal" / "c.pal")));
  EXPECT_EQ(ReadFile(folder / "closed" / "b.pal"), old);
  EXPECT_EQ(ReadFile(place / "outside" / "d.pal"), old);

  // The chosen folder itself: said to be unreadable, not to hold no lists.
  VelSys::Testing::ScopedFileReadRefusal closed(folder.string(), EACCES);
  const Summary unreadable = Convert(folder, nullptr);
  EXPECT_EQ(unreadable.message.toStdString(),
            "The folder \"" + folder.string() + "\" could not be read (" + permission + "). No action list was converted.");
  EXPECT_TRUE(unreadable.details.isEmpty()) << unreadable.details.toStdString();
  EXPECT_EQ(UnexpectedDialogs(), 0);
}

namespace {

// A list whose conversion lasts many seconds: bare steps of kinds with many parameters, which
// the conversion fills in.
std::string LargeOldList()
{
  std::vector<std::string> keys;
  for (int i = 0; i < 12000; ++i)
    keys.emplace_back(i % 2 ? "Trnf" : "SRFu");
  return OldList(keys);
}

// What the progress window showed when the operator stopped it, and whether it heard at once.
struct Stopped {
  bool drawn = false;       // shown on the screen before the first list was done
  QString status, current;  // its texts then
  bool firstUntouched = false;
  bool heard = false;       // gone, or saying that it stops, as soon as the key or click was taken
};

// Waits until the progress window shows the first list, then stops it as `stop` says.
std::function<void(QWidget*)> StopDuringTheFirstList(ConversionStop stop, const fs::path& first, const std::string& bytes,
                                                    Stopped* stopped)
{
  return [=](QWidget* progress) {
    namespace User = VelUI::QtTests::User;
    QPointer<QWidget> dialog(progress);
    ASSERT_TRUE(WaitUntil([&] {
      return dialog && dialog->isVisible() && dialog->windowHandle() && dialog->windowHandle()->isExposed() &&
             !Label(dialog, QString::fromStdString(first.string())).isEmpty();
    }));
    stopped->drawn = true;
    stopped->status = Label(dialog, "0 of ");
    stopped->current = Label(dialog, QString::fromStdString(first.string()));
    stopped->firstUntouched = ReadFile(first) == bytes;
    StopConversion(dialog, stop);
    stopped->heard = !dialog || !dialog->isVisible() || !Label(dialog, "Stopping").isEmpty();
  };
}

} // namespace

// Cancel, Escape and the close box are heard at once, also while the first list is being read
// or rebuilt: that list is left whole and no list after it is touched.
TEST(FileMenu, ConvertHearsCancelEscapeAndTheCloseBoxAtOnceDuringALargeFirstList)
{
  ClearPreferences();
  const std::string large = LargeOldList();
  const std::string small = OldList({"SelF"});
  for (const auto& c : kConversionStops) {
    SCOPED_TRACE(c.name);
    const fs::path folder = FreshFolder("convert-stop");
    WriteFile(folder / "a large.pal", large);
    WriteFile(folder / "b.pal", small);
    WriteFile(folder / "c.pal", small);
    Stopped stopped;
    const Summary summary = Convert(folder, StopDuringTheFirstList(c.stop, folder / "a large.pal", large, &stopped));
    EXPECT_TRUE(stopped.drawn);
    EXPECT_EQ(stopped.status.toStdString(), "0 of 3 action lists done");
    EXPECT_TRUE(stopped.firstUntouched);
    EXPECT_TRUE(stopped.heard);
    EXPECT_EQ(ReadFile(folder / "a large.pal"), large);
    EXPECT_EQ(ReadFile(folder / "b.pal"), small);
    EXPECT_EQ(ReadFile(folder / "c.pal"), small);
    EXPECT_EQ(summary.message.toStdString(),
              "Converted 0 of the 3 action lists in \"" + folder.string() +
                "\". The conversion was cancelled: 3 were not converted and are unchanged.");
    EXPECT_EQ(UnexpectedDialogs(), 0);
  }
}

// SIGTERM (as the desktop sends at log-out) during a conversion stops it as Cancel does, and then
// ends the program as a quit does: a list with changes is asked about first.
TEST(FileMenu, ConvertStoppedBySigtermEndsTheProgramAsAQuitDoes)
{
  ClearPreferences();
  const fs::path folder = FreshFolder("convert-terminated");
  const std::string large = LargeOldList();
  const std::string small = OldList({"SelF"});
  WriteFile(folder / "lists" / "a large.pal", large);
  WriteFile(folder / "lists" / "b.pal", small);
  const fs::path edited = folder / "edited.pal";
  WriteFile(edited, small);
  bool heard = false, asked = false, ended = false;
  RunProgram({QString::fromStdString(edited.string())}, [&] {
    ProcessorSetupWindow* window = FrontEditor();
    ASSERT_TRUE(WaitForConnectionSheets());
    WidgetOf(window->GetStepList())->setFocus();
    Press(window, Qt::Key_Backspace, Qt::ControlModifier);
    ASSERT_TRUE(WaitUntil([&] { return window->IsDirty(); }));
    AnswerDialogs({ChooseFile(folder / "lists"), [&](QWidget* progress) {
                     QPointer<QWidget> dialog(progress);
                     ASSERT_TRUE(WaitUntil([&] { return dialog && !Label(dialog, "0 of 2").isEmpty(); }));
                     ::raise(SIGTERM);
                     heard = WaitUntil(
                       [&] { return !dialog || !dialog->isVisible() || !Label(dialog, "Stopping").isEmpty(); });
                   }});
    ChooseConvertByKeys();
    asked = WaitUntil([] { return SaveQuestion() != nullptr; });
    ASSERT_TRUE(asked);
    QTest::mouseClick(WidgetOf(SaveQuestion()->GetNoButton()), Qt::LeftButton);
    ended = WaitUntil([] { return EditorWindows().empty() && ActionListEditorApplication::Instance()->IsQuitPending(); });
  });
  EXPECT_TRUE(heard);
  EXPECT_TRUE(asked) << "the quit did not ask about the changed list";
  EXPECT_TRUE(ended);
  EXPECT_EQ(ReadFile(folder / "lists" / "a large.pal"), large);
  EXPECT_EQ(ReadFile(folder / "lists" / "b.pal"), small);
  EXPECT_EQ(ReadFile(edited), small);
  // No summary waits for an answer: it went to the error output.
  EXPECT_EQ(UnexpectedDialogs(), 0);
  EXPECT_TRUE(DebugAlerts().isEmpty()) << DebugAlerts().join('\n').toStdString();
}

// A conversion stopped by SIGTERM writes its summary to standard error: the lists it named, whose
// parameters' names hold URLs with passwords over every kind of user name, are named there with
// nothing of a password.
TEST(FileMenu, ConvertStoppedBySigtermWritesNothingOfAStoredUrlsPasswordToStandardError)
{
  ClearPreferences();
  const fs::path folder = FreshFolder("convert-terminated-urls");
  const std::vector<VelSysTests::UrlSample> samples = VelSysTests::UrlSamples(7);
  for (std::size_t i = 0; i < samples.size(); ++i)
    WriteFile(folder / ("a " + std::to_string(i) + ".pal"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<pws.activities Version=\"1.0\"><pws.activity Key=\"CrLa\" "
              "Version=\"2.0\"><Preference Key=\"AAll\" Name=\"" + XmlEscaped(samples[i].url) +
                  "\" Type=\"14\"><Value>smb://server/jobs</Value></Preference></pws.activity></pws.activities>\n");
  const std::string large = LargeOldList();
  for (const char* name : {"z large 1.pal", "z large 2.pal", "z large 3.pal"})
    WriteFile(folder / name, large);
  // The desktop's signal comes once the first large list has been read, the lists before it
  // named: the run is under way however fast it goes, and two large lists are still to come.
  std::atomic<bool> signalled{false};
  ActionListConversion::SetBetweenReadAndWrite([&](const VelSys::FileSpec& file) {
    if (file.GetNameUTF8() == "z large 1.pal" && !signalled.exchange(true))
      ::kill(::getpid(), SIGTERM);
  });
  // The progress window's answer may come from inside the run, which cannot go on under a wait
  // there: it only notes the window.
  bool shown = false, stopped = false, ended = false;
  QPointer<QWidget> dialog;
  testing::internal::CaptureStderr();
  RunProgram({}, [&] {
    ASSERT_TRUE(WaitForConnectionSheets());
    AnswerDialogs({ChooseFile(folder), [&](QWidget* progress) {
                     dialog = progress;
                     shown = true;
                   }});
    ChooseConvertByKeys();
    ended = WaitUntil([] { return ActionListEditorApplication::Instance()->IsQuitPending(); });
    stopped = shown && (!dialog || !dialog->isVisible());
  });
  ActionListConversion::SetBetweenReadAndWrite({});
  const std::string written = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(signalled) << "the conversion never read the first large list";
  EXPECT_TRUE(stopped) << (shown ? "the progress window stayed up" : "no progress window came");
  EXPECT_TRUE(ended) << "the signal did not end the program";
  // The summary went to standard error, not to an alert that no one would answer.
  EXPECT_EQ(UnexpectedDialogs(), 0);
  EXPECT_NE(written.find("a 0.pal: "), std::string::npos) << written;
  EXPECT_NE(written.find(":***@"), std::string::npos) << written;
  EXPECT_EQ(written.find(VelSysTests::kPasswordMarker), std::string::npos) << written;
}

TEST(FileMenu, ConvertCountsAListAlreadyInTheCurrentFormApartAndLeavesItAsItIs)
{
  ClearPreferences();
  const fs::path folder = FreshFolder("convert-current");
  for (const char* name : {"a.pal", "b.pal"})
    WriteFile(folder / name, OldList({"SelF", "CloF"}));
  const Summary first = Convert(folder);
  ASSERT_TRUE(first.message.startsWith("Converted 2 of the 2")) << first.message.toStdString();
  // An older time, so that a rewrite would show whatever the clock's grain.
  const timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
  std::map<std::string, std::string> converted;
  for (const char* name : {"a.pal", "b.pal"}) {
    ASSERT_EQ(utimensat(AT_FDCWD, (folder / name).c_str(), past, 0), 0);
    converted[name] = ReadFile(folder / name);
  }

  const Summary second = Convert(folder);
  EXPECT_EQ(second.message.toStdString(), "Converted 0 of the 2 action lists in \"" + folder.string() +
                                            "\". 2 were already in the current form and were not rewritten.");
  for (const char* name : {"a.pal", "b.pal"}) {
    struct stat status {};
    ASSERT_EQ(stat((folder / name).c_str(), &status), 0);
    EXPECT_EQ(status.st_mtim.tv_sec, past[1].tv_sec) << name;
    EXPECT_EQ(ReadFile(folder / name), converted[name]) << name;
  }
  EXPECT_EQ(UnexpectedDialogs(), 0);
}

TEST(FileMenu, ConvertLeavesAListWhoseNewTextWouldBeTooLargeToOpenAsItWas)
{
  ClearPreferences();
  const fs::path folder = FreshFolder("convert-too-large");
  const std::string old = OldList({"SelF", "CloF"});
  WriteFile(folder / "list.pal", old);
  // The bound is the largest list Open reads, 256 MB; the test lowers it below the new text.
  ActionListConversion::SetLargestText(old.size());
  const Summary summary = Convert(folder);
  ActionListConversion::SetLargestText(0);
  EXPECT_EQ(ReadFile(folder / "list.pal"), old);
  EXPECT_EQ(LineOf(summary, "list.pal").toStdString(),
            "list.pal: Converted, it would be larger than " + std::to_string(old.size()) +
              " bytes, the largest action list the program opens.")
    << summary.details.toStdString();
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder))
    ++entries;
  EXPECT_EQ(entries, 1u); // no temporary file stays behind
  EXPECT_EQ(UnexpectedDialogs(), 0);
}

// A version saved by someone else after the last check, just as the new one takes the file's
// place, is kept and named.
TEST(FileMenu, ConvertKeepsANewerVersionSavedJustBeforeTheReplacement)
{
  ClearPreferences();
  const fs::path folder = FreshFolder("convert-newer");
  const std::string old = OldList({"SelF", "CloF"});
  const std::string newer = OldList({"CloF"});
  WriteFile(folder / "lists" / "a.pal", old);
  WriteFile(folder / "lists" / "b.pal", old);
  VelSys::Testing::SetBeforeReplacing([&](const std::string& name) {
    if (name != "a.pal")
      return;
    WriteFile(folder / "saved", newer);
    fs::rename(folder / "saved", folder / "lists" / "a.pal");
  });
  const Summary summary = Convert(folder / "lists");
  VelSys::Testing::SetBeforeReplacing({});
  EXPECT_EQ(ReadFile(folder / "lists" / "a.pal"), newer);
  EXPECT_TRUE(InCurrentForm(ReadFile(folder / "lists" / "b.pal")));
  EXPECT_EQ(LineOf(summary, "a.pal").toStdString(), "a.pal: It changed while it was converted; the newer version was kept.")
    << summary.details.toStdString();
  EXPECT_TRUE(summary.message.startsWith("Converted 1 of the 2 action lists")) << summary.message.toStdString();
  EXPECT_EQ(UnexpectedDialogs(), 0);
}

// What a list's document type gives its elements is content: a default is written out, and a
// version it defaults is newer as a written one is. What the list refers to and the program does
// not read, and a text beyond a bound of the reader, leave the list as it was, named.
TEST(FileMenu, ConvertWritesWhatADocumentTypeGivesAndLeavesAListReferringToWhatItDoesNotRead)
{
  ClearPreferences();
  const fs::path folder = FreshFolder("convert-document-types");
  const std::string old = OldList({"SelF", "CloF"});
  const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  // The old list with a document type before its root.
  const auto withDoctype = [&](const std::string& doctype, std::string text) {
    return text.insert(declaration.size(), doctype + "\n");
  };
  std::string external = withDoctype("<!DOCTYPE pws.activities SYSTEM \"pal.dtd\">", old);
  external.replace(external.find("Label=\"step 1\""), 14, "Label=\"Job &job; trim\"");
  std::string parameter = withDoctype("<!DOCTYPE pws.activities [<!ENTITY % p SYSTEM \"p.dtd\"> %p;]>", old);
  parameter.replace(parameter.find("Label=\"step 2\""), 14, "Label=\"&nope;\"");
  std::string longEntity =
    withDoctype("<!DOCTYPE pws.activities [<!ENTITY e \"" + std::string(16778, 'e') + "\">]>", old);
  longEntity.replace(longEntity.find("Label=\"step 2\""), 14, "Label=\"&e;\"");
  std::string publicByDefault = ActionListText({"SelF", "CloF"});
  const std::string subset = "<!DOCTYPE pws.activities [";
  publicByDefault.insert(publicByDefault.find(subset) + subset.size(),
                         "<!ATTLIST Preference Public CDATA \"True\">"
                         "<!ATTLIST pws.activity Label CDATA \"defaulted\" Owner CDATA \"ops\" Site CDATA #FIXED \"n\">");
  publicByDefault.replace(publicByDefault.find(" Label=\"step 1\""), 15, "");
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason; // how its line goes on after the name; none: converted
  };
  const Case cases[] = {
    {"external.pal", external,
     "It refers to the document type \"pal.dtd\", &job;, which this program does not read; converting would write it "
     "without them."},
    {"parameter.pal", parameter,
     "It refers to %p;, &nope;, which this program does not read; converting would write it without them."},
    {"long entity.pal", longEntity,
     "It declares an entity longer than 16777 characters, longer than this program expands."},
    {"list version.pal", withDoctype("<!DOCTYPE pws.activities [<!ATTLIST pws.activities Version CDATA \"2.0\">]>", old),
     "It is an action list of version 2.0, newer than this program writes (1.0); converting would write it as "
     "version 1.0."},
    {"step version.pal", withDoctype("<!DOCTYPE pws.activities [<!ATTLIST pws.activity Version CDATA \"3.0\">]>", old),
     "Converting it would remove what this program does not carry over: steps 1 (SelF), 2 (CloF), version 3.0 is "
     "newer than this program writes."},
    {"public.pal", publicByDefault, nullptr},
  };
  for (const Case& c : cases)
    WriteFile(folder / c.name, c.bytes);

  const Summary summary = Convert(folder);

  EXPECT_EQ(UnexpectedDialogs(), 0);
  for (const Case& c : cases) {
    const std::string now = ReadFile(folder / c.name);
    if (!c.reason) {
      EXPECT_TRUE(LineOf(summary, c.name).isEmpty()) << LineOf(summary, c.name).toStdString();
      const auto count = [&now](const std::string& part) {
        std::size_t found = 0;
        for (std::size_t at = now.find(part); at != std::string::npos; at = now.find(part, at + 1))
          ++found;
        return found;
      };
      EXPECT_GT(count("<Preference "), 0u);
      EXPECT_EQ(count("Public=\"True\""), count("<Preference ")) << now;
      EXPECT_NE(now.find("Label=\"defaulted\""), std::string::npos) << now;
      EXPECT_NE(now.find("Owner=\"ops\" Site=\"n\""), std::string::npos) << now;
      continue;
    }
    EXPECT_EQ(now, c.bytes) << c.name;
    EXPECT_EQ(LineOf(summary, c.name).toStdString(), std::string(c.name) + ": " + c.reason)
      << summary.details.toStdString();
  }
  EXPECT_TRUE(summary.message.startsWith("Converted 1 of the 6 action lists")) << summary.message.toStdString();
}

// A newer version written over the list in place while it is converted, of the same size and with
// the old modification time put back (as a restore tool may do), is kept: the change time, which
// no one sets back, tells it.
TEST(FileMenu, ConvertKeepsANewerVersionWrittenInPlaceWithItsOldTimeRestored)
{
  ClearPreferences();
  const fs::path folder = FreshFolder("convert-restored");
  const std::string old = OldList({"SelF", "CloF"});
  std::string newer = old;
  newer.replace(newer.find("step 1"), 6, "step X");
  ASSERT_EQ(newer.size(), old.size());
  const fs::path file = folder / "a.pal";
  WriteFile(file, old);
  // The new version's change time must differ from the old one's, which the clock's grain could hide.
  struct stat written {};
  ASSERT_EQ(stat(file.c_str(), &written), 0);
  ASSERT_TRUE(WaitUntil([&] {
    timespec now{};
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return now.tv_sec > written.st_ctim.tv_sec ||
           (now.tv_sec == written.st_ctim.tv_sec && now.tv_nsec > written.st_ctim.tv_nsec);
  }));
  ActionListConversion::SetBetweenReadAndWrite([&](const VelSys::FileSpec&) {
    struct stat before {};
    stat(file.c_str(), &before);
    const int descriptor = open(file.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(descriptor, 0);
    EXPECT_EQ(pwrite(descriptor, newer.data(), newer.size(), 0), static_cast<ssize_t>(newer.size()));
    const timespec times[2] = {before.st_atim, before.st_mtim};
    EXPECT_EQ(futimens(descriptor, times), 0);
    close(descriptor);
  });
  const Summary summary = Convert(folder);
  ActionListConversion::SetBetweenReadAndWrite({});
  EXPECT_EQ(ReadFile(file), newer);
  EXPECT_EQ(LineOf(summary, "a.pal").toStdString(), "a.pal: It changed while it was converted; the newer version was kept.")
    << summary.details.toStdString();
  EXPECT_TRUE(summary.message.startsWith("Converted 0 of the 1 action list")) << summary.message.toStdString();
  EXPECT_EQ(UnexpectedDialogs(), 0);
}
