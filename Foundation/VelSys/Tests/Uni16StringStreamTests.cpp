#include "VelSys/Uni16StringStream.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <limits>

namespace Shapes {
struct Size {
  int width, height;
};
std::ostream& operator<<(std::ostream& stream, const Size& size) { return stream << size.width << 'x' << size.height; }
} // namespace Shapes

namespace {

using VelSys::Core::IUni16StringStream;
using VelSys::Core::OUni16StringStream;
using VelSys::Core::Uni16StringStream;

Uni16String U(const char16_t* text) { return Uni16String(text); }

TEST(Uni16StringStream, WritesNumbersWithTheDefaultFormatting)
{
  struct Case {
    double value;
    const char16_t* expected;
  };
  const Case cases[] = {{100, u"100"},   {12.5, u"12.5"},  {1234567, u"1.23457e+06"}, {0.2, u"0.2"},
                        {4.0, u"4"},     {0.00001, u"1e-05"}, {50, u"50"},          {-0.125, u"-0.125"}};
  for (const Case& c : cases) {
    OUni16StringStream stream;
    stream << c.value;
    EXPECT_EQ(stream.str(), U(c.expected)) << c.value;
  }
}

TEST(Uni16StringStream, HonoursFixedPrecisionAndShowPos)
{
  OUni16StringStream stream;
  stream << std::showpos << std::fixed << std::setprecision(2) << 3.14159;
  EXPECT_EQ(stream.str(), U(u"+3.14"));
  Uni16StringStream both;
  both.setf(std::ios_base::fixed, std::ios_base::floatfield);
  both.precision(3);
  both << 1.0;
  EXPECT_EQ(both.str(), U(u"1.000"));
  OUni16StringStream none;
  none << std::fixed << std::setprecision(0) << 2.5 << u' ' << 3.5;
  EXPECT_EQ(none.str(), U(u"2 4")); // the stream's own rounding
}

TEST(Uni16StringStream, JoinsSixteenBitAndUtf8TextAndChains)
{
  const Uni16String label = u"Gen\u00E9ral";
  OUni16StringStream stream;
  stream << u"com.vexo.application." << label << std::string("Prefs") << "\xE2\x82\xAC" << u'!' << 42 << ' ' << -7u
         << std::endl;
  EXPECT_EQ(stream.str(), U(u"com.vexo.application.Gen\u00E9ralPrefs\u20AC!42 4294967289\n"));
  EXPECT_EQ((OUni16StringStream() << 12 << u"mm").str(), U(u"12mm"));
  OUni16StringStream pair;
  pair << u"\U0001F600";
  EXPECT_EQ(pair.str(), U(u"\U0001F600"));
  EXPECT_EQ(pair.utf8(), "\xF0\x9F\x98\x80");
}

TEST(Uni16StringStream, UsesTheNarrowOperatorsOfOtherTypesAndWorksOnTemporaries)
{
  OUni16StringStream stream;
  stream << Shapes::Size{3, 4} << u"pt";
  EXPECT_EQ(stream.str(), U(u"3x4pt"));
  EXPECT_EQ((OUni16StringStream() << std::fixed << std::setprecision(1) << 2.25 << std::endl).str(), U(u"2.2\n"));
  int value = 0;
  IUni16StringStream(u" 31") >> std::ws >> value;
  EXPECT_EQ(value, 31);
}

TEST(Uni16StringStream, AppliesWidthToSixteenBitText)
{
  OUni16StringStream stream;
  stream << std::setw(5) << U(u"ab") << '|' << std::left << std::setfill('.') << std::setw(4) << 7;
  EXPECT_EQ(stream.str(), U(u"   ab|7..."));
}

TEST(Uni16StringStream, AppendsAfterAGivenText)
{
  OUni16StringStream stream(u"Total: ");
  stream << 3;
  EXPECT_EQ(stream.str(), U(u"Total: 3"));
  stream.str(u"x=");
  stream << 1;
  EXPECT_EQ(stream.str(), U(u"x=1"));
}

TEST(Uni16StringStream, ParsesAWholeNumberOnlyWhenItReachesTheEnd)
{
  struct Case {
    const char16_t* text;
    bool accepted;
    int value;
  };
  // The int parser's rule: extraction succeeded and the stream reports the end of the input.
  const Case cases[] = {
      {u"42", true, 42}, {u"   42", true, 42}, {u"-3", true, -3},     {u"42 ", false, 0}, {u"4 2", false, 0},
      {u"", false, 0},   {u"x", false, 0},    {u"99999999999", false, 0}, {u"42\u00A0", false, 0},
  };
  for (const Case& c : cases) {
    IUni16StringStream stream(c.text);
    int value = 0;
    stream >> value;
    const bool accepted = !stream.fail() && stream.eof();
    EXPECT_EQ(accepted, c.accepted) << testing::PrintToString(VelSys::UTF8FromUni16String(c.text));
    if (c.accepted) {
      EXPECT_EQ(value, c.value);
    }
  }
}

TEST(Uni16StringStream, ReadsDoublesWordsAndCharacters)
{
  IUni16StringStream stream(u"  2.5e1 Cyan  \u00E9t\u00E9 \u20AC 7");
  double number = 0;
  Uni16String word;
  Uni16String accented;
  Uni16Char euro = 0;
  int last = 0;
  stream >> number >> word >> accented >> euro >> last;
  EXPECT_FALSE(stream.fail());
  EXPECT_DOUBLE_EQ(number, 25.0);
  EXPECT_EQ(word, U(u"Cyan"));
  EXPECT_EQ(accented, U(u"\u00E9t\u00E9"));
  EXPECT_EQ(euro, u'\u20AC');
  EXPECT_EQ(last, 7);
  EXPECT_TRUE(stream.eof());
  Uni16String more = u"unchanged";
  stream >> more;
  EXPECT_TRUE(stream.fail());
  EXPECT_EQ(more, U(u"unchanged"));
}

TEST(Uni16StringStream, ReadsWhatItWrote)
{
  Uni16StringStream stream;
  stream << 17 << u' ' << 0.5 << u" end";
  int whole = 0;
  double half = 0;
  Uni16String tail;
  stream >> whole >> half >> tail;
  EXPECT_EQ(whole, 17);
  EXPECT_DOUBLE_EQ(half, 0.5);
  EXPECT_EQ(tail, U(u"end"));
}

TEST(Uni16StringStream, ReadsLines)
{
  IUni16StringStream stream(u"first\nsecond\r\n\nlast");
  Uni16String line;
  std::vector<Uni16String> lines;
  while (getline(stream, line))
    lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<Uni16String>{U(u"first"), U(u"second\r"), U(u""), U(u"last")}));

  IUni16StringStream fields(u"a\u00A7b\u00A7");
  std::vector<Uni16String> parts;
  while (getline(fields, line, u'\u00A7'))
    parts.push_back(line);
  EXPECT_EQ(parts, (std::vector<Uni16String>{U(u"a"), U(u"b")}));
}

} // namespace
