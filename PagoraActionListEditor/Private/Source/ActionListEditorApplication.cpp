#include "Private/Source/ActionListEditorApplication.h"

#include "Activities/SelectFileActivity.h"
#include "Private/Source/ActionListMenus.h"
#include "Private/Source/MessageAlerts.h"
#include "Private/Source/PreferencesWindow.h"
#include "Private/Source/SplashPicture.h"
#include "Private/Source/ServerControl.h"
#include "Private/Source/SettingsSaving.h"
#include "ProcessorSetupUI/Private/Source/ProcessorSetupModule.h"
#include "ProcessorSetupUI/Private/Source/ProcessorSetupWindow.h"
#include "ProcessorSetupUI/Private/Source/ReadingMessages.h"
#include "PanelKitLib/ActionListEditor.h"
#include "VelGenLib/Units.h"
#include "VelSys/Debug.h"
#include "VelSys/FileIO.h"
#include "VelSys/FileSupport.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Localization.h"
#include "VelSys/Packages.h"
#include "VelSys/Preferences.h"
#include "VelSys/QuantityManager.h"
#include "VelSys/Timer.h"
#include "VelSys/Unit.h"
#include "VelUI/Controls/VelUIAboutWindow.h"
#include "VelUI/Controls/VelUIAlertWindow.h"
#include "VelUI/Controls/VelUIDrawingBase.h"
#include "VelUI/Core/VelUIAssertListener.h"
#include "VelUI/Core/VelUIDesktop.h"
#include "VelUI/Core/VelUIEvent.h"
#include "VelUI/Core/VelUIMenuBar.h"
#include "VelUI/Core/VelUIMenuItem.h"
#include "VelUI/Core/VelUIMimeData.h"
#include "VelUI/Core/VelUIModalizableObject.h"
#include "VelUI/Core/VelUIResourceManager.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Core/VelUIWindowList.h"

#include <boost/assert.hpp>

#include <string>
#include <thread>

using VelSys::FourCC;

