// The editor on a Linux desktop: windows that fit the screen, the menus, keys and dialogs as
// Linux programs have them, driven as an operator drives them.
#include "Private/Tests/EditorShellTestSupport.h"

#include "Private/Source/ActionListEditorApplication.h"
#include "ProcessorSetupUI/Private/Source/ActivityLibraryPanes.h"
#include "ProcessorSetupUI/Private/Source/ProcessorSetupWindow.h"
#include "ProcessorSetupUI/Private/Source/WorkflowStep.h"
#include "PanelKitLib/ActivityPane.h"
#include "StepKernel/Activity.h"
#include "VelSys/FourCharCode.h"
#include "VelUI/Controls/VelUIAboutWindow.h"
#include "VelUI/Controls/VelUIAlertWindow.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIPaneEditText.h"
#include "VelUI/Controls/VelUIPaneImage.h"
#include "VelUI/Controls/VelUIPaneListView.h"
#include "VelUI/Controls/VelUIPaneListViewFrame.h"
#include "VelUI/Core/VelUIDrawingImage.h"
#include "VelUI/Core/VelUIWindowList.h"
#include "VelUI/Models/VelUIDefaultListModel.h"
#include "VelUI/Models/VelUIListSelection.h"
#include "VelUI/Qt/VelUIDrawingQt.h"
#include "VelUI/Qt/VelUIYesNoLayoutQt.h"
#include "VelUI/Qt/Tests/QtTestSupport.h"
#include "VelUI/Qt/Tests/QtUserInput.h"

#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace EditorShellTests;
namespace User = VelUI::QtTests::User;
namespace fs = std::filesystem;

namespace {

QWidget* StepListWidget(ProcessorSetupWindow* window) { return WidgetOf(window->GetStepList()); }

// The widget's rectangle in its window's coordinates.
QRect InWindow(const QWidget* widget)
{
  return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

// Makes the window the active one, as the window manager does on a click into it (the offscreen
// platform has none).
bool Activate(QWidget* top)
{
  QApplication::setActiveWindow(top);
  // The toolkit hears of it on the next turn of the loop; its command chain follows then.
  return WaitUntil([top] {
    const VelUI::VelUIWindow* active = VelUI::gApplication ? VelUI::gApplication->GetActiveWindow() : nullptr;
    return top->isActiveWindow() && active && WidgetOf(active) == top;
  });
}

// Chooses an item of the window's menu bar as a click on it does.
::testing::AssertionResult ChooseMenuItem(ProcessorSetupWindow* window, const QString& text)
{
  auto* bar = WidgetOf(window)->findChild<QMenuBar*>();
  if (!bar)
    return ::testing::AssertionFailure() << "no menu bar";
  for (QAction* menu : bar->actions()) {
    if (!menu->menu())
      continue;
    emit menu->menu()->aboutToShow(); // the menu updates its items as it opens
    for (QAction* item : menu->menu()->actions())
      if (QString(item->text()).remove(QLatin1Char('&')) == text && item->isEnabled()) { // the mnemonic's mark
        item->trigger();
        return ::testing::AssertionSuccess();
      }
  }
  std::string shown;
  for (QAction* menu : bar->actions())
    if (menu->menu())
      for (QAction* item : menu->menu()->actions())
        shown += " [" + item->text().toStdString() + (item->isEnabled() ? "" : " (disabled)") + "]";
  return ::testing::AssertionFailure() << "no enabled item " << text.toStdString() << "; the items:" << shown;
}

} // namespace

// The window's sides at a width: every side shows at least `least` pixels and none lies past the
// window's right edge.
struct Sides {
  QRect library, steps, parameters;
};

Sides SidesOf(ProcessorSetupWindow* window)
{
  const auto rect = [](const VelUI::VelUIPane* pane) {
    QWidget* widget = WidgetOf(pane);
    return widget && widget->isVisible() ? InWindow(widget) : QRect();
  };
  return {rect(window->GetLibraryPane()), rect(window->GetStepList()),
          rect(window->GetShownPane() ? static_cast<const VelUI::VelUIPane*>(window->GetShownPane()) : nullptr)};
}

// Whether a horizontal scroll bar shows in the widget.
bool HasHorizontalScrollBar(QWidget* widget)
{
  for (QScrollBar* bar : widget->findChildren<QScrollBar*>())
    if (bar->orientation() == Qt::Horizontal && bar->isVisible() && bar->maximum() > 0 &&
        widget->rect().contains(QRect(bar->mapTo(widget, QPoint()), bar->size())) && bar->width() > 50)
      return true;
  return false;
}

// The window as the window manager sizes it when the operator drags its edge.
void ResizeTo(QWidget* top, int width)
{
  top->resize(width, top->height());
  EXPECT_TRUE(DeliverPostedEvents()); // laid out at the new size
}

TEST(DesktopWindows, TheEditorWindowShrinksTo800PixelsWithTheLibraryShownOrHiddenAndFitsTheScreen)
{
  ClearPreferences();
  const fs::path file = TemporaryHome() / "fit" / "wide.pal";
  fs::remove_all(file.parent_path());
  WriteFile(file, ActionListText({"PDFo", "CreF"}));
  QImage at800;
  RunProgram({QString::fromStdString(file.string())}, [&] {
    ProcessorSetupWindow* window = FrontEditor();
    QWidget* top = WidgetOf(window);
    ASSERT_NE(top, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return window->GetShownPane() != nullptr; }));
    // Placed on the screen, in device pixels too (QT_SCALE_FACTOR=2 doubles both).
    const QRect screen = top->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(top->frameGeometry())) << top->frameGeometry().width() << " on " << screen.width();
    EXPECT_LE(top->minimumWidth(), 800);
    // Given room, every side has its standard width: the step list shows its three columns.
    if (screen.width() >= 1400) {
      ResizeTo(top, 1400);
      EXPECT_GE(SidesOf(window).steps.width(), 175 + 100 + 50);
      EXPECT_FALSE(HasHorizontalScrollBar(StepListWidget(window)));
    }

