#pragma once
// Makes the platform halves of drawings, and answers the platform's colours and icons. One per
// process: the platform layer installs its maker when the library loads; a test may install
// another factory with SetInstance. Without a platform the halves draw nothing.
#include "VelSys/Geometry.h"
#include "VelUI/Controls/VelUIRGBColor.h"
#include <memory>

namespace VelSys {
class FileSpec;
}

namespace VelUI {

class VelUIDrawing;
class VelUIDrawingBase;
class VelUIDrawingBaseImp;
class VelUIDrawingImage;
class VelUIDrawingOffscreen;
class VelUIDrawingOnImage;
class VelUIPane;

class VelUIDrawingImpFactory {
public:
  using FactoryMaker = std::unique_ptr<VelUIDrawingImpFactory> (*)();

  VelUIDrawingImpFactory() = default;
  VelUIDrawingImpFactory(const VelUIDrawingImpFactory&) = delete;
  VelUIDrawingImpFactory& operator=(const VelUIDrawingImpFactory&) = delete;
  virtual ~VelUIDrawingImpFactory();

  // The installed factory; made on first use from the platform's maker, or the toolkit's own.
  static VelUIDrawingImpFactory* Instance();
  // Installs a factory the caller keeps (null: back to the one made on first use).
  static void SetInstance(VelUIDrawingImpFactory* factory);
  static void SetPlatformFactoryMaker(FactoryMaker maker);
  static FactoryMaker GetPlatformFactoryMaker();

  // A half without a target of its own.
  virtual VelUIDrawingBaseImp* CreateDrawingBaseImp(VelUIDrawingBase* drawing);
  // A half that draws into the paint target of the pane (VelUIPaintScope).
  virtual VelUIDrawingBaseImp* CreateDrawingImp(VelUIDrawing* drawing, const VelUIPane* pane);
  // A half drawing into a new image of the rectangle's size.
  virtual VelUIDrawingBaseImp* CreateDrawingOffscreenImp(VelUIDrawingOffscreen* drawing,
                                                         const VelSys::TemplateRectangle<int>& rectangle);
  // A half drawing into the image's pixels.
  virtual VelUIDrawingBaseImp* CreateDrawingOnImageImp(VelUIDrawingOnImage* drawing, VelUIDrawingImage* image);

  // The platform's selection highlight and keyboard focus ring; base: (1, 0.7, 0.7).
  virtual VelUIRGBColor GetHighlightBackground() const;
  virtual VelUIRGBColor GetKeyboardFocusIndicatorColor() const;
  // A colour of the desktop's palette; base: a light palette with white lists.
  virtual VelUIRGBColor GetSystemColor(SystemColor role) const;
  // The desktop's icon of the file in an image of the rectangle's size (the caller owns it), or
  // null; base: null.
  virtual VelUIDrawingImage* CreateIconImage(const VelSys::FileSpec& file, const VelSys::TemplateRectangle<int>& rectangle);
};

} // namespace VelUI
