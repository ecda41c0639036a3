#pragma once
// The SELECT COLOR dialog: four ink rows (gradient strip with a marker, a percentage entry and
// a percent sign) and a patch of the resulting colour. The caller's colour is written on OK
// only; the dialog deletes itself when answered.
#include "PanelKitLib/ColorChooserSupport.h"
#include "StepKernel/Properties.h"
#include "VelUI/Controls/VelUIYesNoWindow.h"
#include "VelUI/Core/VelUIPaneContaining.h"

#include <array>

namespace VelUI {
class VelUIPaneColorPatch;
}

namespace PanelKitLib {

class ColorSliderPane;

// One ink row: edits the percentage `value` (0 to 100) through the strip and an integer
// entry, and broadcasts 'pvlu' with a ValueChangedParameter when the user changes it.
class ColorSliderView : public VelUI::VelUIPaneContaining {
public:
  ColorSliderView(VelUI::VelUIPane* parent, int& value, bool percent);
  ~ColorSliderView() override;

  void SetCmyk(int c0, int m0, int y0, int k0, int c1, int m1, int y1, int k1);
  // Reloads the entry and the marker from the value.
  void Update();

  ColorSliderPane* GetSliderPane() const { return mSliderPane; }
  VelUI::VelUIPane* GetEntry() const { return mEntry; }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

private:
  void Announce();

  ColorSliderPane* mSliderPane = nullptr;
  VelUI::VelUIPane* mEntry = nullptr;
  int* mValue;
  StepKernel::IntegerProperty mProperty;
};

class ColorChooserWindow : public VelUI::VelUIYesNoWindow {
public:
  ColorChooserWindow(unsigned int windowLayer, CMYKColor& colour);

  // Shows the dialog for the application and returns after it closed.
  void EditColor();
  void SetColors();

  ColorSliderView* GetSlider(int ink) const { return mSliders.at(ink); }
  int GetPercentage(int ink) const { return mPercentages.at(ink); }
  VelUI::VelUIPaneColorPatch* GetResultPatch() const { return mResultPatch; }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

protected:
  void YesSelf() override;

private:
  CMYKColor* mColor;
  VelUI::VelUIPaneColorPatch* mResultPatch = nullptr;
  std::array<ColorSliderView*, 4> mSliders{};
  std::array<int, 4> mPercentages{};
  bool mSettingColors = false;
};

} // namespace PanelKitLib
