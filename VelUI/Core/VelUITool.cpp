/*
 * Sorts a pane's mouse events into clicks, hits, tracking and drags for subclasses, and holds the
 * process's one current tool. A press records the origin, the first dragging move opens a drag,
 * later moves continue it, and the release either ends it or counts as a hit. While a drag runs,
 * an auto-scrollable tool has its repeater scroll the pane. Each tool also listens to the window
 * list so that it drops its pane along with the window; with no pane, mouse events are ignored.
 */
#include "VelUI/Core/VelUITool.h"
#include "VelUI/Core/VelUIKeyboardEvent.h"
#include "VelUI/Core/VelUILocalization.h"
#include "VelUI/Core/VelUIPaneTool.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Core/VelUIWindowList.h"
#include "VelSys/FourCharCode.h"
#include <cmath>
#include <cwctype>

namespace VelUI {

namespace {

VelUITool* gCurrentTool = nullptr;

Uni16Char Lower(Uni16Char character) { return static_cast<Uni16Char>(std::towlower(static_cast<wint_t>(character))); }
// The upper-case form when it is one character, else the character unchanged.
Uni16String Upper(Uni16Char character)
{
  const Uni16String upper = VelSys::CreateUppercaseString(Uni16String(1, character));
  return upper.size() == 1 ? upper : Uni16String(1, character);
}

Uni16String ToolString(const char* key)
{
  return VelUILocalization::GetString(VelSys::FourCC("supp"), VelSys::FourCC("tool"), key, "VelUIFramework");
}

void ReplaceAll(Uni16String& text, const Uni16String& what, const Uni16String& with)
{
  // The search resumes behind the inserted text, so a replacement that itself contains the
  // placeholder is not expanded again.
  for (std::size_t at = text.find(what); at != Uni16String::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

} // namespace

unsigned int VelUITool::sKeyboardState = 0;

void VelUIAutoScrollRepeater::ExecuteSelf()
{
  if (mTool)
    mTool->ExecuteAutoScroll();
}

VelUITool::VelUITool() { VelUIWindowList::AddListener(this); }

VelUITool::VelUITool(Uni16Char commandKey, unsigned int modifiers) : VelUITool()
{
  SetCommandKey(commandKey, modifiers);
}

VelUITool::~VelUITool()
{
  gCurrentTool = nullptr;
  VelUIWindowList::RemoveListener(this);
}

void VelUITool::SetCurrentTool(VelUITool* tool)
{
  // The outgoing tool hears of it with its flag already cleared but while GetCurrentTool still
  // answers it; the incoming one hears once it is current.
  if (gCurrentTool) {
    gCurrentTool->mActive = false;
    gCurrentTool->ActivatedSelf(false);
  }
  gCurrentTool = tool;
  if (tool) {
    tool->mActive = true;
    tool->ActivatedSelf(true);
  }
}

VelUITool* VelUITool::GetCurrentTool() { return gCurrentTool; }

void VelUITool::ActivatedSelf(bool active)
{
  if (active)
    ActivateSelf();
  else
    DeactivateSelf();
}

void VelUITool::SetSlavePane(VelUIPaneTool* pane)
{
  if (pane == mSlavePane)
    return;
  SetSlavePaneSelf(pane);
  mSlavePane = pane;
  // Only a null pane ends a drag; going straight from one pane to another leaves it running.
  if (!pane)
    AbandonDrag();
}

void VelUITool::AbandonDrag()
{
  // A drag cannot go on without its pane; a tool left dragging would stay busy for good.
  mDragging = false;
  // DoDragEndedSelf is not called here; both callers have just passed null to SetSlavePaneSelf,
  // which is where a subclass can drop its own drag state.
  mAutoScrollRepeater.Stop();
}

bool VelUITool::ListenToMessageSelf(const VelSys::Broadcaster*, unsigned long message, VelSys::BroadcastParameter* parameter)
{
  if (message == VelSys::FourCC("pwin") && mSlavePane) {
    const auto* removed = dynamic_cast<VelSys::BroadcastSingleParameter<VelUIWindow*>*>(parameter);
    // The cast gives null for a parameter of another type, and the removal of some other window
    // leaves the tool as it is.
    if (removed && removed->GetValue() && mSlavePane->GetWindow() == removed->GetValue()) {
      SetSlavePaneSelf(nullptr);
      mSlavePane = nullptr;
      AbandonDrag();
    }
  }
  return true;
}

void VelUITool::DoMouseButton(const MouseButtonActionParameters& parameters)
{
  if (!mSlavePane)
    return;
  DoMouseButtonSelf(parameters);
  // DoMouseButtonSelf has seen the event in pane coordinates; the hooks below get the location
  // converted to content coordinates.
  VelSys::TemplatePoint<double> location(parameters.vertical, parameters.horizontal);
  mSlavePane->PaneToContentCoordinates(location);
  if (parameters.down) {
    mDragOrigin = location;
    DoClickSelf({location, parameters.modifiers, parameters.button, parameters.clickCount});
  } else if (mDragging) {
    // Cleared before the hook runs, so IsDragging already answers false inside DoDragEndedSelf.
    mDragging = false;
    mAutoScrollRepeater.Stop();
    DoDragEndedSelf({location, parameters.modifiers, parameters.button, mDragOrigin});
  } else {
    DoHitSelf({location, parameters.modifiers, parameters.button});
  }
}

void VelUITool::DoTrackMouse(const TrackMouseActionParameters& parameters)
{
  if (!mSlavePane)
    return;
  DoTrackMouseSelf(parameters);
  const VelSys::TemplatePoint<double> location(parameters.vertical, parameters.horizontal);
  if (!parameters.dragging) {
    DoTrackSelf({location, parameters.modifiers, parameters.button});
    return;
  }
  // Kept in screen coordinates because scrolling moves the content under a resting mouse, while
  // its screen position still tells how far outside the pane it is.
  mLastMouseLocation = location;
  mSlavePane->ContentToGlobalCoordinates(mLastMouseLocation);
  const MouseDragParameters drag{location, parameters.modifiers, parameters.button, mDragOrigin};
  if (mDragging) {
    DoDragMovedSelf(drag);
    return;
  }
  // The first dragging move is reported only as the start; DoDragMovedSelf begins with the second.
  mDragging = true;
  DoDragStartedSelf(drag);
  if (mAutoScrollable)
    mAutoScrollRepeater.Start();
}

void VelUITool::ExecuteAutoScroll()
{
  if (!mSlavePane)
    return;
  VelSys::TemplatePoint<int> point(static_cast<int>(mLastMouseLocation.v), static_cast<int>(mLastMouseLocation.h));
  mSlavePane->GlobalToPaneCoordinates(point);
  const auto& bounds = mSlavePane->GetLocalBounds();
  const int width = static_cast<int>(bounds.GetWidth());
  const int height = static_cast<int>(bounds.GetHeight());
  // The overshoot is the scroll distance: in a pane 200 wide, h = 230 scrolls by 30, h = -12 by
  // -12, and 0 to 200 not at all. A mouse farther out therefore scrolls faster.
  const int dh = point.h > width ? point.h - width : point.h < 0 ? point.h : 0;
  const int dv = point.v > height ? point.v - height : point.v < 0 ? point.v : 0;
  if (dh != 0 || dv != 0)
    mSlavePane->ScrollBy(dh, dv);
}

void VelUITool::SetImage(const std::string& fileName, const std::string& prefix)
{
  mImageFileName = fileName;
  mResourcePrefix = prefix;
}

void VelUITool::SetTooltip(const Uni16String& text)
{
  mTooltip = text;
  mHasTooltip = !text.empty();
}

Uni16String VelUITool::GetTooltip() const
{
  if (!mHasTooltip || mCommandKey == 0)
    return mTooltip;
  struct Modifier {
    unsigned int bit;
    const char* key;
  };
  // Table order is display order: modifiers 0x300 with key 's' give the shift text, the command
  // text, then "S".
  static const Modifier kModifiers[] = {{0x200, "MODIFIER SHIFT"},
                                        {0x1000, "MODIFIER CONTROL"},
                                        {0x800, "MODIFIER OPTION"},
                                        {0x100, "MODIFIER COMMAND"}};
  Uni16String key;
  for (const Modifier& modifier : kModifiers)
    if (mModifiers & modifier.bit)
      key += ToolString(modifier.key);
  key += Upper(mCommandKey);
  // The localized pattern decides where the key text goes, through its __KEY__ placeholder.
  Uni16String text = ToolString("TOOL COMMAND KEY");
  ReplaceAll(text, VelSys::Uni16StringFromUTF8("__KEY__"), key);
  return mTooltip + text;
}

void VelUITool::SetCommandKey(unsigned short key, unsigned int modifiers)
{
  mCommandKey = static_cast<Uni16Char>(key);
  mModifiers = modifiers;
}

bool VelUITool::GetCommandKey(unsigned short& key, unsigned int& modifiers) const
{
  key = mCommandKey;
  modifiers = mModifiers;
  return mCommandKey != 0;
}

bool VelUITool::IsCommandKey(const VelUIKeyboardEvent& event) const
{
  // Zero stands for no command key, so it must not match an event whose character is 0.
  if (mCommandKey == 0)
    return false;
  return (Lower(event.GetChar()) & 0xFF) == Lower(mCommandKey) && event.GetModifiers() == mModifiers;
}

} // namespace VelUI
