/*
 * Checks the Qt drawing code by drawing small shapes, text and images and comparing the resulting
 * pixels, sizes or transforms with values worked out by hand. A typical test makes a white Canvas,
 * puts a drawing on its image, calls Begin, sets colours and draws, calls End, and then reads
 * pixels back through Pixel. End, or the drawing's destruction, has to come before the pixels are
 * read. Rectangles are given as top, left, bottom, right and points as vertical, horizontal, while
 * path calls such as MoveTo take x first. The final test draws through real panes in a window and
 * samples a grab of its widget.
 */
#include "QtTestSupport.h"
#include "VelUI/Controls/VelUIDrawingBaseImp.h"
#include "VelUI/Controls/VelUIDrawingOffscreen.h"
#include "VelUI/Controls/VelUIPaneCustom.h"
#include "VelUI/Core/VelUICustomTheme.h"
#include "VelUI/Core/VelUIDrawingImage.h"
#include "VelUI/Core/VelUIPane.h"
#include "VelUI/Core/VelUIPaneContaining.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Qt/VelUIDrawingQt.h"
#include "VelUI/Qt/VelUIWindowQt.h"
#include "VelSys/FileSpec.h"
#include "VelSys/FourCharCode.h"
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <cmath>
#include <numbers>

namespace VelUI::QtTests {
namespace {

using Rect = VelSys::TemplateRectangle<int>;
using RectD = VelUIDrawingBase::RectD;

const VelUIRGBColor kRed(1, 0, 0);
const VelUIRGBColor kBlue(0, 0, 1);
const VelUIRGBColor kWhite(1, 1, 1);

// One pixel of a format 1 or 2 image as alpha, red, green, blue.
std::array<int, 4> Pixel(const VelUIDrawingImage& image, unsigned x, unsigned y)
{
  // Steps four bytes per pixel, so a three-byte RGB image can't be read this way. There is no
  // range check: x and y must lie inside the image.
  const unsigned char* p = image.GetScanLine(y) + 4 * x;
  return {p[0], p[1], p[2], p[3]};
}

// At alpha 255, and at alpha 0 with zero colours, premultiplied and plain pixels have the same
// bytes, so these constants serve both four-byte formats.
const std::array<int, 4> kOpaqueRed{255, 255, 0, 0};
const std::array<int, 4> kOpaqueBlue{255, 0, 0, 255};
const std::array<int, 4> kOpaqueWhite{255, 255, 255, 255};
const std::array<int, 4> kClear{0, 0, 0, 0};

// An opaque white image to draw on, with y running down from the top row.
class Canvas {
public:
  Canvas(unsigned width, unsigned height) : image(VelUIDrawingImage::kFormatPremultipliedARGB, width, height)
  {
    // With the premultiplied format, 255 in alpha and in the three colours is opaque white, the
    // value Inked treats as untouched.
    for (std::uint64_t i = 0; i < image.GetPixelDataSize(); ++i)
      image.GetPixelData()[i] = 255;
    // The loop wrote straight into the pixel buffer, so the image is told of the change before a
    // drawing uses it.
    image.UpdateImage();
  }
  // Counts the pixels from row top up to but not including row bottom that differ from opaque
  // white. Faint antialiased edge pixels count as much as full ink.
  int Inked(unsigned top, unsigned bottom) const
  {
    int count = 0;
    for (unsigned y = top; y < bottom; ++y)
      for (unsigned x = 0; x < image.GetWidth(); ++x)
        count += Pixel(image, x, y) != kOpaqueWhite ? 1 : 0;
    return count;
  }
  VelUIDrawingImage image;
};

// A 1 x 2 image, red over blue.
std::unique_ptr<VelUIDrawingImage> RedOverBlue()
{
  // Alpha comes first in the four bytes of a pixel. Two pixels make 8 bytes, which matches the 1 x
  // 2 size passed below.
  const unsigned char pixels[] = {255, 255, 0, 0, 255, 0, 0, 255};
  auto image = std::make_unique<VelUIDrawingImage>();
  image->SetImagePixels(pixels, sizeof pixels, VelUIDrawingImage::kFormatARGB, 1, 2);
  return image;
}

// Adds nothing to QtFixture; it gives the tests below their own suite name.
class DrawingQtTest : public QtFixture {};

TEST_F(DrawingQtTest, FilledRectanglesAndClipsLandWhereTheTopDownDrawingPutsThem)
{
  Canvas canvas(20, 20);
  // The drawing gets the address of the image, so the canvas is declared first and therefore
  // outlives it.
  VelUIDrawingOnImage drawing(&canvas.image, VelUIDrawingBase::kOriginTopLeft);
  ASSERT_TRUE(drawing.Begin());
  drawing.SetFillColor(kRed, 1.0);
  drawing.FillRectangle(Rect(2, 3, 6, 9)); // rows 2..5, columns 3..8
  // Saves the state without a clip, so that Restore lifts the clip again before the last fill.
  drawing.Save();
  drawing.SetClipRectangle(Rect(10, 10, 15, 15));
  EXPECT_EQ(drawing.GetClipRectangle(), RectD(10, 10, 15, 15));
  drawing.SetFillColor(kBlue, 1.0);
  // Covers the whole canvas on purpose: whatever stays unpainted was held back by the clip, which
  // leaves rows and columns 10 to 14.
  drawing.FillRectangle(Rect(0, 0, 20, 20));
  drawing.Restore();
  drawing.SetFillColor(kBlue, 0.0); // fully transparent: leaves the canvas
  drawing.FillRectangle(Rect(0, 0, 2, 2));
  EXPECT_TRUE(drawing.End());

  EXPECT_EQ(Pixel(canvas.image, 3, 2), kOpaqueRed);
  EXPECT_EQ(Pixel(canvas.image, 8, 5), kOpaqueRed);
  // Right and bottom edges are exclusive: the rectangle's right is 9 and its bottom 6, so column 9
  // and row 6 stay white.
  EXPECT_EQ(Pixel(canvas.image, 9, 5), kOpaqueWhite);
  EXPECT_EQ(Pixel(canvas.image, 3, 6), kOpaqueWhite);
  EXPECT_EQ(Pixel(canvas.image, 12, 12), kOpaqueBlue);
  EXPECT_EQ(Pixel(canvas.image, 9, 12), kOpaqueWhite);
  EXPECT_EQ(Pixel(canvas.image, 0, 0), kOpaqueWhite);
  EXPECT_TRUE(canvas.image.IsValid());
}

TEST_F(DrawingQtTest, StrokedPathsDrawLinesAndModeSixOnlyStrokes)
{
  Canvas canvas(32, 32);
  VelUIDrawingOnImage drawing(&canvas.image, VelUIDrawingBase::kOriginTopLeft);
  ASSERT_TRUE(drawing.Begin());
  // Without antialiasing the covered pixels get the full stroke colour, so they can be compared
  // exactly.
  drawing.SetEnableAntialiasing(false);
  drawing.SetStrokeColor(kBlue, 1.0);
  drawing.SetStrokeWidth(2);
  drawing.BeginPath();
  drawing.MoveTo(2, 5);
  drawing.LineTo(30, 5);
  drawing.StrokePath();
  // A square drawn with an unknown mode is only stroked.
  drawing.SetStrokeColor(kRed, 1.0);
  // The fill colour is set as well, so that a fill done by mistake would turn the inside red and
  // fail the check at (18, 20).
  drawing.SetFillColor(kRed, 1.0);
  drawing.BeginPath();
  drawing.MoveTo(10, 12);
  drawing.LineTo(26, 12);
  drawing.LineTo(26, 28);
  drawing.LineTo(10, 28);
  drawing.ClosePath();
  drawing.Draw(static_cast<VelUIDrawingBase::DrawMode>(6));
  drawing.End();

  // A stroke of width 2 centred on y = 5 spans 4 to 6, which is rows 4 and 5. Rows 2 and 7 keep a
  // row of distance from it.
  for (unsigned x : {3u, 15u, 29u})
    EXPECT_EQ(Pixel(canvas.image, x, 4), kOpaqueBlue) << x;
  EXPECT_EQ(Pixel(canvas.image, 15, 2), kOpaqueWhite);
  EXPECT_EQ(Pixel(canvas.image, 15, 7), kOpaqueWhite);
  EXPECT_EQ(Pixel(canvas.image, 18, 12), kOpaqueRed); // the edge
  EXPECT_EQ(Pixel(canvas.image, 18, 20), kOpaqueWhite); // the inside
}

TEST_F(DrawingQtTest, ADashedPenLeavesGapsUntilTheStyleIsSolidAgain)
{
  Canvas canvas(24, 8);
  VelUIDrawingOnImage drawing(&canvas.image, VelUIDrawingBase::kOriginTopLeft);
  ASSERT_TRUE(drawing.Begin());
  drawing.SetEnableAntialiasing(false);
  drawing.SetStrokeColor(kRed, 1.0);
  drawing.SetStrokeWidth(2);
  // The style stays in force for later strokes, so it is set back to solid before the second line.
  drawing.SetStrokeStyle(VelUIDrawingBase::kPenDashed);
  drawing.BeginPath();
  drawing.MoveTo(0, 2);
  drawing.LineTo(24, 2);
  drawing.StrokePath();
  drawing.SetStrokeStyle(VelUIDrawingBase::kPenSolid);
  drawing.BeginPath();
  drawing.MoveTo(0, 6);
  drawing.LineTo(24, 6);
  drawing.StrokePath();
  drawing.End();
  int dashed = 0;
  int solid = 0;
  for (unsigned x = 0; x < 24; ++x) {
    // The dashed line at y = 2 covers rows 1 and 2 and the solid one at y = 6 covers rows 5 and 6,
    // so one row of each is enough to count.
    dashed += Pixel(canvas.image, x, 1) == kOpaqueRed ? 1 : 0;
    solid += Pixel(canvas.image, x, 5) == kOpaqueRed ? 1 : 0;
  }
  EXPECT_EQ(solid, 24);
  // Gaps as long as the dashes leave about half of the 24 columns red, that is 12, with a
  // tolerance of 2 for where the dashes begin and end.
  EXPECT_GE(dashed, 10);
  EXPECT_LE(dashed, 14); // two on, two off
}

TEST_F(DrawingQtTest, ClockwiseArcsTurnTowardsSmallerAngles)
{
  Canvas canvas(40, 40);
  VelUIDrawingOnImage drawing(&canvas.image, VelUIDrawingBase::kOriginTopLeft);
  ASSERT_TRUE(drawing.Begin());
  drawing.SetFillColor(kRed, 1.0);
  drawing.BeginPath();
  // Starting at the centre makes the filled shape a pie slice; ClosePath brings the arc's end back
  // here.
  drawing.MoveTo(20, 20);
  // From 0 down to -pi/2: in a top-down drawing the quarter above and right of the centre.
  drawing.AngleArc(VelUIDrawingBase::Point(20, 20), 15, 0, -std::numbers::pi / 2);
  drawing.ClosePath();
  drawing.FillPath();
  // A whole turn.
  drawing.SetFillColor(kBlue, 1.0);
  drawing.BeginPath();
  // The point is vertical first, so the centre is x = 35, y = 5, as the check at (35, 5) shows.
  // Start and end angle name the same direction, yet the sweep must give a full circle and not an
  // empty arc.
  drawing.AngleArc(VelUIDrawingBase::Point(5, 35), 3, 0, 2 * std::numbers::pi);
  drawing.FillPath();
  drawing.End();
  // Pixel (26, 14) lies right of and above the centre, about 8.5 away and so well inside radius
  // 15. The next two checks take the quarters below right and above left, which an arc turning the
  // wrong way would fill.
  EXPECT_EQ(Pixel(canvas.image, 26, 14), kOpaqueRed);
  EXPECT_EQ(Pixel(canvas.image, 26, 26), kOpaqueWhite);
  EXPECT_EQ(Pixel(canvas.image, 14, 14), kOpaqueWhite);
  EXPECT_EQ(Pixel(canvas.image, 35, 5), kOpaqueBlue);
}

TEST_F(DrawingQtTest, ArcToRoundsTheCornerBetweenTwoLines)
{
  Canvas canvas(32, 32);
  VelUIDrawingOnImage drawing(&canvas.image, VelUIDrawingBase::kOriginTopLeft);
  ASSERT_TRUE(drawing.Begin());
  drawing.SetFillColor(kRed, 1.0);
  drawing.BeginPath();
  drawing.MoveTo(0, 0);
  // The corner is (30, 0) and the direction after it leads to (30, 30). With radius 12 the arc
  // touches the edges at (18, 0) and (30, 12), around the centre (18, 12).
  drawing.ArcTo(30, 0, 30, 30, 12);
  drawing.LineTo(30, 30);
  drawing.LineTo(0, 30);
  drawing.ClosePath();
  drawing.FillPath();
  drawing.End();
  // The middle of this pixel, (28.5, 1.5), is about 14.8 from the arc's centre, beyond the radius
  // of 12, so it falls outside the rounded shape.
  EXPECT_EQ(Pixel(canvas.image, 28, 1), kOpaqueWhite); // cut off by the round corner
  EXPECT_EQ(Pixel(canvas.image, 15, 2), kOpaqueRed);
  EXPECT_EQ(Pixel(canvas.image, 28, 20), kOpaqueRed);
}

TEST_F(DrawingQtTest, TextIsDrawnUprightAboveItsBaselineAndMeasuredEvenly)
{
  Canvas canvas(80, 40);
  VelUIDrawingOnImage drawing(&canvas.image, VelUIDrawingBase::kOriginTopLeft);
  ASSERT_TRUE(drawing.Begin());
  drawing.SelectFontByName("Helvetica");
  drawing.SetFontSize(20);
  drawing.SetFillColor(VelUIRGBColor(0, 0, 0), 1.0);
  // Takes x first, but the Point read back below holds the vertical value first, hence (30, 2).
  drawing.SetTextPosition(2, 30);
  drawing.ShowText("HHH");
  EXPECT_EQ(drawing.GetTextPosition(), VelUIDrawingBase::Point(30, 2)); // not advanced
  const RectD extent = drawing.GetTextExtent(u"HHH");
  drawing.End();
  // Only lower limits are set for the ink, because the number of pixels depends on the font Qt
  // finds. Rows 30 and 31 are left unchecked, which allows for soft edges at the baseline.
  EXPECT_GT(canvas.Inked(10, 30), 40); // capitals stand on the baseline
  EXPECT_EQ(canvas.Inked(32, 40), 0);
  EXPECT_EQ(extent.top, 0);
  EXPECT_GT(extent.bottom, 15);
  EXPECT_GT(extent.right, 20);
  // The measured width has to be a multiple of 2.
  EXPECT_EQ(std::fmod(extent.right, 2.0), 0.0);

  // Bottom-up drawings get upright text too: the ink stays above the baseline on the target.
  Canvas flipped(80, 40);
  VelUIDrawingOnImage up(&flipped.image, VelUIDrawingBase::kOriginBottomLeft);
  ASSERT_TRUE(up.Begin());
  up.SetFontSize(20);
  up.SetFillColor(VelUIRGBColor(0, 0, 0), 1.0);
  // With y running up in a 40-row image, y = 10 is 40 - 10 = 30 rows down, the same baseline as in
  // the first half, so the same rows are checked.
  up.SetTextPosition(2, 10); // 30 rows from the top
  up.ShowText(std::string("HHH"));
  up.End();
  EXPECT_GT(flipped.Inked(10, 30), 40);
  EXPECT_EQ(flipped.Inked(32, 40), 0);
}

TEST_F(DrawingQtTest, SetCTMReplacesWhateverTransformThePainterHad)
{
  QImage target(10, 10, QImage::Format_ARGB32_Premultiplied);
  // The painter is declared after its image and is therefore destroyed first, as Qt requires of a
  // painter and its paint device.
  QPainter painter(&target);
  VelUIDrawingBase drawing{VelUIDrawingBase::Matrix()};
  auto* half = dynamic_cast<VelUIDrawingBaseImpQt*>(GetDrawingBaseImp(drawing));
  ASSERT_NE(half, nullptr);
  // The second argument is the base transform, y' = 10 - y. Later matrices are combined with it
  // and don't replace it.
  half->Attach(&painter, QTransform(1, 0, 0, -1, 0, 10)); // bottom-up bitmap space
  half->Scale(2, 2);
  EXPECT_EQ(painter.transform(), QTransform(2, 0, 0, -2, 0, 10));
  // Drops the scale by 2 but keeps the base transform. A point goes to y1 = 10 - y and then to 10
  // - y1 = y, so the two flips cancel and only the shift by 3 in x is left.
  half->SetCTM(VelUIDrawingBase::Matrix(1, 0, 0, -1, 3, 10));
  // The matrix reported is the one that was set, without the base transform in it.
  EXPECT_EQ(half->GetCTM(), (VelUIDrawingBase::Matrix(1, 0, 0, -1, 3, 10)));
  EXPECT_EQ(painter.transform(), QTransform(1, 0, 0, 1, 3, 0)); // top-down, moved by 3
  // Lets go of the painter while it still exists; both it and the drawing are destroyed when the
  // test ends.
  half->Detach();
}

TEST_F(DrawingQtTest, FontSizesComeBackWithRestore)
{
  // This drawing has no image or painter behind it; text can be measured all the same.
  VelUIDrawingBase drawing{VelUIDrawingBase::Matrix()};
  drawing.SetFontSize(10);
  const RectD small = drawing.GetTextExtent(u"Wide text");
  drawing.Save();
  drawing.SetFontSize(20);
  EXPECT_GT(drawing.GetTextExtent(u"Wide text").right, small.right);
  drawing.Restore();
  EXPECT_EQ(drawing.GetTextExtent(u"Wide text"), small);
}

TEST_F(DrawingQtTest, TextBoxesAlignAndTruncateOnOneLine)
{
  Canvas left(120, 30);
  Canvas right(120, 30);
  // Both canvases get the same text in a box as wide as the canvas, so alignment alone decides
  // which end has ink.
  for (auto [canvas, align] : {std::pair{&left, VelUIDrawingBase::kTextAlignLeft}, std::pair{&right, VelUIDrawingBase::kTextAlignRight}}) {
    VelUIDrawingOnImage drawing(&canvas->image, VelUIDrawingBase::kOriginTopLeft);
    ASSERT_TRUE(drawing.Begin());
    drawing.SetFillColor(VelUIRGBColor(0, 0, 0), 1.0);
    drawing.ShowTextBox(u"Text", Rect(0, 0, 30, 120), align, VelUIDrawingBase::kTextSizeSmall,
                        VelUIDrawingBase::kTextWeightBold, VelUIDrawingBase::kTextTruncateEnd);
    drawing.End();
  }
  // Counts ink in the columns from up to but not including to. The 30 rows are fixed and match the
  // three canvases of this test; a lower canvas would be read past its end.
  const auto inkIn = [](const Canvas& canvas, unsigned from, unsigned to) {
    int count = 0;
    for (unsigned y = 0; y < 30; ++y)
      for (unsigned x = from; x < to; ++x)
        count += Pixel(canvas.image, x, y) != kOpaqueWhite ? 1 : 0;
    return count;
  };
  EXPECT_GT(inkIn(left, 0, 40), 0);
  EXPECT_EQ(inkIn(left, 80, 120), 0);
  EXPECT_EQ(inkIn(right, 0, 40), 0);
  EXPECT_GT(inkIn(right, 80, 120), 0);

  // A text far wider than its box stays inside it.
  Canvas narrow(60, 30);
  VelUIDrawingOnImage drawing(&narrow.image, VelUIDrawingBase::kOriginTopLeft);
  ASSERT_TRUE(drawing.Begin());
  drawing.SetFillColor(VelUIRGBColor(0, 0, 0), 1.0);
  drawing.ShowTextBox(u"A very long text that cannot fit", Rect(0, 0, 30, 40), VelUIDrawingBase::kTextAlignLeft,
                      VelUIDrawingBase::kTextSizeNormal, VelUIDrawingBase::kTextWeightNormal,
                      VelUIDrawingBase::kTextTruncateMiddle);
  drawing.End();
  EXPECT_GT(inkIn(narrow, 0, 40), 0);
  // The box ends at column 40. That column is skipped to allow for a soft edge, and nothing may be
  // inked from 41 on.
  EXPECT_EQ(inkIn(narrow, 41, 60), 0);
}

TEST_F(DrawingQtTest, ImagesAreDrawnUprightIntoTheirRectangle)
{
  const std::unique_ptr<VelUIDrawingImage> stripes = RedOverBlue();
  ASSERT_TRUE(stripes->IsValid());
  EXPECT_NE(GetImageRefFromDrawingImage(*stripes), nullptr);
  for (auto origin : {VelUIDrawingBase::kOriginTopLeft, VelUIDrawingBase::kOriginBottomLeft}) {
    Canvas canvas(20, 20);
    VelUIDrawingOnImage drawing(&canvas.image, origin);
    ASSERT_TRUE(drawing.Begin());
    // Rows 4 to 11 of the target, whichever way y runs.
    const Rect place = origin == VelUIDrawingBase::kOriginTopLeft ? Rect(4, 6, 12, 10) : Rect(8, 6, 16, 10);
    drawing.DrawImage(*stripes, place);
    drawing.End();
    // Two source rows stretched over eight put red in rows 4 to 7 and blue in 8 to 11. Rows 5 and
    // 10 stay clear of the seam, where scaling might blend the colours.
    EXPECT_EQ(Pixel(canvas.image, 7, 5), kOpaqueRed) << origin;
    EXPECT_EQ(Pixel(canvas.image, 7, 10), kOpaqueBlue) << origin;
    EXPECT_EQ(Pixel(canvas.image, 7, 3), kOpaqueWhite) << origin;
    EXPECT_EQ(Pixel(canvas.image, 7, 12), kOpaqueWhite) << origin;
    EXPECT_EQ(Pixel(canvas.image, 5, 6), kOpaqueWhite) << origin;
    EXPECT_EQ(Pixel(canvas.image, 10, 6), kOpaqueWhite) << origin;
  }
  // Without a rectangle: at the origin, at its own size.
  Canvas canvas(4, 4);
  VelUIDrawingOnImage drawing(&canvas.image, VelUIDrawingBase::kOriginTopLeft);
  ASSERT_TRUE(drawing.Begin());
  drawing.DrawImage(*stripes);
  drawing.End();
  EXPECT_EQ(Pixel(canvas.image, 0, 0), kOpaqueRed);
  EXPECT_EQ(Pixel(canvas.image, 0, 1), kOpaqueBlue);
  EXPECT_EQ(Pixel(canvas.image, 1, 0), kOpaqueWhite);
}

TEST_F(DrawingQtTest, AnOpaquePictureIsMadeWithoutAlphaAndATranslucentOneKeepsIt)
{
  // An opaque picture with alpha would be converted at every paint.
  const std::unique_ptr<VelUIDrawingImage> opaque = RedOverBlue();
  const auto* made = static_cast<const QImage*>(GetImageRefFromDrawingImage(*opaque));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->format(), QImage::Format_RGB32);
  EXPECT_EQ(made->pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(made->pixel(0, 1), qRgb(0, 0, 255));

  // Alpha is first here but last in qRgba, so the second pixel, 128, 0, 0, 255, is expected as
  // qRgba(0, 0, 255, 128).
  const unsigned char pixels[] = {255, 255, 0, 0, 128, 0, 0, 255};
  VelUIDrawingImage translucent;
  ASSERT_TRUE(translucent.SetImagePixels(pixels, sizeof pixels, VelUIDrawingImage::kFormatARGB, 1, 2));
  const auto* kept = static_cast<const QImage*>(GetImageRefFromDrawingImage(translucent));
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->format(), QImage::Format_ARGB32);
  EXPECT_EQ(kept->pixel(0, 0), qRgba(255, 0, 0, 255));
  EXPECT_EQ(kept->pixel(0, 1), qRgba(0, 0, 255, 128));
  Canvas canvas(1, 2);
  VelUIDrawingOnImage drawing(&canvas.image, VelUIDrawingBase::kOriginTopLeft);
  ASSERT_TRUE(drawing.Begin());
  drawing.DrawImage(translucent);
  drawing.End();
  EXPECT_EQ(Pixel(canvas.image, 0, 0), kOpaqueRed);
  const std::array<int, 4> halfBlue = Pixel(canvas.image, 0, 1);
  EXPECT_EQ(halfBlue[0], 255);
  // White shows through with 255 - 128 = 127 in red, while blue is 255 in both layers and stays
  // full. The result is opaque because the canvas was.
  EXPECT_NEAR(halfBlue[1], 127, 2) << "blue at half alpha over white";
  EXPECT_EQ(halfBlue[3], 255);
}

// Rows are converted several pixels at a time with the rest one by one: every pixel keeps its
// channels, and one translucent pixel anywhere in a row keeps the picture's alpha.
TEST_F(DrawingQtTest, EveryPixelOfARowIsConvertedAndOneTranslucentPixelKeepsAlpha)
{
  // Widths 1 to 9 give different numbers of left-over pixels at the end of a row, and the inner
  // loop moves the translucent pixel through each column.
  for (unsigned width = 1; width <= 9; ++width) {
    for (unsigned translucent = 0; translucent <= width; ++translucent) { // width: none is
      std::vector<unsigned char> pixels;
      for (unsigned y = 0; y < 2; ++y)
        for (unsigned x = 0; x < width; ++x)
          pixels.insert(pixels.end(), {static_cast<unsigned char>(y == 1 && x == translucent ? 7 : 255),
                                       static_cast<unsigned char>(x * 20 + 1), static_cast<unsigned char>(y * 90 + 2),
                                       static_cast<unsigned char>(x + y + 3)});
      VelUIDrawingImage image;
      ASSERT_TRUE(image.SetImagePixels(pixels.data(), pixels.size(), VelUIDrawingImage::kFormatARGB, width, 2));
      const auto* made = static_cast<const QImage*>(GetImageRefFromDrawingImage(image));
      ASSERT_NE(made, nullptr);
      const std::string where = "width " + std::to_string(width) + ", translucent at " + std::to_string(translucent);
      // The translucent pixel sits in the second row, so a check for alpha that stopped after the
      // first row would wrongly give RGB32.
      EXPECT_EQ(made->format(), translucent < width ? QImage::Format_ARGB32 : QImage::Format_RGB32) << where;
      for (unsigned y = 0; y < 2; ++y)
        for (unsigned x = 0; x < width; ++x) {
          const int alpha = y == 1 && x == translucent ? 7 : 255;
          EXPECT_EQ(made->pixel(static_cast<int>(x), static_cast<int>(y)),
                    qRgba(static_cast<int>(x * 20 + 1), static_cast<int>(y * 90 + 2), static_cast<int>(x + y + 3), alpha))
              << where << ", pixel " << x << "," << y;
        }
    }
  }
}

TEST_F(DrawingQtTest, AnOffscreenDrawingYieldsItsImageOnceAfterEnd)
{
  VelUIDrawingOffscreen offscreen(Rect(0, 0, 32, 32));
  ASSERT_TRUE(offscreen.Begin());
  EXPECT_EQ(offscreen.ExtractImage(), nullptr); // still drawing
  // The bitmap's own space: y runs upwards from the bottom row.
  offscreen.SetFillColor(kRed, 0.5);
  offscreen.FillRectangle(Rect(0, 0, 4, 4));
  EXPECT_TRUE(offscreen.End());
  // The caller owns the extracted image, hence the unique_ptr. The offscreen drawing gives it up,
  // so a second call returns null.
  std::unique_ptr<VelUIDrawingImage> image(offscreen.ExtractImage());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(offscreen.ExtractImage(), nullptr);
  EXPECT_EQ(image->GetImageFormat(), VelUIDrawingImage::kFormatPremultipliedARGB);
  EXPECT_EQ(image->GetWidth(), 32u);
  EXPECT_EQ(image->GetHeight(), 32u);
  EXPECT_TRUE(image->IsValid());
  // The filled y range 0 to 4 counts from the bottom, which makes it rows 28 to 31 of the 32. Row
  // 30 is inside it and row 1 is far above.
  const std::array<int, 4> halfRed = Pixel(*image, 1, 30);
  EXPECT_NEAR(halfRed[0], 128, 1);
  EXPECT_NEAR(halfRed[1], 128, 1); // premultiplied
  EXPECT_EQ(Pixel(*image, 1, 1), kClear);

  // A second drawing replaces an image not extracted; nothing drawn stays transparent.
  ASSERT_TRUE(offscreen.Begin());
  offscreen.SetFillColor(kBlue, 1.0);
  offscreen.FillRectangle(Rect(0, 0, 1, 1));
  offscreen.End();
  // Begin starts from a clear bitmap: the blue pixel of the previous, never extracted drawing must
  // not appear in the image taken below.
  ASSERT_TRUE(offscreen.Begin());
  offscreen.End();
  image.reset(offscreen.ExtractImage());
  ASSERT_NE(image, nullptr);
  for (unsigned y = 0; y < 32; ++y)
    for (unsigned x = 0; x < 32; ++x)
      ASSERT_EQ(Pixel(*image, x, y), kClear) << x << "," << y;

  // Top and bottom are both 0, so the area has no height; Begin refuses it and there is no image
  // to extract.
  VelUIDrawingOffscreen empty(Rect(0, 0, 0, 5));
  EXPECT_FALSE(empty.Begin());
  EXPECT_EQ(empty.ExtractImage(), nullptr);
}

TEST_F(DrawingQtTest, DrawingOnAnImageKeepsItsFormat)
{
  // Format 1 stays unpremultiplied: half-transparent red over nothing is (128, 255, 0, 0).
  VelUIDrawingImage plain(VelUIDrawingImage::kFormatARGB, 2, 2);
  {
    VelUIDrawingOnImage drawing(&plain, VelUIDrawingBase::kOriginTopLeft);
    ASSERT_TRUE(drawing.Begin());
    drawing.SetFillColor(kRed, 0.5);
    drawing.FillRectangle(Rect(0, 0, 1, 1));
  } // ends on destruction
  EXPECT_TRUE(plain.IsValid());
  const std::array<int, 4> pixel = Pixel(plain, 0, 0);
  EXPECT_NEAR(pixel[0], 128, 1);
  // Red stays at 255 and isn't scaled down to 128, which tells plain ARGB from the premultiplied
  // result of the offscreen test.
  EXPECT_EQ(pixel[1], 255);
  EXPECT_EQ(Pixel(plain, 1, 1), kClear);

  VelUIDrawingImage rgb(VelUIDrawingImage::kFormatRGB, 2, 1);
  VelUIDrawingOnImage onRGB(&rgb, VelUIDrawingBase::kOriginTopLeft);
  ASSERT_TRUE(onRGB.Begin());
  onRGB.SetFillColor(kBlue, 1.0);
  onRGB.FillRectangle(Rect(0, 1, 1, 2));
  onRGB.End();
  // The bytes are compared directly because Pixel expects four per pixel. The rectangle covers
  // column 1 only, so the first three bytes stay 0 and the next three are blue.
  EXPECT_EQ(std::vector<unsigned char>(rgb.GetPixelData(), rgb.GetPixelData() + 6),
            (std::vector<unsigned char>{0, 0, 0, 0, 0, 255}));

  // With no image, or one without pixels, Begin reports failure and doesn't start a drawing.
  VelUIDrawingOnImage none(nullptr, VelUIDrawingBase::kOriginTopLeft);
  EXPECT_FALSE(none.Begin());
  VelUIDrawingImage empty;
  VelUIDrawingOnImage onEmpty(&empty, VelUIDrawingBase::kOriginTopLeft);
  EXPECT_FALSE(onEmpty.Begin());
}

TEST_F(DrawingQtTest, TheImageHalfMakesAQImageOfEveryFormat)
{
  VelUIDrawingImage image;
  EXPECT_NE(dynamic_cast<VelUIDrawingImageImpQt*>(image.GetImp()), nullptr);
  const unsigned char rgb[] = {10, 20, 30};
  ASSERT_TRUE(image.SetImagePixels(rgb, 3, VelUIDrawingImage::kFormatRGB, 1, 1));
  const auto* picture = static_cast<const QImage*>(GetImageRefFromDrawingImage(image));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->pixelColor(0, 0), QColor(10, 20, 30));
  // A failed call doesn't keep the earlier picture: the image that was valid a moment ago is
  // invalid afterwards.
  EXPECT_FALSE(image.SetImagePixels(rgb, 3, VelUIDrawingImage::kFormatNone, 1, 1));
  EXPECT_FALSE(image.IsValid());
  // No width: one transparent pixel.
  VelUIDrawingImageImpQt half(image);
  EXPECT_TRUE(half.Create(nullptr, 0, 0, 5, VelUIDrawingImage::kFormatARGB));
  EXPECT_EQ(half.GetQImage().size(), QSize(1, 1));
  EXPECT_EQ(qAlpha(half.GetQImage().pixel(0, 0)), 0);
  // A real size without pixel data is an error, unlike the empty size above, which succeeds with a
  // placeholder pixel.
  EXPECT_FALSE(half.Create(nullptr, 0, 2, 2, VelUIDrawingImage::kFormatARGB));
}

