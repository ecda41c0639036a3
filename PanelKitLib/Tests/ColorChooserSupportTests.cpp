#include "PanelKitLib/ColorChooserSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using PanelKitLib::ColorFractionToPercent;
using PanelKitLib::MakeColorGradient;

TEST(ColorChooserSupport, FractionsOpenAtRoundedPercentages)
{
  struct Case {
    double fraction;
    int percent;
  };
  const Case cases[] = {
      {0.004, 0}, {0.005, 1}, {0.5, 50}, {1.0, 100}, {0.999, 100}, {0.0, 0},
      {-0.2, 0}, {1.7, 100}, {NAN, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ColorFractionToPercent(c.fraction), c.percent) << c.fraction;
}

TEST(ColorChooserSupport, GradientRunsFromStartTowardEndColour)
{
  // Cyan from 0 to 100 % over 50 % black.
  const auto pixels = MakeColorGradient(0, 0, 0, 50, 100, 0, 0, 50);
  for (int i = 0; i < 256; ++i)
    ASSERT_EQ(pixels[i * 4], 255) << i;
  // Start: half-black grey.
  EXPECT_EQ(pixels[1], 128);
  EXPECT_EQ(pixels[2], 128);
  EXPECT_EQ(pixels[3], 128);
  // Entry 128 lies half way: 50 % cyan.
  EXPECT_EQ(pixels[128 * 4 + 1], 64);
  EXPECT_EQ(pixels[128 * 4 + 2], 128);
  // Entry 255 lies 255/256 of the way, which rounds to full cyan: no red left.
  EXPECT_EQ(pixels[255 * 4 + 1], 0);
  EXPECT_EQ(pixels[255 * 4 + 3], 128);
  // Red never grows along a cyan strip.
  for (int i = 1; i < 256; ++i)
    EXPECT_LE(pixels[i * 4 + 1], pixels[(i - 1) * 4 + 1]);
}

TEST(ColorChooserSupport, GradientMayRunDownward)
{
  const auto pixels = MakeColorGradient(0, 100, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(pixels[2], 0);        // full magenta: no green
  EXPECT_EQ(pixels[255 * 4 + 2], 255);
}
