/*
 * Coordinates the application's windows: it cleans and restores the floating ones together,
 * rebuilds the Window menu from the window list, and lets panels docked below a window follow it
 * when it moves, resizes, collapses or zooms. Broadcasts arrive in ListenToMessageSelf, which
 * starts, feeds and ends a drag or has the menu rebuilt. A drag depends on its start message,
 * which records the window, its rectangle, the snap targets and the sticky windows that Moving and
 * Resizing then work with. The single instance is counted and lives until its last release.
 */
#include "VelUI/Core/VelUIDesktop.h"
#include "VelUI/Core/VelUIEvent.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUIBroadcastMoveWindowParameters.h"
#include "VelUI/Core/VelUIKeyboardEvent.h"
#include "VelUI/Core/VelUIMenu.h"
#include "VelUI/Core/VelUIMenuBar.h"
#include "VelUI/Core/VelUIMenuItem.h"
#include "VelUI/Core/VelUIPlatform.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Core/VelUIWindowList.h"
#include "VelSys/FourCharCode.h"
#include <algorithm>
#include <cstdlib>

namespace VelUI {

using VelSys::FourCC;

namespace {

constexpr unsigned int kLayerMask = 0xF00;
constexpr unsigned int kNormalLayer = 0x100;
constexpr unsigned int kFloatingLayer = 0x200;
constexpr unsigned int kPanelKind = 3;
constexpr unsigned int kF8 = 100;

// The mask keeps the layer group and ignores the low byte: 0x205 counts as floating, 0x105 as
// normal.
bool IsFloating(const VelUIWindow* window) { return (window->GetWindowLayer() & kLayerMask) == kFloatingLayer; }
bool IsNormal(const VelUIWindow* window) { return (window->GetWindowLayer() & kLayerMask) == kNormalLayer; }

VelSys::TemplateRectangle<int> OuterBox(const VelUIWindow* window)
{
  VelSys::TemplateRectangle<int> box;
  window->GetOuterBoundingBox(box);
  return box;
}

VelSys::TemplateRectangle<int> Moved(VelSys::TemplateRectangle<int> box, int horizontal, int vertical)
{
  box.top += vertical;
  box.bottom += vertical;
  box.left += horizontal;
  box.right += horizontal;
  return box;
}

// Code units over the shorter length; a title that begins the other sorts first.
bool SortsBefore(const Uni16String& a, const Uni16String& b)
{
  const std::size_t length = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < length; ++i)
    if (a[i] != b[i])
      return static_cast<uint16_t>(a[i]) < static_cast<uint16_t>(b[i]);
  return a.size() < b.size();
}

// Inserted before the first entry it sorts strictly before: equal titles keep list order.
void InsertSorted(std::vector<VelUIWindow*>& windows, VelUIWindow* window)
{
  const Uni16String title = window->GetText();
  auto position = std::find_if(windows.begin(), windows.end(),
                               [&](const VelUIWindow* entry) { return SortsBefore(title, entry->GetText()); });
  windows.insert(position, window);
}

// The candidate of smallest absolute value (the earlier on a tie; 10 or more counts as 10)
// becomes the snap when it is within the distance, the rectangles come near in the other
// direction, and it beats the snap found so far.
void TakeCloserSnap(const int (&candidates)[4], bool nearAcross, int& snap)
{
  int best = std::abs(candidates[0]) >= VelUIDesktop::kSnapDistance ? VelUIDesktop::kSnapDistance : candidates[0];
  for (int candidate : candidates)
    if (std::abs(candidate) < std::abs(best))
      best = candidate;
  // The strict comparison with the snap so far keeps the earlier find on a tie. A snap that still
  // equals kSnapDistance means none was found.
  if (std::abs(best) < VelUIDesktop::kSnapDistance && nearAcross && std::abs(best) < std::abs(snap))
    snap = best;
}

} // namespace

