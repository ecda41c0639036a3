#pragma once
// The leaf of every composite layout: one pane, not owned. A hidden item reports 0 by 0 and is
// not placed, so composites treat it as empty; hiding the item hides its pane.
#include "VelUI/Models/VelUIContainingLayout.h"

namespace VelUI {

class VelUIPane;

class VelUIPaneLayout : public VelUIContainingLayout {
public:
  // Border 0; the pane's visibility is left alone.
  VelUIPaneLayout(VelUIPane* pane, SizeHint horizontal, SizeHint vertical);
  ~VelUIPaneLayout() override;

  void SetGeometry(int x, int y, unsigned int width, unsigned int height) override;
  void GetStandardSize(unsigned int& width, unsigned int& height) const override;
  void GetPreferedSize(unsigned int& width, unsigned int& height) const override;
  bool HasHeightForWidth() const override;
  // The pane's answer whether or not the item is visible.
  int GetHeightForWidth(int width) const override;

  // Shows or hides a new pane to match the item.
  void SetPane(VelUIPane* pane);
  VelUIPane* GetPane() const { return mPane; }
  void SetVisible(bool visible);
  bool IsVisible() const { return mVisible; }
  void UpdatePaneVisibility();

private:
  VelUIPane* mPane;
  bool mVisible = true;
};

} // namespace VelUI
