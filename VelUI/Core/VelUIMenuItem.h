#pragma once
// A menu item: a four-character command, a title, a key equivalent, a mark, an image, an enabled
// flag, a visibility and an optional submenu (owned). The item keeps all of it and mirrors every change
// into its platform half. Executing and updating ask the item's hook, then its menu's,
// then the command chain from the application down. Main thread only.
#include "VelUI/Core/VelUIMenuImp.h"
#include "VelSys/Uni16String.h"
#include <cstddef>
#include <memory>
#include <string>

namespace VelUI {

class VelUIDrawingImage;
class VelUIMenu;

class VelUIMenuItem {
public:
  // 0 shows the item, 1 hides it while its key equivalent keeps working; other values are only
  // passed to the half.
  using Visibility = VelUIMenuItemVisibility;
  static constexpr Visibility kVisible = 0;
  static constexpr Visibility kHidden = 1;
  // The mark that shows a check mark.
  static constexpr short kCheckMark = 18;

  // A free-standing item with its half from the menu factory.
  VelUIMenuItem();
  // A scratch item for a command that is executed or updated without being shown (toolbar
  // items, the platform's own application menu): no platform half.
  explicit VelUIMenuItem(unsigned int commandID);
  // With the given half (owned; null: none).
  explicit VelUIMenuItem(std::unique_ptr<VelUIMenuItemImp> half);
  // Titled and inserted into `menu` before `before` (at the end when that is null or not in the
  // menu); the menu owns the item. `menu` is required.
  VelUIMenuItem(const Uni16String& text, VelUIMenu* menu, VelUIMenuItem* before);
  VelUIMenuItem(const Uni16String& text, VelUIMenu* menu, VelUIMenuItem* before, std::unique_ptr<VelUIMenuItemImp> half);
  // Titled with the menu's text for `key` (module/menu/KEY through the menu's setup).
  VelUIMenuItem(const char* key, VelUIMenu* menu, VelUIMenuItem* before);
  VelUIMenuItem(const VelUIMenuItem&) = delete;
  VelUIMenuItem& operator=(const VelUIMenuItem&) = delete;
  // Leaves its menu, then deletes its submenu, its image when owned, and its half.
  virtual ~VelUIMenuItem();

  // The texts of the item's menu, else of `menu`, else nothing: `out` is left untouched and the
  // answer is null. `capacity` units including the terminator.
  Uni16Char* GetLocalizedString(const char* key, Uni16Char* out, std::size_t capacity, const VelUIMenu* menu = nullptr) const;
  Uni16Char* GetLocalizedString(unsigned int index, Uni16Char* out, std::size_t capacity, const VelUIMenu* menu = nullptr) const;

  // The item's hook, then its menu's, then the command chain; true when one of them handled it.
  bool Execute();
  // A submenu item is enabled when its submenu handled an update and has an enabled item;
  // otherwise the item's hook, then its menu's (which asks the chain and else applies the
  // menu's unhandled enable state). True when the state was decided.
  bool Update();

  void SetText(const Uni16String& text);
  const Uni16String& GetText() const { return mText; }
  void SetCommandID(unsigned int commandID);
  unsigned int GetCommandID() const { return mCommandID; }
  void SetCommandKey(unsigned short key, unsigned int modifiers);
  unsigned short GetCommandKey(unsigned int& modifiers) const;
  void SetMark(short mark);
  short GetMark() const { return mMark; }
  void SetEnabled(bool enabled);
  void Enable() { SetEnabled(true); }
  void Disable() { SetEnabled(false); }
  bool IsEnabled() const { return mEnabled; }
  void SetVisibility(Visibility visibility);
  Visibility GetVisibility() const { return mVisibility; }
  // Replaces the image, deleting the former one when it was owned.
  void SetImage(const VelUIDrawingImage* image, bool owned);
  // The image resource of that name and prefix from the resource manager, which keeps it; none
  // when the resource cannot be read.
  void SetImage(const std::string& name, const std::string& prefix);
  const VelUIDrawingImage* GetImage() const { return mImage; }
  // The menu that holds the item (not owned); set when the item is inserted.
  void SetMenu(VelUIMenu* menu) { mMenu = menu; }
  VelUIMenu* GetMenu() const { return mMenu; }
  // Deletes the former submenu and owns the new one.
  void SetHierarchicalMenu(VelUIMenu* menu);
  VelUIMenu* GetHierarchicalMenu() const { return mHierarchicalMenu; }
  VelUIMenuItemImp* GetImp() const { return mImp.get(); }

protected:
  virtual bool ExecuteSelf();
  virtual bool UpdateSelf();

private:
  void InsertInto(const Uni16String& text, VelUIMenu* menu, VelUIMenuItem* before);

  unsigned int mCommandID = 0;
  Uni16String mText;
  const VelUIDrawingImage* mImage = nullptr;
  bool mImageOwned = false;
  short mMark = 0;
  unsigned short mCommandKey = 0;
  unsigned int mCommandKeyModifiers = 0x100;
  bool mEnabled = true;
  Visibility mVisibility = kVisible;
  VelUIMenu* mMenu = nullptr;
  VelUIMenu* mHierarchicalMenu = nullptr;
  std::unique_ptr<VelUIMenuItemImp> mImp;
};

// A separator line: no text, always disabled; its half comes from CreateMenuItemSeparatorImp.
class VelUIMenuItemSeparator : public VelUIMenuItem {
public:
  VelUIMenuItemSeparator();
  // Inserted into `menu` before `before` (at the end when null).
  VelUIMenuItemSeparator(VelUIMenu* menu, VelUIMenuItem* before);
  ~VelUIMenuItemSeparator() override;
};

} // namespace VelUI
