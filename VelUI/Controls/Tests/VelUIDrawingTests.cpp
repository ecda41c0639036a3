/*
 * Checks the drawing classes against recording halves that log each operation as text instead of
 * painting. A drawing keeps a base transform and a current one, hands the current one to its half
 * as a SetCTM entry, and forwards painting calls, so most tests compare the log. Points and
 * rectangles are written vertical first, while a matrix holds its horizontal translation before
 * the vertical one. The factory that supplies the halves is a shared instance, which has to be
 * reset before the factory object goes away.
 */
#include "ControlsTestSupport.h"
#include "VelUI/Controls/VelUIDrawingBase.h"
#include "VelUI/Controls/VelUIDrawingOffscreen.h"
#include "VelUI/Controls/VelUIPaneCustom.h"
#include "VelUI/Controls/VelUIRGBColor.h"
#include "VelUI/Core/VelUICustomTheme.h"
#include "VelUI/Core/VelUIDrawingImage.h"
#include "VelUI/Testing/VelUIRecordingDrawingImps.h"
#include <cmath>
#include <limits>

using namespace VelUI;
using namespace VelUIControlsTest;

namespace {

using Matrix = VelUIDrawingBase::Matrix;
using RectD = VelUIDrawingBase::RectD;

class PlainPane : public VelUIPaneCustom {
public:
  using VelUIPaneCustom::VelUIPaneCustom;

protected:
  // Draws nothing, so the pane adds no entries of its own to a log.
  void DrawSelf(const Rectangle&) override {}
};

// The recording factories, and a pane at (20, 10)-(70, 60) in a root 300 high.
class DrawingTest : public ControlsTest {
protected:
  DrawingTest()
  {
    VelUIDrawingImpFactory::SetInstance(&drawingFactory);
    pane = new PlainPane(root.get(), Rect(20, 10, 70, 60));
  }
  // The shared instance points at a member of this fixture, and the destructor body still runs
  // before that member is destroyed.
  ~DrawingTest() override { VelUIDrawingImpFactory::SetInstance(nullptr); }

  std::vector<std::string>& FactoryOperations() { return drawingFactory.operations; }

