#pragma once
// A scroll bar (class identifier 'scrb'). Its platform half shows the native bar and keeps the
// extents and the position; tied to a slave pane, the bar scrolls that pane ('scrh' or 'scrv')
// and follows the pane's extents, step and snap by itself. ScrollIntoView moves the slaves of
// enabled, visible bars.
#include "VelUI/Core/VelUIPane.h"
#include <cstdint>

namespace VelUI {

class VelUIPaneScrollBarImp;

// What passes between a bar and its half: the extent of the whole content, of the part shown,
// and the scroll offset (0 to total − visible). A bar is needed while visible < total.
struct ScrollBarInfo {
  int32_t total = 0;
  int32_t visible = 0;
  int32_t position = 0;
};

class VelUIPaneScrollBar : public VelUIPane {
public:
  enum Orientation : int32_t { kOrientationHorizontal = 0, kOrientationVertical = 1 };
  enum Action : int32_t {
    kStepBack = 0,
    kStepForward = 1,
    kPageBack = 2,
    kPageForward = 3,
    kToStart = 4,
    kToEnd = 5,
  };

  // A bar under `parent` with the identifier (0: generated), on the factory's scroll-bar half,
  // which must implement VelUIPaneScrollBarImp (std::logic_error otherwise).
  VelUIPaneScrollBar(VelUIPane* parent, unsigned int id, Orientation orientation = kOrientationVertical);
  ~VelUIPaneScrollBar() override;

  unsigned int GetClassID() const override;
  Orientation GetScrollBarOrientation() const { return mOrientation; }

  // Line step, page step and knob snap as the half reads them; they change nothing on screen.
  void SetScrollBarStep(uint32_t step) { mStep = step; }
  uint32_t GetScrollBarStep() const { return mStep; }
  void SetScrollBarPage(uint32_t page) { mPage = page; }
  uint32_t GetScrollBarPage() const { return mPage; }
  void SetScrollBarSnap(uint32_t snap) { mSnap = snap; }
  uint32_t GetScrollBarSnap() const { return mSnap; }

  // Negative extents become 0; the position is 0 while the content fits.
  void SetScrollBarInfo(int32_t total, int32_t visible, int32_t position);
  void GetScrollBarInfo(int32_t& total, int32_t& visible, int32_t& position) const;
  // Moves the position by a step or a page, or to an end; the half keeps it in range.
  void DoAction(Action action);

  // The pane the bar scrolls; not owned, null for none. Tying listens both ways, makes a
  // vertical bar's slave wheel-scrollable and takes over the slave's extents.
  VelUIPane* GetSlave() const;
  void SetSlave(VelUIPane* slave);
  // The first pane of the tree with the identifier; false when there is none.
  bool SetSlave(unsigned int slaveID);
  // Copies the slave's extents, scroll step and snap into the bar; nothing without a slave.
  void SyncSettingsWithSlave();

  VelUIPaneScrollBarImp* GetScrollBarImp() const { return mScrollBarImp; }

  // Hands every event to the slave; without one the event is dropped.
  void HandleEvent(VelUIEvent& event) override;
  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

protected:
  // Broadcasts the position the half shows: 'scrh' or 'scrv'.
  void DoValueFieldChangedSelf() override;

private:
  VelUIPane* mSlave = nullptr;
  const VelSys::Broadcaster* mSlaveBroadcaster = nullptr; // the slave, compared only
  Orientation mOrientation;
  uint32_t mStep = 10;
  uint32_t mPage = 10;
  uint32_t mSnap = 1;
  bool mBroadcasting = false;
  VelUIPaneScrollBarImp* mScrollBarImp = nullptr; // the pane's own half, not owned apart
};

} // namespace VelUI
