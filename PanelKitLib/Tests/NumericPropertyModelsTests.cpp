/*
 * Tests how numeric properties turn into text and back. A model wraps the property, a convertor
 * shows the stored value divided by mFactor and stores typed numbers times mFactor, and a
 * validator judges the typed text against the property's range. The validator answers 0 for text
 * that can be stored and 2 for text that is incomplete, which covers refused values too. Text
 * typed as it was first shown brings back the exact first value, so rounding in the display loses
 * nothing.
 */
#include "PanelKitLib/NumericPropertyModels.h"

#include "StepKernel/Properties.h"

#include <gtest/gtest.h>

using Halix::DoublePropertyConvertor;
using Halix::DoublePropertyModel;
using Halix::DoublePropertyValidator;
using Halix::IntegerPropertyConvertor;
using Halix::IntegerPropertyModel;
using Halix::IntegerPropertyValidator;

// 300 / 2.54 is 118.1102..., cut to two decimals as 118.11. With three decimals 2.0 loses its
// zeros and the point as well.
TEST(DoublePropertyText, ShowsTheQuotientWithoutTrailingZeros)
{
  struct Case {
    double value;
    double factor;
    bool percent;
    unsigned int decimals;
    const char16_t* expected;
  };
  const Case cases[] = {
      {2.5, 1.0, false, 3, u"2.5"},
      {2.0, 1.0, false, 3, u"2"},
      {2.0, 1.0, true, 3, u"2%"},
      {300.0, 2.54, false, 2, u"118.11"},
      {100.0, 1.0, false, 0, u"100"},  // no point: the zeros of an integer stay
      {-1.5, 1.0, false, 2, u"-1.5"},
  };
  for (const Case& c : cases) {
    StepKernel::DoubleProperty property(c.value);
    property.mFactor = c.factor;
    property.mPercent = c.percent;
    DoublePropertyModel model(property);
    EXPECT_EQ(DoublePropertyConvertor(c.decimals).GetString(model), Uni16String(c.expected)) << c.value;
  }
}

// A percent sign is dropped and does not divide by 100: "50%" stores 50 x 2.54 = 127. A
// calculation is worked out before the factor applies: (1+1)*10 gives 20, stored as 50.8.
TEST(DoublePropertyText, StoresTheTypedValueTimesTheFactor)
{
  struct Case {
    const char16_t* text;
    double expected;
  };
  const Case cases[] = {
      {u"100", 254.0}, {u"50%", 127.0}, {u" 50 % ", 127.0}, {u"(1+1)*10", 50.8},
  };
  for (const Case& c : cases) {
    // Starts at a value no case expects, so text that was not stored cannot pass.
    StepKernel::DoubleProperty property(7.0);
    property.mFactor = 2.54;
    DoublePropertyModel model(property);
    DoublePropertyConvertor(2).SetString(model, c.text);
    EXPECT_DOUBLE_EQ(property.GetValue(), c.expected);
  }
}

TEST(DoublePropertyText, AValueTypedAsShownKeepsTheValueFinerThanTheField)
{
  StepKernel::DoubleProperty property(1.2345);
  DoublePropertyModel model(property);
  DoublePropertyConvertor convertor(2);
  ASSERT_EQ(convertor.GetString(model), u"1.23");
  // Three spellings of the number shown: the numbers are compared, not the characters.
  for (const char16_t* typed : {u"1.23", u"1.230", u" 1.23 "}) {
    convertor.SetString(model, typed);
    EXPECT_DOUBLE_EQ(property.GetValue(), 1.2345) << VelSys::UTF8FromUni16String(typed);
  }
  // Finer than the two decimals shown but not the number shown, so it is stored as typed.
  convertor.SetString(model, u"1.231");
  EXPECT_DOUBLE_EQ(property.GetValue(), 1.231);
  // The text first shown gives the value first shown back.
  convertor.SetString(model, u"1.23");
  // Compared exactly: the property held 1.231 just before, so the first value was remembered and
  // not worked out from the text.
  EXPECT_EQ(property.GetValue(), 1.2345);
}

// The range applies to the product. With factor 2 and a maximum of 100 the largest number to type
// is 50; 50.01 gives 100.02 and is refused.
TEST(DoublePropertyText, RefusesProductsOutsideTheRangeAsIncomplete)
{
  StepKernel::DoubleProperty property(1.0);
  property.mFactor = 2.0;
  property.SetMinimumValue(0.0);
  property.SetMaximumValue(100.0);
  DoublePropertyValidator validator(property);
  struct Case {
    const char16_t* text;
    int expected;
  };
  const Case cases[] = {
      {u"50", 0}, {u"0", 0}, {u"50.01", 2}, {u"-0.01", 2}, {u"25%", 0},
      {u"1/0", 2}, {u"0/0", 2},  // infinity and NaN never reach the parameter
  };
  for (const Case& c : cases)
    EXPECT_EQ(validator.Validate(c.text), c.expected);
}

