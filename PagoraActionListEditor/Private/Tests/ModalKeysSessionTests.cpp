// The program's modal windows against the main bar's keys and against SIGTERM. Every modal window
// that the panes of the step kinds and the menu commands open is found by walking them as an
// operator does; in each, with nothing open, a popup's list open, a combo box's list open and a
// context menu open, every key equivalent of the main bar is typed: nothing runs, and the window
// keeps its values and is answered as before. An application-modal window holds every other
// window the program has open (the preferences, a second list's window): the same keys and the
// close box given there stop at it, and it comes in front. A sheet holds only its own window:
// every command of the bar and the close box given in the others do what they do with no sheet
// up, the keys typed next stay there, and the sheet keeps its values; only a quit stops at it.
// OK then keeps its work and the quit, tried again, runs. SIGTERM with a modal window up ends the
// program as it does when idle, writing nothing.
#include "Private/Tests/EditorShellTestSupport.h"
#include "VelUI/Qt/Tests/QtUserInput.h"
#include "VelUI/Qt/VelUIQtSupport.h"

#include "Private/Source/ActionListEditorApplication.h"
#include "Private/Source/PreferencesWindow.h"

#include "Activities/ProcessorActionLib.h"
#include "Activities/SelectFileActivity.h"
#include "Framework/ActivityRegistration.h"
#include "KVF/KVFFramework.h"
#include "ProcessorSetupUI/Private/Source/ProcessorSetupWindow.h"
#include "ProcessorSetupUI/Private/Source/WorkflowStep.h"
#include "PanelKitLib/ActivityPane.h"
#include "VelUI/Controls/VelUIPaneListView.h"
#include "VelUI/Controls/VelUIPaneListViewFrame.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Controls/VelUIAlertWindow.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <map>
#include <set>

using namespace EditorShellTests;
using namespace VelUI::QtTests;
namespace fs = std::filesystem;

namespace {

QWidget* ShownPane(ProcessorSetupWindow* window)
{
  return window->GetShownPane() ? WidgetOf(static_cast<const VelUI::VelUIPane*>(window->GetShownPane())) : nullptr;
}

void Activate(QWidget* top)
{
  if (!top->isActiveWindow()) {
    QApplication::setActiveWindow(top);
    WaitUntil([top] { return top->isActiveWindow(); });
  }
}

bool ShowStep(ProcessorSetupWindow* window, int row)
{
  WaitForConnectionSheets();
  Activate(WidgetOf(window));
  VelUI::VelUIPaneListViewFrame* frame = window->GetStepList()->GetFrame();
  const int height = frame->GetRowHeight();
  QWidget* list = WidgetOf(static_cast<const VelUI::VelUIPane*>(frame));
  // The list scrolls, as the operator scrolls it, until the row shows.
  for (QWidget* up = list->parentWidget(); up; up = up->parentWidget())
    if (auto* area = qobject_cast<QAbstractScrollArea*>(up)) {
      QScrollBar* bar = area->verticalScrollBar();
      const int y = list->mapTo(area->viewport(), QPoint(0, row * height)).y();
      if (y < 0 || y + height > area->viewport()->height())
        bar->setValue(bar->value() + y - area->viewport()->height() / 2);
      if (!DeliverPostedEvents())
        return false;
      break;
    }
  QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(40, row * height + height / 2));
  return WaitUntil([&] {
    return window->GetShownStep() == window->GetWorkflowStep(row) && ShownPane(window) && ShownPane(window)->isVisible();
  });
}

// Whether the widget shows whole inside the widgets that hold it.
bool ShowsWhole(QWidget* widget)
{
  for (QWidget* up = widget->parentWidget(); up && !up->isWindow(); up = up->parentWidget())
    if (!up->rect().contains(QRect(widget->mapTo(up, QPoint(0, 0)), widget->size())))
      return false;
  return true;
}

// Steps the scroll bars of the panes that hold the widget, as the operator clicks their arrows,
// until it shows whole.
void ScrollIntoView(QWidget* widget)
{
  for (QWidget* up = widget->parentWidget(); up && !up->isWindow() && !ShowsWhole(widget); up = up->parentWidget())
    for (QScrollBar* bar : up->findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly)) {
      if (!bar->isVisible())
        continue;
      const auto stepDown = [&] {
        while (!ShowsWhole(widget) && bar->value() < bar->maximum()) {
          bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
          QApplication::processEvents();
        }
      };
      const int from = bar->value();
      stepDown();
      // The widget lay above what shows: from the top down again.
      if (!ShowsWhole(widget) && from > bar->minimum()) {
        bar->setValue(bar->minimum());
        stepDown();
      }
    }
}

std::set<QWidget*> ShownWindows()
{
  std::set<QWidget*> shown;
  for (QWidget* top : QApplication::topLevelWidgets())
    // The splash (frameless) goes on its own timer, whatever the keys do; About (frameless too)
    // is modal.
    if (top->isVisible() && top->windowType() != Qt::Popup && top->windowType() != Qt::ToolTip &&
        (!top->windowFlags().testFlag(Qt::FramelessWindowHint) || top->windowModality() != Qt::NonModal))
      shown.insert(top);
  return shown;
}

