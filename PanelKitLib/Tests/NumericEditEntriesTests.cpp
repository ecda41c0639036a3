#include "PanelKitLib/NumericEditEntries.h"

#include "StepKernel/Properties.h"
#include "WidgetTestSupport.h"

using namespace PanelKitWidgetTest;

namespace {

class NumericEntryTest : public WidgetTest {};

} // namespace

TEST_F(NumericEntryTest, DoubleEntryShowsQuotientAndStoresProductWithinRange)
{
  StepKernel::DoubleProperty resolution(300.0);
  resolution.mFactor = 2.54;
  resolution.SetMinimumValue(0.0);
  resolution.SetMaximumValue(2540.0);
  auto* entry = new Halix::DoubleEditEntry(root.get(), resolution, NewLink(), 2);
  EXPECT_EQ(entry->GetText(), u"118.11");

  TypeAndAccept(*entry, u"100");
  EXPECT_DOUBLE_EQ(resolution.GetValue(), 254.0);
  EXPECT_EQ(entry->GetText(), u"100");
  EXPECT_TRUE(activity.IsActivityDirty());
  // The text first shown gives the value first shown back, not 118.11 x 2.54.
  TypeAndAccept(*entry, u"118.11");
  EXPECT_EQ(resolution.GetValue(), 300.0);
  TypeAndAccept(*entry, u"100");

  // 1000.01 x 2.54 lies just above the maximum: nothing is stored, the stored value shows.
  TypeAndAccept(*entry, u"1000.01");
  EXPECT_DOUBLE_EQ(resolution.GetValue(), 254.0);
  EXPECT_EQ(entry->GetText(), u"100");

  TypeAndAccept(*entry, u"50%");
  EXPECT_DOUBLE_EQ(resolution.GetValue(), 127.0);
}

TEST_F(NumericEntryTest, DoubleEntryFollowsThePropertyAndShowsPercent)
{
  StepKernel::DoubleProperty share(2.0);
  share.mPercent = true;
  Halix::DoubleEditEntry entry(root.get(), share, nullptr, 3);
  EXPECT_EQ(entry.GetText(), u"2%");
  share.SetValue(2.5);
  EXPECT_EQ(entry.GetText(), u"2.5%");
}

TEST_F(NumericEntryTest, IntegerEntryClampsToItsRange)
{
  StepKernel::IntegerProperty count(7);
  count.mFactor = 2;
  count.SetMinimumValue(0);
  count.SetMaximumValue(100);
  Halix::IntegerEditEntry entry(root.get(), count, NewLink());
  EXPECT_EQ(entry.GetText(), u"3");

  // The text shown for 7 keeps 7, also after another value; another is read as typed.
  TypeAndAccept(entry, u"3");
  EXPECT_EQ(count.GetValue(), 7);
  TypeAndAccept(entry, u"4");
  EXPECT_EQ(count.GetValue(), 8);
  TypeAndAccept(entry, u"3");
  EXPECT_EQ(count.GetValue(), 7);
  TypeAndAccept(entry, u"2");
  EXPECT_EQ(count.GetValue(), 4);
  TypeAndAccept(entry, u"50");
  EXPECT_EQ(count.GetValue(), 100);
  TypeAndAccept(entry, u"51");
  EXPECT_EQ(count.GetValue(), 100);
  EXPECT_EQ(entry.GetText(), u"50");
  TypeAndAccept(entry, u"-1");
  EXPECT_EQ(count.GetValue(), 100);
}

// A refused text is told with its reason: no number, no whole number for a count, or beyond the
// property's range, which is told as the field shows values (divided by the factor, with '%').
TEST_F(NumericEntryTest, RefusalsAreToldWithTheRangeAsTheFieldShowsIt)
{
  const auto ranged = [](auto& property, auto factor, auto minimum, auto maximum) {
    property.mFactor = factor;
    property.SetMinimumValue(minimum);
    property.SetMaximumValue(maximum);
  };
  StepKernel::DoubleProperty density(80.0), resolution(300.0);
  StepKernel::IntegerProperty count(3), pairs(8);
  ranged(density, 1.0, 0.1, 100.0);
  density.mPercent = true;
  ranged(resolution, 2.54, 0.0, 2540.0);
  ranged(count, 1, 1, 999);
  ranged(pairs, 2, 1, 101);
  RefusalWindow window; // after the properties, so that its fields go first
  auto* densityEntry = new Halix::DoubleEditEntry(window.GetWindowPane(), density, nullptr, 1);
  auto* resolutionEntry = new Halix::DoubleEditEntry(window.GetWindowPane(), resolution, nullptr, 2);
  auto* countEntry = new Halix::IntegerEditEntry(window.GetWindowPane(), count, nullptr);
  auto* pairsEntry = new Halix::IntegerEditEntry(window.GetWindowPane(), pairs, nullptr);
  ExpectRefused(window, {
    {densityEntry, u"abc", u"Not a number: abc."},
    {densityEntry, u"150", u"Out of range: 150 (0.1 to 100 %)."},
    {densityEntry, u"0%", u"Out of range: 0% (0.1 to 100 %)."},
    {resolutionEntry, u"1e999", u"Not a number: 1e999."},
    {resolutionEntry, u"1000.01", u"Out of range: 1000.01 (0 to 1000)."},
    {countEntry, u"2.5", u"Not a whole number: 2.5."},
    {countEntry, u"99999999999", u"Out of range: 99999999999 (1 to 999)."},
    {countEntry, u"0", u"Out of range: 0 (1 to 999)."},
    {countEntry, u"2l5", u"Not a number: 2l5."},
    // Whole numbers that, times 2, lie within 1 to 101: 1 to 50.
    {pairsEntry, u"51", u"Out of range: 51 (1 to 50)."},
  });
  EXPECT_EQ(density.GetValue(), 80.0);
  EXPECT_EQ(resolution.GetValue(), 300.0);
  EXPECT_EQ(count.GetValue(), 3);
  EXPECT_EQ(pairs.GetValue(), 8);
}