// An item of the Window menu: the window's title, a check mark on a shown floating window and on
// the active normal window, disabled in modal mode; choosing it shows, hides or raises the window.
class VelUIMenuWindowItem : public VelUIMenuItem {
public:
  VelUIMenuWindowItem(VelUIWindow* window, VelUIMenu* menu) : VelUIMenuItem(window->GetText(), menu, nullptr), mWindow(window)
  {
    VelUIMenuWindowItem::UpdateSelf();
  }

protected:
  bool UpdateSelf() override
  {
    SetText(mWindow->GetText());
    const bool checked = IsFloating(mWindow) ? mWindow->IsVisible() : mWindow->GetActiveState() == 1;
    SetMark(checked ? kCheckMark : 0);
    SetEnabled(!(gApplication && gApplication->IsModalModeActive()));
    return true;
  }
  bool ExecuteSelf() override
  {
    VelUIDesktop* desktop = VelUIDesktop::sInstance;
    // Showing, hiding or raising a window can lead to SynchronizeWindowMenu, which would clear the
    // menu this item belongs to while the item is still executing. The flag makes it note a
    // pending rebuild instead.
    if (desktop)
      desktop->mExecutingWindowItem = true;
    if (!IsFloating(mWindow))
      mWindow->MoveToFront();
    else if (mWindow->IsVisible())
      mWindow->Hide();
    else
      mWindow->Reveal();
    if (desktop) {
      desktop->mExecutingWindowItem = false;
      if (desktop->mWindowMenuSyncPending) {
        desktop->mWindowMenuSyncPending = false;
        if (gApplication)
          gApplication->PostEvent(new VelUIEvent(FourCC("sywm")), [](VelUIEvent&) {
            if (VelUIDesktop::sInstance)
              VelUIDesktop::sInstance->SynchronizeWindowMenu();
          });
      }
    }
    return true;
  }

private:
  VelUIWindow* mWindow;
};

VelUIDesktop* VelUIDesktop::sInstance = nullptr;
uint64_t VelUIDesktop::sInstanceCount = 0;

VelUIDesktop* VelUIDesktop::MakeInstance()
{
  if (!sInstance)
    sInstance = new VelUIDesktop;
  ++sInstanceCount;
  return sInstance;
}

void VelUIDesktop::ReleaseInstance()
{
  // A surplus release stops here; otherwise the unsigned count would wrap from 0 to its maximum.
  if (sInstanceCount == 0)
    return;
  if (--sInstanceCount == 0) {
    delete sInstance;
    sInstance = nullptr;
  }
}

void VelUIDesktop::ManageWindow(VelUIWindow* window)
{
  // Each call adds one to the count, even with a null window, so the desktop lives until as many
  // calls of ReleaseInstance have been made.
  VelUIDesktop* desktop = MakeInstance();
  if (window)
    window->AddListener(desktop);
}

// A drag that was started with an empty rectangle does not count as one.
bool VelUIDesktop::IsDragging()
{
  return sInstance && sInstance->mDraggedWindow && !sInstance->mDraggedRectangle.IsEmpty();
}

VelUIDesktop::VelUIDesktop() { VelUIWindowList::AddListener(this); }

VelUIDesktop::~VelUIDesktop()
{
  // Only the items go with the desktop; the menu itself belongs to its menu bar.
  if (mWindowMenu)
    mWindowMenu->Clear();
}

// Clean desktop ------------------------------------------------------------------------------

void VelUIDesktop::DoCleanDesktop(bool explicitRequest)
{
  // The windows are asked once per mode; a further call while the mode is on can only add the
  // lock.
  if (!mCleanDesktopMode) {
    for (VelUIWindow* window : VelUIWindowList::GetWindowList())
      if (IsFloating(window))
        window->DoCleanDesktop();
    mCleanDesktopMode = true;
  }
  // The lock remembers an explicit request. After DoCleanDesktop(true),
  // DoRestoreCleanDesktop(false) changes nothing, while DoRestoreCleanDesktop(true) first drops
  // the lock and so gets through to the windows.
  mCleanDesktopLock = mCleanDesktopLock || explicitRequest;
}

void VelUIDesktop::DoRestoreCleanDesktop(bool explicitRequest)
{
  mCleanDesktopLock = mCleanDesktopLock && !explicitRequest;
  if (!mCleanDesktopMode || mCleanDesktopLock)
    return;
  for (VelUIWindow* window : VelUIWindowList::GetWindowList())
    if (IsFloating(window))
      window->DoRestoreCleanDesktop();
  mCleanDesktopMode = false;
}

// Forgets mode and lock without restoring the windows, so the next DoCleanDesktop asks the
// floating ones afresh.
void VelUIDesktop::AbortCleanDesktop()
{
  mCleanDesktopMode = false;
  mCleanDesktopLock = false;
}

