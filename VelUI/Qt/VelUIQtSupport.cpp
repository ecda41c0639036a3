/*
 * Helpers shared by the Qt halves: they convert text, rectangles and modifier keys between the two
 * sides, answer which modal window is in charge, and count repeated clicks. Text meant for display
 * goes through ToShownText, which masks passwords in URLs, while ToQString converts it unchanged.
 * The modal queries look at Qt's active modal widget or go through the top-level windows, counting
 * a window as modal when it is visible and its modality is set. The modal hook is one shared slot,
 * and click history lives in each ClickCounter.
 */
#include "VelUI/Qt/VelUIQtSupport.h"
#include "VelSys/UrlMasking.h"
#include "VelUI/Qt/VelUIKeyLogQt.h"
#include <QApplication>
#include <QDateTime>
#include <QMouseEvent>
#include <QMenuBar>
#include <QTextDocument>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace VelUI {

QString ToQString(const Uni16String& text)
{
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

QString ToShownText(const Uni16String& text)
{
  return ToQString(VelSys::MaskUrlPassword(text));
}

QString ToShownText(const QString& text)
{
  // Text without "://" is returned as it is, which spares the round trip through UTF-8.
  if (!text.contains(QStringLiteral("://")))
    return text;
  return QString::fromStdString(VelSys::MaskUrlPassword(text.toStdString()));
}

QString ToToolTip(const Uni16String& text)
{
  const QString plain = ToShownText(text);
  // Escaped and laid out as Qt lays out a plain tooltip: spaces and line breaks kept, no wrapping.
  return Qt::mightBeRichText(plain) ? QStringLiteral("<p style=\"white-space:pre\">%1</p>").arg(plain.toHtmlEscaped())
                                    : plain;
}

// Marks the first letter or digit not yet in `used` and adds it there in lower case, so that texts
// sharing one `used` get different keys. With "c" used, "Copy" becomes "C&opy" and `used` becomes
// "co". A literal ampersand is doubled so that Qt shows it: "R&D" with nothing used gives "&R&&D".
// When no character is free the text gets no mark.
QString TextWithMnemonic(const QString& text, QString& used)
{
  QString out;
  bool marked = false;
  for (const QChar c : text) {
    if (c == QLatin1Char('&')) {
      out += QStringLiteral("&&");
      continue;
    }
    if (!marked && c.isLetterOrNumber() && !used.contains(c.toLower())) {
      used += c.toLower();
      out += QLatin1Char('&');
      marked = true;
    }
    out += c;
  }
  return out;
}

Uni16String ToUni16String(const QString& text)
{
  return Uni16String(reinterpret_cast<const Uni16Char*>(text.utf16()), static_cast<std::size_t>(text.size()));
}

QRect ToQRect(const VelSys::TemplateRectangle<int>& rectangle)
{
  // A right or bottom edge before its opposite gives size 0, not a negative one: top 10, left 20,
  // bottom 5, right 80 becomes x 20, y 10, width 60, height 0.
  return QRect(rectangle.left, rectangle.top, std::max(rectangle.right, rectangle.left) - rectangle.left,
               std::max(rectangle.bottom, rectangle.top) - rectangle.top);
}

VelSys::TemplateRectangle<int> ToRectangle(const QRect& rectangle)
{
  // Added up from the sizes because QRect's own bottom() and right() lie one short of the edge: x
  // 20, y 10, width 60, height 30 gives top 10, left 20, bottom 40, right 80.
  return {rectangle.top(), rectangle.left(), rectangle.top() + rectangle.height(),
          rectangle.left() + rectangle.width()};
}

// The bits add up, so Control with Shift gives 0x300. On macOS Qt reports the Command key as
// ControlModifier and the Control key as MetaModifier.
unsigned int ToModifierBits(Qt::KeyboardModifiers modifiers)
{
  unsigned int bits = 0;
  if (modifiers & Qt::ControlModifier)
    bits |= 0x100;
  if (modifiers & Qt::ShiftModifier)
    bits |= 0x200;
  if (modifiers & Qt::AltModifier)
    bits |= 0x800;
  if (modifiers & Qt::MetaModifier)
    bits |= 0x1000;
  return bits;
}

namespace {
ModalHook& Hook()
{
  // Built on first use, so it is ready even for a caller that runs during static initialisation.
  static ModalHook hook;
  return hook;
}
} // namespace

void SetModalHook(ModalHook hook) { Hook() = std::move(hook); }

void RunModalHook(QWidget* modal)
{
  if (!Hook() || !modal)
    return;
  // A copy: the hook may replace itself.
  ModalHook hook = Hook();
  hook(modal);
}

// Climbs from popups and tooltips to the window they were opened from, through nested menus too. A
// popup without a parent is returned itself, a case ModalWindowTakingTheKeys checks for.
QWidget* OwnerWindow(QWidget* widget)
{
  QWidget* window = widget ? widget->window() : nullptr;
  while (window && (window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip) &&
         window->parentWidget())
    window = window->parentWidget()->window();
  return window;
}

namespace {

bool IsModal(const QWidget* window) { return window->isVisible() && window->windowModality() != Qt::NonModal; }

// Whether `window` is modal, or blocked by a modal window that shows: an application-modal one
// other than itself, or a window-modal one on it.
bool UnderAModalWindow(QWidget* window)
{
  if (IsModal(window))
    return true;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top == window || !IsModal(top))
      continue;
    if (top->windowModality() == Qt::ApplicationModal)
      return true;
    // Follows the parents across window borders, so a sheet on a dialog that itself belongs to
    // `window` counts as well.
    for (QWidget* parent = top->parentWidget(); parent; parent = parent->parentWidget())
      if (parent->window() == window)
        return true;
  }
  return false;
}

} // namespace

