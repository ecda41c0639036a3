/*
 * Plays both sides of a native control for tests: what the pane sets is stored in public fields,
 * and the user's actions call back into the pane. Create() appends its arguments to a list and
 * reports success. The simulated actions, where they change the half's state, do so before calling
 * the pane, so code that queries the half during the callback reads the new state. The callbacks
 * run synchronously, so their effects can be checked as soon as the action returns.
 */
#include "VelUI/Testing/VelUIRecordingButtonImps.h"
#include "VelUI/Core/VelUIMenu.h"
#include "VelUI/Core/VelUIMenuItem.h"

namespace VelUI {

// Repeated calls append, so creates keeps them in order. The result is true whatever the
// arguments, as in the other Create() methods here.
bool VelUIRecordingCheckBoxImp::Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds)
{
  creates.push_back({parent, bounds});
  return true;
}

// Two states are reachable from here: kOn becomes kOff, and everything else, mixed included,
// becomes kOn. The pane gets the hit action first and the click action second. The state is
// written directly, so setCount does not count clicks.
void VelUIRecordingCheckBoxImp::Click(unsigned int modifiers)
{
  state = state == VelUIPaneCheckBox::kOn ? VelUIPaneCheckBox::kOff : VelUIPaneCheckBox::kOn;
  GetPane().DoHitAction({0, modifiers});
  GetPane().DoClickAction(VelUIPane::ClickActionParameters({1.0, 1.0}, modifiers, 1));
}

bool VelUIRecordingRadioButtonImp::Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds)
{
  creates.push_back({parent, bounds});
  return true;
}

// A click on a button that is already on leaves it on and still reaches the pane. No other button
// is turned off here.
void VelUIRecordingRadioButtonImp::Click(unsigned int modifiers)
{
  state = kOn;
  GetPane().DoHitAction({0, modifiers});
}

bool VelUIRecordingDisclosureButtonImp::Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds)
{
  creates.push_back({parent, bounds});
  return true;
}

void VelUIRecordingDisclosureButtonImp::Click(unsigned int modifiers)
{
  disclosed = !disclosed;
  GetPane().DoHitAction({0, modifiers});
}

VelUIRecordingSegmentedButtonImp::VelUIRecordingSegmentedButtonImp(VelUIPane& pane)
    : VelUIRecordingPaneImp(pane, "CreateSegmentedButtonImp", false)
{
}

// Defined in this file because destroying attachedMenus needs the complete VelUIPopupMenu type,
// which a forward declaration in the header would not give.
VelUIRecordingSegmentedButtonImp::~VelUIRecordingSegmentedButtonImp() = default;

bool VelUIRecordingSegmentedButtonImp::Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds)
{
  creates.push_back({parent, bounds});
  return true;
}

// Both vectors change together so that one index serves both. A negative count is taken as 0.
// Growing keeps the existing segments and adds default ones with null menus; shrinking from 4 to 2
// drops segments 2 and 3 and destroys their menus.
void VelUIRecordingSegmentedButtonImp::SetNumberOfSegments(int count)
{
  const auto size = static_cast<std::size_t>(count < 0 ? 0 : count);
  segments.resize(size);
  attachedMenus.resize(size);
}

void VelUIRecordingSegmentedButtonImp::SetImage(int segment, const std::string& name, const std::string& prefix)
{
  segments.at(segment).imageName = name;
  segments.at(segment).imagePrefix = prefix;
}

// An attached menu is requested from the pane here, once per call, and kept by this half. A
// kMomentaryMenu segment gets its menu in Click() instead, afresh each time. The segment must
// exist already, since at() throws otherwise.
void VelUIRecordingSegmentedButtonImp::SetBehavior(int segment, VelUIPaneSegmentedButton::Behavior behavior)
{
  segments.at(segment).behavior = behavior;
  if (behavior == VelUIPaneSegmentedButton::kMomentaryAttachedMenu)
    attachedMenus.at(segment) = static_cast<VelUIPaneSegmentedButton&>(GetPane()).CreatePopupMenu(segment);
}

// A menu segment never sends a hit action: an empty menu ends the click uncounted, otherwise
// menusShown goes up and the chosen item, if there is one, is executed while the local menu still
// owns it. Other segments send their index with the hit. For a double click 0x800 replaces the
// modifiers passed in rather than joining them.
void VelUIRecordingSegmentedButtonImp::Click(int segment, unsigned int modifiers, int choice, bool doubleClick)
{
  auto& pane = static_cast<VelUIPaneSegmentedButton&>(GetPane());
  if (segments.at(segment).behavior == VelUIPaneSegmentedButton::kMomentaryMenu) {
    std::unique_ptr<VelUIPopupMenu> menu = pane.CreatePopupMenu(segment);
    if (menu->GetNrMenuItems() == 0)
      return;
    ++menusShown;
    if (choice >= 0)
      if (VelUIMenuItem* item = menu->GetMenuItem(static_cast<unsigned int>(choice)))
        pane.ExecutePopupMenuItem(*item);
    return;
  }
  pane.DoHitAction({static_cast<short>(segment), doubleClick ? 0x800u : modifiers});
}

