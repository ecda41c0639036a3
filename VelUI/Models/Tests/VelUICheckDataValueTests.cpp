/*
 * Checks the conversions between text and number with checkers that have no pane. One direction
 * evaluates typed calculations or reads a single plain number; the other writes a value under a
 * digit limit, a decimal count, a digits mode and a sign mode. Most tests are tables whose rows
 * run independently of one another, and the last ones cover bounded output arrays and the
 * narrowing to int.
 */
#include "VelUI/Models/VelUICheckDataValue.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace VelUI;

namespace {

// Opens the calculator to the test.
class Calculator : public VelUICheckDataValue {
public:
  Calculator() : VelUICheckDataValue(nullptr) {}
  using VelUICheckDataValue::ConvertToValueSelf;
};

// Turns the UTF-16 case text into something readable in a failure message.
std::string Narrow(const Uni16String& text) { return VelSys::UTF8FromUni16String(text); }

} // namespace

// Operators have no precedence: 2+3*4 is (2+3)*4 = 20.
TEST(VelUICheckDataValue, CalculatesStrictlyFromLeftToRight)
{
  struct Case {
    const char16_t* text;
    bool readable;
    double value;
  };
  // The calculation starts from 0, so "*5" is 0 * 5. A missing last operand counts as 0, giving 5
  // for "5-" and 0 for "5*", while a division by zero leaves the 8 as it was. Comma and point both
  // mark decimals. Blanks may surround numbers and operators, but two numbers with just a blank
  // between them are unreadable.
  const Case cases[] = {
      {u"2+3*4", true, 20}, {u"-5", true, -5},   {u"*5", true, 0},      {u"5*-3", true, -15}, {u"5-", true, 5},
      {u"5*", true, 0},     {u"8/0", true, 8},   {u"1,5", true, 1.5},   {u"1.5", true, 1.5},  {u"", true, 0},
      {u" 2 + 3 ", true, 5}, {u"10/4", true, 2.5}, {u"+-2", true, -2},  {u".", true, 0},
      {u"1.2.3", false, 0}, {u"12a", false, 0},  {u"1 2", false, 0},    {u"a", false, 0},
  };
  for (const auto& c : cases) {
    Calculator calculator;
    // No readable case expects -1, so a result that was never written is noticed.
    double value = -1;
    EXPECT_EQ(calculator.ConvertToValueSelf(c.text, value), c.readable) << Narrow(c.text);
    if (c.readable) {
      EXPECT_DOUBLE_EQ(value, c.value) << Narrow(c.text);
    }
  }
}

TEST(VelUICheckDataValue, WritesNumbersByDigitsAndSignMode)
{
  using UM = VelUIUnitManager;
  struct Case {
    unsigned integerDigits;
    unsigned decimals;
    UM::DigitsMode mode;
    UM::SignMode sign;
    double value;
    const char16_t* text;
  };
  // Zero integer digits means no limit; with a limit of 2, 123 turns into stars in the shape of
  // the number. kDigitsAll keeps the point even without decimals ("7."), kDigitsTrim drops
  // trailing zeros and a bare point, and kDigitsInteger ignores the decimals. Ties go to the even
  // neighbour, so 3.5 gives 4 and 2.5 gives 2. A negative value keeps its minus when it rounds to
  // zero.
  const Case cases[] = {
      {0, 2, UM::kDigitsAll, UM::kSignNone, 3.5, u"3.50"},
      {0, 2, UM::kDigitsAll, UM::kSignNone, 3, u"3.00"},
      {0, 2, UM::kDigitsTrimKeepPoint, UM::kSignNone, 3.5, u"3.5"},
      {0, 2, UM::kDigitsTrimKeepPoint, UM::kSignNone, 3, u"3."},
      {0, 2, UM::kDigitsTrim, UM::kSignNone, 3, u"3"},
      {0, 2, UM::kDigitsTrim, UM::kSignNone, 3.25, u"3.25"},
      {0, 2, UM::kDigitsInteger, UM::kSignNone, 3.5, u"4"},
      {0, 2, UM::kDigitsInteger, UM::kSignNone, 2.5, u"2"},
      {0, 0, UM::kDigitsAll, UM::kSignNone, 7, u"7."},
      {0, 3, UM::kDigitsAll, UM::kSignNone, 0.05, u"0.050"},
      {0, 2, UM::kDigitsAll, UM::kSignNone, -0.001, u"-0.00"},
      {0, 2, UM::kDigitsAll, UM::kSignSpace, 1, u" 1.00"},
      {0, 2, UM::kDigitsAll, UM::kSignPlus, 1, u"+1.00"},
      {0, 2, UM::kDigitsAll, UM::kSignPlus, -1, u"-1.00"},
      {2, 2, UM::kDigitsAll, UM::kSignNone, 123, u"**.**"},
      {2, 2, UM::kDigitsInteger, UM::kSignNone, 123, u"**"},
      {2, 2, UM::kDigitsAll, UM::kSignNone, 99.994, u"99.99"},
      {0, 0, UM::kDigitsTrim, UM::kSignNone, 4294967295.0, u"4294967295"},
      {0, 4, UM::kDigitsAll, UM::kSignNone, 123456789012.5, u"123456789012.5000"},
      {0, 12, UM::kDigitsAll, UM::kSignNone, 0.5, u"0.500000000"}, // at most 9 decimals
      {0, 2, UM::kDigitsAll, UM::kSignNone, std::nan(""), u"nan"},
      {0, 2, UM::kDigitsAll, UM::kSignPlus, HUGE_VAL, u"+inf"},
      {0, 2, UM::kDigitsTrimKeepPoint, UM::kSignNone, -HUGE_VAL, u"-inf"},
      {2, 2, UM::kDigitsAll, UM::kSignNone, HUGE_VAL, u"**.**"},
  };
  for (const auto& c : cases) {
    // A fresh object per row keeps the modes of one case out of the next.
    VelUICheckDataValue value(nullptr);
    value.SetUseDigits(c.integerDigits, c.decimals, c.mode);
    value.SetSignMode(c.sign);
    EXPECT_EQ(value.FormatValue(c.value), c.text) << c.value;
  }
  // Integer parts beyond 64 bits are still written in full.
  VelUICheckDataValue huge(nullptr);
  huge.SetUseDigits(0, 9, VelUIUnitManager::kDigitsAll);
  const Uni16String text = huge.FormatValue(1e300);
  // 1e300 has 301 integer digits; the point and nine decimals add 10.
  EXPECT_EQ(text.size(), 301u + 10u);
  // A double cannot hold 1e300 exactly, so its later digits are not zeros and only the first 16
  // are compared.
  EXPECT_EQ(text.substr(0, 16), u"1000000000000000");
  EXPECT_EQ(text.substr(301), u".000000000");
}