// What the modal window's controls show.
QStringList ValuesOf(QWidget* modal)
{
  QStringList values;
  for (QWidget* widget : modal->findChildren<QWidget*>()) {
    if (auto* field = qobject_cast<QLineEdit*>(widget))
      values << "field " + field->text();
    else if (auto* combo = qobject_cast<QComboBox*>(widget))
      values << "combo " + combo->currentText();
    else if (auto* button = qobject_cast<QAbstractButton*>(widget); button && button->isCheckable())
      values << "button " + button->text() + (button->isChecked() ? " on" : " off");
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget))
      values << "spin " + spin->text();
  }
  return values;
}

// A text field's own editing key: a focused field of the modal window takes it, as it should.
bool IsFieldEditingKey(QKeyCombination key)
{
  for (QKeySequence::StandardKey standard : {QKeySequence::Cut, QKeySequence::Copy, QKeySequence::Paste,
                                             QKeySequence::Undo, QKeySequence::Redo, QKeySequence::SelectAll,
                                             QKeySequence::Delete, QKeySequence::DeleteStartOfWord})
    if (QKeySequence::keyBindings(standard).contains(QKeySequence(key)))
      return true;
  return key.key() == Qt::Key_Backspace || key.key() == Qt::Key_Delete;
}

// Every key equivalent of the main bar, read from the editor window's menu bar.
std::vector<QKeyCombination> EveryMainBarKey(QWidget* editor)
{
  std::vector<QKeyCombination> keys;
  std::function<void(const QList<QAction*>&)> walk = [&](const QList<QAction*>& actions) {
    for (QAction* action : actions) {
      if (!action->shortcut().isEmpty())
        keys.push_back(action->shortcut()[0]);
      if (QMenu* menu = action->menu())
        walk(menu->actions());
    }
  };
  if (auto* bar = editor->findChild<QMenuBar*>())
    walk(bar->actions());
  return keys;
}

// The same but for the editing keys of a text field, which a modal window's field takes.
std::vector<QKeyCombination> MainBarKeys(QWidget* editor)
{
  std::vector<QKeyCombination> keys = EveryMainBarKey(editor);
  std::erase_if(keys, IsFieldEditingKey);
  return keys;
}

// What must not change while the keys are typed under a modal window.
struct Situation {
  std::string windows;
  std::string file;
  int unexpected;
  std::string values;
  bool running;
  bool operator==(const Situation&) const = default;
};

std::string TitlesOf(const std::set<QWidget*>& windows)
{
  std::string titles;
  for (QWidget* window : windows)
    titles += "[" + window->windowTitle().toStdString() + " " + window->metaObject()->className() + " " +
              QString::number(reinterpret_cast<quintptr>(window), 16).toStdString() + "]";
  return titles;
}

// The second list, open in a window of its own beside the one walked.
fs::path SecondList() { return TemporaryHome() / "modal-keys-second.pal"; }

Situation Now(QWidget* modal, const fs::path& list)
{
  return {TitlesOf(ShownWindows()), ReadFile(list) + ReadFile(SecondList()), UnexpectedDialogs(),
          ValuesOf(modal).join("; ").toStdString(),
          VelUI::gApplication && VelUI::gApplication->IsRunning() &&
              !ActionListEditorApplication::Instance()->IsQuitPending()};
}

void ExpectUnchanged(const Situation& before, const Situation& after, const std::string& by)
{
  EXPECT_EQ(after.windows, before.windows) << "a window opened or closed" << by;
  EXPECT_EQ(after.file, before.file) << "a list was written" << by;
  EXPECT_EQ(after.unexpected, before.unexpected) << "a dialog came up" << by;
  EXPECT_EQ(after.values, before.values) << "the modal window's values changed" << by;
  EXPECT_TRUE(after.running) << "the program is ending" << by;
}

void ExpectUnchanged(const Situation& before, QWidget* modal, const fs::path& list)
{
  ExpectUnchanged(before, Now(modal, list), "");
}

std::string NameOf(QKeyCombination key) { return QKeySequence(key).toString().toStdString(); }

// Types the keys one by one; the first key after which something changed is named.
void TypeAll(const std::vector<QKeyCombination>& keys, QWidget* modal, const fs::path& list)
{
  const QPointer<QWidget> guarded(modal);
  const Situation before = Now(modal, list);
  for (const QKeyCombination& key : keys) {
    EXPECT_TRUE(User::Type(key.key(), key.keyboardModifiers())) << NameOf(key);
    QApplication::processEvents();
    if (!guarded) {
      ADD_FAILURE() << "the modal window went, by " << NameOf(key);
      return;
    }
    if (const Situation after = Now(modal, list); !(after == before)) {
      ExpectUnchanged(before, after, ", by " + NameOf(key));
      return;
    }
  }
  EXPECT_TRUE(DeliverPostedEvents());
}

// A visible, enabled combo box of the window: a popup (not editable) or a combo box field.
QComboBox* ComboOf(QWidget* modal, bool editable)
{
  for (QComboBox* combo : modal->findChildren<QComboBox*>())
    if (combo->isVisible() && combo->isEnabled() && combo->isEditable() == editable && combo->count() > 0)
      return combo;
  return nullptr;
}

