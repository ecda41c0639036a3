#include "QtTestSupport.h"
#include "VelUI/Core/VelUIApplicationImp.h"
#include "VelUI/Core/VelUIApplicationModalLoop.h"
#include "VelUI/Core/VelUIEvent.h"
#include "VelUI/Core/VelUIPlatform.h"
#include "VelUI/Core/VelUIQuitRequest.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Qt/VelUIApplicationQt.h"
#include "VelUI/Qt/VelUIWindowQt.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Timer.h"
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <csignal>
#include <thread>

namespace VelUI::QtTests {
namespace {

using VelSys::FourCC;

// Counts the quit requests it hears and answers as told.
class QuitCountingApplication : public VelUIApplication {
public:
  int quitRequests = 0;
  bool allowQuit = true;
  std::vector<std::vector<VelSys::FileSpec>> openedFiles;

protected:
  bool DoQuitSelf() override
  {
    ++quitRequests;
    return allowQuit;
  }
  bool ReceiveDroppedFilesSelf(const std::vector<VelSys::FileSpec>& files) override
  {
    openedFiles.push_back(files);
    return true;
  }
};

class ApplicationQtTest : public QtFixture {
protected:
  std::unique_ptr<VelUIApplication> MakeApplication() override { return std::make_unique<QuitCountingApplication>(); }
  QuitCountingApplication& App() { return static_cast<QuitCountingApplication&>(*application); }
  // Runs the toolkit's loop; the loop must end by itself within the time.
  void RunWithin(int milliseconds)
  {
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
      ADD_FAILURE() << "the loop did not end";
      QCoreApplication::exit(1);
    });
    guard.start(milliseconds);
    application->Run();
  }
};

TEST_F(ApplicationQtTest, TheQtFactoryMakesTheApplicationHalf)
{
  EXPECT_NE(dynamic_cast<VelUIApplicationImpQt*>(application->GetImp()), nullptr);
  EXPECT_TRUE(IsMainEventQueue());
  bool onWorker = true;
  std::thread([&] { onWorker = IsMainEventQueue(); }).join();
  EXPECT_FALSE(onWorker);
  EXPECT_FALSE(QApplication::quitOnLastWindowClosed());
}

TEST_F(ApplicationQtTest, EventsPostedFromAWorkerRunOnTheMainThreadInOrder)
{
  constexpr int kCount = 200;
  std::vector<int> order;
  bool allOnMainThread = true;
  const QThread* mainThread = QCoreApplication::instance()->thread();
  std::thread worker([&] {
    for (int i = 0; i < kCount; ++i) {
      application->PostEvent(new VelUIEvent(FourCC("test")), [&, i](VelUIEvent&) {
        order.push_back(i);
        allOnMainThread = allOnMainThread && QThread::currentThread() == mainThread;
      });
    }
  });
  worker.join();
  EXPECT_TRUE(order.empty()) << "nothing runs before the loop turns";
  ASSERT_TRUE(WaitUntil([&] { return static_cast<int>(order.size()) == kCount; }));
  EXPECT_TRUE(allOnMainThread);
  for (int i = 0; i < kCount; ++i)
    ASSERT_EQ(order[static_cast<std::size_t>(i)], i);
  EXPECT_EQ(application->GetNrPendingEvents(), 0u);
}

TEST_F(ApplicationQtTest, ADeliveryOfAnEventDrainedAtTheEndOfTheLoopIsIgnored)
{
  int lateRuns = 0;
  int quitterRuns = 0;
  QTimer::singleShot(0, [&] {
    application->PostEvent(new VelUIEvent(FourCC("quit")), [&](VelUIEvent&) {
      ++quitterRuns;
      // Posted after the quit: the end of the run drains it before its delivery comes.
      application->PostEvent(new VelUIEvent(FourCC("late")), [&](VelUIEvent&) { ++lateRuns; });
      application->DoQuit();
    });
  });
  RunWithin(3000);
  EXPECT_EQ(quitterRuns, 1);
  EXPECT_EQ(lateRuns, 1);
  ASSERT_TRUE(DeliverPostedEvents()); // the queued delivery of the drained record arrives
  EXPECT_EQ(lateRuns, 1);
  // A record the application never posted is not touched.
  VelUIEvent stranger(FourCC("xxxx"));
  application->GetImp()->PostEvent(&stranger);
  ASSERT_TRUE(DeliverPostedEvents());
  EXPECT_FALSE(stranger.IsHandled());
}

TEST_F(ApplicationQtTest, OnlyTheToolkitsQuitEndsTheLoopAndPlatformRequestsGoToDoQuit)
{
  App().allowQuit = false;
  int afterPlatformQuit = 0;
  QTimer::singleShot(0, [&] {
    QCoreApplication::quit(); // the platform's request: refused by the application
    QTimer::singleShot(20, [&] {
      ++afterPlatformQuit;
      App().allowQuit = true;
      ::raise(SIGTERM); // the session's or the system's request
    });
  });
  RunWithin(3000);
  EXPECT_EQ(afterPlatformQuit, 1) << "the refused quit must leave the loop running";
  EXPECT_EQ(App().quitRequests, 2);
}