TEST(VelUICheckDataValue, WritesIntoBoundedArrays)
{
  VelUICheckDataValue value(nullptr);
  value.SetUseDigits(0, 2, VelUIUnitManager::kDigitsAll);
  Uni16Char wide[16];
  // The returned length leaves out the terminator: "-12.50" is 6 characters.
  EXPECT_EQ(value.FloatToUnicode(-12.5, wide), 6u);
  EXPECT_EQ(Uni16String(wide), u"-12.50");
  Uni16Char narrowWide[4];
  // Four elements hold three characters and the terminator; the rest of the number is cut off.
  EXPECT_EQ(value.FloatToUnicode(-12.5, narrowWide), 3u);
  EXPECT_EQ(Uni16String(narrowWide), u"-12");
  char ascii[16];
  // 0.125 is exact in binary, which makes this a true tie between 0.12 and 0.13.
  EXPECT_EQ(value.FloatToAscii(0.125, ascii, sizeof ascii), 4u);
  EXPECT_STREQ(ascii, "0.12"); // the half goes to the even neighbour
}

// Unlike the calculator, these readers refuse operators and trailing blanks. A lone sign or an
// empty text still reads as 0.
TEST(VelUICheckDataValue, ReadsOnePlainNumber)
{
  struct Case {
    const char* text;
    bool readable;
    double value;
  };
  const Case cases[] = {{"12.5", true, 12.5}, {"-3,25", true, -3.25}, {"+", true, 0}, {"", true, 0},
                        {"1.2.3", false, 0},  {"1+2", false, 0},      {"1 ", false, 0}, {"-.5", true, -0.5}};
  for (const auto& c : cases) {
    double ascii = -1, unicode = -1;
    const std::string text = c.text;
    // Widening char by char is enough because the case texts are plain ASCII.
    const Uni16String wide(text.begin(), text.end());
    EXPECT_EQ(VelUICheckDataValue::AsciiToFloat(text.c_str(), static_cast<unsigned>(text.size()), ascii), c.readable)
        << c.text;
    EXPECT_EQ(VelUICheckDataValue::UnicodeToFloat(wide.c_str(), static_cast<unsigned>(wide.size()), unicode),
              c.readable)
        << c.text;
    if (c.readable) {
      EXPECT_DOUBLE_EQ(ascii, c.value) << c.text;
      EXPECT_DOUBLE_EQ(unicode, c.value) << c.text;
    }
  }
  double counted = 0;
  EXPECT_TRUE(VelUICheckDataValue::AsciiToFloat("12junk", 2, counted)); // only the counted part
  EXPECT_EQ(counted, 12.0);
}

// The fraction is cut toward zero, -7.9 to -7. Converting an out-of-range double to int is
// undefined in C++, so 1e12 has to be limited to the largest int first.
TEST(VelUICheckDataValue, ClampsTheIntValue)
{
  VelUICheckDataValue value(nullptr);
  value.SetFloatValue(-7.9);
  EXPECT_EQ(value.GetIntValue(), -7);
  value.SetFloatValue(1e12);
  EXPECT_EQ(value.GetIntValue(), 2147483647);
}
