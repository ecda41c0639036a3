#include "VelUI/Controls/VelUIToolbarControls.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUIMenuItem.h"
#include "VelUI/Core/VelUIToolbarEvents.h"
#include "VelSys/FourCharCode.h"

namespace VelUI {

using VelSys::FourCC;

VelUIToolbarEditEntry::VelUIToolbarEditEntry(uint32_t id) : VelUIToolbarItem(FourCC("edit"), id) {}

std::unique_ptr<VelUIToolbarItem> VelUIToolbarEditEntry::Clone() const
{
  return std::make_unique<VelUIToolbarEditEntry>(*this);
}

VelUIToolbarIconButton::VelUIToolbarIconButton(uint32_t id) : VelUIToolbarItem(FourCC("ticb"), id) {}

std::unique_ptr<VelUIToolbarItem> VelUIToolbarIconButton::Clone() const
{
  return std::make_unique<VelUIToolbarIconButton>(*this);
}

VelUIToolbarSearchField::VelUIToolbarSearchField(uint32_t id) : VelUIToolbarItem(FourCC("srch"), id) {}

std::unique_ptr<VelUIToolbarItem> VelUIToolbarSearchField::Clone() const
{
  return std::make_unique<VelUIToolbarSearchField>(*this);
}

VelUIToolbarSegmentedButton::VelUIToolbarSegmentedButton(uint32_t id, int segments)
    : VelUIToolbarItem(FourCC("segb"), id), mSegments(segments > 0 ? static_cast<size_t>(segments) : 0)
{
}

std::unique_ptr<VelUIToolbarItem> VelUIToolbarSegmentedButton::Clone() const
{
  return std::make_unique<VelUIToolbarSegmentedButton>(*this);
}

VelUIToolbarSegmentedButton::Segment* VelUIToolbarSegmentedButton::At(int index)
{
  return index >= 0 && index < GetNumberOfSegments() ? &mSegments[static_cast<size_t>(index)] : nullptr;
}

const VelUIToolbarSegmentedButton::Segment* VelUIToolbarSegmentedButton::At(int index) const
{
  return index >= 0 && index < GetNumberOfSegments() ? &mSegments[static_cast<size_t>(index)] : nullptr;
}

bool VelUIToolbarSegmentedButton::HasMenu(Behavior behavior)
{
  return behavior == kMomentaryMenu || behavior == kMomentaryMenuOnce || behavior == kSelectOneMenu ||
         behavior == kSelectAnyMenu;
}

void VelUIToolbarSegmentedButton::SetImage(int index, const std::string& name, const std::string& prefix)
{
  if (Segment* segment = At(index)) {
    segment->imageName = name;
    segment->imagePrefix = prefix;
  }
}

void VelUIToolbarSegmentedButton::SetLabel(int index, const Uni16String& label)
{
  if (Segment* segment = At(index))
    segment->label = label;
}

void VelUIToolbarSegmentedButton::SetBehavior(int index, Behavior behavior)
{
  if (Segment* segment = At(index))
    segment->behavior = behavior;
}

void VelUIToolbarSegmentedButton::SetTooltip(int index, const Uni16String& tooltip)
{
  if (Segment* segment = At(index))
    segment->tooltip = tooltip;
}

void VelUIToolbarSegmentedButton::SetCommandID(int index, uint32_t command)
{
  if (Segment* segment = At(index))
    segment->command = command;
}

void VelUIToolbarSegmentedButton::SetAlternateCommandID(int index, uint32_t command)
{
  if (Segment* segment = At(index))
    segment->alternateCommand = command;
}

void VelUIToolbarSegmentedButton::SetEnabled(int index, bool enabled)
{
  if (Segment* segment = At(index))
    segment->enabled = enabled;
}

void VelUIToolbarSegmentedButton::Set(int index, bool on)
{
  Segment* segment = At(index);
  if (!segment)
    return;
  segment->set = on;
  const auto selectsOne = [](Behavior behavior) { return behavior == kSelectOne || behavior == kSelectOneMenu; };
  if (!on || !selectsOne(segment->behavior))
    return;
  for (Segment& other : mSegments)
    if (&other != segment && selectsOne(other.behavior))
      other.set = false;
}

std::string VelUIToolbarSegmentedButton::GetImageName(int index) const
{
  const Segment* segment = At(index);
  return segment ? segment->imageName : std::string();
}

std::string VelUIToolbarSegmentedButton::GetImagePrefix(int index) const
{
  const Segment* segment = At(index);
  return segment ? segment->imagePrefix : std::string();
}

Uni16String VelUIToolbarSegmentedButton::GetLabel(int index) const
{
  const Segment* segment = At(index);
  return segment ? segment->label : Uni16String();
}

Uni16String VelUIToolbarSegmentedButton::GetTooltip(int index) const
{
  const Segment* segment = At(index);
  return segment ? segment->tooltip : Uni16String();
}

VelUIToolbarSegmentedButton::Behavior VelUIToolbarSegmentedButton::GetBehavior(int index) const
{
  const Segment* segment = At(index);
  return segment ? segment->behavior : kSelectOne;
}

uint32_t VelUIToolbarSegmentedButton::GetCommandID(int index) const
{
  const Segment* segment = At(index);
  return segment ? segment->command : 0;
}

uint32_t VelUIToolbarSegmentedButton::GetAlternateCommandID(int index) const
{
  const Segment* segment = At(index);
  return segment ? segment->alternateCommand : 0;
}

bool VelUIToolbarSegmentedButton::IsEnabled(int index) const
{
  const Segment* segment = At(index);
  return segment && segment->enabled;
}

uint32_t VelUIToolbarSegmentedButton::GetClickCommandID(int index, unsigned int modifiers) const
{
  const Segment* segment = At(index);
  if (!segment)
    return 0;
  if ((modifiers & 0x800) != 0 && segment->alternateCommand != 0)
    return segment->alternateCommand;
  return segment->command;
}

bool VelUIToolbarSegmentedButton::IsSet(int index) const
{
  const Segment* segment = At(index);
  return segment && segment->set;
}

bool ExecuteToolbarCommand(uint32_t command)
{
  if (command == 0 || !gApplication)
    return false;
  VelUIMenuItem item(command);
  item.SetEnabled(true);
  // As a menu's item, so that a field's pending edit is committed first.
  return item.Execute();
}

bool RouteToolbarItemChanged(const VelUIToolbarItem& item, int32_t part)
{
  if (!gApplication)
    return false;
  VelUIToolbarItemChangedEvent event(item, part);
  gApplication->RouteEvent(event);
  return event.IsHandled();
}

bool RouteToolbarItemUpdate(VelUIToolbarItem& item)
{
  if (!gApplication)
    return false;
  VelUIToolbarItemUpdateEvent event(item);
  gApplication->RouteEvent(event);
  return event.IsHandled();
}

VelUIToolbarOverflowMenu::VelUIToolbarOverflowMenu(VelUIToolbarItem& item) : mItem(item) {}

bool VelUIToolbarOverflowMenu::UpdateSelf()
{
  if (mItem.GetType() == FourCC("segb")) {
    auto& segmented = static_cast<VelUIToolbarSegmentedButton&>(mItem);
    RouteToolbarItemUpdate(segmented);
    Clear();
    const int count = segmented.GetNumberOfSegments();
    if (count == 1 && VelUIToolbarSegmentedButton::HasMenu(segmented.GetBehavior(0))) {
      RouteToolbarItemMenuUpdate(*this, segmented, 0);
      return true;
    }
    for (int i = 0; i < count; ++i) {
      const Uni16String label = segmented.GetLabel(i);
      if (segmented.GetCommandID(i) == 0 || label.empty())
        continue;
      auto* entry = new VelUIMenuItem(label, this, nullptr);
      entry->SetEnabled(segmented.IsEnabled(i));
      if (VelUIToolbarSegmentedButton::HasMenu(segmented.GetBehavior(i))) {
        auto* submenu = new VelUIPopupMenu;
        RouteToolbarItemMenuUpdate(*submenu, segmented, i);
        entry->SetHierarchicalMenu(submenu);
      } else {
        entry->SetCommandID(segmented.GetCommandID(i));
        entry->SetMark(segmented.IsSet(i) ? VelUIMenuItem::kCheckMark : 0);
      }
    }
    return true;
  }
  if (mItem.GetType() == FourCC("ticb") &&
      static_cast<VelUIToolbarIconButton&>(mItem).GetBehavior() == VelUIToolbarIconButton::kBehaviorMenu) {
    RouteToolbarItemUpdate(mItem);
    Clear();
    RouteToolbarItemMenuUpdate(*this, mItem, 0);
    return true;
  }
  return false;
}

bool RouteToolbarItemMenuUpdate(VelUIMenu& menu, const VelUIToolbarItem& item, int32_t part)
{
  if (!gApplication)
    return false;
  VelUIToolbarItemMenuUpdateEvent event(menu, item, part);
  gApplication->RouteEvent(event);
  return event.IsHandled();
}

} // namespace VelUI
