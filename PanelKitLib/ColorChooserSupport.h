#pragma once
// The colour data of the colour chooser: the caller's CMYK colour, the percentages the dialog
// edits, and the pixels of a slider's gradient strip.
#include "VelSys/Broadcaster.h"

#include <array>

namespace VelSys {
class Broadcaster;
} // namespace VelSys

namespace VelUI {
class VelUIPane;
} // namespace VelUI

namespace PanelKitLib {

// Fractions of full ink, 0.0 to 1.0.
struct CMYKColor {
  double cyan = 0.0;
  double magenta = 0.0;
  double yellow = 0.0;
  double black = 0.0;
};

// The parameter of the 'pvlu' messages of slider panes and slider views.
class ValueChangedParameter : public VelSys::BroadcastParameter {
public:
  explicit ValueChangedParameter(int value) : mValue(value) {}
  int GetValue() const { return mValue; }

private:
  int mValue;
};

// 256 pixels of alpha 255, red, green, blue.
using ColorGradient = std::array<unsigned char, 256 * 4>;

// The ink percentage (0 to 100) a fraction opens at: the integer part of fraction x 100 + 0.5.
// Fractions outside 0..1 (and NaN) are pinned to the range.
int ColorFractionToPercent(double fraction);

// Entry i lies i/256 of the way from the start colour to the end colour (ink percentages).
ColorGradient MakeColorGradient(int c0, int m0, int y0, int k0, int c1, int m1, int y1, int k1);

// A swatch whose colour a double click edits is reached by the keyboard too: it takes the focus
// by Tab (a click leaves it where it is, as with a segment), shows a focus frame, and Space
// presses it ('phit'), which edits the colour as the double click does.
void MakeSwatchReachableByKeyboard(VelUI::VelUIPane& swatch);
// Whether `message` from `sender` is Space pressing such a swatch: its hit while it has the
// focus. A click hits it too, without the focus, and edits nothing.
bool IsSwatchPressedByKey(const VelUI::VelUIPane& swatch, const VelSys::Broadcaster* sender, unsigned long message);

} // namespace PanelKitLib
