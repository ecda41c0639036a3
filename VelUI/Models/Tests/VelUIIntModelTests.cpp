/*
 * Tests integer models, with and without a range, and the helpers that convert, compare, format,
 * parse and step them. Changes go through the model's SetValue rules, so a helper can be checked
 * by the resulting value and by the number of "modc" notices. Texts and values a model cannot take
 * leave it silent and unchanged.
 */
#include "ValueModelTestSupport.h"
#include "VelUI/Models/VelUIIntModel.h"
#include "VelUI/Models/VelUISpinModel.h"

#include <gtest/gtest.h>
#include <limits>

using namespace VelUI;
using VelUITest::MessageRecorder;

TEST(VelUIPersistentIntModel, NotifiesOnlyRealChanges)
{
  VelUIPersistentIntModel model(5);
  MessageRecorder recorder(model);
  model.SetValue(5);
  EXPECT_TRUE(recorder.lines.empty());
  model.SetValue(6);
  EXPECT_EQ(recorder.lines, std::vector<std::string>{"modc"});
  EXPECT_EQ(model.GetValue(), 6);
}

TEST(VelUIRangedPersistentIntModel, IgnoresValuesOutsideItsRangeAndMovesOntoANewBound)
{
  VelUIRangedPersistentIntModel model(5);
  model.SetMinimumValue(0);
  model.SetMaximumValue(10);
  MessageRecorder recorder(model);

  // Out-of-range values are dropped, not clamped: 11 does not become 10.
  model.SetValue(11);
  model.SetValue(-1);
  EXPECT_EQ(model.GetValue(), 5);
  EXPECT_TRUE(recorder.lines.empty());

  // A new bound, unlike a new value, does move the number: 5 becomes 3, with one notice.
  model.SetMaximumValue(3);
  EXPECT_EQ(model.GetValue(), 3);
  EXPECT_EQ(recorder.Count("modc"), 1);
  model.ClearMaximumValue();
  // Removing the bound does not bring the earlier 5 back.
  EXPECT_EQ(model.GetValue(), 3);
  EXPECT_EQ(model.GetMaximumValue(), std::numeric_limits<int>::max());

  model.SetMinimumValue(4);
  EXPECT_EQ(model.GetValue(), 4);
  EXPECT_EQ(recorder.Count("modc"), 2);
  model.SetMaximumValue(2); // a minimum above the maximum refuses everything
  // Setting the crossed bound may itself have sent a notice, so the recorder is emptied first. No
  // number is at least 4 and at most 2, so 3 is refused.
  recorder.Clear();
  model.SetValue(3);
  EXPECT_TRUE(recorder.lines.empty());
}

TEST(VelUIIntModelStrategies, ConvertCompareAndFormatThroughTheModel)
{
  VelUIPersistentIntModel a(-12), b(3);
  VelUIDefaultIntConvertor convertor;
  EXPECT_EQ(convertor.GetValue(a), -12);
  convertor.SetValue(a, 7);
  EXPECT_EQ(a.GetValue(), 7);

  VelUIIntModelComparator comparator;
  // a is 7 by now and b is 3. Equal values are not less, as a strict ordering requires.
  EXPECT_TRUE(comparator.Less(b, a));
  EXPECT_FALSE(comparator.Less(a, b));
  EXPECT_FALSE(comparator.Less(a, a));

  VelUIIntModelFormatter formatter;
  a.SetValue(-1234567);
  EXPECT_EQ(formatter.GetString(a), u"-1234567");
}

TEST(VelUIIntModelParser, SetsOnlyATextThatIsOneWholeInt)
{
  struct Case {
    const char16_t* text;
    bool sets;
    int value;
  };
  // Blanks may lead but not follow, and 2147483648 is refused because it is one past the largest
  // int.
  const Case cases[] = {
      {u"42", true, 42},   {u"  42", true, 42},  {u"-7", true, -7},          {u"42 ", false, 0},
      {u"4 2", false, 0},  {u"", false, 0},      {u"x", false, 0},           {u"4x", false, 0},
      {u"2147483648", false, 0}, {u"2147483647", true, 2147483647}, {u"1.5", false, 0},
  };
  VelUIIntModelParser parser;
  for (const auto& c : cases) {
    // No case uses -99, so an unwanted write would show.
    VelUIPersistentIntModel model(-99);
    MessageRecorder recorder(model);
    parser.SetString(model, c.text);
    EXPECT_EQ(model.GetValue(), c.sets ? c.value : -99) << std::string(c.text, c.text + Uni16String(c.text).size());
    EXPECT_EQ(recorder.Count("modc"), c.sets ? 1 : 0);
  }
}

namespace {

// Derives from both bases because the convertor is handed a VelUIModel and has to find the spin
// interface on it.
class CountingSpinModel : public VelUIModel, public VelUISpinModel {
public:
  void Increment() override { ++steps; }
  void Decrement() override { --steps; }
  int steps = 0;
};

} // namespace

TEST(VelUISpinConvertors, StepSpinModelsAndIntModels)
{
  VelUIDefaultSpinConvertor spin;
  CountingSpinModel counting;
  spin.Increment(counting);
  spin.Increment(counting);
  spin.Decrement(counting);
  EXPECT_EQ(counting.steps, 1);
  VelUIPersistentIntModel notSpin(4);
  spin.Increment(notSpin); // no spin model: nothing
  EXPECT_EQ(notSpin.GetValue(), 4);

  VelUIPersistentIntModel model(7);
  MessageRecorder recorder(model);
  // A step of 0 yields the same value and therefore no notice.
  VelUIIntModelSpinConvertor(0).Increment(model);
  EXPECT_EQ(model.GetValue(), 7);
  EXPECT_TRUE(recorder.lines.empty());
  VelUIIntModelSpinConvertor(5).Increment(model);
  EXPECT_EQ(model.GetValue(), 12);
  EXPECT_EQ(recorder.Count("modc"), 1);
  VelUIIntModelSpinConvertor(5).Decrement(model);
  EXPECT_EQ(model.GetValue(), 7);

  VelUIRangedPersistentIntModel ranged(9);
  ranged.SetMaximumValue(10);
  // 9 + 5 = 14 lies outside the range and is ignored, so the model stays at 9 instead of moving to
  // 10.
  VelUIIntModelSpinConvertor(5).Increment(ranged);
  EXPECT_EQ(ranged.GetValue(), 9);

  VelUIPersistentIntModel nearEnd(std::numeric_limits<int>::max() - 1);
  // At the ends of int the sum stops at the limit instead of wrapping round.
  VelUIIntModelSpinConvertor(5).Increment(nearEnd);
  EXPECT_EQ(nearEnd.GetValue(), std::numeric_limits<int>::max());
  VelUIPersistentIntModel nearStart(std::numeric_limits<int>::min() + 1);
  VelUIIntModelSpinConvertor(std::numeric_limits<int>::min()).Increment(nearStart);
  EXPECT_EQ(nearStart.GetValue(), std::numeric_limits<int>::min());
  // Negating the smallest step does not overflow.
  VelUIIntModelSpinConvertor(std::numeric_limits<int>::min()).Decrement(nearStart);
  // The smallest int minus itself is 0.
  EXPECT_EQ(nearStart.GetValue(), 0);
}
