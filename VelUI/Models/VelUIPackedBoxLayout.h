#pragma once
// A box that asks its container for no more than its standard length along its stacking axis:
// its hints, read from the inner box, centre it at that length and let it fill across.
#include "VelUI/Models/VelUIBoxLayout.h"
#include <memory>

namespace VelUI {

class VelUIPackedBoxLayout : public VelUILayout {
public:
  VelUIPackedBoxLayout(Orientation orientation, unsigned int border, unsigned int space);
  ~VelUIPackedBoxLayout() override;

  void AddItem(VelUILayout* item, unsigned int proportion) { mBox->AddItem(item, proportion); }
  void AddItem(VelUIPane* pane, unsigned int proportion, SizeHint horizontal, SizeHint vertical)
  {
    mBox->AddItem(pane, proportion, horizontal, vertical);
  }

  void SetGeometry(int x, int y, unsigned int width, unsigned int height) override;
  void GetStandardSize(unsigned int& width, unsigned int& height) const override;
  bool HasHeightForWidth() const override;
  int GetHeightForWidth(int width) const override;
  void SetSizeHints(SizeHint horizontal, SizeHint vertical) override;
  void GetSizeHints(SizeHint& horizontal, SizeHint& vertical) const override;

private:
  std::unique_ptr<VelUIBoxLayout> mBox;
};

} // namespace VelUI
