#pragma once
// A window's toolbar: a row of items the user may customise, kept by the platform half. The
// neutral toolbar names the row, forwards every change to its half and keeps the user's
// arrangement, style and size in the toolkit's preferences ("VelUIPreferences" / "Toolbars" /
// the identifier's four characters / "Toolbar").
#include "VelSys/Uni16String.h"
#include <cstdint>
#include <memory>
#include <vector>

namespace VelSys {
class PreferencesGroup;
}

namespace VelUI {

class VelUIToolbarImp;
class VelUIWindow;

// One item of a toolbar. Identifiers are unique within a toolbar; the setters only store, and
// what shows changes at the toolbar's next update.
class VelUIToolbarItem {
public:
  virtual ~VelUIToolbarItem();
  // A new item of the same class with every member copied; the caller owns it.
  virtual std::unique_ptr<VelUIToolbarItem> Clone() const = 0;

  uint32_t GetType() const { return mType; }
  uint32_t GetID() const { return mID; }
  void SetRemovable(bool removable) { mRemovable = removable; }
  bool IsRemovable() const { return mRemovable; }
  void SetLabel(const Uni16String& label) { mLabel = label; }
  const Uni16String& GetLabel() const { return mLabel; }
  void SetTooltip(const Uni16String& tooltip) { mTooltip = tooltip; }
  const Uni16String& GetTooltip() const { return mTooltip; }
  void SetEnabled(bool enabled) { mEnabled = enabled; }
  bool IsEnabled() const { return mEnabled; }

protected:
  VelUIToolbarItem(uint32_t type, uint32_t id) : mType(type), mID(id) {}
  VelUIToolbarItem(const VelUIToolbarItem&) = default;
  VelUIToolbarItem& operator=(const VelUIToolbarItem&) = default;

private:
  uint32_t mType;
  uint32_t mID;
  bool mRemovable = true;
  Uni16String mLabel;
  Uni16String mTooltip;
  bool mEnabled = true;
};

// The platform's fixed space ('tare', identifier 'area'); a set may name it several times.
class VelUIToolbarArea : public VelUIToolbarItem {
public:
  VelUIToolbarArea();
  std::unique_ptr<VelUIToolbarItem> Clone() const override;
};

// The platform's flexible space ('tfar', identifier 'fare').
class VelUIToolbarFlexibleArea : public VelUIToolbarItem {
public:
  VelUIToolbarFlexibleArea();
  std::unique_ptr<VelUIToolbarItem> Clone() const override;
};

// A divider ('tdiv', identifier 'divi'): halves show none and leave it out of the sets they report.
class VelUIToolbarDivider : public VelUIToolbarItem {
public:
  VelUIToolbarDivider();
  std::unique_ptr<VelUIToolbarItem> Clone() const override;
};

class VelUIToolbar {
public:
  enum Style : int32_t { kStyleIconOnly = 0, kStyleLabelOnly = 1, kStyleIconAndLabel = 2 };
  enum Size : int32_t { kSizeNormal = 0, kSizeSmall = 1 };
  using ItemIDs = std::vector<uint32_t>;

  // Asks the factory for the half.
  explicit VelUIToolbar(uint32_t id);
  VelUIToolbar(const VelUIToolbar&) = delete;
  VelUIToolbar& operator=(const VelUIToolbar&) = delete;
  // Deletes the half, which deletes the items.
  virtual ~VelUIToolbar();

  uint32_t GetID() const { return mID; }
  VelUIToolbarImp* GetImp() const { return mImp.get(); }

  // Each passes to the half; without a half nothing happens (an added item is deleted).
  void SetStyle(Style style);
  void SetSize(Size size);
  void SetCustomizable(bool customizable);
  // Items are named by identifier from then on: add an item before a set names it.
  void Add(std::unique_ptr<VelUIToolbarItem> item);
  // Identifiers in display order.
  void SetDefaultSet(const ItemIDs& ids);
  void SetVisibleSet(const ItemIDs& ids);
  // Lets the window's command chain update every shown item.
  void Update(VelUIWindow& window);
  // The half's answers (the user may have changed them); icon only and normal without a half.
  Style GetStyle() const;
  Size GetSize() const;

  // The toolbar's group under "Toolbars"; looking up only, null when it or "Toolbars" is
  // missing; otherwise made when missing. Null without user settings.
  std::shared_ptr<VelSys::PreferencesGroup> GetPreferencesGroup(bool lookUpOnly) const;
  // Restore the saved row, style and size, when there are any.
  void RestoreState();
  void RestoreState(const std::shared_ptr<VelSys::PreferencesGroup>& group);
  // Replace what was saved by the current row, style and size.
  void SaveState() const;
  void SaveState(const std::shared_ptr<VelSys::PreferencesGroup>& group) const;

private:
  uint32_t mID;
  std::unique_ptr<VelUIToolbarImp> mImp;
};

VelUIToolbarImp* GetToolbarImp(const VelUIToolbar& toolbar);

} // namespace VelUI
