#include "VelUI/Controls/VelUIImageComposition.h"
#include "VelUI/Core/VelUIDrawingImage.h"
#include "VelUI/Core/VelUIResourceManager.h"
#include <algorithm>
#include <cstring>
#include <memory>

namespace VelUI {

namespace {

bool Usable(const VelUIDrawingImage* image)
{
  return image && image->GetImageFormat() == VelUIDrawingImage::kFormatARGB && image->GetPixelData();
}

const unsigned char* PixelAt(const VelUIDrawingImage& image, unsigned row, unsigned column)
{
  return image.GetScanLine(row) + std::size_t{column} * 4;
}

unsigned char* PixelAt(VelUIDrawingImage& image, unsigned row, unsigned column)
{
  return image.GetScanLine(row) + std::size_t{column} * 4;
}

// A cleared format-1 image; null when it cannot be held.
std::unique_ptr<VelUIDrawingImage> NewImage(unsigned width, unsigned height)
{
  auto image = std::make_unique<VelUIDrawingImage>(VelUIDrawingImage::kFormatARGB, width, height);
  if ((width && height) && !image->GetPixelData())
    return nullptr;
  return image;
}

VelUIDrawingImage* Finish(std::unique_ptr<VelUIDrawingImage> image)
{
  if (!image)
    return nullptr;
  image->UpdateImage();
  return image.release();
}

// The stretched index of `index` in a source of `sourceSize` made `targetSize` long.
unsigned Stretched(unsigned index, unsigned sourceSize, unsigned targetSize)
{
  const unsigned half = sourceSize == 0 ? 0 : (sourceSize - 1) / 2;
  if (index < half)
    return index;
  if (targetSize >= 1 + half && index <= targetSize - 1 - half)
    return half;
  // The far margin maps one to one onto the source's far margin.
  const long mapped = static_cast<long>(index) - (static_cast<long>(targetSize) - 1 - 2 * static_cast<long>(half));
  return static_cast<unsigned>(std::clamp<long>(mapped, 0, static_cast<long>(sourceSize) - 1));
}

} // namespace

void ComposePixelOver(const unsigned char* top, const unsigned char* bottom, unsigned char* out)
{
  const unsigned aTop = top[0];
  const unsigned aBottom = bottom[0];
  const unsigned t = aBottom * aTop / 255;
  const unsigned a = std::min(255u, aBottom + aTop - t);
  if (a == 0) {
    std::memset(out, 0, 4);
    return;
  }
  out[0] = static_cast<unsigned char>(a);
  for (int c = 1; c < 4; ++c)
    out[c] = static_cast<unsigned char>((bottom[c] * (a - aTop) + top[c] * aTop) / a);
}

VelUIDrawingImage* CreateBlendedImage(const VelUIDrawingImage* background, const VelUIDrawingImage* icon)
{
  if (!Usable(background) || !Usable(icon))
    return nullptr;
  const unsigned width = icon->GetWidth();
  const unsigned height = icon->GetHeight();
  auto result = NewImage(width, height);
  if (!result)
    return nullptr;
  for (unsigned i = 0; i < height; ++i) {
    const unsigned r = Stretched(i, background->GetHeight(), height);
    for (unsigned j = 0; j < width; ++j) {
      const unsigned s = Stretched(j, background->GetWidth(), width);
      ComposePixelOver(PixelAt(*icon, i, j), PixelAt(*background, r, s), PixelAt(*result, i, j));
    }
  }
  return Finish(std::move(result));
}

VelUIDrawingImage* CreateDisabledImage(const VelUIDrawingImage* image)
{
  if (!Usable(image))
    return nullptr;
  auto result = NewImage(image->GetWidth(), image->GetHeight());
  if (!result)
    return nullptr;
  std::memcpy(result->GetPixelData(), image->GetPixelData(), image->GetPixelDataSize());
  for (unsigned i = 0; i < image->GetHeight(); ++i)
    for (unsigned j = 0; j < image->GetWidth(); ++j)
      PixelAt(*result, i, j)[0] /= 2;
  return Finish(std::move(result));
}

VelUIDrawingImage* CreateOffsettedImage(const VelUIDrawingImage* image, unsigned int offset)
{
  if (!Usable(image))
    return nullptr;
  auto result = NewImage(image->GetWidth(), image->GetHeight());
  if (!result)
    return nullptr;
  for (unsigned i = offset; i < image->GetHeight(); ++i)
    for (unsigned j = offset; j < image->GetWidth(); ++j)
      std::memcpy(PixelAt(*result, i, j), PixelAt(*image, i - offset, j - offset), 4);
  return Finish(std::move(result));
}

VelUIDrawingImage* CreateMixedImage(const VelUIDrawingImage* first, const VelUIDrawingImage* second)
{
  if (!Usable(first) || !Usable(second))
    return nullptr;
  const unsigned width = first->GetWidth();
  const unsigned height = first->GetHeight();
  // The second image is read at the first's rows and columns; a smaller one cannot be.
  if (second->GetWidth() < width || second->GetHeight() < height)
    return nullptr;
  auto result = NewImage(width, height);
  if (!result)
    return nullptr;
  if (width == 0 || height == 0)
    return Finish(std::move(result));
  const float k = static_cast<float>(width) / static_cast<float>(height);
  for (unsigned i = 0; i < height; ++i) {
    const float x = static_cast<float>(height - 1 - i) * k;
    const unsigned lo = std::min(width - 1, static_cast<unsigned>(x));
    const unsigned hi = std::min(width - 1, static_cast<unsigned>(x + 0.5f));
    for (unsigned j = 0; j < width; ++j) {
      unsigned char* out = PixelAt(*result, i, j);
      const unsigned char* p = PixelAt(*first, i, j);
      const unsigned char* q = PixelAt(*second, i, j);
      if (j < lo)
        std::memcpy(out, p, 4);
      else if (j > hi)
        std::memcpy(out, q, 4);
      else
        for (int c = 0; c < 4; ++c)
          out[c] = static_cast<unsigned char>((p[c] + q[c]) / 2);
    }
  }
  return Finish(std::move(result));
}

VelUIDrawingImage* CreateInsertedImage(const VelUIDrawingImage* inserted, const VelSys::TemplatePoint<int>& position,
                                       const VelUIDrawingImage* base)
{
  if (!Usable(inserted) || !Usable(base))
    return nullptr;
  auto result = NewImage(base->GetWidth(), base->GetHeight());
  if (!result)
    return nullptr;
  if (base->GetPixelDataSize())
    std::memcpy(result->GetPixelData(), base->GetPixelData(), base->GetPixelDataSize());
  result->UpdateImage();
  const auto row0 = static_cast<unsigned>(position.v);
  const auto column0 = static_cast<unsigned>(position.h);
  if (row0 >= base->GetHeight() || column0 >= base->GetWidth())
    return result.release();
  const unsigned rowEnd = static_cast<unsigned>(std::min<unsigned long>(row0 + std::size_t{inserted->GetHeight()}, base->GetHeight()));
  const unsigned columnEnd = static_cast<unsigned>(std::min<unsigned long>(column0 + std::size_t{inserted->GetWidth()}, base->GetWidth()));
  for (unsigned i = row0; i < rowEnd; ++i)
    for (unsigned j = column0; j < columnEnd; ++j)
      ComposePixelOver(PixelAt(*inserted, i - row0, j - column0), PixelAt(*base, i, j), PixelAt(*result, i, j));
  return Finish(std::move(result));
}

VelUIDrawingImage* CreateImageWithMenu(const VelUIDrawingImage* image)
{
  VelUIResourceManager* resources = VelUIResourceManager::Instance();
  const VelUIDrawingImage* indicator = resources->GetImage("ForegroundMenuButton", "VelUI");
  if (!indicator)
    return nullptr;
  VelUIDrawingImage* result = nullptr;
  if (Usable(image) && Usable(indicator)) {
    auto canvas = NewImage(image->GetWidth() + indicator->GetWidth(), image->GetHeight());
    std::unique_ptr<VelUIDrawingImage> withImage(canvas ? CreateInsertedImage(image, {0, 0}, canvas.get()) : nullptr);
    if (withImage) {
      const int row = std::max(0, static_cast<int>(image->GetHeight()) - static_cast<int>(indicator->GetHeight()));
      result = CreateInsertedImage(indicator, {row, static_cast<int>(image->GetWidth())}, withImage.get());
    }
  }
  // The look-up took a reference of the cache's image; give it back.
  resources->ReleaseImage(indicator);
  return result;
}

} // namespace VelUI
