#pragma once
// Tools: interactive modes of the mouse, as in a drawing program. One tool is current for the
// whole application; every tool pane (VelUIPaneTool) under the mouse hands its mouse, modifier
// and scroll events to it, and the tool turns them into clicks, hits, drags and tracking in the
// pane's content coordinates, scrolling the pane while a drag goes beyond its edges. A tool
// button makes its tool current. Main thread.
#include "VelUI/Core/VelUIInputParameters.h"
#include "VelUI/Core/VelUIRepeater.h"
#include "VelSys/Broadcaster.h"
#include "VelSys/Geometry.h"
#include "VelSys/Uni16String.h"
#include <string>

namespace VelUI {

class VelUIKeyboardEvent;
class VelUIPaneTool;
class VelUITool;

// Scrolls the tool's pane every 0.05 s while a drag runs beyond its edges.
class VelUIAutoScrollRepeater : public VelUIRepeater {
public:
  explicit VelUIAutoScrollRepeater(VelUITool* tool) : VelUIRepeater(0.05), mTool(tool) {}

protected:
  void ExecuteSelf() override;

private:
  VelUITool* mTool;
};

class VelUITool : public VelSys::Listener {
public:
  // Locations are in the slave pane's content coordinates.
  struct MouseClickParameters {
    VelSys::TemplatePoint<double> location;
    unsigned int modifiers = 0;
    int button = 0;
    unsigned int clickCount = 0;
  };
  struct MouseHitParameters {
    VelSys::TemplatePoint<double> location;
    unsigned int modifiers = 0;
    int button = 0;
  };
  using MouseTrackParameters = MouseHitParameters;
  struct MouseDragParameters {
    VelSys::TemplatePoint<double> location;
    unsigned int modifiers = 0;
    int button = 0;
    VelSys::TemplatePoint<double> dragOrigin;
  };

  VelUITool();
  // `commandKey` is compared in lower case; `modifiers` must match the key's exactly.
  explicit VelUITool(Uni16Char commandKey, unsigned int modifiers = 0);
  VelUITool(const VelUITool&) = delete;
  VelUITool& operator=(const VelUITool&) = delete;
  // The current tool, whichever it is, becomes none.
  ~VelUITool() override;

  // Deactivates the current tool, makes `tool` (null allowed) current and activates it; setting
  // the same tool again deactivates and reactivates it.
  static void SetCurrentTool(VelUITool* tool);
  static VelUITool* GetCurrentTool();
  bool IsActive() const { return mActive; }

  // SetSlavePaneSelf hears the new pane while GetSlavePane still answers the old one.
  void SetSlavePane(VelUIPaneTool* pane);
  VelUIPaneTool* GetSlavePane() const { return mSlavePane; }

  bool IsBusy() const { return IsBusySelf(); }
  void SetAutoScrollable(bool scrollable) { mAutoScrollable = scrollable; }
  bool IsAutoScrollable() const { return mAutoScrollable; }
  bool IsDragging() const { return mDragging; }

  // From the slave pane: a press or release in the pane's own coordinates.
  void DoMouseButton(const MouseButtonActionParameters& parameters);
  // From the slave pane: a move, in the pane's content coordinates.
  void DoTrackMouse(const TrackMouseActionParameters& parameters);
  bool DoKeyPress(unsigned int key, unsigned int modifiers) { return DoKeyPressSelf(key, modifiers); }
  bool DoModifiersChanged(unsigned int modifiers) { return DoModifiersChangedSelf(modifiers); }
  // True: the vertical position changed.
  void SlavePaneScrolled(bool vertical) { SlavePaneScrolledSelf(vertical); }
  // Scrolls the slave pane by how far the last drag location lies outside it.
  void ExecuteAutoScroll();
  bool IsAutoScrolling() const { return mAutoScrollRepeater.IsRepeating(); }

  unsigned int GetCursorID() const { return mCursorID; }
  void SetCursorID(unsigned int id) { mCursorID = id; }
  const char* GetImageFileName() const { return mImageFileName.c_str(); }
  const char* GetResourcePrefix() const { return mResourcePrefix.c_str(); }
  void SetImage(const std::string& fileName, const std::string& prefix);

  bool HasTooltip() const { return mHasTooltip; }
  void SetTooltip(const Uni16String& text);
  // The tooltip, followed by the command key's text ("TOOL COMMAND KEY") when there is a key.
  Uni16String GetTooltip() const;

  void SetCommandKey(unsigned short key, unsigned int modifiers);
  // True when a command key is set.
  bool GetCommandKey(unsigned short& key, unsigned int& modifiers) const;
  Uni16Char GetCommandKey() const { return mCommandKey; }
  unsigned int GetCommandModifiers() const { return mModifiers; }
  // The typed character, in lower case, is the command key and the modifiers are exactly the
  // key's. The character is the one the platform layer read from the keyboard layout.
  bool IsCommandKey(const VelUIKeyboardEvent& event) const;

  // Dead-key state kept between key translations (unused where the platform translates keys).
  static unsigned int sKeyboardState;

protected:
  // 'pwin' of the window list: a window that goes takes the tool off its pane.
  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;
  virtual void DoMouseButtonSelf(const MouseButtonActionParameters&) {}
  virtual void DoTrackMouseSelf(const TrackMouseActionParameters&) {}
  virtual void DoClickSelf(const MouseClickParameters&) {}
  virtual void DoHitSelf(const MouseHitParameters&) {}
  virtual void DoTrackSelf(const MouseTrackParameters&) {}
  virtual void DoDragStartedSelf(const MouseDragParameters&) {}
  virtual void DoDragMovedSelf(const MouseDragParameters&) {}
  virtual void DoDragEndedSelf(const MouseDragParameters&) {}
  virtual bool DoKeyPressSelf(unsigned int, unsigned int) { return false; }
  virtual bool DoModifiersChangedSelf(unsigned int) { return false; }
  virtual void SlavePaneScrolledSelf(bool) {}
  virtual void SetSlavePaneSelf(VelUIPaneTool*) {}
  // The base calls ActivateSelf or DeactivateSelf.
  virtual void ActivatedSelf(bool active);
  virtual bool IsBusySelf() const { return mDragging; }
  virtual void ActivateSelf() {}
  virtual void DeactivateSelf() {}

private:
  void AbandonDrag();

  VelUIPaneTool* mSlavePane = nullptr;
  unsigned int mCursorID = 0;
  std::string mImageFileName;
  std::string mResourcePrefix;
  Uni16String mTooltip;
  bool mHasTooltip = false;
  bool mDragging = false;
  VelSys::TemplatePoint<double> mDragOrigin;
  VelSys::TemplatePoint<double> mLastMouseLocation; // screen coordinates
  VelUIAutoScrollRepeater mAutoScrollRepeater{this};
  bool mAutoScrollable = false;
  Uni16Char mCommandKey = 0;
  unsigned int mModifiers = 0;
  bool mActive = false;
};

} // namespace VelUI
