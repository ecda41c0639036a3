#include "VelUI/Core/VelUIDocument.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUIEvent.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelSys/FourCharCode.h"
#include <algorithm>

namespace VelUI {

using VelSys::FourCC;

VelUIDocument::~VelUIDocument()
{
  // The windows close (and go later); the document being destroyed schedules nothing of its own.
  mDeletePending = true;
  for (VelUIWindow* window : std::vector<VelUIWindow*>(mWindows))
    if (window->GetDocument() == this)
      window->SetDocument(nullptr);
}

VelUIWindow* VelUIDocument::MakeNewWindow()
{
  VelUIWindow* window = MakeNewWindowSelf();
  if (window)
    window->SetDocument(this);
  return window;
}

VelUIWindow* VelUIDocument::MakeNewWindowSelf() { return nullptr; }

void VelUIDocument::AddWindow(VelUIWindow* window)
{
  if (window && std::find(mWindows.begin(), mWindows.end(), window) == mWindows.end())
    mWindows.push_back(window);
}

void VelUIDocument::RemoveWindow(VelUIWindow* window)
{
  auto found = std::find(mWindows.begin(), mWindows.end(), window);
  if (found == mWindows.end())
    return;
  mWindows.erase(found);
  RemoveWindowSelf(window);
  window->DelayedDelete();
  if (mWindows.empty() && mDeleteOnCloseOfLastWindow)
    DelayedDelete();
}

void VelUIDocument::ForgetWindow(VelUIWindow* window)
{
  mWindows.erase(std::remove(mWindows.begin(), mWindows.end(), window), mWindows.end());
}

void VelUIDocument::SetDirty(bool dirty)
{
  if (dirty == mDirty)
    return;
  mDirty = dirty;
  for (VelUIWindow* window : mWindows)
    window->SetDirty(dirty);
}

void VelUIDocument::DelayedDelete()
{
  if (mDeletePending)
    return;
  mDeletePending = true;
  StopListening();
  if (gApplication)
    gApplication->PostEvent(new VelUIEvent(FourCC("deld")), [this, alive = std::weak_ptr<int>(mAlive)](VelUIEvent& event) {
      if (!alive.expired())
        HandleEvent(event);
    });
}

void VelUIDocument::HandleEvent(VelUIEvent& event)
{
  if (event.GetType() == FourCC("deld")) {
    delete this;
    event.Handled();
    return;
  }
  VelUICommander::HandleEvent(event);
}

bool VelUIDocument::CheckIfWindowCanCloseSelf(VelUIWindow*) { return true; }
void VelUIDocument::RemoveWindowSelf(VelUIWindow*) {}
bool VelUIDocument::NeedsToBeInCommandChainSelf() const { return true; }

void VelUIDocumentList::UpdateDocumentCommandChain(VelUIDocument* document)
{
  if (!gApplication)
    return;
  VelUICommander* part = gApplication->GetDocumentCommandersSubChain();
  part->SuspendChangeNotifications();
  part->InitializeSubChain();
  while (VelUICommander* member = part->GetSubChain()->GetSubCommander())
    member->RemoveFromCommandChain();
  if (document)
    part->InsertSubChainCommander(document);
  part->ResumeChangeNotifications();
}

} // namespace VelUI
