/*
 * Builds and fills cells that show text: from a string model, through a formatter, or as a fixed
 * text. The two renderers create a container around one text pane and later update that pane as
 * sub-pane 0, while the factory sets its text at creation and needs no update. The formatter-based
 * renderer also rebuilds its layout at each update, because the gaps around the text depend on the
 * column the cell is in.
 */
#include "VelUI/Controls/VelUIPaneLightweight.h"
#include "VelUI/Controls/VelUIPaneStaticTextLightweight.h"
#include "VelUI/Core/VelUIPaneContaining.h"
#include "VelUI/Core/VelUIThemeOptions.h"
#include "VelUI/Models/VelUIAreaLayout.h"
#include "VelUI/Models/VelUIBorderLayout.h"
#include "VelUI/Models/VelUIModelFormatter.h"
#include "VelUI/Models/VelUIModelRenderers.h"
#include "VelUI/Models/VelUIRendererSupport.h"
#include "VelUI/Models/VelUIStringModel.h"

namespace VelUI {

using RendererSupport::FormatterAdaptor;

namespace {

// No left gap in the tree column; a right gap for centred or right-aligned text and in the
// last column.
VelUILayout* CreateLayout(VelUIPane* text, unsigned int border, VelUIPaneStaticText::TextAlignment alignment,
                          const VelUIThemeOptions& options)
{
  // Left-aligned text in a middle column gets only the left gap of 5; centred text in the tree
  // column gets only the right one.
  auto* layout = new VelUIBorderLayout(border, 0);
  if (!options.IsTreeColumn())
    layout->SetLeft(new VelUIAreaLayout(5, 0));
  if (alignment != kTextAlignLeft || options.IsLastColumn())
    layout->SetRight(new VelUIAreaLayout(5, 0));
  layout->SetCenter(text, kSizeHintFill, kSizeHintStandard);
  return layout;
}

} // namespace

VelUIStringModelRenderer::VelUIStringModelRenderer(unsigned int border, VelUIPaneStaticText::TruncateMode mode)
    : mBorder(border), mMode(mode)
{
}

VelUIPane* VelUIStringModelRenderer::CreatePane(VelUIPane* parent)
{
  auto* container = new VelUIPaneContaining(parent, 0u);
  auto* text = new VelUIPaneStaticText(container, 0u);
  text->SetTruncateMode(mMode);
  auto* layout = new VelUIBorderLayout(mBorder, 0);
  layout->SetCenter(text, kSizeHintFill, kSizeHintStandard);
  container->SetLayout(layout);
  return container;
}

void VelUIStringModelRenderer::UpdatePane(VelUIPane& pane, VelUIModel* model, const Options&)
{
  VelUIPane* text = pane.GetSubPane(0);
  // The model must be a string model, as the cast is unchecked. A null model empties the text, so
  // a reused pane does not keep the previous row's.
  text->SetText(model ? static_cast<VelUIStringModel*>(model)->GetString() : Uni16String());
}

VelUIStaticTextRenderer::VelUIStaticTextRenderer(VelUIModelFormatter* formatter, unsigned int border,
                                                 VelUIPaneStaticText::TextAlignment alignment,
                                                 VelUIPaneStaticText::TruncateMode mode, bool lightweight)
    : mFormatter(formatter), mBorder(border), mAlignment(alignment), mMode(mode), mLightweight(lightweight)
{
}

VelUIStaticTextRenderer::~VelUIStaticTextRenderer() = default;

VelUIPane* VelUIStaticTextRenderer::CreatePane(VelUIPane* parent)
{
  VelUIPane* container = nullptr;
  VelUIPane* textPane = nullptr;
  // The two branches build the same structure from unrelated pane types. The colour getter is
  // applied only to the lightweight pane, and multiple lines only to the ordinary one.
  if (mLightweight) {
    container = new VelUIPaneContainingLightweight(parent, 0u);
    auto* text = new VelUIPaneStaticTextLightweight(container, 0u);
    text->SetTruncateMode(mMode);
    text->SetTextAlignment(mAlignment);
    // Each pane gets an adaptor of its own over the renderer's formatter, as several panes are
    // made from one renderer.
    text->SetFormatter(new FormatterAdaptor(mFormatter));
    text->SetColorGetter(mColorGetter);
    if (!mPrototypeText.empty())
      text->SetPrototypeText(mPrototypeText);
    textPane = text;
  } else {
    container = new VelUIPaneContaining(parent, 0u);
    auto* text = new VelUIPaneStaticText(container, 0u);
    text->SetTruncateMode(mMode);
    text->SetTextAlignment(mAlignment);
    text->SetFormatter(new FormatterAdaptor(mFormatter));
    if (!mPrototypeText.empty())
      text->SetPrototypeText(mPrototypeText);
    if (mMultilined) {
      text->SetTextMultilined(true);
      container->SetMinimumSize(0, 27);
    }
    textPane = text;
  }
  // Default theme options serve as a start; UpdatePane replaces this layout with one made from the
  // pane's actual options.
  container->SetLayout(CreateLayout(textPane, mBorder, mAlignment, VelUIThemeOptions()));
  return container;
}

void VelUIStaticTextRenderer::UpdatePane(VelUIPane& pane, VelUIModel* model, const Options&)
{
  VelUIPane* textPane = pane.GetSubPane(0);
  // mLightweight must have the value it had in CreatePane, since it alone tells which type the
  // text pane is.
  if (mLightweight)
    static_cast<VelUIPaneStaticTextLightweight*>(textPane)->SetModel(model);
  else
    static_cast<VelUIPaneStaticText*>(textPane)->SetModel(model);
  // Made anew because the same pane can be asked to show another column position; the geometry is
  // updated afterwards so that the new gaps count.
  pane.SetLayout(CreateLayout(textPane, mBorder, mAlignment, pane.GetThemeOptions()));
  pane.UpdateGeometry();
}

VelUIStaticTextFactory::VelUIStaticTextFactory(const Uni16String& text, VelUIPaneStaticText::TextAlignment alignment,
                                               VelUIPaneStaticText::TruncateMode mode)
    : mText(text), mAlignment(alignment), mMode(mode)
{
}

VelUIPane* VelUIStaticTextFactory::Create(VelUIPane* parent) const
{
  // The left gap is fixed here, without regard to tree or last columns.
  auto* container = new VelUIPaneContaining(parent, 0u);
  auto* text = new VelUIPaneStaticText(container, 0u, mText, mAlignment);
  text->SetTruncateMode(mMode);
  auto* layout = new VelUIBorderLayout(0, 0);
  layout->SetLeft(new VelUIAreaLayout(5, 0));
  layout->SetCenter(text, kSizeHintFill, kSizeHintStandard);
  container->SetLayout(layout);
  return container;
}

} // namespace VelUI
