#include "ValueModelTestSupport.h"
#include "VelUI/Models/VelUIDoubleModel.h"
#include "VelUI/Models/VelUIDoubleModelArithmeticParser.h"
#include "VelUI/Models/VelUIIntModel.h"
#include "VelUI/Models/VelUIIntModelArithmeticParser.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <optional>

using namespace VelUI;
using VelUITest::MessageRecorder;

namespace {

constexpr double kUnchanged = -12345.0;

std::optional<double> ParseDouble(const Uni16String& text)
{
  VelUIPersistentDoubleModel model(kUnchanged);
  VelUIDoubleModelArithmeticParser().SetString(model, text);
  if (model.GetValue() == kUnchanged)
    return std::nullopt;
  return model.GetValue();
}

std::optional<int> ParseInt(const Uni16String& text)
{
  VelUIPersistentIntModel model(-12345);
  VelUIIntModelArithmeticParser().SetString(model, text);
  if (model.GetValue() == -12345)
    return std::nullopt;
  return model.GetValue();
}

std::string Narrow(const Uni16String& text) { return VelSys::UTF8FromUni16String(text); }

} // namespace

TEST(VelUIDoubleModelArithmeticParser, EvaluatesWithPrecedenceAndSigns)
{
  struct Case {
    const char16_t* text;
    double value;
  };
  const Case cases[] = {
      {u"2+3*4", 14},  {u"(2+3)*4", 20}, {u"2*-3", -6},   {u"+5", 5},       {u"-5", -5},    {u"- 5", -5},
      {u"--5", 5},     {u"-(2+3)", -5},  {u"8/2/2", 2},   {u"2-3-4", -5},   {u"2 -3", -1},  {u"2-3", -1},
      {u"-2*3", -6},   {u".5", 0.5},     {u"1.", 1},      {u"1e3", 1000},   {u"  \t7", 7},  {u"2*(10+5)", 30},
      {u"1.5e-1*2", 0.3}, {u"( 1 + 2 ) * 3", 9},
  };
  for (const auto& c : cases) {
    const auto value = ParseDouble(c.text);
    ASSERT_TRUE(value.has_value()) << Narrow(c.text);
    EXPECT_DOUBLE_EQ(*value, c.value) << Narrow(c.text);
  }
}

TEST(VelUIDoubleModelArithmeticParser, RejectsIncompleteTextsAndLeavesTheModelAlone)
{
  for (const char16_t* text : {u"", u"   ", u"1+", u"(1+2", u"1+2)", u"1 2", u"1 ", u"1,5", u"abc", u"1e", u".",
                               u"2*", u"1+x", u"\u00e91", u"(", u"1+2\n", u"inf", u"nan", u"1e+"}) {
    VelUIPersistentDoubleModel model(kUnchanged);
    MessageRecorder recorder(model);
    VelUIDoubleModelArithmeticParser().SetString(model, text);
    EXPECT_EQ(model.GetValue(), kUnchanged) << Narrow(text);
    EXPECT_TRUE(recorder.lines.empty()) << Narrow(text);
  }
}

TEST(VelUIDoubleModelArithmeticParser, DividesByZeroAsIEEE)
{
  EXPECT_EQ(ParseDouble(u"1/0"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(ParseDouble(u"-1/0"), -std::numeric_limits<double>::infinity());
  VelUIPersistentDoubleModel model(1.0);
  VelUIDoubleModelArithmeticParser().SetString(model, u"0/0");
  EXPECT_TRUE(std::isnan(model.GetValue()));
}

TEST(VelUIDoubleModelArithmeticParser, SettingTheHeldValueSendsNothing)
{
  VelUIPersistentDoubleModel model(5.0);
  MessageRecorder recorder(model);
  VelUIDoubleModelArithmeticParser().SetString(model, u"2+3");
  EXPECT_TRUE(recorder.lines.empty());
  VelUIDoubleModelArithmeticParser().SetString(model, u"2*3");
  EXPECT_EQ(recorder.Count("modc"), 1);
}

TEST(VelUIIntModelArithmeticParser, EvaluatesInIntsAndTruncatesDivision)
{
  struct Case {
    const char16_t* text;
    int value;
  };
  const Case cases[] = {{u"2+3*4", 14}, {u"7/2", 3},   {u"-7/2", -3},  {u"(2+3)*4", 20},
                        {u"--5", 5},    {u"2 -3", -1}, {u"2147483647", 2147483647}, {u"-2147483648", -2147483647 - 1}};
  for (const auto& c : cases)
    EXPECT_EQ(ParseInt(c.text), c.value) << Narrow(c.text);
}

TEST(VelUIIntModelArithmeticParser, FailsWithoutAnIntResult)
{
  for (const char16_t* text : {u"1.5", u"2e3", u"2147483648", u"1/0", u"2147483647+1", u"-2147483648/-1",
                               u"-(-2147483648)", u"65536*65536", u"1 ", u""}) {
    EXPECT_EQ(ParseInt(text), std::nullopt) << Narrow(text);
  }
}

TEST(VelUIModelArithmeticParsers, RefuseNestingTooDeepForTheStackAndTakeWhatIsTyped)
{
  const auto repeat = [](const char* piece, int count) {
    Uni16String text;
    for (int i = 0; i < count; ++i)
      text += Uni16String(piece, piece + std::char_traits<char>::length(piece));
    return text;
  };
  const Uni16String deepOpen = repeat("(", 50000) + u"1" + repeat(")", 50000);
  const Uni16String deepSigns = repeat("-", 50000) + u"1";
  const Uni16String deepBoth = repeat("-(", 30000) + u"1" + repeat(")", 30000);
  for (const Uni16String& text : {deepOpen, deepSigns, deepBoth, repeat("(", 50000)}) {
    EXPECT_EQ(ParseDouble(text), std::nullopt) << text.size();
    EXPECT_EQ(ParseInt(text), std::nullopt) << text.size();
  }
  // Moderate nesting, and long flat expressions, still evaluate.
  EXPECT_EQ(ParseInt(repeat("(", 150) + u"2" + repeat(")", 150)), 2);
  EXPECT_EQ(ParseInt(repeat("-", 150) + u"3"), 3);
  EXPECT_EQ(ParseDouble(repeat("1+", 5000) + u"1"), 5001.0);
  EXPECT_EQ(ParseInt(repeat("-(1)*", 300) + u"1"), 1);
  EXPECT_EQ(ParseDouble(u"2e-1 - -(-(3))"), 0.2 - 3);
}
