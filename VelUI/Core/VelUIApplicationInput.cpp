// The application's input dispatch: the space bar as a pseudo-modifier, text input mode, the
// pane and window under the mouse, the cursor, and routing for a window that is not active.
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUIApplicationImp.h"
#include "VelUI/Core/VelUICursor.h"
#include "VelUI/Core/VelUIDocument.h"
#include "VelUI/Core/VelUIKeyboardEvent.h"
#include "VelUI/Core/VelUIPane.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Core/VelUIWindowList.h"
#include "VelSys/FourCharCode.h"

namespace VelUI {

using VelSys::FourCC;

namespace {

// The top bit of sKeyModifiers stands for a held space bar. Modifier values coming in have this
// bit masked off or set explicitly, so it follows the tracked key presses and not the caller's
// value.
constexpr unsigned int kSpaceBarHeld = 0x80000000u;
constexpr unsigned int kSpaceBarKeyCode = 49;

VelSys::TemplatePoint<int> TruncatedLocation(double vertical, double horizontal)
{
  // The casts cut the fraction toward zero, so 10.9 becomes 10 and -0.5 becomes 0. The vertical
  // value goes first.
  return {static_cast<int>(vertical), static_cast<int>(horizontal)};
}

// The pane under a screen point, with the window it lies in.
VelUIPane* PaneUnderScreenPoint(const VelSys::TemplatePoint<int>& screenPoint, VelUIWindow*& window)
{
  // The window is handed back even when no pane is hit, which lets TrackMouse tell a spot outside
  // all windows from an empty spot inside one.
  window = VelUIWindowList::GetWindowHitBy(screenPoint);
  if (!window)
    return nullptr;
  // GlobalToWindowLocation converts its argument in place, so it works on a copy.
  VelSys::TemplatePoint<int> windowPoint = screenPoint;
  window->GlobalToWindowLocation(windowPoint);
  VelUIPane* root = window->GetWindowPane();
  return root ? root->GetPaneHitBy(windowPoint) : nullptr;
}

} // namespace

void VelUIApplication::NotifyPaneUnderMouse()
{
  // The answer is only used by OnRawKeyModifiersChanged, which asks itself.
  for (VelUIPane* pane = sPreviousPaneUnderMouse; pane; pane = pane->GetParent())
    if (pane->HandleKeyModifiersPress(sKeyModifiers))
      return;
}

void VelUIApplication::RouteEvent(VelUIEvent& event)
{
  // In text input mode the space is plain text and must not touch the modifiers.
  if (!mTextInputMode) {
    if (auto* key = dynamic_cast<VelUIKeyboardEvent*>(&event); key && key->GetKey() == kSpaceBarKeyCode) {
      // Testing the held bit makes repeated key-downs notify once, and also skips a press that
      // OnRawKeyDown has already recorded.
      if (event.GetType() == FourCC("keyd") && !(sKeyModifiers & kSpaceBarHeld)) {
        // Other modifiers are refreshed along with the space bit: an event carrying 0x2 gives
        // 0x80000002.
        sKeyModifiers = kSpaceBarHeld | (key->GetModifiers() & ~kSpaceBarHeld);
        NotifyPaneUnderMouse();
      } else if (event.GetType() == FourCC("keyu") && (sKeyModifiers & kSpaceBarHeld)) {
        sKeyModifiers = key->GetModifiers() & ~kSpaceBarHeld;
        NotifyPaneUnderMouse();
      }
    }
  }
  // The space event still travels the command chain after changing the modifiers, so a commander
  // can handle it as an ordinary key.
  VelUICommander::RouteEvent(event);
}

bool VelUIApplication::OnRawKeyDown(const KeyboardActionParameters& parameters)
{
  // Answering false leaves the key unhandled here; neither the space modifier nor the command
  // chain sees it.
  if (mTextInputMode)
    return false;
  if (parameters.GetKeyCode() == kSpaceBarKeyCode && !(sKeyModifiers & kSpaceBarHeld)) {
    sKeyModifiers = parameters.GetModifiers() | kSpaceBarHeld;
    NotifyPaneUnderMouse();
  }
  return HandleRawKeyDown(parameters);
}

bool VelUIApplication::OnRawKeyUp(const KeyboardActionParameters& parameters)
{
  // No text mode test is needed: SyncTextInputMode clears the held bit on entering that mode, so a
  // later release finds nothing to undo.
  if (parameters.GetKeyCode() == kSpaceBarKeyCode && (sKeyModifiers & kSpaceBarHeld)) {
    sKeyModifiers = parameters.GetModifiers() & ~kSpaceBarHeld;
    NotifyPaneUnderMouse();
  }
  return false;
}

bool VelUIApplication::OnRawKeyModifiersChanged(unsigned int modifiers)
{
  // The platform value knows nothing of the space bar, so the held bit is carried over: with
  // 0x80000001 stored, an incoming 0x2 gives 0x80000002.
  sKeyModifiers = (modifiers & ~kSpaceBarHeld) | (sKeyModifiers & kSpaceBarHeld);
  for (VelUIPane* pane = sPreviousPaneUnderMouse; pane; pane = pane->GetParent())
    if (pane->HandleKeyModifiersPress(sKeyModifiers))
      return true;
  return false;
}

void VelUIApplication::SyncTextInputMode()
{
  // This runs after every mode switch and chain notice, without comparing with the former state,
  // so the platform half may be told the same mode several times in a row.
  if (IsInTextInputModeRecursive()) {
    mTextInputMode = true;
    // The space bar now types a space rather than acting as a modifier.
    if (sKeyModifiers & kSpaceBarHeld) {
      sKeyModifiers &= ~kSpaceBarHeld;
      NotifyPaneUnderMouse();
    }
    if (mImp)
      mImp->BeginTextInputMode();
  } else {
    mTextInputMode = false;
    if (mImp)
      mImp->EndTextInputMode();
  }
}

bool VelUIApplication::OnUnicodeTextInput(const UnicodeTextInputParameters& parameters)
{
  // Outside text input mode the text counts as handled and is dropped without asking the chain.
  if (!mTextInputMode)
    return true;
  return HandleUnicodeTextInput(parameters);
}

bool VelUIApplication::OnMouseMoved(const TrackMouseActionParameters& parameters)
{
  TrackMouse(parameters, false);
  return false;
}

bool VelUIApplication::OnMouseDragged(const TrackMouseActionParameters& parameters)
{
  TrackMouse(parameters, true);
  return false;
}

void VelUIApplication::TrackMouse(const TrackMouseActionParameters& parameters, bool dragging)
{
  const unsigned int modifiers = parameters.modifiers;
  VelUIWindow* window = nullptr;
  VelUIPane* pane = PaneUnderScreenPoint(TruncatedLocation(parameters.vertical, parameters.horizontal), window);
  if (window) {
    // Movement within one pane sends nothing; enter and exit calls mark changes only.
    if (pane == sPreviousPaneUnderMouse)
      return;
    // The old pane is left before the new one is entered, and panes come before windows. The
    // remembered pointers change after these calls, so handlers still see the former ones.
    if (sPreviousPaneUnderMouse)
      sPreviousPaneUnderMouse->MouseExited(dragging, modifiers);
    if (pane)
      pane->MouseEntered(dragging, modifiers);
    if (window != sPreviousWindowUnderMouse) {
      if (sPreviousWindowUnderMouse)
        sPreviousWindowUnderMouse->MouseExited(dragging, modifiers);
      window->MouseEntered(dragging, modifiers);
    }
    sPreviousPaneUnderMouse = pane;
    sPreviousWindowUnderMouse = window;
    return;
  }
  if (sPreviousPaneUnderMouse)
    sPreviousPaneUnderMouse->MouseExited(dragging, modifiers);
  if (sPreviousWindowUnderMouse)
    sPreviousWindowUnderMouse->MouseExited(dragging, modifiers);
  // While dragging outside all windows the cursor stays as it is; OnMouseButtonUp picks the right
  // one once the button is released.
  if (!dragging)
    VelUICursor::SetCursor(mDefaultCursor);
  // Forgetting both makes a return to the same pane count as a fresh entry.
  sPreviousPaneUnderMouse = nullptr;
  sPreviousWindowUnderMouse = nullptr;
}

bool VelUIApplication::OnMouseButtonUp(const MouseButtonActionParameters& parameters)
{
  VelUIWindow* window = nullptr;
  // A drag may have kept a cursor that no longer suits the place, so the pane under the release
  // point chooses again.
  if (VelUIPane* pane = PaneUnderScreenPoint(TruncatedLocation(parameters.vertical, parameters.horizontal), window))
    pane->SetCursor(parameters.modifiers);
  else
    VelUICursor::SetCursor(mDefaultCursor);
  return false;
}

void VelUIApplication::SetCursor(unsigned int) { VelUICursor::SetCursor(mDefaultCursor); }

void RouteEventForWindow(VelUIEvent& event, VelUIWindow& window)
{
  VelUIApplication* application = gApplication;
  if (!application)
    return;
  // These two windows use the normal route through the command chain. Any other window gets the
  // event step by step below: focused pane and its parents, document, window, then application,
  // stopping once it is handled.
  if (&window == application->GetActiveWindow() || &window == VelUIWindowList::GetFrontStandardWindow(0)) {
    application->RouteEvent(event);
    return;
  }
  for (VelUIPane* pane = window.GetDefaultFocusedPane(); pane && !event.IsHandled();) {
    // A pane may delete itself while it handles the event.
    VelUIPane* parent = pane->GetParent();
    pane->HandleEvent(event);
    pane = parent;
  }
  if (!event.IsHandled())
    if (VelUIDocument* document = window.GetDocument())
      document->HandleEvent(event);
  if (!event.IsHandled())
    window.HandleEvent(event);
  if (!event.IsHandled())
    application->HandleEvent(event);
}

} // namespace VelUI
