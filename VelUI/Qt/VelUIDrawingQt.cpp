/*
 * Draws the toolkit's vector, text and image operations through a QPainter and converts pixels
 * between the toolkit's images and QImage. A drawing's half gathers a path and a stack of styles,
 * and reaches a painter only between Attach and Detach; without one, state and path calls are
 * still recorded but nothing is painted. The painter's transformation is the CTM followed by a
 * device transformation, renewed when the half changes the CTM. Widget drawings borrow the
 * caller's painter, while bitmap drawings paint on a QImage of their own between Begin and End,
 * and its pixels are copied into the toolkit image at the end. A factory, registered when the
 * library loads, makes these halves.
 */
#include "VelUI/Qt/VelUIDrawingQt.h"
#include "VelUI/Controls/VelUIDrawingOffscreen.h"
#include "VelUI/Qt/VelUIPlatformQt.h"
#include "VelUI/Qt/VelUIQtSupport.h"
#include "VelSys/FileSpec.h"
#include <QApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QtEndian>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <QWidget>
#include <cmath>
#include <cstring>
#include <numbers>

namespace VelUI {

namespace {

using Matrix = VelUIDrawingBase::Matrix;
using Point = VelUIDrawingBase::Point;
using RectD = VelUIDrawingBase::RectD;

// The off-diagonal terms change places because QTransform takes them in row-vector order: x
// becomes m00 * x + m01 * y + tx.
QTransform ToQTransform(const Matrix& m) { return QTransform(m.m00, m.m10, m.m01, m.m11, m.tx, m.ty); }
QPointF ToQPoint(const Point& point) { return {point.h, point.v}; }
// Normalized, so a rectangle whose bottom is less than its top, as in a drawing with y upwards,
// still gets a positive height.
QRectF ToQRectF(const RectD& r) { return QRectF(r.left, r.top, r.right - r.left, r.bottom - r.top).normalized(); }
RectD ToRectD(const QRectF& r) { return {r.top(), r.left(), r.top() + r.height(), r.left() + r.width()}; }

QColor ToQColor(const VelUIRGBColor& color, double alpha)
{
  // NaN is tested apart because std::clamp would hand it through; QColor accepts only components
  // from 0 to 1 here.
  const auto clamp = [](double value) { return std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0); };
  return QColor::fromRgbF(static_cast<float>(clamp(color.red)), static_cast<float>(clamp(color.green)),
                          static_cast<float>(clamp(color.blue)), static_cast<float>(clamp(alpha)));
}

// The font of the text state: the name as given (the default family for none), sized in
// drawing units.
QFont TextFont(const std::string& name, double size)
{
  QFont font;
  if (!name.empty())
    font.setFamily(QString::fromUtf8(name.c_str()));
  // Whole pixels, and at least 1, since Qt refuses a pixel size of 0 or less: 12.5 becomes 13, 0.2
  // becomes 1.
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
  return font;
}

// The system font of a text box: the application font, 11/13 of it small (and for unknown
// sizes), 9/13 mini; bold for any weight but 0, except mini.
QFont BoxFont(VelUIDrawingBase::TextSize size, VelUIDrawingBase::TextWeight weight)
{
  QFont font = QGuiApplication::font();
  const double factor = size == VelUIDrawingBase::kTextSizeNormal ? 1.0
                        : size == VelUIDrawingBase::kTextSizeMini ? 9.0 / 13.0
                                                                  : 11.0 / 13.0;
  // The point size is -1 for a font that was sized in pixels, so the factor is applied to
  // whichever size the font has. A 13 point font gives 11 small and 9 mini.
  if (font.pointSizeF() > 0)
    font.setPointSizeF(font.pointSizeF() * factor);
  else
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pixelSize() * factor))));
  font.setBold(weight != VelUIDrawingBase::kTextWeightNormal && size != VelUIDrawingBase::kTextSizeMini);
  return font;
}

// The invalid format doubles as the answer for formats this layer cannot hold; callers test for it
// before they touch pixels.
QImage::Format QtFormatOf(std::uint32_t format)
{
  switch (format) {
  case VelUIDrawingImage::kFormatRGB:
    return QImage::Format_RGB888;
  case VelUIDrawingImage::kFormatARGB:
    return QImage::Format_ARGB32;
  case VelUIDrawingImage::kFormatPremultipliedARGB:
    return QImage::Format_ARGB32_Premultiplied;
  default:
    return QImage::Format_Invalid;
  }
}

