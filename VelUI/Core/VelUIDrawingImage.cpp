/*
 * Holds pixel buffers and keeps a platform half in step with them. Pixels arrive by copy
 * (SetImagePixels), by reference (ShowConstantPixels) or by direct writing into a reserved buffer,
 * and CreatePlatformImageFromPixelData then hands them to the half. Code that writes directly must
 * make that last call itself. An image has either its own buffer or constant pixels, not both, and
 * the half is released before either is dropped. CreateFlattenedImage builds on the same steps to
 * blend an image over a colour.
 */
#include "VelUI/Core/VelUIDrawingImage.h"
#include "VelUI/Controls/VelUIDrawingImpFactory.h"
#include "VelUI/Core/VelUIImpFactory.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

namespace VelUI {

// Without any factory (tools, early start-up) images still hold and describe pixels.
std::unique_ptr<VelUIDrawingImageImpBase> CreateDrawingImagePlatformImp(VelUIDrawingImage& image)
{
  // A factory that answers null ends at the pixel half too, so the result is never null.
  try {
    if (auto imp = VelUIImpFactory::Instance()->CreateDrawingImageImp(image))
      return imp;
  } catch (const std::logic_error&) {
  }
  return std::make_unique<VelUIDrawingImagePixelImp>(image);
}

namespace {
std::unique_ptr<VelUIDrawingImageImpBase> MakeImp(VelUIDrawingImage& image) { return CreateDrawingImagePlatformImp(image); }
} // namespace

VelUIDrawingImageImpBase::~VelUIDrawingImageImpBase() = default;

const void* VelUIDrawingImageImpBase::GetImageRef() const { return nullptr; }

VelUIDrawingImageImpBase* GetPlatformImpFromDrawingImage(const VelUIDrawingImage& image) { return image.GetImp(); }

const void* GetImageRefFromDrawingImage(const VelUIDrawingImage& image)
{
  return image.GetImp() ? image.GetImp()->GetImageRef() : nullptr;
}

VelUIDrawingImage* CreateIconImage(const VelSys::FileSpec& file)
{
  return VelUIDrawingImpFactory::Instance()->CreateIconImage(file, VelSys::TemplateRectangle<int>(0, 0, 32, 32));
}

VelUIDrawingBase::Matrix CalculateTransformationMatrix(const VelSys::TemplateRectangle<int>& rectangle,
                                                       VelUIDrawingBase::OriginLocation origin)
{
  if (origin != VelUIDrawingBase::kOriginTopLeft)
    return {};
  // The height becomes the vertical shift: top 10 and bottom 42 give 32, so y 0 maps to 32 and y
  // 32 to 0. Widening to double before subtracting avoids integer overflow.
  return {1, 0, 0, -1, 0, static_cast<double>(rectangle.bottom) - rectangle.top};
}

bool VelUIDrawingImagePixelImp::Create(const unsigned char*, unsigned, unsigned, unsigned, std::uint32_t format)
{
  // Only the format decides; the pixels and sizes are not looked at.
  mValid = format <= VelUIDrawingImage::kFormatPremultipliedARGB;
  return mValid;
}

// mImp is the last member declared, so the other fields are already initialized when the half
// receives the image.
VelUIDrawingImage::VelUIDrawingImage() : mImp(MakeImp(*this)) {}

VelUIDrawingImage::VelUIDrawingImage(ImageFormat format, unsigned width, unsigned height) : mImp(MakeImp(*this))
{
  if (unsigned char* pixels = ReserveImagePixels(format, width, height))
    std::memset(pixels, 0, mPixelDataSize);
}

VelUIDrawingImage::~VelUIDrawingImage()
{
  // Releases the half before freeing the buffer it may refer to; the half itself goes while the
  // image's fields still exist.
  ReleaseData();
  mImp.reset();
}

unsigned VelUIDrawingImage::BytesPerPixel(ImageFormat format)
{
  switch (format) {
  case kFormatRGB:
    return 3;
  case kFormatARGB:
  case kFormatPremultipliedARGB:
    return 4;
  default:
    return 0;
  }
}

bool VelUIDrawingImage::SetLayout(ImageFormat format, unsigned width, unsigned height)
{
  // Computed in 64 bits. The row test comes first and bounds the product in the second, which then
  // cannot wrap. An ARGB image of 40000 x 40000 has rows of 160000 bytes but needs 6400000000 in
  // all, so it is refused.
  const std::uint64_t scanLine = std::uint64_t(width) * BytesPerPixel(format);
  // Rows are addressed with 32-bit sizes by the platform halves.
  if (scanLine > std::numeric_limits<std::uint32_t>::max() ||
      scanLine * height > std::numeric_limits<std::uint32_t>::max())
    return false;
  // Assigned only after both tests, so a refused size leaves the former layout in place.
  mFormat = format;
  mWidth = width;
  mHeight = height;
  mScanLineSize = scanLine;
  mPixelDataSize = scanLine * height;
  return true;
}

unsigned char* VelUIDrawingImage::ReserveImagePixels(ImageFormat format, unsigned width, unsigned height)
{
  ReleaseData();
  if (!SetLayout(format, width, height))
    return nullptr;
  // The non-throwing form turns a failed allocation into null; the layout fields then already
  // describe the new size.
  mPixels.reset(new (std::nothrow) unsigned char[mPixelDataSize]);
  return mPixels.get();
}

bool VelUIDrawingImage::SetImagePixels(const unsigned char* pixels, unsigned long length, ImageFormat format,
                                       unsigned width, unsigned height)
{
  // Released first because the null path below frees the buffer directly. That path keeps the
  // format and sizes.
  mImp->Release();
  if (!pixels) {
    mPixels.reset();
    mConstantPixels = nullptr;
    return true;
  }
  unsigned char* buffer = ReserveImagePixels(format, width, height);
  if (!buffer)
    return false;
  // A 2 x 2 RGB image holds 12 bytes: given 10, it copies 10 and clears 2; given 20, it copies 12.
  const std::uint64_t copied = std::min<std::uint64_t>(length, mPixelDataSize);
  std::memcpy(buffer, pixels, copied);
  std::memset(buffer + copied, 0, mPixelDataSize - copied);
  return CreatePlatformImageFromPixelData();
}

bool VelUIDrawingImage::ShowConstantPixels(const unsigned char* pixels, ImageFormat format, unsigned width,
                                           unsigned height)
{
  ReleaseData();
  // The format needs its own test, since SetLayout accepts format 3 as an image of zero bytes.
  if (!pixels || BytesPerPixel(format) == 0 || !SetLayout(format, width, height))
    return false;
  mConstantPixels = pixels;
  return CreatePlatformImageFromPixelData();
}

unsigned char* VelUIDrawingImage::GetPixelData()
{
  if (mConstantPixels) {
    // Copied into a local first, so a failed allocation leaves the constant pixels shown. The
    // platform image is not remade here; written pixels need UpdateImage.
    std::unique_ptr<unsigned char[]> copy(new (std::nothrow) unsigned char[mPixelDataSize]);
    if (!copy)
      return nullptr;
    std::memcpy(copy.get(), mConstantPixels, mPixelDataSize);
    mPixels = std::move(copy);
    mConstantPixels = nullptr;
  }
  return mPixels.get();
}

void VelUIDrawingImage::ReleaseData()
{
  if (mImp)
    mImp->Release();
  mPixels.reset();
  mConstantPixels = nullptr;
}

bool VelUIDrawingImage::CreatePlatformImageFromPixelData()
{
  if (mFormat == kFormatNone || BytesPerPixel(mFormat) == 0)
    return false;
  // The const overload is chosen on purpose: the other one would copy constant pixels merely to
  // show them.
  const unsigned char* pixels = static_cast<const VelUIDrawingImage&>(*this).GetPixelData();
  return mImp->Create(pixels, static_cast<unsigned>(mPixelDataSize), mWidth, mHeight, mFormat);
}

VelUIDrawingImage* CreateFlattenedImage(const VelUIDrawingImage& image, const VelUIRGBColor& background)
{
  if (image.GetImageFormat() != VelUIDrawingImage::kFormatARGB || !image.GetPixelData())
    return nullptr;
  // The integer part of channel * 255, wrapped into a byte; defined for any float.
  const auto toByte = [](float channel) {
    // For example 0.5 gives 127, 1.5 gives 382 and wraps to 126, and -0.5 gives -127 and wraps to
    // 129. Infinities and NaN give 0.
    const float scaled = std::trunc(channel * 255.0f);
    if (!std::isfinite(scaled))
      return 0;
    double wrapped = std::fmod(static_cast<double>(scaled), 256.0);
    if (wrapped < 0)
      wrapped += 256.0;
    return static_cast<int>(wrapped);
  };
  const int back[3] = {toByte(background.red), toByte(background.green), toByte(background.blue)};
  auto result = std::make_unique<VelUIDrawingImage>();
  unsigned char* out = result->ReserveImagePixels(VelUIDrawingImage::kFormatARGB, image.GetWidth(), image.GetHeight());
  if (!out)
    return nullptr;
  const unsigned char* in = image.GetPixelData();
  for (std::uint64_t pixel = 0; pixel < image.GetPixelDataSize(); pixel += 4) {
    const int alpha = in[pixel];
    out[pixel] = 255;
    for (int channel = 0; channel < 3; ++channel) {
      const int k = back[channel];
      // Alpha 0 gives the background and 255 the image's own channel. With k 200, c 100 and alpha
      // 128, 12800 / 255 is 50 and the result 150. The result stays between k and c, so it fits a
      // byte.
      out[pixel + 1 + channel] = static_cast<unsigned char>(k - (k - in[pixel + 1 + channel]) * alpha / 255);
    }
  }
  if (!result->CreatePlatformImageFromPixelData())
    return nullptr;
  return result.release();
}

} // namespace VelUI
