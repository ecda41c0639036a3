#include "QtTestSupport.h"
#include "VelUI/Qt/VelUIKeyLogQt.h"
#include "VelUI/Qt/VelUIQtSupport.h"
#include "VelSys/Tests/UrlPasswordSamples.h"
#include <QPushButton>
#include <QRegularExpression>
#include <QFile>
#include <QLineEdit>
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
  ASSERT_TRUE(User::Type(Qt::Key_S, Qt::ControlModifier));
  ASSERT_TRUE(User::Click(secret));
  ASSERT_TRUE(User::Type(QStringLiteral("pw")));
  ASSERT_TRUE(User::Press(Qt::Key_Left));
  ASSERT_TRUE(VelUIKeyLogQt::Start(QString()));
  ASSERT_EQ(secret->text(), QStringLiteral("pw"));

  const QStringList lines = LogLines(path);
  const QString all = lines.join(u'\n');
  // Each press once, at the window, however far the widgets pass it on; with the time, the X
  // state (none offscreen) and the window and focus widget it went to.
  const QStringList a = LinesWith(lines, QStringLiteral(" press key=A text=\"a\" modifiers=none "));
  ASSERT_EQ(a.size(), 1) << all.toStdString();
  EXPECT_TRUE(a[0].contains(QStringLiteral("window=\"Keys\" focus=QLineEdit#plain"))) << a[0].toStdString();
  EXPECT_GT(a[0].section(u' ', 0, 0).toDouble(), 0.0) << a[0].toStdString();
  EXPECT_EQ(LinesWith(lines, QStringLiteral(" release key=B text=\"b\" ")).size(), 1) << all.toStdString();
  // Ctrl+S with its modifier and the control character a keyboard gives it, first as the
  // shortcut override that would have fired a command.
  EXPECT_EQ(LinesWith(lines, QStringLiteral(" override key=S text=\"\\x13\" modifiers=Ctrl ")).size(), 1)
      << all.toStdString();
  EXPECT_EQ(LinesWith(lines, QStringLiteral(" press key=S text=\"\\x13\" modifiers=Ctrl ")).size(), 1)
      << all.toStdString();
  // In the password field only keys without text are named.
  const QStringList inSecret = LinesWith(lines, QStringLiteral("focus=QLineEdit#secret"));
  EXPECT_EQ(LinesWith(inSecret, QStringLiteral(" press key=* text=\"*\" ")).size(), 2) << all.toStdString();
  EXPECT_EQ(LinesWith(inSecret, QStringLiteral(" press key=Left ")).size(), 1) << all.toStdString();
  for (const QString& typed : {QStringLiteral("key=P"), QStringLiteral("key=W"), QStringLiteral("\"p\""),
                               QStringLiteral("\"w\"")})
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
  // A key pressed and released on the button is the button's.
  ASSERT_TRUE(User::Type(QStringLiteral("x")));
  ASSERT_TRUE(VelUIKeyLogQt::Start(QString()));
  ASSERT_EQ(secret->text(), QStringLiteral("q"));

  const QStringList lines = LogLines(path);
  const QString all = lines.join(u'\n');
  // Q and Tab pressed in the field (Tab's text a tab), both let go on the button.
  EXPECT_EQ(LinesWith(lines, QStringLiteral(" press key=* text=\"*\" ")).size(), 2) << all.toStdString();
  const QStringList released = LinesWith(lines, QStringLiteral(" release key=* text=\"*\" "));
  ASSERT_EQ(released.size(), 2) << all.toStdString();
  for (const QString& line : released)
    EXPECT_TRUE(line.contains(QStringLiteral("focus=QPushButton"))) << line.toStdString();
  EXPECT_FALSE(all.contains(QStringLiteral("key=Q"))) << all.toStdString();
  EXPECT_FALSE(all.contains(QStringLiteral("\"q\""))) << all.toStdString();
  EXPECT_EQ(LinesWith(lines, QStringLiteral(" release key=X text=\"x\" ")).size(), 1) << all.toStdString();
}

// URLs over every kind of user name and password typed into a plain field: once the field holds
// "://", each key is written as "*", so only the keys of "smb:/" are in the log. The window's
// title, a URL with its password, is written masked.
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
  for (const QString& line : lines) {
    const QRegularExpressionMatch match = typed.match(line);
    if (!match.hasMatch())
      continue;
    const QString text = match.captured(1);
    EXPECT_TRUE(QStringList({"\"\"", "\"*\"", "\"s\"", "\"m\"", "\"b\"", "\":\"", "\"/\"", "\"\\x01\"", "\"\\x08\"", "\"\\x13\""})
                    .contains(text))
        << line.toStdString();
  }
  EXPECT_TRUE(all.contains(QStringLiteral("window=\"smb://John Smith:***@"))) << all.toStdString();
  EXPECT_EQ(LinesWith(lines, QStringLiteral(" press key=S text=\"\\x13\" modifiers=Ctrl ")).size(), 1);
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