// A quit request that comes during a modal mode waits for its end, and then quits.
TEST_F(ApplicationQtTest, AQuitRequestDuringAModalModeQuitsOnceItEnds)
{
  application->StartModalMode();
  VelUIApplicationImpQt::RequestQuit();
  ASSERT_TRUE(DeliverPostedEvents());
  EXPECT_EQ(App().quitRequests, 0);
  App().allowQuit = false;
  application->EndModalMode();
  EXPECT_TRUE(WaitUntil([&] { return App().quitRequests == 1; }));
  VelUIApplicationImpQt::RequestQuit();
  EXPECT_EQ(App().quitRequests, 2);
}

// SIGTERM under modal windows answers them from the top as the operator's Cancel does (an open
// list of a combo box first), and then quits.
TEST_F(ApplicationQtTest, SigtermAnswersTheModalWindowsAsByCancelAndThenQuits)
{
  App().allowQuit = false;
  QMessageBox question;
  question.setText(QStringLiteral("Save the changes?"));
  question.addButton(QMessageBox::Save);
  QAbstractButton* cancel = question.addButton(QMessageBox::Cancel);
  int over = -1;
  bool listOpened = false;
  QTimer::singleShot(0, [&] {
    QDialog dialog;
    auto* combo = new QComboBox(&dialog);
    combo->addItems({"one", "two"});
    QTimer::singleShot(0, [&, combo] {
      combo->showPopup();
      listOpened = WaitUntil([] { return QApplication::activePopupWidget() != nullptr; });
      ::raise(SIGTERM);
    });
    over = dialog.exec();
  });
  question.exec();
  EXPECT_TRUE(listOpened);
  EXPECT_EQ(over, QDialog::Rejected);
  EXPECT_EQ(question.clickedButton(), cancel);
  EXPECT_TRUE(WaitUntil([&] { return App().quitRequests == 1; }));
}

// A task running under a modal window of its own may take a quit request (SIGTERM among them):
// it stops and quits itself. Without it the request waits for the modal mode's end.
TEST_F(ApplicationQtTest, AQuitRequestDuringAModalModeGoesToTheTaskThatTookIt)
{
  int taken = 0;
  application->StartModalMode();
  EXPECT_FALSE(SetModalQuitHandler([&] { ++taken; }));
  ::raise(SIGTERM);
  EXPECT_TRUE(WaitUntil([&] { return taken == 1; }));
  VelUIApplicationImpQt::RequestQuit();
  EXPECT_EQ(taken, 2);
  EXPECT_EQ(App().quitRequests, 0);
  EXPECT_TRUE(SetModalQuitHandler({}));
  VelUIApplicationImpQt::RequestQuit();
  EXPECT_EQ(taken, 2);
  App().allowQuit = false;
  application->EndModalMode();
  EXPECT_TRUE(WaitUntil([&] { return App().quitRequests == 1; }));
}

TEST_F(ApplicationQtTest, TheApplicationHearsWhenItBecomesActiveAndWhenItResigns)
{
  auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  emit gui->applicationStateChanged(Qt::ApplicationActive);
  EXPECT_TRUE(application->IsApplicationActive());
  emit gui->applicationStateChanged(Qt::ApplicationInactive);
  EXPECT_FALSE(application->IsApplicationActive());
  // A hidden or suspended application is not active either.
  emit gui->applicationStateChanged(Qt::ApplicationActive);
  emit gui->applicationStateChanged(Qt::ApplicationHidden);
  EXPECT_FALSE(application->IsApplicationActive());
}

TEST_F(ApplicationQtTest, FilesOnTheCommandLineArriveAsOneOpenFilesEvent)
{
  const QStringList arguments{"program", "-style", "first.pal", "--smoke", "/tmp/second.pal", "--", "-third.pal"};
  const std::vector<VelSys::FileSpec> files = VelUIApplicationImpQt::FilesFromArguments(arguments);
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(files[0].GetPath(), QDir::current().absoluteFilePath("first.pal").toStdString());
  EXPECT_EQ(files[1].GetPath(), "/tmp/second.pal");
  EXPECT_EQ(files[2].GetPath(), QDir::current().absoluteFilePath("-third.pal").toStdString());

  // A fresh application half posts them once its loop runs.
  application.reset();
  VelUIApplicationImpQt::SetArguments({"program", "/tmp/a.pal", "/tmp/b.pal"});
  application = MakeApplication();
  application->Initialize();
  QTimer::singleShot(50, [&] { application->DoQuit(); });
  RunWithin(3000);
  VelUIApplicationImpQt::SetArguments({"program"});
  ASSERT_EQ(App().openedFiles.size(), 1u);
  ASSERT_EQ(App().openedFiles[0].size(), 2u);
  EXPECT_EQ(App().openedFiles[0][0].GetPath(), "/tmp/a.pal");
  EXPECT_EQ(App().openedFiles[0][1].GetPath(), "/tmp/b.pal");
}

