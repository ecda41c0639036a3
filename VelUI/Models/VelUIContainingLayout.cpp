/*
 * Stores the border and the spacing for the layouts derived from it.
 */
#include "VelUI/Models/VelUIContainingLayout.h"

namespace VelUI {

VelUIContainingLayout::VelUIContainingLayout(unsigned int border, unsigned int space) : mBorder(border), mSpace(space)
{
}

VelUIContainingLayout::~VelUIContainingLayout() = default;

} // namespace VelUI
