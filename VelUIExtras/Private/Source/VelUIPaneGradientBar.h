#pragma once
// A bar 22 pixels high that paints the image "GradientFill" of the module "VelUIExtras" behind a
// row of child panes (a tool strip). Without the image it paints a grey gradient of its own.
#include "VelUI/Core/VelUIPaneContaining.h"
#include "VelUI/Models/VelUILayout.h"

namespace VelUI {

class VelUIBoxLayout;

class VelUIPaneGradientBar : public VelUIPaneContaining {
public:
  explicit VelUIPaneGradientBar(VelUIPane* parent);

  // The row owns the layout.
  void AddItemToLayout(VelUILayout* layout, unsigned int proportion);
  // The pane is a child of the bar.
  void AddItemToLayout(VelUIPane* pane, unsigned int proportion, SizeHint horizontal, SizeHint vertical);

  static constexpr unsigned int kHeight = 22;

protected:
  void GetStandardSizeSelf(unsigned int& width, unsigned int& height) const override;
  void DrawSelf(const Rectangle& area) override;

private:
  VelUIBoxLayout* mRow = nullptr; // owned by the pane
};

} // namespace VelUI
