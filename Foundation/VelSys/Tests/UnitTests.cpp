#include "VelSys/Metric.h"
#include "VelSys/Unit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace VelSys;

namespace {

struct NamedUnit {
  const char* name;
  const Unit& unit;
};

std::vector<NamedUnit> AllUnits()
{
  static const Unit plainNumber;
  return {{"mm", GetMillimeterUnit()},      {"cm", GetCentimeterUnit()},       {"m", GetMeterUnit()},
          {"in", GetInchUnit()},            {"pt", GetPointUnit()},            {"mil", GetMilUnit()},
          {"pica", GetPicaUnit()},          {"ppt", GetPicaPointUnit()},       {"didot", GetDidotPointUnit()},
          {"Q", GetQUnit()},                {"bai", GetBaiUnit()},             {"%", GetPercentageUnit()},
          {"ppi", GetPixelsPerInchUnit()},  {"ppmm", GetPixelsPerMillimeterUnit()},
          {"ppcm", GetPixelsPerCentimeterUnit()},                              {"dpi", GetDotsPerInchUnit()},
          {"lpi", GetLinesPerInchUnit()},   {"lpmm", GetLinesPerMillimeterUnit()},
          {"B", GetByteUnit()},             {"KB", GetKilobyteUnit()},         {"MB", GetMegabyteUnit()},
          {"GB", GetGigabyteUnit()},        {"deg", GetDegreeUnit()},          {"number", plainNumber}};
}

} // namespace

TEST(Unit, EveryLibraryUnitEqualsOnlyItself)
{
  const auto units = AllUnits();
  for (std::size_t i = 0; i < units.size(); ++i)
    for (std::size_t j = 0; j < units.size(); ++j)
      EXPECT_EQ(units[i].unit == units[j].unit, i == j) << units[i].name << " vs " << units[j].name;
  const Unit copy = GetInchUnit();
  EXPECT_EQ(copy, GetInchUnit());
  EXPECT_EQ(Unit(), Unit());
}

TEST(Unit, ConvertsWithinADimension)
{
  struct Case {
    double value;
    const Unit& from;
    const Unit& to;
    double expected;
    bool exact;
  };
  const Case cases[] = {
      {1, GetInchUnit(), GetMillimeterUnit(), 25.4, true},
      {25.4, GetMillimeterUnit(), GetInchUnit(), 1, true},
      {1, GetInchUnit(), GetPointUnit(), 72, true},
      {72, GetPointUnit(), GetInchUnit(), 1, true},
      {1, GetPicaUnit(), GetPointUnit(), 12, true},
      {1000, GetMilUnit(), GetInchUnit(), 1, true},
      {72.27, GetPicaPointUnit(), GetInchUnit(), 1, false},
      {4, GetQUnit(), GetMillimeterUnit(), 1, true},
      {1, GetBaiUnit(), GetMillimeterUnit(), 2.238, false},
      {1, GetDidotPointUnit(), GetMillimeterUnit(), 0.376, false},
      {1, GetMeterUnit(), GetCentimeterUnit(), 100, true},
      {12, GetInchUnit(), GetMillimeterUnit(), 304.8, false},
      {50, GetPercentageUnit(), Unit(), 0.5, true},
      {0.25, Unit(), GetPercentageUnit(), 25, true},
      {254, GetPixelsPerInchUnit(), GetPixelsPerMillimeterUnit(), 10, true},
      {300, GetPixelsPerInchUnit(), GetPixelsPerCentimeterUnit(), 300 / 2.54, false},
      {300, GetDotsPerInchUnit(), GetPixelsPerInchUnit(), 300, true},
      {150, GetLinesPerInchUnit(), GetLinesPerMillimeterUnit(), 150 / 25.4, false},
      {1, GetKilobyteUnit(), GetByteUnit(), 1024, true},
      {1, GetGigabyteUnit(), GetMegabyteUnit(), 1024, true},
      {-3, GetMillimeterUnit(), GetMillimeterUnit(), -3, true},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(CanConvert(c.from, c.to)) << c.from.GetSymbol() << " to " << c.to.GetSymbol();
    const double result = ConvertValue(c.value, c.from, c.to);
    if (c.exact)
      EXPECT_EQ(result, c.expected) << c.value << " " << c.from.GetSymbol() << " to " << c.to.GetSymbol();
    else
      EXPECT_NEAR(result, c.expected, 1e-12 * std::fabs(c.expected)) << c.value << " " << c.from.GetSymbol();
  }
}

