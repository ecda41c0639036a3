/*
 * Checks the text-to-number readers and the number writer. The readers return 0 on success and
 * something else on failure, and results are preloaded with -1 so that a failed read can be seen
 * to leave them alone. The writer's output is passed back to strtodou, which ties the two
 * directions together.
 */
#include "VelGenLib/Messages.h"
#include "VelGenLib/Numbers.h"
#include "VelGenLib/Units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

TEST(Numbers, ReadWholeDecimalIntegers)
{
  struct Case {
    const char* text;
    bool ok;
    int value;
  };
  // The accepted range ends at the limits of a 32-bit int: 2147483647 is read and 2147483648 is
  // refused, not wrapped. Blanks around the number are allowed, blanks inside it are not.
  const Case cases[] = {
      {"12", true, 12},          {" -7 ", true, -7},       {"+3", true, 3},
      {"2147483647", true, 2147483647}, {"-2147483648", true, -2147483647 - 1},
      {"2147483648", false, 0},  {"", false, 0},           {"  ", false, 0},
      {"12a", false, 0},         {"1.5", false, 0},        {"+-1", false, 0},
      {"+", false, 0},           {"0x1A", false, 0},       {"1 2", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int value = -1;
    EXPECT_EQ(VelGen::strtointmsg(c.text, &value, 0) == 0, c.ok);
    EXPECT_EQ(value, c.ok ? c.value : -1);
  }
  int value = -1;
  EXPECT_NE(VelGen::strtointmsg(nullptr, &value, 0), 0);
  EXPECT_EQ(value, -1);
}

TEST(Numbers, ReportAFailedIntegerOnlyWhenAsked)
{
  std::vector<VelGen::UserMessage> shown;
  VelGen::ScopedMessageSink sink([&](const VelGen::UserMessage& m) { shown.push_back(m); });
  int value = 0;
  VelGen::strtointmsg("abc", &value, 0);
  EXPECT_TRUE(shown.empty());
  VelGen::strtointmsg("abc", &value, 1);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].severity, 3);
  EXPECT_NE(VelSys::UTF8FromUni16String(shown[0].text).find("abc"), std::string::npos);
  VelGen::strtointmsg("5", &value, 1);
  EXPECT_EQ(shown.size(), 1u);
}

TEST(Numbers, ReadOneDecimalNumber)
{
  struct Case {
    const char* text;
    bool ok;
    double value;
  };
  // 1e999 is well formed but too large for a double, so it fails like bad text and does not become
  // infinity.
  const Case cases[] = {
      {"30", true, 30.0},  {" 12.5 ", true, 12.5}, {"-0.25", true, -0.25}, {"+4", true, 4.0},
      {".5", true, 0.5},   {"5.", true, 5.0},      {"1e2", true, 100.0},   {"", false, 0},
      {"   ", false, 0},   {"1,5", false, 0},      {"inf", false, 0},      {"nan", false, 0},
      {"-", false, 0},     {"50%", false, 0},      {"1e999", false, 0},    {"1 2", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    double value = -1.0;
    EXPECT_EQ(VelGen::strtodou(c.text, &value) == 0, c.ok);
    EXPECT_EQ(value, c.ok ? c.value : -1.0);
  }
}

TEST(Numbers, ReadARangeOfTwoNumbers)
{
  double from = -1, to = -1;
  EXPECT_EQ(VelGen::parseRange("10:150", &from, &to), 0);
  EXPECT_EQ(from, 10.0);
  EXPECT_EQ(to, 150.0);
  EXPECT_EQ(VelGen::parseRange(" 0 : 50.5 ", &from, &to), 0);
  EXPECT_EQ(from, 0.0);
  EXPECT_EQ(to, 50.5);
  // Both values must stay at -1 even when one half is fine, as in a:5, so neither may be stored
  // until the whole text has been accepted.
  for (const char* bad : {"10", ":5", "5:", "a:5", "1:2:3", "", ":"}) {
    SCOPED_TRACE(bad);
    from = to = -1;
    EXPECT_NE(VelGen::parseRange(bad, &from, &to), 0);
    EXPECT_EQ(from, -1.0);
    EXPECT_EQ(to, -1.0);
  }
}

TEST(Numbers, WriteDecimalsThatReadBack)
{
  struct Case {
    double value;
    int decimals;
    bool trim;
    const char* text;
  };
  // 0.125 is a tie held exactly in binary and goes to the even digit, 0.12, while 2.675 is held
  // slightly below its decimal value and so gives 2.67. A negative value that rounds to zero loses
  // its minus sign, and 1e20 switches to exponent form.
  const Case cases[] = {
      {50.0, 2, true, "50"},       {12.5, 2, true, "12.5"},     {0.125, 2, false, "0.12"},
      {100.01, 2, true, "100.01"}, {-0.001, 2, true, "0"},      {-0.001, 2, false, "0.00"},
      {-3.5, 0, true, "-4"},       {2.675, 2, false, "2.67"},   {7.0, 0, false, "7"},
      {1e20, 2, true, "1e+20"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    char text[VelGen::kNumberTextSize];
    EXPECT_STREQ(VelGen::doutostr(c.value, text, 3, c.decimals, c.trim), c.text);
    double back = 0;
    EXPECT_EQ(VelGen::strtodou(text, &back), 0);
  }
}

TEST(Numbers, NeverWriteMoreThanTheNumberTextSize)
{
  // The spare bytes hold x, so a write past the allowed size shows at the first of them.
  char text[VelGen::kNumberTextSize + 8];
  std::fill(std::begin(text), std::end(text), 'x');
  for (double value : {1e300, -1e300, 123456789012345.0, 1e-300, double(INFINITY), double(NAN)}) {
    VelGen::doutostr(value, text, 3, 15, false);
    EXPECT_LT(std::string(text).size(), VelGen::kNumberTextSize) << value;
    EXPECT_EQ(text[VelGen::kNumberTextSize], 'x');
  }
}
