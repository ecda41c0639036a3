#pragma once
// Input as an operator gives it, for the GUI tests. A click lands on the window at a widget's
// place (the window is activated first, as a click-to-focus window manager does) and reaches
// whatever widget is there; keys go to the application's focus widget only, so a field that
// cannot take the focus cannot be typed into. Each answers a failure that says what went wrong.
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <iterator>
#include <utility>

namespace VelUI::QtTests {

// How long a test waits for a condition before it gives up: only a guard against a test that
// would hang, never a measure of speed. Far above what the busiest machine takes (twice as many
// busy processes as cores, under the sanitizers), and below the test program's own bound
// (VEL_TEST_TIMEOUT), so that a wait that fails still says which.
inline constexpr int kHangGuardMilliseconds = 600000;

} // namespace VelUI::QtTests

namespace VelUI::QtTests::User {

inline QString Describe(const QWidget* widget)
{
  if (!widget)
    return QStringLiteral("nothing");
  QString text = QString::fromLatin1(widget->metaObject()->className());
  if (!widget->objectName().isEmpty())
    text += QStringLiteral(" '%1'").arg(widget->objectName());
  const QVariant shown = widget->property("text");
  if (shown.isValid() && !shown.toString().isEmpty())
    text += QStringLiteral(" \"%1\"").arg(shown.toString());
  return text;
}

inline bool IsFocusIn(const QWidget* widget)
{
  const QWidget* focus = QApplication::focusWidget();
  return widget && focus && (focus == widget || widget->isAncestorOf(focus) || focus->focusProxy() == widget);
}

// Activates the widget's window, as a window manager does when the user clicks into it.
inline ::testing::AssertionResult ActivateWindowOf(QWidget* widget)
{
  QWidget* top = widget->window();
  if (top->isActiveWindow())
    return ::testing::AssertionSuccess();
  top->raise();
  top->activateWindow();
  if (!QTest::qWaitForWindowActive(top, kHangGuardMilliseconds))
    return ::testing::AssertionFailure() << "the window of " << Describe(widget).toStdString()
                                         << " does not become active";
  return ::testing::AssertionSuccess();
}

// Where a click at `at` in the widget (its middle by default) lands: its window, activated first,
// and the point in it. Fails when the widget is not shown or another widget covers the point.
inline ::testing::AssertionResult ClickPoint(QWidget* widget, QPoint at, QPointer<QWindow>& window, QPoint& local)
{
  if (!widget)
    return ::testing::AssertionFailure() << "no widget to click";
  if (!widget->isVisible())
    return ::testing::AssertionFailure() << Describe(widget).toStdString() << " is not shown";
  if (at.isNull())
    at = widget->rect().center();
  if (auto activated = ActivateWindowOf(widget); !activated)
    return activated;
  QWidget* top = widget->window();
  const QPoint global = widget->mapToGlobal(at);
  const QWidget* hit = top->childAt(top->mapFromGlobal(global));
  if (hit != widget && !widget->isAncestorOf(hit))
    return ::testing::AssertionFailure() << Describe(hit).toStdString() << " lies over "
                                         << Describe(widget).toStdString();
  window = top->windowHandle();
  local = window->mapFromGlobal(global);
  return ::testing::AssertionSuccess();
}

// A press and release (twice for a double click) at `at` in the widget (its middle by default).
// Fails when the widget is not shown or another widget covers the point.
inline ::testing::AssertionResult Click(QWidget* widget, QPoint at = {}, Qt::MouseButton button = Qt::LeftButton,
                                        Qt::KeyboardModifiers modifiers = Qt::NoModifier, int clicks = 1)
{
  QPointer<QWindow> window;
  QPoint local;
  if (auto found = ClickPoint(widget, at, window, local); !found)
    return found;
  for (int i = 0; i < clicks && window; ++i)
    QTest::mouseClick(window, button, modifiers, local);
  return ::testing::AssertionSuccess();
}

// Both presses made at one moment, as the platform stamps them: a double click however long the
// program takes to handle the first.
inline ::testing::AssertionResult DoubleClick(QWidget* widget, QPoint at = {})
{
  QPointer<QWindow> window;
  QPoint local;
  if (auto found = ClickPoint(widget, at, window, local); !found)
    return found;
  QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, local);
  return ::testing::AssertionSuccess();
}