    for (const bool libraryShown : {true, false}) {
      if (!libraryShown) {
        // The preferences start in front without a server: the operator clicks into the editor.
        ASSERT_TRUE(Activate(top));
        ASSERT_TRUE(ChooseMenuItem(window, "Hide Library"));
        ASSERT_TRUE(WaitUntil([&] { return !SidesOf(window).library.isValid(); }));
      }
      for (const int width : {800, top->minimumWidth()}) {
        ResizeTo(top, width);
        ASSERT_EQ(top->width(), width);
        const Sides sides = SidesOf(window);
        const std::string at = std::to_string(width) + (libraryShown ? " with" : " without") + " the library";
        EXPECT_EQ(sides.library.isValid(), libraryShown) << at;
        if (libraryShown) {
          EXPECT_GE(sides.library.width(), 120) << at;
          EXPECT_LE(sides.library.right(), sides.steps.left()) << at;
        }
        EXPECT_LE(sides.steps.right(), width) << at;
        // The parameter pane keeps a usable part in view and scrolls to the rest; before it
        // scrolls, the step list has narrowed to its action column, and scrolls to the others.
        QWidget* pane = WidgetOf(static_cast<const VelUI::VelUIPane*>(window->GetShownPane()));
        ASSERT_NE(pane, nullptr);
        const QRect seen = pane->visibleRegion().boundingRect();
        EXPECT_GE(seen.width(), 300) << at;
        EXPECT_LE(InWindow(pane).left() + seen.right(), width) << at;
        EXPECT_GE(sides.steps.width(), 180) << at;
        if (seen.width() < pane->width()) {
          EXPECT_LE(sides.steps.width(), 220) << at;
          EXPECT_TRUE(HasHorizontalScrollBar(StepListWidget(window))) << at;
        }
        if (width == 800 && libraryShown)
          at800 = top->grab().toImage();
      }
    }
  });
  ASSERT_FALSE(at800.isNull());
  VelUI::QtTests::KeepPicture(at800, QStringLiteral("editor-window-800"));
  EXPECT_EQ(at800.width(), qRound(800 * at800.devicePixelRatio()));
}

// A focused text field keeps the keys it edits with; a menu key that it would otherwise take
// for something else (Ctrl+U erases the line on X11) goes to the menu.
TEST(DesktopKeys, ATextFieldKeepsItsEditingKeysAndMenuKeysWinOverItsOtherBindings)
{
  ClearPreferences();
  const fs::path file = TemporaryHome() / "keys" / "two.pal";
  fs::remove_all(file.parent_path());
  WriteFile(file, ActionListText({"CreF", "SelF"}));
  RunProgram({QString::fromStdString(file.string())}, [&] {
    ProcessorSetupWindow* window = FrontEditor();
    ASSERT_EQ(window->GetNumberOfWorkflowSteps(), 2);
    auto* filter = qobject_cast<QLineEdit*>(WidgetOf(window->GetLibraryPane()->GetSearchField()));
    ASSERT_NE(filter, nullptr);
    ASSERT_TRUE(User::Click(filter));
    ASSERT_TRUE(User::Type("clip board"));
    // Ctrl+Backspace deletes the last word in the field, never the selected step; Ctrl+A
    // selects the field's text, not the steps.
    ASSERT_TRUE(User::Press(Qt::Key_Backspace, Qt::ControlModifier));
    ASSERT_TRUE(DeliverPostedEvents());
    EXPECT_EQ(filter->text(), "clip ");
    EXPECT_EQ(window->GetNumberOfWorkflowSteps(), 2);
    ASSERT_TRUE(User::Press(Qt::Key_A, Qt::ControlModifier));
    EXPECT_EQ(filter->selectedText(), "clip ");
    // Ctrl+U shows the public parameters and leaves the field's text alone.
    ASSERT_FALSE(window->IsPublicMode());
    ASSERT_TRUE(User::Press(Qt::Key_U, Qt::ControlModifier));
    EXPECT_TRUE(WaitUntil([&] { return window->IsPublicMode(); }));
    EXPECT_EQ(filter->text(), "clip ");
  });
}