namespace {

constexpr const char* kResourceModule = "PagoraActionListEditor";

// Kept for the life of the process once read; an empty text is read again next time.
Uni16String theVersionText;

std::thread::id theMainThread;

void DrawSplashInfo(VelUI::VelUIDrawing& drawing)
{
  if (theVersionText.empty()) {
    const std::vector<VelSys::FileSpec> found = VelSys::Packages::GetInstance().GetResourceSpec("Version.txt", 1);
    if (!found.empty()) {
      VelSys::FileIO file(found.front());
      std::string line;
      if (file.Open(1) && file.Read8BitTextLine(line, 0))
        theVersionText = VelSys::Uni16StringFromUTF8(line);
    }
  }
  drawing.SetFillColor(VelUI::VelUIRGBColor(1.0f, 1.0f, 1.0f), 1.0);
  drawing.ShowTextBox(theVersionText, VelUI::VelUIDrawingBase::RectI(15, 3, 30, 655),
                      VelUI::VelUIDrawingBase::kTextAlignRight, VelUI::VelUIDrawingBase::kTextSizeSmall,
                      VelUI::VelUIDrawingBase::kTextWeightNormal, VelUI::VelUIDrawingBase::kTextTruncateEnd);
}

class AboutWindow : public VelUI::VelUIAboutWindow {
public:
  AboutWindow() : VelUIAboutWindow(0x309, FourCC("ABOU"), nullptr) {}

protected:
  void DrawInfoSelf(VelUI::VelUIDrawing& drawing) const override { DrawSplashInfo(drawing); }
};

class SplashScreenWindow : public VelUI::VelUISplashScreenWindow {
public:
  SplashScreenWindow() : VelUISplashScreenWindow(0) {}

protected:
  void DrawInfoSelf(VelUI::VelUIDrawing& drawing) const override { DrawSplashInfo(drawing); }
};

class DebugAlertWindow : public VelUI::VelUIBlockingAlertWindow {
public:
  DebugAlertWindow() : VelUIBlockingAlertWindow(0x308, FourCC("Debg"), FourCC("Debg"), nullptr) {}
  ~DebugAlertWindow() override = default;
};

VelUI::VelUIDrawingImage* SplashImage()
{
  if (VelUI::VelUIDrawingImage* builtIn = BuiltInSplashImage())
    return builtIn;
  return VelUI::VelUIResourceManager::Instance()->GetImage("Splash", kResourceModule);
}

void ShowDebugAlert(const Uni16String& message)
{
  auto* alert = new DebugAlertWindow;
  // Every message written there reports a failure.
  alert->SetIcon(VelUI::kIconStop);
  alert->SetYesButton(VelSys::Localization::GetString("OK"), true);
  alert->Place(nullptr);
  alert->SetMessage(message);
  VelUI::gApplication->DoShowModalWindow(alert, nullptr);
}

void MyDebugHandler(void*, const char* text)
{
  // Said while a list is read and its window made: the opening's alert says it, before the window.
  if (ReadingMessages::Keep(text ? text : ""))
    return;
  const Uni16String message = VelSys::Uni16StringFromUTF8(text ? text : "");
  VelUI::VelUIApplication* application = VelUI::gApplication;
  const bool canShow = application && application->IsInitialized();
  // Windows are made on the main thread only, and not inside the code that writes the message:
  // that may be a window's close (a file browser's), and an alert's modal loop there would run
  // the delete which that window has posted. So the alert waits for the loop to turn.
  if (canShow && !application->IsQuitting()) {
    application->PostEvent(new VelUI::VelUIEvent(FourCC("Debg")),
                           [message](VelUI::VelUIEvent&) {
                             MessageAlerts::ShowInTurn([message] { ShowDebugAlert(message); });
                           });
    return;
  }
  // Once the main loop has ended nothing delivers posted events: the main thread shows the
  // alert at once. Without an application that can still show windows nobody is asked.
  if (canShow && std::this_thread::get_id() == theMainThread) {
    MessageAlerts::ShowInTurn([message] { ShowDebugAlert(message); });
    return;
  }
  VelSys::WriteToStandardError(text ? text : "");
}

// The application's own unit table; the editor module sets the quantities again with its own.
const VelSys::Unit& ApplicationUnit(int code)
{
  switch (code) {
  case VelGen::kUnitInch: return VelSys::GetInchUnit();
  case VelGen::kUnitCentimetre: return VelSys::GetCentimeterUnit();
  case VelGen::kUnitMil: return VelSys::GetMilUnit();
  case VelGen::kUnitPoint: return VelSys::GetPointUnit();
  default: return VelSys::GetMillimeterUnit();
  }
}

int ApplicationUnitPrecision(const VelSys::Unit& unit)
{
  if (unit == VelSys::GetInchUnit())
    return 4;
  if (unit == VelSys::GetCentimeterUnit())
    return 3;
  if (unit == VelSys::GetMilUnit())
    return 1;
  return 2;
}

// A unit preference that holds no 8-bit string gets the default first.
std::string UnitPreference(VelSys::PreferencesGroup& group, const std::string& key, const char* fallback)
{
  if (group.GetValueType(key) != VelSys::kPrefString)
    group.SetString(key, fallback);
  return group.GetString(key);
}

} // namespace

// Failed Boost assertions are ignored.
namespace boost {
void assertion_failed(char const*, char const*, char const*, long) {}
void assertion_failed_msg(char const*, char const*, char const*, char const*, long) {}
} // namespace boost

ActionListEditorApplication::ActionListEditorApplication()
{
  theMainThread = std::this_thread::get_id();
  VelUI::VelUIDesktop::MakeInstance();
}

ActionListEditorApplication::~ActionListEditorApplication()
{
  VelUI::VelUIWindowList::RemoveListener(this);
  VelSys::Preferences::SetChangeHandler(nullptr);
  // Before the toolkit's application goes: a message sent from now on goes where it went
  // before start-up.
  mMessageAlerts.reset();
  mStartTimer.reset();
  // The bar tells the platform it is no longer the main one before its menus go.
  mMenuBar.reset();
  VelUI::VelUIDesktop::ReleaseInstance();
}

