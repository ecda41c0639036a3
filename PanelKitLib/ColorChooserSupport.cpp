/*
 * Converts ink fractions to percentages, computes gradient pixels and sets up swatches for the
 * keyboard.
 */
#include "PanelKitLib/ColorChooserSupport.h"

#include "VelGenLib/Colors.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/VelMath.h"
#include "VelUI/Core/VelUIPane.h"

#include <cmath>

namespace PanelKitLib {

int ColorFractionToPercent(double fraction)
{
  // NaN fails both comparisons, so without its own test it would reach the cast to int, which is
  // undefined for it.
  if (std::isnan(fraction) || fraction <= 0.0)
    return 0;
  if (fraction >= 1.0)
    return 100;
  // Adding 0.5 before the cast rounds to the nearest percent: 0.125 gives 13.
  return static_cast<int>(fraction * 100.0 + 0.5);
}

ColorGradient MakeColorGradient(int c0, int m0, int y0, int k0, int c1, int m1, int y1, int k1)
{
  ColorGradient pixels{};
  for (int i = 0; i < 256; ++i) {
    const auto ink = [i](int start, int end) {
      // The divisor is 256, so on the way from 0 to 100 entry 128 gets 50.
      return static_cast<unsigned char>(start + VelSys::muldiv(end - start, i, 256));
    };
    unsigned char red = 0, green = 0, blue = 0;
    VelGen::cmykrgb(ink(c0, c1), ink(m0, m1), ink(y0, y1), ink(k0, k1), red, green, blue);
    pixels[i * 4] = 255;
    pixels[i * 4 + 1] = red;
    pixels[i * 4 + 2] = green;
    pixels[i * 4 + 3] = blue;
  }
  return pixels;
}

void MakeSwatchReachableByKeyboard(VelUI::VelUIPane& swatch)
{
  swatch.SetFocusPolicy(2 | 4); // Tab, Space presses; a click leaves the focus where it is
  swatch.SetFocusFrameEnabled(true);
}

bool IsSwatchPressedByKey(const VelUI::VelUIPane& swatch, const VelSys::Broadcaster* sender, unsigned long message)
{
  return sender == &swatch && message == VelSys::FourCC("phit") && swatch.HasFocus();
}

} // namespace PanelKitLib
