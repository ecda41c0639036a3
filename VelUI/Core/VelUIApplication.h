#pragma once
// The one application object of the process: the root of the command chain, with the document
// and window parts of the chain below it; the owner of the platform half and of the events
// posted to the main thread; the receiver of activation, focus and raw input.
#include "VelUI/Core/VelUICommander.h"
#include "VelUI/Core/VelUIInputParameters.h"
#include "VelUI/Core/VelUISubChainCommander.h"
#include "VelSys/Broadcaster.h"
#include "VelSys/FileSpec.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Geometry.h"
#include "VelSys/Uni16String.h"
#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

namespace VelSys {
class PreferencesGroup;
}

namespace VelUI {

class VelUIApplicationImp;
class VelUIDocument;
class VelUIDrawingImage;
class VelUIEvent;
class VelUIPane;
class VelUIPostEvent;
class VelUIWindow;

class VelUIApplication : public VelSys::Listener, public VelUICommander {
public:
  using EventHandler = std::function<void(VelUIEvent&)>;

  // Makes the platform half through the implementation factory; becomes gApplication.
  VelUIApplication();
  // Drops the events still pending, undelivered.
  ~VelUIApplication() override;

  static VelUIApplication* getGlobalApplicationHandle();

  // The application listens to nothing of its own: every message is taken and ignored.
  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

  VelUIApplicationImp* GetImp() const { return mImp.get(); }
  VelUIWindow* GetActiveWindow() const { return mActiveWindow; }
  VelUIPane* GetFocusedPane() const { return mFocusedPane; }
  // Commits the focused pane's pending edit before a command acts on what it edits; false when
  // the field refused its text, and the command must not go on.
  bool CommitFocusedEdit();
  // The presses of keys and mouse buttons the platform delivered so far, counted as each comes:
  // what happens while one press is handled sees one count (a click's release is part of its
  // press), so a window can tell whether two things came of the same press.
  void CountUserPress() { ++mUserPresses; }
  unsigned long GetUserPressCount() const { return mUserPresses; }
  // The platform calls this for each key or mouse button the operator presses or lets go of
  // (`release`), each turn of the wheel and each drop, before the event is handled. A control
  // that tells no model may have changed a value by it: once the events waiting then have run,
  // the listeners of GetOperatorInputBroadcaster hear kOperatorInputMessage, once for a burst.
  void NoteOperatorInput(bool release);
  const VelSys::Broadcaster& GetOperatorInputBroadcaster() const { return mOperatorInput; }
  // Between a mouse button's press and its release: what the press changes must not move what
  // lies under the pointer before the release (a dialog growing under its OK button).
  bool IsMouseButtonDown() const;
  // The operator's actions begun so far (a release only ends the press's): whoever compares two
  // counts knows whether the operator began anything in between.
  unsigned long GetOperatorInputCount() const { return mOperatorInputs; }
  VelUICommander* GetDocumentCommandersSubChain() { return &mDocumentCommanders; }
  VelUICommander* GetWindowCommandersSubChain() { return &mWindowCommanders; }

  bool IsRunning() const { return mRunState == kRunning; }
  bool IsQuitting() const { return mRunState == kQuitting; }
  bool IsInsideRun() const { return mInsideRun; }
  bool IsInitialized() const { return mInitialized; }
  bool IsApplicationActive() const { return mApplicationActive; }
  // Any thread: whether an application exists and its main loop takes posted events, that is,
  // it runs and is not quitting.
  static bool IsMainLoopRunning();

  void SetMainWindow(VelUIWindow* window);
  void SetText(const Uni16String& text);
  // Asks for attention through the icon, only while the application is not active.
  void HighlightApplicationIcon(bool highlight);
  bool IsApplicationIconHighlighted() const { return mIconHighlighted; }
  void OverlayApplicationIcon(VelUIDrawingImage* image, VelSys::TemplatePoint<int> location);

  // Life cycle: Initialize (optional), Run, and after it Finalize. A host that runs its own loop
  // calls RunPre, runs it, then RunPost.
  void Initialize();
  void Run();
  void RunPre();
  void RunPost();
  void Finalize();
  // Stops the main loop when DoQuitSelf agrees; the platform's quit comes here.
  bool DoQuit();
  VelUIDocument* MakeNewDocument();

  // Any thread: takes the event and has `handler` called with it on the main thread, after the
  // events posted before it. An empty handler is reported at delivery (std::bad_function_call).
  void PostEvent(VelUIEvent* event, const EventHandler& handler);
  // Main thread: delivers one posted record; false when it is not pending (delivered already,
  // or never posted), in which case it is not touched.
  bool HandlePostEvent(VelUIEvent* record);
  // Main thread: calls the handler at once, then deletes the event. An empty handler throws
  // std::bad_function_call before the event is touched; it stays with the caller.
  void SendEvent(VelUIEvent* event, const EventHandler& handler);
  // Posted records not yet delivered.
  std::size_t GetNrPendingEvents() const;
  // Main thread: lets the loop deliver the events that wait now (keys, clicks, paints, timers,
  // posted events, a quit request) and returns: long work on the main thread calls it between
  // slices so that windows stay painted and answer. The caller guards its own work against
  // being run again from inside.
  void DeliverPendingEvents();

