#pragma once
// Shared set-up of the Qt layer's tests: one QApplication for the whole run, the Qt factory as
// the default one, an application object, and waiting on the loop.
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUIImpFactory.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Qt/VelUIDefaultImpFactory.h"
#include "VelUI/Qt/VelUIQtSupport.h"
#include "VelUI/Qt/VelUIWindowQt.h"
#include "VelUI/Qt/Tests/QtUserInput.h"
#include "VelSys/Broadcaster.h"
#include <QAbstractEventDispatcher>
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace VelUI::QtTests {

// Qt keeps its own settings (the file dialog's columns and folders) in the user's
// configuration: a run reads and writes a folder of its own instead, so that no run sees what
// an earlier one left.
inline void UseOwnConfigurationFolder()
{
  static std::string folder;
  static const bool made = [] {
    folder = (std::filesystem::temp_directory_path() / "velui-qt-config-XXXXXX").string();
    if (!::mkdtemp(folder.data()))
      return false;
    ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    // Registered once the folder's name is made, so it runs before the name is destroyed.
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    });
    return true;
  }();
  (void)made;
}

inline QApplication& EnsureQApplication()
{
  UseOwnConfigurationFolder();
  static int argc = 1;
  static char name[] = "VelUIQtTests";
  static char* argv[] = {name, nullptr};
  static QApplication* application = new QApplication(argc, argv); // lives for the whole run
  return *application;
}

// Runs a loop that waits for events, as the application's does, until `done` answers true or
// the time runs out; answers `done()`. The limit only ends a test that would hang: a test that
// must show that something does not happen uses DeliverPostedEvents.
inline bool WaitUntil(const std::function<bool()>& done, int milliseconds = kHangGuardMilliseconds)
{
  if (done())
    return true;
  QEventLoop loop;
  QElapsedTimer clock;
  clock.start();
  const auto check = [&] {
    if (done() || clock.elapsed() >= milliseconds)
      loop.quit();
  };
  // Asked after each turn of the loop, before it sleeps, so that a condition met by the events
  // just delivered ends the wait at once; the timer asks too, for what another thread changes.
  QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop, check);
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, check);
  poll.start(2);
  loop.exec();
  return done();
}

inline void TurnLoop(int milliseconds = 20)
{
  WaitUntil([] { return false; }, milliseconds);
}

// Runs the loop until everything posted before the call has been delivered: a marker posted now
// comes after it. Shows that something posted did not happen, with no fixed wait; the limit only
// ends a test that would hang.
inline bool DeliverPostedEvents(int milliseconds = kHangGuardMilliseconds)
{
  auto delivered = std::make_shared<bool>(false);
  QMetaObject::invokeMethod(QCoreApplication::instance(), [delivered] { *delivered = true; }, Qt::QueuedConnection);
  return WaitUntil([delivered] { return *delivered; }, milliseconds);
}

// Keeps a picture as <name>.png for people to look at, only on request: in the folder that the
// environment variable VEL_TEST_PICTURES names (a relative name from the test's working folder,
// which is its build folder). A test never writes anywhere else.
inline void KeepPicture(const QImage& picture, const QString& name)
{
  const char* folder = std::getenv("VEL_TEST_PICTURES");
  if (folder == nullptr || *folder == '\0')
    return;
  const QDir pictures(QString::fromLocal8Bit(folder));
  ASSERT_TRUE(QDir().mkpath(pictures.path())) << folder;
  EXPECT_TRUE(picture.save(pictures.filePath(name + QStringLiteral(".png")))) << name.toStdString();
}

// Each test gets the Qt factory and a fresh application object.
// The application is made but not run: its document and window parts join the command chain only
// in RunPre, so a test whose keys must reach a window's panes through the chain calls it.
class QtFixture : public ::testing::Test {
protected:
  void SetUp() override
  {
    EnsureQApplication();
    VelUIImpFactory::SetDefaultFactoryMaker(&VelUIDefaultImpFactory::Make);
    factory = VelUIDefaultImpFactory::Make();
    VelUIImpFactory::SetInstance(factory.get());
    application = MakeApplication();
    application->Initialize();
  }
  void TearDown() override
  {
    SetModalHook(nullptr);
    application->Finalize();
    application.reset();
    DeliverPostedEvents();
    VelUIImpFactory::SetInstance(nullptr);
    factory.reset();
  }
  virtual std::unique_ptr<VelUIApplication> MakeApplication() { return std::make_unique<VelUIApplication>(); }

  std::unique_ptr<VelUIImpFactory> factory;
  std::unique_ptr<VelUIApplication> application;
};

// One window of the toolkit, linked into the command chain as the running loop has it, so that
// keys reach its panes through the chain.
class QtWindowFixture : public QtFixture {
protected:
  void SetUp() override
  {
    QtFixture::SetUp();
    application->RunPre();
  }
  void TearDown() override
  {
    delete window;
    window = nullptr;
    application->RunPost();
    QtFixture::TearDown();
  }
  // The window, placed at `bounds`; its panes go into `root`.
  void MakeWindow(unsigned int layer, unsigned int id, const VelUIWindow::Rectangle& bounds)
  {
    window = new VelUIWindow(layer, id, nullptr);
    GetWindowImpQt(window)->SetWindowRectangle(bounds);
    root = window->GetWindowPane();
  }
  // Shows the window and makes it the active one, as a click on it does.
  void ShowWindow()
  {
    window->Show(nullptr);
    ASSERT_TRUE(User::ActivateWindowOf(GetWindowImpQt(window)->GetWidget()));
    ASSERT_TRUE(WaitUntil([&] { return application->GetActiveWindow() == window; }));
  }

  VelUIWindow* window = nullptr;
  VelUIPane* root = nullptr;
};

// Answers the next question box (QMessageBox) with a key, as the operator gives it. The question
// runs its own loop inside whatever raised it, so the key comes from a timer polling that loop.
// Keeps what the question offered; a question the key leaves up is rejected (no loop is left
// waiting for a person) and named in `fault`.
class KeyForNextQuestion {
public:
  explicit KeyForNextQuestion(QKeyCombination key)
  {
    QObject::connect(&poll_, &QTimer::timeout, [this, key] {
      auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!question || !question->isVisible())
        return;
      poll_.stop();
      asked = true;
      for (QAbstractButton* button : question->buttons())
        answers << button->text();
      answers.sort();
      byDefault = question->defaultButton() ? question->defaultButton()->text() : QString();
      byEscape = question->escapeButton() ? question->escapeButton()->text() : QString();
      if (auto activated = User::ActivateWindowOf(question); !activated)
        fault = activated.message();
      else if (auto pressed = User::Press(key.key(), key.keyboardModifiers()); !pressed)
        fault = pressed.message();
      const QPointer<QMessageBox> up(question);
      if (!WaitUntil([&] { return !up || !up->isVisible(); })) {
        fault += "the key left the question up";
        up->reject();
      }
    });
    poll_.start(5);
  }

  // Once the key answered it and no question is up any more.
  bool Answered() const { return asked && !qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }

  bool asked = false;
  QStringList answers; // the buttons' texts, sorted
  QString byDefault, byEscape;
  std::string fault;

private:
  QTimer poll_;
};

// Records the messages a broadcaster sends.
class MessageLog : public VelSys::Listener {
public:
  bool ListenToMessageSelf(const VelSys::Broadcaster*, unsigned long message, VelSys::BroadcastParameter*) override
  {
    messages.push_back(static_cast<unsigned int>(message));
    return true;
  }
  std::vector<unsigned int> messages;
};

} // namespace VelUI::QtTests
