#pragma once
// Small conversions and hooks shared by the Qt halves. Only the Qt layer includes this file.
#include "VelSys/Geometry.h"
#include "VelSys/Uni16String.h"
#include <QPoint>
#include <QRect>
#include <QString>
#include <Qt>
#include <functional>

class QMouseEvent;
class QWidget;

namespace VelUI {

QString ToQString(const Uni16String& text);
Uni16String ToUni16String(const QString& text);
// A text as it is shown to a person or written to a log: the password of a URL in it hidden
// (VelSys::MaskUrlPassword). Every text the Qt layer shows passes here on its way out (labels,
// window titles, tooltips, text drawn in list cells and views, the key log), so no caller need
// mask what it makes.
QString ToShownText(const Uni16String& text);
QString ToShownText(const QString& text);
// A tooltip as Qt must be given it to show the text as it is: Qt takes a text that looks like
// markup ("<b>...") for rich text, which would draw a label's tags instead of showing them.
// Shown text, as above.
QString ToToolTip(const Uni16String& text);
// The text with an Alt mnemonic on its first letter or digit that `used` does not hold yet
// (none when every one is taken), which it adds to `used`; other ampersands show as themselves.
QString TextWithMnemonic(const QString& text, QString& used);

// Counts the clicks of presses as the platform counts a double click: a press of the same button
// near the last one, within the double-click interval of it, is its next click. Within by when
// the presses were made (the events' times), so that a double click stays one however long the
// program took to handle its first click; or by when they are handled, for presses handed over in
// quick succession whose times lie further apart.
class ClickCounter {
public:
  // The press's click count: 1, or one more than the last press's.
  unsigned int Press(const QMouseEvent& event);
  unsigned int GetCount() const { return mCount; }
  QPoint GetPosition() const { return mPosition; } // the last press's, in its widget

private:
  qint64 mHandled = -1;
  qint64 mMade = -1;
  QPoint mPosition;
  Qt::MouseButton mButton = Qt::NoButton;
  unsigned int mCount = 0;
};

// Toolkit rectangles are top, left, bottom, right; a negative width or height becomes 0.
QRect ToQRect(const VelSys::TemplateRectangle<int>& rectangle);
VelSys::TemplateRectangle<int> ToRectangle(const QRect& rectangle);

// The toolkit's modifier bits: Command 0x100 (Ctrl), Shift 0x200, Option 0x800 (Alt),
// Control 0x1000 (Meta).
unsigned int ToModifierBits(Qt::KeyboardModifiers modifiers);
// What native controls and pane views pass on.
inline constexpr unsigned int kModifierMask = 0x80001B00u;

// Every modal loop and alert of the Qt layer calls the hook, once it shows, with its top-level
// widget (the alert box, or the window of a modal loop), so that a test can answer it. Null
// removes the hook. Main thread only.
using ModalHook = std::function<void(QWidget* modal)>;
void SetModalHook(ModalHook hook);
// Called by the modal code once the modal widget shows; nothing without a hook.
void RunModalHook(QWidget* modal);

// Modality as keys meet it. The window `widget` is part of: a popup (a combo box's list, a
// field's completion list, a pane's menu, a tooltip) counts as part of the window it opened from;
// a popup opened from nothing is its own window.
QWidget* OwnerWindow(QWidget* widget);
// A modal window shows: application-modal, window-modal (a sheet) or a dialog's own loop.
bool AModalWindowShows();
// The modal window on top: the active modal one, else a sheet that shows; null when none.
QWidget* TopModalWindow();
// The window a key typed now is for (the active popup's owner, else the active window), when
// that window is modal itself or blocked by one; null otherwise. The key belongs to it alone.
QWidget* ModalWindowTakingTheKeys();
// The dialog whose answer every window's commands wait for: an application-modal window that
// shows, the active one first, when it does not carry the main bar itself; null otherwise. A
// sheet holds only the window it is shown on.
QWidget* UnansweredApplicationModalWindow();
// The sheet (a window-modal window) that shows on `window`; null when none.
QWidget* SheetOn(QWidget* window);
// Brings the modal window in front and gives it the keyboard; a sheet with the window it
// belongs to, so that it shows on that window.
void BringModalWindowToFront(QWidget* modal);

} // namespace VelUI
