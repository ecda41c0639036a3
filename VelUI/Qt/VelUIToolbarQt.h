#pragma once
// The Qt half of a window toolbar: one QToolBar that holds the shown row ("com.vexo.velui.toolbar."
// and the identifier in decimal). Icon buttons and segments are actions that execute their
// command through the chain; edit entries and search fields are line edits that report their
// text ('tbch'); areas are fixed spaces and flexible areas stretch. Update routes a 'utbi' per
// shown item for the window and shows the state the handlers set.
// Menus: an icon button of the menu behaviour opens its overflow menu, which the chain fills;
// segments with a menu open a menu the chain fills for the segment; with labels only, a
// segmented button shows as one entry whose overflow menu lists its segments.
// Customisation: a customisable toolbar's context menu sets the style and size, shows or hides
// each item and goes back to the default set; the toolbar then saves its state.
#include "VelUI/Core/VelUIToolbarImp.h"
#include <QPointer>
#include <map>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QToolBar;

namespace VelUI {

class VelUIMenu;

class VelUIToolbarImpQt : public VelUIToolbarImp {
public:
  explicit VelUIToolbarImpQt(VelUIToolbar& toolbar);
  ~VelUIToolbarImpQt() override;

  // The row's QToolBar, the same for every window.
  void* GetPlatformHandle(const VelUIWindow& window) const override;
  void SetStyle(VelUIToolbar::Style style) override;
  void SetSize(VelUIToolbar::Size size) override;
  void SetCustomizable(bool customizable) override;
  void Add(std::unique_ptr<VelUIToolbarItem> item) override;
  void SetDefaultSet(const VelUIToolbar::ItemIDs& ids) override;
  void SetVisibleSet(const VelUIToolbar::ItemIDs& ids) override;
  void Update(VelUIWindow& window) override;
  VelUIToolbar::Style GetStyle() const override { return mStyle; }
  VelUIToolbar::Size GetSize() const override { return mSize; }
  VelUIToolbar::ItemIDs GetVisibleSet() const override { return mShown; }

  QToolBar* GetBar() const;
  VelUIToolbarItem* FindItem(uint32_t id) const;
  // The menu of an item (part -1) or of a segment, while the item is shown; else null.
  VelUIMenu* GetMenu(uint32_t id, int part = -1) const;
  // The customisation menu the bar's context menu shows (the caller owns it); null when the
  // toolbar is not customisable.
  QMenu* CreateCustomizationMenu();

private:
  void Rebuild();
  void Refresh(size_t position);
  void AttachMenu(QAction* action, uint32_t id, int part, std::unique_ptr<VelUIMenu> menu);
  // Shows or hides one item; a shown item goes where the items' order puts it.
  void ToggleItem(uint32_t id);
  void UserChangedTheToolbar();

  QPointer<QToolBar> mBar;
  std::vector<std::unique_ptr<VelUIToolbarItem>> mItems;
  std::map<std::pair<uint32_t, int>, std::unique_ptr<VelUIMenu>> mMenus; // of the shown row
  VelUIToolbar::ItemIDs mDefaultSet;
  VelUIToolbar::ItemIDs mShown;
  bool mShownSet = false;
  bool mCustomizable = false;
  VelUIToolbar::Style mStyle = VelUIToolbar::kStyleIconOnly;
  VelUIToolbar::Size mSize = VelUIToolbar::kSizeNormal;
};

} // namespace VelUI
