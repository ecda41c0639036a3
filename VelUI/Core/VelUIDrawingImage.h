#pragma once
// The toolkit's pixel image: a buffer of 8-bit channels, rows top first without gaps (its own, or
// constant pixels compiled into the program), and a platform half that makes the platform's
// image from it, reading it only. The half may refer to the buffer without copying it, so the
// platform image is always released before the buffer is freed or replaced.
#include "VelUI/Controls/VelUIDrawingBase.h"
#include <cstdint>
#include <memory>

namespace VelSys {
class FileSpec;
}

namespace VelUI {

class VelUIDrawingImage;

class VelUIDrawingImageImpBase {
public:

  explicit VelUIDrawingImageImpBase(VelUIDrawingImage& image) : mImage(image) {}
  VelUIDrawingImageImpBase(const VelUIDrawingImageImpBase&) = delete;
  VelUIDrawingImageImpBase& operator=(const VelUIDrawingImageImpBase&) = delete;
  virtual ~VelUIDrawingImageImpBase();

  // Makes the platform image from the buffer, releasing any former one; false when it cannot
  // (always for format 3).
  virtual bool Create(const unsigned char* pixels, unsigned size, unsigned width, unsigned height, std::uint32_t format) = 0;
  virtual void Release() = 0;
  virtual bool IsValid() const = 0;
  // The platform image, for the platform layer; base: null.
  virtual const void* GetImageRef() const;

  VelUIDrawingImage& GetImage() const { return mImage; }

private:
  VelUIDrawingImage& mImage;
};

// The platform-free half: no image of its own; valid once made from pixels of formats 0 to 2.
class VelUIDrawingImagePixelImp : public VelUIDrawingImageImpBase {
public:
  using VelUIDrawingImageImpBase::VelUIDrawingImageImpBase;
  bool Create(const unsigned char* pixels, unsigned size, unsigned width, unsigned height, std::uint32_t format) override;
  void Release() override { mValid = false; }
  bool IsValid() const override { return mValid; }

private:
  bool mValid = false;
};

class VelUIDrawingImage {
public:
  enum ImageFormat : std::uint32_t {
    kFormatRGB = 0,               // red, green, blue
    kFormatARGB = 1,              // alpha first, colour not premultiplied
    kFormatPremultipliedARGB = 2, // alpha first, colour premultiplied
    kFormatNone = 3,              // no pixels
  };

  // Empty: no pixels, sizes 0, format 3.
  VelUIDrawingImage();
  // Pixels of the format and size, all 0; no platform image until UpdateImage.
  VelUIDrawingImage(ImageFormat format, unsigned width, unsigned height);
  VelUIDrawingImage(const VelUIDrawingImage&) = delete;
  VelUIDrawingImage& operator=(const VelUIDrawingImage&) = delete;
  ~VelUIDrawingImage();

  // Copies `length` bytes of `pixels` into a new buffer of the format and size (the rest of it
  // cleared; bytes past its size are not read) and answers whether the platform image was
  // made. Null pixels only free the buffer (true). Format 3, or a size whose rows or buffer
  // cannot be held, answers false.
  bool SetImagePixels(const unsigned char* pixels, unsigned long length, ImageFormat format, unsigned width,
                      unsigned height);
  // Shows pixels that live as long as the program (a picture compiled into it) without copying
  // them: they are copied the first time they are asked for to be written. Answers whether the
  // platform image was made; null pixels, format 3 or a size that cannot be held answer false.
  bool ShowConstantPixels(const unsigned char* pixels, ImageFormat format, unsigned width, unsigned height);
  // A new, uncleared buffer of the format and size; null when it cannot be held.
  unsigned char* ReserveImagePixels(ImageFormat format, unsigned width, unsigned height);
  // Frees the pixels; the format and the sizes stay.
  void ReleaseData();

  ImageFormat GetImageFormat() const { return mFormat; }
  unsigned GetWidth() const { return mWidth; }
  unsigned GetHeight() const { return mHeight; }
  std::uint64_t GetPixelDataSize() const { return mPixelDataSize; }
  std::uint64_t GetScanLineSize() const { return mScanLineSize; }
  // Pixels to write: constant pixels are copied first (null when the copy cannot be held).
  unsigned char* GetPixelData();
  const unsigned char* GetPixelData() const { return mPixels ? mPixels.get() : mConstantPixels; }
  // No bounds test on the row.
  unsigned char* GetScanLine(unsigned row) { return GetPixelData() + row * mScanLineSize; }
  const unsigned char* GetScanLine(unsigned row) const { return GetPixelData() + row * mScanLineSize; }

  bool CreatePlatformImageFromPixelData();
  // After writing pixels directly.
  void UpdateImage() { CreatePlatformImageFromPixelData(); }
  // The whole platform image is made again; the rectangle is not used.
  void UpdateImage(const VelSys::TemplateRectangle<int>&) { UpdateImage(); }
  bool IsValid() const { return mImp && mImp->IsValid(); }
  VelUIDrawingImageImpBase* GetImp() const { return mImp.get(); }

  static unsigned BytesPerPixel(ImageFormat format);

private:
  bool SetLayout(ImageFormat format, unsigned width, unsigned height);

  std::unique_ptr<unsigned char[]> mPixels;
  const unsigned char* mConstantPixels = nullptr; // instead of mPixels, not owned
  std::uint64_t mPixelDataSize = 0;
  std::uint64_t mScanLineSize = 0;
  unsigned mWidth = 0;
  unsigned mHeight = 0;
  ImageFormat mFormat = kFormatNone;
  std::unique_ptr<VelUIDrawingImageImpBase> mImp;
};

// A format-1 image flattened over the background: alpha 255, each channel
// k - (k - c) * a / 255. Null for other formats or when the result cannot be made.
VelUIDrawingImage* CreateFlattenedImage(const VelUIDrawingImage& image, const VelUIRGBColor& background);

// The half the factory makes for an image; the toolkit's own pixel half without a factory.
std::unique_ptr<VelUIDrawingImageImpBase> CreateDrawingImagePlatformImp(VelUIDrawingImage& image);
VelUIDrawingImageImpBase* GetPlatformImpFromDrawingImage(const VelUIDrawingImage& image);
// The platform image the half holds (opaque, for the platform layer), or null.
const void* GetImageRefFromDrawingImage(const VelUIDrawingImage& image);
// The desktop's icon of the file as a new 32 x 32 image owned by the caller, or null.
VelUIDrawingImage* CreateIconImage(const VelSys::FileSpec& file);
// The identity, except for origin 2: y flipped about the rectangle's height.
VelUIDrawingBase::Matrix CalculateTransformationMatrix(const VelSys::TemplateRectangle<int>& rectangle,
                                                       VelUIDrawingBase::OriginLocation origin);

} // namespace VelUI
