#include "VelUI/Controls/VelUIPaneImage.h"
#include "VelUI/Core/VelUIDrawingImage.h"
#include "VelUI/Core/VelUIPaneContaining.h"
#include "VelUI/Models/VelUIAreaLayout.h"
#include "VelUI/Models/VelUIBorderLayout.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIModelFormatter.h"
#include "VelUI/Models/VelUIModelImager.h"
#include "VelUI/Models/VelUIModelRenderers.h"
#include "VelUI/Models/VelUIRendererSupport.h"
#include "VelUI/Models/VelUIPaneLayout.h"
#include "VelUI/Models/VelUIPersistentModelFormatter.h"

namespace VelUI {

using RendererSupport::ImageOrEmpty;

namespace {

// The cell of the illustrated static text: keeps its image pane, the layout item that places
// it (hidden when a model has no image) and its text.
class IllustratedPane : public VelUIPaneContaining {
public:
  IllustratedPane(VelUIPane* parent, const VelUIDrawingImage* prototype, VelUIPaneStaticText::TruncateMode mode)
      : VelUIPaneContaining(parent, 0u)
  {
    mImage = new VelUIPaneImage(this, 0u);
    mImage->SetImage(const_cast<VelUIDrawingImage*>(prototype), false);
    mImageLayout = new VelUIPaneLayout(mImage, kSizeHintStandard, kSizeHintStandard);
    mText = new VelUIPaneStaticText(this, 0u);
    mText->SetTruncateMode(mode);
    auto* layout = new VelUIBoxLayout(kHorizontal, 0, 0);
    layout->AddItem(new VelUIAreaLayout(5, 0), 0);
    layout->AddItem(mImageLayout, 0);
    layout->AddItem(new VelUIAreaLayout(5, 0), 0);
    layout->AddItem(mText, 1, kSizeHintFill, kSizeHintStandard);
    SetLayout(layout);
  }

  VelUIPaneImage* mImage;
  VelUIPaneLayout* mImageLayout; // owned by the box layout
  VelUIPaneStaticText* mText;
};

} // namespace

VelUIIllustratedStaticTextRenderer::VelUIIllustratedStaticTextRenderer(VelUIModelImager* imager,
                                                                       const VelUIDrawingImage* prototypeImage,
                                                                       VelUIModelFormatter* formatter,
                                                                       VelUIModelFormatter* tooltipFormatter,
                                                                       VelUIPaneStaticText::TruncateMode mode)
    : mImager(imager), mPrototypeImage(prototypeImage), mFormatter(formatter), mTooltipFormatter(tooltipFormatter),
      mMode(mode)
{
}

VelUIIllustratedStaticTextRenderer::~VelUIIllustratedStaticTextRenderer() = default;

VelUIPane* VelUIIllustratedStaticTextRenderer::CreatePane(VelUIPane* parent)
{
  return new IllustratedPane(parent, mPrototypeImage, mMode);
}

void VelUIIllustratedStaticTextRenderer::UpdatePane(VelUIPane& pane, VelUIModel* model, const Options&)
{
  if (!model)
    return;
  auto& cell = static_cast<IllustratedPane&>(pane);
  if (mTooltipFormatter)
    cell.mImage->SetTooltip(mTooltipFormatter->GetString(*model));
  VelUIDrawingImage* image = mImager->GetImage(*model);
  cell.mImage->SetImage(ImageOrEmpty(image), false);
  cell.mImageLayout->SetVisible(image != nullptr);
  cell.mText->SetText(mFormatter->GetString(*model));
}

VelUIImageRenderer::VelUIImageRenderer(VelUIModelImager* imager, const VelUIDrawingImage* prototypeImage,
                                       VelUIModelFormatter* tooltipFormatter, int margin)
    : mImager(imager), mPrototypeImage(prototypeImage), mTooltipFormatter(tooltipFormatter), mMargin(margin)
{
}

VelUIImageRenderer::VelUIImageRenderer(VelUIModelImager* imager, const VelUIDrawingImage* prototypeImage,
                                       const Uni16String& tooltip, int margin)
    : VelUIImageRenderer(imager, prototypeImage, new VelUIPersistentModelFormatter(tooltip), margin)
{
}

VelUIImageRenderer::~VelUIImageRenderer() = default;

VelUIPane* VelUIImageRenderer::CreatePane(VelUIPane* parent)
{
  auto* container = new VelUIPaneContaining(parent, 0u);
  auto* image = new VelUIPaneImage(container, 0u);
  if (mPrototypeImage)
    image->SetImage(const_cast<VelUIDrawingImage*>(mPrototypeImage), false);
  auto* layout = new VelUIBorderLayout(0, 0);
  if (mMargin > 0) {
    layout->SetTop(new VelUIAreaLayout(0, static_cast<unsigned int>(mMargin)));
    layout->SetBottom(new VelUIAreaLayout(0, static_cast<unsigned int>(mMargin)));
  }
  layout->SetLeft(new VelUIAreaLayout(4, 0));
  layout->SetRight(new VelUIAreaLayout(4, 0));
  layout->SetCenter(image, kSizeHintStandard, kSizeHintStandard);
  container->SetLayout(layout);
  return container;
}

void VelUIImageRenderer::UpdatePane(VelUIPane& pane, VelUIModel* model, const Options&)
{
  if (!model)
    return;
  auto* image = static_cast<VelUIPaneImage*>(pane.GetSubPane(0));
  if (mTooltipFormatter)
    image->SetTooltip(mTooltipFormatter->GetString(*model));
  VelUIDrawingImage* shown = mImager->GetImage(*model);
  image->SetImage(ImageOrEmpty(shown), false);
  // A model without an image shows an empty cell, not the image pane's missing-image cross.
  image->SetVisible(shown != nullptr);
  if (mPrototypeImage)
    image->SetImageDisplaySizes(mPrototypeImage->GetWidth(), mPrototypeImage->GetHeight());
}

} // namespace VelUI
