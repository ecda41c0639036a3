#include "QtTestSupport.h"
#include "VelUI/Qt/VelUIKeyLogQt.h"
#include "VelUI/Qt/VelUIQtSupport.h"
#include "VelSys/Tests/UrlPasswordSamples.h"
#include <QPushButton>
#include <QRegularExpression>
#include <QFile>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableWidget>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>

namespace VelUI::QtTests {
namespace {

QStringList LogLines(const QString& path)
{
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

QStringList LinesWith(const QStringList& lines, const QString& part)
{
  return lines.filter(part);
}

// A window "Keys" to type into and a log file for its keys.
class KeyLogQt : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(folder.isValid());
    path = folder.filePath(QStringLiteral("keys.log"));
    window.setWindowTitle(QStringLiteral("Keys"));
    layout = new QVBoxLayout(&window);
  }
  void TearDown() override { VelUIKeyLogQt::Start(QString()); }

  QLineEdit* AddField(const char* name, bool password)
  {
    auto* field = new QLineEdit;
    field->setObjectName(QString::fromLatin1(name));
    if (password)
      field->setEchoMode(QLineEdit::Password);
    layout->addWidget(field);
    return field;
  }

  const bool applicationMade = (EnsureQApplication(), true); // before the window
  QTemporaryDir folder;
  QString path;
  QWidget window;
  QVBoxLayout* layout = nullptr;
};

TEST_F(KeyLogQt, WritesEachKeyOnceWithItsModifiersAndNothingTypedIntoAPasswordField)
{
  QLineEdit* plain = AddField("plain", false);
  QLineEdit* secret = AddField("secret", true);
  window.show();
  ASSERT_TRUE(VelUIKeyLogQt::Start(path));

  ASSERT_TRUE(User::Click(plain));
  ASSERT_TRUE(User::Type(QStringLiteral("ab")));
  ASSERT_TRUE(User::Press(Qt::Key_Left));
  ASSERT_TRUE(User::Type(Qt::Key_S, Qt::ControlModifier));
  ASSERT_TRUE(User::Click(secret));
  ASSERT_TRUE(User::Type(QStringLiteral("pw")));
  ASSERT_TRUE(User::Press(Qt::Key_Right));
  ASSERT_TRUE(VelUIKeyLogQt::Start(QString()));
  ASSERT_EQ(secret->text(), QStringLiteral("pw"));

  const QStringList lines = LogLines(path);
  const QString all = lines.join(u'\n');
  // Each press once, at the window, however far the widgets pass it on; with the time, the X
  // state (none offscreen) and the window and focus widget it went to.
  const QStringList left = LinesWith(lines, QStringLiteral(" press key=Left text=\"\" modifiers=none "));
  ASSERT_EQ(left.size(), 1) << all.toStdString();
  EXPECT_TRUE(left[0].contains(QStringLiteral("window=\"Keys\" focus=QLineEdit#plain"))) << left[0].toStdString();
  EXPECT_GT(left[0].section(u' ', 0, 0).toDouble(), 0.0) << left[0].toStdString();
  EXPECT_EQ(LinesWith(lines, QStringLiteral(" release key=Left text=\"\" ")).size(), 1) << all.toStdString();
  // What is typed, into a plain field as into a password field, is written as "*".
  EXPECT_EQ(LinesWith(LinesWith(lines, QStringLiteral(" press key=* text=\"*\" ")), QStringLiteral("#plain")).size(), 2)
      << all.toStdString();
  // Ctrl+S with its modifier and the control character a keyboard gives it, first as the
  // shortcut override that would have fired a command.
  EXPECT_EQ(LinesWith(lines, QStringLiteral(" override key=S text=\"\\x13\" modifiers=Ctrl ")).size(), 1)
      << all.toStdString();
  EXPECT_EQ(LinesWith(lines, QStringLiteral(" press key=S text=\"\\x13\" modifiers=Ctrl ")).size(), 1)
      << all.toStdString();
  // In the password field only keys without text are named.
  const QStringList inSecret = LinesWith(lines, QStringLiteral("focus=QLineEdit#secret"));
  EXPECT_EQ(LinesWith(inSecret, QStringLiteral(" press key=* text=\"*\" ")).size(), 2) << all.toStdString();
  EXPECT_EQ(LinesWith(inSecret, QStringLiteral(" press key=Right ")).size(), 1) << all.toStdString();
  for (const QString& typed : {QStringLiteral("key=A "), QStringLiteral("key=B"), QStringLiteral("key=P"),
                               QStringLiteral("key=W"), QStringLiteral("\"a\""), QStringLiteral("\"b\""),
                               QStringLiteral("\"p\""), QStringLiteral("\"w\"")})
    EXPECT_FALSE(all.contains(typed)) << typed.toStdString() << " is in the log:\n" << all.toStdString();

  // Stopped, it writes nothing more.
  ASSERT_TRUE(User::Click(plain));
  ASSERT_TRUE(User::Type(QStringLiteral("c")));
  EXPECT_EQ(LogLines(path).size(), lines.size());
}

// A key pressed in the password field and let go after Tab took the focus elsewhere is hidden
// at its release too: the release tells the key as well as its press.
TEST_F(KeyLogQt, APasswordKeyReleasedAfterTabIsHidden)
{
  QLineEdit* secret = AddField("secret", true);
  auto* button = new QPushButton(QStringLiteral("OK"));
  button->setFocusPolicy(Qt::StrongFocus);
  layout->addWidget(button);
  window.show();
  ASSERT_TRUE(VelUIKeyLogQt::Start(path));

  ASSERT_TRUE(User::Click(secret));
  ASSERT_TRUE(User::KeyAction(QTest::Press, Qt::Key_Q));
  ASSERT_TRUE(User::Press(Qt::Key_Tab));
  ASSERT_TRUE(WaitUntil([button] { return button->hasFocus(); }));
  ASSERT_TRUE(User::KeyAction(QTest::Release, Qt::Key_Q));
  // A key that types is hidden on the button too.
  ASSERT_TRUE(User::Type(QStringLiteral("x")));
  ASSERT_TRUE(VelUIKeyLogQt::Start(QString()));
  ASSERT_EQ(secret->text(), QStringLiteral("q"));

  const QStringList lines = LogLines(path);
  const QString all = lines.join(u'\n');
  // Q pressed in the field and let go on the button, then X on the button: both hidden. Tab,
  // which types nothing, is named, pressed in the field and let go on the button.
  EXPECT_EQ(LinesWith(LinesWith(lines, QStringLiteral(" press key=* text=\"*\" ")), QStringLiteral("#secret")).size(), 1)
      << all.toStdString();
  const QStringList released = LinesWith(lines, QStringLiteral(" release key=* text=\"*\" "));
  ASSERT_EQ(released.size(), 2) << all.toStdString();
  for (const QString& line : released)
    EXPECT_TRUE(line.contains(QStringLiteral("focus=QPushButton"))) << line.toStdString();
  EXPECT_FALSE(all.contains(QStringLiteral("key=Q"))) << all.toStdString();
  EXPECT_FALSE(all.contains(QStringLiteral("\"q\""))) << all.toStdString();
  EXPECT_FALSE(all.contains(QStringLiteral("key=X"))) << all.toStdString();
  EXPECT_EQ(LinesWith(lines, QStringLiteral(" release key=Tab text=\"\\x09\" ")).size(), 1) << all.toStdString();
}

// URLs over every kind of user name and password typed into a plain field: each key that types
// is written as "*", the scheme's too; only control characters are written as they are. The
// window's title, a URL with its password, is written masked.
TEST_F(KeyLogQt, NothingTypedIntoAFieldThatHoldsAUrlIsWritten)
{
  const std::vector<VelSysTests::UrlSample> samples = VelSysTests::UrlSamples(14);
  window.setWindowTitle(QString::fromStdString(samples[1].url));
  QLineEdit* field = AddField("url", false);
  window.show();
  ASSERT_TRUE(VelUIKeyLogQt::Start(path));
  for (const VelSysTests::UrlSample& sample : samples) {
    ASSERT_TRUE(User::Click(field));
    ASSERT_TRUE(User::Type(Qt::Key_A, Qt::ControlModifier));
    ASSERT_TRUE(User::Press(Qt::Key_Backspace));
    ASSERT_TRUE(User::Type(QString::fromStdString(sample.url)));
  }
  // A shortcut types nothing: it is written as it is, for the session that looks for it.
  ASSERT_TRUE(User::Type(Qt::Key_S, Qt::ControlModifier));
  ASSERT_TRUE(VelUIKeyLogQt::Start(QString()));

  const QStringList lines = LogLines(path);
  const QString all = lines.join(u'\n');
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_FALSE(all.contains(QString::fromUtf8(VelSysTests::kPasswordMarker))) << all.toStdString();
  const QRegularExpression typed(QStringLiteral(" (?:press|release) key=\\S+ text=(\"[^\"]*\") "));
  const QRegularExpression nothingTyped(QStringLiteral("^\"(\\\\x[0-9a-f]{2})*\"$"));
  for (const QString& line : lines) {
    const QRegularExpressionMatch match = typed.match(line);
    if (!match.hasMatch())
      continue;
    const QString text = match.captured(1);
    EXPECT_TRUE(text == QStringLiteral("\"*\"") || nothingTyped.match(text).hasMatch()) << line.toStdString();
  }
  EXPECT_TRUE(all.contains(QStringLiteral("window=\"smb://John Smith:***@"))) << all.toStdString();
  EXPECT_EQ(LinesWith(lines, QStringLiteral(" press key=S text=\"\\x13\" modifiers=Ctrl ")).size(), 1);
}

// The repeats of a key held down past the repeat delay, as the platform sends them: a press and a
// release each, marked as repeats, to whatever has the keyboard at the time.
::testing::AssertionResult Repeat(Qt::Key key, const QString& text, int times,
                                  Qt::KeyboardModifiers held = Qt::NoModifier)
{
  for (int i = 0; i < times; ++i) {
    for (const bool press : {true, false}) {
      QWindow* window = User::KeyWindow();
      if (!window)
        return ::testing::AssertionFailure() << "nothing has the keyboard focus";
      QTest::simulateEvent(window, press, key, held, text, true);
    }
  }
  return ::testing::AssertionSuccess();
}

// URLs, a user and password without a scheme, a URL whose scheme is typed last and plain words,
// typed in turn into a plain field, a server field, a password field, a combo box's field and a
// list's cell; after each, a key held down past the repeat delay while a click takes the keyboard
// to the next field; last, one held while an alert takes the keyboard, and let go with Ctrl held
// there. No line of the log holds a typed character: every key that types is "*", its repeats
// and release too, and only keys that type nothing are named.
TEST_F(KeyLogQt, NoTypedCharacterIsWrittenWhateverTheFieldAndWhereverTheKeyboardGoes)
{
  QLineEdit* plain = AddField("plain", false);
  QLineEdit* server = AddField("server", false);
  QLineEdit* secret = AddField("secret", true);
  auto* combo = new QComboBox;
  combo->setEditable(true);
  layout->addWidget(combo);
  auto* cells = new QTableWidget(4, 1);
  cells->setEditTriggers(QAbstractItemView::AnyKeyPressed);
  layout->addWidget(cells);
  window.resize(400, 500);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  int cell = 0;
  const auto clickInto = [&](QWidget* field) {
    if (field != cells)
      return User::Click(field);
    const QRect place = cells->visualRect(cells->model()->index(cell++ % 4, 0));
    return User::Click(cells->viewport(), place.center());
  };
  struct Typing {
    const char* text;
    const char* schemeLast; // typed after Home, when there is one
  };
  const Typing typings[] = {
    {"smb://op:pw@server/x", nullptr},
    {"user:password@host", nullptr},
    {"user:pw@server/x", "smb://"},
    {"plain words 1.5", nullptr},
  };
  const std::vector<QWidget*> fields = {plain, server, secret, combo, cells};
  ASSERT_TRUE(VelUIKeyLogQt::Start(path));
  for (std::size_t round = 0; round < std::size(typings); ++round) {
    for (std::size_t f = 0; f < fields.size(); ++f) {
      const Typing& typing = typings[(round + f) % std::size(typings)];
      ASSERT_TRUE(clickInto(fields[f]));
      ASSERT_TRUE(User::Type(Qt::Key_A, Qt::ControlModifier));
      ASSERT_TRUE(User::Type(QString::fromLatin1(typing.text)));
      QString expected = QString::fromLatin1(typing.text);
      if (typing.schemeLast) {
        ASSERT_TRUE(User::Press(Qt::Key_Home));
        ASSERT_TRUE(User::Type(QString::fromLatin1(typing.schemeLast)));
        expected.prepend(QString::fromLatin1(typing.schemeLast));
      }
      // Each field's own editor, a list cell's included, took the keys; an editable combo box
      // has the focus itself and passes them to its field.
      QWidget* focus = QApplication::focusWidget();
      const auto* box = qobject_cast<const QComboBox*>(focus);
      const QLineEdit* editor = box ? box->lineEdit() : qobject_cast<const QLineEdit*>(focus);
      ASSERT_TRUE(editor && (fields[f]->isAncestorOf(editor) || fields[f] == editor)) << f;
      EXPECT_EQ(editor->text(), expected) << f;
      // Held in this field, repeated here and, after a click, in the next.
      ASSERT_TRUE(User::KeyAction(QTest::Press, Qt::Key_Q));
      ASSERT_TRUE(Repeat(Qt::Key_Q, QStringLiteral("q"), 2));
      ASSERT_TRUE(clickInto(fields[(f + 1) % fields.size()]));
      ASSERT_TRUE(Repeat(Qt::Key_Q, QStringLiteral("q"), 2));
      ASSERT_TRUE(User::KeyAction(QTest::Release, Qt::Key_Q));
    }
  }
  // An alert takes the keyboard while a key typed in the password field is held; Ctrl is held
  // there before the key is let go, so that its last repeat and its release type nothing.
  ASSERT_TRUE(User::Click(secret));
  ASSERT_TRUE(User::KeyAction(QTest::Press, Qt::Key_Z));
  QMessageBox alert(QMessageBox::Warning, QStringLiteral("Alert"), QStringLiteral("Something"), QMessageBox::Ok, &window);
  alert.show();
  ASSERT_TRUE(User::ActivateWindowOf(&alert));
  ASSERT_TRUE(WaitUntil([&alert] { return alert.isAncestorOf(QApplication::focusWidget()); }));
  ASSERT_TRUE(Repeat(Qt::Key_Z, QStringLiteral("z"), 2));
  ASSERT_TRUE(Repeat(Qt::Key_Z, QStringLiteral("\x1a"), 1, Qt::ControlModifier));
  QTest::simulateEvent(User::KeyWindow(), false, Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a"), false);
  alert.close();
  ASSERT_TRUE(VelUIKeyLogQt::Start(QString()));

  const QStringList lines = LogLines(path);
  const QString all = lines.join(u'\n');
  const QRegularExpression event(
      QStringLiteral("^\\S+ (press|release|override) key=(\\S+) text=\"([^\"]*)\" modifiers=(\\S+) .* code=(\\S+) repeat=(\\d)"));
  const QRegularExpression nothingTyped(QStringLiteral("^(\\*|(\\\\x[0-9a-f]{2})*)$"));
  int hidden = 0, hiddenRepeats = 0;
  for (const QString& line : lines) {
    const QRegularExpressionMatch match = event.match(line);
    if (!match.hasMatch())
      continue;
    const QString key = match.captured(2);
    EXPECT_TRUE(nothingTyped.match(match.captured(3)).hasMatch()) << line.toStdString();
    // A key named is one that types nothing: a key of its own, or a letter with Ctrl.
    if (key == QStringLiteral("*")) {
      EXPECT_EQ(match.captured(3), QStringLiteral("*")) << line.toStdString();
      EXPECT_EQ(match.captured(5), QStringLiteral("*")) << line.toStdString();
      ++hidden;
      hiddenRepeats += match.captured(6) == QStringLiteral("1");
    } else {
      EXPECT_TRUE(key.size() > 1 || match.captured(4).contains(QStringLiteral("Ctrl"))) << line.toStdString();
    }
  }
  EXPECT_FALSE(all.contains(u'@')) << all.toStdString();
  // Z typed in the password field, repeated and let go with Ctrl held in the alert: never named
  // (the repeat's override, press and release, and the release).
  EXPECT_FALSE(all.contains(QStringLiteral(" key=Z "))) << all.toStdString();
  EXPECT_EQ(LinesWith(LinesWith(lines, QStringLiteral(" key=* ")), QStringLiteral("modifiers=Ctrl ")).size(), 4u)
      << all.toStdString();
  // Every character typed, pressed and released, and every repeat.
  EXPECT_GT(hidden, 2 * 20 * 17) << all.toStdString();
  EXPECT_GE(hiddenRepeats, 2 * (20 * 4 + 3)) << all.toStdString();
  EXPECT_EQ(LinesWith(lines, QStringLiteral(" press key=Home ")).size(), 5u) << all.toStdString();
}

// A key is hidden exactly when a field types it, whatever its modifiers: Alt and Meta with a
// letter type (as AltGr does), Ctrl and Ctrl+Shift do not, but for a formatting character.
TEST_F(KeyLogQt, AKeyIsHiddenJustWhenAFieldTypesIt)
{
  QLineEdit* field = AddField("field", false);
  window.show();
  ASSERT_TRUE(User::Click(field));
  struct Case {
    Qt::Key key;
    const char16_t* text;
    Qt::KeyboardModifiers modifiers;
  };
  const Case cases[] = {
    {Qt::Key_A, u"a", Qt::NoModifier},
    {Qt::Key_A, u"a", Qt::AltModifier},
    {Qt::Key_A, u"a", Qt::MetaModifier},
    {Qt::Key_E, u"\u20AC", Qt::ControlModifier | Qt::AltModifier},
    {Qt::Key_A, u"\x01", Qt::ControlModifier},
    {Qt::Key_A, u"a", Qt::ControlModifier},
    {Qt::Key_A, u"A", Qt::ControlModifier | Qt::ShiftModifier},
    {Qt::Key_unknown, u"\u200D", Qt::ControlModifier | Qt::ShiftModifier},
    {Qt::Key_unknown, u"\U0001F600", Qt::NoModifier},
    {Qt::Key_Space, u" ", Qt::NoModifier},
    {Qt::Key_Tab, u"\t", Qt::NoModifier},
    {Qt::Key_Escape, u"\x1b", Qt::NoModifier},
    {Qt::Key_Left, u"", Qt::NoModifier},
  };
  for (const Case& c : cases) {
    const QString text = QString::fromUtf16(c.text);
    field->clear();
    ASSERT_TRUE(User::Click(field));
    ASSERT_TRUE(VelUIKeyLogQt::Start(path));
    for (const bool press : {true, false})
      QTest::simulateEvent(User::KeyWindow(), press, c.key, c.modifiers, text, false);
    ASSERT_TRUE(VelUIKeyLogQt::Start(QString()));
    const QStringList lines = LinesWith(LogLines(path), QStringLiteral(" press "));
    QFile::remove(path);
    ASSERT_EQ(lines.size(), 1) << text.toStdString();
    EXPECT_EQ(lines[0].contains(QStringLiteral(" key=* text=\"*\" ")), !field->text().isEmpty())
        << "typed " << field->text().toStdString() << ": " << lines[0].toStdString();
  }
}

// Each press a pane counts is written with its count and its distance from the press before, by
// the server's stamps and by when each was handled: a driver reads there whether its two clicks
// made a double click.
TEST_F(KeyLogQt, NotesHowEachPressWasCounted)
{
  ASSERT_TRUE(VelUIKeyLogQt::Start(path));
  const struct {
    ulong stamp;
    const char* line; // what the press's line holds
  } presses[] = {
    {1000, " click count=1 button=1 madegap=-1 handledgap=-1 xtime=1000 "},
    {1100, " click count=2 button=1 madegap=100 "}, // within the double-click interval
    {9000, " click count=3 button=1 madegap=7900 "}, // handled at once after the one before
  };
  ClickCounter counter;
  for (const auto& press : presses) {
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    event.setTimestamp(press.stamp);
    counter.Press(event);
  }
  ASSERT_TRUE(VelUIKeyLogQt::Start(QString()));
  const QStringList lines = LogLines(path);
  ASSERT_EQ(lines.size(), 3) << lines.join(u'\n').toStdString();
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(lines[i].contains(QString::fromLatin1(presses[i].line))) << lines[i].toStdString();
  EXPECT_TRUE(lines[1].contains(QRegularExpression(QStringLiteral(" handledgap=\\d+ ")))) << lines[1].toStdString();
}

} // namespace
} // namespace VelUI::QtTests