TEST_F(DrawingQtTest, PlatformColoursAndIconsComeFromQt)
{
  const QColor highlight = QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
  // The expected value is read from the running application's palette, so the test holds under
  // different desktop themes. The tolerance covers the differing floating-point precision.
  EXPECT_NEAR(Colors::HighlightBackground().Red(), highlight.redF(), 1e-6);
  EXPECT_NEAR(Colors::KeyboardFocusIndicatorColor().Blue(), highlight.blueF(), 1e-6);
  // A file that doesn't exist gives a null image.
  EXPECT_EQ(CreateIconImage(VelSys::FileSpec::FromPath("/nonexistent/file.pal")), nullptr);
}

// A custom pane drawing a red frame, text and a blue image through the pane drawing.
class Painted : public VelUIPaneCustom {
public:
  Painted(VelUIPane* parent, const Rect& bounds) : VelUIPaneCustom(parent, bounds) {}
  void DrawSelf(const Rect&) override
  {
    // Coordinates passed to this drawing are relative to the pane, so (0, 0) is the pane's own top
    // left corner wherever it sits in the window.
    VelUIDrawing drawing(this);
    if (!drawing.Begin())
      return;
    drawing.SetFillColor(kRed, 1.0);
    drawing.FillRectangle(Rect(0, 0, 10, 10));
    // Built on the first paint and kept for later ones, as DrawSelf can run many times.
    static const std::unique_ptr<VelUIDrawingImage> stripes = RedOverBlue();
    drawing.DrawImage(*stripes, Rect(20, 20, 30, 30));
    drawing.End();
  }
};