// A row of alpha, red, green, blue bytes as the toolkit's pixels (read most significant first);
// answers the alphas of the row and-ed together. Four pixels at a time where the processor can:
// one by one, the splash's 200,000 took 1.4 M instructions.
QRgb ArgbBytesToQRgb(const unsigned char* in, QRgb* out, unsigned width)
{
  unsigned x = 0;
  // Only the alpha bits start set, so the colour bits never reach the answer: it is 0xff000000
  // exactly when the whole row is opaque.
  QRgb alphas = 0xff000000u;
#if defined(__SSE2__) && Q_BYTE_ORDER == Q_LITTLE_ENDIAN
  __m128i together = _mm_set1_epi32(-1);
  for (; x + 4 <= width; x += 4) {
    const __m128i read = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + std::size_t(x) * 4));
    // Bytes swapped in each 16-bit half, then the halves of each pixel swapped.
    const __m128i bytes = _mm_or_si128(_mm_slli_epi16(read, 8), _mm_srli_epi16(read, 8));
    // For the bytes 11 22 33 44 the first step leaves 22 11 44 33 and this one 44 33 22 11, which
    // a little-endian processor reads as 0x11223344.
    const __m128i pixels = _mm_shufflehi_epi16(_mm_shufflelo_epi16(bytes, 0xB1), 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), pixels);
    together = _mm_and_si128(together, pixels);
  }
  // The aligned store needs a 16-byte boundary. With fewer than four pixels the register is still
  // all ones and changes nothing.
  alignas(16) QRgb lanes[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(lanes), together);
  alphas &= lanes[0] & lanes[1] & lanes[2] & lanes[3];
#endif
  // Takes what the blocks of four left over, 2 pixels of a row of 6, or the whole row where the
  // block loop is not built in.
  for (; x < width; ++x) {
    out[x] = qFromBigEndian<QRgb>(in + std::size_t(x) * 4);
    alphas &= out[x];
  }
  return alphas;
}

// Pixels in the toolkit's byte order (rows without gaps) as a QImage; null when they cannot be.
QImage PixelsToQImage(const unsigned char* pixels, std::uint64_t size, std::uint32_t format, unsigned width,
                      unsigned height)
{
  const QImage::Format qtFormat = QtFormatOf(format);
  const unsigned bytes = VelUIDrawingImage::BytesPerPixel(static_cast<VelUIDrawingImage::ImageFormat>(format));
  // The product is taken in 64 bits, so that 70000 x 70000 does not wrap at 32 bits and pass as a
  // small picture. A buffer larger than needed is accepted.
  if (!pixels || qtFormat == QImage::Format_Invalid || width == 0 || height == 0 ||
      std::uint64_t(width) * height * bytes > size)
    return {};
  const std::uint64_t scanLine = std::uint64_t(width) * bytes;
  QImage image(static_cast<int>(width), static_cast<int>(height), qtFormat);
  if (image.isNull())
    return {};
  // Alpha, red, green, blue in memory order is the toolkit's pixel read most significant first.
  QRgb alphas = 0xff000000u;
  // Copied row by row because QImage pads its rows to 4 bytes: a row of 3 RGB pixels is 9 bytes in
  // the source and 12 in the image.
  for (unsigned y = 0; y < height; ++y) {
    const unsigned char* in = pixels + y * scanLine;
    uchar* out = image.scanLine(static_cast<int>(y));
    if (bytes == 3) {
      std::memcpy(out, in, scanLine);
      continue;
    }
    auto* line = reinterpret_cast<QRgb*>(out);
    alphas &= ArgbBytesToQRgb(in, line, width);
  }
  // An opaque picture is kept without alpha: with alpha, the painter converts it to premultiplied
  // pixels at every paint (the splash's 660 x 300 took a pass over 800 KB each time).
  if (qtFormat == QImage::Format_ARGB32 && qAlpha(alphas) == 0xff)
    image.reinterpretAsFormat(QImage::Format_RGB32);
  return image;
}

} // namespace

// The result holds its own copy of the pixels, so it stays valid when the toolkit's image changes,
// but does not follow the change.
QImage ToQImage(const VelUIDrawingImage& image)
{
  return PixelsToQImage(image.GetPixelData(), image.GetPixelDataSize(), image.GetImageFormat(), image.GetWidth(),
                        image.GetHeight());
}

