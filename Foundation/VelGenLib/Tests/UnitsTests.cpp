/*
 * Checks the unit settings and the conversions between typed text and whole internal units, of
 * which an inch holds 72000. Distances, text sizes and vectorize values each have their own
 * current unit, used when the text names none. These settings are shared by the whole process, so
 * the fixture resets them around every test. Converted distances are compared as exact integers,
 * with halves rounded away from zero.
 */
#include "VelGenLib/Units.h"

#include "VelDB/VelDB.h"
#include "VelSys/Metric.h"
#include "VelSys/Unit.h"
#include "VelSys/VelMath.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

// The reset before a test guards it against settings left by others, and the reset after it keeps
// its own changes, including direct writes to scauni, from leaking out.
class Units : public ::testing::Test {
protected:
  void SetUp() override { VelGen::numbersinit(); }
  void TearDown() override { VelGen::numbersinit(); }

  static std::string DistanceText(int distance)
  {
    char text[VelGen::kNumberTextSize];
    // The return type copies the characters into a string before the local buffer goes away.
    return VelGen::distostr(&distance, text);
  }
};

} // namespace

TEST_F(Units, StartInMillimetresAndPoints)
{
  EXPECT_EQ(VelGen::getuni(), VelGen::kUnitMillimetre);
  EXPECT_EQ(VelGen::gettexuni(), VelGen::kUnitPoint);
  EXPECT_STREQ(VelGen::numunistr(), "mm");
  EXPECT_STREQ(VelGen::texunistr(), "pt");
  EXPECT_EQ(VelGen::scauni, VelGen::kUnitScanPixel);
}

TEST_F(Units, ConvertDistancesBothWaysInEachUnit)
{
  struct Case {
    int unit;
    const char* text;      // what the user types, in the current unit
    int internal;
    const char* shown;     // what distostr writes for `internal`
  };
  // Typed and shown text can differ because each unit has a fixed number of decimals: 72.27 pica
  // points are stored as 72000 and shown as 72, and 0.0078125 in is shown as 0.0078. With 72000
  // units to the inch, 2 mm is 2 * 72000 / 25.4 = 5669.29.
  const Case cases[] = {
      {VelGen::kUnitMillimetre, "25.4", 72000, "25.4"},
      {VelGen::kUnitMillimetre, "2", 5669, "2"},          // 5669.29 rounds down
      {VelGen::kUnitMillimetre, "-1", -2835, "-1"},       // -2834.65 rounds away from zero
      {VelGen::kUnitMillimetre, "0.5", 1417, "0.5"},
      {VelGen::kUnitMillimetre, "0", 0, "0"},
      {VelGen::kUnitInch, "1", 72000, "1"},
      {VelGen::kUnitInch, "0.0078125", 563, "0.0078"},    // 562.5: a half, away from zero
      {VelGen::kUnitInch, "-0.0078125", -563, "-0.0078"},
      {VelGen::kUnitCentimetre, "2.54", 72000, "2.54"},
      {VelGen::kUnitMil, "1000", 72000, "1000"},
      {VelGen::kUnitMil, "0.5", 36, "0.5"},
      {VelGen::kUnitPoint, "72", 72000, "72"},
      {VelGen::kUnitPoint, "12.25", 12250, "12.25"},
      {VelGen::kUnitPicaPoint, "72.27", 72000, "72"},
      {VelGen::kUnitQ, "101.6", 72000, "101.6"},
      {VelGen::kUnitQ, "4", 2835, "4"},
      {VelGen::kUnitBai, "1", 6344, "1"},                  // 2.238 mm: 6343.94
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(VelGen::GetUnitString(c.unit)) + " " + c.text);
    ASSERT_TRUE(VelGen::setuni(c.unit));
    int distance = 12345;
    EXPECT_EQ(VelGen::strtodis(c.text, &distance), 0);
    EXPECT_EQ(distance, c.internal);
    EXPECT_EQ(DistanceText(c.internal), c.shown);
  }
}