TEST_F(DrawingQtTest, PanesDrawInTheirOwnTopDownCoordinatesOnTheWindow)
{
  auto* window = new VelUIWindow(0x1101, VelSys::FourCC("draw"), nullptr);
  // Top, left, bottom, right: the window is 400 wide and 300 high, large enough for both panes.
  GetWindowImpQt(window)->SetWindowRectangle({100, 100, 400, 500});
  auto* root = window->GetWindowPane();
  new Painted(root, Rect(40, 50, 100, 150));
  VelUICustomTheme theme(VelSys::FourCC("tstq"));
  theme.SetBackgroundColor({0, 1, 0});
  auto* themed = new VelUIPaneContaining(root, Rect(120, 50, 160, 150));
  // The theme is passed by address and lives on the stack, so the window is deleted at the end of
  // the test, before the theme goes out of scope.
  themed->SetThemeID(theme.GetID(), &theme);
  window->Show(nullptr);
  ASSERT_TRUE(DeliverPostedEvents()); // laid out
  const QImage image = GetWindowImpQt(window)->GetWidget()->grab().toImage();
  ASSERT_FALSE(image.isNull());
  // Written as pane offset plus position inside the pane: left 50 and top 40 for the painted pane.
  // The grab is indexed in device pixels, which equal pane units at a device pixel ratio of 1.
  EXPECT_EQ(image.pixelColor(50 + 5, 40 + 5).rgb(), QColor(255, 0, 0).rgb());
  EXPECT_EQ(image.pixelColor(50 + 25, 40 + 22).rgb(), QColor(255, 0, 0).rgb()); // top half of the image
  // The image fills pane rows 20 to 29, red down to 24 and blue from 25, so rows 22 and 28 fall
  // clearly in one half each.
  EXPECT_EQ(image.pixelColor(50 + 25, 40 + 28).rgb(), QColor(0, 0, 255).rgb());
  EXPECT_EQ(image.pixelColor(50 + 50, 120 + 20).rgb(), QColor(0, 255, 0).rgb()); // the theme's background
  delete window;
}

} // namespace
} // namespace VelUI::QtTests