// The way back from ToQImage. The image keeps its format and size: the source is converted to the
// format, and only the area both have in common, from the top left, is written. Pixels outside it
// stay as they were, and nothing happens for a null source or an image without pixels.
void WritePixels(const QImage& source, VelUIDrawingImage& image)
{
  const QImage::Format qtFormat = QtFormatOf(image.GetImageFormat());
  if (!image.GetPixelData() || qtFormat == QImage::Format_Invalid || source.isNull())
    return;
  const QImage converted = source.convertToFormat(qtFormat);
  const unsigned width = std::min<unsigned>(image.GetWidth(), static_cast<unsigned>(converted.width()));
  const unsigned height = std::min<unsigned>(image.GetHeight(), static_cast<unsigned>(converted.height()));
  for (unsigned y = 0; y < height; ++y) {
    const uchar* in = converted.constScanLine(static_cast<int>(y));
    unsigned char* out = image.GetScanLine(y);
    if (image.GetImageFormat() == VelUIDrawingImage::kFormatRGB) {
      std::memcpy(out, in, std::size_t(width) * 3);
      continue;
    }
    const auto* line = reinterpret_cast<const QRgb*>(in);
    // Written byte by byte as alpha, red, green, blue, so the order in memory does not depend on
    // the processor's.
    for (unsigned x = 0; x < width; ++x) {
      *out++ = static_cast<unsigned char>(qAlpha(line[x]));
      *out++ = static_cast<unsigned char>(qRed(line[x]));
      *out++ = static_cast<unsigned char>(qGreen(line[x]));
      *out++ = static_cast<unsigned char>(qBlue(line[x]));
    }
  }
}

// Answers a new image that the caller owns, or null if the picture is null, the format has no Qt
// match, or pixels or platform image cannot be made. The pixels are written first because the
// platform image is built from them.
VelUIDrawingImage* CreateDrawingImage(const QImage& picture, VelUIDrawingImage::ImageFormat format)
{
  if (picture.isNull() || QtFormatOf(format) == QImage::Format_Invalid)
    return nullptr;
  auto image = std::make_unique<VelUIDrawingImage>(format, static_cast<unsigned>(picture.width()),
                                                   static_cast<unsigned>(picture.height()));
  if (!image->GetPixelData())
    return nullptr;
  WritePixels(picture, *image);
  if (!image->CreatePlatformImageFromPixelData())
    return nullptr;
  return image.release();
}

// The drawing half --------------------------------------------------------------------------------

VelUIDrawingBaseImpQt::VelUIDrawingBaseImpQt(VelUIDrawingBase& drawing) : VelUIDrawingStateImp(drawing) {}

VelUIDrawingBaseImpQt::~VelUIDrawingBaseImpQt() = default;

// Runs `paint` so that text and pictures are not upside down where y points upwards. There a
// negative m22 would mirror them, so the space is mirrored once more about the line `y`: with y =
// 10, 12 goes to 8 and 10 stays. The painter's save is paired here and therefore not counted in
// mPainterSaves.
template <class Paint>
void VelUIDrawingBaseImpQt::Upright(double y, Paint paint)
{
  if (mPainter->transform().m22() >= 0) {
    paint();
    return;
  }
  mPainter->save();
  mPainter->translate(0, 2 * y);
  mPainter->scale(1, -1);
  paint();
  mPainter->restore();
}

// Starts painting on `painter`, which must stay alive until Detach. `device` takes the drawing's
// space to the painter's. A null painter leaves the half recording only.
void VelUIDrawingBaseImpQt::Attach(QPainter* painter, const QTransform& device, QWidget* widget)
{
  mPainter = painter;
  mDevice = device;
  mWidget = widget;
  mPainterSaves = 0;
  if (!mPainter)
    return;
  // The styles may have been set before there was a painter, so the current antialiasing is handed
  // over now.
  mPainter->setRenderHint(QPainter::Antialiasing, mStyles.back().antialias);
  mPainter->setRenderHint(QPainter::SmoothPixmapTransform, true);
  ApplyTransform();
}

// Undoes the saves a caller left open, so that the painter goes back at the level it came with. It
// must run while the painter is still active. The unfinished path is dropped.
void VelUIDrawingBaseImpQt::Detach()
{
  while (mPainter && mPainterSaves > 0) {
    mPainter->restore();
    --mPainterSaves;
  }
  mPainter = nullptr;
  mWidget = nullptr;
  mPath = QPainterPath();
}

// Qt applies the left factor first: a point goes through the CTM and then through the device. The
// painter's transformation is replaced, not added to, so repeated calls do no harm.
void VelUIDrawingBaseImpQt::ApplyTransform()
{
  if (mPainter)
    mPainter->setTransform(ToQTransform(GetCTM()) * mDevice);
}

// Three stacks grow together: the inherited state, the styles and the painter's. The painter's
// saves are counted apart, because a Save made before Attach has no counterpart there.
void VelUIDrawingBaseImpQt::Save()
{
  VelUIDrawingStateImp::Save();
  mStyles.push_back(mStyles.back());
  if (mPainter) {
    mPainter->save();
    ++mPainterSaves;
  }
}

void VelUIDrawingBaseImpQt::Restore()
{
  if (mStyles.size() <= 1) // unpaired: the initial state stays
    return;
  VelUIDrawingStateImp::Restore();
  mStyles.pop_back();
  if (mPainter && mPainterSaves > 0) {
    mPainter->restore();
    --mPainterSaves;
  }
  // Set again from the restored CTM, because a Save older than the painter gave it nothing to
  // restore.
  ApplyTransform();
}

