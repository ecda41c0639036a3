#include "VelUI/Qt/VelUIKeyLogQt.h"
#include "VelUI/Qt/VelUIQtSupport.h"
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPointer>
#include <QShortcutEvent>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <ctime>
#include <utility>

namespace VelUI {

namespace {

QPointer<VelUIKeyLogQt> sLog;

double MonotonicSeconds()
{
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Text as one quoted word: control characters and quotes escaped.
QByteArray Quoted(const QString& text)
{
  QByteArray quoted = "\"";
  for (const QChar c : text) {
    if (c.unicode() < 0x20 || c == u'"' || c == u'\\' || c.unicode() == 0x7F)
      quoted += QByteArray("\\x") + QByteArray::number(c.unicode(), 16).rightJustified(2, '0');
    else
      quoted += QString(c).toUtf8();
  }
  return quoted + "\"";
}

QByteArray ModifierNames(Qt::KeyboardModifiers modifiers)
{
  QByteArray names;
  for (const auto& [modifier, name] : {std::pair{Qt::ControlModifier, "Ctrl"}, std::pair{Qt::ShiftModifier, "Shift"},
                                       std::pair{Qt::AltModifier, "Alt"}, std::pair{Qt::MetaModifier, "Meta"},
                                       std::pair{Qt::KeypadModifier, "Keypad"}})
    if (modifiers & modifier)
      names += (names.isEmpty() ? "" : "+") + QByteArray(name);
  return names.isEmpty() ? QByteArray("none") : names;
}

QByteArray KeyName(int key)
{
  if (key == 0 || key == Qt::Key_unknown)
    return "unknown";
  const QString name = QKeySequence(QKeyCombination(Qt::Key(key))).toString(QKeySequence::PortableText);
  return name.isEmpty() ? "0x" + QByteArray::number(key, 16) : name.toUtf8();
}

QByteArray Describe(const QObject* object)
{
  if (!object)
    return "nothing";
  QByteArray text = object->metaObject()->className();
  if (!object->objectName().isEmpty())
    text += "#" + object->objectName().toUtf8();
  return text;
}

// Whether a key event may type its text into a text field, whichever field: a text of anything
// but control characters, unless Ctrl alone (or with Shift) is held for a shortcut, as Qt's
// fields take it; a formatting character (a joiner, a direction mark) types with Ctrl too. Alt
// and Meta with a letter still type in Qt's fields, as AltGr does. Tab, Return, Escape,
// Backspace and Delete give control characters, and arrows no text.
bool Types(const QKeyEvent& key)
{
  const QString text = key.text();
  const auto any = [&text](auto is) { return std::any_of(text.begin(), text.end(), is); };
  if (any([](QChar c) { return c.category() == QChar::Other_Format; }))
    return true;
  const Qt::KeyboardModifiers held = key.modifiers();
  if (held == Qt::ControlModifier || held == (Qt::ControlModifier | Qt::ShiftModifier))
    return false;
  return any([](QChar c) { return c.category() != QChar::Other_Control; });
}

// One line of the log, with a URL's password in it hidden, as everything the program writes.
void WriteLine(std::FILE* file, const char* format, ...) __attribute__((format(printf, 2, 3)));

void WriteLine(std::FILE* file, const char* format, ...)
{
  std::va_list arguments;
  va_start(arguments, format);
  const QByteArray line = ToShownText(QString::vasprintf(format, arguments)).toUtf8();
  va_end(arguments);
  std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), file);
  std::fflush(file);
}

} // namespace

VelUIKeyLogQt::VelUIKeyLogQt(std::FILE* file) : mFile(file) {}

VelUIKeyLogQt::~VelUIKeyLogQt()
{
  std::fclose(mFile);
}

void VelUIKeyLogQt::StartFromEnvironment()
{
  static bool started = false;
  if (started)
    return;
  started = true;
  const char* path = std::getenv(kVariable);
  if (path && *path && !Start(QString::fromLocal8Bit(path)))
    std::fprintf(stderr, "The key log %s cannot be opened.\n", path);
}

bool VelUIKeyLogQt::Start(const QString& path)
{
  delete sLog.data();
  if (path.isEmpty() || !QCoreApplication::instance())
    return path.isEmpty();
  std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "ae");
  if (!file)
    return false;
  sLog = new VelUIKeyLogQt(file);
  sLog->setParent(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(sLog);
  return true;
}

