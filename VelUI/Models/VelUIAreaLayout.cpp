/*
 * Hands back whatever width and height it was last given as its standard size, and ignores being
 * placed, since it holds no item to move.
 */
#include "VelUI/Models/VelUIAreaLayout.h"

namespace VelUI {

VelUIAreaLayout::VelUIAreaLayout(unsigned int width, unsigned int height) : mWidth(width), mHeight(height) {}

VelUIAreaLayout::~VelUIAreaLayout() = default;

void VelUIAreaLayout::SetStandardSize(unsigned int width, unsigned int height)
{
  mWidth = width;
  mHeight = height;
}

void VelUIAreaLayout::SetGeometry(int, int, unsigned int, unsigned int) {}

void VelUIAreaLayout::GetStandardSize(unsigned int& width, unsigned int& height) const
{
  width = mWidth;
  height = mHeight;
}

} // namespace VelUI