void VelUIDrawingBaseImpQt::Scale(double sx, double sy)
{
  VelUIDrawingStateImp::Scale(sx, sy);
  ApplyTransform();
}

void VelUIDrawingBaseImpQt::SetCTM(const Matrix& matrix)
{
  VelUIDrawingStateImp::SetCTM(matrix);
  ApplyTransform();
}

void VelUIDrawingBaseImpQt::BeginPath(VelUIDrawingBase::PaintOperatorHint) { mPath = QPainterPath(); }

void VelUIDrawingBaseImpQt::MoveTo(const Point& point) { mPath.moveTo(ToQPoint(point)); }

// Without a current point the line only sets one; Qt would otherwise draw it from (0, 0).
void VelUIDrawingBaseImpQt::LineTo(const Point& point)
{
  if (mPath.elementCount() == 0)
    mPath.moveTo(ToQPoint(point));
  else
    mPath.lineTo(ToQPoint(point));
}

// On an empty path the curve starts at its first control point, for the same reason as in LineTo.
void VelUIDrawingBaseImpQt::CurveTo(const Point& control1, const Point& control2, const Point& end)
{
  if (mPath.elementCount() == 0)
    mPath.moveTo(ToQPoint(control1));
  mPath.cubicTo(ToQPoint(control1), ToQPoint(control2), ToQPoint(end));
}

// Rounds the corner at `first` between the current point and the direction of `second`: a line to
// where the circle touches the first side, then the arc to where it touches the other. From (0, 0)
// with first (10, 0), second (10, 10) and radius 2, the tangent length is 2, the line ends at (8,
// 0), the centre is (8, 2) and the arc ends at (10, 2).
void VelUIDrawingBaseImpQt::ArcTo(const Point& first, const Point& second, double radius)
{
  const QPointF p1 = ToQPoint(first);
  if (mPath.elementCount() == 0) {
    mPath.moveTo(p1);
    return;
  }
  const QPointF p0 = mPath.currentPosition();
  const QPointF p2 = ToQPoint(second);
  const QPointF v1 = p0 - p1;
  const QPointF v2 = p2 - p1;
  const double length1 = std::hypot(v1.x(), v1.y());
  const double length2 = std::hypot(v2.x(), v2.y());
  // The lengths times the sine of the corner's angle; comparing it with their product makes the
  // test for a straight line independent of scale. It also keeps the divisions by the tangent and
  // by the bisector's length below away from zero.
  const double cross = v1.x() * v2.y() - v1.y() * v2.x();
  // Degenerate corners get the straight line to the first point.
  if (radius <= 0 || length1 == 0 || length2 == 0 || std::abs(cross) < 1e-12 * length1 * length2) {
    mPath.lineTo(p1);
    return;
  }
  const QPointF u1 = v1 / length1;
  const QPointF u2 = v2 / length2;
  // Rounding can push the cosine just past 1 or -1, where acos answers NaN.
  const double angle = std::acos(std::clamp(u1.x() * u2.x() + u1.y() * u2.y(), -1.0, 1.0));
  const double tangent = radius / std::tan(angle / 2);
  const QPointF t1 = p1 + u1 * tangent;
  const QPointF t2 = p1 + u2 * tangent;
  QPointF bisector = u1 + u2;
  bisector /= std::hypot(bisector.x(), bisector.y());
  const QPointF centre = p1 + bisector * (radius / std::sin(angle / 2));
  const double start = std::atan2(t1.y() - centre.y(), t1.x() - centre.x());
  double sweep = std::atan2(t2.y() - centre.y(), t2.x() - centre.x()) - start;
  // Brings the sweep to at most half a turn, the short way round: from 170 to -170 degrees the
  // difference is -340, which becomes 20.
  while (sweep > std::numbers::pi)
    sweep -= 2 * std::numbers::pi;
  while (sweep < -std::numbers::pi)
    sweep += 2 * std::numbers::pi;
  mPath.lineTo(t1);
  // Qt measures angles in degrees with y turned upwards.
  const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
  mPath.arcTo(box, -start * 180 / std::numbers::pi, -sweep * 180 / std::numbers::pi);
}

void VelUIDrawingBaseImpQt::AngleArc(const Point& centre, double radius, double start, double end)
{
  // Clockwise in the drawing's mathematical sense: the angle decreases from start to end.
  constexpr double kTurn = 2 * std::numbers::pi;
  // The sweep ends between minus one turn and 0. From 0 to a quarter turn it becomes minus three
  // quarters, from 0 to a full turn it is a whole circle, and equal angles give no arc.
  double sweep = end - start;
  if (sweep <= -kTurn)
    sweep = -kTurn;
  else if (sweep != 0) {
    // A whole number of turns the other way is still a whole circle.
    sweep = std::fmod(sweep, kTurn);
    if (sweep >= 0)
      sweep -= kTurn;
  }
  const QRectF box(centre.h - radius, centre.v - radius, 2 * radius, 2 * radius);
  const double qtStart = -start * 180 / std::numbers::pi;
  // An empty path begins at the arc's start. Otherwise arcTo joins the current point to it with a
  // straight line.
  if (mPath.elementCount() == 0)
    mPath.arcMoveTo(box, qtStart);
  mPath.arcTo(box, qtStart, -sweep * 180 / std::numbers::pi);
}

