#include "VelUI/Qt/VelUIApplicationQt.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUIOpenFilesEvent.h"
#include "VelUI/Core/VelUIQuitRequest.h"
#include "VelUI/Qt/VelUIKeyLogQt.h"
#include "VelUI/Qt/VelUIMimeConvertorQt.h"
#include "VelUI/Qt/VelUIQtSupport.h"
#include "VelUI/Qt/VelUIStyleQt.h"
#include "VelUI/Qt/VelUIWindowQt.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Timer.h"
#include <QAbstractEventDispatcher>
#include <QDialog>
#include <QKeyEvent>
#include <QElapsedTimer>
#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <memory>
#include <mutex>
#include <csignal>
#include <fcntl.h>
#include <set>
#include <unistd.h>

namespace VelUI {

using VelSys::FourCC;

namespace {

int* sArgc = nullptr;
char** sArgv = nullptr;
bool sArgumentsSet = false;

QStringList& Arguments()
{
  static QStringList arguments;
  return arguments;
}

// The self-pipe of SIGTERM: the handler only writes a byte.
int sTerminationPipe[2] = {-1, -1};
struct sigaction sFormerTermination {};

void OnTermination(int)
{
  const char byte = 1;
  if (sTerminationPipe[1] >= 0) {
    [[maybe_unused]] const ssize_t written = ::write(sTerminationPipe[1], &byte, 1);
  }
}

// Qt's own messages go to the handler before, a URL's password in them hidden.
QtMessageHandler sFormerMessageHandler = nullptr;

void MaskedMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
  if (sFormerMessageHandler)
    sFormerMessageHandler(type, context, ToShownText(message));
}

} // namespace

// Tells the main loop that the VelSys timers changed; from any thread, at most one wake-up
// waits at a time. It lives as long as the process, so a thread that found it installed may
// still call it after the application half has gone.
class VelUIApplicationImpQt::Scheduler : public VelSys::TimerScheduler {
public:
  static Scheduler& Instance()
  {
    static Scheduler* scheduler = new Scheduler;
    return *scheduler;
  }
  void Attach(VelUIApplicationImpQt* half)
  {
    std::lock_guard<std::mutex> lock(mMutex);
    mHalf = half;
    mPending = false;
  }
  void TimersChanged() override
  {
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mHalf || mPending)
      return;
    mPending = true;
    // Runs on the main thread, and only while the half lives.
    VelUIApplicationImpQt* half = mHalf;
    QMetaObject::invokeMethod(
        half,
        [this, half] {
          {
            std::lock_guard<std::mutex> relock(mMutex);
            mPending = false;
          }
          half->RescheduleTimers();
        },
        Qt::QueuedConnection);
  }

private:
  std::mutex mMutex;
  VelUIApplicationImpQt* mHalf = nullptr;
  bool mPending = false;
};

void VelUIApplicationImpQt::SetCommandLine(int& argc, char** argv)
{
  sArgc = &argc;
  sArgv = argv;
}

void VelUIApplicationImpQt::SetArguments(const QStringList& arguments)
{
  Arguments() = arguments;
  sArgumentsSet = true;
}

std::vector<VelSys::FileSpec> VelUIApplicationImpQt::FilesFromArguments(const QStringList& arguments)
{
  std::vector<VelSys::FileSpec> files;
  bool optionsEnded = false;
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    if (!optionsEnded && argument == QLatin1String("--")) {
      optionsEnded = true;
      continue;
    }
    if (argument.isEmpty() || (!optionsEnded && argument.startsWith(QLatin1Char('-'))))
      continue;
    files.push_back(VelSys::FileSpec(ToUni16String(QFileInfo(argument).absoluteFilePath())));
  }
  return files;
}