// Types the keys under the modal window in each state it has a control for.
void TypeKeysIn(QWidget* modal, const std::vector<QKeyCombination>& keys, const fs::path& list, const std::string& name)
{
  SCOPED_TRACE(name);
  const QPointer<QWidget> guarded(modal);
  const Situation before = Now(modal, list);
  {
    SCOPED_TRACE("nothing open");
    TypeAll(keys, modal, list);
    ASSERT_TRUE(guarded && guarded->isVisible());
    ExpectUnchanged(before, modal, list);
  }
  for (const bool editable : {false, true}) {
    QComboBox* combo = ComboOf(modal, editable);
    if (!combo)
      continue;
    SCOPED_TRACE(editable ? "a combo box's list open" : "a popup's list open");
    if (editable) {
      ASSERT_TRUE(User::Click(combo->lineEdit()));
      ASSERT_TRUE(User::Press(Qt::Key_Down, Qt::AltModifier));
    } else {
      ASSERT_TRUE(User::Click(combo));
    }
    ASSERT_TRUE(WaitUntil([] { return QApplication::activePopupWidget() != nullptr; }));
    TypeAll(keys, modal, list);
    ASSERT_TRUE(guarded && guarded->isVisible());
    if (QApplication::activePopupWidget()) {
      EXPECT_TRUE(User::Press(Qt::Key_Escape));
    }
    ASSERT_TRUE(WaitUntil([] { return QApplication::activePopupWidget() == nullptr; }));
    ExpectUnchanged(before, modal, list);
  }
  // A context menu: a right click in the window's lists, when one opens a menu there.
  for (QAbstractItemView* view : modal->findChildren<QAbstractItemView*>()) {
    if (!view->isVisible() || view->window() != modal)
      continue;
    bool opened = false;
    AnswerDialogs({[&](QWidget* shown) {
      auto* menu = qobject_cast<QMenu*>(shown);
      if (!menu)
        return;
      opened = true;
      SCOPED_TRACE("a context menu open");
      TypeAll(keys, modal, list);
      menu->close();
    }});
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, QPoint(10, 10));
    ASSERT_TRUE(DeliverPostedEvents());
    ForgetPendingAnswers();
    if (opened) {
      ASSERT_TRUE(guarded && guarded->isVisible());
      ExpectUnchanged(before, modal, list);
      break;
    }
  }
}

QPushButton* ButtonOf(QWidget* modal, const QString& text)
{
  for (QPushButton* button : modal->findChildren<QPushButton*>())
    if (button->isVisible() && button->isEnabled() && button->window() == modal && button->text().remove('&') == text)
      return button;
  return nullptr;
}

// Whether a window of the program is blocked by the modal window: all of them by an
// application-modal one, the window under it by a sheet. Only the close box reaches those.
bool BlockedBy(QWidget* modal, QWidget* window)
{
  if (modal->windowModality() == Qt::ApplicationModal)
    return true;
  for (QWidget* parent = modal->parentWidget(); parent; parent = parent->parentWidget())
    if (parent->window() == window)
      return true;
  return false;
}

// Gives every key and the close box in each other window the program shows, as the operator
// gives them there: nothing runs past the dialog, which stays as it was; a quit and a close box
// bring it in front.
void GiveKeysInOtherWindows(QWidget* modal, const std::vector<QKeyCombination>& keys, const fs::path& list)
{
  const QPointer<QWidget> guarded(modal);
  const Situation before = Now(modal, list);
  std::vector<QPointer<QWidget>> others;
  for (QWidget* window : ShownWindows())
    if (window != modal)
      others.emplace_back(window);
  for (const QPointer<QWidget>& other : others) {
    if (!other || !other->isVisible() || !guarded)
      continue;
    const std::string where = " in " + TitlesOf({other.data()});
    if (!BlockedBy(modal, other)) {
      for (const QKeyCombination& key : keys) {
        ASSERT_TRUE(User::ActivateWindowOf(other)) << where;
        // The window's focus widget takes the key, else the window itself.
        QWidget* focus = QApplication::focusWidget();
        User::ClickKeyIn(focus && focus->window() == other ? focus->window()->windowHandle() : other->windowHandle(),
                         key.key(), key.keyboardModifiers(), true);
        QApplication::processEvents();
        EXPECT_TRUE(DeliverPostedEvents());
        ASSERT_TRUE(guarded && guarded->isVisible()) << "the modal window went, by " << NameOf(key) << where;
        if (const Situation after = Now(modal, list); !(after == before)) {
          ExpectUnchanged(before, after, ", by " + NameOf(key) + where);
          return;
        }
        if (key == QKeyCombination(Qt::ControlModifier, Qt::Key_Q)) {
          EXPECT_TRUE(WaitUntil([&] { return guarded && guarded->isActiveWindow(); }))
              << "the quit did not bring the dialog in front" << where;
        }
      }
    }
    // The close box, as the window manager gives it.
    other->close();
    EXPECT_TRUE(DeliverPostedEvents());
    ASSERT_TRUE(guarded && guarded->isVisible()) << "the modal window went, by the close box" << where;
    ExpectUnchanged(before, Now(modal, list), ", by the close box" + where);
    EXPECT_TRUE(other && other->isVisible()) << "the close box closed the window" << where;
    EXPECT_TRUE(WaitUntil([&] { return guarded && guarded->isActiveWindow(); }))
        << "the close box did not bring the dialog in front" << where;
  }
}

// The windows a sheet leaves free, by what they are: a command may close one, and the walk opens
// it again.
enum class Beside { kSecondList, kPreferences };

std::string NameOf(Beside beside) { return beside == Beside::kSecondList ? "the second list" : "the preferences"; }

ProcessorSetupWindow* EditorOf(const fs::path& file);