void VelUIDesktop::HandleEvent(VelUIEvent& event)
{
  if (event.GetType() == FourCC("keyd")) {
    auto* key = dynamic_cast<VelUIKeyboardEvent*>(&event);
    if (key && key->GetKey() == kF8 && key->GetModifiers() == 0) {
      // Both directions count as explicit requests, so the key also ends a mode that is locked.
      if (mCleanDesktopMode)
        DoRestoreCleanDesktop(true);
      else
        DoCleanDesktop(true);
      event.Handled();
      return;
    }
  }
  VelUICommander::HandleEvent(event);
}

// Collapse and zoom --------------------------------------------------------------------------

void VelUIDesktop::MoveStickyWindows(const StickyWindows& windows, int horizontal, int vertical)
{
  if (horizontal == 0 && vertical == 0)
    return;
  for (VelUIWindow* window : windows)
    window->MoveBy(horizontal, vertical);
}

// True means that nothing was done here, for null or a window that is not floating; false means
// that the window was shaded or restored.
bool VelUIDesktop::DoCollapseWindow(VelUIWindow* window)
{
  if (!window || !IsFloating(window))
    return true;
  StickyWindows sticky;
  // Must come before the height changes: the docked panels are found by their top edge matching
  // the window's present bottom edge.
  CollectStickyWindows(window, sticky);
  const int before = OuterBox(window).GetHeight();
  if (window->IsWindowShaded())
    window->DoRestoreWindowShade();
  else
    window->DoWindowShade();
  // The height difference is the way the bottom edge went: shading from 200 to 20 gives -180, and
  // the docked panels move up by 180.
  MoveStickyWindows(sticky, 0, OuterBox(window).GetHeight() - before);
  return false;
}

// A normal window gives its own answer and moves no others. For a floating one the result is false
// and the docked panels follow its bottom edge, as in DoCollapseWindow.
bool VelUIDesktop::DoZoomWindow(VelUIWindow* window)
{
  if (!window)
    return true;
  if (!IsFloating(window))
    return window->DoZoomWindow();
  StickyWindows sticky;
  CollectStickyWindows(window, sticky);
  const int before = OuterBox(window).GetHeight();
  window->DoZoomWindow();
  MoveStickyWindows(sticky, 0, OuterBox(window).GetHeight() - before);
  return false;
}

// Walks down a stack of touching panels. A visible window of the same kind is taken when its top
// equals the bottom of the one above and its left or right edge lies within that one's width; it
// is then searched from in turn. With bottoms at 100 and 150 and tops at 100 and 150 below them,
// both lower panels are found. The starting window is not part of the result.
void VelUIDesktop::CollectStickyWindows(VelUIWindow* window, StickyWindows& windows) const
{
  if (!window || !window->IsVisible() || window->GetWindowKind() != kPanelKind)
    return;
  std::vector<VelUIWindow*> work{window};
  const std::vector<VelUIWindow*> list = VelUIWindowList::GetWindowList();
  while (!work.empty()) {
    VelUIWindow* above = work.back();
    work.pop_back();
    const Rectangle box = OuterBox(above);
    for (auto other = list.rbegin(); other != list.rend(); ++other) {
      VelUIWindow* below = *other;
      if (below == window || !below->IsVisible() || below->GetWindowKind() != above->GetWindowKind())
        continue;
      const Rectangle candidate = OuterBox(below);
      const bool rightInside = candidate.right >= box.left && candidate.right <= box.right;
      const bool leftInside = candidate.left >= box.left && candidate.left <= box.right;
      // The insertion succeeds only for a window not yet in the set, so each is queued once and
      // the loop ends.
      if (candidate.top == box.bottom && (rightInside || leftInside) && windows.insert(below).second)
        work.push_back(below);
    }
  }
}

// Window menu --------------------------------------------------------------------------------