void VelUIDrawingBaseImpQt::ClosePath() { mPath.closeSubpath(); }

void VelUIDrawingBaseImpQt::SetFillColor(const VelUIRGBColor& color, double alpha)
{
  mStyles.back().fill = ToQColor(color, alpha);
}

void VelUIDrawingBaseImpQt::SetStrokeColor(const VelUIRGBColor& color, double alpha)
{
  mStyles.back().stroke = ToQColor(color, alpha);
}

// A width of 0, which negative widths become too, is Qt's thinnest pen: one device pixel whatever
// the scale.
void VelUIDrawingBaseImpQt::SetStrokeWidth(double width) { mStyles.back().width = std::max(0.0, width); }

void VelUIDrawingBaseImpQt::SetStrokeStyle(VelUIDrawingBase::PenStyle style) { mStyles.back().penStyle = style; }

// Kept in the style as well as passed on, so that a painter attached later gets it.
void VelUIDrawingBaseImpQt::SetEnableAntialiasing(bool enable)
{
  mStyles.back().antialias = enable;
  if (mPainter)
    mPainter->setRenderHint(QPainter::Antialiasing, enable);
}

// Built afresh for each stroke from the current style. Flat caps keep dashes at their exact
// length; other caps would lengthen them into the gaps.
QPen VelUIDrawingBaseImpQt::MakePen() const
{
  const Style& style = mStyles.back();
  QPen pen(style.stroke);
  pen.setWidthF(style.width);
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  if (style.penStyle == VelUIDrawingBase::kPenDashed) {
    // Qt counts dashes in pen widths; the toolkit's are 2 units on, 2 off.
    const double unit = style.width > 0 ? style.width : 1.0;
    // A pen of width 4 gets 0.5 on and 0.5 off, which is 2 units each. For width 0 the divisor is
    // 1, avoiding a division by zero.
    pen.setDashPattern({2.0 / unit, 2.0 / unit});
    pen.setDashOffset(0);
  }
  return pen;
}

// Paints the gathered path and uses it up, even without a painter, so the next path starts empty.
// Modes 2 and 4 fill, 3 and 5 fill and stroke, and other values stroke.
void VelUIDrawingBaseImpQt::Draw(VelUIDrawingBase::DrawMode mode)
{
  QPainterPath path = std::move(mPath);
  mPath = QPainterPath();
  if (!mPainter)
    return;
  bool fill = false;
  bool stroke = true;
  switch (static_cast<std::uint32_t>(mode)) {
  case 2:
  case 4:
    fill = true;
    stroke = false;
    break;
  case 3:
  case 5:
    fill = true;
    break;
  default:
    break;
  }
  if (fill) {
    path.setFillRule((mode & VelUIDrawingBase::kDrawEOFill) ? Qt::OddEvenFill : Qt::WindingFill);
    // Filled before it is stroked, since the inner half of the stroke lies over the fill.
    mPainter->fillPath(path, mStyles.back().fill);
  }
  if (stroke)
    mPainter->strokePath(path, MakePen());
}

void VelUIDrawingBaseImpQt::StrokeRectangle(const RectD& rectangle)
{
  if (!mPainter)
    return;
  // A path of its own, so that one being gathered in mPath is left alone.
  QPainterPath path;
  path.addRect(ToQRectF(rectangle));
  mPainter->strokePath(path, MakePen());
}

void VelUIDrawingBaseImpQt::FillRectangle(const RectD& rectangle)
{
  if (mPainter)
    mPainter->fillRect(ToQRectF(rectangle), mStyles.back().fill);
}

// Intersects with the clip in force, so a clip can only shrink; a wider one comes back through
// Restore.
void VelUIDrawingBaseImpQt::SetClipRectangle(const RectD& rectangle)
{
  if (mPainter)
    mPainter->setClipRect(ToQRectF(rectangle), Qt::IntersectClip);
}

// Answers in the drawing's current coordinates: the bounds of the clip or, with none set, the
// whole device mapped back through the inverse transformation. Without a painter the rectangle is
// empty.
RectD VelUIDrawingBaseImpQt::GetClipRectangle() const
{
  if (!mPainter)
    return {};
  if (mPainter->hasClipping())
    return ToRectD(mPainter->clipBoundingRect());
  const QPaintDevice* device = mPainter->device();
  if (!device)
    return {};
  const QRectF whole(0, 0, device->width(), device->height());
  return ToRectD(mPainter->transform().inverted().mapRect(whole));
}