QWidget* WindowBeside(Beside beside)
{
  if (beside == Beside::kSecondList) {
    ProcessorSetupWindow* second = EditorOf(SecondList());
    return second && second->IsVisible() ? WidgetOf(second) : nullptr;
  }
  PreferencesWindow* preferences = PreferencesWindow::sPreferencesWindow;
  return preferences && preferences->IsVisible() ? WidgetOf(preferences) : nullptr;
}

// A gesture of the operator in a window: a key of the bar, a menu command chosen with the mouse,
// the close box.
struct Gesture {
  std::string name;
  std::function<void(QWidget* window)> give;
};

std::vector<Gesture> GesturesBeside(const std::vector<QKeyCombination>& keys)
{
  std::vector<Gesture> gestures;
  for (const QKeyCombination& key : keys) {
    // A quit walks every window: it stops at a sheet, checked apart.
    if (key == QKeyCombination(Qt::ControlModifier, Qt::Key_Q))
      continue;
    gestures.push_back({NameOf(key), [key](QWidget* window) {
                          ASSERT_TRUE(User::ActivateWindowOf(window));
                          User::ClickKeyIn(QGuiApplication::focusWindow(), key.key(), key.keyboardModifiers(), true);
                        }});
  }
  gestures.push_back({"Help > About", [](QWidget* window) {
                        auto* bar = window->findChild<QMenuBar*>();
                        if (!bar)
                          return;
                        QAction* help = bar->actions().constLast();
                        ASSERT_TRUE(User::Click(bar, bar->actionGeometry(help).center()));
                        QMenu* menu = help->menu();
                        ASSERT_TRUE(WaitUntil([menu] { return menu->isVisible(); }));
                        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().constFirst()).center());
                      }});
  gestures.push_back({"the close box", [](QWidget* window) { window->close(); }});
  return gestures;
}

// What a gesture in a window beside a sheet did, told in words: the dialogs and windows that
// came up (each answered then as Cancel does, or closed), whether the window closed, the second
// list was written, changed or copied, whether the program ends, and where the next key goes.
using Effects = std::map<std::string, std::string>;

std::string Role(QWidget* window, QWidget* givenIn, QWidget* sheet, const std::set<QWidget*>& cameUp)
{
  if (!window)
    return "nowhere";
  if (window == givenIn)
    return "the window it was given in";
  if (window == sheet)
    return "the sheet";
  if (cameUp.count(window))
    return "a window that came up";
  if (window == WindowBeside(Beside::kSecondList))
    return "the second list";
  if (window == WindowBeside(Beside::kPreferences))
    return "the preferences";
  return "another window";
}

std::string KindOf(QWidget* window)
{
  const char* modality = window->windowModality() == Qt::WindowModal        ? " sheet"
                         : window->windowModality() == Qt::ApplicationModal ? " application-modal"
                                                                            : "";
  return window->metaObject()->className() + std::string(modality);
}

// Closes what a gesture brought up, as the operator answers it: Cancel, else Escape, else the
// close box of a list's window (unchanged).
void CloseWhatCameUp(const std::set<QWidget*>& cameUp)
{
  for (QWidget* window : cameUp) {
    const QPointer<QWidget> guarded(window);
    if (!guarded || !guarded->isVisible())
      continue;
    for (ProcessorSetupWindow* editor : EditorWindows())
      if (WidgetOf(editor) == window)
        editor->SetDirty(false);
    if (QPushButton* cancel = ButtonOf(window, "Cancel"))
      EXPECT_TRUE(User::Click(cancel));
    else if (window->windowModality() != Qt::NonModal)
      EXPECT_TRUE(User::PressIn(window, Qt::Key_Escape));
    else
      window->close();
    EXPECT_TRUE(WaitUntil([&] { return !guarded || !guarded->isVisible(); })) << KindOf(window) << " stays";
  }
}

