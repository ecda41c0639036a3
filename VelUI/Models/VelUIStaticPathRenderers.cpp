/*
 * Builds and fills list cells that show a file path, alone or beside an image. CreatePane
 * assembles a container with its child panes and layout once; UpdatePane then finds those children
 * by position and hands them the model. The order in which the children are created is therefore
 * part of the contract between the two methods. Formats, locators and the prototype image come
 * from the renderer and are applied to each pane it creates.
 */
#include "VelSys/FileSpecURL.h"
#include "VelUI/Controls/VelUIPaneImage.h"
#include "VelUI/Core/VelUIDrawingImage.h"
#include "VelUI/Core/VelUIPaneContaining.h"
#include "VelUI/Models/VelUIAreaLayout.h"
#include "VelUI/Models/VelUIBorderLayout.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIModelFormatter.h"
#include "VelUI/Models/VelUIModelImager.h"
#include "VelUI/Models/VelUIModelLocator.h"
#include "VelUI/Models/VelUIModelRenderers.h"
#include "VelUI/Models/VelUIRendererSupport.h"

namespace VelUI {

using RendererSupport::FormatterAdaptor;

namespace {

// Gives each path pane its own locator object over the renderer's shared one.
class LocatorAdaptor : public VelUIModelLocator {
public:
  // Shares ownership, so the locator lives as long as any adaptor that refers to it.
  explicit LocatorAdaptor(std::shared_ptr<VelUIModelLocator> locator) : mLocator(std::move(locator)) {}
  VelSys::FileSpecURL GetURL(const VelUIModel& model) const override { return mLocator->GetURL(model); }

private:
  std::shared_ptr<VelUIModelLocator> mLocator;
};

} // namespace

VelUIStaticPathRenderer::VelUIStaticPathRenderer(VelUIModelLocator* locator, VelUIPaneStaticPath::Format format)
    : mLocator(locator), mFormat(format)
{
}

VelUIStaticPathRenderer::~VelUIStaticPathRenderer() = default;

VelUIPane* VelUIStaticPathRenderer::CreatePane(VelUIPane* parent)
{
  // The path pane is the container's only child, which UpdatePane relies on when it asks for
  // sub-pane 0.
  auto* container = new VelUIPaneContaining(parent, 0u);
  auto* path = new VelUIPaneStaticPath(container, 0u);
  path->SetPathFormat(mFormat);
  path->SetLocator(new LocatorAdaptor(mLocator));
  auto* layout = new VelUIBorderLayout(0, 0);
  layout->SetLeft(new VelUIAreaLayout(5, 0));
  layout->SetCenter(path, kSizeHintFill, kSizeHintStandard);
  container->SetLayout(layout);
  return container;
}

void VelUIStaticPathRenderer::UpdatePane(VelUIPane& pane, VelUIModel* model, const Options&)
{
  // The cast is unchecked: `pane` must come from this renderer's CreatePane.
  static_cast<VelUIPaneStaticPath*>(pane.GetSubPane(0))->SetModel(model);
}

VelUIIllustratedStaticPathRenderer::VelUIIllustratedStaticPathRenderer(VelUIModelImager* imager,
                                                                       const VelUIDrawingImage* prototypeImage,
                                                                       VelUIModelLocator* locator,
                                                                       VelUIPaneStaticPath::Format format,
                                                                       VelUIModelFormatter* formatter)
    : mImager(imager), mPrototypeImage(prototypeImage), mLocator(locator), mFormat(format), mFormatter(formatter)
{
}

VelUIIllustratedStaticPathRenderer::~VelUIIllustratedStaticPathRenderer() = default;

VelUIPane* VelUIIllustratedStaticPathRenderer::CreatePane(VelUIPane* parent)
{
  auto* container = new VelUIPaneContaining(parent, 0u);
  // Created before the path pane, which makes the image sub-pane 0 and the path sub-pane 1.
  // Swapping the two would break the casts in UpdatePane.
  auto* image = new VelUIPaneImage(container, 0u);
  // The prototype stays the renderer's.
  image->SetImage(const_cast<VelUIDrawingImage*>(mPrototypeImage), false);
  auto* path = new VelUIPaneStaticPath(container, 0u);
  path->SetPathFormat(mFormat);
  path->SetLocator(new LocatorAdaptor(mLocator));
  // The formatter is optional; without one the path pane is left with its own way of writing the
  // path.
  if (mFormatter)
    path->SetFormatter(new FormatterAdaptor(mFormatter));
  auto* layout = new VelUIBoxLayout(kHorizontal, 0, 0);
  layout->AddItem(new VelUIAreaLayout(5, 0), 0);
  layout->AddItem(image, 0, kSizeHintStandard, kSizeHintStandard);
  layout->AddItem(new VelUIAreaLayout(5, 0), 0);
  layout->AddItem(path, 1, kSizeHintFill, kSizeHintStandard);
  container->SetLayout(layout);
  return container;
}

void VelUIIllustratedStaticPathRenderer::UpdatePane(VelUIPane& pane, VelUIModel* model, const Options&)
{
  // The imager takes the model by reference, so it can only be asked when there is one. The path
  // pane is given the null model as well.
  if (model) {
    VelUIDrawingImage* image = RendererSupport::ImageOrEmpty(mImager->GetImage(*model));
    static_cast<VelUIPaneImage*>(pane.GetSubPane(0))->SetImage(image, false);
  }
  static_cast<VelUIPaneStaticPath*>(pane.GetSubPane(1))->SetModel(model);
}

} // namespace VelUI
