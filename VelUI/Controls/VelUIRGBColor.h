#pragma once
// The toolkit's colour value: three float channels, 0 no intensity and 1 full, without alpha
// (operations that need one take it separately); and the few named colours the toolkit uses.

namespace VelUI {

class VelUIRGBColor {
public:
  // Black.
  VelUIRGBColor() = default;
  // Stored as given, not clamped.
  VelUIRGBColor(float red, float green, float blue) : red(red), green(green), blue(blue) {}

  void SetRGB(float r, float g, float b)
  {
    red = r;
    green = g;
    blue = b;
  }
  float Red() const { return red; }
  float Green() const { return green; }
  float Blue() const { return blue; }

  // Channel by channel as floats: 0.0 equals -0.0, a NaN channel equals nothing.
  bool operator==(const VelUIRGBColor& other) const
  {
    return red == other.red && green == other.green && blue == other.blue;
  }
  bool operator!=(const VelUIRGBColor& other) const { return !(*this == other); }

  float red = 0.0f;
  float green = 0.0f;
  float blue = 0.0f;
};

// The desktop colours that everything not drawn as artwork takes, so that a dark desktop theme
// stays readable.
enum class SystemColor {
  kWindow,          // window and dialog backgrounds
  kWindowText,      // text on them
  kBase,            // list and field backgrounds
  kAlternateBase,   // every other list row
  kText,            // text on kBase
  kMid,             // dividers and frames
  kHighlight,       // the selection
  kHighlightedText, // text on the selection
};

namespace Colors {
VelUIRGBColor Black();
VelUIRGBColor White();
// The platform's selection highlight.
VelUIRGBColor HighlightBackground();
VelUIRGBColor HighlightText();
// The platform's keyboard focus ring.
VelUIRGBColor KeyboardFocusIndicatorColor();
VelUIRGBColor System(SystemColor role);
// `from` moved by `amount` (0 to 1) towards `to`.
VelUIRGBColor Mix(const VelUIRGBColor& from, const VelUIRGBColor& to, float amount);
} // namespace Colors

} // namespace VelUI