// Escape closes the preferences and the About window; closing the last editor window ends
// the program.
TEST(DesktopKeys, EscapeClosesPreferencesAndAboutAndClosingTheLastEditorEndsTheProgram)
{
  ClearPreferences();
  bool preferencesClosed = false, aboutShown = false, aboutClosed = false, ended = false;
  RunProgram({}, [&] {
    ProcessorSetupWindow* window = FrontEditor();
    ASSERT_TRUE(WaitForConnectionSheets());
    const auto topWithTitle = [](const QString& title) -> QWidget* {
      for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && QString(top->windowTitle()).remove(QStringLiteral("[*]")) == title)
          return top;
      return nullptr;
    };
    // Edit > Preferences (open already when no server answered at start-up), then Escape.
    // The check at start-up is over, so they show by now if they are to.
    ASSERT_TRUE(DeliverPostedEvents());
    QWidget* preferences = topWithTitle("Server");
    if (!preferences) {
      ASSERT_TRUE(ChooseMenuItem(window, "Preferences…"));
    }
    ASSERT_TRUE(WaitUntil([&] { return (preferences = topWithTitle("Server")) != nullptr; }));
    ASSERT_TRUE(Activate(preferences));
    ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_Escape));
    preferencesClosed = WaitUntil([&] { return topWithTitle("Server") == nullptr; });

    // Help > About, then Escape.
    ASSERT_TRUE(ChooseMenuItem(window, "About Pagora Action List Editor"));
    QWidget* about = nullptr;
    aboutShown = WaitUntil([&] {
      for (VelUI::VelUIWindow* open : VelUI::VelUIWindowList::GetWindowList())
        if (dynamic_cast<VelUI::VelUIAboutWindow*>(open) && open->IsVisible())
          about = WidgetOf(open);
      return about != nullptr;
    });
    ASSERT_TRUE(aboutShown);
    ASSERT_TRUE(Activate(about));
    // The About window holds no control that takes the focus: the key goes to the active window.
    ASSERT_TRUE(VelUI::QtTests::User::PressIn(about, Qt::Key_Escape));
    aboutClosed = WaitUntil([] { return VelUI::VelUIAboutWindow::EnableDoShowAboutWindow(); });

    // Ctrl+W on the one untitled window: the program ends.
    ASSERT_TRUE(Activate(WidgetOf(window)));
    Press(window, Qt::Key_W, Qt::ControlModifier);
    ended = WaitUntil([] { return ActionListEditorApplication::Instance()->IsQuitPending() && EditorWindows().empty(); });
  });
  EXPECT_TRUE(preferencesClosed);
  EXPECT_TRUE(aboutShown);
  EXPECT_TRUE(aboutClosed);
  EXPECT_TRUE(ended);
}

// Alerts carry the program's name and the theme's icon of their kind.
TEST(DesktopDialogs, AnErrorAlertCarriesTheProgramsNameAndTheThemesErrorIcon)
{
  ClearPreferences();
  const fs::path notXml = TemporaryHome() / "alerts" / "notes.txt";
  WriteFile(notXml, "plain words\n");
  QString alertTitle;
  QImage alertIcon;
  RunProgram({}, [&] {
    ASSERT_TRUE(WaitForConnectionSheets());
    // File > Import of a file that is no XML: an error alert.
    AnswerDialogs({ChooseFile(notXml), [&](QWidget* modal) {
                     alertTitle = modal->windowTitle();
                     for (VelUI::VelUIWindow* open : VelUI::VelUIWindowList::GetWindowList())
                       if (auto* alert = dynamic_cast<VelUI::VelUIAlertWindow*>(open); alert && WidgetOf(open) == modal)
                         if (const VelUI::VelUIDrawingImage* picture = alert->GetPicture()->GetDrawingImage())
                           alertIcon = VelUI::ToQImage(*picture);
                     QString message;
                     ReadAlert(&message)(modal);
                   }});
    ASSERT_TRUE(ChooseMenuItem(FrontEditor(), "Import HXML…"));
    ASSERT_TRUE(WaitUntil([&] { return !alertTitle.isEmpty(); }));
  });
  EXPECT_EQ(alertTitle, "Pagora Action List Editor");
  std::unique_ptr<VelUI::VelUIDrawingImage> error(VelUI::CreateAlertIconQt(VelUI::kIconStop));
  ASSERT_NE(error, nullptr);
  EXPECT_TRUE(alertIcon == VelUI::ToQImage(*error));
}