bool AModalWindowShows()
{
  // Qt's answer comes first; the search after it also finds a visible window with modality set
  // that Qt does not name as active.
  if (QApplication::activeModalWidget())
    return true;
  const QWidgetList tops = QApplication::topLevelWidgets();
  return std::any_of(tops.begin(), tops.end(), [](const QWidget* top) { return IsModal(top); });
}

QWidget* TopModalWindow()
{
  if (QWidget* modal = QApplication::activeModalWidget())
    return modal;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->isVisible() && top->windowModality() != Qt::NonModal)
      return top;
  return nullptr;
}

QWidget* ModalWindowTakingTheKeys()
{
  if (!AModalWindowShows())
    return nullptr;
  // An open popup takes the keys before the active window does. The active modal widget is the
  // last resort, for when the application has no active window.
  QWidget* target = QApplication::activePopupWidget();
  if (!target)
    target = QApplication::activeWindow();
  if (!target)
    target = QApplication::activeModalWidget();
  QWidget* window = OwnerWindow(target);
  if (!window)
    return nullptr;
  // A popup opened from nothing (a pane's menu run at a point) while a modal window shows
  // belongs to that modal window's turn.
  if ((window->windowType() == Qt::Popup) && !window->parentWidget())
    return window;
  // Null when the keys go to a window that no modal window blocks, for example one beside a window
  // with a sheet.
  return UnderAModalWindow(window) ? window : nullptr;
}

QWidget* UnansweredApplicationModalWindow()
{
  const auto unanswered = [](QWidget* window) {
    // A modal window that contains a menu bar is passed over.
    return window && IsModal(window) && window->windowModality() == Qt::ApplicationModal &&
           !window->findChild<QMenuBar*>();
  };
  if (QWidget* top = QApplication::activeModalWidget(); unanswered(top))
    return top;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (unanswered(window))
      return window;
  return nullptr;
}

QWidget* SheetOn(QWidget* window)
{
  // Unlike UnderAModalWindow, this looks just at the window holding the sheet's direct parent, so
  // a sheet on a sheet is not found from the bottom window.
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top != window && IsModal(top) && top->windowModality() == Qt::WindowModal && top->parentWidget() &&
        top->parentWidget()->window() == window)
      return top;
  return nullptr;
}

void BringModalWindowToFront(QWidget* modal)
{
  if (!modal || !modal->isVisible())
    return;
  // The owner is raised first; raised afterwards it could cover its own sheet.
  if (modal->windowModality() == Qt::WindowModal && modal->parentWidget())
    modal->parentWidget()->window()->raise();
  modal->raise();
  modal->activateWindow();
}

// Answers 1 for a single press, 2 for a double click, 3 for a triple one and so on. Each press is
// compared with the one just before it, not with the first of the series.
unsigned int ClickCounter::Press(const QMouseEvent& event)
{
  const qint64 handled = QDateTime::currentMSecsSinceEpoch();
  const auto made = static_cast<qint64>(event.timestamp());
  const QPoint position = event.position().toPoint();
  const auto within = [](qint64 since) { return since >= 0 && since <= QApplication::doubleClickInterval(); };
  // Either clock may join two presses. With an interval of 400 ms, presses made 250 ms apart still
  // count as a double click when a busy program handles them 900 ms apart. A negative difference
  // never joins, and mHandled below 0 means there was no earlier press. The button must be the
  // same and the pointer nearly still.
  const bool again = mHandled >= 0 && (within(made - mMade) || within(handled - mHandled)) &&
                     event.button() == mButton &&
                     (position - mPosition).manhattanLength() <= QApplication::startDragDistance();
  mCount = again ? mCount + 1 : 1;
  // Logged before the fields below are overwritten, since the differences need the previous press;
  // -1 stands for no previous one.
  VelUIKeyLogQt::NoteClick(event, mCount, mHandled >= 0 ? made - mMade : -1, mHandled >= 0 ? handled - mHandled : -1);
  mHandled = handled;
  mMade = made;
  mPosition = position;
  mButton = event.button();
  return mCount;
}

} // namespace VelUI
