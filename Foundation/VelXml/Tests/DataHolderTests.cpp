/*
 * Checks the conversions between numbers and text that XML values go through: an int or a double
 * is read from the start of a string, and both are written back as text. The cases fix what comes
 * out for text without a number, for values out of range and under a locale with a decimal comma.
 */
#include "VelXml/DataHolder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

namespace {

TEST(XmlNumbers, IntegersReadTheLeadingNumber)
{
  struct Case {
    const char* text;
    int expected;
  } cases[] = {
      {"300", 300},          {"  -42", -42},          {"+7", 7},     {"12.9", 12},
      {"15abc", 15},         {"abc", 0},              {"", 0},       {"-", 0},
      {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1}, {"\n 8\n", 8},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Xml::toInt(c.text), c.expected) << c.text;
}

TEST(XmlNumbers, DoublesReadBackBitForBit)
{
  // The comparison is exact, so the text needs enough digits for each value, from 5e-324, the
  // smallest positive double, to the largest finite one.
  const double values[] = {0.0, 100.0, 12.34, 0.1, -3.5e-12, 1e300, 5e-324, std::numeric_limits<double>::max(), 1.0 / 3.0};
  for (const double value : values) {
    const std::string text = Xml::toString(value);
    EXPECT_EQ(Xml::toDouble(text), value) << text;
  }
  EXPECT_EQ(Xml::toString(100.0), "100");
  EXPECT_EQ(Xml::toString(50.25), "50.25");
  EXPECT_EQ(Xml::toString(-7), "-7");
}

TEST(XmlNumbers, DoublesIgnoreTheApplicationLocale)
{
  // The application sets the user's locale; a decimal comma must not change the file format.
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  // Copied because a later setlocale call may overwrite the string behind the pointer.
  const std::string saved = old ? old : "C";
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
    std::setlocale(LC_NUMERIC, "C.UTF-8");
  EXPECT_EQ(Xml::toDouble("12.5"), 12.5);
  EXPECT_EQ(Xml::toString(12.5), "12.5");
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(XmlNumbers, UnreadableDoublesAreZero)
{
  EXPECT_EQ(Xml::toDouble("abc"), 0.0);
  EXPECT_EQ(Xml::toDouble(""), 0.0);
  EXPECT_EQ(Xml::toDouble(" 2.5x"), 2.5);
  EXPECT_TRUE(std::isinf(Xml::toDouble("1e999")));
}

} // namespace