TEST_F(ApplicationQtTest, TheVelSysTimersRunOnTheLoopAndIdleOnesWhenItWaits)
{
  int plainTicks = 0;
  int idleTicks = 0;
  VelSys::Timer plain(0.01);
  plain.SetTask([&] { ++plainTicks; });
  VelSys::Timer idle(0.01);
  idle.SetExecuteOnlyWhenIdle(true);
  idle.SetTask([&] { ++idleTicks; });
  plain.Start();
  idle.Start();
  EXPECT_TRUE(WaitUntil([&] { return plainTicks >= 3 && idleTicks >= 3; }));
  plain.Stop();
  idle.Stop();
}

TEST_F(ApplicationQtTest, AModalLoopRunsUntilQuitWithTheWindowApplicationModal)
{
  auto* window = new VelUIWindow(0x308, FourCC("modl"), nullptr);
  VelUIApplicationModalLoop loop(window);
  ASSERT_NE(dynamic_cast<VelUIApplicationModalLoopImpQt*>(loop.GetImp()), nullptr);
  bool modalWhileRunning = false;
  bool hookSawWindow = false;
  SetModalHook([&](QWidget* modal) {
    hookSawWindow = modal == GetWindowImpQt(window)->GetWidget();
    modalWhileRunning = QApplication::activeModalWidget() == modal && modal->isVisible();
    // A second start for the same window returns at once instead of nesting.
    VelUIApplicationModalLoop again(window);
    again.StartModalLoop();
    loop.QuitModalLoop();
  });
  loop.StartModalLoop();
  EXPECT_TRUE(hookSawWindow);
  EXPECT_TRUE(modalWhileRunning);
  EXPECT_FALSE(static_cast<VelUIApplicationModalLoopImpQt*>(loop.GetImp())->IsRunning());
  loop.QuitModalLoop(); // nothing runs: nothing happens
  delete window;
}

TEST_F(ApplicationQtTest, AModalLoopDeletedFromInsideItsRunReturnsWithoutTouchingIt)
{
  // An application-modal alert answered in its loop deletes itself, and its loop, there.
  auto* window = new VelUIWindow(0x308, FourCC("modl"), nullptr);
  auto* loop = new VelUIApplicationModalLoop(window);
  SetModalHook([&](QWidget*) {
    loop->QuitModalLoop();
    delete loop;
  });
  loop->StartModalLoop();
  delete window;
}

TEST_F(ApplicationQtTest, AWindowAnsweredWhileItsLoopWaitsForItToShowStaysClosedAndNoLoopRuns)
{
  // A window already shown waits until it is on the screen before it turns modal; a timer that
  // closes it meanwhile (a click under load, the end of a timeout) ends its modal run there.
  auto* window = new VelUIWindow(0x302, FourCC("modl"), nullptr);
  window->Show(nullptr);
  QWidget* widget = GetWindowImpQt(window)->GetWidget();
  ASSERT_TRUE(widget->isVisible());
  ASSERT_FALSE(widget->windowHandle()->isExposed()) << "the wait must run for this case";
  VelUIApplicationModalLoop loop(window);
  bool quitDuringWait = false;
  QTimer::singleShot(0, widget, [&] {
    quitDuringWait = !static_cast<VelUIApplicationModalLoopImpQt*>(loop.GetImp())->IsRunning();
    widget->hide();
    loop.QuitModalLoop();
  });
  bool stuck = false;
  QTimer::singleShot(3000, widget, [&] {
    stuck = true;
    loop.QuitModalLoop();
  });
  loop.StartModalLoop();
  EXPECT_TRUE(quitDuringWait);
  EXPECT_FALSE(stuck) << "the loop ran after the window was answered";
  EXPECT_FALSE(widget->isVisible());
  EXPECT_NE(widget->windowModality(), Qt::ApplicationModal);
  delete window;
}

struct AssertCase {
  const char* button;
  bool answer;
  bool ignoreAlways;
};

class AssertWindowTest : public QtFixture, public ::testing::WithParamInterface<AssertCase> {};

TEST_P(AssertWindowTest, AnswersAsTheButtonChosen)
{
  QString shownText;
  QString shownDetail;
  SetModalHook([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    shownText = box->text();
    shownDetail = box->informativeText();
    for (QAbstractButton* button : box->buttons()) {
      if (button->text().remove(QLatin1Char('&')) == QLatin1String(GetParam().button))
        button->click();
    }
  });
  bool ignoreAlways = false;
  const bool answer = ShowAssertWindow("x > 0", "x was -1", 42, "Pane.cpp", &ignoreAlways);
  EXPECT_EQ(answer, GetParam().answer);
  EXPECT_EQ(ignoreAlways, GetParam().ignoreAlways);
  EXPECT_EQ(shownText, "ASSERT: x > 0");
  EXPECT_EQ(shownDetail, "x was -1\nIn file Pane.cpp at line 42");
}

INSTANTIATE_TEST_SUITE_P(Buttons, AssertWindowTest,
                         ::testing::Values(AssertCase{"Continue", false, false}, AssertCase{"Ignore Always", false, true},
                                           AssertCase{"Debug", true, false}));

} // namespace
} // namespace VelUI::QtTests
