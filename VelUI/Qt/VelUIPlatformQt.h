#pragma once
// Cursors, screens, system colours, the sizes of theme texts and the time-of-day texts.
#include "VelUI/Controls/VelUIDrawingBase.h"
#include "VelUI/Core/VelUICursor.h"
#include "VelSys/Geometry.h"
#include "VelSys/Uni16String.h"
#include <QCursor>
#include <QFont>
#include <cstddef>
#include <optional>

namespace VelUI {

class VelUIPane;

// A cursor: a system shape or an image from the resources.
class VelUICursorImpQt : public VelUICursorImp {
public:
  VelUICursorImpQt() = default;

  // The image resource `name` of `module` with the hot spot; a missing image leaves the cursor
  // showing its system shape.
  void SetImage(const char* name, const char* module, const VelSys::TemplatePoint<int>& hotSpot) override;
  // The toolkit's shapes 1 to 17; 13, 14 and 15 are the images "Crsr_ResizeUpDown",
  // "Crsr_ZoomIn" and "Crsr_ZoomOut" of "VelUI" with the hot spot 8, 8.
  void SetShape(unsigned int shape) override;
  // Makes this cursor the application's current one.
  void SetCursor() const;

  // What SetCursor shows.
  QCursor GetQCursor() const;
  bool HasImage() const;
  int GetSystemNumber() const { return mSystemNumber; }

protected:
  void MakeCurrentSelf() override { SetCursor(); }

private:
  // The picture of shape 13, 14 or 15 is read or painted when first asked for: every start
  // makes the standard shapes, and most sessions never show these three.
  void MakePendingImage() const;

  mutable std::optional<QCursor> mImage;
  mutable unsigned int mPendingShape = 0;
  int mSystemNumber = 0;
};

// Screens. Indices: -1 the main screen, -2 all screens together, -3 the screen of the active
// window, 0 and up a screen by position. Rectangles are top, left, bottom, right on the
// virtual desktop, top-down.
class VelUIScreenQt {
public:
  static int GetNumberOfScreens();
  static VelSys::TemplateRectangle<int> GetPhysicalBounds(int index);
  // Without the panels of the desktop on the main screen.
  static VelSys::TemplateRectangle<int> GetApplicationUsableBounds(int index);
  static VelSys::TemplateRectangle<int> GetDocumentUsableBounds(int index) { return GetApplicationUsableBounds(index); }
  // Moves the rectangle, keeping its size, to lie inside all screens; a larger one ends at
  // their top-left corner.
  static void MakeVisible(VelSys::TemplateRectangle<int>& rectangle);
  // Of the main screen; 72 when the screen reports nothing sensible (below 20 or above 400).
  static double GetHorizontalDpi();
  static double GetVerticalDpi();
};

// The selection background of the desktop's palette; (1, 0.7, 0.7) when there is none.
VelUIRGBColor GetHighlightBackground();
// The keyboard focus colour: the palette's highlight, which is what Qt's styles draw it in.
VelUIRGBColor GetKeyboardFocusIndicatorColor();
// The colour of the role in the application's palette (the active group); none without a GUI
// application.
std::optional<VelUIRGBColor> GetSystemColor(SystemColor role);

// Control sizes: 1 regular, 2 small, 3 mini, 0 none. The pane's theme's own control size when
// it has one; else the one of the pane's window's theme variant (0 and 1 regular, 2 small,
// 3 mini, any other none); 0 without a window.
unsigned int GetThemeControlSize(const VelUIPane& pane);
unsigned int ControlSizeOfThemeVariant(unsigned int variant);
// 1 the small system font for size 2, 109 the mini one for size 3, else 0 the system font.
unsigned int GetThemeFontID(unsigned int size);
// The application font scaled for the control size.
QFont GetThemeFont(unsigned int size);
// (0, 0, height, width + 3) of one line of the text in the theme font of the size.
VelSys::TemplateRectangle<int> GetTextSize(const Uni16String& text, unsigned int size);

namespace DataTimeUtilities {

// The character between hours and minutes in the current locale's short time format; ':' when
// none can be read.
Uni16Char TimeSeparator();
// Reads "h", "h:m" or "h:m:s" (the locale's separator) after leading blanks, up to a blank or
// the end: sets `seconds` and answers the number of characters read. A fourth field or any
// other character answers all bits set. A null text reads as empty.
unsigned int TimeStringToSeconds(const Uni16Char* text, unsigned int& seconds);
// The time of day of `seconds` (whole days dropped) in the locale's time format with seconds.
Uni16String SecondsToTimeString(unsigned int seconds);
// The same into a buffer of `capacity` units, cut to capacity - 1 and terminated; false when
// cut or when there is no room at all.
bool SecondsToTimeString(unsigned int seconds, Uni16Char* buffer, std::size_t capacity);
template <std::size_t N>
bool SecondsToTimeString(unsigned int seconds, Uni16Char (&buffer)[N])
{
  return SecondsToTimeString(seconds, buffer, N);
}

} // namespace DataTimeUtilities

} // namespace VelUI