void VelUIDrawingBaseImpQt::DrawText(const Uni16String& text)
{
  if (!mPainter || text.empty())
    return;
  const QPointF at = ToQPoint(GetTextPosition());
  mPainter->save();
  mPainter->setFont(TextFont(Current().fontName, Current().fontSize));
  mPainter->setPen(mStyles.back().fill); // text takes the fill colour
  // The text position is on the baseline, so mirroring about its y turns the letters over and
  // leaves the baseline in place.
  Upright(at.y(), [&] { mPainter->drawText(at, ToShownText(text)); });
  mPainter->restore();
}

void VelUIDrawingBaseImpQt::DrawTextBox(const Uni16String& text, const RectD& box, VelUIDrawingBase::TextAlign align,
                                        VelUIDrawingBase::TextSize size, VelUIDrawingBase::TextWeight weight,
                                        VelUIDrawingBase::TextTruncate truncate)
{
  if (!mPainter || text.empty())
    return;
  const QFont font = BoxFont(size, weight);
  const QRectF area = ToQRectF(box);
  QString shown = ToShownText(text);
  // The text is shortened with the same font it is drawn in, so that it fits the box's width;
  // other truncation values leave it whole.
  if (truncate == VelUIDrawingBase::kTextTruncateMiddle || truncate == VelUIDrawingBase::kTextTruncateEnd)
    shown = QFontMetricsF(font).elidedText(shown, truncate == VelUIDrawingBase::kTextTruncateMiddle ? Qt::ElideMiddle : Qt::ElideRight,
                                           area.width());
  const Qt::Alignment horizontal = align == VelUIDrawingBase::kTextAlignLeft    ? Qt::AlignLeft
                                   : align == VelUIDrawingBase::kTextAlignRight ? Qt::AlignRight
                                                                                : Qt::AlignHCenter;
  mPainter->save();
  mPainter->setFont(font);
  mPainter->setPen(mStyles.back().fill);
  // Mirrored about its middle, the box falls onto itself: for one from 10 to 30, 10 and 30 change
  // places. Top alignment thus means the top as seen.
  Upright(area.center().y(), [&] { mPainter->drawText(area, int(horizontal | Qt::AlignTop | Qt::TextSingleLine), shown); });
  mPainter->restore();
}

// Measures with the font DrawText uses and needs no painter. The result starts at (0, 0), with the
// height as bottom and the width as right.
RectD VelUIDrawingBaseImpQt::GetTextExtent(const Uni16String& text)
{
  const QFontMetricsF metrics(TextFont(Current().fontName, Current().fontSize));
  // Going through float drops tiny excesses before rounding up, so 12.00000001 stays 12. The width
  // is then made even: 14.5 gives 15 and then 16.
  auto width = static_cast<long>(std::ceil(static_cast<float>(metrics.horizontalAdvance(ToShownText(text)))));
  if (width % 2 != 0)
    ++width;
  const auto height = static_cast<long>(std::ceil(static_cast<float>(metrics.ascent() + metrics.descent())));
  return {0, 0, static_cast<double>(height), static_cast<double>(width)};
}

// Paints the QImage that the image's Qt half holds; an image without such a half is converted at
// each call. Without a rectangle the picture lies at the origin, one unit per pixel.
void VelUIDrawingBaseImpQt::DrawImage(const VelUIDrawingImage& image, const RectD* rectangle)
{
  if (!mPainter)
    return;
  // Declared outside the branch because `picture` may point to it until the end of the method.
  QImage converted;
  const QImage* picture = nullptr;
  if (auto* half = dynamic_cast<const VelUIDrawingImageImpQt*>(image.GetImp()))
    picture = &half->GetQImage();
  else {
    converted = ToQImage(image);
    picture = &converted;
  }
  if (picture->isNull())
    return;
  const QRectF target = rectangle ? ToQRectF(*rectangle) : QRectF(0, 0, picture->width(), picture->height());
  Upright(target.center().y(), [&] { mPainter->drawImage(target, *picture); });
}

void VelUIDrawingBaseImpQt::DrawListBoxFrame(const RectD& frame, bool active)
{
  if (!mPainter)
    return;
  QStyleOptionFrame option;
  // The widget's palette and state come first; the frame's own values below then override them, so
  // `active` wins over the widget's window.
  if (mWidget)
    option.initFrom(mWidget);
  // Style options hold whole numbers, so the frame is rounded to them.
  option.rect = ToQRectF(frame).toRect();
  option.lineWidth = 1;
  option.state |= QStyle::State_Sunken;
  if (active)
    option.state |= QStyle::State_Active;
  else
    option.state &= ~QStyle::State_Active;
  QStyle* style = mWidget ? mWidget->style() : QApplication::style();
  if (style)
    style->drawPrimitive(QStyle::PE_Frame, &option, mPainter, mWidget);
}

