#pragma once
// The image pane (class identifier 'imag'): shows one image scaled and placed by a fit type and
// an alignment, optionally framed, or a placeholder (two diagonals and its text) without one.
#include "VelUI/Controls/VelUIPaneCustom.h"
#include "VelSys/Geometry.h"
#include <cstdint>
#include <string>

namespace VelUI {

class VelUIDrawingImage;

class VelUIPaneImage : public VelUIPaneCustom {
public:
  // 0 scale to fit keeping the proportions, aligned; 1 stretch to the pane; 2 the display size
  // at the content's top left (the content size follows it); 3 unscaled, aligned; others
  // unscaled at the top left.
  enum FitType : std::int32_t { kFitProportional = 0, kFitStretch = 1, kFitDisplaySize = 2, kFitNone = 3 };
  // Alignment bits: 0x30 centre horizontally, 0x20 right; 0x3 centre vertically, 0x2 bottom.

  VelUIPaneImage(VelUIPane* parent, unsigned int id);
  VelUIPaneImage(VelUIPane* parent, unsigned int id, const std::string& name);
  VelUIPaneImage(VelUIPane* parent, unsigned int id, const std::string& name, const std::string& prefix);
  // Deletes an owned image.
  ~VelUIPaneImage() override;

  unsigned int GetClassID() const override;

  // Through the image cache, not owned.
  bool SetImage(const std::string& name);
  bool SetImage(const std::string& name, const std::string& prefix);
  void SetResourcePrefix(const std::string& prefix) { mResourcePrefix = prefix; }
  // False for a null name.
  bool SetImageFromResource(const char* name);
  // Releases the current image first. A null or invalid image is refused (an owned one
  // deleted): false, the pane shows the placeholder.
  bool SetImage(VelUIDrawingImage* image, bool owned);
  // A new owned image of the pixels; false keeps the current one.
  bool SetImagePixels(const unsigned char* pixels, unsigned long length, std::uint32_t format, unsigned width,
                      unsigned height);
  void ResetImagePixels();
  // Releases the image without redrawing.
  void FreeImageData();
  VelUIDrawingImage* GetDrawingImage() const { return mImage; }

  void SetImageDisplaySizes(unsigned int width, unsigned int height);
  void GetImageDisplaySizes(unsigned int& width, unsigned int& height) const;
  void SetImageAlignment(std::uint32_t alignment, FitType fitType);
  std::uint32_t GetImageAlignment() const { return mAlignment; }
  FitType GetFitType() const { return mFitType; }
  void SetImageFrameWidth(unsigned int width) { mFrameWidth = width; }
  // Only the size counts; an owned image is deleted at once.
  void SetPrototypeImage(VelUIDrawingImage* image, bool owned);

  // The fitting: a, b, c, d, tx, ty.
  const VelSys::TemplateMatrix<double>& GetTransform() const { return mTransform; }
  double GetHorizontalScale() const { return mScaleH; }
  double GetVerticalScale() const { return mScaleV; }

protected:
  void GetStandardSizeSelf(unsigned int& width, unsigned int& height) const override;
  void UpdateGeometrySelf() override;
  bool SetTextSelf(const Uni16String& text) override;
  Uni16String GetTextSelf() const override { return mText; }
  void DrawSelf(const Rectangle& area) override;

private:
  bool HasValidImage() const;
  void ReleaseImage();
  void UpdateFitting();

  VelUIDrawingImage* mImage = nullptr;
  bool mOwned = false;
  Uni16String mText;
  unsigned int mDisplayHeight = 0;
  unsigned int mDisplayWidth = 0;
  VelSys::TemplateMatrix<double> mTransform;
  std::uint32_t mAlignment = 0;
  FitType mFitType = kFitDisplaySize;
  std::string mResourcePrefix;
  unsigned int mFrameWidth = 0;
  unsigned int mPrototypeWidth = 0;
  unsigned int mPrototypeHeight = 0;
  double mScaleH = 1.0;
  double mScaleV = 1.0;
};

} // namespace VelUI