VelUIApplicationImpQt::VelUIApplicationImpQt(VelUIApplication& application) : VelUIApplicationImp(application)
{
  if (!QCoreApplication::instance()) {
    static int fallbackArgc = 1;
    static char fallbackName[] = "velui";
    static char* fallbackArgv[] = {fallbackName, nullptr};
    if (sArgc && sArgv)
      mOwnedApplication = std::make_unique<QApplication>(*sArgc, sArgv);
    else
      mOwnedApplication = std::make_unique<QApplication>(fallbackArgc, fallbackArgv);
  }
  // This object lives on the main thread: queued deliveries run there.
  moveToThread(QCoreApplication::instance()->thread());
  QApplication::setQuitOnLastWindowClosed(false);
  VelUIStyleQt::Install();
  // The painter spreads a fill taller than about a hundred lines over the global pool's threads,
  // one started per processor, and the desktop style fills every scroll bar and list header with a
  // gradient: a window's first paint started eight threads for fills of a few hundred pixels, about
  // a fifth of the start-up's processor time. The project itself runs nothing on that pool.
  QThreadPool::globalInstance()->setMaxThreadCount(1);

  mTimer = new QTimer(this);
  mTimer->setSingleShot(true);
  connect(mTimer, &QTimer::timeout, this, [this] { RunTimers(false); });
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(QCoreApplication::instance()->thread()))
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { RunTimers(true); });
  Scheduler::Instance().Attach(this);
  VelSys::TimerQueue::SetScheduler(&Scheduler::Instance());
  RescheduleTimers();
}

VelUIApplicationImpQt::~VelUIApplicationImpQt()
{
  Scheduler::Instance().Attach(nullptr);
  if (VelSys::TimerQueue::GetScheduler() == &Scheduler::Instance())
    VelSys::TimerQueue::SetScheduler(nullptr);
  RemoveTerminationHandler();
  if (QCoreApplication* application = QCoreApplication::instance())
    application->removeEventFilter(this);
  // Deliveries still queued for this object are dropped with it.
  delete mTimer;
  mTimer = nullptr;
  mOwnedApplication.reset();
}

void VelUIApplicationImpQt::RescheduleTimers()
{
  const int64_t wait = VelSys::TimerQueue::MillisecondsUntilNextDue();
  if (wait < 0) {
    mTimer->stop();
    return;
  }
  // A timer that is overdue yet still waits is idle-only: the loop's next wait runs it, and
  // the short interval keeps the loop from spinning meanwhile.
  mTimer->start(static_cast<int>(std::min<int64_t>(std::max<int64_t>(wait, 1), 24 * 3600 * 1000)));
}

void VelUIApplicationImpQt::RunTimers(bool idle)
{
  if (VelSys::TimerQueue::GetNumberOfRunningTimers() == 0)
    return;
  VelSys::TimerQueue::RunDueTimers(idle);
  RescheduleTimers();
}

void VelUIApplicationImpQt::SetMainWindow(VelUIWindow*) {}

// The program's name as people read it: the title of alerts and the end of every window title.
void VelUIApplicationImpQt::SetText(const Uni16String& text)
{
  if (!text.empty())
    QGuiApplication::setApplicationDisplayName(ToQString(text));
}

void VelUIApplicationImpQt::Initialize()
{
  if (mInitialized)
    return;
  mInitialized = true;
  VelUIMimeConvertorManagerQt::Instance().InstallStandardConvertors();
  QCoreApplication::instance()->installEventFilter(this);
  if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    connect(gui, &QGuiApplication::commitDataRequest, this, [](QSessionManager&) { RequestQuit(); });
    connect(gui, &QGuiApplication::applicationStateChanged, this, [](Qt::ApplicationState state) {
      if (!gApplication)
        return;
      const bool active = state == Qt::ApplicationActive;
      if (active == gApplication->IsApplicationActive())
        return;
      VelUIEvent event(active ? FourCC("acta") : FourCC("daca"));
      gApplication->HandleEvent(event);
    });
  }
  InstallTerminationHandler();
  static const bool messagesMasked = [] {
    sFormerMessageHandler = qInstallMessageHandler(MaskedMessage);
    return true;
  }();
  (void)messagesMasked;
  VelUIKeyLogQt::StartFromEnvironment();
}