  VelUIRecordingDrawingImpFactory drawingFactory;
  PlainPane* pane = nullptr;
};

// A drawing of its own with the given base, recording into `operations`.
class RecordedDrawing : public VelUIRecordedOperations, public VelUIDrawingBase {
public:
  // The base classes' order matters: `operations` has to be constructed before VelUIDrawingBase,
  // whose constructor already records the first SetCTM into it.
  explicit RecordedDrawing(const Matrix& base) : VelUIDrawingBase(base, new VelUIRecordingDrawingBaseImp(*this, operations)) {}
};

TEST_F(DrawingTest, APanesBaseTransformMapsItsCornerToBottomUpWindowCoordinates)
{
  ASSERT_EQ(pane->GetWindowBounds(), Rect(20, 10, 70, 60));
  struct Case {
    VelUIDrawingBase::OriginLocation origin;
    Matrix expected;
  };
  // In a root 300 high, bottom-up coordinates are 300 minus top-down ones: the pane's bottom at 70
  // gives 230 and its top at 20 gives 280. Left origins translate by 10; right ones by 60 with the
  // horizontal axis mirrored. Top origins mirror the vertical axis. An unknown origin gives the
  // identity.
  const Case cases[] = {
      {VelUIDrawingBase::kOriginBottomLeft, {1, 0, 0, 1, 10, 230}},
      {VelUIDrawingBase::kOriginBottomRight, {-1, 0, 0, 1, 60, 230}},
      {VelUIDrawingBase::kOriginTopLeft, {1, 0, 0, -1, 10, 280}},
      {VelUIDrawingBase::kOriginTopRight, {-1, 0, 0, -1, 60, 280}},
      {static_cast<VelUIDrawingBase::OriginLocation>(9), {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CalculateTransformationMatrixBasedOnPane(pane, c.origin), c.expected) << c.origin;
  EXPECT_EQ(CalculateTransformationMatrixBasedOnPane(nullptr, VelUIDrawingBase::kOriginTopLeft), Matrix());

  const Matrix topLeft = CalculateTransformationMatrixBasedOnPane(pane, VelUIDrawingBase::kOriginTopLeft);
  EXPECT_EQ(topLeft.Transform(VelUIDrawingBase::Point(0, 0)), VelUIDrawingBase::Point(280, 10));
  // 50 down from the pane's top is 280 - 50 = 230, the bottom edge found above.
  EXPECT_EQ(topLeft.Transform(VelUIDrawingBase::Point(50, 0)), VelUIDrawingBase::Point(230, 10));
}

TEST_F(DrawingTest, ConcatActsInTheBaseFramePrecatInTheDrawingsOwn)
{
  const Matrix base(1, 0, 0, -1, 10, 280);
  const VelUIDrawingBase::Point origin(0, 0);
  {
    RecordedDrawing drawing(base);
    drawing.ConcatTransform(Matrix::Translation(5, 0));
    // Without a scale both ways of combining shift the origin from h 10 to 15, which is why the
    // precat block expects the same point.
    EXPECT_EQ(drawing.GetCTM().Transform(origin), VelUIDrawingBase::Point(280, 15));
    EXPECT_EQ(drawing.operations.back(), "SetCTM 1 0 0 -1 15 280");
  }
  {
    RecordedDrawing drawing(base);
    drawing.PrecatTransform(Matrix::Translation(5, 0));
    EXPECT_EQ(drawing.GetCTM().Transform(origin), VelUIDrawingBase::Point(280, 15));
  }
  // Once a scale is in force they differ: concat moves by screen units, precat by drawing units.
  RecordedDrawing concat(base);
  concat.Scale(2);
  EXPECT_EQ(concat.GetCTM(), (Matrix(2, 0, 0, -2, 10, 280))); // B * S: the pane's translation stays
  concat.ConcatTransform(Matrix::Translation(5, 0));
  RecordedDrawing precat(base);
  precat.Scale(2);
  precat.PrecatTransform(Matrix::Translation(5, 0));
  // Concat adds the 5 as it is, 10 + 5 = 15; precat passes it through the scale of 2 first, 10 + 2
  // * 5 = 20.
  EXPECT_EQ(concat.GetCTM().Transform(origin).h, 15);
  EXPECT_EQ(precat.GetCTM().Transform(origin).h, 20);
  EXPECT_EQ(precat.GetBaseTransform(), base);

  // A singular base counts as the identity when inverted.
  RecordedDrawing flat(Matrix(0, 0, 0, 0, 3, 4));
  flat.ConcatTransform(Matrix::Translation(1, 1));
  EXPECT_EQ(flat.GetCTM(), (Matrix(0, 0, 0, 0, 3, 4)));
}

TEST_F(DrawingTest, RestoreReadsTheTransformBackFromTheHalf)
{
  RecordedDrawing drawing(Matrix(1, 0, 0, -1, 10, 280));
  drawing.Save();
  drawing.Scale(2);
  drawing.Translate(3, 4);
  // The drawing has its own copy of the transform, so it has to fetch the saved one from the half
  // here; otherwise it would go on using the scaled one.
  drawing.Restore();
  EXPECT_EQ(drawing.GetCTM(), (Matrix(1, 0, 0, -1, 10, 280)));
  // An unpaired Restore keeps the half's initial state, which holds the base.
  drawing.Restore();
  EXPECT_EQ(drawing.GetCTM(), (Matrix(1, 0, 0, -1, 10, 280)));
  // The first entry is the base itself, handed to the half at construction, which is the state an
  // unpaired Restore falls back to.
  EXPECT_EQ(drawing.operations.front(), "SetCTM 1 0 0 -1 10 280");
}

TEST_F(DrawingTest, PaintingOperationsReachTheHalfWithTheirModes)
{
  RecordedDrawing drawing{Matrix()};
  drawing.FillPath(VelUIDrawingBase::kFillNonZero);
  // A value outside the enumeration is still drawn: it ends up as mode 4, while the non-zero fill
  // above is mode 2.
  drawing.FillPath(static_cast<VelUIDrawingBase::FillMode>(7));
  drawing.StrokePath();
  // The modes are bit flags, so stroke 1 and fill 2 reach the half as a single Draw 3.
  drawing.Draw(VelUIDrawingBase::kDrawStroke | VelUIDrawingBase::kDrawFill);
  drawing.FillRectangle(Rect(0, 0, 10, 20));
  drawing.StrokeRectangle(RectD(0.5, 1.5, 2.5, 3.5));
  drawing.MoveTo(1, 2);
  drawing.LineTo(3, 4);
  drawing.CurveTo(1, 2, 3, 4, 5, 6);
  drawing.ArcTo(1, 2, 3, 4, 5);
  drawing.operations.erase(drawing.operations.begin()); // the transform handed down at construction
  EXPECT_EQ(drawing.operations,
            (std::vector<std::string>{"Draw 2", "Draw 4", "Draw 1", "Draw 3", "FillRectangle 0 0 10 20",
                                      "StrokeRectangle 0.5 1.5 2.5 3.5", "MoveTo 1 2", "LineTo 3 4",
                                      "CurveTo 1 2 3 4 5 6", "ArcTo 1 2 3 4 5"}));
  EXPECT_EQ(VelUIDrawingBase::kDrawFill & ~VelUIDrawingBase::kDrawFill, VelUIDrawingBase::DrawMode(0));
}

TEST_F(DrawingTest, EightBitTextIsUTF8AndTerminatedTextIsMeasured)
{
  RecordedDrawing drawing{Matrix()};
  drawing.ShowText("");
  drawing.ShowText(std::string("ab"));
  // Terminated text ends at its first null, so only "cd" is drawn. The null pointer on the next
  // line counts as empty text and still produces an entry.
  drawing.ShowText(u"cd\0ef");
  drawing.ShowText(static_cast<const char*>(nullptr));
  EXPECT_EQ(drawing.operations, (std::vector<std::string>{"SetCTM 1 0 0 1 0 0", "DrawText ", "DrawText ab", "DrawText cd", "DrawText "}));

  // What the half receives is the converted text: an invalid byte becomes U+FFFD.
  struct Capture : VelUIDrawingStateImp {
    using VelUIDrawingStateImp::VelUIDrawingStateImp;
    void DrawText(const Uni16String& text) override { texts.push_back(text); }
    std::vector<Uni16String> texts;
  };
  struct Own : VelUIDrawingBase {
    // Stores the new half in the caller's variable while passing it to the base constructor, so
    // the test can inspect it; nothing here deletes it.
    explicit Own(Capture*& half) : VelUIDrawingBase(Matrix(), half = new Capture(*this)) {}
  };
  Capture* half = nullptr;
  Own own(half);
  // The literal is split before the "e" because that is a hex digit and would otherwise be read as
  // part of the escape. The byte pairs C3 BC and C3 9F are U+00FC and U+00DF.
  own.ShowText("Gr\xC3\xBC\xC3\x9F" "e");
  // The byte FF never occurs in UTF-8; it alone is replaced and the "a" before it is kept.
  own.ShowText("a\xFF");
  ASSERT_EQ(half->texts.size(), 2u);
  EXPECT_EQ(half->texts[0], Uni16String(u"Gr\u00FC\u00DFe"));
  EXPECT_EQ(half->texts[1], Uni16String(u"a\uFFFD"));
}

TEST_F(DrawingTest, OnlyValidImagesAreHandedToTheHalf)
{
  RecordedDrawing drawing{Matrix()};
  VelUIDrawingImage empty;
  drawing.DrawImage(empty);
  VelUIDrawingImage written(VelUIDrawingImage::kFormatARGB, 3, 2); // pixels, but no platform image yet
  drawing.DrawImage(written, Rect(0, 0, 2, 3));
  // Neither image left an entry, so the check happens in the drawing and the half never has to
  // deal with an image it cannot draw.
  EXPECT_EQ(drawing.operations, std::vector<std::string>{"SetCTM 1 0 0 1 0 0"});
  drawing.operations.clear();
  written.UpdateImage();
  drawing.DrawImage(written);
  drawing.DrawImage(written, Rect(1, 2, 3, 4));
  EXPECT_EQ(drawing.operations, (std::vector<std::string>{"DrawImage 3x2 at its size", "DrawImage 3x2 1 2 3 4"}));
}

TEST_F(DrawingTest, APaneDrawingDrawsIntoThePaintTargetOnlyBetweenBeginAndEnd)
{
  VelUIRecordingDrawingContext target;
  // Created outside a paint scope, this drawing has no target, so Begin refuses and the fill after
  // it is dropped.
  VelUIDrawing early(pane);
  EXPECT_FALSE(early.Begin());
  early.FillRectangle(Rect(0, 0, 1, 1));
  {
    VelUIPaintScope scope(*pane, target);
    VelUIDrawing drawing(pane);
    EXPECT_TRUE(drawing.IsValid());
    drawing.FillRectangle(Rect(0, 0, 1, 1)); // before Begin: nothing
    ASSERT_TRUE(drawing.Begin());
    drawing.Save();
    drawing.Scale(2);
    drawing.Restore();
    EXPECT_EQ(drawing.GetCTM(), CalculateTransformationMatrixBasedOnPane(pane, VelUIDrawingBase::kOriginTopLeft));
    drawing.SetTextPosition(4, 5);
    // SetTextPosition takes horizontal then vertical, while Point is vertical first, so 4, 5 comes
    // back as (5, 4).
    EXPECT_EQ(drawing.GetTextPosition(), VelUIDrawingBase::Point(5, 4));
    // The rectangle is 12 high and 24 wide, which comes to 8 for each of the three characters.
    EXPECT_EQ(drawing.GetTextExtent(u"abc"), RectD(0, 0, 12, 24));
    EXPECT_TRUE(drawing.End());
    drawing.FillRectangle(Rect(0, 0, 3, 3)); // after End: nothing
  }
  // Begin accounts for the first Save, the transform and the clip, and End for the last Restore.
  // The inner pair comes from the test, and none of the four fills outside Begin and End appears.
  EXPECT_EQ(target.operations,
            (std::vector<std::string>{"Save", "SetCTM 1 0 0 -1 10 280",
                                      "SetClipRectangle " + VelUIRecordingDrawingBaseImp::Text(RectD(pane->GetClipRect())),
                                      "Save", "SetCTM 2 0 0 -2 10 280", "Restore", "Restore"}));
}

TEST_F(DrawingTest, OffscreenAndOnImageDrawingsTakeTheirHalvesFromTheFactory)
{
  VelUIDrawingOffscreen offscreen(Rect(0, 0, 32, 32));
  EXPECT_EQ(offscreen.GetCTM(), Matrix());
  EXPECT_TRUE(offscreen.Begin());
  EXPECT_EQ(offscreen.ExtractImage(), nullptr); // the recording half makes none

  VelUIDrawingImage image(VelUIDrawingImage::kFormatPremultipliedARGB, 4, 20);
  VelUIDrawingOnImage topDown(&image, VelUIDrawingBase::kOriginTopLeft);
  // The image is 20 high, so a top-left origin starts at v 20 in bottom-up coordinates.
  EXPECT_EQ(topDown.GetCTM().Transform(VelUIDrawingBase::Point(0, 0)), VelUIDrawingBase::Point(20, 0));
  VelUIDrawingOnImage bottomUp(&image, VelUIDrawingBase::kOriginBottomLeft);
  EXPECT_EQ(bottomUp.GetCTM(), Matrix());
  // Without an image there is no height to flip by, and the transform stays the identity whatever
  // the origin.
  VelUIDrawingOnImage none(nullptr, VelUIDrawingBase::kOriginTopLeft);
  EXPECT_EQ(none.GetCTM(), Matrix());

  VelUIDrawingOffscreen ofPane(pane, VelUIDrawingBase::kOriginTopLeft);
  EXPECT_EQ(ofPane.GetCTM(), CalculateTransformationMatrixBasedOnPane(pane, VelUIDrawingBase::kOriginTopLeft));
  // One SetCTM per drawing in order of construction, with the offscreen's Begin after the first.
  // ExtractImage leaves no entry.
  EXPECT_EQ(FactoryOperations(), (std::vector<std::string>{"SetCTM 1 0 0 1 0 0", "Begin", "SetCTM 1 0 0 -1 0 20",
                                                      "SetCTM 1 0 0 1 0 0", "SetCTM 1 0 0 1 0 0", "SetCTM 1 0 0 -1 10 280"}));
}

TEST(VelUIDrawingImpFactory, WithoutAPlatformDrawingsKeepTheirStateAndDrawNothing)
{
  VelUIDrawingImpFactory own;
  // The plain base factory stands for having no platform: its drawings keep transforms and saved
  // states, but Begin fails.
  VelUIDrawingImpFactory::SetInstance(&own);
  VelUIDrawingBase drawing(Matrix::Translation(1, 2));
  EXPECT_FALSE(drawing.Begin());
  drawing.SelectFontByName("Helvetica");
  drawing.Save();
  drawing.SetFontSize(20);
  drawing.Restore();
  EXPECT_EQ(drawing.GetCTM(), Matrix::Translation(1, 2));
  EXPECT_EQ(drawing.GetClipRectangle(), RectD());
  VelUIDrawingOffscreen offscreen(Rect(0, 0, 8, 8));
  EXPECT_FALSE(offscreen.Begin());
  EXPECT_EQ(offscreen.ExtractImage(), nullptr);
  // The base factory has no system colour to offer and answers with this fixed one.
  EXPECT_EQ(Colors::HighlightBackground(), VelUIRGBColor(1.0f, 0.7f, 0.7f));
  // `own` is a local, so the shared pointer to it must be cleared before the test returns.
  VelUIDrawingImpFactory::SetInstance(nullptr);
}

TEST_F(DrawingTest, ColoursCompareChannelsAsFloats)
{
  EXPECT_EQ(VelUIRGBColor(), Colors::Black());
  EXPECT_EQ(VelUIRGBColor(), Colors::HighlightText());
  EXPECT_NE(Colors::White(), Colors::Black());
  EXPECT_NE(Colors::White(), Colors::HighlightText());
  // Negative and positive zero are equal as floats although their bytes differ, so a bytewise
  // comparison would fail here.
  EXPECT_EQ(VelUIRGBColor(0.0f, 0.5f, 1.0f), VelUIRGBColor(-0.0f, 0.5f, 1.0f));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const VelUIRGBColor odd(nan, 0, 0);
  // NaN is unequal even to itself, so a colour holding one never matches; code that waits for two
  // colours to become equal must allow for that.
  EXPECT_FALSE(odd == odd);
  EXPECT_TRUE(odd != odd);
  VelUIRGBColor color;
  color.SetRGB(0.25f, 2.0f, -1.0f); // kept unclamped
  EXPECT_EQ(color.Red(), 0.25f);
  EXPECT_EQ(color.Green(), 2.0f);
  EXPECT_EQ(color.Blue(), -1.0f);
}

TEST_F(DrawingTest, PlatformColoursComeFromTheDrawingFactory)
{
  // Both colours are the factory's single highlight value, so they follow the platform together.
  EXPECT_EQ(Colors::HighlightBackground(), drawingFactory.highlight);
  EXPECT_EQ(Colors::KeyboardFocusIndicatorColor(), drawingFactory.highlight);
}

TEST_F(DrawingTest, ACustomThemeKeepsItsSettingsAndFillsPanesWithItsColour)
{
  const unsigned int id = FourCC("tstc");
  EXPECT_EQ(VelUITheme::GetThemeByID(id), nullptr);
  {
    VelUICustomTheme theme(id);
    // The constructor registers the theme under its ID and the destructor takes it out again,
    // which the lookup after this block confirms.
    EXPECT_EQ(VelUITheme::GetThemeByID(id), &theme);
    EXPECT_EQ(theme.GetBackgroundColor(), VelUIRGBColor(0, 0, 0));
    EXPECT_EQ(theme.GetFontSize(), VelUITheme::kFontSizeDefault);
    theme.SetBackgroundColor({0.5f, 0.25f, 1.0f});
    EXPECT_EQ(theme.GetBackgroundColor(), VelUIRGBColor(0.5f, 0.25f, 1.0f));
    theme.SetFontSize(VelUITheme::kFontSizeSmall);
    // Setting the value already in force must be harmless.
    theme.SetFontSize(VelUITheme::kFontSizeSmall);
    theme.SetControlSize(VelUITheme::kControlSizeMini);
    EXPECT_EQ(theme.GetFontSize(), VelUITheme::kFontSizeSmall);
    EXPECT_EQ(theme.GetControlSize(), VelUITheme::kControlSizeMini);
    EXPECT_EQ(theme.GetStandardStaticTextHeight(pane), 13);
    EXPECT_EQ(theme.GetStandardHiliteColor(pane), drawingFactory.highlight);

    VelUIRecordingDrawingContext target;
    {
      VelUIPaintScope scope(*pane, target);
      theme.DrawBackground(pane);
    }
    const std::vector<std::string> expected{"SetFillColor 0.5 0.25 1 1", "FillRectangle 0 0 50 50", "Restore"};
    // Has to be an assertion that stops the test, because `end() - 3` on the next line is valid
    // only with at least three entries. Only the tail is compared, which skips the set-up that
    // precedes the fill.
    ASSERT_GE(target.operations.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(target.operations.end() - 3, target.operations.end()), expected);
  }
  EXPECT_EQ(VelUITheme::GetThemeByID(id), nullptr);

  // A theme without a half answers the defaults.
  VelUITheme bare(FourCC("bare"));
  // 17 and red are the fallbacks, against 13 and the factory's highlight for the custom theme
  // above.
  EXPECT_EQ(bare.GetStandardStaticTextHeight(pane), 17);
  EXPECT_EQ(bare.GetStandardHiliteColor(pane), VelUIRGBColor(1, 0, 0));
}

TEST_F(DrawingTest, ImagesKeepSizesAndPixelsAsTheirFormatSays)
{
  VelUIDrawingImage image(VelUIDrawingImage::kFormatARGB, 3, 2);
  // Four bytes a pixel: 3 * 4 = 12 for a line, and 12 * 2 = 24 for both.
  EXPECT_EQ(image.GetScanLineSize(), 12u);
  EXPECT_EQ(image.GetPixelDataSize(), 24u);
  for (std::uint64_t i = 0; i < image.GetPixelDataSize(); ++i)
    ASSERT_EQ(image.GetPixelData()[i], 0);
  EXPECT_FALSE(image.IsValid());
  // Updating a single pixel's rectangle is enough to make the whole image valid.
  image.UpdateImage(Rect(0, 0, 1, 1));
  EXPECT_TRUE(image.IsValid());
  EXPECT_EQ(GetPlatformImpFromDrawingImage(image), image.GetImp());

  // Null pixels release the buffer and count as success, and the other arguments are ignored: the
  // image stays 3 wide and ARGB. GetPixelDataSize still answers 24 afterwards, so test the
  // pointer, not the size, before reading.
  EXPECT_TRUE(image.SetImagePixels(nullptr, 0, VelUIDrawingImage::kFormatRGB, 9, 9));
  EXPECT_EQ(image.GetPixelData(), nullptr);
  EXPECT_FALSE(image.IsValid());
  EXPECT_EQ(image.GetImageFormat(), VelUIDrawingImage::kFormatARGB);
  EXPECT_EQ(image.GetWidth(), 3u);
  EXPECT_EQ(image.GetPixelDataSize(), 24u);

  VelUIDrawingImage wide(VelUIDrawingImage::kFormatPremultipliedARGB, 10, 2);
  EXPECT_EQ(wide.GetScanLine(1), wide.GetPixelData() + 40);

  // Only the height counts, 25 - 5 = 20; the rectangle's own offset of 5 does not enter. Unlike
  // the pane version, this one answers the identity for a right-hand origin.
  EXPECT_EQ(CalculateTransformationMatrix(Rect(5, 0, 25, 7), VelUIDrawingBase::kOriginTopLeft), (Matrix(1, 0, 0, -1, 0, 20)));
  EXPECT_EQ(CalculateTransformationMatrix(Rect(5, 0, 25, 7), VelUIDrawingBase::kOriginTopRight), Matrix());
}

TEST_F(DrawingTest, FlatteningFollowsTheIntegerFormula)
{
  struct Case {
    unsigned char pixel[4];
    VelUIRGBColor background;
    unsigned char expected[4];
  };
  // Alpha 0 leaves the background, 0.5 * 255 = 127.5 cut to 127; alpha 255 leaves the pixel. For
  // alpha 128 over white, black adds nothing and the background keeps 255 - 128 = 127. The result
  // is opaque each time.
  const Case cases[] = {
      {{0, 10, 20, 30}, {0.5f, 0.5f, 0.5f}, {255, 127, 127, 127}},
      {{255, 10, 20, 30}, {0.5f, 0.5f, 0.5f}, {255, 10, 20, 30}},
      {{128, 0, 0, 0}, {1.0f, 1.0f, 1.0f}, {255, 127, 127, 127}},
      // Channels outside 0..1 wrap as bytes: 2 -> 510 -> 254, -0.5 -> -127 -> 129; NaN counts as 0.
      {{0, 0, 0, 0}, {2.0f, -0.5f, std::numeric_limits<float>::quiet_NaN()}, {255, 254, 129, 0}},
  };
  for (const Case& c : cases) {
    VelUIDrawingImage image;
    ASSERT_TRUE(image.SetImagePixels(c.pixel, 4, VelUIDrawingImage::kFormatARGB, 1, 1));
    // The function returns a new image that the caller owns, so it is wrapped at once.
    std::unique_ptr<VelUIDrawingImage> flat(CreateFlattenedImage(image, c.background));
    ASSERT_NE(flat, nullptr);
    // The result can be drawn straight away, whereas an image filled through its pixels needs
    // UpdateImage first.
    EXPECT_TRUE(flat->IsValid());
    EXPECT_EQ(std::vector<unsigned char>(flat->GetPixelData(), flat->GetPixelData() + 4),
              std::vector<unsigned char>(c.expected, c.expected + 4));
  }
}

} // namespace