// A right click in a parameter field offers the field's own editing items and, below them, the
// pane's items.
TEST(DesktopKeys, AFieldsContextMenuHasTheStandardItemsBesideThePanesOwn)
{
  ClearPreferences();
  const fs::path file = TemporaryHome() / "menu" / "pdf.pal";
  fs::remove_all(file.parent_path());
  WriteFile(file, ActionListText({"PDFo"}));
  QStringList items;
  RunProgram({QString::fromStdString(file.string())}, [&] {
    ProcessorSetupWindow* window = FrontEditor();
    ASSERT_TRUE(WaitUntil([&] { return window->GetShownPane() != nullptr; }));
    QWidget* pane = WidgetOf(static_cast<const VelUI::VelUIPane*>(window->GetShownPane()));
    QLineEdit* field = nullptr;
    for (QLineEdit* candidate : pane->findChildren<QLineEdit*>())
      if (candidate->isVisible() && candidate->isEnabled() && !candidate->visibleRegion().isEmpty()) {
        field = candidate;
        break;
      }
    ASSERT_NE(field, nullptr);
    AnswerDialogs({[&](QWidget* modal) {
      if (auto* menu = qobject_cast<QMenu*>(modal)) {
        for (QAction* action : menu->actions())
          if (action->isVisible())
            items << (action->isSeparator() ? QStringLiteral("-") : QString(action->text()).remove(QLatin1Char('&')));
        menu->close();
      }
    }});
    ASSERT_TRUE(User::Click(field, field->visibleRegion().boundingRect().center(), Qt::RightButton));
    WaitUntil([&] { return !items.isEmpty(); });
  });
  const QString shown = items.join(", ");
  for (const char* standard : {"Cut", "Copy", "Paste", "Select All"})
    EXPECT_TRUE(std::any_of(items.begin(), items.end(), [&](const QString& item) { return item.startsWith(standard); }))
      << standard << " in " << shown.toStdString();
  const auto separator = items.indexOf("-", items.indexOf("Select All") > 0 ? items.indexOf("Select All") : 0);
  EXPECT_GT(separator, 0) << shown.toStdString();
  EXPECT_LT(separator, items.size() - 1) << "the pane's own items follow: " << shown.toStdString();
}

