#include "VelUI/Controls/VelUIDrawingOffscreen.h"
#include "VelUI/Controls/VelUIDrawingBaseImp.h"
#include "VelUI/Controls/VelUIDrawingImpFactory.h"
#include "VelUI/Core/VelUIDrawingImage.h"
#include "VelUI/Core/VelUIPane.h"

namespace VelUI {

VelUIDrawingOffscreen::VelUIDrawingOffscreen(const VelSys::TemplateRectangle<int>& rectangle)
    : VelUIDrawingBase(Matrix(), VelUIDrawingImpFactory::Instance()->CreateDrawingOffscreenImp(this, rectangle)),
      mOffscreenImp(dynamic_cast<VelUIDrawingOffscreenImp*>(GetImp()))
{
}

VelUIDrawingOffscreen::VelUIDrawingOffscreen(const VelUIPane* pane, OriginLocation origin)
    : VelUIDrawingBase(CalculateTransformationMatrixBasedOnPane(pane, origin),
                       VelUIDrawingImpFactory::Instance()->CreateDrawingOffscreenImp(
                           this, pane ? pane->GetContentBounds() : VelSys::TemplateRectangle<int>())),
      mOffscreenImp(dynamic_cast<VelUIDrawingOffscreenImp*>(GetImp()))
{
}

VelUIDrawingImage* VelUIDrawingOffscreen::ExtractImage() { return mOffscreenImp ? mOffscreenImp->ExtractImage() : nullptr; }

VelUIDrawingOnImage::VelUIDrawingOnImage(VelUIDrawingImage* image, OriginLocation origin)
    : VelUIDrawingBase(CalculateTransformationMatrix(
                           image ? VelSys::TemplateRectangle<int>(0, 0, static_cast<int>(image->GetHeight()), 0)
                                 : VelSys::TemplateRectangle<int>(),
                           image ? origin : kOriginBottomLeft),
                       VelUIDrawingImpFactory::Instance()->CreateDrawingOnImageImp(this, image))
{
}

} // namespace VelUI