void VelUIDesktop::SynchronizeWindowMenu()
{
  if (mExecutingWindowItem) {
    mWindowMenuSyncPending = true;
    return;
  }
  VelUIMenuBar* bar = VelUIMenuBar::GetMainMenuBar();
  // The mode must be at least 0x100 and have its lowest bit set: 0x101 goes on, while 0x100 and
  // 0x001 leave the menu as it is.
  if (mWindowMenuMode < 0x100 || (mWindowMenuMode & 1) == 0 || !bar)
    return;
  std::vector<VelUIWindow*> floating, normal;
  for (VelUIWindow* window : VelUIWindowList::GetWindowList()) {
    // A floating window is listed even while hidden, so that its item can show it again, but needs
    // a title; a normal window is listed only while visible, with or without a title.
    if (IsFloating(window) && !window->GetText().empty())
      InsertSorted(floating, window);
    else if (IsNormal(window) && window->IsVisible())
      InsertSorted(normal, window);
  }
  // Cleared before the test for empty lists: the items hold plain window pointers and must not
  // outlast the windows, even when there is nothing to list.
  if (mWindowMenu)
    mWindowMenu->Clear();
  if (floating.empty() && normal.empty())
    return;
  if (!mWindowMenu) {
    // A bar that had the main role before still holds the Window menu made for it then.
    mWindowMenu = VelUIStandardMenus::FindStandardMenu(FourCC("wind"), bar);
    if (mWindowMenu) {
      mWindowMenu->Clear();
    } else {
      mWindowMenu = VelUIStandardMenus::MakeNewStandardMenu(FourCC("wind"));
      bar->InsertMenu(mWindowMenu, VelUIStandardMenus::FindStandardMenu(FourCC("help"), bar));
    }
    VelUIMenuBar::AddMainMenuBarListener(this);
  }
  // No pointer to the items is kept here; the next rebuild gets rid of them through the menu's
  // Clear.
  for (VelUIWindow* window : floating)
    new VelUIMenuWindowItem(window, mWindowMenu);
  if (!floating.empty() && !normal.empty())
    new VelUIMenuItemSeparator(mWindowMenu, nullptr);
  for (VelUIWindow* window : normal)
    new VelUIMenuWindowItem(window, mWindowMenu);
}

// Dragging -----------------------------------------------------------------------------------

bool VelUIDesktop::ListenToMessageSelf(const VelSys::Broadcaster*, unsigned long message, VelSys::BroadcastParameter* parameter)
{
  // Null when the message carries no parameter or one of another type. A start message is then
  // ignored, and an interactive move or resize is answered with false.
  auto* move = dynamic_cast<BroadcastMoveWindowParameters*>(parameter);
  switch (message) {
  case FourCC("awin"):
  case FourCC("rwin"):
    SynchronizeWindowMenu();
    // A window that leaves may be dragged or sticky: the drag is over.
    EndDrag();
    return true;
  // With the pointer gone, the next SynchronizeWindowMenu looks for a Window menu in the new bar
  // or makes one.
  case FourCC("ucmb"):
    mWindowMenu = nullptr; // it belongs to the old menu bar
    return true;
  case FourCC("mwis"):
  case FourCC("mwss"):
    if (move)
      StartDrag(move->window, move->rectangle);
    return true;
  case FourCC("mwie"):
  case FourCC("mwse"):
    EndDrag();
    return true;
  case FourCC("mwim"):
    // The rectangle goes in by reference, so the sender finds the constrained place in its own
    // parameter afterwards.
    return move && Moving(move->window, move->rectangle);
  case FourCC("mwsi"):
    return move && Resizing(move->window, move->rectangle);
  default:
    return true;
  }
}

void VelUIDesktop::StartDrag(VelUIWindow* window, const Rectangle& rectangle)
{
  mDraggedRectangle = rectangle;
  // Must be set before BuildConstrainData, which picks the snap targets by this window's kind.
  mDraggedWindow = window;
  mConstraintRectangles.clear();
  mStickyWindows.clear();
  BuildConstrainData();
  CollectStickyWindows(window, mStickyWindows);
}

// Also runs when the window list changes, with or without a drag; it drops the window pointers a
// drag holds and makes IsDragging false.
void VelUIDesktop::EndDrag()
{
  mConstraintRectangles.clear();
  mDraggedWindow = nullptr;
  mDraggedRectangle = Rectangle();
  mStickyWindows.clear();
}

bool VelUIDesktop::Moving(VelUIWindow* window, Rectangle& rectangle)
{
  // Moving the sticky windows may make the platform report a move while this one runs.
  if (mInMove)
    return false;
  if (!window)
    return false;
  // Another window's move is accepted as proposed, without snapping.
  if (window != mDraggedWindow)
    return true;
  mInMove = true;
  // The offset is measured from the last accepted rectangle, not from the start of the drag, so
  // each message moves the sticky windows only by the new part.
  int vertical = rectangle.top - mDraggedRectangle.top;
  int horizontal = rectangle.left - mDraggedRectangle.left;
  if (horizontal != 0 || vertical != 0) {
    // The screen constraint sees the offset after snapping. The sticky windows and the stored
    // rectangle both use what is left after the two steps, which keeps the group together.
    ConstrainDrag(horizontal, vertical);
    window->ConstrainMoveToScreen(horizontal, vertical);
    MoveStickyWindows(mStickyWindows, horizontal, vertical);
    mDraggedRectangle = Moved(mDraggedRectangle, horizontal, vertical);
    // Hands the accepted place back to the sender; the dragged window itself is not moved here.
    if (&rectangle != &mDraggedRectangle)
      rectangle = mDraggedRectangle;
  }
  mInMove = false;
  return true;
}