TEST_F(Units, ReadANamedUnitWhateverTheCurrentOne)
{
  struct Case {
    const char* text;
    int internal;
  };
  const Case cases[] = {
      {"25.4mm", 72000}, {" 25.4 mm ", 72000}, {"1 in", 72000}, {"1 INCH", 72000},
      {"0.5\"", 36000}, {"2.54 cm", 72000}, {"72pt", 72000}, {"+3 mm", 8504},
      {"1e1 mm", 28346}, {".5 in", 36000}, {"5. pt", 5000}, {"1 mil", 72},
  };
  // Inches are current, so a suffix that was ignored would give a far larger number: 3 mm must be
  // 8504, not 216000.
  ASSERT_TRUE(VelGen::setuni(VelGen::kUnitInch));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int distance = 0;
    EXPECT_EQ(VelGen::strtodis(c.text, &distance), 0);
    EXPECT_EQ(distance, c.internal);
  }
}

TEST_F(Units, RefuseBadDistancesAndLeaveTheValue)
{
  // 99999 in is 7199928000 units, beyond an int, while 1e400 does not even fit a double. 1 px has
  // a known unit, but strtodis does not accept scan pixels.
  const char* bad[] = {"", "   ", "abc", "mm", "1 furlong", "1..2", "1,5", "1.5.2", "--1", "+-1",
                       "inf", "nan", "- 1", "1e", "1e400", "99999 in", "-99999 in", "1 mm 2",
                       "1 px", "0x10", "."};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    int distance = 777;
    EXPECT_NE(VelGen::strtodis(text, &distance), 0);
    EXPECT_EQ(distance, 777);
  }
  int distance = 777;
  EXPECT_NE(VelGen::strtodis(nullptr, &distance), 0);
  EXPECT_EQ(distance, 777);
}

TEST_F(Units, AcceptTheEndsOfTheIntRange)
{
  ASSERT_TRUE(VelGen::setuni(VelGen::kUnitPoint));
  int distance = 0;
  // A point is 1000 units, so the third decimal is one unit: 2147483.647 is the largest int and
  // 2147483.648 is one too many.
  EXPECT_EQ(VelGen::strtodis("2147483.647", &distance), 0);
  EXPECT_EQ(distance, 2147483647);
  EXPECT_NE(VelGen::strtodis("2147483.648", &distance), 0);
  EXPECT_EQ(VelGen::strtodis("-2147483.648", &distance), 0);
  EXPECT_EQ(distance, -2147483647 - 1);
  EXPECT_EQ(DistanceText(distance), "-2147483.65");
}

TEST_F(Units, ReadAndWriteTextSizesInTheTextUnit)
{
  int size = 0;
  EXPECT_EQ(VelGen::strtotex("12", &size), 0);
  EXPECT_EQ(size, 12000);
  char text[VelGen::kNumberTextSize];
  EXPECT_STREQ(VelGen::textostr(&size, text), "12");
  ASSERT_TRUE(VelGen::settexuni(VelGen::kUnitMillimetre));
  // 12000 units are a sixth of an inch, and 25.4 / 6 = 4.233, shown with two decimals.
  EXPECT_STREQ(VelGen::textostr(&size, text), "4.23");
  // The distance unit is a separate setting.
  EXPECT_EQ(VelGen::getuni(), VelGen::kUnitMillimetre);
  EXPECT_EQ(VelGen::strtodis("1", &size), 0);
  EXPECT_EQ(size, 2835);
}

