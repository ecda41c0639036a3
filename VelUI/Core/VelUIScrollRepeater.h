#pragma once
// A repeater that scrolls a pane towards a mouse held beyond its edges, by the mouse's
// distance from the edge on every tick.
#include "VelUI/Core/VelUIRepeater.h"
#include "VelSys/Geometry.h"

namespace VelUI {

class VelUIPane;

class VelUIScrollRepeater : public VelUIRepeater {
public:
  explicit VelUIScrollRepeater(double interval);

  // Not owned; null scrolls nothing.
  void SetScrollPane(VelUIPane* pane) { mScrollPane = pane; }
  VelUIPane* GetScrollPane() const { return mScrollPane; }
  // In screen coordinates.
  void SetMouseLocation(VelSys::TemplatePoint<int> location) { mMouseLocation = location; }
  VelSys::TemplatePoint<int> GetMouseLocation() const { return mMouseLocation; }

protected:
  void ExecuteSelf() override;

private:
  VelUIPane* mScrollPane = nullptr;
  VelSys::TemplatePoint<int> mMouseLocation;
};

} // namespace VelUI
