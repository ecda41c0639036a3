#pragma once
// The kind interfaces of the hyperlink's, the icon button's and the busy indicator's halves.
#include "VelUI/Controls/VelUIPaneHyperlink.h"
#include "VelSys/Geometry.h"

namespace VelUI {

class VelUIDrawingImage;

// The text goes through the generic half. On a press on its text the half calls the pane's
// DoHitAction with part 0 and the event's modifiers.
class VelUIPaneHyperlinkImp {
public:
  virtual ~VelUIPaneHyperlinkImp();
  virtual bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds) = 0;
  // Shows the text in the pane's colour, or blue without one.
  virtual void UpdateColor() = 0;
};

// The half shows the image (none allowed), the behaviour and the selection state; for its menu
// it asks the pane's CreatePopupMenu and SetupPopupMenu and hands a choice to
// ExecutePopupMenuItem.
class VelUIPaneIconButtonImp {
public:
  virtual ~VelUIPaneIconButtonImp();
  virtual bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds, const VelUIDrawingImage* image) = 0;
  virtual void SetImage(const VelUIDrawingImage* image) = 0;
  virtual void SetBehavior(VelUIPaneIconButton::Behavior behavior) = 0;
  virtual void SetSelectionState(bool selected) = 0;
  virtual bool GetSelectionState() const = 0;
};

class VelUIPaneBusyIndicatorImp {
public:
  virtual ~VelUIPaneBusyIndicatorImp();
  virtual bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds) = 0;
  virtual void Animate() = 0;
};

} // namespace VelUI
