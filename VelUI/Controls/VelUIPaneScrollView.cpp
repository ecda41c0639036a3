#include "VelUI/Controls/VelUIPaneScrollView.h"
#include "VelUI/Controls/VelUIPaneListHeader.h"
#include "VelUI/Controls/VelUIScrollViewLayout.h"
#include "VelUI/Core/VelUIKeyboardEvent.h"
#include "VelUI/Core/VelUIPaneScrollBar.h"
#include "VelSys/FourCharCode.h"
#include <algorithm>

namespace VelUI {

VelUIPaneScrollView::VelUIPaneScrollView(VelUIPane* parent, unsigned int id) : VelUIPaneContaining(parent, id)
{
  SetBorderType(kBorderListBox);
  mHorizontalBar = new VelUIPaneScrollBar(this, 0, VelUIPaneScrollBar::kOrientationHorizontal);
  mHorizontalBar->Hide();
  mVerticalBar = new VelUIPaneScrollBar(this, 0, VelUIPaneScrollBar::kOrientationVertical);
  mVerticalBar->Hide();
  mLayout = new VelUIScrollViewLayout();
  SetLayout(mLayout);
  mHorizontalBar->AddListener(this);
  mVerticalBar->AddListener(this);
  SetHorizontalScrollBarPolicy(kPolicyAlways);
  SetVerticalScrollBarPolicy(kPolicyAlways);
  SetCorner(new VelUIPaneListHeader(this, 0));
}

VelUIPaneScrollView::~VelUIPaneScrollView() = default;

unsigned int VelUIPaneScrollView::GetClassID() const { return VelSys::FourCC("scrv"); }

void VelUIPaneScrollView::GiveBarToLayout(VelUIPaneScrollBar* bar, bool give)
{
  if (bar == mHorizontalBar)
    mLayout->SetHorizontalScrollBar(give ? bar : nullptr);
  else
    mLayout->SetVerticalScrollBar(give ? bar : nullptr);
}

void VelUIPaneScrollView::ApplyPolicy(VelUIPaneScrollBar* bar, ScrollBarPolicy policy, bool needed)
{
  const bool horizontal = bar == mHorizontalBar;
  const bool useViewportSize = policy == kPolicyNever;
  if (horizontal)
    mLayout->SetUseViewportStandardWidth(useViewportSize);
  else
    mLayout->SetUseViewportStandardHeight(useViewportSize);
  const bool shown = policy == kPolicyAlways || (policy == kPolicyAsNeeded && needed);
  bar->SetVisible(shown);
  GiveBarToLayout(bar, shown);
  UpdateGeometry();
}

void VelUIPaneScrollView::SetHorizontalScrollBarPolicy(ScrollBarPolicy policy)
{
  if (policy == mHorizontalPolicy)
    return;
  mHorizontalPolicy = policy;
  ApplyPolicy(mHorizontalBar, policy, mHorizontalNeeded);
}

void VelUIPaneScrollView::SetVerticalScrollBarPolicy(ScrollBarPolicy policy)
{
  if (policy == mVerticalPolicy)
    return;
  mVerticalPolicy = policy;
  ApplyPolicy(mVerticalBar, policy, mVerticalNeeded);
}

void VelUIPaneScrollView::SetViewport(VelUIPane* viewport, bool tieBars)
{
  mViewport = viewport;
  if (tieBars) {
    mHorizontalBar->SetSlave(viewport);
    mVerticalBar->SetSlave(viewport);
  }
  mLayout->SetViewport(viewport);
  UpdateGeometry();
}

void VelUIPaneScrollView::SetViewportStandardSize(unsigned int width, unsigned int height)
{
  mLayout->SetViewportStandardSize(width, height);
}

void VelUIPaneScrollView::SetHeader(VelUIPaneListHeader* header)
{
  mHeader = header;
  mLayout->SetHeader(header);
}

void VelUIPaneScrollView::SetCorner(VelUIPane* corner)
{
  mCorner = corner;
  mLayout->SetCorner(corner);
}

bool VelUIPaneScrollView::UpdateNeeded(VelUIPaneScrollBar* bar, bool& needed)
{
  int32_t total = 0, visible = 0, position = 0;
  bar->GetScrollBarInfo(total, visible, position);
  const bool now = visible < total;
  if (now == needed)
    return false;
  needed = now;
  bar->SetVisible(now);
  GiveBarToLayout(bar, now);
  UpdateGeometry();
  return true;
}

bool VelUIPaneScrollView::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                              VelSys::BroadcastParameter* parameter)
{
  if (message == VelSys::FourCC("scrh") && sender == mHorizontalBar) {
    if (mHeader) {
      int32_t total = 0, visible = 0, position = 0;
      mHorizontalBar->GetScrollBarInfo(total, visible, position);
      if (position != mHeaderOffset) {
        mHeaderOffset = position;
        UpdateGeometry();
      }
    }
    if (mHorizontalPolicy == kPolicyAsNeeded) {
      UpdateNeeded(mHorizontalBar, mHorizontalNeeded);
      return true;
    }
  } else if (message == VelSys::FourCC("scrv") && sender == mVerticalBar && mVerticalPolicy == kPolicyAsNeeded) {
    UpdateNeeded(mVerticalBar, mVerticalNeeded);
    return true;
  }
  return VelUIPaneContaining::ListenToMessageSelf(sender, message, parameter);
}