ActionListEditorApplication* ActionListEditorApplication::Instance()
{
  return dynamic_cast<ActionListEditorApplication*>(VelUI::VelUIApplication::getGlobalApplicationHandle());
}

void ActionListEditorApplication::CancelQuit() { mQuitPending = false; }

void ActionListEditorApplication::ResendQuitIfNeeded()
{
  if (!mQuitPending)
    return;
  PostEvent(new VelUI::VelUIEvent(FourCC("Quit")), [](VelUI::VelUIEvent&) {
    if (VelUI::gApplication)
      VelUI::gApplication->DoQuit();
  });
}

void ActionListEditorApplication::EditorWindowClosed(const VelUI::VelUIWindow* window)
{
  if (mQuitPending || !IsRunning() || IsQuitting())
    return;
  // A closed window goes later; decided once the close has finished, since the same command
  // may open another window.
  mClosedEditors.insert(window);
  PostEvent(new VelUI::VelUIEvent(FourCC("last")), [this](VelUI::VelUIEvent&) {
    const std::set<const VelUI::VelUIWindow*> closed = std::move(mClosedEditors);
    mClosedEditors.clear();
    if (mQuitPending || !IsRunning() || IsQuitting())
      return;
    for (VelUI::VelUIWindow* open : VelUI::VelUIWindowList::GetWindowList())
      if (dynamic_cast<ProcessorSetupWindow*>(open) && open->IsVisible() && !closed.count(open))
        return;
    DoQuit();
  });
}

void ActionListEditorApplication::HandleEvent(VelUI::VelUIEvent& event) { VelUIApplication::HandleEvent(event); }

bool ActionListEditorApplication::ReceiveDroppedFilesSelf(const std::vector<VelSys::FileSpec>& files)
{
  mFilesReceived = true;
  for (const VelSys::FileSpec& file : files) {
    if (VelUI::VelUIWindow* window = Halix::OpenActionListEditor(file))
      window->Reveal();
  }
  return true;
}

void ActionListEditorApplication::RunPreSelf()
{
  VelUIApplication::RunPreSelf();
  SetText(VelSys::Localization::GetString("APPLICATION NAME"));

  auto* splash = new SplashScreenWindow; // closes and deletes itself once released
  splash->SetImage(SplashImage());
  splash->Pack();
  splash->Begin();

  VelUI::RegisterMimeType(VelUI::kMimeTypeUriList);
  VelSys::setDebugHandler(MyDebugHandler, nullptr);
  mMessageAlerts = std::make_unique<MessageAlerts>();
  // Settings are written when they change, so that a failure is told while the operator can
  // still act on it, and a crash loses nothing.
  VelSys::Preferences::SetChangeHandler([this] { SaveSettingsSoon(); });

  VelGen::numbersinit();
  VelGen::settexuni(VelGen::kUnitPoint);
  VelSys::PreferencesGroupRef units = VelSys::GetUserPreferencesDict()->GetGroup("UnitPreferences");
  VelGen::SetDistinctUnitString(UnitPreference(*units, "Distance", "mm"));
  VelGen::SetDistinctTextUnitString(UnitPreference(*units, "FontSize", "pt"));
  const VelSys::Unit& distance = ApplicationUnit(VelGen::getuni());
  VelSys::QuantityManager::Instance()->SetUnit(VelSys::GetLengthQuantityName(), distance,
                                               ApplicationUnitPrecision(distance));
  const VelSys::Unit& text = ApplicationUnit(VelGen::gettexuni());
  VelSys::QuantityManager::Instance()->SetUnit("FontSize", text, ApplicationUnitPrecision(text));

  ServerControl::Instance()->Initialize();
  ProcessorSetupModuleInitialize();
  SelectFileInitialise();

  mMenuBar = std::make_unique<VelUI::VelUIMenuBar>(1);
  mMenuBar->AppendMenu(new FileMenu);
  mMenuBar->AppendMenu(new EditMenu);
  mMenuBar->AppendMenu(new ViewMenu);
  VelUI::VelUIMenuBar::SetMainMenuBar(mMenuBar.get());
  VelUI::VelUIWindowList::AddListener(this);

  splash->End();
  // Files named on the command line arrive as one open-files event from the loop; when none
  // came once the loop first waits, the operator gets an untitled list to start with.
  mStartTimer = std::make_unique<VelSys::Timer>(0.0);
  mStartTimer->SetExecuteOnlyWhenIdle(true);
  mStartTimer->SetTask([this] { FinishStartUp(); });
  mStartTimer->Start();
  // Without a connected server the operator is asked for one, once the check says so: a server
  // being connected holds nothing up.
  ServerControl* server = ServerControl::Instance();
  if (server->IsChecking()) {
    mAwaitStartUpCheck = true;
    server->AddListener(this);
  } else if (server->GetConnectedServer().empty()) {
    AskForServer();
  }
}

