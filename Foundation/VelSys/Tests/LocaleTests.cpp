#include "VelSys/Locale.h"
#include "VelSys/Parse.h"
#include "VelSys/Time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>

using namespace VelSys;

namespace {

std::string Text(double value, const Unit& from, const Unit& display, int decimals, uint32_t flags)
{
  return UTF8FromUni16String(Locale::GetString(Metric(value, from), display, decimals, NumberFormatFlags(flags)));
}

} // namespace

TEST(LocaleGetString, WritesTheMetricInTheDisplayUnit)
{
  const Unit& mm = GetMillimeterUnit();
  const Unit& in = GetInchUnit();
  struct Case {
    double value;
    const Unit& from;
    const Unit& display;
    int decimals;
    uint32_t flags;
    const char* expected;
  };
  const Case cases[] = {
      {25.4, mm, in, 4, 0, "1.0000"},
      {25.4, mm, in, 4, kNumberFormatTrimZeros, "1"},
      {25.4, mm, in, 4, kNumberFormatShowUnit, "1.0000 in"},
      {12.5, mm, mm, 3, kNumberFormatTrimZeros | kNumberFormatShowUnit, "12.5 mm"},
      {2.675, mm, mm, 2, 0, "2.68"},      // halves as written round away from zero
      {0.125, mm, mm, 2, 0, "0.13"},
      {2.5, mm, mm, 0, 0, "3"},
      {-2.5, mm, mm, 0, 0, "-3"},
      {9.996, mm, mm, 2, 0, "10.00"},
      {0.0004, mm, mm, 2, 0, "0.00"},
      {0.005, mm, mm, 2, 0, "0.01"},
      {-0.001, mm, mm, 2, 0, "0.00"},     // never "-0"
      {-0.001, mm, mm, 2, kNumberFormatTrimZeros, "0"},
      {1234567.891, mm, mm, 1, 0, "1234567.9"},
      {123.456, mm, mm, -1, 0, "123.456"},
      {1.0 / 3.0, mm, mm, 40, 0, "0.333333333333333"},
      {1e20, mm, mm, 2, 0, "1e+20"},
      {50, GetPercentageUnit(), GetPercentageUnit(), 0, kNumberFormatShowUnit, "50%"},
      {0.5, Unit(), GetPercentageUnit(), 1, kNumberFormatShowUnit, "50.0%"},
      {45, GetDegreeUnit(), GetDegreeUnit(), 0, kNumberFormatShowUnit, "45\xC2\xB0"},
      {7, Unit(), Unit(), 1, kNumberFormatShowUnit, "7.0"},
      {5, mm, GetPercentageUnit(), 2, kNumberFormatShowUnit, "5.00 mm"}, // unconvertible: own unit
      {1536, GetByteUnit(), GetByteUnit(), 1, kNumberFormatScaleBytes | kNumberFormatShowUnit, "1.5 KB"},
      {3, GetGigabyteUnit(), GetByteUnit(), 1, kNumberFormatScaleBytes | kNumberFormatShowUnit, "3.0 GB"},
      {2048, GetKilobyteUnit(), GetByteUnit(), 0, kNumberFormatScaleBytes | kNumberFormatShowUnit, "2 MB"},
      {100, GetByteUnit(), GetKilobyteUnit(), 0, kNumberFormatScaleBytes | kNumberFormatShowUnit, "100 B"},
      {25.4, mm, in, 1, kNumberFormatScaleBytes | kNumberFormatShowUnit, "1.0 in"},
      {NAN, mm, mm, 2, 0, "NaN"},
      {-INFINITY, mm, mm, 2, kNumberFormatShowUnit, "-\xE2\x88\x9E mm"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Text(c.value, c.from, c.display, c.decimals, c.flags), c.expected)
        << c.value << " " << c.from.GetSymbol() << " in " << c.display.GetSymbol();
}

TEST(LocaleGetString, TextsReadBackWithParse)
{
  const Unit* units[] = {&GetMillimeterUnit(), &GetInchUnit(), &GetPicaPointUnit(), &GetPercentageUnit(),
                         &GetDegreeUnit(), &GetPixelsPerInchUnit(), &GetMegabyteUnit()};
  const double values[] = {0.0, 1.0, -12.345678, 1e-7, 987654321.123, 2e17, -5e20};
  for (const Unit* unit : units)
    for (double value : values)
      for (int decimals : {-1, 0, 3}) {
        const Uni16String text = Locale::GetString(Metric(value, *unit), *unit, decimals,
                                                   NumberFormatFlags(kNumberFormatShowUnit));
        Metric back;
        ASSERT_TRUE(Parse(text, back, Unit())) << UTF8FromUni16String(text);
        EXPECT_EQ(back.GetUnit(), *unit) << UTF8FromUni16String(text);
        const double step = decimals < 0 ? 0.0 : std::pow(10.0, -decimals) / 2;
        EXPECT_NEAR(back.GetValue(), value, step + 1e-15 * std::fabs(value)) << UTF8FromUni16String(text);
      }
}

TEST(Flags, CombinesAndTestsBits)
{
  NumberFormatFlags flags(kNumberFormatShowUnit);
  EXPECT_TRUE(flags.Test(kNumberFormatShowUnit));
  EXPECT_FALSE(flags.Test(kNumberFormatTrimZeros));
  flags |= kNumberFormatScaleBytes;
  EXPECT_EQ(flags.GetValue(), 6u);
  flags.Clear(kNumberFormatShowUnit);
  EXPECT_EQ(flags, NumberFormatFlags(kNumberFormatScaleBytes));
  EXPECT_EQ((NumberFormatFlags(0xFFu) & NumberFormatFlags(3u)).GetValue(), 3u);
  EXPECT_TRUE(NumberFormatFlags().IsEmpty());
}

class LocaleTime : public ::testing::Test {
protected:
  void SetUp() override
  {
    const char* zone = std::getenv("TZ");
    mHadZone = zone != nullptr;
    if (zone)
      mZone = zone;
    setenv("TZ", "UTC", 1);
    tzset();
  }
  void TearDown() override
  {
    if (mHadZone)
      setenv("TZ", mZone.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

private:
  bool mHadZone = false;
  std::string mZone;
};

TEST_F(LocaleTime, WritesDateAndTimeInLocalTime)
{
  EXPECT_EQ(UTF8FromUni16String(Locale::GetString(Time(0))), "1970-01-01 00:00");
  EXPECT_EQ(UTF8FromUni16String(Locale::GetString(Time(86400 + 3600 + 61))), "1970-01-02 01:01");
  EXPECT_EQ(UTF8FromUni16String(Locale::GetString(Time(std::numeric_limits<uint32_t>::max()))), "2106-02-07 06:28");
  setenv("TZ", "CET-1", 1);
  tzset();
  EXPECT_EQ(UTF8FromUni16String(Locale::GetString(Time(0), kDateTimeShort)), "1970-01-01 01:00");
}

TEST(Time, IsOrderedByItsSeconds)
{
  EXPECT_LT(Time(1), Time(2));
  EXPECT_EQ(Time(5), Time(5));
  EXPECT_NE(Time(5), Time(6));
  EXPECT_EQ(Time().GetSeconds(), 0u);
  EXPECT_GT(Time::Now(), Time(1577836800)); // after 2020-01-01
}