// Text that is no number is refused, never read as 0: the validator answers incomplete, the
// convertor cannot set it and stores nothing when asked.
TEST(NumericPropertyText, RefusesTextThatIsNoNumber)
{
  // Covers trailing letters, a number too large for a double, the words nan and inf that C parsers
  // take as numbers, a division by zero and two numbers in a row.
  const char16_t* const noNumbers[] = {u"abc", u"12abc", u"", u"%", u"1e999", u"nan", u"inf", u"1/0", u"1 2"};
  StepKernel::DoubleProperty real(7.0);
  DoublePropertyModel realModel(real);
  DoublePropertyValidator realValidator(real);
  DoublePropertyConvertor realConvertor(2);
  StepKernel::IntegerProperty whole(7);
  IntegerPropertyModel wholeModel(whole);
  IntegerPropertyValidator wholeValidator(whole);
  IntegerPropertyConvertor wholeConvertor;
  for (const char16_t* text : noNumbers) {
    SCOPED_TRACE(VelSys::UTF8FromUni16String(text));
    EXPECT_EQ(realValidator.Validate(text), 2);
    EXPECT_FALSE(realConvertor.CanSetString(realModel, text));
    // Called although CanSetString has just said no: the convertor must hold by itself, without
    // relying on its caller to ask first.
    realConvertor.SetString(realModel, text);
    EXPECT_EQ(real.GetValue(), 7.0);
    EXPECT_EQ(wholeValidator.Validate(text), 2);
    EXPECT_FALSE(wholeConvertor.CanSetString(wholeModel, text));
    wholeConvertor.SetString(wholeModel, text);
    EXPECT_EQ(whole.GetValue(), 7);
  }
  // A whole number field takes no fraction either; both take a calculation.
  EXPECT_EQ(wholeValidator.Validate(u"1.5"), 2);
  // A calculation counts by its result: 2*3 is the whole number 6.
  EXPECT_EQ(wholeValidator.Validate(u"2*3"), 0);
  EXPECT_TRUE(wholeConvertor.CanSetString(wholeModel, u" 12 %"));
  EXPECT_TRUE(realConvertor.CanSetString(realModel, u"1.5*2"));
}

TEST(DoublePropertyModel, PassesThePropertysChangeOn)
{
  StepKernel::DoubleProperty property(1.0);
  DoublePropertyModel model(property);
  struct Counter : VelSys::Listener {
    int messages = 0;
    bool ListenToMessageSelf(const VelSys::Broadcaster*, unsigned long message, VelSys::BroadcastParameter*) override
    {
      // The comparison adds 1 for a change message and 0 for any other.
      messages += message == StepKernel::kModelChangedMessage;
      return false;
    }
  } counter;
  model.AddListener(&counter);
  // Set on the property itself, past the model, yet the model's listener hears of it.
  property.SetValue(3.0);
  EXPECT_EQ(counter.messages, 1);
  model.SetValue(4.0);
  EXPECT_EQ(property.GetValue(), 4.0);
  // One more message and not two: a change made through the model is not told once by the model
  // and again for the property.
  EXPECT_EQ(counter.messages, 2);
}

// 7 / 2 is shown as 3. Typing 3 gives 7 back and not 3 x 2 = 6, even after 8 was stored in
// between.
TEST(IntegerPropertyText, ShowsTruncatedQuotientAndStoresProduct)
{
  StepKernel::IntegerProperty property(7);
  property.mFactor = 2;
  IntegerPropertyModel model(property);
  IntegerPropertyConvertor convertor;
  EXPECT_EQ(convertor.GetString(model), u"3");
  // Typed as first shown, the value stays, also after another; another is stored times the factor.
  convertor.SetString(model, u"3");
  EXPECT_EQ(property.GetValue(), 7);
  convertor.SetString(model, u"4");
  EXPECT_EQ(property.GetValue(), 8);
  convertor.SetString(model, u"3");
  EXPECT_EQ(property.GetValue(), 7);
  convertor.SetString(model, u"2");
  EXPECT_EQ(property.GetValue(), 4);
  property.SetValue(-7);
  // -3.5 is cut toward zero to -3, not rounded down to -4.
  EXPECT_EQ(convertor.GetString(model), u"-3");

  StepKernel::IntegerProperty percent(25);
  percent.mPercent = true;
  IntegerPropertyModel percentModel(percent);
  EXPECT_EQ(convertor.GetString(percentModel), u"25%");
  convertor.SetString(percentModel, u"25%");
  EXPECT_EQ(percent.GetValue(), 25);
}

TEST(IntegerPropertyText, AcceptsTheLimitsAndRefusesBeyondThem)
{
  StepKernel::IntegerProperty property(50);
  property.SetMinimumValue(0);
  property.SetMaximumValue(100);
  property.mFactor = 1;
  IntegerPropertyValidator validator(property);
  struct Case {
    const char16_t* text;
    int expected;
  };
  // 4294967296 is 2 to the power 32 and would become 0 in 32 bits, which lies within 0 to 100; it
  // must be refused before it is narrowed.
  const Case cases[] = {{u"0", 0},   {u"100", 0}, {u"101", 2},         {u"-1", 2},
                        {u"150", 2}, {u"42%", 0}, {u"99999999999", 2}, {u"-99999999999", 2},
                        {u"4294967296", 2}};
  for (const Case& c : cases)
    EXPECT_EQ(validator.Validate(c.text), c.expected) << int(c.text[0]);

  // A number beyond 32 bits is never stored as 0: the property keeps its value.
  IntegerPropertyModel model(property);
  IntegerPropertyConvertor convertor;
  convertor.SetString(model, u"99999999999");
  EXPECT_EQ(property.GetValue(), 50);

  // A product beyond 32 bits must not wrap back into the range.
  property.mFactor = 65536;
  property.SetMinimumValue(-1000000000);
  property.SetMaximumValue(1000000000);
  EXPECT_EQ(validator.Validate(u"65536"), 2);
}
