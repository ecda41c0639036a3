/*
 * Links commanders into a chain, each with one sub-commander below it and optionally a sub-chain
 * whose head it owns. Keys, text, menu items and events descend to the sub-commander first, then
 * the sub-chain, then reach the commander itself, stopping once handled. Edits such as
 * SetSubCommander end in NotifyChange, which refreshes the menu bar and text input mode and tells
 * the affected link. Apart from the sub-chain head, links are not owned, so the destructor has to
 * unhook them.
 */
#include "VelUI/Core/VelUICommander.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUIEvent.h"
#include "VelUI/Core/VelUIMenuBar.h"
#include "VelUI/Core/VelUIMenuItem.h"

namespace VelUI {

// Shared by all commanders, so suspending through one holds back the notices of every other;
// nested suspensions add up.
int VelUICommander::mNotifyChangeCounter = 0;
bool VelUICommander::mNotifyChange = false;

VelUICommander::VelUICommander() = default;

VelUICommander::~VelUICommander()
{
  if (mSuperCommander || mSubCommander)
    RemoveFromCommandChain();
  if (mSubChain) {
    // The members are not owned, so they are unhooked before the head they point to is deleted.
    DisconnectSubChain();
    // The head leaves without a notice of its own: its owner is going away.
    mSubChain->mSuperCommander = nullptr;
    mSubChain.reset();
  }
}

bool VelUICommander::IsInCommandChain() const
{
  return mSuperCommander || mSubChain || mSubCommander;
}

bool VelUICommander::IsOnDuty() const
{
  const VelUICommander* top = this;
  while (top->mSuperCommander)
    top = top->mSuperCommander;
  // A sub-chain's head points up to its owner, so members of a sub-chain are on duty as well.
  return gApplication && top == static_cast<const VelUICommander*>(gApplication);
}

bool VelUICommander::IsSubCommander(const VelUICommander* other) const
{
  if (!other)
    return false;
  // Searches both branches below this commander; the commander does not count as its own
  // sub-commander.
  if (mSubCommander && (mSubCommander == other || mSubCommander->IsSubCommander(other)))
    return true;
  return mSubChain && (mSubChain.get() == other || mSubChain->IsSubCommander(other));
}

void VelUICommander::LeaveFormerSuperCommander()
{
  // A link still held by another one would be reachable from two places, and one of them
  // would dangle once either goes away.
  if (mSuperCommander && mSuperCommander->mSubCommander == this)
    mSuperCommander->mSubCommander = nullptr;
  mSuperCommander = nullptr;
}

VelUICommander* VelUICommander::GetLastSubCommander()
{
  VelUICommander* last = this;
  while (last->mSubCommander)
    last = last->mSubCommander;
  return last;
}

void VelUICommander::SetSubCommander(VelUICommander* commander)
{
  // The former sub-commander keeps whatever hangs below it and leaves as a whole piece.
  if (mSubCommander)
    mSubCommander->mSuperCommander = nullptr;
  if (commander)
    commander->LeaveFormerSuperCommander();
  mSubCommander = commander;
  if (commander) {
    commander->mSuperCommander = this;
    commander->AddedToCommandChainSelf();
  }
  NotifyChange(this, this);
}

void VelUICommander::AppendSubCommander(VelUICommander* commander)
{
  if (commander)
    commander->LeaveFormerSuperCommander();
  // The end is looked up after the newcomer has left its old place. Otherwise a commander that was
  // already last would be linked beneath itself.
  VelUICommander* last = GetLastSubCommander();
  last->mSubCommander = commander;
  if (commander) {
    commander->mSuperCommander = last;
    commander->AddedToCommandChainSelf();
  }
  NotifyChange(last, last);
}

void VelUICommander::InsertSubCommander(VelUICommander* commander)
{
  if (!commander)
    return;
  commander->LeaveFormerSuperCommander();
  if (VelUICommander* former = mSubCommander) {
    // The former sub-commander goes below the newcomer (below its own links, when it has any,
    // so that no link is lost).
    VelUICommander* last = commander->GetLastSubCommander();
    // For example, inserting new-tail into top-old gives top-new-tail-old.
    last->mSubCommander = former;
    former->mSuperCommander = last;
  }
  mSubCommander = commander;
  commander->mSuperCommander = this;
  commander->AddedToCommandChainSelf();
  NotifyChange(this, this);
}

void VelUICommander::InitializeSubChain()
{
  if (!mSubChain) {
    // The head is a plain commander whose own handlers do nothing. It gives the members a fixed
    // link to hang from.
    mSubChain = std::make_unique<VelUICommander>();
    mSubChain->mSuperCommander = this;
  }
}

void VelUICommander::InsertSubChainCommander(VelUICommander* commander)
{
  InitializeSubChain();
  mSubChain->InsertSubCommander(commander);
}

void VelUICommander::DisconnectSubChain()
{
  if (!mSubChain || !mSubChain->mSubCommander)
    return;
  // Just the link to the head is cut; the members stay joined to one another.
  VelUICommander* member = mSubChain->mSubCommander;
  mSubChain->mSubCommander = nullptr;
  member->mSuperCommander = nullptr;
  NotifyChange(member, member);
}

void VelUICommander::ReplaceSubChainCommander(VelUICommander* commander)
{
  DisconnectSubChain();
  // A null commander simply leaves the sub-chain empty, since InsertSubCommander ignores null.
  InsertSubChainCommander(commander);
}

void VelUICommander::DisconnectFromCommandChain()
{
  VelUICommander* former = mSuperCommander;
  if (former && former->mSubCommander == this)
    former->mSubCommander = nullptr;
  // The walk starts at the former super-commander, which may still lead to the application, so the
  // menu bar is updated although this link is already out. The upward pointer is cleared
  // afterwards, so it can still be read during the notice.
  NotifyChange(this, former);
  mSuperCommander = nullptr;
}

void VelUICommander::RemoveFromCommandChain()
{
  VelUICommander* super = mSuperCommander;
  VelUICommander* sub = mSubCommander;
  // Unlike DisconnectFromCommandChain, this takes out a single link and closes the gap:
  // top-this-sub becomes top-sub.
  if (sub)
    sub->mSuperCommander = super;
  if (super && super->mSubCommander == this)
    super->mSubCommander = sub;
  NotifyChange(this, super);
  mSuperCommander = nullptr;
  mSubCommander = nullptr;
  RemovedFromCommandChainSelf();
}

void VelUICommander::DeactivateCommander()
{
  // The flag silences this commander's own key, text and menu handling and its text input mode;
  // commanders below it are still asked.
  mDeactivated = true;
  NotifyChange(this, this);
}

void VelUICommander::ReactivateCommander()
{
  mDeactivated = false;
  NotifyChange(this, this);
}

void VelUICommander::SuspendChangeNotifications() { ++mNotifyChangeCounter; }

void VelUICommander::ResumeChangeNotifications()
{
  // Two suspensions, three changes and two resumptions end in one notice, sent from the commander
  // that resumes last. The flag is cleared first, so the next suspension starts afresh.
  if (--mNotifyChangeCounter == 0 && mNotifyChange) {
    mNotifyChange = false;
    NotifyChange(this, this);
  }
}

void VelUICommander::CommandChainHasChanged() { NotifyChange(this, this); }

void VelUICommander::NotifyChange(VelUICommander* link, VelUICommander* walkStart)
{
  if (mNotifyChangeCounter != 0) {
    mNotifyChange = true;
    return;
  }
  // The menu bar is updated when the walk ends at the application, so edits in a detached chain do
  // not touch it. Text input mode is synchronized either way.
  if (gApplication && walkStart) {
    VelUICommander* top = walkStart;
    while (top->mSuperCommander)
      top = top->mSuperCommander;
    if (top == static_cast<VelUICommander*>(gApplication)) {
      if (VelUIMenuBar* bar = VelUIMenuBar::GetMainMenuBar())
        bar->Update();
    }
  }
  if (gApplication)
    gApplication->SyncTextInputMode();
  link->CommandChainHasChangedSelf();
}

void VelUICommander::BeginTextInputMode()
{
  mTextInputMode = true;
  if (gApplication)
    gApplication->SyncTextInputMode();
}

void VelUICommander::EndTextInputMode()
{
  mTextInputMode = false;
  if (gApplication)
    gApplication->SyncTextInputMode();
}

bool VelUICommander::IsInTextInputModeRecursive() const
{
  if (mSubCommander && mSubCommander->IsInTextInputModeRecursive())
    return true;
  if (mSubChain && mSubChain->IsInTextInputModeRecursive())
    return true;
  // A deactivated commander does not count itself, but its sub-commanders and sub-chain were
  // already asked above.
  return mTextInputMode && !mDeactivated;
}

bool VelUICommander::HandleRawKeyDown(const KeyboardActionParameters& parameters)
{
  if (mSubCommander && mSubCommander->HandleRawKeyDown(parameters))
    return true;
  // In modal mode a key refused by the sub-commander goes no further at this level: neither the
  // sub-chain nor this commander sees it.
  if (IsModalModeActive())
    return false;
  if (mSubChain && mSubChain->HandleRawKeyDown(parameters))
    return true;
  if (mDeactivated)
    return false;
  return HandleRawKeyDownSelf(parameters);
}

bool VelUICommander::HandleUnicodeTextInput(const UnicodeTextInputParameters& parameters)
{
  if (mSubCommander && mSubCommander->HandleUnicodeTextInput(parameters))
    return true;
  if (mSubChain && mSubChain->HandleUnicodeTextInput(parameters))
    return true;
  if (mDeactivated)
    return false;
  return HandleUnicodeTextInputSelf(parameters);
}

bool VelUICommander::ExecuteMenuItem(VelUIMenuItem& item)
{
  if (mSubCommander && mSubCommander->ExecuteMenuItem(item))
    return true;
  if (mSubChain && mSubChain->ExecuteMenuItem(item))
    return true;
  if (mDeactivated)
    return false;
  if (ExecuteMenuItemSelf(item))
    return true;
  // The delegate is the last resort, asked after both branches and the commander's own handler
  // have refused.
  return ExecuteMenuItemDelegate(item);
}

bool VelUICommander::UpdateMenuItem(VelUIMenuItem& item)
{
  // The first branch that handles the item ends the search, so the sub-chain is not asked after
  // the sub-commander has answered.
  bool handled = (mSubCommander && mSubCommander->UpdateMenuItem(item)) ||
                 (mSubChain && mSubChain->UpdateMenuItem(item));
  if (!handled) {
    if (mDeactivated)
      return false;
    handled = UpdateMenuItemSelf(item);
  }
  if (handled) {
    // Modal mode disables the item even if a commander further down has just updated it. Answering
    // true keeps commanders higher up from taking it over.
    if (IsModalModeActive())
      item.Disable();
    return true;
  }
  return UpdateMenuItemDelegate(item);
}

void VelUICommander::HandleEvent(VelUIEvent&) {}

void VelUICommander::RouteEvent(VelUIEvent& event)
{
  if (event.IsHandled())
    return;
  if (mSubCommander) {
    mSubCommander->RouteEvent(event);
    if (event.IsHandled())
      return;
  }
  if (IsModalModeActive())
    return;
  if (mSubChain) {
    mSubChain->RouteEvent(event);
    if (event.IsHandled())
      return;
  }
  // HandleEvent returns nothing, so a handler that wants to stop the routing has to mark the event
  // as handled; the callers above test that mark.
  HandleEvent(event);
}

void VelUICommander::CommandChainHasChangedSelf() {}
// The defaults refuse everything, so a request passes on up the chain until a derived class
// answers true.
bool VelUICommander::HandleRawKeyDownSelf(const KeyboardActionParameters&) { return false; }
bool VelUICommander::HandleUnicodeTextInputSelf(const UnicodeTextInputParameters&) { return false; }
bool VelUICommander::ExecuteMenuItemSelf(VelUIMenuItem&) { return false; }
bool VelUICommander::ExecuteMenuItemDelegate(VelUIMenuItem&) { return false; }
bool VelUICommander::UpdateMenuItemSelf(VelUIMenuItem&) { return false; }
bool VelUICommander::UpdateMenuItemDelegate(VelUIMenuItem&) { return false; }
bool VelUICommander::NeedsToBeInCommandChainSelf() const { return false; }
void VelUICommander::RemovedFromCommandChainSelf() {}
void VelUICommander::AddedToCommandChainSelf() {}

} // namespace VelUI
