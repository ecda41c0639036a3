#include "PanelKitLib/UnitEdits.h"

#include "VelGenLib/Units.h"
#include "VelSys/QuantityManager.h"
#include "WidgetTestSupport.h"

#include <climits>

using namespace PanelKitWidgetTest;

namespace {

// 72000 internal units per inch.
constexpr int kInch = 72000;

class UnitEditTest : public WidgetTest {
protected:
  UnitEditTest()
  {
    quantities.SetUnit(VelSys::GetLengthQuantityName(), VelSys::GetMillimeterUnit(), 2);
    quantities.SetUnit(VelSys::GetFontSizeQuantityName(), VelSys::GetPointUnit(), 1);
  }
  ~UnitEditTest() override { quantities.ResetToDefaults(); }

  VelSys::QuantityManager& quantities = *VelSys::QuantityManager::Instance();
};

} // namespace

TEST_F(UnitEditTest, ShowsInternalDistancesInTheUsersUnitAndFollowsItsChanges)
{
  int distance = kInch;
  UnitDistanceEdit entry(root.get(), distance, NewLink(), false);
  EXPECT_EQ(entry.GetText().substr(0, 5), u"25.40");

  quantities.SetUnit(VelSys::GetLengthQuantityName(), VelSys::GetInchUnit(), 3);
  EXPECT_EQ(entry.GetText().substr(0, 5), u"1.000");
  // A precision below 0 shows one decimal.
  quantities.SetUnit(VelSys::GetLengthQuantityName(), VelSys::GetInchUnit(), -1);
  EXPECT_EQ(entry.GetText().substr(0, 3), u"1.0");
  EXPECT_EQ(distance, kInch);
  EXPECT_FALSE(activity.IsActivityDirty());
}

TEST_F(UnitEditTest, WritesRoundedValuesWithinTheLimits)
{
  int distance = 0;
  UnitDistanceEdit entry(root.get(), distance, NewLink(), false);
  entry.SetMinValue(0);
  entry.SetMaxValue(kInch);

  TypeAndAccept(entry, u"12.7");
  EXPECT_EQ(distance, kInch / 2);
  EXPECT_TRUE(activity.IsActivityDirty());
  // 0.0001 mm is 0.28 internal units: rounded to 0.
  TypeAndAccept(entry, u"0.0001");
  EXPECT_EQ(distance, 0);
  TypeAndAccept(entry, u"1in");
  EXPECT_EQ(distance, kInch);
  // Beyond the limits the variable keeps its value and the field shows it again.
  TypeAndAccept(entry, u"1in + 1mm");
  EXPECT_EQ(distance, kInch);
  EXPECT_EQ(entry.GetText().substr(0, 5), u"25.40");
  TypeAndAccept(entry, u"-1");
  EXPECT_EQ(distance, kInch);
  TypeAndAccept(entry, u"nonsense");
  EXPECT_EQ(distance, kInch);

  distance = kInch / 4;
  entry.UpdateString();
  EXPECT_EQ(entry.GetText().substr(0, 4), u"6.35");
}

TEST_F(UnitEditTest, FontSizeFieldsFollowOnlyTheirQuantity)
{
  int size = kInch / 6; // 12 pt
  int distance = kInch;
  TextUnitEdit text(root.get(), size, nullptr);
  UnitDistanceEdit length(root.get(), distance, nullptr, false);
  EXPECT_EQ(text.GetText().substr(0, 4), u"12.0");
  const Uni16String lengthBefore = length.GetText();

  quantities.SetUnit(VelSys::GetFontSizeQuantityName(), VelSys::GetMillimeterUnit(), 2);
  EXPECT_EQ(text.GetText().substr(0, 4), u"4.23");
  EXPECT_EQ(length.GetText(), lengthBefore);
}

TEST_F(UnitEditTest, DoubleEditHasOnlyALowerLimit)
{
  double value = 10.0;
  UnitDistanceDoubleEdit entry(root.get(), value, VelSys::GetPointUnit(), nullptr);
  EXPECT_EQ(entry.GetText().substr(0, 4), u"3.53");
  TypeAndAccept(entry, u"1000000");
  EXPECT_NEAR(value, 1000000.0 * 72 / 25.4, 1e-6);
  TypeAndAccept(entry, u"-5");
  EXPECT_NEAR(value, -5.0 * 72 / 25.4, 1e-9);
  entry.SetMinValue(0.0);
  TypeAndAccept(entry, u"-1");
  EXPECT_NEAR(value, -5.0 * 72 / 25.4, 1e-9);
}

// A distance beyond the field's limits is refused as a text that is no number is, not dropped
// behind the operator's back, and told with the limits in the user's unit: the rich black's
// offset (0 to 100 pt) refuses -1; a field without limits of its own has those of the stored
// int.
TEST_F(UnitEditTest, DistancesBeyondTheLimitsAreRefusedAndToldWithTheLimits)
{
  int offset = 80;
  int length = kInch;
  double shift = 0.0;
  RefusalWindow window; // after the values, so that its fields go first
  auto* offsetEntry = new UnitDistanceEdit(window.GetWindowPane(), offset, nullptr, false);
  offsetEntry->SetMinValue(0);
  offsetEntry->SetMaxValue(kInch * 100.0 / 72);
  auto* lengthEntry = new UnitDistanceEdit(window.GetWindowPane(), length, nullptr, true);
  auto* shiftEntry = new UnitDistanceDoubleEdit(window.GetWindowPane(), shift, VelSys::GetPointUnit(), nullptr);
  shiftEntry->SetMinValue(0.0);
  ExpectRefused(window, {
    {offsetEntry, u"-1", u"Out of range: -1 (0 to 35.27 mm)."},
    {offsetEntry, u"2 in", u"Out of range: 2 in (0 to 35.27 mm)."},
    {offsetEntry, u"abc", u"Not a number: abc."},
    {lengthEntry, u"1e20", u"Out of range: 1e20 (-757584.5 to 757584.5 mm)."},
    {shiftEntry, u"-0.01", u"Out of range: -0.01 (at least 0 mm)."},
  });
  EXPECT_EQ(offset, 80);
  EXPECT_EQ(length, kInch);
  EXPECT_EQ(shift, 0.0);
  // Within the limits the value is taken.
  TypeAndAccept(*offsetEntry, u"35.27");
  EXPECT_EQ(offset, 99978);
}
