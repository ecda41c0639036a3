/*
 * Couples a native scroll bar with the pane it scrolls. Extents and position live in the half,
 * while step, page and snap live here. A change in the half arrives at DoValueFieldChangedSelf,
 * which broadcasts the position to the slave; the slave's 'pgeo' message comes back through
 * ListenToMessageSelf and copies its geometry into the half again. The mBroadcasting flag breaks
 * that circle, and GetSlave guards each use of the slave pointer.
 */
#include "VelUI/Core/VelUIPaneScrollBar.h"
#include "VelUI/Core/VelUIImpFactory.h"
#include "VelUI/Core/VelUIPaneImp.h"
#include "VelUI/Core/VelUIPaneScrollBarImp.h"
#include "VelSys/FourCharCode.h"
#include <algorithm>
#include <stdexcept>

namespace VelUI {

VelUIPaneScrollBarImp::~VelUIPaneScrollBarImp() = default;

VelUIPaneScrollBar::VelUIPaneScrollBar(VelUIPane* parent, unsigned int id, Orientation orientation)
    : VelUIPane(parent, id, VelUIImpFactory::Instance()->CreateScrollBarImp(this)), mOrientation(orientation)
{
  mScrollBarImp = dynamic_cast<VelUIPaneScrollBarImp*>(GetImp());
  // The other methods use mScrollBarImp without a null check, so construction must fail here if
  // the interface is absent.
  if (!mScrollBarImp)
    throw std::logic_error("the half of a scroll bar lacks the scroll-bar interface");
  mScrollBarImp->Create(parent, GetContentAdjustedLocalBounds(), orientation);
  InitPane();
}

VelUIPaneScrollBar::~VelUIPaneScrollBar() = default;

unsigned int VelUIPaneScrollBar::GetClassID() const { return VelSys::FourCC("scrb"); }

void VelUIPaneScrollBar::SetScrollBarInfo(int32_t total, int32_t visible, int32_t position)
{
  ScrollBarInfo info;
  info.total = std::max(0, total);
  info.visible = std::max(0, visible);
  // Only the fitting case is settled here; with total 500 and visible 100, a position of 450 goes
  // on unchanged and the half shows 400.
  info.position = info.visible < info.total ? position : 0;
  mScrollBarImp->SetScrollBarInfo(info);
}

void VelUIPaneScrollBar::GetScrollBarInfo(int32_t& total, int32_t& visible, int32_t& position) const
{
  const ScrollBarInfo info = mScrollBarImp->GetScrollBarInfo();
  total = info.total;
  visible = info.visible;
  position = info.position;
}

// Reads the half's record, moves the position and writes it back, which makes the half report the
// change. With total 500, visible 100, position 395 and page 100, kPageForward asks for 495 and
// the half shows 400.
void VelUIPaneScrollBar::DoAction(Action action)
{
  ScrollBarInfo info = mScrollBarImp->GetScrollBarInfo();
  info.total = std::max(0, info.total);
  info.visible = std::max(0, info.visible);
  // Computed in 64 bits so that a large step cannot wrap the position around.
  int64_t position = info.position;
  switch (action) {
  case kStepBack:
    position -= mStep;
    break;
  case kStepForward:
    position += mStep;
    break;
  case kPageBack:
    position -= mPage;
    break;
  case kPageForward:
    position += mPage;
    break;
  case kToStart:
    position = 0;
    break;
  case kToEnd:
    position = static_cast<int64_t>(info.total) - info.visible;
    break;
  }
  // Content that fits has no scroll range; without this, kToEnd with total 50 and visible 80 would
  // ask for -30.
  if (info.visible >= info.total)
    position = 0;
  // The clamp only makes the cast to 32 bits exact; limiting to the scroll range is left to the
  // half.
  info.position = static_cast<int32_t>(std::clamp<int64_t>(position, INT32_MIN, INT32_MAX));
  mScrollBarImp->SetScrollBarInfo(info);
}

VelUIPane* VelUIPaneScrollBar::GetSlave() const
{
  // A slave destroyed while tied has ended the registration, so it is no longer answered.
  return mSlave && IsListeningTo(mSlaveBroadcaster) ? mSlave : nullptr;
}

void VelUIPaneScrollBar::SetSlave(VelUIPane* slave)
{
  // The old slave is untied in both directions first, so its later messages no longer reach this
  // bar. GetSlave answers null for a destroyed one, which is therefore not touched.
  if (VelUIPane* old = GetSlave()) {
    old->RemoveListener(this);
    RemoveListener(old);
    old->SetMouseWheelScrollable(false);
  }
  mSlave = slave;
  mSlaveBroadcaster = slave;
  if (!slave)
    return;
  slave->AddListener(this);
  AddListener(slave);
  if (mOrientation == kOrientationVertical)
    slave->SetMouseWheelScrollable(true);
  // Comes after the registrations, since GetSlave answers null until this bar listens to the
  // slave.
  SyncSettingsWithSlave();
}

bool VelUIPaneScrollBar::SetSlave(unsigned int slaveID)
{
  VelUIPane* slave = GetAnyPaneByID(slaveID);
  // An unknown identifier leaves the present slave tied.
  if (!slave)
    return false;
  SetSlave(slave);
  return true;
}

void VelUIPaneScrollBar::SyncSettingsWithSlave()
{
  VelUIPane* slave = GetSlave();
  if (!slave)
    return;
  const Rectangle& content = slave->GetContentBounds();
  const Rectangle& local = slave->GetLocalBounds();
  ScrollBarInfo info;
  unsigned int stepH = 0, stepV = 0, snapH = 0, snapV = 0;
  slave->GetScrollStep(stepH, stepV);
  slave->GetScrollSnap(snapH, snapV);
  unsigned int step = 0, snap = 0;
  if (mOrientation == kOrientationVertical) {
    // Scrolling moves the content's top above the pane's, hence the minus sign. Content from -30
    // to 170 in a pane 100 high gives total 200, visible 100, position 30.
    info = {content.bottom - content.top, local.bottom - local.top, -content.top};
    step = stepV;
    snap = snapV;
  } else if (mOrientation == kOrientationHorizontal) {
    info = {content.right - content.left, local.right - local.left, -content.left};
    step = stepH;
    snap = snapH;
  }
  mScrollBarImp->SetScrollBarInfo(info);
  mPage = static_cast<uint32_t>(std::max(0, info.visible));
  // A step of 0 or above 65535 falls back to 10, and a snap outside the same range to 1, so
  // neither is ever 0 after a sync.
  mStep = step == 0 || step > 65535 ? 10 : step;
  mSnap = snap == 0 || snap > 65535 ? 1 : snap;
  Invalidate();
}

void VelUIPaneScrollBar::HandleEvent(VelUIEvent& event)
{
  if (VelUIPane* slave = GetSlave())
    slave->HandleEvent(event);
}

bool VelUIPaneScrollBar::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                             VelSys::BroadcastParameter*)
{
  // Geometry messages from panes other than the current slave are ignored.
  if (message == VelSys::FourCC("pgeo") && sender && sender == GetSlave())
    SyncSettingsWithSlave();
  return true;
}

void VelUIPaneScrollBar::DoValueFieldChangedSelf()
{
  unsigned long message = 0;
  if (mOrientation == kOrientationHorizontal)
    message = VelSys::FourCC("scrh");
  else if (mOrientation == kOrientationVertical)
    message = VelSys::FourCC("scrv");
  else
    return;
  // The slave answers the message by scrolling, which brings the bar back here through 'pgeo';
  // a position the slave cannot take exactly (a snap past the end) would ping-pong for ever.
  if (mBroadcasting)
    return;
  // The message carries an unsigned value, so a negative position must become 0 before the cast or
  // it would turn into a huge offset.
  VelSys::BroadcastSingleParameter<unsigned int> position(
      static_cast<unsigned int>(std::max(0, mScrollBarImp->GetScrollBarInfo().position)));
  mBroadcasting = true;
  try {
    DoSendMessage(message, &position);
  } catch (...) {
    // A listener's exception must not leave the flag set, or the bar would never broadcast again.
    mBroadcasting = false;
    throw;
  }
  mBroadcasting = false;
}

} // namespace VelUI
