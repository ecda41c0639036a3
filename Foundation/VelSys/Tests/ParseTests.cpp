#include "VelSys/Parse.h"

#include <gtest/gtest.h>

#include <string>

using namespace VelSys;

namespace {

Uni16String U(const std::string& utf8)
{
  return Uni16StringFromUTF8(utf8);
}

struct Good {
  const char* text;
  const Unit& defaultUnit;
  double value;
  const Unit& unit;
};

void ExpectParsed(bool arithmetic, const Good& c)
{
  Metric metric(-99.0, GetDegreeUnit());
  const bool ok = arithmetic ? ParseArithmetically(U(c.text), metric, c.defaultUnit)
                             : Parse(U(c.text), metric, c.defaultUnit);
  ASSERT_TRUE(ok) << c.text;
  EXPECT_NEAR(metric.GetValue(), c.value, 1e-9) << c.text;
  EXPECT_EQ(metric.GetUnit(), c.unit) << c.text << " gave " << metric.GetUnit().GetSymbol();
}

void ExpectRefused(bool arithmetic, const std::string& text)
{
  Metric metric(-99.0, GetDegreeUnit());
  const bool ok = arithmetic ? ParseArithmetically(U(text), metric, GetMillimeterUnit())
                             : Parse(U(text), metric, GetMillimeterUnit());
  EXPECT_FALSE(ok) << text;
  EXPECT_EQ(metric.GetValue(), -99.0) << text;
  EXPECT_EQ(metric.GetUnit(), GetDegreeUnit()) << text;
}

} // namespace

TEST(Parse, ReadsOneNumberWithAnOptionalUnit)
{
  const Unit& mm = GetMillimeterUnit();
  const Good cases[] = {
      {"12.5", mm, 12.5, mm},
      {"  -3 mm ", mm, -3, mm},
      {"+4", GetInchUnit(), 4, GetInchUnit()},
      {"1in", mm, 1, GetInchUnit()},
      {"1 \"", mm, 1, GetInchUnit()},
      {"50%", mm, 50, GetPercentageUnit()},
      {"2 pica pt", mm, 2, GetPicaPointUnit()},
      {".5", mm, 0.5, mm},
      {"5.", mm, 5, mm},
      {"1e3 mm", GetInchUnit(), 1000, mm},
      {"1.5E-1cm", mm, 0.15, GetCentimeterUnit()},
      {"45\xC2\xB0", mm, 45, GetDegreeUnit()},
      {"5\xC2\xA0MB", mm, 5, GetMegabyteUnit()},
      {"7", Unit(), 7, Unit()},
  };
  for (const Good& c : cases)
    ExpectParsed(false, c);
}

TEST(Parse, RefusesAnythingElseAndKeepsTheMetric)
{
  for (const char* text : {"", "   ", "abc", "mm", "1,5", "1 furlong", "1 mm 2", "--5", "- -5", "inf", "nan",
                           "0x10", "1 + 2", "(1)", "5 mm mm", "1e", "1e400", "\xE2\x88\x9E"})
    ExpectRefused(false, text);
}

TEST(ParseArithmetically, EvaluatesWithUnitsAndPrecedence)
{
  const Unit& mm = GetMillimeterUnit();
  const Unit& in = GetInchUnit();
  const Good cases[] = {
      {"5", mm, 5, mm},
      {"10mm + 1in", mm, 35.4, mm},
      {"1in + 25.4mm", mm, 2, in},
      {"10 + 1in", mm, 35.4, mm},       // a bare term of a sum is in the default unit
      {"1in + 10", mm, 1 + 10 / 25.4, in},
      {"(2 + 3) * 4 pt", mm, 20, GetPointUnit()},
      {"210mm / 2", in, 105, mm},
      {"2 * 3 + 4", mm, 10, mm},
      {"1 + 2 * 3", mm, 7, mm},
      {"(1 + 2) * 3", mm, 9, mm},
      {"8 / 2 / 2", mm, 2, mm},
      {"1 - 2 - 3", mm, -4, mm},
      {"-(1mm - 3mm)", in, 2, mm},
      {"2 * -3", mm, -6, mm},
      {"- -1", mm, 1, mm},
      {"(1 + 2) mm", in, 3, mm},
      {"10mm / 2mm", in, 5, in},        // a ratio is a plain number
      {"3 * 1cm", mm, 3, GetCentimeterUnit()},
      {"50% + 0.25", GetPercentageUnit(), 50.25, GetPercentageUnit()},
      {" ( ( 1 ) ) ", mm, 1, mm},
  };
  for (const Good& c : cases)
    ExpectParsed(true, c);
}

TEST(ParseArithmetically, RefusesBadExpressionsAndKeepsTheMetric)
{
  for (const char* text : {"", "1mm * 2mm", "1 / 0", "1mm / 0mm", "2 / 1mm", "1mm + 1%", "5 + 1ppi", "(1 + 2",
                           "1 + 2)", "1 +", "* 2", "1 2", "(1mm) mm", "1 furlong + 2", "1e308 * 10",
                           "1e308 + 1e308", "1 ^ 2", "1,5 + 1"})
    ExpectRefused(true, text);
}

TEST(ParseArithmetically, SurvivesDeepNesting)
{
  ExpectRefused(true, std::string(100000, '(') + "1" + std::string(100000, ')'));
  ExpectRefused(true, std::string(100000, '-') + "1");
  const Good shallow{"((((((((((2))))))))))", GetMillimeterUnit(), 2, GetMillimeterUnit()};
  ExpectParsed(true, shallow);
}
