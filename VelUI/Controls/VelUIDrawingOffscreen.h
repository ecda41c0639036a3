#pragma once
// Drawings into pixels rather than a pane: an offscreen drawing makes a new image of a given
// size, a drawing on an image paints into that image's own pixels.
#include "VelUI/Controls/VelUIDrawingBase.h"

namespace VelUI {

class VelUIDrawingOffscreenImp;

// Begin starts a new, transparent premultiplied image (format 2) of the rectangle's size, End
// finishes it, ExtractImage hands it over once. With the identity transform the platform's
// bitmap space is used as it is: origin at the bottom left, y upwards.
class VelUIDrawingOffscreen : public VelUIDrawingBase {
public:
  explicit VelUIDrawingOffscreen(const VelSys::TemplateRectangle<int>& rectangle);
  // The size of the pane's content bounds and the transform of the pane's place in its window;
  // drawing is not shifted into the image.
  VelUIDrawingOffscreen(const VelUIPane* pane, OriginLocation origin);

  // The caller owns the image; null while drawing, when nothing was drawn, or the second time.
  VelUIDrawingImage* ExtractImage();

private:
  VelUIDrawingOffscreenImp* mOffscreenImp;
};

// Draws into the image's pixels (formats 0 to 2) and updates its platform image on End. Origin
// 2 runs y down from the top row; other origins keep the bitmap's y upwards. The image must
// outlive the drawing; a null image draws nothing.
class VelUIDrawingOnImage : public VelUIDrawingBase {
public:
  VelUIDrawingOnImage(VelUIDrawingImage* image, OriginLocation origin);
};

} // namespace VelUI