void ActionListEditorApplication::AskForServer()
{
  if (mStarted) {
    OpenPreferencesWindowForServer();
    return;
  }
  // Brought in front once the start-up's editor window shows.
  mAskForServer = true;
  OpenPreferencesWindow();
}

bool ActionListEditorApplication::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                                      VelSys::BroadcastParameter* parameter)
{
  if (message == FourCC("wlch")) {
    QuitSoonWithoutWindows();
    return true;
  }
  ServerControl* server = ServerControl::Instance();
  if (mAwaitStartUpCheck && sender == server && message == FourCC("modc") && !server->IsChecking()) {
    mAwaitStartUpCheck = false;
    server->RemoveListener(this);
    if (server->GetConnectedServer().empty() || server->IsPasswordNeeded()) {
      // From the loop, once every listener has heard the outcome.
      PostEvent(new VelUI::VelUIEvent(FourCC("askS")), [this](VelUI::VelUIEvent&) {
        if (!mQuitPending && IsRunning() && !IsQuitting())
          AskForServer();
      });
    }
  }
  return VelUIApplication::ListenToMessageSelf(sender, message, parameter);
}

namespace {

// Document and plain windows: those an operator works in (the splash, alerts and sheets aside).
bool AnyWorkWindowShows()
{
  for (VelUI::VelUIWindow* window : VelUI::VelUIWindowList::GetWindowList()) {
    const unsigned int kind = window->GetWindowLayer() & 0xF;
    if ((kind == 1 || kind == 2) && window->IsVisible())
      return true;
  }
  return false;
}

} // namespace

void ActionListEditorApplication::FinishStartUp()
{
  mStartTimer->Stop();
  // The loop's open-files event was queued when the loop started; an event queued now comes
  // after it.
  PostEvent(new VelUI::VelUIEvent(FourCC("untl")), [this](VelUI::VelUIEvent&) {
    if (IsQuitting())
      return;
    // Inside an alert's loop (a file named that could not be opened) the windows are not
    // settled yet, and a quit would close the alert the operator has to read.
    if (IsModalModeActive()) {
      mStartUpWaits = true;
      return;
    }
    VelUI::VelUIWindow* untitled = nullptr;
    if (!mFilesReceived) {
      untitled = Halix::CreateActionListEditor();
      if (untitled)
        untitled->Reveal();
    } else if (!AnyWorkWindowShows()) {
      // Every file named could not be opened, and each said why: nothing is left to work in.
      DoQuit();
      return;
    }
    // In front of the editor window that came after it, ready for typing.
    if (mAskForServer && PreferencesWindow::sPreferencesWindow)
      OpenPreferencesWindowForServer();
    mStarted = true;
    // Once the window is on the screen, so that the operator does not wait for it.
    if (untitled)
      untitled->CallWhenDrawn([this] { PrepareKindsWhenIdle(); });
    else
      PrepareKindsWhenIdle();
  });
}

