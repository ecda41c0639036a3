#include "PanelKitLib/DistanceModel.h"

#include "VelGenLib/Units.h"
#include "VelSys/Broadcaster.h"
#include "VelSys/FourCharCode.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>

namespace {

struct MessageCounter : VelSys::Listener {
  int changes = 0;
  bool ListenToMessageSelf(const VelSys::Broadcaster*, unsigned long message, VelSys::BroadcastParameter*) override
  {
    if (message == VelSys::FourCC("modc"))
      ++changes;
    return false;
  }
};

constexpr double kInfinity = std::numeric_limits<double>::infinity();

} // namespace

TEST(DistanceModel, StoresNearestIntAndRefusesValuesOutsideLimits)
{
  struct Case {
    double input;
    int expected;
  };
  const Case cases[] = {
      {12.4, 12}, {12.5, 13}, {-2.5, -3},  // rounded to the nearest internal unit
      {-10.6, 7},                           // rounds below the minimum: kept
      {-10.0, -10}, {1000.0, 1000},         // the limits themselves are stored
      {1000.6, 7},                          // rounds above the maximum: kept
      {std::numeric_limits<double>::quiet_NaN(), 7},
  };
  for (const Case& c : cases) {
    int value = 7;
    DistanceModel model(value);
    model.SetMinimum(-10);
    model.SetMaximum(1000);
    MessageCounter counter;
    model.AddListener(&counter);
    model.SetValue(c.input);
    EXPECT_EQ(value, c.expected) << c.input;
    // A refused value is announced all the same, so the field shows the kept value again.
    EXPECT_EQ(counter.changes, 1) << c.input;
  }
}

TEST(DistanceModel, RefusesValuesBeyondTheIntRangeInsteadOfPinningThem)
{
  // Without limits of its own the model still holds an int: 1e20 is out of range, and minus
  // infinity (or anything rounding to the reserved value) never becomes "none".
  struct Case {
    bool noneAllowed;
    double input;
  };
  const Case cases[] = {
      {false, 1e20}, {false, -1e20}, {false, -kInfinity}, {false, 2147483647.6},
      {true, 1e20},  {true, -1e20},  {true, -kInfinity},  {true, -2147483648.0},
  };
  for (const Case& c : cases) {
    int value = 7;
    DistanceModel model(value, c.noneAllowed);
    MessageCounter counter;
    model.AddListener(&counter);
    model.SetValue(c.input);
    EXPECT_EQ(value, 7) << c.input << " none " << c.noneAllowed;
    EXPECT_EQ(counter.changes, 1) << c.input;
  }
  int value = 7;
  DistanceModel model(value);
  model.SetValue(-2147483648.0);
  EXPECT_EQ(value, INT_MIN);  // an ordinary value where "none" does not exist
}

TEST(DistanceModel, InfinityStoresZeroOrTheAbsentValue)
{
  int plain = 5;
  DistanceModel plainModel(plain);
  plainModel.SetValue(kInfinity);
  EXPECT_EQ(plain, 0);

  int optional = 5;
  DistanceModel optionalModel(optional, true);
  optionalModel.SetValue(kInfinity);
  EXPECT_EQ(optional, INT_MIN);
  EXPECT_EQ(optionalModel.GetValue(), 0.0);

  int notOptional = INT_MIN;
  EXPECT_EQ(DistanceModel(notOptional).GetValue(), static_cast<double>(INT_MIN));
}

TEST(DistanceModel, WorksInTheInternalDistanceUnit)
{
  int value = 0;
  DistanceModel model(value);
  const VelSys::Unit unit = model.GetUnit();
  EXPECT_EQ(unit.GetDimension(), VelGen::GetPagoraDistanceUnit().GetDimension());
  EXPECT_DOUBLE_EQ(unit.GetFactor(), VelGen::GetPagoraDistanceUnit().GetFactor());
}

TEST(DistanceDoubleModel, HasALowerLimitOnlyAndRefusesNaNAndInfinity)
{
  double value = 1.5;
  DistanceDoubleModel model(value, VelGen::GetPagoraDistanceUnit());
  model.SetValue(1e300);
  EXPECT_EQ(value, 1e300);
  model.SetValue(-1e300);
  EXPECT_EQ(value, -1e300);

  model.SetMinimum(0.0);
  MessageCounter counter;
  model.AddListener(&counter);
  model.SetValue(-0.25);
  EXPECT_EQ(value, -1e300);
  model.SetValue(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(value, -1e300);
  model.SetValue(std::numeric_limits<double>::infinity());
  EXPECT_EQ(value, -1e300);
  EXPECT_FALSE(model.Accepts(std::numeric_limits<double>::infinity()));
  model.SetValue(0.0);
  EXPECT_EQ(value, 0.0);
  EXPECT_EQ(counter.changes, 4); // every call, so that the field shows the kept value again
}
