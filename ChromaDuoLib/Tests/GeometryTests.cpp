#include "ChromaDuoLib/ColorPatch.h"
#include "ChromaDuoLib/Geometry.h"
#include <gtest/gtest.h>
#include <limits>

using namespace ChromaDuoLib::ColorPairs;

TEST(ColorPairRectangle, IsEmptyOnlyWithoutExtentInBothDirections)
{
  EXPECT_FALSE(Rectangle(0, 0, 10, 0).IsEmpty());
  EXPECT_FALSE(Rectangle(0, 0, 0, 10).IsEmpty());
  EXPECT_TRUE(Rectangle(5, 5, 5, 5).IsEmpty());
  EXPECT_TRUE(Rectangle().IsEmpty());
}

TEST(ColorPairRectangle, AddPointIsNotSeededFromTheFirstPoint)
{
  Rectangle r;
  r.AddPoint(Point(5, 7));
  EXPECT_EQ(r, Rectangle(0, 0, 5, 7));
  r.AddPoint(Point(-1, 3));
  EXPECT_EQ(r, Rectangle(-1, 0, 5, 7));

  Rectangle u(0, 0, 1, 1);
  u.Unite(Rectangle(4, -2, 6, 3));
  EXPECT_EQ(u, Rectangle(0, -2, 6, 3));
}

TEST(ColorPairRectangle, IntersectKeepsTouchingLinesAndClearsDisjointBoxes)
{
  struct Case {
    Rectangle other, expected;
  } cases[] = {
      {Rectangle(20, 20, 30, 30), Rectangle(0, 0, 0, 0)},
      {Rectangle(10, 0, 20, 10), Rectangle(10, 0, 10, 10)},
      {Rectangle(5, 5, 20, 20), Rectangle(5, 5, 10, 10)},
      {Rectangle(-5, 2, 5, 3), Rectangle(0, 2, 5, 3)},
  };
  for (const Case& c : cases) {
    Rectangle r(0, 0, 10, 10);
    r.Intersect(c.other);
    EXPECT_EQ(r, c.expected);
  }
  Rectangle touching(0, 0, 10, 10);
  touching.Intersect(Rectangle(10, 0, 20, 10));
  EXPECT_FALSE(touching.IsEmpty());
}

TEST(ColorPatch, LuminanceDependsOnTheKind)
{
  ColorPatch image(ColorPatch::Image, 1);
  image.AddSample(1, 1, 1);
  struct Case {
    ColorPatch patch;
    double expected;
  } cases[] = {
      {ColorPatch(0, 0, 1), 0.11},
      {ColorPatch(1, 1, 1), 1.0},
      {ColorPatch(13), 1.0},
      {ColorPatch(ColorPatch::Empty, 1), 1.0},
      {ColorPatch(ColorPatch::Background, 1), 1.0},
      {image, 0.0},
      {ColorPatch(ColorPatch::OverprintingPaints, 1), 0.0},
      {ColorPatch(ColorPatch::FlatPaint, 1), 1.0},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(c.patch.GetLuminance(), c.expected) << c.patch.GetKind();

  ColorPatch grid(2);
  grid.AddSample(1, 0, 0);
  grid.AddSample(0, 1, 0);
  EXPECT_DOUBLE_EQ(grid.GetLuminance(), (0.3 + 0.59) / 2);
}

TEST(ColorPatch, LuminanceIsWorkedOutAnewAfterSamplesChange)
{
  ColorPatch grid(1);
  grid.AddSample(0, 0, 0);
  EXPECT_EQ(grid.GetLuminance(), 0.0);
  grid.AddSample(1, 1, 1);
  EXPECT_DOUBLE_EQ(grid.GetLuminance(), 0.5);
  grid.SetSample(0, 0, 1, 1, 1);
  EXPECT_DOUBLE_EQ(grid.GetLuminance(), 1.0);
}

TEST(ColorPatch, EqualityComparesKindWidthAndCompleteRowsButNotTheCache)
{
  ColorPatch a(2), b(2);
  for (int i = 0; i < 5; ++i) {
    a.AddSample(i, i, i);
    b.AddSample(i, i, i);
  }
  a.GetLuminance();
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.GetHeight(), 2);
  // The fifth sample is outside the complete rows.
  b.SetSample(0, 2, 9, 9, 9);
  EXPECT_EQ(a, b);
  b.SetSample(1, 1, 9, 9, 9);
  EXPECT_NE(a, b);

  ColorPatch wide(4), narrow(2);
  for (int i = 0; i < 4; ++i) {
    wide.AddSample(0, 0, 0);
    narrow.AddSample(0, 0, 0);
  }
  EXPECT_NE(wide, narrow);
  EXPECT_NE(ColorPatch(ColorPatch::Image, 1), ColorPatch(ColorPatch::Background, 1));

  ColorPatch nan(std::numeric_limits<double>::quiet_NaN(), 0, 0);
  EXPECT_NE(nan, nan);
}

TEST(ColorPatch, GuardsNarrowWidthsAndAddressesOutsideTheSamples)
{
  ColorPatch zero(ColorPatch::SampleGrid, 0);
  EXPECT_EQ(zero.GetWidth(), 1);
  zero.AddSample(0.5, 0.25, 0.125);
  EXPECT_EQ(zero.GetHeight(), 1);
  EXPECT_EQ(ColorPatch(-3), ColorPatch(1));

  // The review pane reads a 13 by 13 grid from patches that may hold fewer samples.
  ColorPatch few(13);
  few.AddSample(0.5, 0.25, 0.125);
  EXPECT_EQ(few.GetRed(0, 0), 0.5);
  EXPECT_EQ(few.GetGreen(0, 0), 0.25);
  EXPECT_EQ(few.GetBlue(0, 0), 0.125);
  EXPECT_EQ(few.GetRed(12, 12), 0.0);
  EXPECT_EQ(few.GetGreen(13, 0), 0.0);
  EXPECT_EQ(few.GetBlue(-1, 0), 0.0);
  few.SetSample(5, 5, 1, 1, 1);
  EXPECT_EQ(few.GetLuminance(), (0.3 * 0.5 + 0.59 * 0.25) + 0.11 * 0.125);
}
