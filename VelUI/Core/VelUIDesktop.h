#pragma once
// The desktop: manages the application's windows as a whole. It keeps the Window menu (the
// titled floating windows, then the visible normal windows, each sorted by title), hides and
// restores all floating windows at once (the clean desktop, F8), lets panels attached below a
// panel follow it, and snaps a dragged window's edges to the screen and to the other windows of
// its kind within 10 units. A counted singleton; the application holds a reference while it
// runs and inserts it into its own sub-chain. Main thread only.
#include "VelUI/Core/VelUICommander.h"
#include "VelSys/Broadcaster.h"
#include "VelSys/Geometry.h"
#include <cstdint>
#include <set>
#include <vector>

namespace VelUI {

class VelUIMenu;
class VelUIMenuWindowItem;
class VelUIWindow;

class VelUIDesktop : public VelUICommander, public VelSys::Listener {
public:
  using Rectangle = VelSys::TemplateRectangle<int>;
  using StickyWindows = std::set<VelUIWindow*>;
  // The Window menu is kept only while the mode is at least 0x100 and its bit 0 is set.
  using WindowMenuMode = int;
  static constexpr WindowMenuMode kDefaultWindowMenuMode = 0x301;
  static constexpr int kSnapDistance = 10;

  // Makes the instance when there is none and counts a reference.
  static VelUIDesktop* MakeInstance();
  // Counts a reference less; the last one destroys the instance.
  static void ReleaseInstance();
  // Takes a reference and listens to the window's move and resize messages.
  static void ManageWindow(VelUIWindow* window);
  // A window is being dragged and its rectangle is not empty.
  static bool IsDragging();

  static VelUIDesktop* sInstance;
  static uint64_t sInstanceCount;

  VelUIDesktop(const VelUIDesktop&) = delete;
  VelUIDesktop& operator=(const VelUIDesktop&) = delete;

  // The clean desktop. An explicit request locks it: only an explicit restore ends it.
  bool CleanDesktopMode() const { return mCleanDesktopMode; }
  void DoCleanDesktop(bool explicitRequest);
  void DoRestoreCleanDesktop(bool explicitRequest);
  // Mode and lock off, no window touched.
  void AbortCleanDesktop();

  // Shades or unshades a floating window and moves its sticky panels by the change of height;
  // answers true (nothing done) for no window or one that is not floating.
  bool DoCollapseWindow(VelUIWindow* window);
  // A normal window zooms its own way (the answer is its own); a floating one zooms and its
  // sticky panels follow (answer false).
  bool DoZoomWindow(VelUIWindow* window);

  void SetWindowMenuMode(WindowMenuMode mode) { mWindowMenuMode = mode; }
  WindowMenuMode GetWindowMenuMode() const { return mWindowMenuMode; }
  // Rebuilds the Window menu; made in the main menu bar (before Help) on first need. While one
  // of its items is being chosen the rebuild waits for the main loop, so that the chosen item
  // outlives its own execution.
  void SynchronizeWindowMenu();
  VelUIMenu* GetWindowMenu() const { return mWindowMenu; }

  // The visible panels of the same kind attached below `window`, transitively; only for a
  // visible panel (kind 3), else `windows` is left as it is.
  void CollectStickyWindows(VelUIWindow* window, StickyWindows& windows) const;
  // The main screen, the usable area when it differs, and every visible window of the dragged
  // window's kind, front to back.
  void BuildConstrainData();
  // Snaps the proposed offset of the dragged window (and its sticky windows).
  void ConstrainDrag(int& horizontal, int& vertical);
  void UpdateSnapDistance(const Rectangle& moving, const Rectangle& fixed, int& horizontal, int& vertical) const;

  void HandleEvent(VelUIEvent& event) override;
  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

  // For tests and the drag machinery.
  VelUIWindow* GetDraggedWindow() const { return mDraggedWindow; }
  const Rectangle& GetDraggedRectangle() const { return mDraggedRectangle; }
  const std::vector<Rectangle>& GetConstraintRectangles() const { return mConstraintRectangles; }
  const StickyWindows& GetStickyWindows() const { return mStickyWindows; }

private:
  VelUIDesktop();
  // Removes the Window menu's items; the menu stays in its bar.
  ~VelUIDesktop() override;

  void StartDrag(VelUIWindow* window, const Rectangle& rectangle);
  void EndDrag();
  bool Moving(VelUIWindow* window, Rectangle& rectangle);
  bool Resizing(VelUIWindow* window, const Rectangle& rectangle);
  void MoveStickyWindows(const StickyWindows& windows, int horizontal, int vertical);

  bool mCleanDesktopMode = false;
  bool mCleanDesktopLock = false;
  WindowMenuMode mWindowMenuMode = kDefaultWindowMenuMode;
  VelUIMenu* mWindowMenu = nullptr;
  VelUIWindow* mDraggedWindow = nullptr;
  std::vector<Rectangle> mConstraintRectangles;
  StickyWindows mStickyWindows;
  Rectangle mDraggedRectangle;
  bool mInMove = false;
  bool mInResize = false;
  bool mExecutingWindowItem = false;
  bool mWindowMenuSyncPending = false;

  friend class VelUIMenuWindowItem;
};

} // namespace VelUI