// Opens the second list and the preferences again where a gesture closed them, as the operator
// does from the other, and sets the second list back to its file.
void RestoreBeside(int steps)
{
  ProcessorSetupWindow* second = EditorOf(SecondList());
  if (second && second->GetNumberOfWorkflowSteps() != steps) {
    second->SetDirty(false);
    QPointer<QWidget> widget(WidgetOf(second));
    widget->close();
    ASSERT_TRUE(WaitUntil([&] { return !widget; }));
  }
  if (!WindowBeside(Beside::kSecondList)) {
    ASSERT_NE(PreferencesWindow::sPreferencesWindow, nullptr);
    AnswerDialogs({ChooseFile(SecondList())});
    Press(PreferencesWindow::sPreferencesWindow, Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(WaitUntil([] { return WindowBeside(Beside::kSecondList) != nullptr; })) << "the second list came not back";
    ForgetPendingAnswers();
  }
  if (!WindowBeside(Beside::kPreferences)) {
    Press(EditorOf(SecondList()), Qt::Key_Comma, Qt::ControlModifier);
    ASSERT_TRUE(WaitUntil([] { return WindowBeside(Beside::kPreferences) != nullptr; })) << "the preferences came not back";
  }
}

// Gives the gesture in the window and tells what it did; puts the windows back after it.
std::string EffectOf(const Gesture& gesture, Beside beside, QWidget* sheet)
{
  QWidget* window = WindowBeside(beside);
  EXPECT_NE(window, nullptr) << NameOf(beside) << " is gone";
  ProcessorSetupWindow* second = EditorOf(SecondList());
  if (!window || !second)
    return "missing";
  const int steps = second->GetNumberOfWorkflowSteps();
  // The second list's first step selected, the keyboard in its list: the editing commands act
  // on it.
  if (beside == Beside::kSecondList) {
    VelUI::VelUIPaneListViewFrame* frame = second->GetStepList()->GetFrame();
    QWidget* rows = WidgetOf(static_cast<const VelUI::VelUIPane*>(frame));
    EXPECT_TRUE(User::Click(rows, QPoint(40, frame->GetRowHeight() / 2)));
    EXPECT_TRUE(WaitUntil([&] { return second->GetShownStep() == second->GetWorkflowStep(0); }));
  }
  const auto view = [](ProcessorSetupWindow* editor) {
    return editor ? std::pair(editor->IsLibraryShown(), editor->IsPublicMode()) : std::pair(false, false);
  };
  const auto viewBefore = view(second);
  second->SetDirty(true);
  const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(24);
  fs::last_write_time(SecondList(), longAgo);
  int copied = 0;
  const QMetaObject::Connection copying =
      QObject::connect(QApplication::clipboard(), &QClipboard::dataChanged, [&copied] { ++copied; });
  const std::set<QWidget*> before = ShownWindows();
  const QPointer<QWidget> given(window);
  std::string effect;
  const auto record = [&](QWidget* modal) {
    effect += "came up: " + KindOf(modal) + "; ";
    if (auto* dialog = qobject_cast<QDialog*>(modal))
      dialog->reject();
    else if (QPushButton* cancel = ButtonOf(modal, "Cancel"))
      cancel->click();
    else
      modal->close();
  };
  AnswerDialogs({record, record, record});
  gesture.give(window);
  QApplication::processEvents();
  EXPECT_TRUE(DeliverPostedEvents());
  ForgetPendingAnswers();
  std::set<QWidget*> cameUp;
  for (QWidget* now : ShownWindows())
    if (!before.count(now) && now != sheet) {
      cameUp.insert(now);
      effect += "came up: " + KindOf(now) + "; ";
    }
  if (!given || !given->isVisible())
    effect += "closed; ";
  if (fs::last_write_time(SecondList()) != longAgo)
    effect += "the second list written; ";
  if (EditorOf(SecondList()) && EditorOf(SecondList())->GetNumberOfWorkflowSteps() != steps)
    effect += "the second list's steps changed; ";
  // A view shown or hidden is shown or hidden again by the same command.
  if (EditorOf(SecondList()) && view(EditorOf(SecondList())) != viewBefore) {
    effect += "the second list's view changed; ";
    gesture.give(window);
    EXPECT_TRUE(DeliverPostedEvents());
    EXPECT_EQ(view(EditorOf(SecondList())), viewBefore) << gesture.name << " given again";
  }
  QObject::disconnect(copying);
  if (copied)
    effect += "copied; ";
  if (!VelUI::gApplication || !VelUI::gApplication->IsRunning() || ActionListEditorApplication::Instance()->IsQuitPending())
    effect += "ending; ";
  // Where the keyboard goes once a window closed is the window manager's choice.
  if (given && given->isVisible()) {
    effect += "the next key goes to " + Role(VelUI::OwnerWindow(QApplication::activeWindow()), given, sheet, cameUp);
    // The operator's next key, typed where the keyboard is: the walk checks it reached no sheet.
    if (QWindow* focus = QGuiApplication::focusWindow())
      User::ClickKeyIn(focus, Qt::Key_Down, Qt::NoModifier, true);
    EXPECT_TRUE(DeliverPostedEvents());
  }
  CloseWhatCameUp(cameUp);
  if (EditorOf(SecondList()))
    EditorOf(SecondList())->SetDirty(false);
  RestoreBeside(steps);
  return effect;
}

// What each gesture does in each window beside, with no sheet up: what it must do beside one.
Effects EffectsBeside(const std::vector<Gesture>& gestures, QWidget* sheet)
{
  Effects effects;
  QApplication::clipboard()->clear();
  for (const Beside beside : {Beside::kSecondList, Beside::kPreferences})
    for (const Gesture& gesture : gestures) {
      effects[NameOf(beside) + ", " + gesture.name] = EffectOf(gesture, beside, sheet);
      if (::testing::Test::HasFatalFailure())
        return effects;
    }
  return effects;
}

// Gives every command of the bar and the close box in each window a sheet leaves free: each does
// what it does with no sheet up, the next key stays there, and the sheet keeps its values. A quit
// from any window stops at the sheet and brings it in front; so does the close box of the window
// under it.
void GiveCommandsBesideSheet(QWidget* sheet, const std::vector<Gesture>& gestures, const Effects& withoutSheet,
                             const fs::path& list)
{
  const QPointer<QWidget> guarded(sheet);
  const Situation before = Now(sheet, list);
  const std::string listText = ReadFile(list);
  QApplication::clipboard()->clear();
  for (const Beside beside : {Beside::kSecondList, Beside::kPreferences})
    for (const Gesture& gesture : gestures) {
      const std::string name = NameOf(beside) + ", " + gesture.name;
      const std::string effect = EffectOf(gesture, beside, sheet);
      ASSERT_FALSE(::testing::Test::HasFatalFailure()) << name;
      ASSERT_TRUE(guarded && guarded->isVisible()) << "the sheet went, by " << name;
      EXPECT_EQ(effect, withoutSheet.at(name)) << "beside the sheet, " << name;
      EXPECT_EQ(ValuesOf(sheet).join("; ").toStdString(), before.values) << "the sheet's values changed, by " << name;
      EXPECT_EQ(ReadFile(list), listText) << "the list under the sheet was written, by " << name;
      if (::testing::Test::HasFailure())
        return;
    }
  const Situation atQuit = Now(sheet, list);
  for (const Beside beside : {Beside::kSecondList, Beside::kPreferences}) {
    const std::string where = " in " + NameOf(beside);
    ASSERT_TRUE(User::ActivateWindowOf(WindowBeside(beside)));
    User::ClickKeyIn(QGuiApplication::focusWindow(), Qt::Key_Q, Qt::ControlModifier, true);
    EXPECT_TRUE(DeliverPostedEvents());
    ASSERT_TRUE(guarded && guarded->isVisible()) << "the quit closed the sheet" << where;
    EXPECT_TRUE(WaitUntil([&] { return guarded->isActiveWindow(); })) << "the quit did not bring the sheet in front" << where;
    ExpectUnchanged(atQuit, Now(sheet, list), ", by Ctrl+Q" + where);
  }
  QWidget* under = sheet->parentWidget()->window();
  under->close();
  EXPECT_TRUE(DeliverPostedEvents());
  ASSERT_TRUE(guarded && guarded->isVisible()) << "the close box of the window under it closed the sheet";
  EXPECT_TRUE(under->isVisible()) << "the close box closed the window under the sheet";
  EXPECT_TRUE(WaitUntil([&] { return guarded->isActiveWindow(); })) << "the close box did not bring the sheet in front";
  ExpectUnchanged(atQuit, Now(sheet, list), ", by the close box of the window under it");
}

// Answers the modal window as the operator does, keeping its work: its OK clicked, else Cancel
// (a file dialog), else Escape; it closes.
void Answer(QWidget* modal)
{
  const QPointer<QWidget> guarded(modal);
  if (QPushButton* button = ButtonOf(modal, "OK"); button || (button = ButtonOf(modal, "Cancel")))
    EXPECT_TRUE(User::Click(button));
  else
    EXPECT_TRUE(User::Press(Qt::Key_Escape));
  EXPECT_TRUE(WaitUntil([&] { return !guarded || !guarded->isVisible(); })) << "the answer did not close it";
}

ProcessorSetupWindow* EditorOf(const fs::path& file)
{
  for (ProcessorSetupWindow* editor : EditorWindows())
    if (editor->GetFileSpec().GetPath() == file.string())
      return editor;
  return nullptr;
}

// The quit, tried again from the preferences once the dialog is answered, runs: it closes the
// preferences and goes on to the lists' windows behind them, marked changed so that the save
// question of the first it meets stops the quit there; Cancel keeps the program. The
// preferences come back for the next dialog.
void QuitRunsAgain(ProcessorSetupWindow* editor, const std::string& name)
{
  SCOPED_TRACE(name + ", the quit tried again");
  ProcessorSetupWindow* second = EditorOf(SecondList());
  ASSERT_NE(second, nullptr);
  ASSERT_NE(PreferencesWindow::sPreferencesWindow, nullptr);
  editor->SetDirty(true);
  second->SetDirty(true);
  Press(PreferencesWindow::sPreferencesWindow, Qt::Key_Q, Qt::ControlModifier);
  ASSERT_TRUE(WaitUntil([] { return SaveQuestion() != nullptr; })) << "the quit did not run";
  EXPECT_TRUE(SaveQuestion()->GetModalParentWindow() == editor || SaveQuestion()->GetModalParentWindow() == second);
  ASSERT_EQ(EditorWindows().size(), 2u) << "the quit closed a list's window";
  EXPECT_EQ(PreferencesWindow::sPreferencesWindow, nullptr) << "the quit did not close the preferences";
  EXPECT_TRUE(ActionListEditorApplication::Instance()->IsQuitPending());
  // Cancel keeps the program and the lists as they were.
  QWidget* question = WidgetOf(SaveQuestion());
  ASSERT_NE(question, nullptr);
  QPushButton* cancel = ButtonOf(question, "Cancel");
  ASSERT_NE(cancel, nullptr);
  EXPECT_TRUE(User::Click(cancel));
  ASSERT_TRUE(WaitUntil([] { return SaveQuestion() == nullptr; }));
  EXPECT_FALSE(ActionListEditorApplication::Instance()->IsQuitPending());
  for (ProcessorSetupWindow* open : EditorWindows())
    open->SetDirty(false);
  if (!PreferencesWindow::sPreferencesWindow) {
    Press(editor, Qt::Key_Comma, Qt::ControlModifier);
    ASSERT_TRUE(WaitUntil([] {
      return PreferencesWindow::sPreferencesWindow && PreferencesWindow::sPreferencesWindow->IsVisible();
    }));
  }
}

// Runs `open` (a click on a button, a menu command) and, when a modal window comes up, types the
// keys in it and cancels it. Answers whether one came.
bool ProbeModalOf(const std::function<void()>& open, const std::vector<QKeyCombination>& keys, const fs::path& list,
                  const std::string& name, const std::vector<Gesture>& gestures, const Effects& withoutSheet)
{
  bool probed = false;
  // An application-modal window runs its loop inside the click: its turn comes through the hook.
  AnswerDialogs({[&](QWidget* modal) {
    if (qobject_cast<QMenu*>(modal)) {
      modal->close();
      return;
    }
    probed = true;
    const std::string named = name + ", application-modal " + modal->metaObject()->className();
    TypeKeysIn(modal, keys, list, named);
    {
      SCOPED_TRACE(named);
      GiveKeysInOtherWindows(modal, keys, list);
    }
    Answer(modal);
  }});
  open();
  EXPECT_TRUE(DeliverPostedEvents());
  ForgetPendingAnswers();
  if (probed)
    return true;
  // A sheet shows without a loop of its own.
  QWidget* sheet = VelUI::TopModalWindow();
  if (!sheet)
    return false;
  const std::string named = name + ", sheet " + sheet->windowTitle().toStdString();
  TypeKeysIn(sheet, keys, list, named);
  {
    SCOPED_TRACE(named);
    if (sheet->windowModality() == Qt::WindowModal)
      GiveCommandsBesideSheet(sheet, gestures, withoutSheet, list);
    else
      GiveKeysInOtherWindows(sheet, keys, list);
  }
  Answer(sheet);
  return true;
}

std::vector<std::string> EveryKind()
{
  ProcessorActionLibInitialize();
  SelectFileInitialise();
  std::vector<std::string> keys;
  for (unsigned id : PagoraProcessor::RegisteredActivityOrder())
    keys.push_back(KVFFramework::KeyTypeToString(id));
  return keys;
}

} // namespace

