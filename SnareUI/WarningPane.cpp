#include "SnareUI/WarningPane.h"
#include "SnareUI/SnareUILocalize.h"
#include "VelUI/Controls/VelUIPaneStaticTextLightweight.h"
#include "VelUI/Core/VelUIDrawingImage.h"
#include "VelUI/Core/VelUIResourceManager.h"
#include "VelUI/Core/VelUIThemeOptions.h"
#include "VelUI/Models/VelUIBoxLayout.h"

namespace SnareUI::ColorPairsUI {

WarningPane::WarningPane(VelUI::VelUIPane* parent, const Uni16String& text) : VelUIPaneContaining(parent, 0u)
{
  mText = new VelUI::VelUIPaneStaticTextLightweight(this, 0u, text, VelUI::kTextAlignLeft);
  auto* layout = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 5, 5);
  layout->AddItem(mText, 1, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  // Light text on the dark strip, as a selected row draws it.
  VelUI::VelUIThemeOptions options;
  options.SetSelected(true);
  options.SetEmphasized(true);
  mText->SetThemeOptions(options);
  SetLayout(layout);
  UpdateGeometry();
}

WarningPane::~WarningPane() = default;

void WarningPane::DrawSelf(const Rectangle& area)
{
  if (VelUI::VelUIDrawingImage* image = VelUI::VelUIResourceManager::Instance()->GetImage("DarkGradientFill", kImagePrefix)) {
    VelUI::VelUIDrawing drawing(this, VelUI::VelUIDrawingBase::kOriginTopLeft);
    if (drawing.Begin()) {
      const Rectangle& bounds = GetLocalBounds();
      drawing.DrawImage(*image, Rectangle(0, 0, bounds.GetHeight(), bounds.GetWidth()));
      drawing.End();
    }
    VelUI::VelUIResourceManager::Instance()->ReleaseImage(image);
  }
  VelUIPaneContaining::DrawSelf(area);
}

} // namespace SnareUI::ColorPairsUI
