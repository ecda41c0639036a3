/*
 * Covers a model holding a double and the helpers that compare, format and parse through it. The
 * helpers keep no value of their own: they read or set the model passed to them.
 */
#include "ValueModelTestSupport.h"
#include "VelUI/Models/VelUIDoubleModel.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

using namespace VelUI;
using VelUITest::MessageRecorder;

TEST(VelUIPersistentDoubleModel, NotifiesChangesAndEveryNaN)
{
  VelUIPersistentDoubleModel model(1.5);
  MessageRecorder recorder(model);
  model.SetValue(1.5);
  EXPECT_EQ(recorder.Count("modc"), 0);
  model.SetValue(-0.0 + 2.0);
  EXPECT_EQ(recorder.Count("modc"), 1);
  // NaN is unequal even to itself, so setting it twice counts as two changes and the total goes
  // from 1 to 3.
  model.SetValue(std::nan(""));
  model.SetValue(std::nan(""));
  EXPECT_EQ(recorder.Count("modc"), 3);
  EXPECT_TRUE(std::isnan(model.GetValue()));
}

TEST(VelUIDoubleModelComparator, OrdersNumbersAndNeverNaN)
{
  VelUIPersistentDoubleModel small(-1.0), large(2.5), nan(std::nan(""));
  VelUIDoubleModelComparator comparator;
  EXPECT_TRUE(comparator.Less(small, large));
  EXPECT_FALSE(comparator.Less(large, small));
  // NaN is not less on either side, so it is never ordered before or after a number.
  EXPECT_FALSE(comparator.Less(nan, large));
  EXPECT_FALSE(comparator.Less(small, nan));
}

TEST(VelUIDoubleModelFormatter, WritesFixedNotationWithTheGivenDecimals)
{
  struct Case {
    unsigned precision;
    int options;
    double value;
    const char16_t* text;
  };
  // Option 1 adds a plus sign. With no decimals the tie 2.5 goes to the even 2.
  const Case cases[] = {
      {2, 0, 3.14159, u"3.14"}, {2, 1, 3.14159, u"+3.14"}, {3, 0, 1.0, u"1.000"}, {0, 0, 2.5, u"2"},
      {0, 0, 3.7, u"4"},        {1, 0, -0.04, u"-0.0"},    {2, 1, -1.0, u"-1.00"}, {2, 0, 1234567.891, u"1234567.89"},
  };
  for (const auto& c : cases) {
    VelUIPersistentDoubleModel model(c.value);
    EXPECT_EQ(VelUIDoubleModelFormatter(c.precision, c.options).GetString(model), c.text) << c.value;
  }
}

TEST(VelUIDoubleModelParser, SetsOnlyATextThatIsOneWholeNumber)
{
  struct Case {
    const char16_t* text;
    bool sets;
    double value;
  };
  // Leading blanks are accepted, trailing ones are not; 1e999 is beyond the range of a double.
  const Case cases[] = {
      {u"1.5", true, 1.5}, {u" \t-2e3", true, -2000.0}, {u".25", true, 0.25}, {u"1.5 ", false, 0},
      {u"", false, 0},     {u"1,5", false, 0},          {u"abc", false, 0},  {u"1e999", false, 0},
  };
  VelUIDoubleModelParser parser;
  for (const auto& c : cases) {
    // The start value of -99 shows that a refused text leaves the model untouched.
    VelUIPersistentDoubleModel model(-99.0);
    parser.SetString(model, c.text);
    EXPECT_EQ(model.GetValue(), c.sets ? c.value : -99.0) << Uni16String(c.text).size();
  }
}