  void HandleEvent(VelUIEvent& event) override;
  // Tracks the space bar outside text input, then passes the event along the chain.
  void RouteEvent(VelUIEvent& event) override;
  void ActivatingApplication();
  void DeactivatingApplication();

  // Raw input from the platform, main thread.
  bool OnRawKeyDown(const KeyboardActionParameters& parameters);
  bool OnRawKeyUp(const KeyboardActionParameters& parameters);
  bool OnRawKeyModifiersChanged(unsigned int modifiers);
  bool OnUnicodeTextInput(const UnicodeTextInputParameters& parameters);
  bool OnMouseMoved(const TrackMouseActionParameters& parameters);
  bool OnMouseDragged(const TrackMouseActionParameters& parameters);
  bool OnMouseButtonUp(const MouseButtonActionParameters& parameters);

  // Called whenever the chain or a link's text input mode changes: the application is in text
  // input mode while some active link of the chain is, and tells its half on every call.
  void SyncTextInputMode();
  bool IsTextInputActive() const { return mTextInputMode; }
  // Sets the default cursor; the argument is not used.
  void SetCursor(unsigned int modifiers);
  unsigned int GetDefaultCursor() const { return mDefaultCursor; }
  void SetDefaultCursor(unsigned int cursor) { mDefaultCursor = cursor; }

  // The modifier bits last reported; bit 31 while the space bar is held outside text input.
  static unsigned int sKeyModifiers;
  // The pane and window that last heard the mouse enter.
  static VelUIPane* sPreviousPaneUnderMouse;
  static VelUIWindow* sPreviousWindowUnderMouse;
  // Whether panes ask their halves to redraw; windows switch it off while they only move.
  static bool sDoInvalidate;

protected:
  virtual bool ReceiveDroppedFilesSelf(const std::vector<VelSys::FileSpec>& files);
  virtual void RunPreSelf();
  virtual void RunPostSelf();
  virtual bool DoQuitSelf();
  virtual void ActivatingApplicationSelf();
  virtual void DeactivatingApplicationSelf();
  bool HandleRawKeyDownSelf(const KeyboardActionParameters& parameters) override;
  bool ExecuteMenuItemSelf(VelUIMenuItem& item) override;
  bool UpdateMenuItemSelf(VelUIMenuItem& item) override;
  void StartModalModeSelf() override;
  void EndModalModeSelf() override;
  VelUIWindow* DoShowModalWindowSelf(VelUIModalizerObject* modal) override;
  void DoCloseModalWindowSelf(VelUIModalizerObject* modal) override;
  virtual VelUIDocument* MakeNewDocumentSelf();

private:
  enum RunState { kNotRunning = 0, kRunning = 1, kQuitting = 2 };

  void InitializeOnce();
  void SetRunState(RunState state);
  void DeleteAllWindows();
  void ShowNewWindowOf(VelUIDocument* document);
  void TrackMouse(const TrackMouseActionParameters& parameters, bool dragging);
  void NotifyPaneUnderMouse();

  std::atomic<int> mRunState{kNotRunning};
  bool mInitialized = false;
  bool mInitializedByRun = false;
  bool mInsideRun = false;
  bool mApplicationActive = false;
  VelUISubChainCommander mDocumentCommanders;
  VelUISubChainCommander mWindowCommanders;
  bool mIconHighlighted = false;
  unsigned int mDefaultCursor = 1;
  bool mTextInputMode = false;
  std::list<VelUIPostEvent*> mPendingEvents; // owned
  VelUIWindow* mActiveWindow = nullptr;
  VelUIPane* mFocusedPane = nullptr;
  unsigned long mUserPresses = 0;
  unsigned long mOperatorInputs = 0;
  bool mOperatorInputPosted = false;
  VelSys::Broadcaster mOperatorInput;
  std::unique_ptr<VelUIApplicationImp> mImp;
  mutable std::mutex mPendingLock;
};

// The application object, or null outside its lifetime.
extern VelUIApplication* gApplication;

// Sent by the application's operator-input broadcaster once the operator's input was handled.
inline constexpr unsigned long kOperatorInputMessage = VelSys::FourCC("oinp");

// The toolkit's group of the user settings ("VelUIPreferences"); null without user settings.
std::shared_ptr<VelSys::PreferencesGroup> GetVelUISettingsBaseGroup();

// Routes the event as if the window were active: along the chain for the active or front
// normal window, else up from the window's default focused pane to its document, the window
// and the application.
void RouteEventForWindow(VelUIEvent& event, VelUIWindow& window);

// Mouse trackers; nothing fills the list, so the windows that ask it find none.
class VelUIMouseTracker {
public:
  virtual ~VelUIMouseTracker();
  void Activate() {}
  void Deactivate() {}
  void DoTrack(const TrackMouseActionParameters& parameters) { DoTrackSelf(parameters); }
  virtual void DoTrackSelf(const TrackMouseActionParameters&) {}

  static std::vector<VelUIMouseTracker*> sTrackers;
};
// The tracker at the index, or null past the end.
VelUIMouseTracker* VelUIGetMouseTracker(unsigned int index);

} // namespace VelUI
