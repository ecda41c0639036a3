/*
 * Runs the application's life cycle, keeps the queue of posted events, and passes activation,
 * focus, menu and opened-file events on to windows, panes and overridable hooks. Run goes through
 * RunPre, the platform's event loop and RunPost, and the run state set on the way also feeds the
 * flag that worker threads read. PostEvent puts a record in a locked list and gives its address to
 * the platform half; HandlePostEvent looks the address up, takes the record out and calls its
 * handler. RunPost drains that list first, so events still waiting when the loop ends reach their
 * handlers before the clean-up.
 */
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUIApplicationImp.h"
#include "VelUI/Core/VelUICursor.h"
#include "VelUI/Core/VelUIDocument.h"
#include "VelUI/Core/VelUIImpFactory.h"
#include "VelUI/Core/VelUIDesktop.h"
#include "VelUI/Core/VelUIMenuItem.h"
#include "VelUI/Core/VelUIMimeData.h"
#include "VelUI/Core/VelUIOpenFilesEvent.h"
#include "VelUI/Core/VelUIPane.h"
#include "VelUI/Core/VelUIPointerEvent.h"
#include "VelUI/Core/VelUIPostEvent.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Core/VelUIWindowList.h"
#include "VelSys/Debug.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Preferences.h"
#include <algorithm>
#include <stdexcept>