void ActionListEditorApplication::PrepareKindsWhenIdle()
{
  if (mPrepareTimer)
    return;
  mPrepareTimer = std::make_unique<VelSys::Timer>(0.0);
  mPrepareTimer->SetExecuteOnlyWhenIdle(true);
  mPrepareTimer->SetTask([this] {
    mPrepareTimer->Stop();
    if (!IsQuitting())
      ProcessorSetupModulePrepareKinds();
  });
  mPrepareTimer->Start();
}

void ActionListEditorApplication::EndModalModeSelf()
{
  VelUIApplication::EndModalModeSelf();
  if (mStartUpWaits) {
    mStartUpWaits = false;
    FinishStartUp();
  }
  QuitSoonWithoutWindows();
}

namespace {

// A window the operator can see, or bring back (hidden with the others by a clean desktop).
bool AnyWindowShows()
{
  for (VelUI::VelUIWindow* window : VelUI::VelUIWindowList::GetWindowList())
    if (window->IsVisible() || window->IsHiddenByCleanDesktop())
      return true;
  return false;
}

} // namespace

void ActionListEditorApplication::QuitSoonWithoutWindows()
{
  // Until start-up is done its windows come and go, and it decides itself.
  if (mWindowCheckPosted || !mStarted || mQuitPending || !IsRunning() || IsQuitting())
    return;
  mWindowCheckPosted = true;
  // The same command may open another window.
  PostEvent(new VelUI::VelUIEvent(FourCC("nowi")), [this](VelUI::VelUIEvent&) {
    mWindowCheckPosted = false;
    // A modal window outside the window list (a file dialog) may be up; its end asks again.
    if (mQuitPending || !IsRunning() || IsQuitting() || IsModalModeActive() || AnyWindowShows())
      return;
    DoQuit();
  });
}

void ActionListEditorApplication::RunPostSelf()
{
  VelUI::VelUIWindowList::RemoveListener(this);
  mStartTimer.reset();
  mPrepareTimer.reset();
  for (int index = VelUI::VelUIWindowList::GetNrWindows() - 1; index >= 0; --index) {
    VelUI::VelUIWindow* window = VelUI::VelUIWindowList::GetWindow(static_cast<unsigned long>(index));
    if (!window || (window->GetWindowLayer() & 0xF) != 7)
      continue;
    if (window->IsVisible())
      window->DoClose();
    delete window;
  }
  VelSys::Preferences::SetChangeHandler(nullptr);
  SettingsSaving::SaveAndClear();
}

void ActionListEditorApplication::SaveSettingsSoon()
{
  // The start-up's own settings (defaults written, the first window's place) are no operator's.
  mSettingsChangedSinceStart = mSettingsChangedSinceStart || mStarted;
  if (mSettingsSavePosted || IsQuitting())
    return;
  mSettingsSavePosted = true;
  // Several changes in one handler are written once.
  PostEvent(new VelUI::VelUIEvent(FourCC("Pref")), [this](VelUI::VelUIEvent&) {
    mSettingsSavePosted = false;
    if (SettingsSaving::Save(mSettingsChangedSinceStart))
      mSettingsChangedSinceStart = false;
  });
}

namespace {

// A dialog that waits for its answer: a window shown modally (a sheet, or a window the
// application shows modally) while whoever showed it is still in modal mode for it.
bool IsUnansweredDialog(const VelUI::VelUIWindow& window)
{
  const VelUI::VelUIModalizableObject* handler = window.GetModalModeHandler();
  return window.IsVisible() && handler && handler->IsModalModeActive();
}

// The front-most window that holds a dialog's unanswered work: such a dialog, or a window in
// modal mode (under its sheet, or under a window the application shows modally). Null when none.
VelUI::VelUIWindow* WindowHoldingUnansweredWork()
{
  for (int index = VelUI::VelUIWindowList::GetNrWindows() - 1; index >= 0; --index) {
    VelUI::VelUIWindow* window = VelUI::VelUIWindowList::GetWindow(static_cast<unsigned long>(index));
    if (window && window->IsVisible() && (IsUnansweredDialog(*window) || window->IsModalModeActive()))
      return window;
  }
  return nullptr;
}

// Brings the dialog that `holder` waits for in front: the holder itself when it is the dialog,
// else the sheet shown on it, on top of the holder.
void BringDialogInFront(VelUI::VelUIWindow& holder)
{
  VelUI::VelUIWindow* dialog = IsUnansweredDialog(holder) ? &holder : nullptr;
  for (VelUI::VelUIWindow* window : VelUI::VelUIWindowList::GetWindowList())
    if (!dialog && window != &holder && IsUnansweredDialog(*window) && window->GetModalParentWindow() == &holder)
      dialog = window;
  // A dialog outside the window list (a file dialog) is in front already.
  if (!dialog)
    return;
  if (VelUI::VelUIWindow* parent = dialog->GetModalParentWindow(); parent && parent != dialog)
    parent->MoveToFront();
  dialog->MoveToFront();
}

} // namespace