void VelUIKeyLogQt::NoteClick(const QMouseEvent& press, unsigned int count, qint64 madeGap, qint64 handledGap)
{
  if (!sLog)
    return;
  const QPoint at = press.globalPosition().toPoint();
  const QWidget* under = QApplication::widgetAt(at);
  const QWindow* window = under ? under->window()->windowHandle() : nullptr;
  const QString title = window ? window->title() : QString();
  WriteLine(sLog->mFile, "%s click count=%u button=%d madegap=%lld handledgap=%lld xtime=%llu x=%d y=%d window=%s under=%s\n",
            QByteArray::number(MonotonicSeconds(), 'f', 6).constData(), count, static_cast<int>(press.button()),
            static_cast<long long>(madeGap), static_cast<long long>(handledGap),
            static_cast<unsigned long long>(press.timestamp()), at.x(), at.y(), Quoted(title).constData(),
            Describe(under).constData());
}

bool VelUIKeyLogQt::eventFilter(QObject* watched, QEvent* event)
{
  const QEvent::Type type = event->type();
  const char* kind = type == QEvent::KeyPress           ? "press"
                     : type == QEvent::KeyRelease       ? "release"
                     : type == QEvent::ShortcutOverride ? "override"
                     : type == QEvent::Shortcut         ? "shortcut"
                                                        : nullptr;
  if (!kind)
    return false;
  // The time is written with a point whatever the locale: the log is read by programs.
  const QByteArray now = QByteArray::number(MonotonicSeconds(), 'f', 6);
  QWidget* focus = QApplication::focusWidget();
  if (type == QEvent::Shortcut) {
    // Which command a key sequence fired.
    const auto* shortcut = static_cast<QShortcutEvent*>(event);
    QByteArray target = Describe(watched);
    if (const auto* action = qobject_cast<const QAction*>(watched))
      target += " " + Quoted(action->text());
    WriteLine(mFile, "%s shortcut %s to=%s focus=%s\n", now.constData(),
              shortcut->key().toString(QKeySequence::PortableText).toUtf8().constData(), target.constData(),
              Describe(focus).constData());
    return false;
  }
  // Each key event from the platform reaches its window first, then a widget and its parents:
  // it is written once, at the window.
  const auto* window = qobject_cast<const QWindow*>(watched);
  if (!window)
    return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  // A key that types is hidden wherever the focus is, and so is every later event of the same
  // key until it is let go: its repeats and its release, whatever modifiers are held by then and
  // wherever a click or an alert has taken the keyboard since. A fresh press of a key forgets an
  // earlier one whose release went to no window of ours.
  const auto samePress = [key](const HiddenPress& press) {
    return (press.scanCode != 0 && press.scanCode == key->nativeScanCode()) || press.key == key->key();
  };
  const bool released = type == QEvent::KeyRelease;
  if (!released && !key->isAutoRepeat())
    std::erase_if(mHiddenPresses, samePress);
  const auto pressed = std::find_if(mHiddenPresses.begin(), mHiddenPresses.end(), samePress);
  const bool secret = Types(*key) || pressed != mHiddenPresses.end();
  if (!released && secret && pressed == mHiddenPresses.end())
    mHiddenPresses.push_back({key->nativeScanCode(), key->key()});
  if (released && !key->isAutoRepeat() && pressed != mHiddenPresses.end())
    mHiddenPresses.erase(pressed);
  const QByteArray name = secret ? QByteArray("*") : KeyName(key->key());
  const QByteArray text = secret ? QByteArray("\"*\"") : Quoted(key->text());
  const QByteArray code = secret ? QByteArray("*") : QByteArray::number(key->nativeScanCode());
  WriteLine(mFile, "%s %s key=%s text=%s modifiers=%s state=0x%x code=%s repeat=%d xtime=%llu window=%s focus=%s\n",
            now.constData(), kind, name.constData(), text.constData(), ModifierNames(key->modifiers()).constData(),
            key->nativeModifiers(), code.constData(), key->isAutoRepeat() ? 1 : 0,
            static_cast<unsigned long long>(key->timestamp()), Quoted(window->title()).constData(),
            Describe(focus).constData());
  return false;
}

} // namespace VelUI
