/*
 * Forwards layout calls to the view behind a null check, and all but GetHeightForWidth behind the
 * disclosed flag as well.
 */
#include "VelUI/Controls/VelUIDisclosablePaneLayout.h"
#include "VelUI/Core/VelUIPane.h"

namespace VelUI {

VelUIDisclosablePaneLayout::VelUIDisclosablePaneLayout() = default;
VelUIDisclosablePaneLayout::~VelUIDisclosablePaneLayout() = default;

void VelUIDisclosablePaneLayout::SetGeometry(int x, int y, unsigned int width, unsigned int height)
{
  // The rectangle takes top, left, bottom, right: x 10, y 20, width 100, height 50 become (20, 10,
  // 70, 110).
  if (mDisclosed && mView)
    mView->RearrangeSetLocalBounds(
        VelSys::TemplateRectangle<int>(y, x, y + static_cast<int>(height), x + static_cast<int>(width)));
}

void VelUIDisclosablePaneLayout::GetStandardSize(unsigned int& width, unsigned int& height) const
{
  width = height = 0;
  if (mDisclosed && mView)
    mView->GetStandardSize(width, height);
}

void VelUIDisclosablePaneLayout::GetPreferedSize(unsigned int& width, unsigned int& height) const
{
  width = height = 0;
  if (mDisclosed && mView)
    mView->GetPreferedSize(width, height);
}

bool VelUIDisclosablePaneLayout::HasHeightForWidth() const { return mDisclosed && mView && mView->HasHeightForWidth(); }

// Does not look at mDisclosed, so HasHeightForWidth has to be asked first; -1 means there is no
// view.
int VelUIDisclosablePaneLayout::GetHeightForWidth(int width) const { return mView ? mView->GetHeightForWidth(width) : -1; }

} // namespace VelUI