void VelUIApplicationImpQt::InstallTerminationHandler()
{
  if (sTerminationPipe[0] >= 0 || ::pipe2(sTerminationPipe, O_CLOEXEC | O_NONBLOCK) != 0)
    return;
  mTerminationNotifier = new QSocketNotifier(sTerminationPipe[0], QSocketNotifier::Read, this);
  connect(mTerminationNotifier, &QSocketNotifier::activated, this, [] {
    char buffer[16];
    while (::read(sTerminationPipe[0], buffer, sizeof buffer) > 0) {
    }
    RequestQuit();
  });
  struct sigaction action {};
  action.sa_handler = &OnTermination;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, &sFormerTermination);
}

void VelUIApplicationImpQt::RemoveTerminationHandler()
{
  if (sTerminationPipe[0] < 0)
    return;
  sigaction(SIGTERM, &sFormerTermination, nullptr);
  delete mTerminationNotifier;
  mTerminationNotifier = nullptr;
  ::close(sTerminationPipe[0]);
  ::close(sTerminationPipe[1]);
  sTerminationPipe[0] = sTerminationPipe[1] = -1;
}

namespace {

bool sQuitRequestWaits = false;

// A modal window, a popup or a modal mode is up: the quit waits until they are answered.
bool SomethingModalIsUp()
{
  return QApplication::activePopupWidget() || AModalWindowShows() || (gApplication && gApplication->IsModalModeActive());
}

// Answers the popup or modal window on top as the operator's Cancel does: a popup closes; a
// modal window hears Escape, then, when it is still up, its close box (a dialog of Qt's own is
// rejected), and at last it is hidden.
void CancelTopModalWindow(int& tries, QPointer<QWidget>& last)
{
  if (QWidget* popup = QApplication::activePopupWidget()) {
    popup->close();
    return;
  }
  QWidget* modal = TopModalWindow();
  if (!modal)
    return;
  if (modal != last) {
    last = modal;
    tries = 0;
  }
  ++tries;
  if (tries == 1) {
    QWidget* focus = QApplication::focusWidget();
    QPointer<QWidget> receiver(focus && focus->window() == modal ? focus : modal);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(receiver, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    if (receiver)
      QCoreApplication::sendEvent(receiver, &release);
  } else if (tries == 5) {
    if (auto* dialog = qobject_cast<QDialog*>(modal))
      dialog->reject();
    else
      modal->close();
  } else if (tries == 10) {
    modal->hide();
  }
}

} // namespace

void VelUIApplicationImpQt::RequestQuit()
{
  if (!gApplication || sQuitRequestWaits)
    return;
  if (!SomethingModalIsUp()) {
    gApplication->DoQuit();
    return;
  }
  // A task running under a modal window of its own (a conversion) may take the request: it
  // stops and quits itself.
  if (gApplication->IsModalModeActive() && OfferQuitRequestDuringModalMode())
    return;
  // Otherwise every modal window is answered as by Cancel, from the top, and the quit follows
  // as it does when nothing modal is up. A window nobody answers can not stop the quit.
  sQuitRequestWaits = true;
  auto* step = new QTimer(QCoreApplication::instance());
  auto tries = std::make_shared<int>(0);
  auto last = std::make_shared<QPointer<QWidget>>();
  QObject::connect(step, &QTimer::timeout, step, [step, tries, last] {
    if (!gApplication) {
      sQuitRequestWaits = false;
      step->deleteLater();
      return;
    }
    if (SomethingModalIsUp()) {
      CancelTopModalWindow(*tries, *last);
      return;
    }
    sQuitRequestWaits = false;
    step->deleteLater();
    step->stop();
    gApplication->DoQuit();
  });
  step->start(20);
  CancelTopModalWindow(*tries, *last);
}

bool VelUIApplicationImpQt::eventFilter(QObject* watched, QEvent* event)
{
  // Each press reaches its window once, before any widget of it (and before a click moves the
  // focus).
  const QEvent::Type type = event->type();
  const bool toWindow = qobject_cast<QWindow*>(watched) != nullptr;
  // A key goes to the window the toolkit knows active: one Qt has just activated is told first.
  if (type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride)
    DeliverDueActivation();
  if (gApplication && toWindow && (type == QEvent::KeyPress || type == QEvent::MouseButtonPress))
    gApplication->CountUserPress();
  // Input also counts where it is handed to a widget directly, as the platform marks it
  // (spontaneous): noting it twice costs nothing, missing it would let a pane's posted work
  // take the operator's first click for its own.
  if (gApplication && (toWindow || (event->spontaneous() && watched->isWidgetType()))) {
    if (type == QEvent::KeyRelease || type == QEvent::MouseButtonRelease)
      gApplication->NoteOperatorInput(true);
    else if (type == QEvent::KeyPress || type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
             type == QEvent::Wheel || type == QEvent::Drop)
      gApplication->NoteOperatorInput(false);
  }
  // A platform quit request must not end the loop behind the toolkit's back.
  if (event->type() == QEvent::Quit && watched == QCoreApplication::instance()) {
    RequestQuit();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

void VelUIApplicationImpQt::StartMainEventloop()
{
  if (!mFilesPosted) {
    mFilesPosted = true;
    std::vector<VelSys::FileSpec> files =
        FilesFromArguments(sArgumentsSet ? Arguments() : QCoreApplication::arguments());
    if (!files.empty()) {
      auto shared = std::make_shared<std::vector<VelSys::FileSpec>>(std::move(files));
      QTimer::singleShot(0, this, [shared] {
        if (!gApplication)
          return;
        VelUIOpenFilesEvent event(std::move(*shared));
        gApplication->HandleEvent(event);
      });
    }
  }
  if (mQuitRequested) {
    mQuitRequested = false;
    return;
  }
  QCoreApplication::exec();
  mQuitRequested = false;
}

void VelUIApplicationImpQt::QuitMainEventloop()
{
  mQuitRequested = true;
  QCoreApplication::exit(0);
}

void VelUIApplicationImpQt::Finalize()
{
  RemoveTerminationHandler();
}

void VelUIApplicationImpQt::PostEvent(VelUIEvent* record)
{
  // Only the address travels; HandlePostEvent finds it pending or ignores it.
  QMetaObject::invokeMethod(
      this,
      [record] {
        if (gApplication)
          gApplication->HandlePostEvent(record);
      },
      Qt::QueuedConnection);
}

// Qt counts a button as down from its press's delivery to its release's: at the click a release
// gives, it is up.
bool VelUIApplicationImpQt::IsMouseButtonDown() const { return QGuiApplication::mouseButtons() != Qt::NoButton; }

void VelUIApplicationImpQt::DeliverPendingEvents()
{
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void VelUIApplicationImpQt::HighlightIcon(bool highlight)
{
  if (!highlight)
    return;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->isVisible())
      QApplication::alert(widget);
  }
}

void VelUIApplicationImpQt::OverlayIcon(VelUIDrawingImage*, VelSys::TemplatePoint<int>) {}

// Modal loops --------------------------------------------------------------------------------

namespace {
std::set<const VelUIWindow*>& WindowsInModalLoop()
{
  static std::set<const VelUIWindow*> windows;
  return windows;
}

// Turns the loop until the shown window is on the screen, for a second at most.
void WaitUntilExposed(QWidget& widget)
{
  QPointer<QWidget> guarded(&widget);
  const auto exposed = [&guarded] {
    return !guarded || !guarded->isVisible() || (guarded->windowHandle() && guarded->windowHandle()->isExposed());
  };
  if (exposed())
    return;
  QEventLoop loop;
  QTimer poll;
  QElapsedTimer clock;
  clock.start();
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (exposed() || clock.elapsed() > 1000)
      loop.quit();
  });
  poll.start(5);
  loop.exec(QEventLoop::ExcludeUserInputEvents);
}
} // namespace

