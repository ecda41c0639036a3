#pragma once
// The platform half of a window toolbar, owned by the toolbar. It keeps the items (and may keep
// clones of them), shows the row and asks the window's command chain about the shown items.
#include "VelUI/Controls/VelUIToolbar.h"
#include <cstdint>
#include <memory>
#include <vector>

namespace VelUI {

class VelUIWindow;

class VelUIToolbarImp {
public:
  // Copies the toolbar's identifier.
  explicit VelUIToolbarImp(VelUIToolbar& toolbar);
  VelUIToolbarImp(const VelUIToolbarImp&) = delete;
  VelUIToolbarImp& operator=(const VelUIToolbarImp&) = delete;
  // Deletes the items.
  virtual ~VelUIToolbarImp();

  VelUIToolbar& GetToolbar() const { return mToolbar; }
  uint32_t GetID() const { return mID; }

  // Attaching to and detaching from a window; the window's own half attaches the toolbar, so
  // nothing in the toolkit calls these. Base: nothing.
  virtual void Create(const VelUIWindow& window);
  virtual void Release(const VelUIWindow& window);
  // The native toolbar shown on that window, or null. Base: null.
  virtual void* GetPlatformHandle(const VelUIWindow& window) const;
  virtual void SetStyle(VelUIToolbar::Style style) = 0;
  virtual void SetSize(VelUIToolbar::Size size) = 0;
  // Whether the user may customise the row.
  virtual void SetCustomizable(bool customizable) = 0;
  // Takes the item and offers it on the row and in the customisation palette.
  virtual void Add(std::unique_ptr<VelUIToolbarItem> item) = 0;
  // The row the palette offers as the default and that shows while there is no other.
  virtual void SetDefaultSet(const VelUIToolbar::ItemIDs& ids) = 0;
  // Rebuilds the shown row in that order, skipping identifiers of no added item; an area or
  // flexible area named n times shows n spaces, a divider shows nothing.
  virtual void SetVisibleSet(const VelUIToolbar::ItemIDs& ids) = 0;
  // Routes an update event for each shown item for the window (RouteItemUpdate) and shows the
  // state the handlers set.
  virtual void Update(VelUIWindow& window) = 0;
  // As the user may have changed them.
  virtual VelUIToolbar::Style GetStyle() const = 0;
  virtual VelUIToolbar::Size GetSize() const = 0;
  // The shown items left to right, dividers left out.
  virtual VelUIToolbar::ItemIDs GetVisibleSet() const = 0;

protected:
  // The update of one shown item: a 'utbi' event for it routed for the window; answers whether
  // a handler took it (else the item keeps its state).
  static bool RouteItemUpdate(VelUIWindow& window, VelUIToolbarItem& item);

private:
  VelUIToolbar& mToolbar;
  uint32_t mID;
};

} // namespace VelUI
