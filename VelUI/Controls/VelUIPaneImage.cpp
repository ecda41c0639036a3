#include "VelUI/Controls/VelUIPaneImage.h"
#include "VelUI/Core/VelUIDrawingImage.h"
#include "VelUI/Core/VelUIResourceManager.h"
#include "VelSys/FourCharCode.h"
#include <algorithm>
#include <memory>

namespace VelUI {

VelUIPaneImage::VelUIPaneImage(VelUIPane* parent, unsigned int id) : VelUIPaneCustom(parent, id) {}

VelUIPaneImage::VelUIPaneImage(VelUIPane* parent, unsigned int id, const std::string& name)
    : VelUIPaneImage(parent, id, name, std::string())
{
}

VelUIPaneImage::VelUIPaneImage(VelUIPane* parent, unsigned int id, const std::string& name, const std::string& prefix)
    : VelUIPaneCustom(parent, id)
{
  SetImage(name, prefix);
}

VelUIPaneImage::~VelUIPaneImage() { ReleaseImage(); }

unsigned int VelUIPaneImage::GetClassID() const { return VelSys::FourCC("imag"); }

bool VelUIPaneImage::HasValidImage() const { return mImage && mImage->IsValid(); }

void VelUIPaneImage::ReleaseImage()
{
  if (mOwned)
    delete mImage;
  mImage = nullptr;
  mOwned = false;
}

bool VelUIPaneImage::SetImage(const std::string& name) { return SetImage(name, std::string()); }

bool VelUIPaneImage::SetImage(const std::string& name, const std::string& prefix)
{
  return SetImage(VelUIResourceManager::Instance()->GetImage(name, prefix), false);
}

bool VelUIPaneImage::SetImageFromResource(const char* name)
{
  if (!name)
    return false;
  return SetImage(std::string(name), mResourcePrefix);
}

bool VelUIPaneImage::SetImage(VelUIDrawingImage* image, bool owned)
{
  if (image && image == mImage && mOwned) {
    // Handed back the image it owns, as owned or not: keep it, still owned, rather than use it
    // after deleting it (nobody else would delete it).
    UpdateFitting();
    Invalidate();
    return HasValidImage();
  }
  ReleaseImage();
  if (!image || !image->IsValid()) {
    if (image && owned)
      delete image;
    Invalidate();
    return false;
  }
  mImage = image;
  mOwned = owned;
  mDisplayWidth = image->GetWidth();
  mDisplayHeight = image->GetHeight();
  UpdateFitting();
  Invalidate();
  return true;
}

bool VelUIPaneImage::SetImagePixels(const unsigned char* pixels, unsigned long length, std::uint32_t format,
                                    unsigned width, unsigned height)
{
  auto image = std::make_unique<VelUIDrawingImage>();
  if (!image->SetImagePixels(pixels, length, static_cast<VelUIDrawingImage::ImageFormat>(format), width, height))
    return false;
  return SetImage(image.release(), true);
}

void VelUIPaneImage::ResetImagePixels()
{
  mDisplayWidth = 0;
  mDisplayHeight = 0;
  ReleaseImage();
  Invalidate();
}

void VelUIPaneImage::FreeImageData() { ReleaseImage(); }

void VelUIPaneImage::SetImageDisplaySizes(unsigned int width, unsigned int height)
{
  mDisplayWidth = width;
  mDisplayHeight = height;
  UpdateFitting();
  Invalidate();
}

void VelUIPaneImage::GetImageDisplaySizes(unsigned int& width, unsigned int& height) const
{
  width = mDisplayWidth;
  height = mDisplayHeight;
}

void VelUIPaneImage::SetImageAlignment(std::uint32_t alignment, FitType fitType)
{
  mAlignment = alignment;
  mFitType = fitType;
  UpdateFitting();
  Invalidate();
}

void VelUIPaneImage::SetPrototypeImage(VelUIDrawingImage* image, bool owned)
{
  mPrototypeWidth = image ? image->GetWidth() : 0;
  mPrototypeHeight = image ? image->GetHeight() : 0;
  if (image && owned && image != mImage)
    delete image;
}

void VelUIPaneImage::GetStandardSizeSelf(unsigned int& width, unsigned int& height) const
{
  if (mPrototypeWidth != 0 || mPrototypeHeight != 0) {
    width = mPrototypeWidth;
    height = mPrototypeHeight;
  } else {
    width = mDisplayWidth;
    height = mDisplayHeight;
  }
}

void VelUIPaneImage::UpdateGeometrySelf()
{
  UpdateFitting();
  VelUIPaneCustom::UpdateGeometrySelf();
}

void VelUIPaneImage::UpdateFitting()
{
  if (mDisplayWidth == 0 || mDisplayHeight == 0 || !HasValidImage())
    return;
  if (mFitType == kFitDisplaySize)
    SetContentSize(mDisplayWidth, mDisplayHeight);
  else
    SetDefaultContentSize();
  const double w = mImage->GetWidth();
  const double h = mImage->GetHeight();
  const Rectangle& local = GetLocalBounds();
  const double available_w = local.right - local.left;
  const double available_h = local.bottom - local.top;
  mScaleH = 1.0;
  mScaleV = 1.0;
  double offsetH = 0;
  double offsetV = 0;
  bool aligned = false;
  switch (mFitType) {
  case kFitProportional:
    mScaleH = w > 0 ? available_w / w : 1.0;
    mScaleV = h > 0 ? available_h / h : 1.0;
    mScaleH = mScaleV = std::min(mScaleH, mScaleV);
    aligned = true;
    break;
  case kFitStretch:
    mScaleH = w > 0 ? available_w / w : 1.0;
    mScaleV = h > 0 ? available_h / h : 1.0;
    break;
  case kFitDisplaySize:
    mScaleH = w > 0 ? mDisplayWidth / w : 1.0;
    mScaleV = h > 0 ? mDisplayHeight / h : 1.0;
    offsetH = GetContentBounds().left;
    offsetV = GetContentBounds().top;
    break;
  case kFitNone:
    aligned = true;
    break;
  default:
    break;
  }
  if (aligned) {
    const double freeW = available_w - w * mScaleH;
    const double freeH = available_h - h * mScaleV;
    if ((mAlignment & 0x30) == 0x30)
      offsetH = freeW / 2;
    else if (mAlignment & 0x20)
      offsetH = freeW;
    if ((mAlignment & 0x3) == 0x3)
      offsetV = freeH / 2;
    else if (mAlignment & 0x2)
      offsetV = freeH;
  }
  mTransform = VelSys::TemplateMatrix<double>(mScaleH, 0, 0, mScaleV, offsetH, offsetV);
}

bool VelUIPaneImage::SetTextSelf(const Uni16String& text)
{
  if (text == mText)
    return false;
  mText = text;
  return !HasValidImage();
}

void VelUIPaneImage::DrawSelf(const Rectangle&)
{
  VelUIDrawing drawing(this, VelUIDrawingBase::kOriginTopLeft);
  if (!drawing.Begin())
    return;
  const Rectangle& local = GetLocalBounds();
  const double width = local.right - local.left;
  const double height = local.bottom - local.top;
  if (HasValidImage()) {
    drawing.Save();
    drawing.PrecatTransform(mTransform);
    drawing.DrawImage(*mImage);
    drawing.Restore();
    if (mFrameWidth != 0) {
      const double f = mFrameWidth;
      const double w = mImage->GetWidth() * mScaleH;
      const double h = mImage->GetHeight() * mScaleV;
      const double tx = mTransform.tx;
      const double ty = mTransform.ty;
      drawing.BeginPath(4);
      drawing.MoveTo(tx + f / 2, ty + f / 2);
      drawing.LineTo(tx + w - f / 2, ty + f / 2);
      drawing.LineTo(tx + w - f / 2, ty + h - f / 2);
      drawing.LineTo(tx + f / 2, ty + h - f / 2);
      drawing.ClosePath();
      drawing.EndPath();
      drawing.SetStrokeWidth(f);
      drawing.Draw(VelUIDrawingBase::kDrawStroke);
    }
  } else {
    drawing.SetStrokeWidth(1.0);
    drawing.BeginPath(4);
    drawing.MoveTo(0.5, 0.5);
    drawing.LineTo(width - 0.5, height - 0.5);
    drawing.EndPath();
    drawing.Draw(VelUIDrawingBase::kDrawStroke);
    drawing.BeginPath(4);
    drawing.MoveTo(width - 0.5, 0.5);
    drawing.LineTo(0.5, height - 0.5);
    drawing.EndPath();
    drawing.Draw(VelUIDrawingBase::kDrawStroke);
    drawing.SelectFontByName("Helvetica");
    drawing.SetFontSize(10.0);
    drawing.SetTextPosition(10.0, static_cast<double>((local.top + local.bottom) / 2));
    drawing.ShowText(mText);
  }
  drawing.End();
}

} // namespace VelUI