bool ActionListEditorApplication::DoQuitSelf()
{
  // A dialog's unanswered work (a sheet such as the rule editor or the marks, a window the
  // application shows modally) is answered by the operator first, wherever the quit came from:
  // the quit closes nothing, brings the dialog in front and is cancelled. Walking the windows
  // would otherwise close a sheet as an ordinary window before it reached the one it belongs to.
  if (VelUI::VelUIWindow* holder = WindowHoldingUnansweredWork()) {
    mQuitPending = false;
    BringDialogInFront(*holder);
    return false;
  }
  mQuitPending = true;
  int skipped = 0;
  while (skipped < VelUI::VelUIWindowList::GetNrWindows()) {
    const int index = VelUI::VelUIWindowList::GetNrWindows() - 1 - skipped;
    VelUI::VelUIWindow* window = VelUI::VelUIWindowList::GetWindow(static_cast<unsigned long>(index));
    if (!window->IsVisible()) {
      ++skipped;
      continue;
    }
    // A window closed before it may have put up a dialog that holds the others in modal mode.
    if (window->IsModalModeActive()) {
      mQuitPending = false;
      return false;
    }
    if (!window->CheckIfWindowCanClose()) {
      window->MoveToFront();
      return false;
    }
    if (!window->DoClose())
      return false;
    delete window;
  }
  return true;
}

bool ActionListEditorApplication::ExecuteMenuItemSelf(VelUI::VelUIMenuItem& item)
{
  if (item.GetCommandID() == FourCC("abou")) {
    if (VelUI::VelUIAboutWindow::EnableDoShowAboutWindow()) {
      auto* about = new AboutWindow; // a click closes and deletes it
      about->SetImage(SplashImage());
      about->Pack();
      about->Place(nullptr);
      DoShowModalWindow(about, nullptr);
    }
    return true;
  }
  if (item.GetCommandID() == FourCC("pref")) {
    // Ready for typing, as at start-up.
    OpenPreferencesWindowForServer();
    return true;
  }
  return VelUIApplication::ExecuteMenuItemSelf(item);
}

bool ActionListEditorApplication::UpdateMenuItemSelf(VelUI::VelUIMenuItem& item)
{
  if (item.GetCommandID() == FourCC("abou") || item.GetCommandID() == FourCC("pref")) {
    item.Enable();
    return true;
  }
  return VelUIApplication::UpdateMenuItemSelf(item);
}

void application()
{
  VelUI::VelUIAssertListener listener;
  VelSys::setAssertListener(&listener);
  VelSys::Preferences::SetStandardUserSettingsHandler();
  VelSys::FileSupportBase::SetUserInteractionAllowed(true);
  {
    ActionListEditorApplication app;
    app.Initialize();
    try {
      app.Run();
    } catch (const char* text) {
      VelSys::debug("Catch Severe Error: %s!", text);
    } catch (...) {
      VelSys::debug("Catch Severe Error");
    }
    app.Finalize();
    VelSys::setAssertListener(nullptr);
  }
  // No application is left to show a message in.
  VelSys::setDebugHandler(nullptr, nullptr);
  // A check still waiting on its server ends now, while everything it works with lives: at exit
  // the statics go in an order of their own.
  ServerControl::Instance()->StopChecking();
}