// The paint context of a widget -------------------------------------------------------------------

VelUIDrawingQt::VelUIDrawingQt(QPainter& painter, QWidget* widget, const VelUIPane* pane)
    : VelUIDrawingBase(CalculateTransformationMatrixBasedOnPane(pane, kOriginTopLeft),
                       new VelUIDrawingBaseImpQt(*this))
{
  // The device takes the pane's window space back to the widget's own coordinates.
  Matrix toWidget;
  toWidget.InvertFrom(GetBaseTransform());
  auto* half = static_cast<VelUIDrawingBaseImpQt*>(GetImp());
  // The CTM is set before Attach, which then hands the painter the finished product of both
  // transformations.
  half->SetCTM(GetCTM());
  half->Attach(&painter, ToQTransform(toWidget), widget);
}

// The painter belongs to the caller and outlives this drawing, so it must be released with its
// saves undone.
VelUIDrawingQt::~VelUIDrawingQt() { static_cast<VelUIDrawingBaseImpQt*>(GetImp())->Detach(); }

// Bitmaps ------------------------------------------------------------------------------------------

bool VelUIDrawingBitmapImpQt::OpenTarget(QImage pixels)
{
  if (pixels.isNull())
    return false;
  // The picture must be in its final place before the painter begins, since the painter keeps a
  // pointer to the device it paints on.
  mTarget = std::move(pixels);
  auto painter = std::make_unique<QPainter>();
  if (!painter->begin(&mTarget)) {
    mTarget = QImage();
    return false;
  }
  mTargetPainter = std::move(painter);
  SetCTM(GetDrawing().GetCTM());
  // Turns y upwards with the origin at the bottom left: in a target 100 high, y = 0 lands on 100
  // and y = 100 on 0.
  Attach(mTargetPainter.get(), QTransform(1, 0, 0, -1, 0, mTarget.height()));
  return true;
}

// The order matters: Detach restores the saves while the painter is active, the painter ends
// before the pixels are read, and the image is refreshed once they are written. Without an open
// target nothing happens, so closing twice does no harm.
void VelUIDrawingBitmapImpQt::CloseTarget(VelUIDrawingImage& image)
{
  if (!mTargetPainter)
    return;
  Detach();
  mTargetPainter->end();
  mTargetPainter.reset();
  WritePixels(mTarget, image);
  mTarget = QImage();
  image.UpdateImage();
}

// Offscreen ----------------------------------------------------------------------------------------

VelUIDrawingOffscreenImpQt::VelUIDrawingOffscreenImpQt(VelUIDrawingBase& drawing,
                                                       const VelSys::TemplateRectangle<int>& rectangle)
    : VelUIDrawingBitmapImpQt(drawing), mRectangle(rectangle)
{
}

// Ends here rather than in the base class, because closing writes into mImage, which is gone by
// the time the base is destroyed.
VelUIDrawingOffscreenImpQt::~VelUIDrawingOffscreenImpQt() { End(); }