// A click as an operator gives it: the press, the button held down for `milliseconds` while
// the program runs on, and the release at the same point of the window. Whatever the press
// changes (the focus, a dialog's layout) has happened before the release, which reaches what
// lies at that point then.
inline ::testing::AssertionResult HeldClick(QWidget* widget, int milliseconds = 150)
{
  QPointer<QWindow> window;
  QPoint local;
  if (auto found = ClickPoint(widget, {}, window, local); !found)
    return found;
  QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, local);
  QTest::qWait(milliseconds);
  if (window)
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, local);
  return ::testing::AssertionSuccess();
}

// A turn of the mouse wheel by `notches` (down when negative) with the pointer resting over the
// widget's middle, given to its window as the platform gives it: Qt hands it to the widget under
// the pointer, and on to its parents while none takes it. The focus and the window stay as they are.
inline ::testing::AssertionResult Wheel(QWidget* widget, int notches)
{
  if (!widget || !widget->isVisible())
    return ::testing::AssertionFailure() << Describe(widget).toStdString() << " is not shown";
  QWidget* top = widget->window();
  const QPoint global = widget->mapToGlobal(widget->rect().center());
  const QWidget* hit = top->childAt(top->mapFromGlobal(global));
  if (hit != widget && !widget->isAncestorOf(hit))
    return ::testing::AssertionFailure() << Describe(hit).toStdString() << " lies over "
                                         << Describe(widget).toStdString();
  QWindow* window = top->windowHandle();
  QWheelEvent wheel(QPointF(window->mapFromGlobal(global)), QPointF(global), QPoint(), QPoint(0, 120 * notches),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  // Marked as the platform's (sendEvent would clear the mark): Qt passes on only such a wheel.
  QSpontaneKeyEvent::setSpontaneous(&wheel);
  QCoreApplication::instance()->notify(window, &wheel);
  return ::testing::AssertionSuccess();
}

// The window that gets the next key: an open popup menu's, else the focus widget's.
inline QWindow* KeyWindow()
{
  if (QWidget* popup = QApplication::activePopupWidget())
    return popup->windowHandle();
  QWidget* focus = QApplication::focusWidget();
  return focus ? focus->window()->windowHandle() : nullptr;
}

// Presses and releases a key in `window`, its modifier keys pressed before it and released after
// it, as QTest does; but each event goes only to a window that still exists. A key that closes
// the window (Ctrl+W, Escape) deletes it while the events after it are delivered, and QTest
// would send the modifiers' releases to the window it was given all the same.
inline void ClickKeyIn(QWindow* window, Qt::Key key, Qt::KeyboardModifiers modifiers, bool asAKeyboard = false)
{
  const QPointer<QWindow> target(window);
  const auto send = [&](bool press, int code, Qt::KeyboardModifiers held, const QString& text) {
    if (!target)
      return false;
    QTest::simulateEvent(target.data(), press, code, held, text, false);
    return true;
  };
  static const std::pair<Qt::KeyboardModifier, Qt::Key> kModifierKeys[] = {
      {Qt::ShiftModifier, Qt::Key_Shift},
      {Qt::ControlModifier, Qt::Key_Control},
      {Qt::AltModifier, Qt::Key_Alt},
      {Qt::MetaModifier, Qt::Key_Meta},
  };
  char ascii = QTest::keyToAscii(key);
  // A keyboard gives a letter typed with Ctrl the control character as its text (QTest the letter).
  if (asAKeyboard && (modifiers & Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
    ascii = static_cast<char>(key - Qt::Key_A + 1);
  const QString text = ascii ? QString(QChar::fromLatin1(ascii)) : QString();
  Qt::KeyboardModifiers held;
  for (const auto& [modifier, modifierKey] : kModifierKeys) {
    if (!(modifiers & modifier))
      continue;
    if (!send(true, modifierKey, held, QString()))
      return;
    held |= modifier;
  }
  if (!send(true, key, modifiers, text) || !send(false, key, modifiers, text))
    return;
  for (auto it = std::rbegin(kModifierKeys); it != std::rend(kModifierKeys); ++it) {
    if (!(modifiers & it->first))
      continue;
    if (!send(false, it->second, held, QString()))
      return;
    held &= ~it->first;
  }
}

// One key, pressed and released, to whatever has the focus.
inline ::testing::AssertionResult Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
  QWindow* window = KeyWindow();
  if (!window)
    return ::testing::AssertionFailure() << "nothing has the keyboard focus";
  ClickKeyIn(window, key, modifiers);
  return ::testing::AssertionSuccess();
}

// The same, with the text a keyboard gives the key (a control character for Ctrl and a letter),
// which a control searching its items by the typed text takes as no letter.
inline ::testing::AssertionResult Type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
  QWindow* window = KeyWindow();
  if (!window)
    return ::testing::AssertionFailure() << "nothing has the keyboard focus";
  ClickKeyIn(window, key, modifiers, true);
  return ::testing::AssertionSuccess();
}

// A key held down (`QTest::Press`) or let go (`QTest::Release`), to whatever has the focus.
inline ::testing::AssertionResult KeyAction(QTest::KeyAction action, Qt::Key key,
                                            Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
  QWindow* window = KeyWindow();
  if (!window)
    return ::testing::AssertionFailure() << "nothing has the keyboard focus";
  QTest::keyEvent(action, window, key, modifiers);
  return ::testing::AssertionSuccess();
}

// A key pressed while a modifier key is held down (Alt+F as a chord), each to whatever has the
// focus at the time, or to the active window when nothing in it has the focus.
inline ::testing::AssertionResult Chord(Qt::Key modifierKey, Qt::KeyboardModifier modifier, Qt::Key key)
{
  const auto target = [] {
    QWindow* window = KeyWindow();
    if (!window && QApplication::activeWindow())
      window = QApplication::activeWindow()->windowHandle();
    return window;
  };
  QWindow* window = target();
  if (!window)
    return ::testing::AssertionFailure() << "no window takes the keys";
  QTest::keyEvent(QTest::Press, window, modifierKey, modifier);
  if ((window = target()))
    ClickKeyIn(window, key, modifier);
  if ((window = target()))
    QTest::keyEvent(QTest::Release, window, modifierKey, Qt::NoModifier);
  return ::testing::AssertionSuccess();
}

// One key to a window the user made active, as the keyboard gives it: Qt hands it to the
// window's focus widget, or to the window itself when nothing in it has the focus.
inline ::testing::AssertionResult PressIn(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
  if (!window || !window->isVisible())
    return ::testing::AssertionFailure() << "no shown window to type into";
  if (auto activated = ActivateWindowOf(window); !activated)
    return activated;
  ClickKeyIn(window->window()->windowHandle(), key, modifiers);
  return ::testing::AssertionSuccess();
}

// Text typed key by key, each to whatever has the focus at the time.
inline ::testing::AssertionResult Type(const QString& text)
{
  for (const QChar c : text) {
    QWindow* window = KeyWindow();
    if (!window)
      return ::testing::AssertionFailure() << "nothing has the keyboard focus";
    if (c.unicode() >= 0x20 && c.unicode() < 0x7F)
      QTest::keyClick(window, static_cast<char>(c.unicode()));
    else
      QTest::sendKeyEvent(QTest::Click, window, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
  return ::testing::AssertionSuccess();
}

// Presses Tab (Shift+Tab backwards) until the focus is in `target`; fails when the focus comes
// round without reaching it.
inline ::testing::AssertionResult TabTo(const QWidget* target, bool backwards = false, int limit = 300)
{
  if (!target)
    return ::testing::AssertionFailure() << "no widget to tab to";
  const QWidget* first = QApplication::focusWidget();
  for (int i = 0; i < limit; ++i) {
    if (IsFocusIn(target))
      return ::testing::AssertionSuccess();
    if (auto pressed = Press(backwards ? Qt::Key_Backtab : Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
        !pressed)
      return pressed;
    if (QApplication::focusWidget() == first && !IsFocusIn(target))
      return ::testing::AssertionFailure() << "Tab goes round without reaching " << Describe(target).toStdString();
  }
  return ::testing::AssertionFailure() << "Tab does not reach " << Describe(target).toStdString();
}

// Clicks into a field, selects what it holds, types `text` and presses `end` (Return by
// default; Qt::Key_unknown presses nothing).
inline ::testing::AssertionResult Retype(QWidget* field, const QString& text, Qt::Key end = Qt::Key_Return)
{
  if (auto clicked = Click(field); !clicked)
    return clicked;
  if (!IsFocusIn(field))
    return ::testing::AssertionFailure() << "a click does not give " << Describe(field).toStdString()
                                         << " the focus; " << Describe(QApplication::focusWidget()).toStdString()
                                         << " has it";
  if (auto selected = Press(Qt::Key_A, Qt::ControlModifier); !selected)
    return selected;
  if (auto typed = Type(text); !typed)
    return typed;
  return end == Qt::Key_unknown ? ::testing::AssertionSuccess() : Press(end);
}

} // namespace VelUI::QtTests::User
