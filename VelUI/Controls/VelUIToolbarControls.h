#pragma once
// Toolbar items that carry a control: an edit field, an icon button, a search field and a
// segmented button. Plain values: the toolbar's half builds the control from them, copies the
// user's input back and tells the command chain of clicks (command codes), edits ('tbch') and
// menus ('utbm').
#include "VelUI/Controls/VelUIToolbar.h"
#include "VelUI/Core/VelUIMenu.h"
#include <string>
#include <vector>

namespace VelUI {

class VelUIToolbarEditEntry : public VelUIToolbarItem {
public:
  explicit VelUIToolbarEditEntry(uint32_t id);
  VelUIToolbarEditEntry(const VelUIToolbarEditEntry&) = default;
  std::unique_ptr<VelUIToolbarItem> Clone() const override;

  void SetPrototypeText(const Uni16String& text) { mPrototypeText = text; }
  const Uni16String& GetPrototypeText() const { return mPrototypeText; }
  void SetText(const Uni16String& text) { mText = text; }
  const Uni16String& GetText() const { return mText; }

private:
  Uni16String mPrototypeText;
  Uni16String mText;
};

class VelUIToolbarIconButton : public VelUIToolbarItem {
public:
  // 0: a menu filled on demand; any other value a plain button.
  enum Behavior : int32_t { kBehaviorMenu = 0, kBehaviorButton = 1 };

  explicit VelUIToolbarIconButton(uint32_t id);
  VelUIToolbarIconButton(const VelUIToolbarIconButton&) = default;
  std::unique_ptr<VelUIToolbarItem> Clone() const override;

  void SetImage(const std::string& name, const std::string& prefix)
  {
    mImageName = name;
    mImagePrefix = prefix;
  }
  const std::string& GetImageName() const { return mImageName; }
  const std::string& GetImagePrefix() const { return mImagePrefix; }
  void SetImageDynamic(bool dynamic) { mImageDynamic = dynamic; }
  bool IsImageDynamic() const { return mImageDynamic; }
  void SetBehavior(Behavior behavior) { mBehavior = behavior; }
  Behavior GetBehavior() const { return mBehavior; }
  void SetCommandID(uint32_t command) { mCommandID = command; }
  uint32_t GetCommandID() const { return mCommandID; }
  void SetAlternateCommandID(uint32_t command) { mAlternateCommandID = command; }
  uint32_t GetAlternateCommandID() const { return mAlternateCommandID; }
  void SetHasPressedState(bool has) { mHasPressedState = has; }
  bool HasPressedState() const { return mHasPressedState; }
  // Stored only for a button with a pressed state.
  void Set(bool set)
  {
    if (mHasPressedState)
      mSet = set;
  }
  bool IsSet() const { return mHasPressedState && mSet; }

private:
  std::string mImageName;
  std::string mImagePrefix;
  bool mImageDynamic = false;
  Behavior mBehavior = kBehaviorButton;
  uint32_t mCommandID = 0;
  uint32_t mAlternateCommandID = 0;
  bool mHasPressedState = false;
  bool mSet = false;
};

class VelUIToolbarSearchField : public VelUIToolbarItem {
public:
  explicit VelUIToolbarSearchField(uint32_t id);
  VelUIToolbarSearchField(const VelUIToolbarSearchField&) = default;
  std::unique_ptr<VelUIToolbarItem> Clone() const override;

  void SetHasMenu(bool has) { mHasMenu = has; }
  bool HasMenu() const { return mHasMenu; }
  void SetDescriptiveText(const Uni16String& text) { mDescriptiveText = text; }
  const Uni16String& GetDescriptiveText() const { return mDescriptiveText; }
  void SetPrototypeText(const Uni16String& text) { mPrototypeText = text; }
  const Uni16String& GetPrototypeText() const { return mPrototypeText; }
  void SetText(const Uni16String& text) { mText = text; }
  const Uni16String& GetText() const { return mText; }

private:
  bool mHasMenu = false;
  Uni16String mDescriptiveText;
  Uni16String mPrototypeText;
  Uni16String mText;
};

// A fixed number of segments; setters ignore and getters answer defaults for an index
// outside 0 .. N - 1.
class VelUIToolbarSegmentedButton : public VelUIToolbarItem {
public:
  // As the segmented button pane's: 0 momentary with a menu on demand, 1 momentary, 2 select
  // one, 3 select any, 4 momentary with a menu built once, 5 select one, 6 select any.
  enum Behavior : int32_t {
    kMomentaryMenu = 0, kMomentary = 1, kSelectOne = 2, kSelectAny = 3,
    kMomentaryMenuOnce = 4, kSelectOneMenu = 5, kSelectAnyMenu = 6
  };

