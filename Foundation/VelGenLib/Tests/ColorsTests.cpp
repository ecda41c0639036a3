/*
 * Checks that cmykrgb turns ink percentages into red, green and blue from 0 to 255, with one table
 * run through both the int and the unsigned char results.
 */
#include "VelGenLib/Colors.h"

#include <gtest/gtest.h>

TEST(Colors, TurnInkPercentagesIntoScreenColours)
{
  struct Case {
    int c, m, y, k;
    int r, g, b;
  };
  // The rows fit 255 * (1 - ink) * (1 - black), rounded: for 20 40 60 10, red is 255 * 0.8 * 0.9 =
  // 183.6, so 184.
  const Case cases[] = {
      {0, 0, 0, 0, 255, 255, 255},     {100, 100, 100, 100, 0, 0, 0},
      {100, 0, 0, 0, 0, 255, 255},     {0, 100, 0, 0, 255, 0, 255},
      {0, 0, 100, 0, 255, 255, 0},     {0, 0, 0, 100, 0, 0, 0},
      {50, 0, 0, 0, 128, 255, 255},    {0, 0, 0, 50, 128, 128, 128},
      {20, 40, 60, 10, 184, 138, 92},
      // Out of range: above 100 counts as 100 (the "no colour" black of 255), below 0 as 0.
      {0, 0, 0, 255, 0, 0, 0},         {-20, 200, 0, 0, 255, 0, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.c << " " << c.m << " " << c.y << " " << c.k);
    int r = -1, g = -1, b = -1;
    VelGen::cmykrgb(c.c, c.m, c.y, c.k, r, g, b);
    EXPECT_EQ(r, c.r);
    EXPECT_EQ(g, c.g);
    EXPECT_EQ(b, c.b);
    unsigned char r8 = 1, g8 = 1, b8 = 1;
    VelGen::cmykrgb(c.c, c.m, c.y, c.k, r8, g8, b8);
    EXPECT_EQ(r8, c.r);
    EXPECT_EQ(g8, c.g);
    EXPECT_EQ(b8, c.b);
  }
}