// The save dialog of a new list starts in the folder the operator last saved to or opened
// from, across runs of the program; without one (or once it is gone), in the home folder.
TEST(DesktopDialogs, TheSaveDialogStartsInTheFolderLastUsedElseAtHome)
{
  ClearPreferences();
  const fs::path savedTo = TemporaryHome() / "last-used" / "saved";
  const fs::path openedFrom = TemporaryHome() / "last-used" / "opened";
  fs::remove_all(savedTo.parent_path());
  fs::create_directories(savedTo);
  WriteFile(openedFrom / "a.pal", ActionListText({"SelF"}));
  std::vector<std::string> started;
  // Saves the front window's new list with Ctrl+S; the dialog tells where it starts and is
  // answered with `file`, or cancelled.
  const auto saveNewList = [&](const fs::path& file) {
    ProcessorSetupWindow* window = FrontEditor();
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(window->GetFileSpec().IsValid());
    window->InsertWorkflowStep(0, StepKernel::Activity::FindActivity(VelSys::FourCC("SelF")));
    const std::size_t before = started.size();
    AnswerDialogs({[&, file](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      ASSERT_NE(dialog, nullptr);
      started.push_back(dialog->directory().absolutePath().toStdString());
      if (file.empty())
        CancelFileDialog()(modal);
      else
        ChooseFile(file)(modal);
    }});
    Press(window, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(WaitUntil([&] { return started.size() > before; }));
    if (!file.empty()) {
      ASSERT_TRUE(WaitUntil([&] { return fs::exists(file); }));
    }
  };
  const auto newWindow = [] {
    const std::size_t before = EditorWindows().size();
    Press(FrontEditor(), Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(WaitUntil([before] { return EditorWindows().size() == before + 1; }));
    ASSERT_TRUE(WaitForConnectionSheets());
  };
  RunProgram({}, [&] {
    ASSERT_TRUE(WaitForConnectionSheets());
    saveNewList(savedTo / "first.pal");
    newWindow();
    saveNewList(savedTo / "second.pal");
    AnswerDialogs({ChooseFile(openedFrom / "a.pal")});
    Press(FrontEditor(), Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(WaitUntil([] { return FrontEditor() && FrontEditor()->GetFileSpec().IsValid() &&
                                      FrontEditor()->GetFileSpec().GetName() == u"a.pal"; }));
    newWindow();
    saveNewList({});
  });
  RunProgram({}, [&] {
    ASSERT_TRUE(WaitForConnectionSheets());
    saveNewList({});
  });
  fs::remove_all(openedFrom);
  RunProgram({}, [&] {
    ASSERT_TRUE(WaitForConnectionSheets());
    saveNewList({});
  });
  const auto real = [](const fs::path& folder) { return fs::weakly_canonical(folder).string(); };
  const std::string home = real(TemporaryHome());
  EXPECT_EQ(started, (std::vector<std::string>{home, real(savedTo), real(openedFrom), real(openedFrom), home}));
  EXPECT_EQ(UnexpectedDialogs(), 0);
}

namespace {

// The window's client area on the screen, as the toolkit knows it.
QRect ClientArea(const VelUI::VelUIWindow* window)
{
  VelUI::VelUIWindow::Rectangle client;
  window->GetContentBoundingBox(client);
  return QRect(client.left, client.top, client.GetWidth(), client.GetHeight());
}

// The open preferences window, or null.
VelUI::VelUIWindow* Preferences()
{
  for (VelUI::VelUIWindow* window : VelUI::VelUIWindowList::GetWindowList())
    if (window->GetID() == VelSys::FourCC("pref") && window->IsVisible())
      return window;
  return nullptr;
}

// The preferences, opened from the Edit menu unless start-up opened them (it does without a
// server).
::testing::AssertionResult OpenPreferences()
{
  if (!Preferences())
    if (auto chosen = ChooseMenuItem(FrontEditor(), "Preferences…"); !chosen)
      return chosen;
  if (!WaitUntil([] { return Preferences() != nullptr; }))
    return ::testing::AssertionFailure() << "the preferences do not open";
  return ::testing::AssertionSuccess();
}

} // namespace

// Ctrl+N's window lies a step below and right of the window it came from, as large, so that
// two untitled windows are told apart; without room for it there, it starts again at the top
// left.
// Every new window is on the screen and is the active one.
TEST(WindowPlaces, NewEditorWindowsCascadeFromTheLastAndStayOnTheScreen)
{
  ClearPreferences();
  std::vector<QRect> places;
  QRect screen, nearTheCorner;
  RunProgram({}, [&] {
    ASSERT_TRUE(WaitForConnectionSheets());
    screen = WidgetOf(FrontEditor())->screen()->availableGeometry();
    const auto newWindow = [&] {
      ProcessorSetupWindow* last = FrontEditor();
      Press(last, Qt::Key_N, Qt::ControlModifier);
      ASSERT_TRUE(WaitUntil([&] { return FrontEditor() != last && FrontEditor()->IsVisible(); }));
      ProcessorSetupWindow* made = FrontEditor();
      EXPECT_TRUE(WaitUntil([&] { return VelUI::gApplication->GetActiveWindow() == made; }));
      EXPECT_TRUE(screen.contains(WidgetOf(made)->frameGeometry())) << "off the screen";
      places.push_back(ClientArea(made));
      ASSERT_TRUE(WaitForConnectionSheets());
    };
    places.push_back(ClientArea(FrontEditor()));
    newWindow();
    newWindow();
    // The operator drags the front window to the bottom-right corner.
    QWidget* front = WidgetOf(FrontEditor());
    front->move(screen.right() - front->frameGeometry().width() + 1, screen.bottom() - front->frameGeometry().height() + 1);
    ASSERT_TRUE(WaitUntil([&] { return ClientArea(FrontEditor()).topLeft() != places.back().topLeft(); }));
    nearTheCorner = ClientArea(FrontEditor());
    newWindow();
  });
  ASSERT_EQ(places.size(), 4u);
  for (std::size_t i = 1; i < 3; ++i) {
    const QPoint step = places[i].topLeft() - places[i - 1].topLeft();
    EXPECT_GT(step.x(), 10) << "window " << i + 1;
    EXPECT_EQ(step.x(), step.y()) << "window " << i + 1;
    EXPECT_EQ(places[i].size(), places[i - 1].size()) << "window " << i + 1;
  }
  // Back at the top left, as large, apart from the one it came from.
  EXPECT_LT(places[3].left(), screen.left() + 50);
  EXPECT_LT(places[3].top(), screen.top() + 80);
  EXPECT_NE(places[3].topLeft(), nearTheCorner.topLeft());
  EXPECT_EQ(places[3].size(), nearTheCorner.size());
}

// The editor window and the preferences come back where and as large as they were, from one run
// of the program to the next; a place that lies off the screen now comes back onto it.
TEST(WindowPlaces, TheEditorAndThePreferencesComeBackWhereAndAsLargeAsTheyWere)
{
  ClearPreferences();
  QRect editorLeft, preferencesLeft, editorBack, preferencesBack, screen;
  RunProgram({}, [&] {
    ASSERT_TRUE(WaitForConnectionSheets());
    ASSERT_TRUE(OpenPreferences());
    screen = WidgetOf(FrontEditor())->screen()->availableGeometry();
    // The operator moves and sizes both, through the window manager.
    QWidget* editor = WidgetOf(FrontEditor());
    editor->setGeometry(QRect(editor->geometry().topLeft() + QPoint(-37, 23), editor->size() + QSize(61, -41)));
    QWidget* preferences = WidgetOf(Preferences());
    preferences->move(preferences->pos() + QPoint(101, -13));
    ASSERT_TRUE(DeliverPostedEvents());
    editorLeft = ClientArea(FrontEditor());
    preferencesLeft = ClientArea(Preferences());
    ASSERT_TRUE(VelUI::QtTests::User::PressIn(preferences, Qt::Key_Escape));
    ASSERT_TRUE(WaitUntil([] { return Preferences() == nullptr; }));
    Press(FrontEditor(), Qt::Key_Q, Qt::ControlModifier);
  });
  RunProgram({}, [&] {
    ASSERT_TRUE(WaitForConnectionSheets());
    ASSERT_TRUE(OpenPreferences());
    editorBack = ClientArea(FrontEditor());
    preferencesBack = ClientArea(Preferences());
    // Left half off the screen's bottom-right corner, as on a larger screen.
    QWidget* editor = WidgetOf(FrontEditor());
    editor->move(screen.right() - editor->width() / 2, screen.bottom() - editor->height() / 2);
    ASSERT_TRUE(DeliverPostedEvents());
    Press(FrontEditor(), Qt::Key_Q, Qt::ControlModifier);
  });
  EXPECT_EQ(editorBack, editorLeft);
  EXPECT_EQ(preferencesBack.topLeft(), preferencesLeft.topLeft());
  EXPECT_EQ(preferencesBack.size(), preferencesLeft.size());
  QRect onScreen, client;
  RunProgram({}, [&] {
    ASSERT_TRUE(WaitForConnectionSheets());
    onScreen = WidgetOf(FrontEditor())->frameGeometry();
    client = ClientArea(FrontEditor());
  });
  EXPECT_TRUE(screen.contains(onScreen)) << "at " << onScreen.x() << ", " << onScreen.y();
  EXPECT_EQ(client.size(), editorLeft.size());
}

// A key that takes the operator to a field leaves it ready for typing: Ctrl+, puts the keyboard
// focus in the preferences' server field every time (opening them, bringing them in front, and
// opening them anew), and Ctrl+Alt+F selects the library filter's text, so that what is typed
// next replaces the old filter.
TEST(DesktopKeys, KeysThatGoToAFieldLeaveItReadyForTyping)
{
  ClearPreferences();
  std::vector<std::string> typedIntoServerField;
  QString filter;
  RunProgram({}, [&] {
    ASSERT_TRUE(WaitForConnectionSheets());
    ProcessorSetupWindow* window = FrontEditor();
    // Start-up asked for a server: the operator closes the preferences first.
    if (Preferences()) {
      WidgetOf(Preferences())->close();
      ASSERT_TRUE(WaitUntil([] { return Preferences() == nullptr; }));
    }
    for (const char* typed : {"a", "b", "c"}) {
      SCOPED_TRACE(typed);
      Press(window, Qt::Key_Comma, Qt::ControlModifier);
      ASSERT_TRUE(WaitUntil([] { return Preferences() && VelUI::gApplication->GetActiveWindow() == Preferences(); }));
      QList<QLineEdit*> fields = WidgetOf(Preferences())->findChildren<QLineEdit*>();
      ASSERT_EQ(fields.size(), 3);
      EXPECT_TRUE(WaitUntil([&] { return User::IsFocusIn(fields[0]); })) << "the focus is in "
                                                                          << User::Describe(QApplication::focusWidget()).toStdString();
      ASSERT_TRUE(User::Type(typed));
      typedIntoServerField.push_back(fields[0]->text().toStdString());
      ASSERT_TRUE(User::Press(Qt::Key_Backspace));
      if (std::string(typed) == "a") {
        // Left open, with the focus in another field, behind the editor window.
        ASSERT_TRUE(User::Press(Qt::Key_Tab));
        ASSERT_TRUE(Activate(WidgetOf(window)));
      } else {
        WidgetOf(Preferences())->close();
        ASSERT_TRUE(WaitUntil([] { return Preferences() == nullptr; }));
      }
    }

    auto* field = qobject_cast<QLineEdit*>(WidgetOf(window->GetLibraryPane()->GetSearchField()));
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(User::Click(field));
    ASSERT_TRUE(User::Type("Transform"));
    ASSERT_TRUE(User::Press(Qt::Key_Tab));
    ASSERT_FALSE(User::IsFocusIn(field));
    Press(window, Qt::Key_F, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_TRUE(WaitUntil([&] { return User::IsFocusIn(field); }));
    ASSERT_TRUE(User::Type("Repeat"));
    filter = field->text();
  });
  EXPECT_EQ(typedIntoServerField, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(filter, "Repeat");
}

namespace {

// What a command that ran would change, as the operator sees it: the windows that show, the
// front list's steps, selection, changed mark and panes, the steps copied, the file, an open
// menu, a dialog inside the modal one, the quit.
struct SeenState {
  std::vector<std::string> windows; // each shown window's class and title
  int steps = 0;
  std::vector<int> selected;
  bool changed = false;
  bool libraryShown = false;
  bool publicMode = false;
  std::vector<std::string> copied;
  std::string file;
  bool menuOpen = false;
  bool quitPending = false;
  int dialogsInside = 0;
  bool operator==(const SeenState&) const = default;
};

// What differs between two states, for a failure's message.
std::string Difference(const SeenState& before, const SeenState& after)
{
  std::string text;
  const auto note = [&text](bool differs, const std::string& what) {
    if (differs)
      text += (text.empty() ? "" : ", ") + what;
  };
  std::string windows;
  for (const std::string& window : after.windows)
    windows += " [" + window + "]";
  note(before.windows != after.windows, "the windows:" + windows);
  note(before.steps != after.steps || before.selected != after.selected, "the steps or their selection");
  note(before.changed != after.changed, "the changed mark");
  note(before.libraryShown != after.libraryShown || before.publicMode != after.publicMode, "the panes shown");
  note(before.copied != after.copied, "the steps copied");
  note(before.file != after.file, "the file");
  note(before.menuOpen != after.menuOpen, "a menu opened");
  note(before.quitPending != after.quitPending, "the quit");
  note(before.dialogsInside != after.dialogsInside, "a dialog inside the modal one");
  return text;
}

// Whether the widget is the window or lies in it, a popup of its own included (a field's
// completion list, which hands its focus to the field).
bool BelongsTo(const QWidget* widget, const QWidget* window)
{
  for (const QWidget* at = widget; at; at = at->parentWidget())
    if (at == window || (at->focusProxy() && at->focusProxy() != at && BelongsTo(at->focusProxy(), window)))
      return true;
  return false;
}

// The modal window's own popups are its own business.
SeenState SeenStateOf(ProcessorSetupWindow* editor, const fs::path& file, const QWidget* modal)
{
  SeenState state;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->isVisible() && (top == modal || !BelongsTo(top, modal)))
      state.windows.push_back(std::string(top->metaObject()->className()) + " " + top->windowTitle().toStdString());
  std::sort(state.windows.begin(), state.windows.end());
  state.steps = editor->GetNumberOfWorkflowSteps();
  for (int row = 0; row < state.steps; ++row)
    if (editor->GetStepList()->GetSelection()->IsSelected(row))
      state.selected.push_back(row);
  state.changed = editor->IsDirty();
  state.libraryShown = editor->IsLibraryShown();
  state.publicMode = editor->IsPublicMode();
  VelUI::VelUIDefaultListModel& copied = ProcessorSetupWindow::ClipboardWorkflowSteps();
  for (int index = 0; index < copied.GetNumberOfItems(); ++index)
    if (auto* step = dynamic_cast<WorkflowStep*>(copied.GetItem(index)))
      state.copied.push_back(VelSys::UTF8FromUni16String(step->GetLabel()));
  state.file = ReadFile(file);
  state.menuOpen = QApplication::activePopupWidget() && !BelongsTo(QApplication::activePopupWidget(), modal);
  state.quitPending = ActionListEditorApplication::Instance()->IsQuitPending();
  state.dialogsInside = UnexpectedDialogs();
  return state;
}

// The keys of every command of the window's menu bar, and Alt with each menu's letter.
std::vector<std::pair<QString, QKeyCombination>> CommandKeysOf(ProcessorSetupWindow* window)
{
  std::vector<std::pair<QString, QKeyCombination>> keys;
  auto* bar = WidgetOf(window)->findChild<QMenuBar*>();
  if (!bar)
    return keys;
  std::function<void(QMenu*)> items = [&](QMenu* menu) {
    for (QAction* item : menu->actions()) {
      if (!item->shortcut().isEmpty())
        keys.emplace_back(item->text(), item->shortcut()[0]);
      if (item->menu())
        items(item->menu());
    }
  };
  for (QAction* title : bar->actions()) {
    if (const QKeySequence mnemonic = QKeySequence::mnemonic(title->text()); !mnemonic.isEmpty())
      keys.emplace_back(title->text(), mnemonic[0]);
    if (title->menu())
      items(title->menu());
  }
  return keys;
}

// Turns the loop until what the keys queued has run: a command chosen runs on a later turn.
void LetQueuedWorkRun()
{
  for (int turn = 0; turn < 2; ++turn) {
    bool ran = false;
    QTimer::singleShot(0, QCoreApplication::instance(), [&ran] { ran = true; });
    WaitUntil([&ran] { return ran; });
  }
}

// A click on a row of the step list, in its action column.
void ClickStepRow(ProcessorSetupWindow* window, int row)
{
  VelUI::VelUIPaneListViewFrame* frame = window->GetStepList()->GetFrame();
  const int height = frame->GetRowHeight();
  ASSERT_TRUE(User::Click(WidgetOf(static_cast<const VelUI::VelUIPane*>(frame)), QPoint(40, row * height + height / 2)));
}

} // namespace

// While an application-modal window is up (a file dialog, an alert in the toolkit's modal loop,
// About shown modally for the application), the key of every command of the editor window's
// menus, and Alt with each menu's letter, typed into it, runs nothing; once it is answered,
// Ctrl+Q quits (here: asks about the changed list, and Cancel keeps the program).
TEST(ModalWindows, WhileOneIsUpNoCommandOfAnotherWindowRunsByItsKeysAndCtrlQQuitsOnceNoneIs)
{
  ClearPreferences();
  const fs::path folder = TemporaryHome() / "modal";
  fs::remove_all(folder);
  const fs::path file = folder / "three.pal";
  const fs::path notAList = folder / "notes.hxml";
  WriteFile(file, ActionListText({"CreF", "SelF", "CloF"}));
  WriteFile(notAList, "plain words\n");
  std::vector<std::string> ranCommands;
  bool quitAsked[3] = {};
  RunProgram({QString::fromStdString(file.string())}, [&] {
    ProcessorSetupWindow* editor = FrontEditor();
    ASSERT_TRUE(WaitForConnectionSheets());
    ASSERT_TRUE(Activate(WidgetOf(editor)));
    // A state in which every command shows: step 1 copied, step 2 deleted (the list is
    // changed), step 1 selected.
    ClickStepRow(editor, 0);
    Press(editor, Qt::Key_C, Qt::ControlModifier);
    ClickStepRow(editor, 1);
    Press(editor, Qt::Key_Backspace, Qt::ControlModifier);
    ASSERT_TRUE(WaitUntil([&] { return editor->GetNumberOfWorkflowSteps() == 2; }));
    ClickStepRow(editor, 0);
    ASSERT_TRUE(WaitUntil([&] { return editor->IsDirty() && ProcessorSetupWindow::ClipboardWorkflowSteps().GetNumberOfItems() == 1; }));
    const auto keys = CommandKeysOf(editor);
    ASSERT_GE(keys.size(), 16u);

    // Every key typed into the modal window; `answer` then answers it.
    const auto tryEveryKey = [&](const char* modal, std::function<void(QWidget*)> answer) {
      return [&, modal, answer](QWidget* window) {
        ASSERT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == window; })) << modal;
        const SeenState before = SeenStateOf(editor, file, window);
        for (const auto& [item, combination] : keys) {
          EXPECT_TRUE(User::PressIn(window, combination.key(), combination.keyboardModifiers()));
          LetQueuedWorkRun();
          if (const SeenState after = SeenStateOf(editor, file, window); after != before) {
            ranCommands.push_back(std::string(modal) + ": " + QKeySequence(combination).toString().toStdString() +
                                  " (" + item.toStdString() + ") changed " + Difference(before, after));
            break;
          }
        }
        if (QApplication::activeModalWidget() == window)
          answer(window);

      };
    };
    const struct {
      const char* modal;
      std::function<void()> bringUp;
    } modals[] = {
      {"the Import dialog",
       [&] {
         AnswerDialogs({tryEveryKey("the Import dialog", CancelFileDialog())});
         Press(editor, Qt::Key_I, Qt::ControlModifier);
       }},
      {"an alert",
       [&] {
         QString message;
         AnswerDialogs({ChooseFile(notAList), tryEveryKey("an alert", ReadAlert(&message))});
         Press(editor, Qt::Key_I, Qt::ControlModifier);
       }},
      {"the About window",
       [&] {
         // Shown modally without a loop of its own, so without the modal hook.
         ASSERT_TRUE(ChooseMenuItem(editor, "About Pagora Action List Editor"));
         QWidget* about = nullptr;
         ASSERT_TRUE(WaitUntil([&] {
           for (VelUI::VelUIWindow* open : VelUI::VelUIWindowList::GetWindowList())
             if (dynamic_cast<VelUI::VelUIAboutWindow*>(open) && open->IsVisible())
               about = WidgetOf(open);
           return about != nullptr;
         }));
         tryEveryKey("the About window", [](QWidget* window) { User::PressIn(window, Qt::Key_Escape); })(about);
       }},
    };
    for (std::size_t index = 0; index < std::size(modals); ++index) {
      SCOPED_TRACE(modals[index].modal);
      modals[index].bringUp();
      ASSERT_TRUE(WaitUntil([] { return QApplication::activeModalWidget() == nullptr && !SaveQuestion(); }));
      ASSERT_TRUE(Activate(WidgetOf(editor)));
      Press(editor, Qt::Key_Q, Qt::ControlModifier);
      quitAsked[index] = WaitUntil([] { return SaveQuestion() != nullptr; });
      ASSERT_TRUE(quitAsked[index]);
      QTest::mouseClick(WidgetOf(SaveQuestion()->GetCancelButton()), Qt::LeftButton);
      ASSERT_TRUE(WaitUntil([] { return SaveQuestion() == nullptr && !ActionListEditorApplication::Instance()->IsQuitPending(); }));
    }
  });
  EXPECT_EQ(ranCommands, std::vector<std::string>{});
  for (bool asked : quitAsked)
    EXPECT_TRUE(asked);
  EXPECT_EQ(UnexpectedDialogs(), 0);
}