// The keys are typed with the text a keyboard gives them: QTest's Ctrl+S carries an "s", which
// a focused combo box takes as the first letter of "Spot ink".
TEST(ModalKeys, NoKeyOfTheMainBarRunsUnderAnyModalWindowOfThePanesOrTheMenus)
{
  // A list of the kinds at a time, as many as the step list shows without scrolling.
  const std::vector<std::string> kinds = EveryKind();
  const std::size_t perList = 16;
  int modals = 0;
  for (std::size_t first = 0; first < kinds.size() && !HasFatalFailure(); first += perList) {
  const bool withMenus = first == 0;
  ClearPreferences();
  const fs::path list = TemporaryHome() / "modal-keys.pal";
  WriteFile(list, ActionListText({kinds.begin() + static_cast<std::ptrdiff_t>(first),
                                  kinds.begin() + static_cast<std::ptrdiff_t>(std::min(kinds.size(), first + perList))}));
  WriteFile(SecondList(), ActionListText({kinds.front()}));
  // At first start the preferences stand beside the lists' windows.
  RunProgram({QString::fromStdString(list.string()), QString::fromStdString(SecondList().string())}, [&] {
    ASSERT_TRUE(WaitUntil([] { return EditorWindows().size() == 2; }));
    ProcessorSetupWindow* window = EditorOf(list);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(WaitForConnectionSheets());
    ASSERT_NE(PreferencesWindow::sPreferencesWindow, nullptr);
    QWidget* editor = WidgetOf(window);
    const std::vector<QKeyCombination> keys = MainBarKeys(editor);
    ASSERT_GE(keys.size(), 5u);
    const std::vector<Gesture> gestures = GesturesBeside(EveryMainBarKey(editor));
    const Effects withoutSheet = EffectsBeside(gestures, nullptr);
    ASSERT_FALSE(HasFatalFailure());
    // Every button of every step's pane.
    for (int row = 0; row < window->GetNumberOfWorkflowSteps(); ++row) {
      // A kind without parameters shows no pane.
      if (!window->GetWorkflowStep(row)->GetPrototype()->HasEditor())
        continue;
      ASSERT_TRUE(ShowStep(window, row))
          << row << " of " << window->GetNumberOfWorkflowSteps() << ", active "
          << (QApplication::activeWindow() ? QApplication::activeWindow()->windowTitle().toStdString() : "none")
          << ", modal " << (VelUI::TopModalWindow() ? VelUI::TopModalWindow()->windowTitle().toStdString() : "none");
      const std::string kind =
          KVFFramework::KeyTypeToString(window->GetWorkflowStep(row)->GetPrototype()->GetActivityID());
      std::vector<QPointer<QAbstractButton>> buttons;
      for (QAbstractButton* button : ShownPane(window)->findChildren<QAbstractButton*>())
        if (!qobject_cast<QCheckBox*>(button) && !qobject_cast<QRadioButton*>(button) && !button->isCheckable())
          buttons.emplace_back(button);
      for (const QPointer<QAbstractButton>& button : buttons) {
        if (!button || !button->isVisible() || !button->isEnabled() || window->GetShownStep() != window->GetWorkflowStep(row))
          continue;
        const std::string name = kind + " " + button->text().toStdString();
        Activate(editor);
        ScrollIntoView(button);
        if (ProbeModalOf([&] { EXPECT_TRUE(User::Click(button)); }, keys, list, name, gestures, withoutSheet)) {
          ++modals;
          ASSERT_EQ(VelUI::TopModalWindow(), nullptr) << name;
          QuitRunsAgain(window, name);
        }
        ASSERT_EQ(VelUI::TopModalWindow(), nullptr) << name;
        if (HasFatalFailure())
          return;
      }
    }
    // Every command of the bar that opens a dialog ("...").
    if (!withMenus)
      return;
    auto* bar = editor->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    for (QAction* title : bar->actions()) {
      QMenu* menu = title->menu();
      if (!menu)
        continue;
      for (QAction* item : menu->actions()) {
        const QString text = item->text();
        if (!text.endsWith("...") && !text.endsWith(QChar(0x2026)))
          continue;
        const std::string name = "menu " + text.toStdString();
        Activate(editor);
        const bool opened = ProbeModalOf(
            [&] {
              EXPECT_TRUE(User::Click(bar, bar->actionGeometry(title).center()));
              ASSERT_TRUE(WaitUntil([menu] { return menu->isVisible(); })) << name;
              if (!item->isEnabled()) {
                menu->close();
                return;
              }
              QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
              EXPECT_TRUE(DeliverPostedEvents());
            },
            keys, list, name, gestures, withoutSheet);
        if (opened) {
          ++modals;
          ASSERT_EQ(VelUI::TopModalWindow(), nullptr) << name;
          QuitRunsAgain(window, name);
        }
        ASSERT_EQ(VelUI::TopModalWindow(), nullptr) << name;
        if (HasFatalFailure())
          return;
        // A command may have left a window of its own (a new list's editor): closed again.
      }
    }
    for (ProcessorSetupWindow* editorWindow : EditorWindows())
      editorWindow->SetDirty(false);
  });
  }
  // The walk found the modal windows: the rule editor, the marks, the file dialogs among them.
  EXPECT_GE(modals, 5);
  EXPECT_EQ(UnexpectedDialogs(), 0);
}

