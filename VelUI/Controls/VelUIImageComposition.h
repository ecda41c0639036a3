#pragma once
// Images composed pixel by pixel from format-1 images (alpha, red, green, blue; colour not
// premultiplied). Each answers a new format-1 image that the caller owns, with its platform
// image made, or null when an image argument is null or not of format 1 with pixels.
#include "VelSys/Geometry.h"

namespace VelUI {

class VelUIDrawingImage;

// The icon over the background stretched to the icon's size by repeating its middle row and
// column.
VelUIDrawingImage* CreateBlendedImage(const VelUIDrawingImage* background, const VelUIDrawingImage* icon);
// The image at half its alpha.
VelUIDrawingImage* CreateDisabledImage(const VelUIDrawingImage* image);
// The image moved right and down by `offset` pixels; what moves out falls away.
VelUIDrawingImage* CreateOffsettedImage(const VelUIDrawingImage* image, unsigned int offset);
// The first image above the diagonal from its top right to its bottom left corner, the second
// below it, the mean on the diagonal. The second must be at least as large as the first.
VelUIDrawingImage* CreateMixedImage(const VelUIDrawingImage* first, const VelUIDrawingImage* second);
// A copy of the base with the inserted image composed over it at the position (vertical first),
// cut at the base's edges; a position outside the base (compared unsigned) changes nothing.
VelUIDrawingImage* CreateInsertedImage(const VelUIDrawingImage* inserted, const VelSys::TemplatePoint<int>& position,
                                       const VelUIDrawingImage* base);
// The image with the menu indicator "ForegroundMenuButton" (prefix "VelUI") at its right,
// bottom-aligned; null when the indicator is missing.
VelUIDrawingImage* CreateImageWithMenu(const VelUIDrawingImage* image);

// One source-over step on A,R,G,B pixels: top over bottom into out.
void ComposePixelOver(const unsigned char* top, const unsigned char* bottom, unsigned char* out);

} // namespace VelUI