void VelUIPaneScrollView::HandleEvent(VelUIEvent& event)
{
  auto* key = dynamic_cast<VelUIKeyboardEvent*>(&event);
  if (key && event.GetType() == VelSys::FourCC("keyd") && key->GetModifiers() == 0) {
    struct KeyAction {
      unsigned int key;
      bool vertical;
      VelUIPaneScrollBar::Action action;
    };
    static const KeyAction kKeys[] = {
        {115, true, VelUIPaneScrollBar::kToStart},      // Home
        {116, true, VelUIPaneScrollBar::kPageBack},     // Page Up
        {119, true, VelUIPaneScrollBar::kToEnd},        // End
        {121, true, VelUIPaneScrollBar::kPageForward},  // Page Down
        {123, false, VelUIPaneScrollBar::kStepBack},    // left arrow
        {124, false, VelUIPaneScrollBar::kStepForward}, // right arrow
        {125, true, VelUIPaneScrollBar::kStepForward},  // down arrow
        {126, true, VelUIPaneScrollBar::kStepBack},     // up arrow
    };
    for (const KeyAction& entry : kKeys) {
      if (entry.key == key->GetKey()) {
        (entry.vertical ? mVerticalBar : mHorizontalBar)->DoAction(entry.action);
        event.Handled();
        return;
      }
    }
  }
  VelUIPaneContaining::HandleEvent(event);
}

VelUIPane::Rectangle VelUIPaneScrollView::GetInsetsSelf() const
{
  Rectangle insets = VelUIPaneContaining::GetInsetsSelf();
  if (mHeader)
    insets.top = 0;
  return insets;
}

void VelUIPaneScrollView::UpdateGeometrySelf()
{
  if (mUpdatingGeometry) {
    mGeometryPending = true;
    return;
  }
  mUpdatingGeometry = true;
  VelUIPaneContaining::UpdateGeometrySelf();
  mUpdatingGeometry = false;
  if (mGeometryPending) {
    mGeometryPending = false;
    UpdateGeometry();
  }
}

namespace {

// The bar's position moved by `delta`, kept within 0 to total − visible; false when unchanged.
bool MoveBar(VelUIPaneScrollBar* bar, int64_t delta)
{
  int32_t total = 0, visible = 0, position = 0;
  bar->GetScrollBarInfo(total, visible, position);
  int64_t moved = static_cast<int64_t>(position) + delta;
  moved = std::min<int64_t>(moved, static_cast<int64_t>(total) - visible);
  moved = std::max<int64_t>(moved, 0);
  if (moved == position)
    return false;
  bar->SetScrollBarInfo(total, visible, static_cast<int32_t>(moved));
  return true;
}

} // namespace

bool VelUIPaneScrollView::HandleMouseWheelEventSelf(const MouseWheelActionParameters& parameters)
{
  if (mViewport && mViewport->IsMouseWheelScrollable()) {
    VelUIPaneScrollBar* bar = parameters.axis == 1 ? mVerticalBar : parameters.axis == 0 ? mHorizontalBar : nullptr;
    if (bar && bar->IsVisible() &&
        MoveBar(bar, -static_cast<int64_t>(parameters.delta) * static_cast<int64_t>(bar->GetScrollBarStep())))
      return true;
  }
  return VelUIPaneContaining::HandleMouseWheelEventSelf(parameters);
}

bool VelUIPaneScrollView::HandleAutoScrollEventSelf(const AutoScrollParameters& parameters)
{
  if (mViewport && mViewport->IsAutoScrollEnabled()) {
    const Rectangle& extents = mViewport->GetAutoScrollExtends();
    const Rectangle& bounds = mViewport->GetLocalBounds();
    const int height = bounds.GetHeight();
    const int width = bounds.GetWidth();
    const double dv = parameters.vertical - bounds.top;
    const double dh = parameters.horizontal - bounds.left;
    if (dv >= 0 && dv <= height && (dv <= extents.top || dv >= height - extents.bottom)) {
      const int64_t step = mVerticalBar->GetScrollBarStep();
      if (MoveBar(mVerticalBar, dv <= height / 2 ? -step : step))
        return true;
    } else if (dh >= 0 && dh <= width && (dh <= extents.left || dh >= width - extents.right)) {
      const int64_t step = mHorizontalBar->GetScrollBarStep();
      if (MoveBar(mHorizontalBar, dh <= width / 2 ? -step : step))
        return true;
    }
  }
  return VelUIPaneContaining::HandleAutoScrollEventSelf(parameters);
}

} // namespace VelUI
