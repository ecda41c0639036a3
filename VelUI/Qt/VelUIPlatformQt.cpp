/*
 * Answers toolkit questions from Qt: cursors, screen rectangles, palette colours, theme fonts and
 * times as text. A cursor object keeps only a request, an image, a system number or a shape still
 * to be resolved, which becomes a QCursor when it is asked for. The screen, colour and font
 * functions hold no state and read Qt at each call, so they follow changes of screens and palette.
 * Theme sizes run from the pane's own theme or the window's variant to a control size, then to a
 * font, and text is measured with that font. The time parser and the separator lookup share the
 * default locale's short format.
 */
#include "VelUI/Qt/VelUIPlatformQt.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUIPane.h"
#include "VelUI/Core/VelUIResources.h"
#include "VelUI/Core/VelUITheme.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Qt/VelUICursorImagesQt.h"
#include "VelUI/Qt/VelUIQtSupport.h"
#include "VelUI/Qt/VelUIWindowQt.h"
#include "VelSys/FileSpec.h"
#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLocale>
#include <QPalette>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QTime>
#include <algorithm>
#include <cmath>

namespace VelUI {

// Cursors ---------------------------------------------------------------------------------------

namespace {

// The image resource `name` of `module` as a cursor with the hot spot, if there is one.
std::optional<QCursor> ImageCursor(const char* name, const char* module, const VelSys::TemplatePoint<int>& hotSpot)
{
  // Both a resource that isn't found and a file that doesn't load as a picture end in nullopt, so
  // callers need to test only one result.
  VelSys::FileSpec file;
  if (!VelUIResources::GetImageResourceSpec(file, name, module))
    return std::nullopt;
  QPixmap pixmap(QString::fromStdString(file.GetPath()));
  if (pixmap.isNull())
    return std::nullopt;
  return QCursor(pixmap, hotSpot.h, hotSpot.v);
}

} // namespace

void VelUICursorImpQt::SetImage(const char* name, const char* module, const VelSys::TemplatePoint<int>& hotSpot)
{
  // A shape still waiting from SetShape must be dropped, or the next MakePendingImage would
  // overwrite this image.
  mPendingShape = 0;
  mImage = ImageCursor(name, module, hotSpot);
}

// Records the shape without building a cursor. An image set earlier is dropped first, since
// GetQCursor prefers an image to a system number.
void VelUICursorImpQt::SetShape(unsigned int shape)
{
  mImage.reset();
  mPendingShape = 0;
  // These three shapes have no system number here and need a picture; looking it up waits until
  // the cursor is used.
  if (shape >= 13 && shape <= 15) {
    mPendingShape = shape;
    return;
  }
  // Indexed by shape: shape 5 gives 4, the I-beam in GetQCursor, and shape 12 gives 17, the
  // horizontal resize cursor. The -1 entries belong to shapes 13 to 15, which have returned above.
  // Shapes from 18 up get 0, the arrow.
  static const int kNumbers[18] = {0, 0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 14, 17, -1, -1, -1, 22, 18};
  mSystemNumber = shape < 18 ? kNumbers[shape] : 0;
}

// Turns a waiting shape into an image, at most once per SetShape. It is const because the const
// getters call it first, so the members it writes are a cache.
void VelUICursorImpQt::MakePendingImage() const
{
  if (mPendingShape == 0)
    return;
  const unsigned int shape = mPendingShape;
  // Cleared before the lookup, so a shape for which no picture is found isn't looked up again on
  // each call.
  mPendingShape = 0;
  static const char* const kImages[3] = {"Crsr_ResizeUpDown", "Crsr_ZoomIn", "Crsr_ZoomOut"};
  // Shape 13 takes entry 0 and shape 15 entry 2; the index is in range because SetShape lets only
  // 13 to 15 wait.
  mImage = ImageCursor(kImages[shape - 13], "VelUI", {8, 8});
  // Without a resource of that name, the toolkit's own picture.
  if (!mImage) {
    const QPixmap painted = PaintCursorImage(shape);
    if (!painted.isNull())
      mImage = QCursor(painted, 8, 8);
  }
}

bool VelUICursorImpQt::HasImage() const
{
  // A waiting shape counts as an image only once its picture has been found, so it has to be
  // resolved before the test.
  MakePendingImage();
  return mImage.has_value();
}

QCursor VelUICursorImpQt::GetQCursor() const
{
  MakePendingImage();
  if (mImage)
    return *mImage;
  // Reached only without an image. Numbers with no case of their own, such as 2, 6, 14 and 22 from
  // the shape table, end as the arrow.
  switch (mSystemNumber) {
  case 1:
    return QCursor(Qt::DragCopyCursor);
  case 4:
    return QCursor(Qt::IBeamCursor);
  case 5:
    return QCursor(Qt::CrossCursor);
  case 8:
    return QCursor(Qt::ClosedHandCursor);
  case 9:
    return QCursor(Qt::OpenHandCursor);
  case 10:
    return QCursor(Qt::PointingHandCursor);
  case 17:
    return QCursor(Qt::SizeHorCursor);
  case 18:
    return QCursor(Qt::ForbiddenCursor);
  default:
    // The contextual-menu arrow (3) has no counterpart on this desktop: the arrow.
    return QCursor(Qt::ArrowCursor);
  }
}

void VelUICursorImpQt::SetCursor() const
{
  // Cursors need a GUI application; the cast gives null both when there is no application and when
  // it is a console one.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    return;
  // Qt keeps override cursors on a stack. Replacing the top entry keeps repeated calls from piling
  // up entries that would each need a restore.
  if (QGuiApplication::overrideCursor())
    QGuiApplication::changeOverrideCursor(GetQCursor());
  else
    QGuiApplication::setOverrideCursor(GetQCursor());
}

// Screens ---------------------------------------------------------------------------------------

namespace {

using Rect = VelSys::TemplateRectangle<int>;

// The smallest rectangle round all screens, so with screens of different sizes it can include
// areas that no screen shows. Starting from a null rectangle is harmless, as uniting with one
// returns the other operand.
QRect UnitedGeometry(bool usableMain)
{
  QRect united;
  const QList<QScreen*> screens = QGuiApplication::screens();
  for (QScreen* screen : screens) {
    const bool main = screen == QGuiApplication::primaryScreen();
    united = united.united(main && usableMain ? screen->availableGeometry() : screen->geometry());
  }
  return united;
}

// The bounds of the screen under the active window's top-left corner: the usable part when
// that is the main screen, else the whole screen.
std::optional<QRect> ActiveWindowScreenBounds()
{
  VelUIWindow* window = gApplication ? gApplication->GetActiveWindow() : nullptr;
  VelUIWindowImpQt* half = GetWindowImpQt(window);
  if (!half || !half->GetWidget())
    return std::nullopt;
  const VelSys::TemplateRectangle<int> frame = half->GetWindowRectangle();
  // Null when the corner lies outside every screen, for example after a window is dragged past the
  // left edge; the callers then use the primary screen.
  QScreen* screen = QGuiApplication::screenAt(QPoint(frame.left, frame.top));
  if (!screen)
    return std::nullopt;
  if (screen == QGuiApplication::primaryScreen())
    return screen->availableGeometry();
  return screen->geometry();
}

} // namespace

int VelUIScreenQt::GetNumberOfScreens()
{
  const qsizetype count = QGuiApplication::screens().size();
  // Reports at least one screen, even while Qt lists none.
  return count > 0 ? static_cast<int>(count) : 1;
}

// -3 means the active window's screen, -2 all screens together, -1 the primary one, and 0 upwards
// a position in Qt's list. An index outside these gives a default rectangle, as does having no
// primary screen.
VelSys::TemplateRectangle<int> VelUIScreenQt::GetPhysicalBounds(int index)
{
  QScreen* primary = QGuiApplication::primaryScreen();
  if (!primary)
    return {};
  switch (index) {
  case -3:
    return ToRectangle(ActiveWindowScreenBounds().value_or(primary->geometry()));
  case -2:
    return ToRectangle(UnitedGeometry(false));
  case -1:
    return ToRectangle(primary->geometry());
  default: {
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (index < 0 || index >= screens.size())
      return {};
    return ToRectangle(screens[index]->geometry());
  }
  }
}

VelSys::TemplateRectangle<int> VelUIScreenQt::GetApplicationUsableBounds(int index)
{
  QScreen* primary = QGuiApplication::primaryScreen();
  if (!primary)
    return {};
  switch (index) {
  case -3:
    return ToRectangle(ActiveWindowScreenBounds().value_or(primary->availableGeometry()));
  case -2:
    return ToRectangle(UnitedGeometry(true));
  // Index 0 is answered like -1 because Qt lists the primary screen first. Only the primary screen
  // is reduced to its usable part; higher indexes give whole screens.
  case -1:
  case 0:
    return ToRectangle(primary->availableGeometry());
  default: {
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (index < 0 || index >= screens.size())
      return {};
    return ToRectangle(screens[index]->geometry());
  }
  }
}

// Moves the rectangle into the area of all screens without resizing it.
void VelUIScreenQt::MakeVisible(VelSys::TemplateRectangle<int>& rectangle)
{
  const Rect bounds = GetPhysicalBounds(-2);
  if (bounds.Contains(rectangle))
    return;
  // Bottom and right are corrected before top and left, so the top-left corner wins when the
  // rectangle is too big. With bounds 0 to 1080, a rectangle from 500 to 1700 first moves to -120
  // to 1080, then to 0 to 1200.
  if (rectangle.bottom > bounds.bottom)
    rectangle.MoveBy(0, bounds.bottom - rectangle.bottom);
  if (rectangle.right > bounds.right)
    rectangle.MoveBy(bounds.right - rectangle.right, 0);
  if (rectangle.top < bounds.top)
    rectangle.MoveBy(0, bounds.top - rectangle.top);
  if (rectangle.left < bounds.left)
    rectangle.MoveBy(bounds.left - rectangle.left, 0);
}

namespace {
// Screens can report a missing or absurd physical size; infinities, NaN and values outside 20 to
// 400 become 72.
double SensibleDpi(double dpi) { return std::isfinite(dpi) && dpi >= 20.0 && dpi <= 400.0 ? dpi : 72.0; }
} // namespace

double VelUIScreenQt::GetHorizontalDpi()
{
  QScreen* primary = QGuiApplication::primaryScreen();
  return primary ? SensibleDpi(primary->physicalDotsPerInchX()) : 72.0;
}

double VelUIScreenQt::GetVerticalDpi()
{
  QScreen* primary = QGuiApplication::primaryScreen();
  return primary ? SensibleDpi(primary->physicalDotsPerInchY()) : 72.0;
}

// Colours ---------------------------------------------------------------------------------------

VelUIRGBColor GetHighlightBackground()
{
  // Used when there is no GUI application, and so no palette to ask, or when the palette's colour
  // is invalid.
  const VelUIRGBColor fallback(1.0f, 0.7f, 0.7f);
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    return fallback;
  const QColor colour = QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
  if (!colour.isValid())
    return fallback;
  return {static_cast<float>(colour.redF()), static_cast<float>(colour.greenF()), static_cast<float>(colour.blueF())};
}

VelUIRGBColor GetKeyboardFocusIndicatorColor() { return GetHighlightBackground(); }

std::optional<VelUIRGBColor> GetSystemColor(SystemColor role)
{
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    return std::nullopt;
  QPalette::ColorRole qtRole = QPalette::Window;
  switch (role) {
  case SystemColor::kWindow: qtRole = QPalette::Window; break;
  case SystemColor::kWindowText: qtRole = QPalette::WindowText; break;
  case SystemColor::kBase: qtRole = QPalette::Base; break;
  case SystemColor::kAlternateBase: qtRole = QPalette::AlternateBase; break;
  case SystemColor::kText: qtRole = QPalette::Text; break;
  case SystemColor::kMid: qtRole = QPalette::Mid; break;
  case SystemColor::kHighlight: qtRole = QPalette::Highlight; break;
  case SystemColor::kHighlightedText: qtRole = QPalette::HighlightedText; break;
  }
  // The active group is read whatever window has the focus, so the colours don't change when the
  // application goes to the background.
  const QColor colour = QGuiApplication::palette().color(QPalette::Active, qtRole);
  return VelUIRGBColor(static_cast<float>(colour.redF()), static_cast<float>(colour.greenF()),
                       static_cast<float>(colour.blueF()));
}

// Theme texts -----------------------------------------------------------------------------------

unsigned int ControlSizeOfThemeVariant(unsigned int variant)
{
  switch (variant) {
  case 0:
  case 1:
    return 1;
  case 2:
    return 2;
  case 3:
    return 3;
  default:
    return 0;
  }
}

// A theme size outside 1 to 3 counts as not set and leaves the choice to the window; a pane
// without a window then gets 0, which GetThemeFont treats as full size.
unsigned int GetThemeControlSize(const VelUIPane& pane)
{
  // The pane's theme ('smal', 'mini', the rows of some lists) first, then the window's variant.
  if (const VelUITheme* theme = pane.GetTheme())
    if (const unsigned int own = theme->GetControlSize(); own >= 1 && own <= 3)
      return own;
  const VelUIWindow* window = pane.GetWindow();
  return window ? ControlSizeOfThemeVariant(window->GetThemeVariant()) : 0u;
}

unsigned int GetThemeFontID(unsigned int size)
{
  switch (size) {
  case 2:
    return 1;
  case 3:
    return 109;
  default:
    return 0;
  }
}

QFont GetThemeFont(unsigned int size)
{
  QFont font = QApplication::font();
  // The small and mini fonts keep the proportions of 11 and 9 to 13 points.
  const double scale = size == 2 ? 11.0 / 13.0 : size == 3 ? 9.0 / 13.0 : 1.0;
  if (scale != 1.0) {
    // A font has either a point size or a pixel size, and Qt reports -1 for the other, so the one
    // in use is scaled. A 16 pixel font becomes 13 for size 2 and 11 for size 3; the minimum of 1
    // keeps the pixel size valid.
    if (font.pointSizeF() > 0)
      font.setPointSizeF(font.pointSizeF() * scale);
    else if (font.pixelSize() > 0)
      font.setPixelSize(std::max(1, static_cast<int>(font.pixelSize() * scale)));
  }
  return font;
}

// Measures the text as a single line: the height is the font's, even for an empty text, and the
// width is the advance plus 3.
VelSys::TemplateRectangle<int> GetTextSize(const Uni16String& text, unsigned int size)
{
  const QFontMetrics metrics(GetThemeFont(size));
  return {0, 0, metrics.height(), metrics.horizontalAdvance(ToQString(text)) + 3};
}

// Time texts ------------------------------------------------------------------------------------

namespace DataTimeUtilities {

Uni16Char TimeSeparator()
{
  const QString format = QLocale().timeFormat(QLocale::ShortFormat);
  // The pattern letters of hours, minutes, seconds, the day period and the zone, with quotes
  // and commas, lead the format; the next character separates.
  static const QString kPatternCharacters = QStringLiteral("HhmsSakKzAPpt',");
  qsizetype i = 0;
  while (i < format.size() && kPatternCharacters.contains(format[i]))
    ++i;
  // "HH:mm" stops at index 2 and gives the colon, "h.mm AP" gives the full stop. A format that
  // starts with another character, or has nothing but pattern characters, falls back to the colon.
  if (i == 0 || i >= format.size())
    return u':';
  return format[i].unicode();
}

// Reads hours, then optional minutes and seconds, and returns the number of characters read,
// leading spaces included. Null gives 0, and malformed text gives the largest unsigned value;
// `seconds` may then hold a partial sum, so check the result before using it.
unsigned int TimeStringToSeconds(const Uni16Char* text, unsigned int& seconds)
{
  seconds = 0;
  if (!text)
    return 0;
  const Uni16Char separator = TimeSeparator();
  constexpr unsigned int kMalformed = ~0u;
  unsigned int read = 0;
  while (text[read] == u' ')
    ++read;
  unsigned int field = 0;
  int separators = 0;
  for (; text[read] != 0; ++read) {
    const Uni16Char c = text[read];
    if (c == separator) {
      if (++separators == 3)
        return kMalformed;
      // Each separator closes a field and moves the sum up one unit: "1:30:15" gives 60, then
      // 5400, and the last field is added below for 5415.
      seconds = (seconds + field) * 60;
      field = 0;
    } else if (c >= u'0' && c <= u'9') {
      field = field * 10 + static_cast<unsigned int>(c - u'0');
    } else if (c == u' ') {
      // A space after the time ends it, so text that follows is left to the caller.
      break;
    } else {
      return kMalformed;
    }
  }
  // Brings shorter forms to seconds: "1:30" holds 60 and field 30 here and gives 5400, while "2"
  // has no separator and gives 7200.
  if (separators == 2)
    seconds += field;
  else if (separators == 1)
    seconds = (seconds + field) * 60;
  else
    seconds = field * 3600;
  return read;
}

Uni16String SecondsToTimeString(unsigned int seconds)
{
  // Wraps at midnight, as QTime holds only times within a day: 90000 seconds shows as one o'clock.
  const unsigned int ofDay = seconds % (24 * 3600);
  const QTime time(static_cast<int>(ofDay / 3600), static_cast<int>(ofDay % 3600 / 60), static_cast<int>(ofDay % 60));
  // The long format less its time zone: hours, minutes and seconds.
  QString format = QLocale().timeFormat(QLocale::LongFormat);
  // Removes the zone letters with the blanks before them and any brackets round them, so "HH:mm:ss
  // (t)" becomes "HH:mm:ss". The trim below covers formats where the zone comes first.
  format.remove(QRegularExpression(QStringLiteral("\\s*\\(?\\bt+\\b\\)?")));
  return ToUni16String(QLocale().toString(time, format.trimmed()));
}

bool SecondsToTimeString(unsigned int seconds, Uni16Char* buffer, std::size_t capacity)
{
  if (!buffer || capacity == 0)
    return false;
  const Uni16String text = SecondsToTimeString(seconds);
  // One place is kept for the terminating zero. With a capacity of 6, "12:34:56" is cut to "12:34"
  // and the result is false, so false can also mean a shortened but terminated text.
  const std::size_t count = std::min(text.size(), capacity - 1);
  std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(count), buffer);
  buffer[count] = 0;
  return count == text.size();
}

} // namespace DataTimeUtilities

} // namespace VelUI
