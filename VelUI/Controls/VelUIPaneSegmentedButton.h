#pragma once
// The segmented control (class identifier 'sgmt'). The segments live in the half; a click on a
// segment reaches listeners as 'phit' with the segment index as part code. A segment of
// behaviour 0 or 4 offers a menu that listeners fill on 'pops'.
#include "VelUI/Core/VelUIPane.h"
#include <cstdint>
#include <memory>
#include <string>

namespace VelUI {

class VelUIDrawingImage;
class VelUIMenuItem;
class VelUIPaneSegmentedButtonImp;
class VelUIPopupMenu;

class VelUIPaneSegmentedButton : public VelUIPane {
public:
  // 0 momentary with a menu built on each click (no hit); 1 momentary (a new segment's);
  // 2 select one; 3 select any; 4 momentary with a menu built when the code is set;
  // 5 select one; 6 select any; other values momentary.
  enum Behavior : std::int32_t {
    kMomentaryMenu = 0,
    kMomentary = 1,
    kSelectOne = 2,
    kSelectAny = 3,
    kMomentaryAttachedMenu = 4,
    kSelectOneAlternate = 5,
    kSelectAnyAlternate = 6,
  };

  VelUIPaneSegmentedButton(VelUIPane* parent, unsigned int id);
  ~VelUIPaneSegmentedButton() override;

  unsigned int GetClassID() const override;

  // Forwarded to the half unchecked; callers keep indices below the segment count.
  void SetNumberOfSegments(int count);
  void SetLabel(int segment, const Uni16String& label);
  void SetImage(int segment, const VelUIDrawingImage* image);
  void SetImage(int segment, const std::string& name, const std::string& prefix);
  void SetBehavior(int segment, Behavior behavior);
  void SetTooltip(int segment, const Uni16String& tooltip);
  void SetEnabled(int segment, bool enabled);
  void Set(int segment, bool set);
  bool IsEnabled(int segment) const;
  bool IsSet(int segment) const;

  // A new menu filled by SetupPopupMenuSelf; the caller owns it.
  std::unique_ptr<VelUIPopupMenu> CreatePopupMenu(int segment) const;
  // An item chosen from a segment's menu that the command chain did not handle.
  void ExecutePopupMenuItem(VelUIMenuItem& item) { ExecutePopupMenuItemSelf(item); }

  VelUIPaneSegmentedButtonImp* GetSegmentedButtonImp() const { return mSegmentedImp; }

protected:
  // Broadcasts 'pops' with the menu and the segment.
  virtual void SetupPopupMenuSelf(VelUIPopupMenu& menu, int segment) const;
  // Broadcasts 'pope' with the item.
  virtual void ExecutePopupMenuItemSelf(VelUIMenuItem& item);

private:
  VelUIPaneSegmentedButtonImp* mSegmentedImp = nullptr; // the pane's own half, not owned apart
};

} // namespace VelUI
