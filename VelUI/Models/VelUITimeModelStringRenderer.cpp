#include "VelUI/Models/VelUITimeModelStringRenderer.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Models/VelUIModelFormatter.h"
#include "VelSys/Debug.h"

namespace VelUI {

VelUITimeModelStringRenderer::VelUITimeModelStringRenderer(VelUIModelFormatter* formatter) : mFormatter(formatter)
{
  VELSYS_ASSERT(formatter);
}

VelUITimeModelStringRenderer::~VelUITimeModelStringRenderer() = default;

VelUIPane* VelUITimeModelStringRenderer::CreatePane(VelUIPane* parent)
{
  auto* text = new VelUIPaneStaticText(parent, 0u);
  text->SetTruncateMode(kTruncateEnd);
  return text;
}

void VelUITimeModelStringRenderer::UpdatePane(VelUIPane& pane, VelUIModel* model, const Options&)
{
  pane.SetText(model ? mFormatter->GetString(*model) : Uni16String());
}

} // namespace VelUI