namespace {

bool Ended()
{
  return EditorWindows().empty() && ActionListEditorApplication::Instance() &&
         ActionListEditorApplication::Instance()->IsQuitPending();
}

QPushButton* ButtonIn(QWidget* top, const QString& text)
{
  for (QPushButton* button : top->findChildren<QPushButton*>())
    if (button->isVisible() && button->text().remove('&') == text)
      return button;
  return nullptr;
}

// The row of the first step of that kind.
int RowOf(ProcessorSetupWindow* window, const char* key)
{
  for (int row = 0; row < window->GetNumberOfWorkflowSteps(); ++row)
    if (KVFFramework::KeyTypeToString(window->GetWorkflowStep(row)->GetPrototype()->GetActivityID()) == key)
      return row;
  return -1;
}

// Opens the sheet that a button of the step's pane opens; with `popup`, opens that popup of it.
QWidget* OpenSheetOf(const char* kind, const char* button, bool openAPopup)
{
  ProcessorSetupWindow* window = FrontEditor();
  const int row = RowOf(window, kind);
  if (row < 0 || !ShowStep(window, row))
    return nullptr;
  QPushButton* opener = ButtonIn(ShownPane(window), button);
  if (!opener || !User::Click(opener) || !WaitUntil([] { return VelUI::TopModalWindow() != nullptr; }))
    return nullptr;
  QWidget* sheet = VelUI::TopModalWindow();
  if (openAPopup) {
    QComboBox* combo = ComboOf(sheet, false);
    if (!combo || !User::Click(combo) || !WaitUntil([] { return QApplication::activePopupWidget() != nullptr; }))
      return nullptr;
  }
  return sheet;
}

} // namespace