VelUIApplicationModalLoopImpQt::VelUIApplicationModalLoopImpQt() = default;

VelUIApplicationModalLoopImpQt::~VelUIApplicationModalLoopImpQt()
{
  *mAlive = false;
  if (mLoop)
    mLoop->exit(0);
}

void VelUIApplicationModalLoopImpQt::StartModalLoop(VelUIWindow* window)
{
  VelUIWindowImpQt* half = GetWindowImpQt(window);
  QWidget* widget = half ? half->GetWidget() : nullptr;
  if (!widget || mRunning || mStarting || WindowsInModalLoop().count(window))
    return;
  // Modality takes effect when the window shows. An application-modal dialog shows modal
  // already; any other window is shown again, once the window manager has shown it: a window
  // hidden before it is mapped may stay unmapped on X11 while it blocks every other window.
  const bool madeModal = widget->windowModality() != Qt::ApplicationModal;
  QPointer<QWidget> guarded(widget);
  const std::shared_ptr<bool> alive = mAlive;
  if (madeModal) {
    if (widget->isVisible()) {
      mStarting = true;
      mQuitWhileStarting = false;
      WaitUntilExposed(*widget);
      if (!*alive)
        return; // the window went meanwhile, and this half with it
      mStarting = false;
      // The window went, or was answered while it waited (a timer, a posted event): it stays
      // closed and no loop runs.
      if (!guarded || mQuitWhileStarting)
        return;
      widget->hide();
    }
    widget->setWindowModality(Qt::ApplicationModal);
  }
  half->Show(nullptr);
  widget->raise();
  widget->activateWindow();

  QEventLoop loop;
  mLoop = &loop;
  mRunning = true;
  WindowsInModalLoop().insert(window);
  QTimer::singleShot(0, &loop, [guarded] {
    // A popup open as the window showed (a menu's item opened it) keeps the widgets from hearing
    // that the window became the platform's active one.
    if (guarded && guarded->isVisible() && !guarded->isActiveWindow()) {
      if (QGuiApplication::focusWindow() == guarded->windowHandle())
        QApplication::setActiveWindow(guarded);
      else
        guarded->activateWindow();
    }
    RunModalHook(guarded.data());
  });
  loop.exec(QEventLoop::DialogExec);
  WindowsInModalLoop().erase(window);
  if (*alive) {
    mLoop = nullptr;
    mRunning = false;
  }
  if (madeModal && guarded && guarded->windowModality() == Qt::ApplicationModal) {
    const bool visible = guarded->isVisible();
    if (visible)
      guarded->hide();
    guarded->setWindowModality(Qt::NonModal);
    if (visible)
      guarded->show();
  }
}

