#pragma once
// The strip over the colour-pair review tree that tells the operator the document changed since
// it was trapped: its text, emphasised, on the "DarkGradientFill" image.
#include "VelUI/Core/VelUIPaneContaining.h"

namespace VelUI {
class VelUIPaneStaticTextLightweight;
}

namespace SnareUI::ColorPairsUI {

class WarningPane : public VelUI::VelUIPaneContaining {
public:
  WarningPane(VelUI::VelUIPane* parent, const Uni16String& text);
  ~WarningPane() override;

  VelUI::VelUIPaneStaticTextLightweight* GetTextPane() const { return mText; }

protected:
  void DrawSelf(const Rectangle& area) override;

private:
  VelUI::VelUIPaneStaticTextLightweight* mText = nullptr;
};

} // namespace SnareUI::ColorPairsUI