// SIGTERM, as a log-out sends it, while a modal window is up: the window is answered as by
// Cancel and the program ends as it does when idle; the unchanged list is not written.
TEST(ModalKeys, SigtermWithAModalWindowUpEndsTheProgramWritingNothing)
{
  const fs::path folder = TemporaryHome() / "modal-sigterm";
  const fs::path list = folder / "list.pal";
  const fs::path other = folder / "not-a-list.txt";
  const std::string text = ActionListText({"SnMr", "PDFo"});
  WriteFile(other, "plain text");
  const struct {
    const char* name;
    std::function<bool()> open; // answers whether the window came up
  } cases[] = {
      {"an alert",
       [&] {
         bool shown = false;
         AnswerDialogs({ChooseFile(other), [&](QWidget*) {
                          shown = true;
                          ::raise(SIGTERM);
                        }});
         Press(FrontEditor(), Qt::Key_O, Qt::ControlModifier);
         return WaitUntil([&] { return shown; });
       }},
      {"a file dialog",
       [&] {
         bool shown = false;
         AnswerDialogs({[&](QWidget* dialog) {
           shown = qobject_cast<QFileDialog*>(dialog) != nullptr;
           ::raise(SIGTERM);
         }});
         Press(FrontEditor(), Qt::Key_O, Qt::ControlModifier);
         return WaitUntil([&] { return shown; });
       }},
      {"the rule editor with its popup open",
       [&] {
         if (!OpenSheetOf("SnMr", "Add Rule", true))
           return false;
         ::raise(SIGTERM);
         return true;
       }},
      {"the marks of the PDF output",
       [&] {
         if (!OpenSheetOf("PDFo", "Marks...", false))
           return false;
         ::raise(SIGTERM);
         return true;
       }},
      {"the preferences",
       [&] {
         Press(FrontEditor(), Qt::Key_Comma, Qt::ControlModifier);
         if (!WaitUntil([] {
               QWidget* active = QApplication::activeWindow();
               return active && active != WidgetOf(FrontEditor());
             }))
           return false;
         ::raise(SIGTERM);
         return true;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClearPreferences();
    WriteFile(list, text);
    bool opened = false, ended = false;
    RunProgram({QString::fromStdString(list.string())}, [&] {
      ASSERT_TRUE(WaitForConnectionSheets());
      opened = c.open();
      ended = WaitUntil(&Ended);
    });
    EXPECT_TRUE(opened);
    EXPECT_TRUE(ended) << "the program did not end";
    EXPECT_EQ(ReadFile(list), text);
    EXPECT_EQ(UnexpectedDialogs(), 0);
  }
}
