/*
 * Implements the node of a window's pane tree: bounds, scrolling, visibility, focus, mouse
 * dispatch and lifetime, with platform work passed to an optional mImp. Changes of the local
 * bounds go through ChangeLocalBounds to UpdateAllBounds, which derives the window, global,
 * content and clip rectangles and then descends to the children. Scrolling only moves the content
 * origin below zero, which shifts the subtree. Many public methods run a hook ending in Self and
 * then send a four-character message. A pane deletes its children, and handlers may delete a pane
 * in the middle of a call, so some dispatchers check a life token.
 */
#include "VelUI/Core/VelUIPane.h"
#include "VelUI/Controls/ClickAndHoldHelper.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUICursor.h"
#include "VelUI/Core/VelUIDragManager.h"
#include "VelUI/Core/VelUIEvent.h"
#include "VelUI/Core/VelUIFocusEvent.h"
#include "VelUI/Core/VelUIKeyboardEvent.h"
#include "VelUI/Core/VelUILayout.h"
#include "VelUI/Core/VelUIPaneImp.h"
#include "VelUI/Core/VelUIPaneScrollBar.h"
#include "VelUI/Core/VelUIPointerEvent.h"
#include "VelUI/Core/VelUITheme.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Preferences.h"
#include <algorithm>
#include <climits>
#include <string>
#include <utility>

