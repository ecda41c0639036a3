#include "VelUI/Core/VelUIWindowList.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUIImpFactory.h"
#include "VelUI/Core/VelUIPointerEvent.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelSys/Broadcaster.h"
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

} // namespace

int VelUIWindowList::GetNrWindows() { return static_cast<int>(Windows().size()); }

VelUIWindow* VelUIWindowList::GetWindow(int index)
{
  return index >= 0 && index < GetNrWindows() ? Windows()[static_cast<std::size_t>(index)] : nullptr;
}

std::vector<VelUIWindow*> VelUIWindowList::GetWindowList() { return Windows(); }

void VelUIWindowList::AddListener(VelSys::Listener* listener) { ListBroadcaster().AddListener(listener); }

void VelUIWindowList::RemoveListener(VelSys::Listener* listener) { ListBroadcaster().RemoveListener(listener); }

void VelUIWindowList::AddWindow(VelUIWindow* window)
{
  Windows().push_back(window);
  VelSys::BroadcastSingleParameter<VelUIWindow*> parameter(window);
  ListBroadcaster().DoSendMessage(FourCC("awin"), &parameter);
}

void VelUIWindowList::RemoveWindow(VelUIWindow* window)
{
  auto& windows = Windows();
  auto found = std::find(windows.begin(), windows.end(), window);
  if (found == windows.end())
    return;
  windows.erase(found);
  VelSys::BroadcastSingleParameter<VelUIWindow*> parameter(window);
  ListBroadcaster().DoSendMessage(FourCC("rwin"), &parameter);
  ListBroadcaster().DoSendMessage(FourCC("pwin"), &parameter);
  if (gApplication && gApplication->GetActiveWindow() == window) {
    VelUIPointerEvent<VelUIWindow> deactivation(FourCC("dacw"), window);
    gApplication->HandleEvent(deactivation);
  }
}

void VelUIWindowList::MoveToFront(VelUIWindow* window)
{
  auto& windows = Windows();
  auto found = std::find(windows.begin(), windows.end(), window);
  if (found != windows.end())
    std::rotate(found, found + 1, windows.end());
}

void VelUIWindowList::HandleEvent(VelUIEvent& event)
{
  if (event.GetType() == FourCC("actw")) {
    if (gApplication && gApplication->GetActiveWindow())
      MoveToFront(gApplication->GetActiveWindow());
    UpdateWindowCommandChain();
  } else if (event.GetType() == FourCC("dacw")) {
    UpdateWindowCommandChain();
  }
}

void VelUIWindowList::UpdateWindowCommandChain()
{
  if (!gApplication)
    return;
  VelUICommander* part = gApplication->GetWindowCommandersSubChain();
  part->SuspendChangeNotifications();
  part->InitializeSubChain();
  VelUICommander* head = part->GetSubChain();
  std::vector<VelUICommander*> linked;
  for (VelUICommander* link = head->GetSubCommander(); link; link = link->GetSubCommander())
    linked.push_back(link);
  // Top down, so that each link leaves its super-commander; a window's panes stay in its sub-chain.
  for (VelUICommander* link : linked)
    link->DisconnectFromCommandChain();
  VelUIWindow* active = gApplication->GetActiveWindow();
  if (active && (active->GetWindowLayer() & 0xF00) == 0x200) {
    VelUIWindow* normal = GetFrontStandardWindow(0);
    if (normal && normal != active && normal->NeedsToBeInCommandChain())
      head->AppendSubCommander(normal);
  }
  if (active && active->NeedsToBeInCommandChain())
    head->AppendSubCommander(active);
  part->ResumeChangeNotifications();
}

VelUIWindow* VelUIWindowList::GetFrontStandardWindow(unsigned int id)
{
  const auto& windows = Windows();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    VelUIWindow* window = *it;
    if (window->IsVisible() && (window->GetWindowLayer() & 0xF00) == 0x100 && (id == 0 || window->GetID() == id))
      return window;
  }
  return nullptr;
}

VelUIWindow* VelUIWindowList::GetWindowHitBy(const VelSys::TemplatePoint<int>& screenPoint)
{
  return VelUIImpFactory::Instance()->GetWindowHitBy(screenPoint);
}

} // namespace VelUI
