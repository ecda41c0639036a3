/*
 * Creates and refreshes the panes that show a model as a text entry or as an image toggle.
 * CreatePane builds the pane without a model, and UpdatePane then gives it one and sets its
 * enabled state from the locker. UpdatePane casts without a test, so it may only be given panes
 * made by CreatePane of the same class, and the two methods must agree on the pane structure.
 */
#include "VelUI/Controls/VelUIPaneEditEntry.h"
#include "VelUI/Controls/VelUIPaneHyperlink.h"
#include "VelUI/Core/VelUIPaneContaining.h"
#include "VelUI/Models/VelUIBorderLayout.h"
#include "VelUI/Models/VelUIModelLocker.h"
#include "VelUI/Models/VelUIModelRenderers.h"
#include "VelUI/Models/VelUIStringConvertor.h"

namespace VelUI {

VelUIEditEntryRenderer::VelUIEditEntryRenderer(VelUIStringConvertor* convertor, VelUIModelLocker* locker)
    : mConvertor(convertor), mLocker(locker)
{
}

VelUIEditEntryRenderer::~VelUIEditEntryRenderer() = default;

VelUIPane* VelUIEditEntryRenderer::CreatePane(VelUIPane* parent)
{
  auto* container = new VelUIPaneContaining(parent, 0u);
  auto* entry = new VelUIPaneEditEntry(container, 0u, VelUIPaneEditEntry::kModeNormal);
  // Each entry owns a convertor object of its own over the renderer's shared one.
  entry->SetConvertor(new VelUISharedStringConvertor(mConvertor));
  // Without a prototype text the entry keeps the one it starts with.
  if (!mPrototypeText.empty())
    entry->SetPrototypeText(mPrototypeText);
  auto* layout = new VelUIBorderLayout(mBorder, 0);
  // The entry fills the container's width but asks for its standard height.
  layout->SetCenter(entry, kSizeHintFill, kSizeHintStandard);
  container->SetLayout(layout);
  return container;
}

void VelUIEditEntryRenderer::UpdatePane(VelUIPane& pane, VelUIModel* model, const Options&)
{
  // The entry is sub-pane 0 because CreatePane puts nothing else into the container; another pane
  // created before it would break this cast.
  auto* entry = static_cast<VelUIPaneEditEntry*>(pane.GetSubPane(0));
  entry->SetModel(model);
  // A locked model disables the entry. Without a model or a locker the enabled state is left as it
  // was.
  if (model && mLocker)
    entry->SetEnabled(!mLocker->IsLocked(*model));
}

VelUIBoolModelImageToggleRenderer::VelUIBoolModelImageToggleRenderer(const std::string& imageName,
                                                                     const std::string& imageModule,
                                                                     const Uni16String& tooltip,
                                                                     VelUIBoolConvertor* convertor,
                                                                     VelUIModelLocker* locker)
    : mImageName(imageName), mImageModule(imageModule), mTooltip(tooltip), mConvertor(convertor), mLocker(locker)
{
}

// The short forms pass a null locker, so UpdatePane does not touch the enabled state of their
// toggles.
VelUIBoolModelImageToggleRenderer::VelUIBoolModelImageToggleRenderer(const std::string& imageName,
                                                                     const std::string& imageModule)
    : VelUIBoolModelImageToggleRenderer(imageName, imageModule, Uni16String(), nullptr, nullptr)
{
}

VelUIBoolModelImageToggleRenderer::VelUIBoolModelImageToggleRenderer(const std::string& imageName)
    : VelUIBoolModelImageToggleRenderer(imageName, std::string(), Uni16String(), nullptr, nullptr)
{
}

VelUIPane* VelUIBoolModelImageToggleRenderer::CreatePane(VelUIPane* parent)
{
  auto* view = new VelUIBoolImageToggleView(parent, 0u, mImageName, mImageModule, mTooltip);
  // The view gets the renderer's own convertor, with no wrapper object for each pane as in the
  // edit entry.
  view->SetConvertor(mConvertor);
  return view;
}

void VelUIBoolModelImageToggleRenderer::UpdatePane(VelUIPane& pane, VelUIModel* model, const Options&)
{
  // Here the created pane is the view itself, with no container around it.
  auto& view = static_cast<VelUIBoolImageToggleView&>(pane);
  // The view shows the model through the same convertor (mixed without a model).
  view.SetModel(model);
  if (model && mLocker)
    view.SetEnabled(!mLocker->IsLocked(*model));
}

} // namespace VelUI