void VelUIApplicationModalLoopImpQt::QuitModalLoop(VelUIWindow*)
{
  if (mStarting) {
    mQuitWhileStarting = true;
    return;
  }
  if (!mRunning || !mLoop)
    return;
  mLoop->exit(100000);
  mRunning = false;
}

// The assertion window -------------------------------------------------------------------------

bool ShowAssertWindowQt(const char* text, const char* detail, int line, const char* file, bool* ignoreAlways)
{
  QMessageBox box;
  box.setIcon(QMessageBox::Critical);
  box.setTextFormat(Qt::PlainText);
  box.setWindowTitle(QGuiApplication::applicationDisplayName());
  box.setText(ToShownText(QStringLiteral("ASSERT: %1").arg(QString::fromUtf8(text ? text : ""))));
  box.setInformativeText(ToShownText(QStringLiteral("%1\nIn file %2 at line %3")
                                         .arg(QString::fromUtf8(detail ? detail : ""), QString::fromUtf8(file ? file : ""))
                                         .arg(line)));
  // The texts come from the program's code and data: shown as they are, never as markup.
  if (auto* informative = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
    informative->setTextFormat(Qt::PlainText);
  // The answers take Alt mnemonics as the toolkit's alerts do.
  QString used;
  QPushButton* continueButton = box.addButton(TextWithMnemonic(QStringLiteral("Continue"), used), QMessageBox::AcceptRole);
  QPushButton* debugButton = box.addButton(TextWithMnemonic(QStringLiteral("Debug"), used), QMessageBox::DestructiveRole);
  QPushButton* ignoreButton =
      box.addButton(TextWithMnemonic(QStringLiteral("Ignore Always"), used), QMessageBox::RejectRole);
  box.setDefaultButton(continueButton);
  box.setEscapeButton(continueButton);
  QTimer::singleShot(0, &box, [&box] { RunModalHook(&box); });
  box.exec();
  if (box.clickedButton() == debugButton)
    return true;
  if (box.clickedButton() == ignoreButton && ignoreAlways)
    *ignoreAlways = true;
  return false;
}

} // namespace VelUI