bool VelUIDesktop::Resizing(VelUIWindow* window, const Rectangle& rectangle)
{
  if (mInResize)
    return false;
  if (!window || window != mDraggedWindow)
    return true;
  // Sticky windows hang from the bottom edge and keep their distance to the left one, so a change
  // of only the top or right edge moves nothing.
  if (rectangle.left == mDraggedRectangle.left && rectangle.bottom == mDraggedRectangle.bottom)
    return true;
  mInResize = true;
  // A bottom edge going from 300 to 320 moves them down by 20.
  MoveStickyWindows(mStickyWindows, rectangle.left - mDraggedRectangle.left, rectangle.bottom - mDraggedRectangle.bottom);
  mDraggedRectangle = rectangle;
  mInResize = false;
  return true;
}

void VelUIDesktop::BuildConstrainData()
{
  const Rectangle physical = VelUIScreen::GetPhysicalBounds(-2);
  mConstraintRectangles.push_back(physical);
  const Rectangle usable = VelUIScreen::GetApplicationUsableBounds(-2);
  // Equal bounds are left out, as they would only repeat the same snap tests.
  if (!(usable == physical))
    mConstraintRectangles.push_back(usable);
  if (!mDraggedWindow)
    return;
  const std::vector<VelUIWindow*> list = VelUIWindowList::GetWindowList();
  for (auto window = list.rbegin(); window != list.rend(); ++window)
    if ((*window)->IsVisible() && (*window)->GetWindowKind() == mDraggedWindow->GetWindowKind())
      mConstraintRectangles.push_back(OuterBox(*window));
}

void VelUIDesktop::ConstrainDrag(int& horizontal, int& vertical)
{
  // The full distance stands for "no snap yet", because an accepted snap is always smaller in
  // absolute value.
  int snapHorizontal = kSnapDistance;
  int snapVertical = kSnapDistance;
  // The dragged window stands where its last accepted rectangle says; the platform may already
  // show it at the proposed place.
  std::vector<Rectangle> moving{Moved(mDraggedRectangle, horizontal, vertical)};
  // Sticky windows are tested too, so an edge of a docked panel can snap the whole group. The
  // smallest snap over all pairs wins, separately for each direction.
  for (VelUIWindow* window : mStickyWindows)
    moving.push_back(Moved(OuterBox(window), horizontal, vertical));
  for (const Rectangle& box : moving)
    for (const Rectangle& fixed : mConstraintRectangles)
      UpdateSnapDistance(box, fixed, snapHorizontal, snapVertical);
  // A snap is the moving edge minus the fixed edge, so subtracting it lands on the target: a left
  // edge proposed at 148 near 150 gives -2, and the offset grows by 2.
  if (snapHorizontal != kSnapDistance)
    horizontal -= snapHorizontal;
  if (snapVertical != kSnapDistance)
    vertical -= snapVertical;
}

void VelUIDesktop::UpdateSnapDistance(const Rectangle& moving, const Rectangle& fixed, int& horizontal, int& vertical) const
{
  // Each vertical edge is compared with both fixed ones, for windows side by side as well as
  // flush. A box from 148 to 248 against one from 250 to 350 gives -102, -202, -2 and -102, so -2
  // is the candidate.
  const int across[4] = {moving.left - fixed.left, moving.left - fixed.right, moving.right - fixed.left,
                         moving.right - fixed.right};
  // The vertical ranges may lie up to kSnapDistance apart: with 10, a bottom at 100 still reaches
  // a top at 110, but not one at 111.
  TakeCloserSnap(across, moving.top <= fixed.bottom + kSnapDistance && fixed.top <= moving.bottom + kSnapDistance,
                 horizontal);
  const int down[4] = {moving.top - fixed.top, moving.top - fixed.bottom, moving.bottom - fixed.top,
                       moving.bottom - fixed.bottom};
  TakeCloserSnap(down, moving.left <= fixed.right + kSnapDistance && fixed.left <= moving.right + kSnapDistance,
                 vertical);
}

} // namespace VelUI
