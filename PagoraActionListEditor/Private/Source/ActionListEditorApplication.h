#pragma once
// The program's application object: start-up, About and Preferences, debug and message
// alerts, files opened from the desktop, and its side of the quit protocol with the editor
// windows.
#include "VelUI/Core/VelUIApplication.h"

#include <memory>
#include <set>

namespace VelSys {
class Timer;
}
class MessageAlerts;
namespace VelUI {
class VelUIMenuBar;
class VelUIWindow;
}

class ActionListEditorApplication : public VelUI::VelUIApplication {
public:
  ActionListEditorApplication();
  ~ActionListEditorApplication() override;

  // The process's application object, or null before it is made.
  static ActionListEditorApplication* Instance();

  // Clears the pending quit (the operator cancelled a save).
  void CancelQuit();
  // Posts the quit again when one is pending.
  void ResendQuitIfNeeded();
  bool IsQuitPending() const { return mQuitPending; }
  // True once start-up has opened its windows (and put the preferences in front when it asks
  // for a server).
  bool HasStarted() const { return mStarted; }
  // An editor window has closed: when it was the last one shown, the program ends, as Linux
  // programs do (no menu bar stays behind to quit from). Not while a quit closes the windows.
  void EditorWindowClosed(const VelUI::VelUIWindow* window);
  // Hears the outcome of the start-up's server check, and the window list's changes: once
  // start-up is done, the program ends when no window of it is left to see (the preferences of
  // a start whose files did not open, closed).
  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

protected:
  void HandleEvent(VelUI::VelUIEvent& event) override;
  bool ReceiveDroppedFilesSelf(const std::vector<VelSys::FileSpec>& files) override;
  void RunPreSelf() override;
  void RunPostSelf() override;
  bool DoQuitSelf() override;
  bool ExecuteMenuItemSelf(VelUI::VelUIMenuItem& item) override;
  bool UpdateMenuItemSelf(VelUI::VelUIMenuItem& item) override;
  // A start-up that waited for a modal window (an alert about a file named) finishes now.
  void EndModalModeSelf() override;

private:
  // Once the start-up's files are handled: an untitled editor window when none were named, the
  // end when none of them opened and no window shows, and the preferences in front when they
  // ask for a server.
  void FinishStartUp();
  // Once the start-up's windows show, when the loop has nothing else to do: what the first list
  // opened needs of every kind.
  void PrepareKindsWhenIdle();
  // The preferences on the server tab: at once, or in front once start-up is done.
  void AskForServer();
  // After a change of the settings: they are written once the event that changed them is handled.
  void SaveSettingsSoon();
  // After a window went or hid: on the next turn of the loop, when no window shows (and no modal
  // window is up), the program quits.
  void QuitSoonWithoutWindows();

  bool mQuitPending = false;
  bool mFilesReceived = false;
  bool mAskForServer = false; // start-up found no connected server
  bool mAwaitStartUpCheck = false; // the start-up's server check runs
  bool mStarted = false;
  bool mSettingsSavePosted = false;
  bool mSettingsChangedSinceStart = false; // unsaved changes made after the start-up
  bool mStartUpWaits = false; // its end came while a modal window was up
  bool mWindowCheckPosted = false;
  std::unique_ptr<VelUI::VelUIMenuBar> mMenuBar; // the main menu bar built at start-up
  std::unique_ptr<VelSys::Timer> mStartTimer;    // runs once the loop first waits
  std::unique_ptr<VelSys::Timer> mPrepareTimer;  // once the loop waits after the first window shows
  std::unique_ptr<MessageAlerts> mMessageAlerts; // the message sink, from start-up on
  std::set<const VelUI::VelUIWindow*> mClosedEditors; // closed, not deleted yet; compared only
};

// The program's application function: hooks, application object, run, finalise.
void application();
