#pragma once
// The layout of a scroll view: a header above the viewport, the vertical bar at the right with
// the corner above it beside the header, and the horizontal bar below. A part that is not set
// takes no room. The corner is shown exactly while a header and a vertical bar are both set.
#include "VelUI/Models/VelUILayout.h"

namespace VelUI {

class VelUIPane;
class VelUIPaneScrollBar;

class VelUIScrollViewLayout : public VelUILayout {
public:
  VelUIScrollViewLayout();
  ~VelUIScrollViewLayout() override;

  // None of the parts is owned.
  void SetHeader(VelUIPane* header);
  void SetCorner(VelUIPane* corner);
  void SetHorizontalScrollBar(VelUIPaneScrollBar* bar) { mHorizontalBar = bar; }
  void SetVerticalScrollBar(VelUIPaneScrollBar* bar);
  void SetViewport(VelUIPane* viewport) { mViewport = viewport; }
  VelUIPane* GetHeader() const { return mHeader; }
  VelUIPane* GetCorner() const { return mCorner; }
  VelUIPaneScrollBar* GetHorizontalScrollBar() const { return mHorizontalBar; }
  VelUIPaneScrollBar* GetVerticalScrollBar() const { return mVerticalBar; }
  VelUIPane* GetViewport() const { return mViewport; }

  // The viewport's standard size while the matching flag is off (100 by 100 at first); with the
  // flag on, the viewport's own standard size counts.
  void SetViewportStandardSize(unsigned int width, unsigned int height);
  void SetUseViewportStandardWidth(bool use) { mUseViewportStandardWidth = use; }
  void SetUseViewportStandardHeight(bool use) { mUseViewportStandardHeight = use; }
  bool GetUseViewportStandardWidth() const { return mUseViewportStandardWidth; }
  bool GetUseViewportStandardHeight() const { return mUseViewportStandardHeight; }

  void SetGeometry(int x, int y, unsigned int width, unsigned int height) override;
  void GetStandardSize(unsigned int& width, unsigned int& height) const override;

private:
  void UpdateCornerVisibility();

  VelUIPane* mHeader = nullptr;
  VelUIPane* mCorner = nullptr;
  VelUIPaneScrollBar* mHorizontalBar = nullptr;
  VelUIPaneScrollBar* mVerticalBar = nullptr;
  VelUIPane* mViewport = nullptr;
  unsigned int mViewportStandardWidth = 100;
  unsigned int mViewportStandardHeight = 100;
  bool mUseViewportStandardWidth = false;
  bool mUseViewportStandardHeight = false;
};

} // namespace VelUI