bool VelUIRecordingPopupImp::Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds)
{
  creates.push_back({parent, bounds});
  return true;
}

void VelUIRecordingPopupImp::Clear()
{
  items.clear();
  images.clear();
  itemEnabled.clear();
  selected = -1;
  ++clearCount;
}

// The index must lie between 0 and the item count, as it is not checked. A selection at or after
// the insertion point moves along with its item: with item 2 selected, three strings inserted at 1
// make it 5, while inserting at 3 leaves it at 2. No selection, -1, stays -1 in a filled popup.
// The pane is not told of the change.
void VelUIRecordingPopupImp::InsertStringList(int index, const std::vector<Uni16String>& strings)
{
  const bool wasEmpty = items.empty();
  items.insert(items.begin() + index, strings.begin(), strings.end());
  images.insert(images.begin() + index, strings.size(), nullptr);
  itemEnabled.insert(itemEnabled.begin() + index, strings.size(), true);
  if (wasEmpty && !items.empty() && selectsFirstItem)
    selected = 0;
  else if (selected >= index && !wasEmpty)
    selected += static_cast<int>(strings.size());
}

// An index out of range gives false here, whereas SetItemEnabled() throws for it.
bool VelUIRecordingPopupImp::IsItemEnabled(int index) const
{
  return index >= 0 && index < static_cast<int>(itemEnabled.size()) && itemEnabled[static_cast<std::size_t>(index)];
}

// Compared with the current selection, which SelectItem() and InsertStringList() also set: if item
// 0 was selected on insertion, choosing 0 is silent unless repeated choices are reported.
void VelUIRecordingPopupImp::Choose(int index)
{
  if (index == selected && !reportsRepeatedChoice)
    return;
  selected = index;
  GetPane().DoValueFieldChanged();
}

bool VelUIRecordingSliderImp::Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds,
                                     VelUIPaneSlider::Orientation value)
{
  creates.push_back({parent, bounds});
  orientation = value;
  return true;
}

// Positions 10 and 20 give two change calls and then one accept call. An empty list gives the
// accept call alone and leaves the position as it was.
void VelUIRecordingSliderImp::Drag(const std::vector<int>& positions)
{
  for (int position : positions) {
    info.position = position;
    GetPane().DoValueFieldChanged();
  }
  GetPane().DoValueFieldAccepted();
}

bool VelUIRecordingSpinButtonImp::Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds)
{
  creates.push_back({parent, bounds});
  return true;
}

// The half holds no position: the pane receives only a step of 1 or -1.
void VelUIRecordingSpinButtonImp::Click(bool up) { static_cast<VelUIPaneSpinButton&>(GetPane()).OnPositionChanged(up ? 1 : -1); }

bool VelUIRecordingProgressBarImp::Create(VelUIPane*, unsigned int id)
{
  createdIDs.push_back(id);
  return true;
}

// A value ends the undetermined state. It is stored without clamping to the range, and
// std::to_string writes six decimals, so 50 is logged as "value 50.000000".
void VelUIRecordingProgressBarImp::SetProgressValue(float newValue)
{
  value = newValue;
  undetermined = false;
  calls.push_back("value " + std::to_string(newValue));
}

void VelUIRecordingProgressBarImp::SetProgressUndetermined()
{
  undetermined = true;
  calls.push_back("undetermined");
}

bool VelUIRecordingImageButtonImp::Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds)
{
  creates.push_back({parent, bounds});
  return true;
}

bool VelUIRecordingHyperlinkImp::Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds)
{
  creates.push_back({parent, bounds});
  return true;
}

// Read from the pane at each call, so a changed colour shows up in shownColor only after the next
// call.
void VelUIRecordingHyperlinkImp::UpdateColor()
{
  const auto& color = static_cast<VelUIPaneHyperlink&>(GetPane()).GetColor();
  shownColor = color ? *color : VelUIRGBColor(0, 0, 1);
  ++colorUpdates;
}

bool VelUIRecordingIconButtonImp::Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds,
                                         const VelUIDrawingImage* value)
{
  creates.push_back({parent, bounds});
  image = value;
  return true;
}

bool VelUIRecordingBusyIndicatorImp::Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds)
{
  creates.push_back({parent, bounds});
  return true;
}

} // namespace VelUI
