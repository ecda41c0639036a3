/*
 * Wraps a box layout and forwards geometry, sizes and hints to it, so hints set here act on the
 * inner box.
 */
#include "VelUI/Models/VelUIPackedBoxLayout.h"

namespace VelUI {

VelUIPackedBoxLayout::VelUIPackedBoxLayout(Orientation orientation, unsigned int border, unsigned int space)
    : mBox(std::make_unique<VelUIBoxLayout>(orientation, border, space))
{
  // Standard along the stacking axis and fill across it: a horizontal box gets standard width and
  // fill height, any other orientation gets fill width and standard height.
  if (orientation != kHorizontal)
    mBox->SetSizeHints(kSizeHintFill, kSizeHintStandard);
  else
    mBox->SetSizeHints(kSizeHintStandard, kSizeHintFill);
}

VelUIPackedBoxLayout::~VelUIPackedBoxLayout() = default;

void VelUIPackedBoxLayout::SetGeometry(int x, int y, unsigned int width, unsigned int height)
{
  mBox->SetGeometry(x, y, width, height);
}

void VelUIPackedBoxLayout::GetStandardSize(unsigned int& width, unsigned int& height) const
{
  mBox->GetStandardSize(width, height);
}

bool VelUIPackedBoxLayout::HasHeightForWidth() const { return mBox->HasHeightForWidth(); }
int VelUIPackedBoxLayout::GetHeightForWidth(int width) const { return mBox->GetHeightForWidth(width); }
// Replaces both hints, including the pair chosen by the constructor.
void VelUIPackedBoxLayout::SetSizeHints(SizeHint horizontal, SizeHint vertical) { mBox->SetSizeHints(horizontal, vertical); }

void VelUIPackedBoxLayout::GetSizeHints(SizeHint& horizontal, SizeHint& vertical) const
{
  mBox->GetSizeHints(horizontal, vertical);
}

} // namespace VelUI
