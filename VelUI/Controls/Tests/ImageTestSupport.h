#pragma once
// Images for the tests of image panes, image buttons and indicators.
#include "VelUI/Core/VelUIDrawingImage.h"
#include "VelUI/Core/VelUIResourceManager.h"

namespace VelUIControlsTest {

// The image cache keeps what it is given for the process and never frees an image it is given
// again under the same name; each image is cached once.
inline void CacheOnce(const char* name, const char* prefix, VelUI::VelUIDrawingImage* image)
{
  auto* cache = VelUI::VelUIResourceManager::Instance();
  if (cache->GetCache().GetReferenceCount(name, prefix) == 0)
    cache->CacheImage(image, name, prefix);
  else
    delete image;
}

// The menu indicator of the image menu buttons: 2 by 2 opaque pixels of colour 5, 5, 5.
inline void CacheMenuIndicator()
{
  auto* indicator = new VelUI::VelUIDrawingImage(VelUI::VelUIDrawingImage::kFormatARGB, 2, 2);
  for (std::uint64_t i = 0; i < indicator->GetPixelDataSize(); i += 4) {
    indicator->GetPixelData()[i] = 255;
    for (int c = 1; c < 4; ++c)
      indicator->GetPixelData()[i + c] = 5;
  }
  indicator->UpdateImage();
  CacheOnce("ForegroundMenuButton", "VelUI", indicator);
}

} // namespace VelUIControlsTest
