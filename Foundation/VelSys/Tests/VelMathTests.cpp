#include "VelSys/VelMath.h"
#include "VelSys/Uuid.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

namespace {

TEST(VelMath, IroundTakesHalvesAwayFromZero)
{
  struct Case {
    double input;
    int expected;
  };
  const Case cases[] = {
      {0.0, 0},   {0.4999, 0}, {0.5, 1},   {1.5, 2},    {2.5, 3},    {-0.5, -1}, {-1.5, -2},
      {-2.5, -3}, {-2.4, -2},  {7.49, 7},  {-7.51, -8}, {1e12, std::numeric_limits<int>::max()},
      {-1e12, std::numeric_limits<int>::min()},
  };
  for (const Case& c : cases)
    EXPECT_EQ(VelSys::iround(c.input), c.expected) << c.input;
}

TEST(VelMath, IroundOfNaNIsZero) { EXPECT_EQ(VelSys::iround(std::numeric_limits<double>::quiet_NaN()), 0); }

TEST(VelMath, MuldivRoundsTheQuotientToNearestHalvesAwayFromZero)
{
  struct Case {
    int a, b, c, expected;
  };
  const Case cases[] = {
      {6, 72000, 72, 6000},     // 6 points in internal units
      {20, 72000, 254, 5669},   // 2 mm: 5669.29
      {1, 1, 2, 1},             // 0.5 -> 1
      {3, 1, 2, 2},             // 1.5 -> 2
      {-1, 1, 2, -1},           // -0.5 -> -1
      {1, -3, 2, -2},           // -1.5 -> -2
      {-5, -1, 2, 3},           // 2.5 -> 3
      {5, 1, -2, -3},           // -2.5 -> -3
      {1, 1, 3, 0},             // 0.33 -> 0
      {2, 1, 3, 1},             // 0.67 -> 1
      {255, 128, 256, 128},     // 127.5 -> 128
      {100000, 100000, 1000, 10000000}, // product beyond 32 bits
      {5, 7, 0, 0},             // zero divisor
      {std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), 1, std::numeric_limits<int>::max()},
      {std::numeric_limits<int>::min(), 1, -1, std::numeric_limits<int>::max()},
  };
  for (const Case& c : cases)
    EXPECT_EQ(VelSys::muldiv(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
}

TEST(Uuid, IsLowerCaseHexadecimalInTheEightFourFourFourTwelveForm)
{
  const std::string uuid = VelSys::CreateRandomUuidString();
  ASSERT_EQ(uuid.size(), 36u);
  for (size_t i = 0; i < uuid.size(); ++i) {
    if (i == 8 || i == 13 || i == 18 || i == 23)
      EXPECT_EQ(uuid[i], '-');
    else
      EXPECT_TRUE((uuid[i] >= '0' && uuid[i] <= '9') || (uuid[i] >= 'a' && uuid[i] <= 'f')) << uuid;
  }
  EXPECT_EQ(uuid[14], '4'); // random version
}

TEST(Uuid, IsNewEachTime)
{
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i)
    seen.insert(VelSys::CreateRandomUuidString());
  EXPECT_EQ(seen.size(), 100u);
}

} // namespace