namespace VelUI {

using VelSys::FourCC;
using Point = VelSys::TemplatePoint<int>;

// RaiseHighestID only lifts this mark, so generated IDs lie above the IDs recorded before them,
// even when those panes are gone.
unsigned int VelUIPane::msHighestIDInUse = 0;

namespace {

// Modifiers that keep an arrow key from scrolling: Command, Shift, Option, Control, space bar.
constexpr unsigned int kArrowScrollBlockingModifiers = 0x80001b00u;

// Whether the focus gain being handled scrolls the pane into view: a 'foin' that came by a click
// or gave the focus back (VelUIFocusEvent) clears it while it is handled.
bool sFocusGainScrollsIntoView = true;

// All four edges count as inside, so a zero-width rectangle still holds the points on its edge;
// only one with right below left holds none.
bool InsideInclusive(const VelSys::TemplateRectangle<int>& r, int vertical, int horizontal)
{
  return vertical >= r.top && vertical <= r.bottom && horizontal >= r.left && horizontal <= r.right;
}

// The position after clamping to the content: p + v > c gives c - v, or 0 when that is negative.
int ClampedScrollPosition(int position, int paneExtent, int contentExtent)
{
  // With a pane of 50 and a content of 100, position 80 overruns (130 > 100) and becomes 50; with
  // a content of 30 the result is 0.
  if (position + paneExtent > contentExtent)
    return std::max(0, contentExtent - paneExtent);
  // A negative position that does not overrun the end comes back unchanged: -5 stays -5.
  return position;
}

} // namespace

// Construction and destruction ------------------------------------------------------------------

VelUIPane::VelUIPane(VelUIPane*, unsigned int id) : mID(id) {}

// Makes a root pane: the global bounds take the given position, while the local, window and
// content bounds start at 0, 0 with the same size.
VelUIPane::VelUIPane(const Rectangle& bounds, std::unique_ptr<VelUIPaneImp> imp) : VelUIPane(nullptr, 0u)
{
  mImp = std::move(imp);
  SetGeneratedID();
  mGlobalBounds = bounds;
  // Rectangle takes top, left, bottom, right, so the height comes before the width.
  mLocalBounds = Rectangle(0, 0, bounds.GetHeight(), bounds.GetWidth());
  mWindowBounds = mLocalBounds;
  mContentBounds = mLocalBounds;
}

VelUIPane::VelUIPane(VelUIPane* parent, const Rectangle& bounds, std::unique_ptr<VelUIPaneImp> imp)
    : VelUIPane(parent, 0u)
{
  mImp = std::move(imp);
  SetGeneratedID();
  // Joining comes before the bounds are set, because UpdateAllBounds needs the parent's origin and
  // the window to place this pane and its control.
  if (parent)
    JoinParent(parent);
  // Sized before SetLocalBounds, so the scroll clamp there compares the pane with a content of the
  // same size.
  mContentBounds = Rectangle(0, 0, bounds.GetHeight(), bounds.GetWidth());
  SetLocalBounds(bounds);
}

VelUIPane::VelUIPane(VelUIPane* parent, unsigned int id, std::unique_ptr<VelUIPaneImp> imp) : VelUIPane(parent, id)
{
  // ID 0 asks for a generated one; a given ID lifts the mark so that the generator does not hand
  // it out later.
  if (id == 0)
    SetGeneratedID();
  else
    RaiseHighestID(id);
  mImp = std::move(imp);
  if (parent)
    JoinParent(parent);
  CreatePane();
}

// Gives the pane a 5 by 5 starting size at the parent's content origin, until its creator or a
// layout sets real bounds.
void VelUIPane::CreatePane()
{
  mMinimumWidth = 0;
  mMinimumHeight = 0;
  mContentBounds = Rectangle(0, 0, 5, 5);
  SetLocalBounds(Rectangle(0, 0, 5, 5));
}

// Pointers held elsewhere are cleared first, then the focus is moved away, then the children go,
// and only then does the pane leave its parent. Calls made from here reach this class's own hooks,
// since the subclass part is already destroyed.
VelUIPane::~VelUIPane()
{
  // ExistingInstance is used so that destroying a pane does not create the helper; the drag
  // manager is handled the same way below.
  if (ClickAndHoldHelper* helper = ClickAndHoldHelper::ExistingInstance(); helper && helper->CurrentClickAndHoldPane() == this)
    helper->AbortClickAndHoldWait();
  // This static would otherwise point at a deleted pane when the next mouse move compares against
  // it.
  if (VelUIApplication::sPreviousPaneUnderMouse == this)
    VelUIApplication::sPreviousPaneUnderMouse = nullptr;
  if (mWindow && mWindow->GetDefaultFocusedPane() == this)
    mWindow->SetDefaultFocusedPane(nullptr);
  // Takes the pane off the drop target list; it does nothing when the pane was not accepting
  // drops.
  SetAcceptDropsSelf(false);
  if (VelUIDragManager* manager = VelUIDragManager::ExistingInstance())
    manager->ForgetPane(this);
  RememberCurrentSizeAsPreferred();
  // Besides hiding, this has the window's root pane ask for the focus when the focus was on this
  // pane or below it.
  SetVisible(false);
  // SetVisible returns early for a pane that was already hidden, so the focus can still be here;
  // the application then gets a 'foou' for the pane while it still exists.
  if (gApplication && gApplication->GetFocusedPane() == this) {
    VelUIPointerEvent<VelUIPane> lostFocus(FourCC("foou"), this);
    gApplication->HandleEvent(lostFocus);
  }
  // Runs while the children and the parent link are still in place.
  if (mImp)
    mImp->Finalize();
  // Deletes from the back and reads the list afresh each time, since each child takes itself out
  // of it.
  while (!mSubPanes.empty()) {
    VelUIPane* child = mSubPanes.back();
    delete child; // leaves this pane's list in its destructor
    // A child still listed after its deletion is dropped here, or the next round would delete it
    // again.
    if (!mSubPanes.empty() && mSubPanes.back() == child)
      mSubPanes.pop_back();
  }
  if (mParent)
    mParent->RemoveSubPane(this);
  // Released only now, so mImp still existed while RemoveSubPane handed this pane to the parent's
  // mImp.
  mLayout.reset();
  mImp.reset();
}

void VelUIPane::SetFocusPolicy(unsigned int policy)
{
  if (policy == mFocusPolicy)
    return;
  mFocusPolicy = policy;
  if (mImp)
    mImp->SetFocusPolicy(policy);
}

void VelUIPane::InitPane()
{
  // The platform side is initialized before the theme is applied to it.
  if (mImp)
    mImp->Initialize();
  if (mTheme)
    mTheme->SynchronizePlatformPane(this);
  // Sets the flag directly, so neither EnableSelf nor the platform side hears of it.
  mEnabled = true;
  RaiseHighestID(mID);
}

// Identity --------------------------------------------------------------------------------------

void VelUIPane::RaiseHighestID(unsigned int id) { msHighestIDInUse = std::max(msHighestIDInUse, id); }

void VelUIPane::SetGeneratedID()
{
  // Generated IDs start at 'zzzz' at the lowest, which keeps them above smaller IDs chosen by
  // hand.
  mID = GetFreeRangeOfPaneIDs(FourCC("zzzz"));
  mIDGenerated = true;
  RaiseHighestID(mID);
}

// With 41 as the highest ID and 100 as the lowest wanted, the answer is 100; with 250 as the
// highest it is 251. Nothing is reserved: two calls in a row give the same number until
// RaiseHighestID records it.
unsigned int VelUIPane::GetFreeRangeOfPaneIDs(unsigned int lowest) { return std::max(msHighestIDInUse + 1, lowest); }

void VelUIPane::SetID(unsigned int id)
{
  // The hook runs before mID changes, so it can still read the former ID.
  SetIDSelf(id);
  mID = id;
  // A chosen ID makes the pane take part in SaveLayout and RestoreLayout, which pass over
  // generated ones.
  mIDGenerated = false;
  RaiseHighestID(id);
}

unsigned int VelUIPane::GetClassID() const { return FourCC("pane"); }

// The tree --------------------------------------------------------------------------------------

void VelUIPane::JoinParent(VelUIPane* parent)
{
  // The whole subtree gets the parent's window before it is linked in.
  if (mWindow != parent->mWindow)
    SetWindow(parent->mWindow);
  mParent = parent;
  parent->mSubPanes.push_back(this);
  // A theme ID of 0 means inherited, so only such a pane takes over the parent's theme; one with
  // its own ID keeps it.
  if (mThemeID == 0)
    SetThemeID(0, parent->mTheme);
}

// Expects a pane that has no parent, because joining does not take it off another parent's list.
// From here on this pane owns the child; null is ignored.
void VelUIPane::AddSubPane(VelUIPane* child)
{
  if (child)
    child->JoinParent(this);
}

void VelUIPane::SetWindow(VelUIWindow* window)
{
  // The whole subtree moves with the pane, so that no descendant keeps a window its root left.
  std::vector<VelUIPane*> panes{this};
  // Appends the descendants behind the pane itself, which is already in the list.
  GetAllSubPanes(panes);
  for (VelUIPane* pane : panes) {
    if (pane->mWindow == window)
      continue;
    // The window being left must not keep a default focus on a pane that no longer belongs to it.
    if (pane->mWindow && pane->mWindow->GetDefaultFocusedPane() == pane)
      pane->mWindow->SetDefaultFocusedPane(nullptr);
    pane->mWindow = window;
  }
}

// Detaches this one pane only; RemoveSubPane calls it for each pane of the subtree that leaves.
void VelUIPane::LeaveWindow()
{
  if (mWindow && mWindow->GetDefaultFocusedPane() == this)
    mWindow->SetDefaultFocusedPane(nullptr);
  mWindow = nullptr;
}

// Unlinks the child without deleting it, so from here on the caller answers for it.
void VelUIPane::RemoveSubPane(VelUIPane* child)
{
  auto found = std::find(mSubPanes.begin(), mSubPanes.end(), child);
  // A pane that is not our child keeps its parent: clearing it would leave that parent with a
  // child that no longer points back, which its destruction would then delete twice.
  if (found == mSubPanes.end())
    return;
  mSubPanes.erase(found);
  child->mParent = nullptr;
  if (mWindow) {
    std::vector<VelUIPane*> leaving{child};
    // The child's own list is untouched by the unlinking, so its whole subtree can still be
    // collected.
    child->GetAllSubPanes(leaving);
    for (VelUIPane* pane : leaving)
      pane->LeaveWindow();
  }
  // The platform side is told last, once the child has neither parent nor window.
  if (mImp)
    mImp->RemoveSubPane(child);
}

VelUIPane* VelUIPane::GetWindowPane()
{
  // Climbs to the root of the tree; a pane without a parent is its own answer, so the result is
  // never null.
  VelUIPane* pane = this;
  while (pane->mParent)
    pane = pane->mParent;
  return pane;
}

const VelUIPane* VelUIPane::GetWindowPane() const { return const_cast<VelUIPane*>(this)->GetWindowPane(); }

VelUIPane* VelUIPane::GetSubPane(unsigned int index) { return index < mSubPanes.size() ? mSubPanes[index] : nullptr; }

const VelUIPane* VelUIPane::GetSubPane(unsigned int index) const { return const_cast<VelUIPane*>(this)->GetSubPane(index); }

// Gives the next child in the parent's order, or null for the last child and for a root.
VelUIPane* VelUIPane::GetSibling()
{
  if (!mParent)
    return nullptr;
  auto& siblings = mParent->mSubPanes;
  auto found = std::find(siblings.begin(), siblings.end(), this);
  if (found == siblings.end() || found + 1 == siblings.end())
    return nullptr;
  return *(found + 1);
}

const VelUIPane* VelUIPane::GetSibling() const { return const_cast<VelUIPane*>(this)->GetSibling(); }

VelUIPane* VelUIPane::GetSubPaneByIDRecursive(unsigned int id)
{
  // The direct children are all compared before any of them is searched, so with duplicate IDs a
  // direct child wins over a deeper pane. The pane that is asked is not compared itself.
  for (VelUIPane* child : mSubPanes)
    if (child->mID == id)
      return child;
  for (VelUIPane* child : mSubPanes)
    if (VelUIPane* found = child->GetSubPaneByIDRecursive(id))
      return found;
  return nullptr;
}

const VelUIPane* VelUIPane::GetSubPaneByIDRecursive(unsigned int id) const
{
  return const_cast<VelUIPane*>(this)->GetSubPaneByIDRecursive(id);
}

// Searches the whole tree from the root, but the root itself is not a candidate.
VelUIPane* VelUIPane::GetAnyPaneByID(unsigned int id) { return GetWindowPane()->GetSubPaneByIDRecursive(id); }

const VelUIPane* VelUIPane::GetAnyPaneByID(unsigned int id) const { return const_cast<VelUIPane*>(this)->GetAnyPaneByID(id); }

// Appends to `panes` without clearing it, each pane ahead of its own descendants; this pane is
// left out.
void VelUIPane::GetAllSubPanes(std::vector<VelUIPane*>& panes) const
{
  for (VelUIPane* child : mSubPanes) {
    panes.push_back(child);
    child->GetAllSubPanes(panes);
  }
}

void VelUIPane::GetAllSubPanesByClassID(std::vector<VelUIPane*>& panes, unsigned int classID) const
{
  for (VelUIPane* child : mSubPanes) {
    // A pane of another class is not added, but its subtree is still searched.
    if (child->GetClassID() == classID)
      panes.push_back(child);
    child->GetAllSubPanesByClassID(panes, classID);
  }
}

void VelUIPane::DelayedDelete()
{
  // A second call would post a second 'deld' and so delete the pane twice.
  if (mDeletePending)
    return;
  mDeletePending = true;
  // Taken before hiding, as Hide does, so the size is on record while the pane waits for its
  // deletion.
  RememberCurrentSizeAsPreferred();
  SetVisible(false);
  StopListening();
  // Leaves the parent at once, so a parent that is destroyed before the event arrives does not
  // delete this pane as well.
  if (mParent)
    mParent->RemoveSubPane(this);
  // HandleEvent deletes the pane when the event comes round, after the current handlers have
  // returned. Nobody else may delete it in the meantime, since the event holds a plain pointer.
  if (gApplication)
    gApplication->PostEvent(new VelUIEvent(FourCC("deld")), [this](VelUIEvent& event) { HandleEvent(event); });
}

VelUIPane* BroadcasterToPane(const VelSys::Broadcaster* broadcaster)
{
  // Gives null for a broadcaster that is not a pane, and for null.
  return const_cast<VelUIPane*>(dynamic_cast<const VelUIPane*>(broadcaster));
}

VelUIPaneImp* GetPaneImp(const VelUIPane& pane) { return pane.GetImp(); }

// Lightweight means without a platform handle; Draw has the parent paint such panes.
bool IsPaneLightweight(const VelUIPane& pane) { return !pane.GetImp() || !pane.GetImp()->GetPlatformHandle(); }

// Theme and text --------------------------------------------------------------------------------

void VelUIPane::SetThemeID(unsigned int themeID, VelUITheme* theme)
{
  if (themeID == mThemeID && theme == mTheme)
    return;
  mThemeID = themeID;
  // A given theme object wins over the ID, which is then only stored; without an object a nonzero
  // ID is looked up, and 0 with null clears the theme.
  if (theme)
    mTheme = theme;
  else if (themeID != 0)
    mTheme = VelUITheme::GetThemeByID(themeID);
  else
    mTheme = nullptr;
  if (mTheme)
    mTheme->SynchronizePlatformPane(this);
  if (mImp)
    mImp->SynchronizeTheme();
  // Passes the theme on to inheriting children only. A child with its own theme ID stops the
  // descent, and its subtree keeps its theme.
  for (VelUIPane* child : mSubPanes)
    if (child->mThemeID == 0)
      child->SetThemeID(0, mTheme);
}

void VelUIPane::SetThemeOptions(const VelUIThemeOptions& options)
{
  // Equal options change nothing below either: a theme that stores a frame's options back while
  // it paints must not reset the rows' own.
  if (options == mThemeOptions)
    return;
  mThemeOptions = options;
  // Unlike the theme, options overwrite the children's own. The descent stops at a child whose
  // options are already equal, because its own call returns early.
  for (VelUIPane* child : mSubPanes)
    child->SetThemeOptions(options);
  Invalidate();
}

void VelUIPane::SetText(const Uni16String& text)
{
  // 'pval' goes out only when SetTextSelf reports a change, so setting the same text again stays
  // silent but still repaints.
  if (SetTextSelf(text)) {
    Invalidate();
    DoSendMessage(FourCC("pval"));
  }
  Invalidate();
}

void VelUIPane::GetLocalizedString(unsigned int key, Uni16Char* out, std::size_t capacity) const
{
  // Without a window the buffer becomes an empty string, so the caller never reads an
  // uninitialized one; a capacity of 0 leaves it untouched.
  if (mWindow)
    mWindow->GetLocalizedString(key, out, capacity);
  else if (out && capacity > 0)
    out[0] = 0;
}

void VelUIPane::GetLocalizedString(const char* key, Uni16Char* out, std::size_t capacity) const
{
  if (mWindow)
    mWindow->GetLocalizedString(key, out, capacity);
  else if (out && capacity > 0)
    out[0] = 0;
}

Uni16String VelUIPane::GetLocalizedStringAsUni16String(const char* key) const
{
  return mWindow ? mWindow->GetLocalizedStringAsUni16String(key) : Uni16String();
}

// Bounds ----------------------------------------------------------------------------------------

Point VelUIPane::WindowContentOrigin() const
{
  // A point is given as v, h. With the window top at 100 and the content scrolled by 30, the
  // content top is -30 and the origin is 70.
  return {mWindowBounds.top + mContentBounds.top, mWindowBounds.left + mContentBounds.left};
}

Point VelUIPane::GlobalContentOrigin() const
{
  return {mGlobalBounds.top + mContentBounds.top, mGlobalBounds.left + mContentBounds.left};
}

void VelUIPane::WindowToContentCoordinates(Rectangle& rectangle) const
{
  const Point origin = WindowContentOrigin();
  // MoveBy takes the horizontal distance first, the reverse of a point's order.
  rectangle.MoveBy(-origin.h, -origin.v);
}

void VelUIPane::WindowToLocalCoordinates(Rectangle& rectangle) const
{
  // Gives coordinates in the system of mLocalBounds, which is the parent's content. With a local
  // left of 10 and a window left of 110, a window position of 150 becomes 50.
  rectangle.MoveBy(mLocalBounds.left - mWindowBounds.left, mLocalBounds.top - mWindowBounds.top);
}

VelUIPane::Rectangle VelUIPane::GetContentAdjustedLocalBounds() const
{
  // A root has no parent content to be scrolled in, so its window bounds are the answer.
  if (!mParent)
    return mWindowBounds;
  Rectangle bounds = mLocalBounds;
  // Adds the parent's scroll offset: a local top of 40 in a parent scrolled by 30 gives 10.
  bounds.MoveBy(mParent->mContentBounds.left, mParent->mContentBounds.top);
  return bounds;
}

VelUIPane::Rectangle VelUIPane::GetContentUnadjustedWindowBounds() const
{
  Rectangle bounds = mWindowBounds;
  // Takes the scroll offsets of all ancestors out again. A window top of 70 below one ancestor
  // scrolled by 30 gives 100, where the pane would be with nothing scrolled.
  for (const VelUIPane* ancestor = mParent; ancestor; ancestor = ancestor->mParent)
    bounds.MoveBy(-ancestor->mContentBounds.left, -ancestor->mContentBounds.top);
  return bounds;
}

void VelUIPane::SetLocalBounds(const Rectangle& bounds) { ChangeLocalBounds(bounds, false); }

// Every change of position or size comes through here. `rearranging` is only handed on to
// MoveBordersSelf, so an override can tell a rearrangement from a direct change.
void VelUIPane::ChangeLocalBounds(const Rectangle& bounds, bool rearranging)
{
  // Each value counts outwards from the pane. Growing to the left by 5 gives leftMove 5, while
  // moving right by 10 gives leftMove -10 and rightMove 10, whose sum of 0 tells MoveBordersSelf
  // that the width is unchanged.
  const int topMove = mLocalBounds.top - bounds.top;
  const int leftMove = mLocalBounds.left - bounds.left;
  const int bottomMove = bounds.bottom - mLocalBounds.bottom;
  const int rightMove = bounds.right - mLocalBounds.right;
  if (topMove == 0 && leftMove == 0 && bottomMove == 0 && rightMove == 0)
    return;
  // Marks the old area for repainting; UpdateAllBounds does the same for the new one once the
  // control has moved.
  Invalidate();
  mLocalBounds = bounds;
  UpdateAllBounds();
  // Comes after UpdateAllBounds, so the hook sees the new content size when it runs the layout.
  MoveBordersSelf(leftMove, topMove, rightMove, bottomMove, rearranging);
}

namespace {

// Positive values push an edge outwards: a left of 3 moves r.left from 10 to 7.
VelSys::TemplateRectangle<int> MovedBorders(VelSys::TemplateRectangle<int> r, int left, int top, int right, int bottom)
{
  r.top -= top;
  r.bottom += bottom;
  r.left -= left;
  r.right += right;
  return r;
}

} // namespace

void VelUIPane::MoveBorders(int left, int top, int right, int bottom)
{
  ChangeLocalBounds(MovedBorders(mLocalBounds, left, top, right, bottom), false);
}

// The unnamed flag has no effect: the change counts as a rearrangement either way.
void VelUIPane::RearrangeMoveBorders(int left, int top, int right, int bottom, bool)
{
  ChangeLocalBounds(MovedBorders(mLocalBounds, left, top, right, bottom), true);
}

void VelUIPane::MoveBy(int horizontal, int vertical)
{
  Rectangle moved = mLocalBounds;
  moved.MoveBy(horizontal, vertical);
  ChangeLocalBounds(moved, false);
}

void VelUIPane::RearrangeMoveBy(int horizontal, int vertical)
{
  Rectangle moved = mLocalBounds;
  moved.MoveBy(horizontal, vertical);
  ChangeLocalBounds(moved, true);
}

void VelUIPane::SetOrigin(int horizontal, int vertical)
{
  Rectangle moved = mLocalBounds;
  // Moves by the difference to the current origin, so the size is kept.
  moved.MoveBy(horizontal - moved.left, vertical - moved.top);
  ChangeLocalBounds(moved, false);
}

void VelUIPane::ResizeKeepingOrigin(unsigned int width, unsigned int height, bool rearranging)
{
  Rectangle resized = mLocalBounds;
  resized.right = resized.left + static_cast<int>(width);
  resized.bottom = resized.top + static_cast<int>(height);
  ChangeLocalBounds(resized, rearranging);
}

void VelUIPane::SetSize(unsigned int width, unsigned int height) { ResizeKeepingOrigin(width, height, false); }
void VelUIPane::RearrangeSetSize(unsigned int width, unsigned int height) { ResizeKeepingOrigin(width, height, true); }
void VelUIPane::RearrangeSetLocalBounds(const Rectangle& bounds) { ChangeLocalBounds(bounds, true); }

// Works downwards: a pane's rectangles rest on those of its parent, which must be up to date
// first. Callers change mLocalBounds or mContentBounds and then call this.
void VelUIPane::UpdateAllBounds()
{
  const int height = mLocalBounds.GetHeight();
  const int width = mLocalBounds.GetWidth();
  // For a root this is the final value, so its global position is whatever its local bounds say.
  mGlobalBounds = mLocalBounds;
  if (mParent) {
    const VelUIPane& p = *mParent;
    mWindowBounds = mLocalBounds;
    // With the parent's window left at 100, its content left at -30 and a local left of 10, the
    // pane lands at 80.
    mWindowBounds.MoveBy(p.mContentBounds.left + p.mWindowBounds.left, p.mContentBounds.top + p.mWindowBounds.top);
    mGlobalBounds.MoveBy(p.mContentBounds.left + p.mGlobalBounds.left, p.mContentBounds.top + p.mGlobalBounds.top);
  } else {
    // A root keeps its origin inside the window and follows only the size.
    mWindowBounds.bottom = mWindowBounds.top + height;
    mWindowBounds.right = mWindowBounds.left + width;
  }
  // A content of default size grows and shrinks with the pane; one set by SetContentSize keeps its
  // own size.
  if (mDefaultContentSize) {
    mContentBounds.bottom = mContentBounds.top + height;
    mContentBounds.right = mContentBounds.left + width;
  }

  // The scroll position stays inside the content.
  const int contentHeight = mContentBounds.GetHeight();
  const int contentWidth = mContentBounds.GetWidth();
  // The scroll position is the negated content origin. A content of 300 scrolled to 200 in a pane
  // that grows from 100 to 250 would overrun (450 > 300), so the position falls to 50 and the
  // content top becomes -50.
  const int vertical = ClampedScrollPosition(-mContentBounds.top, height, contentHeight);
  const int horizontal = ClampedScrollPosition(-mContentBounds.left, width, contentWidth);
  if (vertical != -mContentBounds.top) {
    mContentBounds.top = -vertical;
    mContentBounds.bottom = mContentBounds.top + contentHeight;
  }
  if (horizontal != -mContentBounds.left) {
    mContentBounds.left = -horizontal;
    mContentBounds.right = mContentBounds.left + contentWidth;
  }

  mClipped = false;
  Rectangle visible = mWindowBounds;
  // Each ancestor can cut off part of the pane, so all of them are intersected, not just the
  // parent.
  for (const VelUIPane* ancestor = mParent; ancestor; ancestor = ancestor->mParent)
    visible = Intersection(visible, ancestor->mWindowBounds);
  if (visible != mWindowBounds)
    mClipped = true;
  mClipRect = visible;
  // The clip rectangle is kept relative to the pane's own top left corner, which is how
  // DoMouseButtonAction compares against it.
  mClipRect.MoveBy(-mWindowBounds.left, -mWindowBounds.top);
  // The hit tests count the edges as inside, so an empty rectangle has to be made inside out to
  // match nothing.
  if (mClipRect.top >= mClipRect.bottom || mClipRect.right <= mClipRect.left)
    mClipRect.right = mClipRect.left - 1; // no point lies inside

  // Without a window the pane's own rectangles are current, but no control is placed, no child is
  // updated and no 'pgeo' is sent.
  if (!mWindow)
    return;

  if (mImp) {
    Rectangle control;
    // With compositing the control is placed relative to the parent's, so the parent's scroll
    // offset is added and its insets are taken off; otherwise it is placed in window coordinates.
    if (mImp->IsCompositingEnabled() && mParent) {
      control = mLocalBounds;
      control.MoveBy(mParent->mContentBounds.left, mParent->mContentBounds.top);
      if (const VelUIPaneImp* parentImp = mParent->mImp.get()) {
        const Rectangle parentInsets = parentImp->GetControlInsets();
        control.MoveBy(-parentInsets.left, -parentInsets.top);
      }
    } else {
      control = mWindowBounds;
    }
    const Rectangle insets = mImp->GetControlInsets();
    // The insets shrink the control on each side, so the platform rectangle can be smaller than
    // the pane.
    control.top += insets.top;
    control.left += insets.left;
    control.bottom -= insets.bottom;
    control.right -= insets.right;
    mImp->SetControlRectangle(control);
  }
  Invalidate();
  // The hook runs before the children are updated, so what it changes about them is picked up by
  // the loop below.
  UpdateAllBoundsSelf();
  // Read afresh: a hook may add or remove children.
  for (std::size_t i = 0; i < mSubPanes.size(); ++i)
    mSubPanes[i]->UpdateAllBounds();
  // Sent last, so listeners find the whole subtree in its new place.
  DoSendMessage(FourCC("pgeo"));
}

void VelUIPane::SetLayout(VelUILayout* layout)
{
  // Takes ownership of the layout. Resetting to the layout already held would delete the one in
  // use, hence the test.
  if (layout != mLayout.get())
    mLayout.reset(layout);
}

// Content and scrolling -------------------------------------------------------------------------

void VelUIPane::SetContentSize(unsigned int width, unsigned int height)
{
  // Cleared even when the size stays the same: from now on the content no longer follows the pane,
  // and HandleEvent lets the arrow keys scroll it.
  mDefaultContentSize = false;
  const int w = static_cast<int>(width);
  const int h = static_cast<int>(height);
  if (mContentBounds.GetWidth() == w && mContentBounds.GetHeight() == h)
    return;
  mContentBounds.bottom = mContentBounds.top + h;
  mContentBounds.right = mContentBounds.left + w;
  // Shrinking the content can leave the scroll position past its end; the rectangle is built from
  // the clamped position.
  const int vertical = ClampedScrollPosition(-mContentBounds.top, mLocalBounds.GetHeight(), h);
  const int horizontal = ClampedScrollPosition(-mContentBounds.left, mLocalBounds.GetWidth(), w);
  mContentBounds = Rectangle(-vertical, -horizontal, -vertical + h, -horizontal + w);
  UpdateAllBounds();
}

void VelUIPane::SetDefaultContentSize()
{
  // Off while the rectangle is set and the bounds are updated, so the following of the pane starts
  // only once the content matches it.
  mDefaultContentSize = false;
  const int width = mLocalBounds.GetWidth();
  const int height = mLocalBounds.GetHeight();
  if (mContentBounds.GetWidth() != width || mContentBounds.GetHeight() != height) {
    // A content as large as the pane has no room to scroll.
    const int top = std::max(mContentBounds.top, 0);
    const int left = std::max(mContentBounds.left, 0);
    mContentBounds = Rectangle(top, left, top + height, left + width);
    UpdateAllBounds();
  }
  mDefaultContentSize = true;
}

bool VelUIPane::ScrollToSelf(int horizontal, int vertical)
{
  auto place = [](int p, int paneExtent, int contentExtent, int snap) {
    const int max = contentExtent - paneExtent;
    // Past the end stops at the last full view: 80 with a pane of 50 and a content of 100 gives
    // 50, and a content smaller than the pane gives 0.
    if (p + paneExtent > contentExtent)
      return std::max(0, max);
    if (p < 0)
      return 0;
    // With a snap of 10 and room to spare, 43 goes down to 40, 45 also goes down, and 47 goes up
    // to 50. If the end is at 45, then 43 goes up to 50 and the bounds update brings it back to
    // 45, so the end can be reached although it is no multiple of 10.
    if (snap >= 2 && p % snap != 0) {
      const int r = p % snap;
      const int up = p + snap - r;
      // Snapped past the end, the next bounds update pulls it back to the end.
      return (r > snap / 2 || up > max) ? up : p - r;
    }
    return p;
  };
  const int h = place(horizontal, mLocalBounds.GetWidth(), mContentBounds.GetWidth(), static_cast<int>(mScrollSnapH));
  const int v = place(vertical, mLocalBounds.GetHeight(), mContentBounds.GetHeight(), static_cast<int>(mScrollSnapV));
  // False tells the caller that nothing moved, and no bounds are updated.
  if (h == -mContentBounds.left && v == -mContentBounds.top)
    return false;
  const int contentWidth = mContentBounds.GetWidth();
  const int contentHeight = mContentBounds.GetHeight();
  // Only the origin changes; the content keeps its width and height.
  mContentBounds = Rectangle(-v, -h, -v + contentHeight, -h + contentWidth);
  UpdateAllBounds();
  Invalidate();
  return true;
}

bool VelUIPane::ScrollBySelf(int horizontal, int vertical)
{
  // The current position is the negated content origin, and ScrollToSelf then clamps and snaps the
  // sum.
  return ScrollToSelf(-mContentBounds.left + horizontal, -mContentBounds.top + vertical);
}

void VelUIPane::SetScrollStep(unsigned int horizontal, unsigned int vertical)
{
  if (horizontal == mScrollStepH && vertical == mScrollStepV)
    return;
  mScrollStepH = horizontal;
  mScrollStepV = vertical;
  // The step does not change the geometry, but listeners that depend on it get the same message as
  // for a change of bounds.
  DoSendMessage(FourCC("pgeo"));
}

void VelUIPane::GetScrollStep(unsigned int& horizontal, unsigned int& vertical) const
{
  horizontal = mScrollStepH;
  vertical = mScrollStepV;
}

void VelUIPane::SetScrollSnap(unsigned int horizontal, unsigned int vertical)
{
  // Zero is raised to 1, and a snap of 1 leaves positions as they are.
  horizontal = std::max(horizontal, 1u);
  vertical = std::max(vertical, 1u);
  if (horizontal == mScrollSnapH && vertical == mScrollSnapV)
    return;
  mScrollSnapH = horizontal;
  mScrollSnapV = vertical;
  DoSendMessage(FourCC("pgeo"));
}

void VelUIPane::GetScrollSnap(unsigned int& horizontal, unsigned int& vertical) const
{
  horizontal = mScrollSnapH;
  vertical = mScrollSnapV;
}

// Scrolls the ancestors, from the inside out, until no ancestor cuts this pane off or no
// scrollable one is left.
void VelUIPane::ScrollIntoView()
{
  // UpdateAllBounds sets the flag when an ancestor hides a part of the pane; a fully visible pane
  // needs no scrolling.
  if (!mClipped)
    return;
  std::vector<VelUIPane*> bars;
  // Only panes driven by a usable scroll bar are scrolled, so the user can scroll them back; the
  // bars may be anywhere in the window, hence the search from the root.
  GetWindowPane()->GetAllSubPanesByClassID(bars, FourCC("scrb"));
  std::vector<const VelUIPane*> scrolled;
  for (VelUIPane* bar : bars)
    if (bar->IsDeepEnabled() && bar->IsDeepVisible())
      if (auto* scrollBar = dynamic_cast<VelUIPaneScrollBar*>(bar); scrollBar && scrollBar->GetSlave())
        scrolled.push_back(scrollBar->GetSlave());
  // The least distance that brings [low, high) inside [viewLow, viewHigh). A pane larger than
  // the view keeps its near edge in view rather than showing its far edge.
  auto distance = [](int low, int high, int viewLow, int viewHigh) {
    // For a view from 0 to 100, a target of 120 to 150 needs 50, one of 120 to 300 needs only 120,
    // which puts its near edge at the start, and one of -20 to 10 needs -20.
    return low < viewLow ? low - viewLow : std::max(0, std::min(high - viewHigh, low - viewLow));
  };
  for (VelUIPane* pane = this; pane->mParent; pane = pane->mParent) {
    if (std::find(scrolled.begin(), scrolled.end(), pane) == scrolled.end())
      continue;
    const Rectangle& view = pane->mGlobalBounds;
    // Scrolling updates mGlobalBounds and mClipped of this pane as well, so the next ancestor is
    // measured from the new position.
    pane->ScrollBySelf(distance(mGlobalBounds.left, mGlobalBounds.right, view.left, view.right),
                       distance(mGlobalBounds.top, mGlobalBounds.bottom, view.top, view.bottom));
    if (!mClipped)
      return;
  }
}

bool VelUIPane::OnAutoScroll(const AutoScrollParameters& parameters)
{
  AutoScrollParameters here = parameters;
  for (VelUIPane* pane = this; pane; pane = pane->mParent) {
    // The innermost pane that handles the event ends the walk, so nested scrollable panes do not
    // scroll together.
    if (pane->HandleAutoScrollEventSelf(here))
      return true;
    // The next pane up gets the point shifted by this pane's position in its parent.
    here.vertical += pane->mLocalBounds.top;
    here.horizontal += pane->mLocalBounds.left;
  }
  return false;
}

bool VelUIPane::ListenToMessageSelf(const VelSys::Broadcaster*, unsigned long message, VelSys::BroadcastParameter* parameter)
{
  // Scroll bars send the position unsigned; a signed one is taken too.
  int value = 0;
  bool hasPosition = false;
  if (auto* position = dynamic_cast<VelSys::BroadcastSingleParameter<unsigned int>*>(parameter)) {
    // Values above INT_MAX are capped, since the conversion would otherwise turn them into
    // negative positions.
    value = static_cast<int>(std::min<unsigned int>(position->GetValue(), INT_MAX));
    hasPosition = true;
  } else if (auto* signedPosition = dynamic_cast<VelSys::BroadcastSingleParameter<int>*>(parameter)) {
    value = signedPosition->GetValue();
    hasPosition = true;
  }
  // Each message carries one axis, so the other keeps its current position.
  if (hasPosition && message == FourCC("scrv"))
    ScrollToSelf(-mContentBounds.left, value);
  else if (hasPosition && message == FourCC("scrh"))
    ScrollToSelf(value, -mContentBounds.top);
  return true;
}

// Sizes -----------------------------------------------------------------------------------------

void VelUIPane::RememberCurrentSizeAsPreferred()
{
  // Inverted bounds count as 0, because a negative width would turn into a huge unsigned one.
  mPreferredWidth = static_cast<unsigned int>(std::max(0, mWindowBounds.GetWidth()));
  mPreferredHeight = static_cast<unsigned int>(std::max(0, mWindowBounds.GetHeight()));
}

void VelUIPane::SetPreferedSize(unsigned int width, unsigned int height)
{
  mPreferredWidth = width;
  mPreferredHeight = height;
}

void VelUIPane::GetPreferedSize(unsigned int& width, unsigned int& height) const
{
  // The remembered size counts only for a visible pane and only when both values are set; 200 by 0
  // falls back to the standard size.
  if (mVisible && mPreferredWidth != 0 && mPreferredHeight != 0) {
    width = mPreferredWidth;
    height = mPreferredHeight;
  } else {
    GetStandardSizeSelf(width, height);
  }
}

void VelUIPane::SetMinimumSize(unsigned int width, unsigned int height)
{
  mMinimumWidth = width;
  mMinimumHeight = height;
}

void VelUIPane::GetMinimumSize(unsigned int& width, unsigned int& height) const
{
  width = mMinimumWidth;
  height = mMinimumHeight;
}

void VelUIPane::SetMaximumSize(unsigned int width, unsigned int height)
{
  mMaximumWidth = width;
  mMaximumHeight = height;
}

void VelUIPane::GetMaximumSize(unsigned int& width, unsigned int& height) const
{
  width = mMaximumWidth;
  height = mMaximumHeight;
}

void VelUIPane::GetDefaultStandardSize(unsigned int& width, unsigned int& height) const
{
  const Rectangle standard = mImp ? mImp->GetStandardSize() : Rectangle();
  // Without a platform side the rectangle is empty and the size is 0 by 0.
  width = static_cast<unsigned int>(std::max(0, standard.GetWidth()));
  height = static_cast<unsigned int>(std::max(0, standard.GetHeight()));
}

void VelUIPane::GetStandardSizeSelf(unsigned int& width, unsigned int& height) const
{
  if (mLayout) {
    mLayout->GetStandardSize(width, height);
    // The layout knows only its own area, so the insets around it are added to get the size of the
    // pane.
    const Rectangle insets = GetInsetsSelf();
    width += static_cast<unsigned int>(insets.left + insets.right);
    height += static_cast<unsigned int>(insets.top + insets.bottom);
  } else {
    GetDefaultStandardSize(width, height);
  }
  // The minimum size is a floor for either source; the maximum is not applied here.
  width = std::max(width, mMinimumWidth);
  height = std::max(height, mMinimumHeight);
}

VelUIPane::Rectangle VelUIPane::GetInsetsSelf() const { return mImp ? mImp->GetInsets() : Rectangle(); }
bool VelUIPane::HasHeightForWidthSelf() const { return mLayout && mLayout->HasHeightForWidth(); }

int VelUIPane::GetHeightForWidthSelf(int width) const
{
  if (!mLayout)
    return -1;
  const Rectangle insets = GetInsetsSelf();
  // With a width of 200 and insets of 10 on each side the layout is asked for 180; an answer of 60
  // with insets of 5 above and below gives 70.
  const int height = mLayout->GetHeightForWidth(std::max(0, width - insets.left - insets.right));
  // A layout without an answer keeps "none" rather than giving the insets as a height.
  return height < 0 ? -1 : height + insets.top + insets.bottom;
}

// -1 means that the height does not depend on the width.
int VelUIPane::GetHeightForWidth(int width) const { return HasHeightForWidthSelf() ? GetHeightForWidthSelf(width) : -1; }

void VelUIPane::AdjustToStandardSize()
{
  unsigned int width = 0, height = 0;
  GetStandardSizeSelf(width, height);
  ResizeKeepingOrigin(width, height, false);
  // The children are resized after this pane, and indexes are used because hooks may change the
  // list meanwhile.
  for (std::size_t i = 0; i < mSubPanes.size(); ++i)
    mSubPanes[i]->AdjustToStandardSize();
  DoSendMessage(FourCC("pgeo"));
}

void VelUIPane::GetWindowEnclosingBoxOfSubPanes(Rectangle& box) const
{
  // Starts with the pane's own rectangle, so the box never gets smaller than the pane.
  box = mWindowBounds;
  std::vector<VelUIPane*> descendants;
  GetAllSubPanes(descendants);
  for (const VelUIPane* pane : descendants) {
    const Rectangle& r = pane->mWindowBounds;
    box.top = std::min(box.top, r.top);
    box.left = std::min(box.left, r.left);
    box.bottom = std::max(box.bottom, r.bottom);
    box.right = std::max(box.right, r.right);
  }
}

void VelUIPane::AdjustToEncloseSubPanes()
{
  Rectangle box;
  GetWindowEnclosingBoxOfSubPanes(box);
  if (box == mWindowBounds)
    return;
  // Turns the box into outward moves: a left edge at 10 and a box starting at 4 give 6. No value
  // is negative, so the pane only grows.
  MoveBorders(mWindowBounds.left - box.left, mWindowBounds.top - box.top, box.right - mWindowBounds.right,
              box.bottom - mWindowBounds.bottom);
}

void VelUIPane::AdjustToEncloseSubPanesRecursive()
{
  AdjustToEncloseSubPanes();
  for (std::size_t i = 0; i < mSubPanes.size(); ++i)
    mSubPanes[i]->AdjustToEncloseSubPanesRecursive();
}

void VelUIPane::MoveBordersSelf(int left, int top, int right, int bottom, bool)
{
  // A plain move has opposite values that cancel out, and the layout needs no new run when the
  // size stays the same.
  if (left + right != 0 || top + bottom != 0)
    UpdateGeometrySelf();
}

void VelUIPane::UpdateGeometrySelf()
{
  if (!mLayout)
    return;
  const Rectangle insets = GetInsetsSelf();
  // The layout fills the content area inside the insets. The floor of 1 also keeps the unsigned
  // conversion below from wrapping when the insets exceed the content.
  const int width = std::max(1, mContentBounds.GetWidth() - insets.left - insets.right);
  const int height = std::max(1, mContentBounds.GetHeight() - insets.top - insets.bottom);
  mLayout->SetGeometry(insets.left, insets.top, static_cast<unsigned int>(width), static_cast<unsigned int>(height));
}

// Tooltips ----------------------------------------------------------------------------------------

Uni16String VelUIPane::GetTooltip() const { return mTooltip.empty() ? GetDefaultTooltip() : mTooltip; }

Uni16String VelUIPane::GetDefaultTooltip() const
{
  unsigned int standardWidth = 0, standardHeight = 0;
  GetDefaultStandardSize(standardWidth, standardHeight);
  // The pane's text serves as the tooltip when it may be cut off: with a standard width of 120 and
  // 80 visible, the tooltip shows it.
  const bool narrower = mClipRect.GetWidth() < static_cast<int>(standardWidth);
  // A text pane that is hidden on its left side has lost the start of its text, even if enough
  // width remains visible.
  const bool textCutOnTheLeft = GetClassID() == FourCC("text") && mClipRect.left != 0;
  return narrower || textCutOnTheLeft ? GetTextSelf() : Uni16String();
}

// Saved layout state ------------------------------------------------------------------------------

void VelUIPane::SaveLayout()
{
  // Children save before this pane, while RestoreLayout goes the other way and restores the pane
  // before its children.
  for (std::size_t i = 0; i < mSubPanes.size(); ++i)
    mSubPanes[i]->SaveLayout();
  // The preferences are filed under the pane's ID, and a generated ID depends on the order in
  // which panes are made, so it could not be found again reliably.
  if (!mIDGenerated)
    SaveLayoutSelf();
}

void VelUIPane::RestoreLayout()
{
  // The pane comes first, so the children restore into a parent that is already in place.
  if (!mIDGenerated)
    RestoreLayoutSelf();
  for (std::size_t i = 0; i < mSubPanes.size(); ++i)
    mSubPanes[i]->RestoreLayout();
}

std::shared_ptr<VelSys::PreferencesGroup> VelUIPane::GetPanePreferencesGroup(bool forReading) const
{
  if (!mWindow)
    return {};
  // Callers must expect an empty result, both for a pane without a window and for a window that
  // gives no group.
  VelSys::PreferencesGroupRef windowGroup = mWindow->GetPreferencesGroup(forReading);
  if (!windowGroup)
    return {};
  // The pane with ID 12 uses the subgroup "Pane ID=12" of its window's group.
  const std::string name = "Pane ID=" + std::to_string(mID);
  return forReading ? windowGroup->GetSubGroup(name) : windowGroup->AddSubGroup(name);
}

// Contextual menus --------------------------------------------------------------------------------

void VelUIPane::DoSetupContextualMenu(VelUIMenu* menu, const VelSys::TemplatePoint<int>& point)
{
  // The menu is filled from the inside out: this pane, its listeners, then each ancestor and
  // finally the window.
  DoSetupContextualMenuSelf(menu, point);
  BroadcastSetupContextMenuParameters broadcast(menu, point);
  DoSendMessage(FourCC("cmms"), &broadcast);
  if (mParent) {
    // The point is relative to the content origin. With origins of 70 here and 20 in the parent, a
    // vertical 5 becomes 55, the same spot in the window.
    const Point here = WindowContentOrigin();
    const Point there = mParent->WindowContentOrigin();
    mParent->DoSetupContextualMenu(menu, {point.v + here.v - there.v, point.h + here.h - there.h});
  } else if (mWindow) {
    mWindow->DoSetupContextualMenu(menu, point);
  }
}

void VelUIPane::DoExecuteContextualMenu(VelUIMenuItem* item)
{
  // Takes the same route as the setup, and no level can stop it, so each one has to recognize its
  // own items.
  DoExecuteContextualMenuSelf(item);
  BroadcastExecuteContextMenuParameters broadcast(item);
  DoSendMessage(FourCC("cmme"), &broadcast);
  if (mParent)
    mParent->DoExecuteContextualMenu(item);
  else if (mWindow)
    mWindow->DoExecuteContextualMenu(item);
}

// Iterators ---------------------------------------------------------------------------------------

VelUISubPaneIterator VelUIPane::GetFirstSubPane(unsigned int classID) { return VelUISubPaneIterator(this, classID); }

VelUISubPaneIterator VelUIPane::GetLastSubPane(unsigned int classID)
{
  // With no children the index wraps to out of range.
  return VelUISubPaneIterator(this, classID, GetNrSubPanes() - 1u, false);
}

VelUISubPaneIteratorRecursive VelUIPane::GetFirstSubPaneRecursive(unsigned int classID)
{
  return VelUISubPaneIteratorRecursive(this, classID);
}

// Drawing ---------------------------------------------------------------------------------------

void VelUIPane::Invalidate()
{
  // The application's sDoInvalidate switch turns off all repaint requests of panes while it is
  // false.
  if (VelUIApplication::sDoInvalidate && mImp)
    mImp->InvalidateRect(nullptr);
}

void VelUIPane::Invalidate(const Rectangle& area)
{
  if (VelUIApplication::sDoInvalidate && mImp)
    mImp->InvalidateRect(&area);
}

void VelUIPane::DrawNow()
{
  if (mImp)
    mImp->DrawNow();
}

void VelUIPane::Draw(const Rectangle& area)
{
  // A pane outside a window has nothing to paint on.
  if (!mWindow)
    return;
  DrawSelf(area);
  // Later children are painted over earlier ones, which is why GetPaneHitBy searches from the
  // back.
  for (std::size_t i = 0; i < mSubPanes.size(); ++i) {
    VelUIPane* child = mSubPanes[i];
    // A child with its own platform handle is left out, since this pass covers only the panes that
    // are painted through their parent.
    if (IsPaneLightweight(*child) && child->mVisible)
      child->Draw(area);
  }
}

void VelUIPane::DrawSelf(const Rectangle& area)
{
  if (!mImp)
    return;
  mImp->Draw(area);
  mImp->DrawChildFocusRing();
}

VelUIDrawingImage* VelUIPane::CreateImageOfPane() const { return mImp ? mImp->CreateImageOfPane() : nullptr; }

// Visibility and enabling -----------------------------------------------------------------------

void VelUIPane::Hide()
{
  // Recorded before hiding, so GetPreferedSize can give this size once the pane is visible again;
  // SetVisible alone does not record it.
  RememberCurrentSizeAsPreferred();
  SetVisible(false);
}

bool VelUIPane::IsBelowOrSelf(const VelUIPane* ancestor) const
{
  for (const VelUIPane* pane = this; pane; pane = pane->mParent)
    if (pane == ancestor)
      return true;
  return false;
}

void VelUIPane::SetVisible(bool visible)
{
  // A repeated call does nothing, so the hook and the focus check run only on a real change.
  if (visible == mVisible)
    return;
  mVisible = visible;
  if (mImp)
    mImp->SetVisible(visible);
  SetVisibleSelf(visible);
  // The focus may not stay on a pane that was hidden; showing settles it the same way.
  if (gApplication)
    if (VelUIPane* focused = gApplication->GetFocusedPane(); focused && focused->IsBelowOrSelf(this))
      GetWindowPane()->SetFocus();
  Invalidate();
}

bool VelUIPane::IsDeepVisible() const
{
  // One hidden ancestor is enough to hide the pane, whatever its own flag says.
  for (const VelUIPane* pane = this; pane; pane = pane->mParent)
    if (!pane->mVisible)
      return false;
  return true;
}

bool VelUIPane::IsOnScreen() const
{
  if (!mWindow)
    return false;
  Rectangle box;
  mWindow->GetContentBoundingBox(box);
  // Tests for an overlap with the window's content box; edges that merely touch count as on
  // screen.
  return mGlobalBounds.left <= box.right && mGlobalBounds.right >= box.left && mGlobalBounds.top <= box.bottom &&
         mGlobalBounds.bottom >= box.top;
}

void VelUIPane::SetEnabled(bool enabled)
{
  if (enabled == mEnabled)
    return;
  mEnabled = enabled;
  // The platform side of the whole subtree is brought up to date before the hook runs.
  UpdateEnabledState();
  if (enabled)
    EnableSelf();
  else
    DisableSelf();
}

bool VelUIPane::IsDeepEnabled() const
{
  for (const VelUIPane* pane = this; pane; pane = pane->mParent)
    if (!pane->mEnabled)
      return false;
  return true;
}

void VelUIPane::UpdateEnabledState()
{
  // The platform side gets the effective state, while mEnabled keeps the pane's own. A child that
  // was disabled by itself therefore stays disabled when its parent is enabled again.
  if (mImp)
    mImp->SetEnabled(IsDeepEnabled());
  for (std::size_t i = 0; i < mSubPanes.size(); ++i)
    mSubPanes[i]->UpdateEnabledState();
}

// Focus -----------------------------------------------------------------------------------------

const VelUIPane* VelUIPane::LastFocusDelegate() const
{
  // A delegate chain that comes back on itself ends where it would repeat.
  std::vector<const VelUIPane*> seen{this};
  const VelUIPane* pane = this;
  // For two panes that name each other as delegate, A and B, the walk from A ends at B.
  while (pane->mFocusDelegate && std::find(seen.begin(), seen.end(), pane->mFocusDelegate) == seen.end()) {
    pane = pane->mFocusDelegate;
    seen.push_back(pane);
  }
  return pane;
}

// Passes the request along the focus delegates to the last pane, whose platform side is asked for
// the focus. mHasFocus is not set here; that happens in GainedFocus when the 'foin' event arrives.
void VelUIPane::SetFocus()
{
  std::vector<const VelUIPane*> seen;
  for (VelUIPane* pane = this; pane && std::find(seen.begin(), seen.end(), pane) == seen.end();) {
    seen.push_back(pane);
    // Each pane on the way must be in a window, visible and enabled, or the focus stays where it
    // is.
    if (!pane->mWindow || !pane->IsDeepVisible() || !pane->IsDeepEnabled())
      return;
    // Asking again for a focus that is already held would only repeat the platform call.
    if (pane->LastFocusDelegate()->mHasFocus)
      return;
    if (!pane->mFocusDelegate) {
      if (pane->mImp)
        pane->mImp->SetFocused(true);
      return;
    }
    pane = pane->mFocusDelegate;
  }
}

void VelUIPane::RemoveFocus()
{
  std::vector<const VelUIPane*> seen;
  for (VelUIPane* pane = this; pane && std::find(seen.begin(), seen.end(), pane) == seen.end();) {
    seen.push_back(pane);
    // Nothing is taken away when the end of the delegate chain does not hold the focus, so another
    // pane keeps it.
    if (!pane->LastFocusDelegate()->mHasFocus)
      return;
    if (!pane->mFocusDelegate) {
      if (pane->mImp)
        pane->mImp->SetFocused(false);
      return;
    }
    pane = pane->mFocusDelegate;
  }
}

// A pane with a delegate answers for the pane at the end of the chain, not for its own flag.
bool VelUIPane::HasFocus() const { return LastFocusDelegate()->mHasFocus; }

void VelUIPane::GainedFocus()
{
  // Flag and command chain are settled first, so hook and listeners already find the pane focused.
  mHasFocus = true;
  UpdatePaneCommandChain();
  VelUIPane* root = GetWindowPane();
  // The whole window is repainted from its root, because the focus can show outside this pane, as
  // with the ring a parent draws around a child.
  if (VelUIApplication::sDoInvalidate && root->mImp)
    root->mImp->InvalidateRect(nullptr);
  if (sFocusGainScrollsIntoView)
    ScrollIntoView();
  GainedFocusSelf();
  DoSendMessage(FourCC("pgfo"));
}

void VelUIPane::LostFocus()
{
  mHasFocus = false;
  // The chain is rebuilt from the application's focused pane, which decides whether any pane stays
  // linked.
  UpdatePaneCommandChain();
  VelUIPane* root = GetWindowPane();
  if (VelUIApplication::sDoInvalidate && root->mImp)
    root->mImp->InvalidateRect(nullptr);
  LostFocusSelf();
  DoSendMessage(FourCC("plfo"));
}

// Rebuilds the window's command chain as head, root pane, and so on down to the focused pane, so
// that commands reach the panes around the focus.
void VelUIPane::UpdatePaneCommandChain()
{
  if (!mWindow)
    return;
  mWindow->InitializeSubChain();
  VelUICommander* head = mWindow->GetSubChain();
  std::vector<VelUICommander*> linked;
  // The links are collected first, because disconnecting one cuts the path this loop follows.
  for (VelUICommander* link = head->GetSubCommander(); link; link = link->GetSubCommander())
    linked.push_back(link);
  for (VelUICommander* link : linked)
    link->DisconnectFromCommandChain();
  VelUIPane* focused = gApplication ? gApplication->GetFocusedPane() : nullptr;
  // A focused pane of another window is linked by that window, never below this one.
  if (!focused || focused->mWindow != mWindow)
    return;
  VelUIPane* pane = focused;
  // Links each parent to the child on the way to the focus; at the end `pane` is the root, which
  // goes below the head.
  for (; pane->mParent; pane = pane->mParent)
    pane->mParent->SetSubCommander(pane);
  head->SetSubCommander(pane);
}

// Events ----------------------------------------------------------------------------------------

void VelUIPane::HandleEvent(VelUIEvent& event)
{
  const unsigned int type = event.GetType();
  if (type == FourCC("deld")) {
    // No member may be touched after this; the event is a separate object and can still be marked.
    delete this;
    event.Handled();
    return;
  }
  if (type == FourCC("foin")) {
    const auto* focus = dynamic_cast<const VelUIFocusEvent*>(&event);
    // An event that is no VelUIFocusEvent scrolls. The former value is put back afterwards, so a
    // focus gain nested in this one does not change the setting for the outer one.
    const bool scrolls = std::exchange(sFocusGainScrollsIntoView, !focus || focus->ScrollsIntoView());
    GainedFocus();
    sFocusGainScrollsIntoView = scrolls;
    return;
  }
  if (type == FourCC("foou")) {
    // Unlike a gain, the loss goes on to the base class below.
    LostFocus();
  } else if (type == FourCC("keyd")) {
    auto* key = dynamic_cast<VelUIKeyboardEvent*>(&event);
    // Arrow keys scroll only a pane whose content size was set, and only without the blocking
    // modifiers.
    if (key && !mDefaultContentSize && !(key->GetModifiers() & kArrowScrollBlockingModifiers)) {
      const int h = static_cast<int>(mScrollStepH);
      const int v = static_cast<int>(mScrollStepV);
      bool scrolled = true;
      // 0x7E scrolls up, 0x7D down, 0x7B left and 0x7C right, each by one scroll step.
      switch (key->GetKey()) {
      case 0x7E: ScrollBySelf(0, -v); break;
      case 0x7D: ScrollBySelf(0, v); break;
      case 0x7B: ScrollBySelf(-h, 0); break;
      case 0x7C: ScrollBySelf(h, 0); break;
      default: scrolled = false; break;
      }
      if (scrolled) {
        // The key counts as handled even when the content was already at its end and did not move.
        event.Handled();
        return;
      }
    }
  }
  VelUICommander::HandleEvent(event);
}

std::weak_ptr<const void> VelUIPane::GetLifeToken() const
{
  // Made on first use. The pane is the only owner, so the weak pointers handed out expire when it
  // is destroyed, which lets a caller detect that.
  if (!mLifeToken)
    mLifeToken = std::make_shared<int>(0);
  return mLifeToken;
}

void VelUIPane::DoHitAction(const HitActionParameters& parameters)
{
  const std::weak_ptr<const void> alive = GetLifeToken();
  DoHitActionSelf(parameters);
  // The hook may have deleted the pane, and then not even the message can be sent.
  if (alive.expired())
    return;
  BroadcastHitActionParameters broadcast(parameters);
  DoSendMessage(FourCC("phit"), &broadcast);
}

void VelUIPane::DoClickAction(const ClickActionParameters& parameters)
{
  // A disabled or hidden pane skips its own handling, but the click still goes up to the parent.
  if (IsDeepEnabled() && IsDeepVisible()) {
    const std::weak_ptr<const void> alive = GetLifeToken();
    DoClickActionSelf(parameters);
    if (alive.expired())
      return;
    BroadcastClickActionParameters broadcast(parameters);
    DoSendMessage(FourCC("pclc"), &broadcast);
    // The listeners may delete the pane too, so the token is checked again before mParent is read.
    if (alive.expired())
      return;
  }
  if (mParent) {
    ClickActionParameters inParent = parameters;
    const Point here = WindowContentOrigin();
    const Point there = mParent->WindowContentOrigin();
    VelSys::TemplatePoint<double> location = parameters.GetMouseLocation();
    // Moves the position from this pane's content origin to the parent's, so both mean the same
    // spot in the window.
    location.v += here.v - there.v;
    location.h += here.h - there.h;
    inParent.SetMouseLocation(location);
    mParent->DoClickAction(inParent);
  }
}

// Mouse -----------------------------------------------------------------------------------------

void VelUIPane::EnableMouseEvents(bool constrained)
{
  // With `constrained`, the pane hears only of the mouse inside it and of drags that began in it.
  mWantsMouseEvents = true;
  mMouseEventsConstrained = constrained;
}

void VelUIPane::DoMouseButtonAction(const MouseButtonActionParameters& parameters)
{
  // Returning here also shuts out the subtree, so the children need only check their own flags.
  if (!mEnabled || !mVisible)
    return;
  // The action of a release may run a modal loop, whose posted events may delete this pane.
  const std::weak_ptr<const void> alive = GetLifeToken();
  if (mWantsMouseEvents) {
    if (!mMouseEventsConstrained) {
      DoMouseButtonActionSelf(parameters);
    } else {
      // The point is relative to the pane's top left corner, like mClipRect, so a part hidden by
      // an ancestor does not react.
      const bool inside = InsideInclusive(mClipRect, static_cast<int>(parameters.vertical), static_cast<int>(parameters.horizontal));
      // A release outside still arrives when the press was in this pane, so a pressed state can be
      // ended.
      if (inside || (!parameters.down && DragStartedInsidePane()))
        DoMouseButtonActionSelf(parameters);
    }
  }
  // The token is tested before mSubPanes is read, as the previous child may have caused this
  // pane's deletion.
  for (std::size_t i = 0; !alive.expired() && i < mSubPanes.size(); ++i) {
    VelUIPane* child = mSubPanes[i];
    // A childless pane that wants no mouse events has nothing to do with the action.
    if (!child->mWantsMouseEvents && child->mSubPanes.empty())
      continue;
    MouseButtonActionParameters inChild = parameters;
    // With the child at a local top of 40 and this content at -30, the child starts at 10, so a
    // vertical 25 becomes 15.
    inChild.vertical -= child->mLocalBounds.top + mContentBounds.top;
    inChild.horizontal -= child->mLocalBounds.left + mContentBounds.left;
    child->DoMouseButtonAction(inChild);
  }
}

void VelUIPane::DoTrackMouseAction(const TrackMouseActionParameters& parameters)
{
  if (!mEnabled || !mVisible)
    return;
  // Tracking points are relative to the content origin, unlike those of button actions, which
  // count from the pane's top left corner.
  const Point origin = WindowContentOrigin();
  if (mWantsMouseEvents) {
    if (!mMouseEventsConstrained) {
      DoTrackMouseActionSelf(parameters);
    } else if (parameters.dragging) {
      // During a drag the position does not matter: the pane where it began keeps getting the
      // movement, even outside its bounds.
      if (DragStartedInsidePane())
        DoTrackMouseActionSelf(parameters);
    } else if (InsideInclusive(mWindowBounds, static_cast<int>(parameters.vertical + origin.v),
                               static_cast<int>(parameters.horizontal + origin.h))) {
      DoTrackMouseActionSelf(parameters);
    }
  }
  for (std::size_t i = 0; i < mSubPanes.size(); ++i) {
    VelUIPane* child = mSubPanes[i];
    if (!child->mWantsMouseEvents && child->mSubPanes.empty())
      continue;
    const Point childOrigin = child->WindowContentOrigin();
    TrackMouseActionParameters inChild = parameters;
    // With origins of 70 here and 95 in the child, a vertical 40 becomes 15; both are 110 in the
    // window.
    inChild.vertical += origin.v - childOrigin.v;
    inChild.horizontal += origin.h - childOrigin.h;
    child->DoTrackMouseAction(inChild);
  }
}

bool VelUIPane::DragStartedInsidePane() const
{
  if (!mWindow)
    return false;
  // Climbs from the pane where the drag started. The first one that wants mouse events owns the
  // drag, so a pane further out gets false even though the drag began inside it.
  for (const VelUIPane* pane = mWindow->GetDragStartPane(); pane; pane = pane->mParent) {
    if (pane == this)
      return true;
    if (pane->mWantsMouseEvents)
      return false;
  }
  return false;
}

VelUIPane* VelUIPane::GetPaneHitBy(const VelSys::TemplatePoint<int>& point)
{
  if (!IsDeepVisible())
    return nullptr;
  // Brought back to window coordinates, the system of `point`, so a click on a part that is cut
  // off does not hit.
  Rectangle clip = mClipRect;
  clip.MoveBy(mWindowBounds.left, mWindowBounds.top);
  if (!InsideInclusive(clip, point.v, point.h))
    return nullptr;
  // From the back, because the children drawn last lie on top; the deepest pane hit wins.
  for (auto it = mSubPanes.rbegin(); it != mSubPanes.rend(); ++it)
    if (VelUIPane* hit = (*it)->GetPaneHitBy(point))
      return hit;
  return this;
}

const VelUIPane* VelUIPane::GetPaneHitBy(const VelSys::TemplatePoint<int>& point) const
{
  return const_cast<VelUIPane*>(this)->GetPaneHitBy(point);
}

void VelUIPane::MouseEntered(bool dragging, unsigned int modifiers)
{
  MouseEnteredSelf(dragging, modifiers);
  BroadcastPaneMouseEnterExitParameters broadcast(dragging, modifiers);
  DoSendMessage(FourCC("pmen"), &broadcast);
  // The cursor is left alone during a drag.
  if (!dragging)
    SetCursor(modifiers);
}

void VelUIPane::MouseExited(bool dragging, unsigned int modifiers)
{
  MouseExitedSelf(dragging, modifiers);
  BroadcastPaneMouseEnterExitParameters broadcast(dragging, modifiers);
  DoSendMessage(FourCC("pmex"), &broadcast);
}

void VelUIPane::SetCursor(unsigned int modifiers)
{
  // The nearest pane with a cursor of its own that is enabled decides; a disabled one passes the
  // choice upwards.
  for (const VelUIPane* pane = this; pane; pane = pane->mParent) {
    if (pane->mCursorID != 0 && pane->IsDeepEnabled()) {
      VelUICursor::SetCursor(pane->mCursorID);
      return;
    }
  }
  // The modifiers matter only here, when no pane has set a cursor.
  if (VelUIWindow* window = GetWindowPane()->mWindow)
    window->SetCursor(modifiers);
}

// Modality --------------------------------------------------------------------------------------

void VelUIPane::StartModalModeSelf()
{
  // A pane in modal mode puts its window into modal mode as well; EndModalModeSelf takes back
  // exactly this one step.
  if (mWindow)
    mWindow->StartModalMode();
}

void VelUIPane::EndModalModeSelf()
{
  ReactivateCommander();
  if (mWindow)
    mWindow->EndModalMode();
}

// Shows the modal window on the pane's own window, or on its own when the pane has none.
VelUIWindow* VelUIPane::DoShowModalWindowSelf(VelUIModalizerObject*) { return mWindow; }

// Hooks -----------------------------------------------------------------------------------------

void VelUIPane::RestoreLayoutSelf() {}
void VelUIPane::SaveLayoutSelf() {}
void VelUIPane::UpdateAllBoundsSelf() {}
void VelUIPane::SetVisibleSelf(bool) {}
void VelUIPane::EnableSelf() {}
void VelUIPane::DisableSelf() {}
bool VelUIPane::ExecuteMenuItemDelegate(VelUIMenuItem&) { return false; }
bool VelUIPane::UpdateMenuItemDelegate(VelUIMenuItem&) { return false; }
void VelUIPane::SetIDSelf(unsigned int) {}
Uni16String VelUIPane::GetTextSelf() const { return mImp ? mImp->GetText() : Uni16String(); }

bool VelUIPane::SetTextSelf(const Uni16String& text)
{
  // The answer tells SetText whether to send 'pval'.
  if (text == GetTextSelf())
    return false;
  if (mImp)
    mImp->SetText(text);
  return true;
}

bool VelUIPane::HandleRawKeyDownSelf(const KeyboardActionParameters&) { return false; }
bool VelUIPane::HandleUnicodeTextInputSelf(const UnicodeTextInputParameters&) { return false; }
bool VelUIPane::HandleKeyModifiersPressSelf(unsigned int) { return false; }
bool VelUIPane::HandleMouseWheelEventSelf(const MouseWheelActionParameters&) { return false; }
bool VelUIPane::HandleAutoScrollEventSelf(const AutoScrollParameters&) { return false; }
void VelUIPane::DoActivateSelf(bool) {}
void VelUIPane::DoValueFieldChangedSelf() {}
void VelUIPane::DoValueFieldAcceptedSelf() {}
bool VelUIPane::HasPendingEditSelf() const { return false; }
// True lets the command that asked for the commit go on, as nothing was pending here.
bool VelUIPane::CommitPendingEditSelf() { return true; }
void VelUIPane::DoHitActionSelf(const HitActionParameters&) {}
void VelUIPane::DoTrackActionSelf(short) {}
void VelUIPane::DoClickActionSelf(const ClickActionParameters&) {}
void VelUIPane::DoMouseButtonActionSelf(const MouseButtonActionParameters&) {}
void VelUIPane::DoTrackMouseActionSelf(const TrackMouseActionParameters&) {}
void VelUIPane::MouseEnteredSelf(bool, unsigned int) {}
void VelUIPane::MouseExitedSelf(bool, unsigned int) {}
void VelUIPane::GainedFocusSelf() {}
void VelUIPane::LostFocusSelf() {}
void VelUIPane::DoSetupContextualMenuSelf(VelUIMenu*, const VelSys::TemplatePoint<int>&) {}
void VelUIPane::DoExecuteContextualMenuSelf(VelUIMenuItem*) {}
void VelUIPane::SetAcceptDropsSelf(bool accept)
{
  // Asks the overridable getter, so registering twice or unregistering an unknown pane is avoided.
  if (IsAcceptingDropsSelf() == accept)
    return;
  mAcceptingDrops = accept;
  // Registering may create the drag manager, while unregistering only looks for an existing one,
  // so a pane destroyed late does not bring it back.
  if (accept)
    VelUIDragManager::Instance()->RegisterDropTarget(this);
  else if (VelUIDragManager* manager = VelUIDragManager::ExistingInstance())
    manager->UnregisterDropTarget(this);
}

bool VelUIPane::IsAcceptingDropsSelf() const { return mAcceptingDrops; }
void VelUIPane::DragStartSelf(VelUIDragStartParameter&) {}
bool VelUIPane::DragEnterSelf(VelUIDragParameter&) { return false; }
bool VelUIPane::DragHoverSelf(VelUIDragParameter&) { return false; }
void VelUIPane::DragLeaveSelf() {}
bool VelUIPane::DropSelf(VelUIDropParameter&) { return false; }
void VelUIPane::DragEndSelf(const VelUIDragEndParameter&) {}
VelUIDrawingImage* VelUIPane::MakeDragImageSelf(VelUIDrawingBase::OriginLocation) const { return nullptr; }

VelUIDrawingImage* VelUIPane::MakeDragImage(VelUIDrawingBase::OriginLocation origin) const
{
  // A subclass's own picture comes first, then an image of the pane as it looks; the result is
  // null when neither exists.
  if (VelUIDrawingImage* image = MakeDragImageSelf(origin))
    return image;
  return CreateImageOfPane();
}

} // namespace VelUI