TEST(Unit, RefusesConversionsAcrossDimensions)
{
  const Unit broken(Dimension::kLength, 1.0, 0.0, "bad");
  struct Case {
    const Unit& from;
    const Unit& to;
  };
  const Case cases[] = {
      {GetMillimeterUnit(), GetPercentageUnit()}, {GetPixelsPerInchUnit(), GetLinesPerInchUnit()},
      {GetMillimeterUnit(), GetPixelsPerMillimeterUnit()}, {GetByteUnit(), GetDegreeUnit()},
      {Unit(), GetMillimeterUnit()}, {broken, GetMillimeterUnit()}, {broken, broken},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(CanConvert(c.from, c.to)) << c.from.GetSymbol() << " to " << c.to.GetSymbol();
    EXPECT_EQ(ConvertValue(7.5, c.from, c.to), 7.5);
  }
  EXPECT_FALSE(broken.IsValid());
  EXPECT_FALSE(Unit(Dimension::kLength, NAN, 1.0, "").IsValid());
  EXPECT_FALSE(Unit(Dimension::kLength, -1.0, 1.0, "").IsValid());
}

TEST(Unit, DotsPerInchConvertsToPixelsPerInchButIsAnotherUnit)
{
  EXPECT_TRUE(CanConvert(GetDotsPerInchUnit(), GetPixelsPerInchUnit()));
  EXPECT_NE(GetDotsPerInchUnit(), GetPixelsPerInchUnit());
  // Same size and dimension but another symbol: another unit.
  EXPECT_NE(Unit(Dimension::kLength, 1, 1, "mm2"), GetMillimeterUnit());
  EXPECT_EQ(Unit(Dimension::kLength, 2, 2, "mm"), GetMillimeterUnit());
}

TEST(Unit, FindsTypedSymbolsIgnoringCase)
{
  struct Case {
    const char* text;
    const Unit& expected;
  };
  const Case cases[] = {
      {"mm", GetMillimeterUnit()},   {"MM", GetMillimeterUnit()},  {"millimetres", GetMillimeterUnit()},
      {"in", GetInchUnit()},         {"Inch", GetInchUnit()},      {"\"", GetInchUnit()},
      {"pt", GetPointUnit()},        {"pc", GetPicaUnit()},        {"Pica Pt", GetPicaPointUnit()},
      {"q", GetQUnit()},             {"BAI", GetBaiUnit()},        {"%", GetPercentageUnit()},
      {"kb", GetKilobyteUnit()},     {"bytes", GetByteUnit()},     {"\xC2\xB0", GetDegreeUnit()},
      {"deg", GetDegreeUnit()},      {"dpi", GetDotsPerInchUnit()}, {"lpi", GetLinesPerInchUnit()},
  };
  for (const Case& c : cases) {
    Unit found;
    ASSERT_TRUE(FindUnitBySymbol(c.text, found)) << c.text;
    EXPECT_EQ(found, c.expected) << c.text;
  }
  Unit untouched = GetInchUnit();
  for (const char* text : {"", "furlong", "m m", "mm ", "picapt"})
    EXPECT_FALSE(FindUnitBySymbol(text, untouched)) << text;
  EXPECT_EQ(untouched, GetInchUnit());
}

TEST(Metric, ConvertReexpressesOrLeavesTheMetricAlone)
{
  Metric metric(12.0, GetInchUnit());
  ASSERT_TRUE(metric.Convert(GetMillimeterUnit()));
  EXPECT_NEAR(metric.GetValue(), 304.8, 1e-12);
  EXPECT_EQ(metric.GetUnit(), GetMillimeterUnit());

  EXPECT_FALSE(metric.Convert(GetPercentageUnit()));
  EXPECT_NEAR(metric.GetValue(), 304.8, 1e-12);
  EXPECT_EQ(metric.GetUnit(), GetMillimeterUnit());

  EXPECT_DOUBLE_EQ(metric.GetValueIn(GetCentimeterUnit()), 30.48);
  metric.SetUnit(GetPointUnit());
  EXPECT_NEAR(metric.GetValue(), 304.8, 1e-12);

  const Metric plain;
  EXPECT_EQ(plain.GetValue(), 0.0);
  EXPECT_EQ(plain.GetUnit(), Unit());
}
