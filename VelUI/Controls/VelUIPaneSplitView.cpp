#include "VelUI/Controls/VelUIPaneSplitView.h"
#include "VelUI/Controls/VelUIClickTrackDragHelper.h"
#include "VelUI/Core/VelUIDrawingImage.h"
#include "VelUI/Core/VelUIResourceManager.h"
#include "VelUI/Controls/VelUIPaneStateGroups.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Preferences.h"
#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

namespace VelUI {

namespace {

int Sum(const std::vector<int>& values, std::size_t first, std::size_t end)
{
  return std::accumulate(values.begin() + static_cast<std::ptrdiff_t>(first),
                         values.begin() + static_cast<std::ptrdiff_t>(end), 0);
}

int Half(int value) { return value / 2; }

} // namespace

VelUIPaneSplitView::VelUIPaneSplitView(VelUIPane* parent, unsigned int id, const Orientation& orientation)
    : VelUIPaneContaining(parent, id), mOrientation(orientation), mHelper(std::make_unique<VelUIClickTrackDragHelper>())
{
  EnableMouseEvents(true);
}

VelUIPaneSplitView::~VelUIPaneSplitView() = default;

unsigned int VelUIPaneSplitView::GetClassID() const { return VelSys::FourCC("splv"); }

int VelUIPaneSplitView::AxisExtent() const
{
  return mOrientation == kSideBySide ? GetLocalBounds().GetWidth() : GetLocalBounds().GetHeight();
}

int VelUIPaneSplitView::CrossExtent() const
{
  return mOrientation == kSideBySide ? GetLocalBounds().GetHeight() : GetLocalBounds().GetWidth();
}

int VelUIPaneSplitView::StandardAlong(int index) const
{
  unsigned int width = 0, height = 0;
  mViews[static_cast<std::size_t>(index)].pane->GetStandardSize(width, height);
  return static_cast<int>(mOrientation == kSideBySide ? width : height);
}

VelUIPane::Rectangle VelUIPaneSplitView::ViewRectangle(int start, int size) const
{
  if (mOrientation == kSideBySide)
    return Rectangle(0, start, CrossExtent(), start + size);
  return Rectangle(start, 0, start + size, CrossExtent());
}

VelUIPane::Rectangle VelUIPaneSplitView::DividerArea(int index) const
{
  return ViewRectangle(GetDividerPosition(index), mDividerWidth);
}

void VelUIPaneSplitView::CopySizesToSnapshot() { mSnapshotSizes = mSizes; }

void VelUIPaneSplitView::AddView(VelUIPane* view, uint32_t proportion) { InsertView(GetNumberOfViews(), view, proportion); }

void VelUIPaneSplitView::InsertView(int index, VelUIPane* view, uint32_t proportion)
{
  if (index < 0 || index > GetNumberOfViews() || !view)
    return;
  CopySizesToSnapshot();
  mViews.insert(mViews.begin() + index, View{view, proportion, kSizeHintFill, false, false});
  mSizes.insert(mSizes.begin() + index, 0);
  mSnapshotSizes.insert(mSnapshotSizes.begin() + index, StandardAlong(index));
  UpdateGeometry();
  CopySizesToSnapshot();
}

void VelUIPaneSplitView::RemoveView(int index)
{
  if (!IsValidIndex(index))
    return;
  mViews.erase(mViews.begin() + index);
  mSizes.erase(mSizes.begin() + index);
  mSnapshotSizes.erase(mSnapshotSizes.begin() + index);
  UpdateGeometry();
  CopySizesToSnapshot();
}

VelUIPane* VelUIPaneSplitView::GetView(int index) const
{
  return IsValidIndex(index) ? mViews[static_cast<std::size_t>(index)].pane : nullptr;
}

int VelUIPaneSplitView::GetIndex(const VelUIPane* view) const
{
  for (int i = 0; i < GetNumberOfViews(); ++i)
    if (mViews[static_cast<std::size_t>(i)].pane == view)
      return i;
  return -1;
}

int VelUIPaneSplitView::GetSize(int index) const { return IsValidIndex(index) ? mSizes[static_cast<std::size_t>(index)] : -1; }

void VelUIPaneSplitView::SetSizeHint(int index, SizeHint hint)
{
  if (!IsValidIndex(index) || mViews[static_cast<std::size_t>(index)].hint == hint)
    return;
  mViews[static_cast<std::size_t>(index)].hint = hint;
  UpdateGeometry();
  CopySizesToSnapshot();
}

void VelUIPaneSplitView::SetCollapsible(int index, bool collapsible)
{
  if (IsValidIndex(index))
    mViews[static_cast<std::size_t>(index)].collapsible = collapsible;
}

void VelUIPaneSplitView::SetCollapsed(int index, bool collapsed)
{
  if (!IsValidIndex(index))
    return;
  View& view = mViews[static_cast<std::size_t>(index)];
  if (view.collapsed == collapsed)
    return;
  view.collapsed = collapsed;
  view.pane->SetVisible(!collapsed);
}

bool VelUIPaneSplitView::IsCollapsed(int index) const
{
  return IsValidIndex(index) && mViews[static_cast<std::size_t>(index)].collapsed;
}

int VelUIPaneSplitView::GetDividerPosition(int index) const
{
  if (!IsValidIndex(index))
    return -1;
  return Sum(mSizes, 0, static_cast<std::size_t>(index) + 1) + index * mDividerWidth;
}

// Layout ------------------------------------------------------------------------------------------

void VelUIPaneSplitView::UpdateGeometrySelf()
{
  const std::size_t n = mViews.size();
  std::vector<int> minimum(n), preferred(n), weight(n);
  for (std::size_t i = 0; i < n; ++i) {
    const View& view = mViews[i];
    const bool fixed = view.hint == kSizeHintStandard || view.hint == kSizeHintCurrent;
    minimum[i] = view.collapsed ? 0 : view.hint == kSizeHintCurrent ? mSizes[i] : StandardAlong(static_cast<int>(i));
    preferred[i] = view.collapsed ? 0 : fixed ? minimum[i] : mSnapshotSizes[i];
    weight[i] = view.collapsed || fixed ? 0 : static_cast<int>(view.proportion);
  }
  if (std::all_of(weight.begin(), weight.end(), [](int w) { return w == 0; })) {
    for (std::size_t i = n; i-- > 0;) {
      const View& view = mViews[i];
      if (view.hint != kSizeHintStandard && view.hint != kSizeHintCurrent && !view.collapsed) {
        weight[i] = 1;
        break;
      }
    }
  }
  const int dividers = n > 1 ? static_cast<int>(n - 1) * mDividerWidth : 0;
  std::vector<int> sizes = GetDistributeSizes(minimum, preferred, weight, AxisExtent() - dividers);
  // Narrower than the views' standard sizes, the flexible views give up the difference, the
  // first first, down to their minimum sizes: otherwise the last views would lie partly outside
  // the split view and be cut off. Side views come first, the main view last, so the main
  // view keeps its size longest.
  int overflow = Sum(sizes, 0, n) - (AxisExtent() - dividers);
  for (std::size_t i = 0; i < n && overflow > 0; ++i) {
    const View& view = mViews[i];
    if (view.collapsed || view.hint == kSizeHintStandard || view.hint == kSizeHintCurrent)
      continue;
    unsigned int minimumWidth = 0, minimumHeight = 0;
    view.pane->GetMinimumSize(minimumWidth, minimumHeight);
    const int floor = static_cast<int>(mOrientation == kSideBySide ? minimumWidth : minimumHeight);
    const int given = std::min(overflow, sizes[i] - floor);
    if (given > 0) {
      sizes[i] -= given;
      overflow -= given;
    }
  }
  int start = 0;
  for (std::size_t i = 0; i < n; ++i) {
    mViews[i].pane->RearrangeSetLocalBounds(ViewRectangle(start, sizes[i]));
    mSizes[i] = sizes[i];
    start += sizes[i] + mDividerWidth;
  }
  FillClickTrackDragHelper();
  DoSendMessage(VelSys::FourCC("pval"));
}

void VelUIPaneSplitView::GetStandardSizeSelf(unsigned int& width, unsigned int& height) const
{
  int along = 0;
  unsigned int across = 0;
  for (std::size_t i = 0; i < mViews.size(); ++i) {
    const View& view = mViews[i];
    if (view.collapsed)
      continue;
    if (view.hint == kSizeHintCurrent) {
      along += mSizes[i];
      continue;
    }
    unsigned int w = 0, h = 0;
    view.pane->GetStandardSize(w, h);
    along += static_cast<int>(mOrientation == kSideBySide ? w : h);
    across = std::max(across, mOrientation == kSideBySide ? h : w);
  }
  if (mViews.size() > 1)
    along += static_cast<int>(mViews.size() - 1) * mDividerWidth;
  const auto alongSize = static_cast<unsigned int>(std::max(0, along));
  width = mOrientation == kSideBySide ? alongSize : across;
  height = mOrientation == kSideBySide ? across : alongSize;
  unsigned int minimumWidth = 0, minimumHeight = 0;
  GetMinimumSize(minimumWidth, minimumHeight);
  width = std::max(width, minimumWidth);
  height = std::max(height, minimumHeight);
}

// Divider moves -----------------------------------------------------------------------------------

int VelUIPaneSplitView::GetClosestLegalDividerPosition(int index, int position) const
{
  if (!IsDivider(index))
    return -1;
  const int n = GetNumberOfViews();
  const auto at = [this](int i) -> const View& { return mViews[static_cast<std::size_t>(i)]; };
  std::vector<int> minimum(static_cast<std::size_t>(n), 0);
  if (mChokePolicy != kChokeNearest) {
    for (int i = 0; i < n; ++i) {
      const bool nextToDivider = i == index || i == index + 1;
      minimum[static_cast<std::size_t>(i)] =
          at(i).collapsed || (at(i).collapsible && nextToDivider) ? 0 : StandardAlong(i);
    }
  } else {
    // Away from the divider on each side: beyond the nearest view that can absorb the move,
    // views keep their current sizes.
    auto walk = [&](int first, int end, int step) {
      bool keepCurrent = false;
      for (int i = first; i != end; i += step) {
        const bool isFirst = i == first;
        int value = 0;
        if (keepCurrent)
          value = mSizes[static_cast<std::size_t>(i)];
        else if (isFirst && at(i).collapsible)
          value = 0;
        else
          value = StandardAlong(i);
        minimum[static_cast<std::size_t>(i)] = value;
        if (!keepCurrent && ((isFirst && at(i).collapsible) || at(i).hint == kSizeHintFill))
          keepCurrent = true;
      }
    };
    walk(index, -1, -1);
    walk(index + 1, n, 1);
  }
  int low = Sum(minimum, 0, static_cast<std::size_t>(index) + 1) + index * mDividerWidth;
  int high = AxisExtent();
  for (int i = index + 1; i < n; ++i)
    high -= minimum[static_cast<std::size_t>(i)] + mDividerWidth;
  auto flexible = [&](int i) { return at(i).hint == kSizeHintFill && !at(i).collapsed; };
  bool nearFlexible = false, farFlexible = false;
  for (int i = 0; i <= index; ++i)
    nearFlexible = nearFlexible || flexible(i);
  for (int i = index + 1; i < n; ++i)
    farFlexible = farFlexible || flexible(i);
  if (!nearFlexible)
    high = low + (at(index).collapsible ? StandardAlong(index) : 0);
  if (!farFlexible) {
    if (!at(index + 1).collapsible)
      return high;
    low = high - StandardAlong(index + 1);
  }
  return low < high ? std::clamp(position, low, high) : low;
}

void VelUIPaneSplitView::UpdateDividerPosition(int index, int position)
{
  if (!IsDivider(index))
    return;
  const int target = GetClosestLegalDividerPosition(index, position);
  const int cur = GetDividerPosition(index);
  if (target == cur)
    return;
  const int n = GetNumberOfViews();
  const auto un = static_cast<std::size_t>(n);
  const auto ui = static_cast<std::size_t>(index);
  const int d = mDividerWidth;
  const int L = AxisExtent();
  const int D = (n - 1) * d;
  const int before = index * d;
  std::vector<int> M(un), S(un);
  for (std::size_t i = 0; i < un; ++i) {
    M[i] = mViews[i].collapsed ? 0 : StandardAlong(static_cast<int>(i));
    S[i] = mViews[i].collapsed ? 0 : mSnapshotSizes[i];
  }
  View& nearView = mViews[ui];
  View& farView = mViews[ui + 1];
  const int stdNear = StandardAlong(index);
  const int stdFar = StandardAlong(index + 1);
  int A = target - before;
  int sumMnear = Sum(M, 0, ui + 1);
  if (target < cur) {
    if (A < sumMnear && nearView.collapsible && !nearView.collapsed) {
      const int sizesBefore = Sum(mSizes, 0, ui);
      if (A - sizesBefore <= Half(stdNear)) {
        nearView.collapsed = true;
        sumMnear -= M[ui];
        M[ui] = S[ui] = 0;
        A = sizesBefore;
      } else {
        A = cur - before;
      }
    }
    if (farView.collapsible && farView.collapsed && cur - sumMnear - before >= stdFar) {
      const int need = stdFar - ((cur - before) - A);
      if (need <= Half(stdFar)) {
        farView.collapsed = false;
        A -= need;
      } else {
        A = cur - before;
      }
    }
  }
  int B = L - D - A;
  const int sumMfar = Sum(M, ui + 1, un);
  if (target >= cur) {
    if (B < sumMfar && farView.collapsible && !farView.collapsed) {
      const int T = Sum(mSizes, 0, ui + 2);
      const int room = T - A;
      if (room <= Half(stdFar)) {
        farView.collapsed = true;
        M[ui + 1] = S[ui + 1] = 0;
        B -= room;
        A = T;
      } else {
        A = cur - before;
        B = L - D - A;
      }
    }
    if (nearView.collapsible && nearView.collapsed && L - sumMfar - cur - (n - 1 - index) * d >= stdNear) {
      const int need = stdNear - (A - (cur - before));
      if (need <= Half(stdNear)) {
        nearView.collapsed = false;
        A += need;
        B -= need;
        M[ui] = stdNear;
        S[ui] = mSnapshotSizes[ui];
      } else {
        A = cur - before;
        B = L - D - A;
      }
    }
  }
  // Each side's move is absorbed by its flexible view nearest the divider.
  std::vector<int> weights(un, 0);
  for (std::size_t i = ui + 1; i-- > 0;)
    if (mViews[i].hint == kSizeHintFill && !mViews[i].collapsed) {
      weights[i] = 1;
      break;
    }
  for (std::size_t i = ui + 1; i < un; ++i)
    if (mViews[i].hint == kSizeHintFill && !mViews[i].collapsed) {
      weights[i] = 1;
      break;
    }
  const auto slice = [](const std::vector<int>& v, std::size_t first, std::size_t end) {
    return std::vector<int>(v.begin() + static_cast<std::ptrdiff_t>(first), v.begin() + static_cast<std::ptrdiff_t>(end));
  };
  const auto reversed = [](std::vector<int> v) {
    std::reverse(v.begin(), v.end());
    return v;
  };
  std::vector<int> sizes = GetDistributeSizes(slice(M, 0, ui + 1), slice(S, 0, ui + 1), slice(weights, 0, ui + 1), A);
  const std::vector<int> far = reversed(GetDistributeSizes(reversed(slice(M, ui + 1, un)), reversed(slice(S, ui + 1, un)),
                                                           reversed(slice(weights, ui + 1, un)), B));
  sizes.insert(sizes.end(), far.begin(), far.end());
  int start = 0;
  for (std::size_t i = 0; i < un; ++i) {
    if (sizes[i] < 1) {
      mViews[i].pane->SetVisible(false);
      mSizes[i] = 0;
    } else {
      mViews[i].pane->SetVisible(true);
      mViews[i].pane->RearrangeSetLocalBounds(ViewRectangle(start, sizes[i]));
      mSizes[i] = sizes[i];
    }
    start += mSizes[i] + d;
  }
  for (int i = 0; i + 1 < n; ++i)
    Invalidate(DividerArea(i));
}

void VelUIPaneSplitView::SetDividerPosition(int index, int position)
{
  UpdateDividerPosition(index, position);
  CopySizesToSnapshot();
  FillClickTrackDragHelper();
}

// Mouse -------------------------------------------------------------------------------------------

int VelUIPaneSplitView::PointerAlongAxis(double vertical, double horizontal) const
{
  return static_cast<int>(mOrientation == kSideBySide ? horizontal : vertical);
}

void VelUIPaneSplitView::FillClickTrackDragHelper()
{
  mHelper->Clear();
  const int n = GetNumberOfViews();
  if (n == 0)
    return;
  // The functions only forward: a handler may rebuild the objects, and with them the closures.
  for (int i = 0; i + 1 < n; ++i) {
    auto object = std::make_unique<VelUIClickTrackDragObject>(DividerArea(i));
    object->parameters.SetInt32(VelSys::FourCC("Indx"), i);
    object->dragStartedFunction = [this](const TrackMouseActionParameters& p) { return OnDividerDragStarted(p); };
    object->dragMovedFunction = [this, i](const TrackMouseActionParameters& p) { return OnDividerDragMoved(i, p); };
    object->dragEndedFunction = [this, i](const TrackMouseActionParameters& p) { return OnDividerDragEnded(i, p); };
    object->hitFunction = [this, i](const MouseButtonActionParameters& p) { return OnDividerClick(i, p); };
    object->trackFunction = [this](const TrackMouseActionParameters& p) { return OnDividerTrack(p); };
    mHelper->PushBack(std::move(object));
  }
  const Rectangle& local = GetLocalBounds();
  auto whole = std::make_unique<VelUIClickTrackDragObject>(Rectangle(0, 0, local.GetHeight(), local.GetWidth()));
  whole->trackFunction = [this](const TrackMouseActionParameters& p) { return OnViewTrack(p); };
  mHelper->PushBack(std::move(whole));
}

bool VelUIPaneSplitView::OnDividerDragStarted(const TrackMouseActionParameters&)
{
  CopySizesToSnapshot();
  return true;
}

bool VelUIPaneSplitView::OnDividerDragMoved(int index, const TrackMouseActionParameters& parameters)
{
  if (mLiveResizable) {
    UpdateDividerPosition(index, PointerAlongAxis(parameters.vertical, parameters.horizontal) - mDividerWidth / 2);
    DoSendMessage(VelSys::FourCC("pvlu"));
  }
  return true;
}

bool VelUIPaneSplitView::OnDividerDragEnded(int index, const TrackMouseActionParameters& parameters)
{
  UpdateDividerPosition(index, PointerAlongAxis(parameters.vertical, parameters.horizontal) - mDividerWidth / 2);
  CopySizesToSnapshot();
  FillClickTrackDragHelper();
  DoSendMessage(VelSys::FourCC("pvlu"));
  return true;
}

bool VelUIPaneSplitView::OnDividerClick(int index, const MouseButtonActionParameters& parameters)
{
  if (!parameters.down && parameters.button == 0 && parameters.clickCount == 2) {
    VelSys::BroadcastSingleParameter<VelUIDividerDoubleClickedEvent> event(
        VelUIDividerDoubleClickedEvent(index, parameters.modifiers));
    DoSendMessage(VelSys::FourCC("didc"), &event);
  }
  return true;
}

bool VelUIPaneSplitView::OnDividerTrack(const TrackMouseActionParameters&)
{
  SetCursorID(mOrientation == kSideBySide ? 12 : 13); // the left-right or up-down resize cursor
  SetCursor(0);
  return true;
}

bool VelUIPaneSplitView::OnViewTrack(const TrackMouseActionParameters& parameters)
{
  SetCursorID(1);
  VelSys::TemplatePoint<int> point{static_cast<int>(parameters.vertical), static_cast<int>(parameters.horizontal)};
  point.v += GetWindowBounds().top;
  point.h += GetWindowBounds().left;
  if (VelUIPane* hit = GetPaneHitBy(point))
    hit->SetCursor(parameters.modifiers);
  else
    SetCursor(0);
  return true;
}

void VelUIPaneSplitView::DoMouseButtonActionSelf(const MouseButtonActionParameters& parameters)
{
  mHelper->DoMouseButtonAction(parameters);
}

void VelUIPaneSplitView::DoTrackMouseActionSelf(const TrackMouseActionParameters& parameters)
{
  mHelper->DoTrackMouseAction(parameters);
}

// Drawing -----------------------------------------------------------------------------------------

void VelUIPaneSplitView::DrawSelf(const Rectangle& area)
{
  VelUIPaneContaining::DrawSelf(area);
  VelUIDrawing drawing(this, VelUIDrawingBase::kOriginTopLeft);
  drawing.Begin();
  drawing.Save();
  for (int i = 0; i + 1 < GetNumberOfViews(); ++i)
    DrawDivider(drawing, DividerArea(i));
  drawing.Restore();
  drawing.End();
}

void VelUIPaneSplitView::DrawDivider(VelUIDrawing& drawing, const Rectangle& area)
{
  if (mDividerDrawer) {
    mDividerDrawer(drawing, area);
    return;
  }
  const VelUIDrawingImage* knob = VelUIResourceManager::Instance()->GetImage("DividerKnob", "VelUI");
  if (!knob)
    return;
  const int width = static_cast<int>(knob->GetWidth());
  const int height = static_cast<int>(knob->GetHeight());
  // Centred, halves rounded down.
  const int top = area.top + static_cast<int>(std::floor((area.GetHeight() - height) / 2.0));
  const int left = area.left + static_cast<int>(std::floor((area.GetWidth() - width) / 2.0));
  drawing.DrawImage(*knob, Rectangle(top, left, top + height, left + width));
}

// Saved state -------------------------------------------------------------------------------------

void VelUIPaneSplitView::SaveState(VelSys::PreferencesGroup* group) const
{
  if (!group)
    return;
  const VelSys::PreferencesGroupRef split = group->AddSubGroup("SplitView");
  for (std::size_t i = 0; i < mViews.size(); ++i) {
    const VelSys::PreferencesGroupRef view = split->AddSubGroup("View Index=" + std::to_string(i));
    view->SetInteger("Width", mSizes[i]);
    view->SetBoolean("Collapsed", mViews[i].collapsed);
  }
}

void VelUIPaneSplitView::RestoreState(VelSys::PreferencesGroup* group)
{
  if (!group || mViews.empty())
    return;
  const VelSys::PreferencesGroupRef split = group->GetSubGroup("SplitView");
  if (!split)
    return;
  // Stops once every view is restored: the group after the last view is missing in any saved
  // state, and taking that as damage would throw every restored width away.
  for (std::size_t i = 0; i < mViews.size(); ++i) {
    const VelSys::PreferencesGroupRef view = split->GetSubGroup("View Index=" + std::to_string(i));
    if (!view) {
      CopySizesToSnapshot();
      return;
    }
    mSnapshotSizes[i] = view->GetInteger("Width", mSnapshotSizes[i]);
    mViews[i].collapsed = view->GetBoolean("Collapsed", mViews[i].collapsed);
  }
}

void VelUIPaneSplitView::SaveLayoutSelf() { SaveStateInPaneGroup(*this); }

void VelUIPaneSplitView::RestoreLayoutSelf() { RestoreStateFromPaneGroup(*this); }

} // namespace VelUI
