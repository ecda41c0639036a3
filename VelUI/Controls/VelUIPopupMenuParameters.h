#pragma once
// The parameter of 'pops', with which a control asks its listeners to fill a popup menu, and of
// 'pope', which reports the item chosen from it.
#include "VelSys/Broadcaster.h"

namespace VelUI {

class VelUIMenuItem;
class VelUIPopupMenu;

class BroadcastSetupPopupMenuParameters : public VelSys::BroadcastParameter {
public:
  // `part`: the segment of a segmented control, 0 for the other controls.
  BroadcastSetupPopupMenuParameters(VelUIPopupMenu& menu, int part) : mMenu(menu), mPart(part) {}
  VelUIPopupMenu& GetMenu() const { return mMenu; }
  int GetPartID() const { return mPart; }

private:
  VelUIPopupMenu& mMenu;
  int mPart;
};

// The parameter of 'pope'.
using BroadcastPopupMenuItemParameter = VelSys::BroadcastSingleParameter<VelUIMenuItem*>;

} // namespace VelUI
