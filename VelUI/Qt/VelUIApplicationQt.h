#pragma once
// The application's Qt half: the QApplication, its main loop, posted events, the quit protocol
// (only the toolkit's quit ends the loop), the timers of VelSys on the loop, files named on the
// command line; and the half of nested application-modal loops.
#include "VelUI/Core/VelUIApplicationImp.h"
#include "VelUI/Core/VelUIApplicationModalLoop.h"
#include "VelSys/FileSpec.h"
#include <QObject>
#include <QStringList>
#include <memory>
#include <vector>

class QApplication;
class QEventLoop;
class QSocketNotifier;
class QTimer;

namespace VelUI {

class VelUIApplicationImpQt : public QObject, public VelUIApplicationImp {

public:
  // Makes the QApplication unless one exists (a host or a test made it), and drives the
  // VelSys timers from its loop.
  explicit VelUIApplicationImpQt(VelUIApplication& application);
  ~VelUIApplicationImpQt() override;

  // The command line for the QApplication this half makes; both must outlive it. Without it
  // the QApplication gets the program name only.
  static void SetCommandLine(int& argc, char** argv);
  // The arguments whose files are opened after start-up; by default the QApplication's.
  static void SetArguments(const QStringList& arguments);
  // The files among arguments: every argument after the first that is not an option ("-..."),
  // and every one after "--", made absolute.
  static std::vector<VelSys::FileSpec> FilesFromArguments(const QStringList& arguments);

  void SetMainWindow(VelUIWindow* window) override;
  void SetText(const Uni16String& text) override;
  // Registers the data-type convertors, reports the application's activation ('acta', 'daca')
  // and starts listening for quit requests of the session, the platform and SIGTERM, each of
  // which goes to DoQuit outside modal mode; starts the key log when VEL_KEY_LOG names a file.
  void Initialize() override;
  // Runs QApplication::exec; the first run posts the command line's files as one open-files
  // event. A quit asked for before the loop runs ends it at once.
  void StartMainEventloop() override;
  void QuitMainEventloop() override;
  void Finalize() override;
  void PostEvent(VelUIEvent* record) override;
  void DeliverPendingEvents() override;
  bool IsMouseButtonDown() const override;
  // Asks the desktop for attention to the application's windows.
  void HighlightIcon(bool highlight) override;
  // Linux has no application icon to draw over: the call changes nothing.
  void OverlayIcon(VelUIDrawingImage* image, VelSys::TemplatePoint<int> location) override;

  // The quit request of the session, the platform or SIGTERM: DoQuit. During a modal mode it
  // goes to the modal quit handler (VelUIQuitRequest.h) when one is installed; otherwise the
  // popups and modal windows up are answered as by Cancel first, and DoQuit follows.
  static void RequestQuit();

  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void RescheduleTimers();
  void RunTimers(bool idle);
  void InstallTerminationHandler();
  void RemoveTerminationHandler();

  std::unique_ptr<QApplication> mOwnedApplication;
  QTimer* mTimer = nullptr; // child
  bool mQuitRequested = false;
  bool mFilesPosted = false;
  bool mInitialized = false;
  QSocketNotifier* mTerminationNotifier = nullptr; // child
  class Scheduler;
};

// One nested event loop per modal window; the window is application-modal while it runs.
class VelUIApplicationModalLoopImpQt : public VelUIApplicationModalLoopImp {
public:
  VelUIApplicationModalLoopImpQt();
  ~VelUIApplicationModalLoopImpQt() override;

  // Returns at once for a window without a Qt widget and for a window whose loop runs already.
  void StartModalLoop(VelUIWindow* window) override;
  // Nothing unless this loop runs, or is about to: a window answered while its loop waits for
  // the window to show never starts the loop.
  void QuitModalLoop(VelUIWindow* window) override;
  bool IsRunning() const { return mRunning; }

private:
  bool mRunning = false;
  // Set while the loop waits for its window to show; the second once it was asked to quit then.
  bool mStarting = false;
  bool mQuitWhileStarting = false;
  QEventLoop* mLoop = nullptr;
  // False once this half is gone: a window answered inside its loop may be deleted there, and
  // this half with it, before the loop returns.
  std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

// The assertion window: "Continue" answers false, "Ignore Always" sets the flag and answers
// false, "Debug" answers true. Main thread; the modal hook answers it in tests.
bool ShowAssertWindowQt(const char* text, const char* detail, int line, const char* file, bool* ignoreAlways);

} // namespace VelUI
