#pragma once
// A self-drawn pane ('pato') that hands its mouse, modifier-key and scroll events to the current
// tool (VelUITool) and becomes that tool's pane when the mouse enters it. While the tool drags,
// menu commands are swallowed.
#include "VelUI/Controls/VelUIPaneCustom.h"

namespace VelUI {

class VelUIPaneTool : public VelUIPaneCustom {
public:
  // A custom pane under `parent` with a generated identifier.
  explicit VelUIPaneTool(VelUIPane* parent);
  // The current tool leaves this pane when it works on it.
  ~VelUIPaneTool() override;

  unsigned int GetClassID() const override;
  void ZoomToRegion(VelSys::TemplateRectangle<int>& region) { ZoomToRegionSelf(region); }
  void ZoomToPoint(VelSys::TemplatePoint<int>& point, double factor) { ZoomToPointSelf(point, factor); }

protected:
  void DrawSelf(const Rectangle&) override {}
  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;
  bool HandleKeyModifiersPressSelf(unsigned int modifiers) override;
  void DoMouseButtonActionSelf(const MouseButtonActionParameters& parameters) override;
  void DoTrackMouseActionSelf(const TrackMouseActionParameters& parameters) override;
  void MouseEnteredSelf(bool dragging, unsigned int modifiers) override;
  bool ExecuteMenuItemSelf(VelUIMenuItem& item) override;

  virtual void ZoomToRegionSelf(VelSys::TemplateRectangle<int>&) {}
  virtual void ZoomToPointSelf(VelSys::TemplatePoint<int>&, double) {}
};

} // namespace VelUI
