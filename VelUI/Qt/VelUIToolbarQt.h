#pragma once
// The Qt half of a window toolbar: one QToolBar that holds the shown row ("com.vexo.velui.toolbar."
// and the identifier in decimal). Icon buttons and segments are actions that execute their
// command through the chain; edit entries and search fields are line edits that report their
// text ('tbch'); areas are fixed spaces and flexible areas stretch. Update routes a 'utbi' per
// shown item for the window and shows the state the handlers set.
#include "VelUI/Core/VelUIToolbarImp.h"
#include <QPointer>
#include <memory>
#include <vector>

class QToolBar;

namespace VelUI {

class VelUIToolbarImpQt : public VelUIToolbarImp {
public:
  explicit VelUIToolbarImpQt(VelUIToolbar& toolbar);
  ~VelUIToolbarImpQt() override;

  // The row's QToolBar, the same for every window.
  void* GetPlatformHandle(const VelUIWindow& window) const override;
  void SetStyle(VelUIToolbar::Style style) override;
  void SetSize(VelUIToolbar::Size size) override;
  void SetCustomizable(bool customizable) override { mCustomizable = customizable; }
  void Add(std::unique_ptr<VelUIToolbarItem> item) override;
  void SetDefaultSet(const VelUIToolbar::ItemIDs& ids) override;
  void SetVisibleSet(const VelUIToolbar::ItemIDs& ids) override;
  void Update(VelUIWindow& window) override;
  VelUIToolbar::Style GetStyle() const override { return mStyle; }
  VelUIToolbar::Size GetSize() const override { return mSize; }
  VelUIToolbar::ItemIDs GetVisibleSet() const override { return mShown; }

  QToolBar* GetBar() const;
  VelUIToolbarItem* FindItem(uint32_t id) const;

private:
  void Rebuild();
  void Refresh(size_t position);

  QPointer<QToolBar> mBar;
  std::vector<std::unique_ptr<VelUIToolbarItem>> mItems;
  VelUIToolbar::ItemIDs mDefaultSet;
  VelUIToolbar::ItemIDs mShown;
  bool mShownSet = false;
  bool mCustomizable = false;
  VelUIToolbar::Style mStyle = VelUIToolbar::kStyleIconOnly;
  VelUIToolbar::Size mSize = VelUIToolbar::kSizeNormal;
};

} // namespace VelUI
