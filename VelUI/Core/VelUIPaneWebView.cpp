/*
 * Drives a platform web engine through its half and ties it to menu commands and navigation
 * events. Menu handling maps a command to an action, which DoAction turns into one call on the
 * half. In the other direction, AllowNavigation wraps a pending page change in an event and reads
 * the answer from its handled state.
 */
#include "VelUI/Core/VelUIPaneWebView.h"
#include "VelUI/Core/VelUIImpFactory.h"
#include "VelUI/Core/VelUIMenuItem.h"
#include "VelUI/Core/VelUIPaneImp.h"
#include "VelUI/Controls/VelUIPaneWebViewImp.h"
#include "VelSys/FourCharCode.h"
#include <stdexcept>

namespace VelUI {

namespace {

// The action of a browser command, or -1.
int ActionOfCommand(unsigned int command)
{
  using VelSys::FourCC;
  if (command == FourCC("brba"))
    return VelUIPaneWebView::kBack;
  if (command == FourCC("brfw"))
    return VelUIPaneWebView::kForward;
  if (command == FourCC("brre"))
    return VelUIPaneWebView::kReload;
  if (command == FourCC("brst"))
    return VelUIPaneWebView::kStop;
  // kBack is 0, so callers must test for a negative result and not for zero.
  return -1;
}

} // namespace


VelUIWebViewNavigateEvent::VelUIWebViewNavigateEvent(std::string url, std::string target)
    : VelUIEvent(VelSys::FourCC("nava")), mURL(std::move(url)), mTarget(std::move(target))
{
}

VelUIPaneWebView::VelUIPaneWebView(VelUIPane* parent, unsigned int id)
    : VelUIPane(parent, id, VelUIImpFactory::Instance()->CreateWebViewImp(this))
{
  mWebViewImp = dynamic_cast<VelUIPaneWebViewImp*>(GetImp());
  // Load, DoAction and SetStatusReporter use the pointer unchecked, so a half without the
  // interface must stop construction.
  if (!mWebViewImp)
    throw std::logic_error("the half of a web view lacks the web view interface");
  mWebViewImp->Create(parent, GetContentAdjustedLocalBounds());
  InitPane();
}

VelUIPaneWebView::~VelUIPaneWebView() = default;

unsigned int VelUIPaneWebView::GetClassID() const { return VelSys::FourCC("webv"); }

void VelUIPaneWebView::SetViewportStandardSize(unsigned int width, unsigned int height)
{
  // Only stored here; a layout sees the new size when it next asks for the standard size.
  mViewportWidth = width;
  mViewportHeight = height;
}

void VelUIPaneWebView::GetStandardSizeSelf(unsigned int& width, unsigned int& height) const
{
  width = mViewportWidth;
  height = mViewportHeight;
}

void VelUIPaneWebView::SetStatusReporter(VelSys::StatusReporting* reporter) { mWebViewImp->SetStatusReporter(reporter); }

void VelUIPaneWebView::Load(const std::string& url) { mWebViewImp->Load(url); }

void VelUIPaneWebView::DoAction(Action action)
{
  switch (action) {
  case kBack:
    mWebViewImp->Back();
    break;
  case kForward:
    mWebViewImp->Forward();
    break;
  case kReload:
    mWebViewImp->Reload();
    break;
  case kStop:
    mWebViewImp->Stop();
    break;
  }
}

bool VelUIPaneWebView::AllowNavigation(const std::string& url, const std::string& target)
{
  // The event lives on the stack and is read as soon as HandleEvent returns, so a handler has to
  // decide during the call and must not keep the event.
  VelUIWebViewNavigateEvent event(url, target);
  HandleEvent(event);
  return !event.IsHandled();
}

bool VelUIPaneWebView::ExecuteMenuItemSelf(VelUIMenuItem& item)
{
  const int action = ActionOfCommand(item.GetCommandID());
  // False reports the command as not taken; 'brre', for instance, maps to kReload, runs and
  // returns true.
  if (action < 0)
    return false;
  DoAction(static_cast<Action>(action));
  return true;
}

bool VelUIPaneWebView::UpdateMenuItemSelf(VelUIMenuItem& item)
{
  if (ActionOfCommand(item.GetCommandID()) < 0)
    return false;
  // The four commands are enabled whatever the page's state, so Back is offered without asking the
  // half whether there is a page to return to.
  item.SetEnabled(true);
  return true;
}

} // namespace VelUI