// Starts an empty, transparent picture of the rectangle's size. Answers false for an empty
// rectangle or if no pixels can be had; an earlier picture is lost even then.
bool VelUIDrawingOffscreenImpQt::Begin()
{
  End();
  mImage.reset(); // an image not extracted is lost
  const int width = mRectangle.GetWidth();
  const int height = mRectangle.GetHeight();
  if (width <= 0 || height <= 0)
    return false;
  auto image = std::make_unique<VelUIDrawingImage>(VelUIDrawingImage::kFormatPremultipliedARGB,
                                                   static_cast<unsigned>(width), static_cast<unsigned>(height));
  if (!image->GetPixelData())
    return false;
  QImage pixels(width, height, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds arbitrary pixels, so it is cleared before painting.
  if (!pixels.isNull())
    pixels.fill(Qt::transparent);
  if (!OpenTarget(std::move(pixels)))
    return false;
  // Kept only once the target is open, so that End, which writes into it while open, finds it set.
  mImage = std::move(image);
  return true;
}

bool VelUIDrawingOffscreenImpQt::End()
{
  if (IsOpen())
    CloseTarget(*mImage);
  return true;
}

// Passes the ownership to the caller, so a second call answers null. Call it after End: while the
// drawing is open the image does not have its pixels yet.
VelUIDrawingImage* VelUIDrawingOffscreenImpQt::ExtractImage() { return IsOpen() ? nullptr : mImage.release(); }

// On an image ----------------------------------------------------------------------------------------

VelUIDrawingOnImageImpQt::VelUIDrawingOnImageImpQt(VelUIDrawingBase& drawing, VelUIDrawingImage* image)
    : VelUIDrawingBitmapImpQt(drawing), mImage(image)
{
}

VelUIDrawingOnImageImpQt::~VelUIDrawingOnImageImpQt() { End(); }

// Painting goes on top of the image's present pixels, on a copy that reaches the image only in
// End. A second Begin while open keeps what was painted so far.
bool VelUIDrawingOnImageImpQt::Begin()
{
  if (IsOpen())
    return true;
  return mImage && OpenTarget(ToQImage(*mImage).convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

// Answers true even if nothing was open; false means only that there is no image.
bool VelUIDrawingOnImageImpQt::End()
{
  if (!mImage)
    return false;
  CloseTarget(*mImage);
  return true;
}

// Images ----------------------------------------------------------------------------------------------

bool VelUIDrawingImageImpQt::Create(const unsigned char* pixels, unsigned size, unsigned width, unsigned height,
                                    std::uint32_t format)
{
  Release();
  if (QtFormatOf(format) == QImage::Format_Invalid)
    return false;
  // A QImage without width or height is null and would count as a failure, so an empty image is
  // held as one transparent pixel.
  if (width == 0 || height == 0) {
    mImage = QImage(1, 1, QImage::Format_ARGB32);
    mImage.fill(Qt::transparent);
    return true;
  }
  mImage = PixelsToQImage(pixels, size, format, width, height);
  return !mImage.isNull();
}

// The factory -----------------------------------------------------------------------------------------

std::unique_ptr<VelUIDrawingImpFactory> VelUIDrawingImpFactoryQt::Make() { return std::make_unique<VelUIDrawingImpFactoryQt>(); }

VelUIDrawingBaseImp* VelUIDrawingImpFactoryQt::CreateDrawingBaseImp(VelUIDrawingBase* drawing)
{
  return new VelUIDrawingBaseImpQt(*drawing);
}

VelUIDrawingBaseImp* VelUIDrawingImpFactoryQt::CreateDrawingOffscreenImp(VelUIDrawingOffscreen* drawing,
                                                                         const VelSys::TemplateRectangle<int>& rectangle)
{
  return new VelUIDrawingOffscreenImpQt(*drawing, rectangle);
}

VelUIDrawingBaseImp* VelUIDrawingImpFactoryQt::CreateDrawingOnImageImp(VelUIDrawingOnImage* drawing, VelUIDrawingImage* image)
{
  return new VelUIDrawingOnImageImpQt(*drawing, image);
}

VelUIRGBColor VelUIDrawingImpFactoryQt::GetHighlightBackground() const { return VelUI::GetHighlightBackground(); }

VelUIRGBColor VelUIDrawingImpFactoryQt::GetKeyboardFocusIndicatorColor() const
{
  return VelUI::GetKeyboardFocusIndicatorColor();
}

// The palette's colour where Qt has one for the role, else the base factory's default.
VelUIRGBColor VelUIDrawingImpFactoryQt::GetSystemColor(SystemColor role) const
{
  return VelUI::GetSystemColor(role).value_or(VelUIDrawingImpFactory::GetSystemColor(role));
}

// Paints the file's icon on a transparent canvas and answers an image the caller owns. The answer
// is null for an empty path, a file that does not exist, an empty rectangle or an icon that cannot
// be found.
VelUIDrawingImage* VelUIDrawingImpFactoryQt::CreateIconImage(const VelSys::FileSpec& file,
                                                             const VelSys::TemplateRectangle<int>& rectangle)
{
  const QFileInfo info(QString::fromUtf8(file.GetPath().c_str()));
  const int width = rectangle.GetWidth();
  const int height = rectangle.GetHeight();
  // Icons come from the widget style, so a plain QGuiApplication, or no application at all, is not
  // enough.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || file.GetPath().empty() || !info.exists() ||
      width <= 0 || height <= 0)
    return nullptr;
  const QIcon icon = QFileIconProvider().icon(info);
  if (icon.isNull())
    return nullptr;
  QImage canvas(width, height, QImage::Format_ARGB32_Premultiplied);
  canvas.fill(Qt::transparent);
  {
    // Lives in a block of its own so that it has finished with the canvas before the pixels are
    // read.
    QPainter painter(&canvas);
    const QRect place(rectangle.left, rectangle.top, width, height);
    icon.paint(&painter, place);
  }
  return CreateDrawingImage(canvas, VelUIDrawingImage::kFormatPremultipliedARGB);
}

namespace {
// Installs this layer's drawing factory when the library loads, unless one is installed.
const bool sRegistered = [] {
  if (!VelUIDrawingImpFactory::GetPlatformFactoryMaker())
    VelUIDrawingImpFactory::SetPlatformFactoryMaker(&VelUIDrawingImpFactoryQt::Make);
  return true;
}();
} // namespace

} // namespace VelUI
