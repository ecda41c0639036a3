#pragma once
// A row (orientation 1) or column (any other value) of views with a divider of fixed thickness
// between neighbours that the user drags (class identifier 'splv'). Views keep a fixed size or
// share the free room by proportion; a collapsible view collapses when a divider is dragged far
// enough over it. The sizes the user settled on (the snapshot sizes) are what a resize of the
// split view starts from, and they are saved in the window's preferences. The views are
// children that the caller creates with the split view as parent.
// Messages: 'pval' after each layout, 'pvlu' after each drag step and drag end, 'didc'
// (BroadcastSingleParameter<VelUIDividerDoubleClickedEvent>) on a double click on a divider.
#include "VelUI/Core/VelUIPaneContaining.h"
#include "VelUI/Models/VelUILayout.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace VelUI {

class VelUIClickTrackDragHelper;

class VelUIDividerDoubleClickedEvent {
public:
  VelUIDividerDoubleClickedEvent(int32_t index, uint32_t modifiers) : mIndex(index), mModifiers(modifiers) {}
  int32_t GetIndex() const { return mIndex; }
  uint32_t GetModifiers() const { return mModifiers; }

private:
  int32_t mIndex;
  uint32_t mModifiers;
};

class VelUIPaneSplitView : public VelUIPaneContaining {
public:
  enum Orientation : int32_t { kStacked = 0, kSideBySide = 1 };
  // 0: a dragged divider shrinks only the nearest view on each side that can take the move;
  // any other value: every view may shrink to its standard size.
  enum ChokePolicy : int32_t { kChokeNearest = 0, kChokeAll = 1 };
  using DividerDrawer = std::function<void(VelUIDrawing&, const Rectangle&)>;

  VelUIPaneSplitView(VelUIPane* parent, unsigned int id, const Orientation& orientation);
  ~VelUIPaneSplitView() override;

  unsigned int GetClassID() const override;

  void SetLiveResizable(bool live) { mLiveResizable = live; }
  bool IsLiveResizable() const { return mLiveResizable; }
  void SetChokePolicy(ChokePolicy policy) { mChokePolicy = policy; }
  void SetDividerWidth(int width) { mDividerWidth = width; }
  int GetDividerWidth() const { return mDividerWidth; }

  void AddView(VelUIPane* view, uint32_t proportion);
  // 0 <= index <= number of views; another index is ignored.
  void InsertView(int index, VelUIPane* view, uint32_t proportion);
  // The pane stays a child; the caller deletes or moves it.
  void RemoveView(int index);
  int GetNumberOfViews() const { return static_cast<int>(mViews.size()); }
  VelUIPane* GetView(int index) const;
  int GetIndex(const VelUIPane* view) const;
  int GetSize(int index) const;
  void SetSizeHint(int index, SizeHint hint);
  void SetCollapsible(int index, bool collapsible);
  // Shows or hides the view; the caller lays the split view out again.
  void SetCollapsed(int index, bool collapsed);
  bool IsCollapsed(int index) const;
  void UpdateSnapshotSizes() { mSnapshotSizes = mSizes; }

  // The near edge of the divider after view `index` along the axis (for the last view, its far
  // edge); -1 outside the views.
  int GetDividerPosition(int index) const;
  // The legal position nearest to `position`; -1 when `index` is not a divider.
  int GetClosestLegalDividerPosition(int index, int position) const;
  // Moves the divider and keeps the result as the snapshot sizes.
  void SetDividerPosition(int index, int position);
  // Moves the divider, redistributing the sizes; the snapshot sizes stay.
  void UpdateDividerPosition(int index, int position);
  void FillClickTrackDragHelper();
  VelUIClickTrackDragHelper* GetClickTrackDragHelper() const { return mHelper.get(); }

  void SetDividerDrawer(DividerDrawer drawer) { mDividerDrawer = std::move(drawer); }
  // Draws one divider's area; the drawer when one is set.
  virtual void DrawDivider(VelUIDrawing& drawing, const Rectangle& area);

  // "SplitView" / "View Index=<i>" with "Width" and "Collapsed"; a null group is ignored.
  void SaveState(VelSys::PreferencesGroup* group) const;
  void RestoreState(VelSys::PreferencesGroup* group);

protected:
  void UpdateGeometrySelf() override;
  void GetStandardSizeSelf(unsigned int& width, unsigned int& height) const override;
  void DrawSelf(const Rectangle& area) override;
  void DoMouseButtonActionSelf(const MouseButtonActionParameters& parameters) override;
  void DoTrackMouseActionSelf(const TrackMouseActionParameters& parameters) override;
  void SaveLayoutSelf() override;
  void RestoreLayoutSelf() override;

private:
  struct View {
    VelUIPane* pane;
    uint32_t proportion;
    SizeHint hint;
    bool collapsible;
    bool collapsed;
  };

  bool IsValidIndex(int index) const { return index >= 0 && index < GetNumberOfViews(); }
  bool IsDivider(int index) const { return index >= 0 && index < GetNumberOfViews() - 1; }
  int AxisExtent() const;
  int CrossExtent() const;
  int StandardAlong(int index) const;
  Rectangle ViewRectangle(int start, int size) const;
  Rectangle DividerArea(int index) const;
  void CopySizesToSnapshot();
  int PointerAlongAxis(double vertical, double horizontal) const;
  // The mouse handlers of the hot rectangles; each answers true.
  bool OnDividerDragStarted(const TrackMouseActionParameters& parameters);
  bool OnDividerDragMoved(int index, const TrackMouseActionParameters& parameters);
  bool OnDividerDragEnded(int index, const TrackMouseActionParameters& parameters);
  bool OnDividerClick(int index, const MouseButtonActionParameters& parameters);
  bool OnDividerTrack(const TrackMouseActionParameters& parameters);
  bool OnViewTrack(const TrackMouseActionParameters& parameters);

  Orientation mOrientation;
  bool mLiveResizable = true;
  ChokePolicy mChokePolicy = kChokeNearest;
  std::vector<View> mViews;
  std::vector<int> mSizes;
  std::vector<int> mSnapshotSizes;
  int mDividerWidth = 6;
  std::unique_ptr<VelUIClickTrackDragHelper> mHelper;
  DividerDrawer mDividerDrawer;
};

} // namespace VelUI
