#include "SnareUI/ColorPairPairColumn.h"
#include "SnareUI/SnareUILocalize.h"
#include "ChromaDuoLib/ColorPatch.h"
#include "VelUI/Controls/VelUIPaneImage.h"
#include "VelUI/Controls/VelUIPaneTreeView.h"
#include "VelUI/Core/VelUIDrawingImage.h"
#include "VelUI/Core/VelUIResourceManager.h"
#include "VelUI/Core/VelUITheme.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIAreaLayout.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUICardLayout.h"
#include <algorithm>
#include <cmath>

namespace SnareUI {

using ChromaDuoLib::ColorPairs::ColorPairModel;
using ChromaDuoLib::ColorPairs::ColorPatch;
using ChromaDuoLib::ColorPairs::Property;
using VelUI::VelUIDrawingImage;

namespace {

constexpr int kPairFace = 0;
constexpr int kHitFace = 1;

VelUI::VelUIResourceManager& Resources() { return *VelUI::VelUIResourceManager::Instance(); }

// A channel of 0..1 as a byte; a value beyond either end shows as that end, NaN as 0.
int Channel(double fraction)
{
  if (std::isnan(fraction))
    return 0;
  return static_cast<int>(std::clamp(fraction, 0.0, 1.0) * 255.0);
}

// A 15 by 15 black-framed image of the patch's 13 by 13 samples.
VelUIDrawingImage* SampleImage(const ColorPatch& patch)
{
  auto* image = new VelUIDrawingImage();
  unsigned char* pixels = image->ReserveImagePixels(VelUIDrawingImage::kFormatRGB, 15, 15);
  if (!pixels) {
    delete image;
    return nullptr;
  }
  for (unsigned row = 0; row < 15; ++row)
    std::fill(image->GetScanLine(row), image->GetScanLine(row) + 45, 0);
  for (int y = 0; y < 13; ++y) {
    unsigned char* line = image->GetScanLine(static_cast<unsigned>(y + 1));
    for (int x = 0; x < 13; ++x) {
      unsigned char* pixel = line + 3 * (x + 1);
      pixel[0] = static_cast<unsigned char>(Channel(patch.GetRed(x, y)));
      pixel[1] = static_cast<unsigned char>(Channel(patch.GetGreen(x, y)));
      pixel[2] = static_cast<unsigned char>(Channel(patch.GetBlue(x, y)));
    }
  }
  image->UpdateImage();
  return image;
}

VelUIDrawingImage* FlatImage(const ColorPatch& patch)
{
  const std::string name = FlatPaintImageName(patch);
  if (VelUIDrawingImage* cached = Resources().GetImage(name, kImagePrefix))
    return cached;
  VelUIDrawingImage* templ = Resources().GetImage("FlatPaint", kImagePrefix);
  if (!templ || templ->GetImageFormat() != VelUIDrawingImage::kFormatARGB || !templ->GetPixelData())
    return nullptr;
  const unsigned width = templ->GetWidth();
  const unsigned height = templ->GetHeight();
  auto* image = new VelUIDrawingImage();
  if (!image->ReserveImagePixels(VelUIDrawingImage::kFormatARGB, width, height)) {
    delete image;
    return nullptr;
  }
  const unsigned char colour[3] = {static_cast<unsigned char>(Channel(patch.GetRed(0, 0))),
                                   static_cast<unsigned char>(Channel(patch.GetGreen(0, 0))),
                                   static_cast<unsigned char>(Channel(patch.GetBlue(0, 0)))};
  for (unsigned row = 0; row < height; ++row) {
    const unsigned char* from = templ->GetScanLine(row);
    unsigned char* to = image->GetScanLine(row);
    for (unsigned x = 0; x < width; ++x) {
      to[4 * x] = from[4 * x];
      const bool paint = from[4 * x + 1] == 255;
      for (int c = 0; c < 3; ++c)
        to[4 * x + 1 + c] = paint ? colour[c] : 0;
    }
  }
  image->UpdateImage();
  Resources().CacheImage(image, name, kImagePrefix);
  return image;
}

} // namespace

std::string FlatPaintImageName(const ColorPatch& patch)
{
  return "FlatPaint-" + std::to_string(Channel(patch.GetRed(0, 0))) + "-" + std::to_string(Channel(patch.GetGreen(0, 0))) +
         "-" + std::to_string(Channel(patch.GetBlue(0, 0)));
}

VelUIDrawingImage* ColorPatchToImage(const ColorPatch& patch, bool& owned)
{
  owned = false;
  switch (patch.GetKind()) {
  case ColorPatch::Empty: return Resources().GetImage("Empty", kImagePrefix);
  case ColorPatch::FlatPaint: return FlatImage(patch);
  case ColorPatch::SampleGrid: owned = true; return SampleImage(patch);
  case ColorPatch::Background: return Resources().GetImage("Background", kImagePrefix);
  case ColorPatch::Image:
    if (patch.HasSamples()) {
      owned = true;
      return SampleImage(patch);
    }
    return Resources().GetImage("Image", kImagePrefix);
  case ColorPatch::OverprintingPaints: return Resources().GetImage("OverprintingPaints", kImagePrefix);
  default: return nullptr;
  }
}

// The index cell ------------------------------------------------------------------------------------

IndexPane::IndexPane(VelUI::VelUIPane* parent) : VelUIPaneLightweight(parent, 0u) { SetDefaultStandardSize(45, 15); }

IndexPane::~IndexPane() = default;

void IndexPane::DrawSelf(const Rectangle&)
{
  using Drawing = VelUI::VelUIDrawingBase;
  VelUI::VelUIDrawing drawing(this, Drawing::kOriginTopLeft);
  if (!drawing.Begin())
    return;
  auto fromCode = [](unsigned int code) {
    return code == 2 ? Drawing::kTextSizeSmall : code == 3 ? Drawing::kTextSizeMini : Drawing::kTextSizeNormal;
  };
  Drawing::TextSize size = Drawing::kTextSizeNormal;
  const VelUI::VelUITheme* theme = GetTheme();
  if (theme && theme->GetFontSize() != 0)
    size = fromCode(theme->GetFontSize());
  else if (theme && theme->GetControlSize() != 0)
    size = fromCode(theme->GetControlSize());
  else if (GetWindow())
    size = fromCode(GetWindow()->GetThemeVariant());
  const Rectangle& bounds = GetLocalBounds();
  drawing.SetFillColor(VelUI::VelUIRGBColor(0.4f, 0.4f, 0.4f), 1.0);
  drawing.ShowTextBox(VelSys::SInt32ToUni16String(mNumber), Rectangle(0, 0, bounds.GetHeight(), bounds.GetWidth() - 5),
                      Drawing::kTextAlignRight, size, Drawing::kTextWeightNormal, Drawing::kTextTruncateEnd);
  drawing.End();
}

// The cell --------------------------------------------------------------------------------------------

ColorPairPairsPane::ColorPairPairsPane(VelUI::VelUIPane* parent, HitNumberFunction hitNumber, IgnoreTest ignore)
    : VelUIPaneContaining(parent, 0u), mHitNumber(std::move(hitNumber)), mIgnore(std::move(ignore))
{
  auto* pairFace = new VelUI::VelUIPaneContaining(this, 0u);
  mSource = new VelUI::VelUIPaneImage(pairFace, 0u);
  mArrow = new VelUI::VelUIPaneImage(pairFace, 0u);
  mTarget = new VelUI::VelUIPaneImage(pairFace, 0u);
  for (VelUI::VelUIPaneImage* image : {mSource, mTarget})
    image->SetPrototypeImage(Resources().GetImage("Image", kImagePrefix), false);
  mArrow->SetPrototypeImage(Resources().GetImage("LeftToRight", kImagePrefix), false);
  auto* pairRow = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 1, 0);
  pairRow->AddItem(new VelUI::VelUIAreaLayout(1, 0), 0);
  for (VelUI::VelUIPaneImage* image : {mSource, mArrow, mTarget})
    pairRow->AddItem(image, 0, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  pairRow->AddItem(new VelUI::VelUIAreaLayout(1, 0), 0);
  pairFace->SetLayout(pairRow);

  auto* hitFace = new VelUI::VelUIPaneContaining(this, 0u);
  mIndex = new IndexPane(hitFace);
  auto* hitColumn = new VelUI::VelUIBoxLayout(VelUI::kVertical, 1, 0);
  hitColumn->AddItem(new VelUI::VelUIAreaLayout(0, 0), 1);
  hitColumn->AddItem(mIndex, 0, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  hitColumn->AddItem(new VelUI::VelUIAreaLayout(0, 0), 1);
  hitFace->SetLayout(hitColumn);

  mCards = new VelUI::VelUICardLayout();
  mCards->AddCard(kPairFace, pairFace);
  mCards->AddCard(kHitFace, hitFace);
  SetLayout(mCards);
}

ColorPairPairsPane::~ColorPairPairsPane()
{
  if (mRow)
    mRow->RemoveListener(this);
}

void ColorPairPairsPane::SetRow(VelUI::VelUIModel* row)
{
  if (row == mRow)
    return;
  if (mRow)
    mRow->RemoveListener(this);
  mRow = row;
  if (mRow)
    mRow->AddListener(this);
  Update();
}

bool ColorPairPairsPane::IsShowingHitFace() const { return mCards->GetVisibleCard() == kHitFace; }

void ColorPairPairsPane::Update()
{
  if (auto* pairRow = dynamic_cast<ColorPairModelAdapter*>(mRow)) {
    const ColorPairModel& p = *pairRow->GetColorPair();
    const bool swapped = p.IsSwapped();
    bool owned = false;
    VelUIDrawingImage* left = ColorPatchToImage(swapped ? p.GetTargetPreview() : p.GetSourcePreview(), owned);
    mSource->SetImage(left, owned);
    mSource->SetTooltip(p.HasProperty(Property::SourceDescription) ? VelSys::Uni16StringFromUTF8(p.GetSourceDescription())
                                                                   : Uni16String());
    if (p.IsBidirectional())
      mArrowName = "Bidirectional";
    else
      mArrowName = p.HasReversedDirection() != swapped ? "RightToLeft" : "LeftToRight";
    if (AnyHitChanged(*pairRow, mIgnore, Property::ReversedDirection) ||
        AnyHitChanged(*pairRow, mIgnore, Property::Bidirectional))
      mArrowName += "_modified";
    mArrow->SetImage(Resources().GetImage(mArrowName, kImagePrefix), false);
    VelUIDrawingImage* right = ColorPatchToImage(swapped ? p.GetSourcePreview() : p.GetTargetPreview(), owned);
    mTarget->SetImage(right, owned);
    mTarget->SetTooltip(p.HasProperty(Property::TargetDescription) ? VelSys::Uni16StringFromUTF8(p.GetTargetDescription())
                                                                   : Uni16String());
    mCards->ShowCard(kPairFace);
  } else if (auto* hitRow = dynamic_cast<EdgeModelAdapter*>(mRow)) {
    mIndex->SetNumber((mHitNumber ? mHitNumber(hitRow) : hitRow->GetIndex()) + 1);
    mIndex->Invalidate();
    mCards->ShowCard(kHitFace);
  }
  Invalidate();
}

bool ColorPairPairsPane::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                             VelSys::BroadcastParameter* parameter)
{
  if (mRow && sender == static_cast<const VelSys::Broadcaster*>(mRow)) {
    if (message == VelSys::FourCC("modc"))
      Update();
    else if (message == VelSys::FourCC("modd"))
      mRow = nullptr; // the row is going: forget it
  }
  return VelUIPaneContaining::ListenToMessageSelf(sender, message, parameter);
}

VelUI::VelUIPane* ColorPairPairsRenderer::CreatePane(VelUI::VelUIPane* parent)
{
  return new ColorPairPairsPane(parent, mHitNumber, mIgnore);
}

void ColorPairPairsRenderer::UpdatePane(VelUI::VelUIPane& pane, VelUI::VelUIModel* model, const Options&)
{
  if (auto* pairRow = dynamic_cast<ColorPairModelAdapter*>(model); pairRow && mPatch)
    mPatch(*pairRow->GetColorPair());
  static_cast<ColorPairPairsPane&>(pane).SetRow(model);
}

bool ColorPairPairComparator::Less(const VelUI::VelUIModel& a, const VelUI::VelUIModel& b)
{
  auto* pairA = dynamic_cast<const ColorPairModelAdapter*>(&a);
  auto* pairB = dynamic_cast<const ColorPairModelAdapter*>(&b);
  if (pairA && pairB) {
    struct Light {
      double high, low;
    };
    auto light = [](const ColorPairModel& pair) {
      const double source = pair.GetSourceLuminance();
      const double target = pair.GetTargetLuminance();
      if (std::isnan(source) || std::isnan(target) || source >= target)
        return Light{source, target};
      return Light{target, source};
    };
    const Light la = light(*pairA->GetColorPair());
    const Light lb = light(*pairB->GetColorPair());
    if (!mView->IsSortInverted())
      return la.high > lb.high || (la.high == lb.high && la.low < lb.low);
    return la.low < lb.low || (la.low == lb.low && la.high > lb.high);
  }
  auto* hitA = dynamic_cast<const EdgeModelAdapter*>(&a);
  auto* hitB = dynamic_cast<const EdgeModelAdapter*>(&b);
  if (hitA && hitB)
    return (mHitNumber(hitA) < mHitNumber(hitB)) != mView->IsSortInverted();
  return false;
}

} // namespace SnareUI