namespace VelUI {

using VelSys::FourCC;

VelUIApplication* gApplication = nullptr;
unsigned int VelUIApplication::sKeyModifiers = 0;
VelUIPane* VelUIApplication::sPreviousPaneUnderMouse = nullptr;
VelUIWindow* VelUIApplication::sPreviousWindowUnderMouse = nullptr;
bool VelUIApplication::sDoInvalidate = true;

namespace {

// Read by worker threads that must know whether the main loop will still deliver what they post.
std::atomic<bool> sMainLoopRunning{false};

} // namespace

VelUIApplication::VelUIApplication() : mImp(VelUIImpFactory::Instance()->CreateApplicationImp(this))
{
  // The platform half is already made here, so code inside CreateApplicationImp does not yet find
  // this object in gApplication. That code must not post events either: mPendingLock is declared
  // after mImp and is constructed later.
  gApplication = this;
}

VelUIApplication::~VelUIApplication()
{
  sMainLoopRunning = false;
  gApplication = nullptr;
  // Dropped by hand because mPendingLock, declared after mImp, would otherwise be destroyed before
  // it. What the platform half does while going away can still use the lock and the list.
  mImp.reset();
  // The platform may still hold these addresses; a late delivery finds nothing pending.
  std::lock_guard<std::mutex> lock(mPendingLock);
  for (VelUIPostEvent* record : mPendingEvents)
    delete record;
  mPendingEvents.clear();
}

VelUIApplication* VelUIApplication::getGlobalApplicationHandle() { return gApplication; }

bool VelUIApplication::IsMainLoopRunning() { return sMainLoopRunning; }

bool VelUIApplication::ListenToMessageSelf(const VelSys::Broadcaster*, unsigned long, VelSys::BroadcastParameter*)
{
  return true;
}

void VelUIApplication::SetMainWindow(VelUIWindow* window)
{
  if (mImp)
    mImp->SetMainWindow(window);
}

void VelUIApplication::SetText(const Uni16String& text)
{
  if (mImp)
    mImp->SetText(text);
}

void VelUIApplication::HighlightApplicationIcon(bool highlight)
{
  // While the application is active both values are ignored, so a call with false does not clear a
  // highlight then; ActivatingApplication resets the flag instead.
  if (mApplicationActive || highlight == mIconHighlighted)
    return;
  if (mImp)
    mImp->HighlightIcon(highlight);
  mIconHighlighted = highlight;
}

void VelUIApplication::OverlayApplicationIcon(VelUIDrawingImage* image, VelSys::TemplatePoint<int> location)
{
  if (mImp)
    mImp->OverlayIcon(image, location);
}

// Life cycle ------------------------------------------------------------------------------------

void VelUIApplication::SetRunState(RunState state)
{
  mRunState = state;
  // The state belongs to the object, but this flag is static, so a worker can ask
  // IsMainLoopRunning without touching an application that may be gone.
  sMainLoopRunning = state == kRunning;
}

void VelUIApplication::InitializeOnce()
{
  if (mImp)
    mImp->Initialize();
  VelUICursor::InitCursors(nullptr);
  // Static because InitializeOnce can run again after Finalize has cleared mInitialized, while the
  // type is to be registered once per process.
  static bool pointerTypeRegistered = false;
  if (!pointerTypeRegistered) {
    RegisterMimeType(kMimeTypePointer);
    pointerTypeRegistered = true;
  }
  mInitialized = true;
}

void VelUIApplication::Initialize()
{
  if (!mInitialized)
    InitializeOnce();
}

void VelUIApplication::RunPre()
{
  // Decides who cleans up. After Run alone, RunPost finalizes and deletes the windows; after
  // Initialize then Run, RunPost leaves both to the caller's Finalize.
  mInitializedByRun = false;
  if (!mInitialized) {
    InitializeOnce();
    mInitializedByRun = true;
  }
  // The window part ends up below the document part.
  AppendSubCommander(&mDocumentCommanders);
  AppendSubCommander(&mWindowCommanders);
  RunPreSelf();
  // Set after the hook, so RunPreSelf still sees IsRunning as false.
  SetRunState(kRunning);
}

void VelUIApplication::Run()
{
  RunPre();
  // The desktop sees what nothing nearer the focus handled while the loop runs.
  InsertSubChainCommander(VelUIDesktop::MakeInstance());
  // Set only here, not in RunPre: under a host's own loop the menu's quit command is declined, and
  // the host ends through DoQuit or its own means.
  mInsideRun = true;
  if (mImp)
    mImp->StartMainEventloop();
  mInsideRun = false;
  VelUIDesktop::ReleaseInstance();
  RunPost();
}

void VelUIApplication::RunPost()
{
  // Events posted by the handlers during the drain are delivered too.
  for (;;) {
    VelUIEvent* head = nullptr;
    {
      std::lock_guard<std::mutex> lock(mPendingLock);
      if (mPendingEvents.empty())
        break;
      // Only the address is read under the lock. HandlePostEvent takes the same non-recursive
      // mutex, so calling it inside this block would deadlock.
      head = mPendingEvents.front();
    }
    try {
      // The record leaves the list before its handler is called, so the loop moves on even when
      // the call throws.
      HandlePostEvent(head);
    } catch (const std::bad_function_call&) {
      // One record without a handler must not keep the others or the clean-up from running.
      VelSys::debug("a posted event without a handler was dropped while quitting");
    }
  }
  // The drain above still ran as kRunning; from here on IsMainLoopRunning answers false.
  SetRunState(kQuitting);
  RunPostSelf();
  mWindowCommanders.RemoveFromCommandChain();
  mDocumentCommanders.RemoveFromCommandChain();
  // mInitialized is tested again because RunPostSelf may itself have called Finalize.
  if (mInitializedByRun && mInitialized) {
    if (mImp)
      mImp->Finalize();
    DeleteAllWindows();
    mInitialized = false;
  }
}

void VelUIApplication::Finalize()
{
  if (!mInitialized)
    return;
  if (mImp)
    mImp->Finalize();
  DeleteAllWindows();
  mInitialized = false;
}

void VelUIApplication::DeleteAllWindows()
{
  // A window leaves the list in its destructor.
  while (VelUIWindow* window = VelUIWindowList::GetWindow(0))
    delete window;
}

bool VelUIApplication::CommitFocusedEdit() { return !mFocusedPane || mFocusedPane->CommitPendingEdit(); }

bool VelUIApplication::DoQuit()
{
  if (!DoQuitSelf())
    return false;
  if (mImp)
    mImp->QuitMainEventloop();
  return true;
}

void VelUIApplication::ShowNewWindowOf(VelUIDocument* document)
{
  if (VelUIWindow* window = document->MakeNewWindow())
    window->Show(nullptr);
}

VelUIDocument* VelUIApplication::MakeNewDocument()
{
  VelUIDocument* document = MakeNewDocumentSelf();
  if (document)
    ShowNewWindowOf(document);
  return document;
}

// Posted events ---------------------------------------------------------------------------------

void VelUIApplication::PostEvent(VelUIEvent* event, const EventHandler& handler)
{
  // Ownership is taken first, so every exception below deletes the event and the caller never has
  // to.
  std::unique_ptr<VelUIEvent> owned(event);
  if (!owned)
    throw std::invalid_argument("posted event is null");
  // A failing copy of the handler deletes the event with the half-made record.
  auto record = std::make_unique<VelUIPostEvent>(std::move(owned), handler);
  VelUIPostEvent* address = record.get();
  {
    std::lock_guard<std::mutex> lock(mPendingLock);
    mPendingEvents.push_back(address);
    // Released only after push_back succeeded; if the list cannot grow, the unique_ptr still
    // deletes the record.
    record.release();
  }
  // Called outside the lock. The main thread may already have delivered and deleted the record by
  // now, so the address serves only as a key for HandlePostEvent.
  if (mImp)
    mImp->PostEvent(address);
}

bool VelUIApplication::HandlePostEvent(VelUIEvent* record)
{
  // Declared outside the locked block so that the record lives until the handler returns or
  // throws, and is deleted after that.
  std::unique_ptr<VelUIPostEvent> delivered;
  EventHandler handler;
  {
    std::lock_guard<std::mutex> lock(mPendingLock);
    // Compared by address only: the record may be gone already.
    auto found = std::find_if(mPendingEvents.begin(), mPendingEvents.end(),
                              [record](VelUIPostEvent* pending) { return static_cast<VelUIEvent*>(pending) == record; });
    // An address that RunPost has drained may still come from the platform; this second delivery
    // ends here without reading the record.
    if (found == mPendingEvents.end())
      return false;
    handler = (*found)->GetHandler();
    delivered.reset(*found);
    // Erased before the handler runs, so a handler that posts or delivers further events finds the
    // lock free and cannot meet its own record again.
    mPendingEvents.erase(found);
  }
  if (!handler)
    throw std::bad_function_call();
  handler(*delivered->GetEvent());
  return true;
}

void VelUIApplication::SendEvent(VelUIEvent* event, const EventHandler& handler)
{
  if (!handler)
    throw std::bad_function_call();
  std::unique_ptr<VelUIEvent> owned(event);
  // A null event is passed over silently here, whereas PostEvent throws for it.
  if (owned)
    handler(*owned);
}

void VelUIApplication::NoteOperatorInput(bool release)
{
  if (!release)
    ++mOperatorInputs;
  // Three presses and their releases before delivery raise the count by 3 but post one message.
  if (mOperatorInputPosted)
    return;
  mOperatorInputPosted = true;
  // Posted now, it runs after the input itself has been handled.
  PostEvent(new VelUIEvent(FourCC("oinp")), [this](VelUIEvent&) {
    // Cleared before the broadcast, so input noted while the listeners run posts a message of its
    // own.
    mOperatorInputPosted = false;
    mOperatorInput.DoSendMessage(kOperatorInputMessage);
  });
}

bool VelUIApplication::IsMouseButtonDown() const { return mImp && mImp->IsMouseButtonDown(); }

std::size_t VelUIApplication::GetNrPendingEvents() const
{
  std::lock_guard<std::mutex> lock(mPendingLock);
  return mPendingEvents.size();
}

void VelUIApplication::DeliverPendingEvents()
{
  if (mImp)
    mImp->DeliverPendingEvents();
}

// Events and commands ---------------------------------------------------------------------------

void VelUIApplication::HandleEvent(VelUIEvent& event)
{
  const unsigned int type = event.GetType();
  if (type == FourCC("acta")) {
    ActivatingApplication();
  } else if (type == FourCC("daca")) {
    DeactivatingApplication();
  } else if (type == FourCC("actw") || type == FourCC("dacw")) {
    // An event of another class gives a null window; the active window then becomes null and only
    // the window list and the chain hear of it.
    auto* windowEvent = dynamic_cast<VelUIPointerEvent<VelUIWindow>*>(&event);
    VelUIWindow* window = windowEvent ? windowEvent->GetPointer() : nullptr;
    if (type == FourCC("actw")) {
      PostEvent(new VelUIEvent(FourCC("Curs")), [](VelUIEvent&) { VelUICursor::RefreshCursor(); });
      mActiveWindow = window;
    } else {
      mActiveWindow = nullptr;
    }
    VelUIWindowList::HandleEvent(event);
    if (window)
      window->HandleEvent(event);
  } else if (type == FourCC("foin")) {
    auto* paneEvent = dynamic_cast<VelUIPointerEvent<VelUIPane>*>(&event);
    VelUIPane* pane = paneEvent ? paneEvent->GetPointer() : nullptr;
    // Stored before the window and pane are told, so their handlers already see the new focus.
    mFocusedPane = pane;
    if (pane) {
      if (VelUIWindow* window = pane->GetWindow())
        window->HandleEvent(event);
      pane->HandleEvent(event);
    }
  } else if (type == FourCC("foou")) {
    auto* paneEvent = dynamic_cast<VelUIPointerEvent<VelUIPane>*>(&event);
    mFocusedPane = nullptr;
    if (VelUIPane* pane = paneEvent ? paneEvent->GetPointer() : nullptr)
      pane->HandleEvent(event);
  } else if (type == FourCC("opnf")) {
    if (auto* filesEvent = dynamic_cast<VelUIOpenFilesEvent*>(&event)) {
      // Accepted files stop here; refused ones go on to the command chain like other events.
      if (ReceiveDroppedFilesSelf(filesEvent->GetFiles())) {
        event.Handled();
        return;
      }
    }
  }
  VelUICommander::HandleEvent(event);
}

void VelUIApplication::ActivatingApplication()
{
  mApplicationActive = true;
  for (VelUIWindow* window : VelUIWindowList::GetWindowList()) {
    if (window->IsModalModeActive()) {
      // Handed straight to the modal window, bypassing the application's HandleEvent, so
      // mActiveWindow stays as it was.
      VelUIPointerEvent<VelUIWindow> activation(FourCC("actw"), nullptr);
      window->HandleEvent(activation);
    }
  }
  ActivatingApplicationSelf();
  mIconHighlighted = false;
}

void VelUIApplication::DeactivatingApplication()
{
  // The hook still sees the application as active; on activation the flag likewise changes before
  // the hook, so both hooks run with it true.
  DeactivatingApplicationSelf();
  mApplicationActive = false;
}

bool VelUIApplication::ExecuteMenuItemSelf(VelUIMenuItem& item)
{
  const unsigned int command = item.GetCommandID();
  if (command == FourCC("newd")) {
    if (VelUIDocument* document = MakeNewDocumentSelf())
      ShowNewWindowOf(document);
    // The command counts as taken even when the hook makes no document, as the base version does.
    return true;
  }
  if (command == FourCC("quit")) {
    // Before the loop runs there is nothing to quit; the next link may take the command.
    if (!mInsideRun)
      return false;
    if (DoQuitSelf() && mImp)
      mImp->QuitMainEventloop();
    // A refusal by DoQuitSelf also counts as handled, so no other link tries to quit.
    return true;
  }
  return false;
}

bool VelUIApplication::UpdateMenuItemSelf(VelUIMenuItem& item)
{
  const unsigned int command = item.GetCommandID();
  if (command == FourCC("abou") || command == FourCC("newd") || command == FourCC("quit")) {
    item.Enable();
    return true;
  }
  return false;
}

void VelUIApplication::StartModalModeSelf()
{
  for (VelUIWindow* window : VelUIWindowList::GetWindowList())
    window->StartModalMode();
}

void VelUIApplication::EndModalModeSelf()
{
  ReactivateCommander();
  for (VelUIWindow* window : VelUIWindowList::GetWindowList())
    if (window->IsModalModeActive())
      window->EndModalMode();
}

VelUIWindow* VelUIApplication::DoShowModalWindowSelf(VelUIModalizerObject*) { return nullptr; }
void VelUIApplication::DoCloseModalWindowSelf(VelUIModalizerObject*) {}
bool VelUIApplication::ReceiveDroppedFilesSelf(const std::vector<VelSys::FileSpec>&) { return false; }
void VelUIApplication::RunPreSelf() {}
void VelUIApplication::RunPostSelf() {}
bool VelUIApplication::DoQuitSelf() { return true; }
void VelUIApplication::ActivatingApplicationSelf() {}
void VelUIApplication::DeactivatingApplicationSelf() {}
bool VelUIApplication::HandleRawKeyDownSelf(const KeyboardActionParameters&) { return false; }
VelUIDocument* VelUIApplication::MakeNewDocumentSelf() { return nullptr; }

std::shared_ptr<VelSys::PreferencesGroup> GetVelUISettingsBaseGroup()
{
  VelSys::PreferencesGroupRef base = VelSys::Preferences::GetUserSettingsBaseGroup();
  // Without user settings the result is an empty pointer, which callers must test before use.
  if (!base)
    return {};
  return base->GetGroup("VelUIPreferences");
}

VelUIMouseTracker::~VelUIMouseTracker() = default;

std::vector<VelUIMouseTracker*> VelUIMouseTracker::sTrackers;

VelUIMouseTracker* VelUIGetMouseTracker(unsigned int index)
{
  // The bounds test also covers an empty list: index 0 with no trackers gives null.
  return index < VelUIMouseTracker::sTrackers.size() ? VelUIMouseTracker::sTrackers[index] : nullptr;
}

} // namespace VelUI
