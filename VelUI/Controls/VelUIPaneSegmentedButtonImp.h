#pragma once
// The kind interface of a segmented control's half. It keeps the segments (label, image,
// behaviour, tooltip, enabled, set; a segment added by raising the count has behaviour 1).
// A click on segment i: behaviour 0 asks the pane's CreatePopupMenu(i), pops a menu with items
// up under the segment, offers the chosen item to the command chain and, unhandled, hands it to
// ExecutePopupMenuItem; any other behaviour calls DoHitAction with part i (a double click
// reports the modifiers 0x800). Setting behaviour 4 builds the segment's menu at once (the half
// owns it and deletes the former one). An image given by name on a set segment shows the image
// of the name + "_Pressed" when there is one.
#include "VelUI/Controls/VelUIPaneSegmentedButton.h"
#include "VelSys/Geometry.h"

namespace VelUI {

class VelUIPaneSegmentedButtonImp {
public:
  virtual ~VelUIPaneSegmentedButtonImp();
  virtual bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds) = 0;
  virtual void SetNumberOfSegments(int count) = 0;
  virtual void SetLabel(int segment, const Uni16String& label) = 0;
  virtual void SetImage(int segment, const VelUIDrawingImage* image) = 0;
  virtual void SetImage(int segment, const std::string& name, const std::string& prefix) = 0;
  virtual void SetBehavior(int segment, VelUIPaneSegmentedButton::Behavior behavior) = 0;
  virtual void SetTooltip(int segment, const Uni16String& tooltip) = 0;
  virtual void SetEnabled(int segment, bool enabled) = 0;
  virtual void Set(int segment, bool set) = 0;
  virtual bool IsEnabled(int segment) const = 0;
  virtual bool IsSet(int segment) const = 0;
};

} // namespace VelUI