TEST_F(Units, RefuseCodesThatAreNoDistanceUnit)
{
  for (int code : {-1, 3, 4, 5, 9, 12, 99}) {
    SCOPED_TRACE(code);
    EXPECT_FALSE(VelGen::setuni(code));
    EXPECT_FALSE(VelGen::settexuni(code));
  }
  // A refused code leaves both settings as they were.
  EXPECT_EQ(VelGen::getuni(), VelGen::kUnitMillimetre);
  EXPECT_EQ(VelGen::gettexuni(), VelGen::kUnitPoint);
  for (int code : {0, 1, 2, 6, 7, 8, 10, 11})
    EXPECT_TRUE(VelGen::setuni(code)) << code;
}

TEST_F(Units, StoreTheirChoiceAsDistinctStrings)
{
  struct Case {
    const char* stored;
    int code;
    const char* written;
  };
  // Reading ignores case and accepts longer spellings, but writing gives one fixed name: Inch
  // comes back as in.
  const Case cases[] = {
      {"mm", VelGen::kUnitMillimetre, "mm"}, {"in", VelGen::kUnitInch, "in"},
      {"Inch", VelGen::kUnitInch, "in"},     {"cm", VelGen::kUnitCentimetre, "cm"},
      {"mil", VelGen::kUnitMil, "mil"},      {"pt", VelGen::kUnitPoint, "pt"},
      {"ppt", VelGen::kUnitPicaPoint, "ppt"}, {"Q", VelGen::kUnitQ, "Q"},
      {"bai", VelGen::kUnitBai, "bai"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    EXPECT_TRUE(VelGen::SetDistinctUnitString(c.stored));
    EXPECT_EQ(VelGen::getuni(), c.code);
    EXPECT_EQ(VelGen::GetDistinctUnitString(), c.written);
    EXPECT_TRUE(VelGen::SetDistinctTextUnitString(c.stored));
    EXPECT_EQ(VelGen::gettexuni(), c.code);
    EXPECT_EQ(VelGen::GetDistinctTextUnitString(), c.written);
  }
  // A stored text this library does not know keeps the unit.
  EXPECT_FALSE(VelGen::SetDistinctUnitString("furlong"));
  EXPECT_FALSE(VelGen::SetDistinctUnitString(""));
  EXPECT_FALSE(VelGen::SetDistinctUnitString("px"));
  EXPECT_EQ(VelGen::getuni(), VelGen::kUnitBai);
}

TEST_F(Units, IgnoreTheProcessLocale)
{
  // A German locale writes the decimal mark as a comma, which would break text-to-number calls
  // that follow the locale. Where it is not installed, setlocale returns null and C.UTF-8 is tried
  // instead.
  const char* german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  if (!german)
    german = std::setlocale(LC_NUMERIC, "C.UTF-8");
  int distance = 0;
  EXPECT_EQ(VelGen::strtodis("25.4", &distance), 0);
  EXPECT_EQ(distance, 72000);
  EXPECT_EQ(DistanceText(1417), "0.5");
  // The locale belongs to the process, so it is put back for the tests that follow; the EXPECT
  // checks above do not leave the function early.
  std::setlocale(LC_NUMERIC, "C");
}

TEST_F(Units, WriteAndReadVectorizeValuesInTheScanUnit)
{
  char text[VelGen::kNumberTextSize];
  int value = 0;
  // At 400 pixels to the inch, 4 pixels are 4 * 72000 / 400 = 720 units.
  VelGen::numsca(400);
  VelGen::scauni = VelGen::kUnitScanPixel;
  EXPECT_EQ(VelGen::strtovec("4", &value), 0);
  EXPECT_EQ(value, 720);
  EXPECT_STREQ(VelGen::vectostr(&value, text), "4");
  EXPECT_EQ(VelGen::strtovec("1 mm", &value), 0);
  EXPECT_EQ(value, 2835);

  // A half scan pixel goes away from zero.
  VelGen::numsca(144000);
  // A pixel is now half a unit, so 3 pixels are 1.5 units and give 2.
  EXPECT_EQ(VelGen::strtovec("3", &value), 0);
  EXPECT_EQ(value, 2);
  EXPECT_EQ(VelGen::strtovec("-3", &value), 0);
  EXPECT_EQ(value, -2);

  // Zero and negative resolutions are ignored; the 144000 set above stays.
  VelGen::numsca(0);
  VelGen::numsca(-5);
  EXPECT_EQ(VelGen::getsca(), 144000);

  VelGen::scauni = VelGen::kUnitMil;
  value = 72;
  EXPECT_STREQ(VelGen::vectostr(&value, text), "1");
  VelGen::scauni = 5;  // no unit: millimetres
  value = 72000;
  EXPECT_STREQ(VelGen::vectostr(&value, text), "25.4");
  EXPECT_NE(VelGen::strtovec("abc", &value), 0);
}

TEST_F(Units, PagoraDistanceUnitIsOneInternalUnitOfLength)
{
  const VelSys::Unit& unit = VelGen::GetPagoraDistanceUnit();
  EXPECT_EQ(unit.GetDimension(), VelSys::Dimension::kLength);
  // Exact comparison is meant here, as inch conversions must not pick up rounding error; the
  // millimetre check below allows for it, since 25.4 has no exact binary form.
  EXPECT_EQ(VelSys::ConvertValue(VelDB::getppi(), unit, VelSys::GetInchUnit()), 1.0);
  EXPECT_EQ(VelSys::ConvertValue(1.0, VelSys::GetInchUnit(), unit), VelDB::getppi());
  EXPECT_EQ(VelSys::ConvertValue(72000.0, unit, VelSys::GetPointUnit()), 72.0);
  EXPECT_DOUBLE_EQ(VelSys::ConvertValue(1.0, VelSys::GetMillimeterUnit(), unit), VelDB::getppi() / 25.4);

  EXPECT_EQ(unit, VelGen::GetPagoraDistanceUnit());
  EXPECT_NE(unit, VelSys::GetPointUnit());
  EXPECT_NE(unit, VelSys::GetMillimeterUnit());

  VelSys::Metric metric(12.0, VelSys::GetInchUnit());
  ASSERT_TRUE(metric.Convert(unit));
  EXPECT_EQ(metric.GetValue(), 12.0 * VelDB::getppi());
  // A percentage is not a length, so Convert reports failure.
  EXPECT_FALSE(metric.Convert(VelSys::GetPercentageUnit()));
}

// A distance typed in a unit code here and the same number converted in the system library's
// unit of that name land on the same internal unit.
TEST_F(Units, UnitCodesAgreeWithTheSystemLibraryUnits)
{
  struct Case {
    int code;
    const VelSys::Unit& unit;
  };
  const Case cases[] = {
      {VelGen::kUnitInch, VelSys::GetInchUnit()},           {VelGen::kUnitMillimetre, VelSys::GetMillimeterUnit()},
      {VelGen::kUnitCentimetre, VelSys::GetCentimeterUnit()}, {VelGen::kUnitMil, VelSys::GetMilUnit()},
      {VelGen::kUnitPicaPoint, VelSys::GetPicaPointUnit()}, {VelGen::kUnitPoint, VelSys::GetPointUnit()},
      {VelGen::kUnitQ, VelSys::GetQUnit()},                 {VelGen::kUnitBai, VelSys::GetBaiUnit()},
  };
  for (const Case& c : cases)
    for (double number : {1.0, 3.7, 250.0, -12.5}) {
      ASSERT_TRUE(VelGen::setuni(c.code));
      // to_string writes six decimals, which is enough for these numbers, and the unit is left out
      // so that the current setting decides.
      const std::string text = std::to_string(number);
      int internal = 0;
      ASSERT_EQ(VelGen::strtodis(text.c_str(), &internal), 0) << text;
      const double converted = VelSys::ConvertValue(number, c.unit, VelGen::GetPagoraDistanceUnit());
      EXPECT_EQ(internal, VelSys::iround(converted)) << VelGen::GetUnitString(c.code) << " " << text;
    }
}
