#pragma once
// The gradient strip of one ink of the colour chooser, with a marker the user drags along it.
// Every tracking step of a drag broadcasts 'pvlu' with a ValueChangedParameter (0 to 100).
#include "PanelKitLib/ColorChooserSupport.h"
#include "VelUI/Controls/VelUIPaneCustom.h"

namespace PanelKitLib {

class ColorSliderPane : public VelUI::VelUIPaneCustom {
public:
  explicit ColorSliderPane(VelUI::VelUIPane* parent);

  // Start and end colour of the strip, as ink percentages.
  void SetColorLimits(int c0, int m0, int y0, int k0, int c1, int m1, int y1, int k1);
  void SetPosition(int position) { mPosition = position; }
  int GetPosition() const { return mPosition; }
  bool IsDragging() const { return mDragging; }
  const ColorGradient& GetGradient() const { return mGradient; }

protected:
  void DrawSelf(const Rectangle& area) override;
  void DoMouseButtonActionSelf(const VelUI::MouseButtonActionParameters& parameters) override;
  void DoTrackMouseActionSelf(const VelUI::TrackMouseActionParameters& parameters) override;

private:
  ColorGradient mGradient{};
  int mPosition = 0;
  bool mDragging = false;
};

} // namespace PanelKitLib
