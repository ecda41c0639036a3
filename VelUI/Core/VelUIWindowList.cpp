/*
 * Keeps pointers to the windows, which it does not own, in one vector from back to front, with one
 * broadcaster for messages about them. New windows enter at the back and activation moves them to
 * the end, so the front-window queries take the last visible match. Removal and activation rebuild
 * the window part of the command chain before the front document window is compared with the
 * remembered one.
 */
#include "VelUI/Core/VelUIWindowList.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUIImpFactory.h"
#include "VelUI/Core/VelUIPointerEvent.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelSys/FourCharCode.h"
#include <algorithm>

namespace VelUI {

using VelSys::FourCC;

namespace {

std::vector<VelUIWindow*>& Windows()
{
  static std::vector<VelUIWindow*> windows;
  return windows;
}

VelSys::Broadcaster& ListBroadcaster()
{
  static VelSys::Broadcaster broadcaster;
  return broadcaster;
}

VelUIWindow*& LastFrontDocumentWindow()
{
  static VelUIWindow* window = nullptr;
  return window;
}

void Send(unsigned int message, VelUIWindow* window)
{
  VelSys::BroadcastSingleParameter<VelUIWindow*> parameter(window);
  ListBroadcaster().DoSendMessage(message, &parameter);
}

// The front-most visible window that matches, scanning back to front.
template <class Matches>
VelUIWindow* FrontMost(unsigned int id, Matches matches)
{
  // Each match replaces the one before, so the last wins: with A, B, C listed and C hidden, the
  // answer is B.
  VelUIWindow* found = nullptr;
  for (VelUIWindow* window : Windows())
    if (window->IsVisible() && matches(window->GetWindowLayer()) && (id == 0 || window->GetID() == id))
      found = window;
  return found;
}

} // namespace

VelUIWindow* VelUIWindowListIterator::operator*() const
{
  return mIndex < 0 ? nullptr : VelUIWindowList::GetWindow(static_cast<unsigned long>(mIndex));
}

int VelUIWindowList::GetNrWindows() { return static_cast<int>(Windows().size()); }

VelUIWindow* VelUIWindowList::GetWindow(unsigned long index)
{
  return index < Windows().size() ? Windows()[index] : nullptr;
}

int VelUIWindowList::GetWindowIndex(const VelUIWindow* window)
{
  const auto& windows = Windows();
  auto found = std::find(windows.begin(), windows.end(), window);
  return found == windows.end() ? -1 : static_cast<int>(found - windows.begin());
}

// Hands out a copy, so a caller can loop over it while windows join or leave the list.
std::vector<VelUIWindow*> VelUIWindowList::GetWindowList() { return Windows(); }

int VelUIWindowList::CountWindowsOfType(const VelUIWindow* window)
{
  if (!window)
    return 0;
  // Windows count as one type when they share this context, whatever their layer words; a listed
  // window counts itself.
  const unsigned int context = window->GetLocalizationContext();
  return static_cast<int>(std::count_if(Windows().begin(), Windows().end(), [context](const VelUIWindow* other) {
    return other->GetLocalizationContext() == context;
  }));
}

void VelUIWindowList::AddListener(VelSys::Listener* listener) { ListBroadcaster().AddListener(listener); }
void VelUIWindowList::RemoveListener(VelSys::Listener* listener) { ListBroadcaster().RemoveListener(listener); }
bool VelUIWindowList::IsListener(VelSys::Listener* listener) { return ListBroadcaster().IsListener(listener); }

void VelUIWindowList::AddWindow(VelUIWindow* window)
{
  Windows().insert(Windows().begin(), window);
  Send(FourCC("awin"), window);
}

void VelUIWindowList::RemoveWindow(VelUIWindow* window)
{
  if (GetWindowIndex(window) < 0)
    return;
  // Saved before the erase, because the numbered layout group depends on how many windows of the
  // kind are listed.
  if (!(window->GetRestoreWindowLayoutOptions() & VelUIWindow::kRestoreLayoutNotOnRemove))
    window->SaveLayout();
  Send(FourCC("pwin"), window);
  // The remembered front document window stays as it is: the report below names it as the
  // previous one and then forgets it.
  auto& windows = Windows();
  // Erased before Hide, so that whatever Hide triggers no longer finds the window among the front
  // candidates.
  windows.erase(std::remove(windows.begin(), windows.end(), window), windows.end());
  window->Hide();
  Send(FourCC("rwin"), window);
  // The deactivation goes out before the relinking below, which starts from the application's
  // active window.
  if (gApplication && gApplication->GetActiveWindow() == window) {
    VelUIPointerEvent<VelUIWindow> deactivation(FourCC("dacw"), window);
    gApplication->HandleEvent(deactivation);
  }
  UpdateWindowCommandChain();
  ListBroadcaster().DoSendMessage(FourCC("wlch"));
  NotifyIfFrontDocumentWindowChanged();
}

// Saves no layout, hides nothing and sends no message. Clearing the remembered front window keeps
// a later report from naming this one as the previous.
void VelUIWindowList::ForgetWindow(VelUIWindow* window)
{
  auto& windows = Windows();
  windows.erase(std::remove(windows.begin(), windows.end(), window), windows.end());
  if (LastFrontDocumentWindow() == window)
    LastFrontDocumentWindow() = nullptr;
}

void VelUIWindowList::MoveToFront(VelUIWindow* window)
{
  auto& windows = Windows();
  auto found = std::find(windows.begin(), windows.end(), window);
  // Rotating by one puts the window last and keeps the order of the rest: moving B in A, B, C, D
  // gives A, C, D, B.
  if (found != windows.end())
    std::rotate(found, found + 1, windows.end());
}

void VelUIWindowList::HandleEvent(VelUIEvent& event)
{
  if (event.GetType() == FourCC("actw")) {
    // The window comes from the application, not from the event, so the application must have
    // recorded it beforehand.
    if (VelUIWindow* active = gApplication ? gApplication->GetActiveWindow() : nullptr) {
      if (GetWindowIndex(active) < 0)
        Windows().push_back(active);
      else
        MoveToFront(active);
    }
  } else if (event.GetType() != FourCC("dacw")) {
    return;
  }
  UpdateWindowCommandChain();
  NotifyIfFrontDocumentWindowChanged();
}

void VelUIWindowList::NotifyIfFrontDocumentWindowChanged()
{
  ListBroadcaster().DoSendMessage(FourCC("wlch"));
  VelUIWindow* front = GetFrontDocumentWindow(0);
  VelUIWindow* previous = LastFrontDocumentWindow();
  if (front == previous)
    return;
  // Stored before the broadcast, so a listener that leads back here finds no change and the
  // recursion ends.
  LastFrontDocumentWindow() = front;
  BroadcastFrontDocumentWindowChangedParameter parameter(previous, front);
  ListBroadcaster().DoSendMessage(FourCC("fdwc"), &parameter);
}

void VelUIWindowList::UpdateWindowCommandChain()
{
  if (!gApplication)
    return;
  VelUICommander* part = gApplication->GetWindowCommandersSubChain();
  part->SuspendChangeNotifications();
  part->InitializeSubChain();
  VelUICommander* head = part->GetSubChain();
  // Collected first, since disconnecting links during the walk could lose the way to those after
  // them.
  std::vector<VelUICommander*> linked;
  for (VelUICommander* link = head->GetSubCommander(); link; link = link->GetSubCommander())
    linked.push_back(link);
  // Top down, so that each link leaves its super-commander; a window's panes stay in its sub-chain.
  for (VelUICommander* link : linked)
    link->DisconnectFromCommandChain();
  VelUIWindow* active = gApplication->GetActiveWindow();
  // With a floating window active (0x206 & 0xF00 is 0x200), the front normal window is linked
  // first and the floating one after it, so both take part in the chain.
  if (active && (active->GetWindowLayer() & 0xF00) == 0x200) {
    VelUIWindow* normal = GetFrontStandardWindow(0);
    if (normal && normal != active && normal->NeedsToBeInCommandChain()) {
      head->AppendSubCommander(normal);
      normal->UpdateCommandChain();
    }
  }
  if (active && active->NeedsToBeInCommandChain()) {
    head->AppendSubCommander(active);
    active->UpdateCommandChain();
  }
  part->ResumeChangeNotifications();
}

VelUIWindow* VelUIWindowList::GetFrontDocumentWindow(unsigned int id)
{
  return FrontMost(id, [](unsigned int layer) { return (layer & 0xF) == 1; });
}

VelUIWindow* VelUIWindowList::GetFrontStandardWindow(unsigned int id)
{
  return FrontMost(id, [](unsigned int layer) { return (layer & 0xF00) == 0x100; });
}

VelUIWindow* VelUIWindowList::GetFrontWindow(unsigned int id)
{
  // Leaving bit 0x200 out of the mask admits normal and alert layers in one test (0x300 & 0xD00 is
  // 0x100) and excludes floating ones (0x200 & 0xD00 is 0).
  return FrontMost(id, [](unsigned int layer) { return (layer & 0xD00) == 0x100; });
}

VelUIWindow* VelUIWindowList::GetWindowHitBy(const VelSys::TemplatePoint<int>& screenPoint)
{
  return VelUIImpFactory::Instance()->GetWindowHitBy(screenPoint);
}

} // namespace VelUI
