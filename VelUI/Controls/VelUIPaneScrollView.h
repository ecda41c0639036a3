#pragma once
// A scroll view (class identifier 'scrv'): one pane, the viewport, shown through a window of
// fixed size with a horizontal and a vertical scroll bar, an optional column header above the
// viewport and a corner pane above the vertical bar beside the header. The bars, the corner
// and the viewport are children of the scroll view; the caller creates the viewport as a child
// and calls SetViewport. The list, tree and dynamic list views derive from it.
#include "VelUI/Core/VelUIPaneContaining.h"
#include <cstdint>

namespace VelUI {

class VelUIPaneListHeader;
class VelUIPaneScrollBar;
class VelUIScrollViewLayout;

class VelUIPaneScrollView : public VelUIPaneContaining {
public:
  enum ScrollBarPolicy : int32_t { kPolicyAsNeeded = 0, kPolicyAlways = 1, kPolicyNever = 2 };

  // Both bars shown, a list-box frame, no viewport, an empty corner (hidden without a header).
  VelUIPaneScrollView(VelUIPane* parent, unsigned int id);
  ~VelUIPaneScrollView() override;

  unsigned int GetClassID() const override;

  // As needed: the bar shows while the viewport's content exceeds it. Never: the viewport's own
  // standard size counts in that direction instead of the configured one.
  void SetHorizontalScrollBarPolicy(ScrollBarPolicy policy);
  void SetVerticalScrollBarPolicy(ScrollBarPolicy policy);
  ScrollBarPolicy GetHorizontalScrollBarPolicy() const { return mHorizontalPolicy; }
  ScrollBarPolicy GetVerticalScrollBarPolicy() const { return mVerticalPolicy; }
  VelUIPaneScrollBar* GetHorizontalScrollBar() const { return mHorizontalBar; }
  VelUIPaneScrollBar* GetVerticalScrollBar() const { return mVerticalBar; }

  // `tieBars`: both bars take the viewport as their slave and follow it by themselves; views
  // that drive the bars themselves pass false.
  void SetViewport(VelUIPane* viewport, bool tieBars);
  VelUIPane* GetViewport() const { return mViewport; }
  void SetViewportStandardSize(unsigned int width, unsigned int height);
  // A column header, a child of the scroll view (null: none).
  void SetHeader(VelUIPaneListHeader* header);
  VelUIPaneListHeader* GetHeader() const { return mHeader; }
  // The previous corner stays a child and is no longer placed.
  void SetCorner(VelUIPane* corner);
  VelUIPane* GetCorner() const { return mCorner; }
  VelUIScrollViewLayout* GetScrollViewLayout() const { return mLayout; }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;
  // Home, End, Page Up, Page Down and the arrows without modifiers move the bars.
  void HandleEvent(VelUIEvent& event) override;

protected:
  // The base insets, with no top inset while a header is set.
  Rectangle GetInsetsSelf() const override;
  // A bar shown or hidden during a pass leads to one more pass instead of a nested one.
  void UpdateGeometrySelf() override;
  bool HandleMouseWheelEventSelf(const MouseWheelActionParameters& parameters) override;
  bool HandleAutoScrollEventSelf(const AutoScrollParameters& parameters) override;

private:
  void ApplyPolicy(VelUIPaneScrollBar* bar, ScrollBarPolicy policy, bool needed);
  // Shows or hides a bar under the as-needed policy; true when its need changed.
  bool UpdateNeeded(VelUIPaneScrollBar* bar, bool& needed);
  void GiveBarToLayout(VelUIPaneScrollBar* bar, bool give);

  ScrollBarPolicy mHorizontalPolicy = kPolicyNever;
  ScrollBarPolicy mVerticalPolicy = kPolicyNever;
  bool mHorizontalNeeded = false;
  bool mVerticalNeeded = false;
  bool mUpdatingGeometry = false;
  bool mGeometryPending = false;
  int32_t mHeaderOffset = 0;
  VelUIPaneListHeader* mHeader = nullptr;
  VelUIPane* mCorner = nullptr;
  VelUIPane* mViewport = nullptr;
  VelUIPaneScrollBar* mHorizontalBar = nullptr;
  VelUIPaneScrollBar* mVerticalBar = nullptr;
  VelUIScrollViewLayout* mLayout = nullptr; // owned by the pane base
};

} // namespace VelUI