  VelUIToolbarSegmentedButton(uint32_t id, int segments);
  VelUIToolbarSegmentedButton(const VelUIToolbarSegmentedButton&) = default;
  std::unique_ptr<VelUIToolbarItem> Clone() const override;

  int GetNumberOfSegments() const { return static_cast<int>(mSegments.size()); }
  void SetImage(int index, const std::string& name, const std::string& prefix);
  void SetLabel(int index, const Uni16String& label);
  void SetBehavior(int index, Behavior behavior);
  void SetTooltip(int index, const Uni16String& tooltip);
  void SetCommandID(int index, uint32_t command);
  void SetAlternateCommandID(int index, uint32_t command);
  void SetEnabled(int index, bool enabled);
  // On: segments of behaviour 2 or 5 clear the other segments of behaviour 2 or 5.
  void Set(int index, bool on);

  std::string GetImageName(int index) const;
  std::string GetImagePrefix(int index) const;
  Uni16String GetLabel(int index) const;
  Uni16String GetTooltip(int index) const;
  Behavior GetBehavior(int index) const;
  uint32_t GetCommandID(int index) const;
  uint32_t GetAlternateCommandID(int index) const;
  bool IsEnabled(int index) const;
  bool IsSet(int index) const;
  // Segments with a menu: behaviours 0, 4, 5 and 6.
  static bool HasMenu(Behavior behavior);
  // The command a click on the segment executes: the alternate one with Option (0x800, also a
  // double click) when there is one, else the segment's own; 0 out of range.
  uint32_t GetClickCommandID(int index, unsigned int modifiers) const;

  using VelUIToolbarItem::IsEnabled;
  using VelUIToolbarItem::SetEnabled;
  using VelUIToolbarItem::GetLabel;
  using VelUIToolbarItem::SetLabel;
  using VelUIToolbarItem::GetTooltip;
  using VelUIToolbarItem::SetTooltip;

private:
  struct Segment {
    std::string imageName;
    std::string imagePrefix;
    Uni16String label;
    Behavior behavior = kSelectOne;
    Uni16String tooltip;
    uint32_t command = 0;
    uint32_t alternateCommand = 0;
    bool enabled = true;
    bool set = false;
  };
  Segment* At(int index);
  const Segment* At(int index) const;

  std::vector<Segment> mSegments;
};

class VelUIMenu;

// What the toolbar halves tell the command chain.
// A click: a temporary enabled menu item carrying the command goes to the application's
// ExecuteMenuItem; false for command 0 or when nobody executed it.
bool ExecuteToolbarCommand(uint32_t command);
// An edit (a search field's change, an edit entry's accept): 'tbch' with part 0 routed
// through the application from the focused commander.
bool RouteToolbarItemChanged(const VelUIToolbarItem& item, int32_t part = 0);
// Asks the chain to fill the menu of an item (part 0) or of a segment (its index): 'utbm'.
bool RouteToolbarItemMenuUpdate(VelUIMenu& menu, const VelUIToolbarItem& item, int32_t part);
// Asks the chain to bring an item up to date: 'utbi' through the application.
bool RouteToolbarItemUpdate(VelUIToolbarItem& item);

// The menu that stands for an item where the item itself does not show (a toolbar showing
// labels only, or an icon button that is a menu). Before it opens it is rebuilt: a segmented
// button lists its segments (commands, set marks, and the menus of segments that have one), a
// single segment with a menu or an icon button of the menu behaviour lets the chain fill it.
class VelUIToolbarOverflowMenu : public VelUIMenu {
public:
  // The item is not owned and must outlive the menu.
  explicit VelUIToolbarOverflowMenu(VelUIToolbarItem& item);
  VelUIToolbarItem& GetItem() const { return mItem; }

protected:
  // False for items of other kinds, which keep the menu as it is.
  bool UpdateSelf() override;

private:
  VelUIToolbarItem& mItem;
};

} // namespace VelUI
