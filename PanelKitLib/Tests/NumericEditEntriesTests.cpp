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

  TypeAndAccept(entry, u"3");
  EXPECT_EQ(count.GetValue(), 6);
  TypeAndAccept(entry, u"50");
  EXPECT_EQ(count.GetValue(), 100);
  TypeAndAccept(entry, u"51");
  EXPECT_EQ(count.GetValue(), 100);
  EXPECT_EQ(entry.GetText(), u"50");
  TypeAndAccept(entry, u"-1");
  EXPECT_EQ(count.GetValue(), 100);
}
