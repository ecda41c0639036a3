#pragma once
// The events through which a window's toolbar asks the command chain about its items:
// their state ('utbi'), the menu of an item or segment ('utbm'), and a change the user made
// ('tbch'). The part number is 0 for a whole item, a segment's index for a segment.
#include "VelUI/Core/VelUIEvent.h"
#include <cstdint>

namespace VelUI {

class VelUIMenu;
class VelUIToolbarItem;

class VelUIToolbarItemUpdateEvent : public VelUIEvent {
public:
  explicit VelUIToolbarItemUpdateEvent(VelUIToolbarItem& item);
  VelUIToolbarItem& GetToolbarItem() const { return mItem; }

private:
  VelUIToolbarItem& mItem;
};

class VelUIToolbarItemMenuUpdateEvent : public VelUIEvent {
public:
  VelUIToolbarItemMenuUpdateEvent(VelUIMenu& menu, const VelUIToolbarItem& item, int32_t partID);
  // The menu to fill.
  VelUIMenu& GetMenu() const { return mMenu; }
  const VelUIToolbarItem& GetToolbarItem() const { return mItem; }
  int32_t GetPartID() const { return mPartID; }

private:
  VelUIMenu& mMenu;
  const VelUIToolbarItem& mItem;
  int32_t mPartID;
};

class VelUIToolbarItemChangedEvent : public VelUIEvent {
public:
  VelUIToolbarItemChangedEvent(const VelUIToolbarItem& item, int32_t partID);
  const VelUIToolbarItem& GetToolbarItem() const { return mItem; }
  int32_t GetPartID() const { return mPartID; }

private:
  const VelUIToolbarItem& mItem;
  int32_t mPartID;
};

} // namespace VelUI
