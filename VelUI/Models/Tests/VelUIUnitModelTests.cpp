#include "ValueModelTestSupport.h"
#include "VelSys/Locale.h"
#include "VelSys/QuantityManager.h"
#include "VelSys/Unit.h"
#include "VelUI/Models/VelUIUnitModel.h"
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace VelUI;
using VelUITest::MessageRecorder;

namespace {

class UnitModels : public ::testing::Test {
protected:
  void SetUp() override { VelSys::QuantityManager::Instance()->ResetToDefaults(); }
  void TearDown() override { VelSys::QuantityManager::Instance()->ResetToDefaults(); }
};

// A read-only unit model.
class FixedUnitModel : public VelUIUnitModel {
public:
  FixedUnitModel(const VelSys::Unit& unit, double value) : VelUIUnitModel(unit), mValue(value) {}
  double GetValue() const override { return mValue; }

private:
  double mValue;
};

} // namespace

TEST_F(UnitModels, PersistentModelNotifiesRealChangesOnly)
{
  VelUIPersistentUnitModel model(VelSys::GetMillimeterUnit(), 2.0);
  MessageRecorder recorder(model);
  model.SetValue(2.0);
  EXPECT_EQ(recorder.Count("modc"), 0);
  model.SetValue(3.0);
  EXPECT_EQ(recorder.Count("modc"), 1);
  EXPECT_EQ(model.GetValue(), 3.0);
  EXPECT_EQ(model.GetUnit(), VelSys::GetMillimeterUnit());
  model.SetValue(std::numeric_limits<double>::quiet_NaN());
  model.SetValue(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(recorder.Count("modc"), 3);
}

TEST_F(UnitModels, SpinConvertorStepsToTheNextMultiple)
{
  struct Case {
    double start, up, down;
  };
  const Case cases[] = {{1.2, 1.5, 1.0}, {1.5, 2.0, 1.0}, {1.4996, 2.0, 1.0}, {-0.2, 0.0, -0.5}};
  const VelUIUnitModelSpinConvertor spin(VelSys::GetMillimeterUnit(), 0.5);
  for (const Case& c : cases) {
    VelUIPersistentUnitModel model(VelSys::GetMillimeterUnit(), c.start);
    spin.Increment(model);
    EXPECT_NEAR(model.GetValue(), c.up, 1e-12) << c.start;
    model.SetValue(c.start);
    spin.Decrement(model);
    EXPECT_NEAR(model.GetValue(), c.down, 1e-12) << c.start;
  }
}

TEST_F(UnitModels, SpinConvertorStepsInItsOwnUnit)
{
  VelUIPersistentUnitModel model(VelSys::GetMillimeterUnit(), 25.4); // 72 pt
  const VelUIUnitModelSpinConvertor points(VelSys::GetPointUnit(), 1.0);
  points.Increment(model);
  EXPECT_NEAR(model.GetValue(), 73.0 * 25.4 / 72.0, 1e-9);

  MessageRecorder recorder(model);
  const VelUIUnitModelSpinConvertor zero(VelSys::GetMillimeterUnit(), 0.0);
  const VelUIUnitModelSpinConvertor percent(VelSys::GetPercentageUnit(), 1.0);
  zero.Increment(model);
  percent.Decrement(model);
  EXPECT_EQ(recorder.Count("modc"), 0);
}

TEST_F(UnitModels, FormatterWritesInItsUnitWithItsDecimals)
{
  const VelUIPersistentUnitModel model(VelSys::GetMillimeterUnit(), 25.4);
  EXPECT_EQ(VelUIUnitModelFormatter(VelSys::GetInchUnit(), 3, 0).GetString(model), u"1.000");
  EXPECT_EQ(VelUIUnitModelFormatter(VelSys::GetInchUnit(), 3, VelSys::kNumberFormatShowUnit).GetString(model),
            u"1.000 in");
  EXPECT_EQ(VelUIUnitModelFormatter(VelSys::GetInchUnit(), 3, VelSys::kNumberFormatTrimZeros).GetString(model), u"1");
  // Bits above the two low ones are not passed on: 4 would not scale a length anyway, 8 is
  // nothing of the locale's.
  EXPECT_EQ(VelUIUnitModelFormatter(VelSys::GetMillimeterUnit(), 1, 8 | 4 | 2).GetString(model), u"25.4 mm");
  // More decimals than the locale writes count as its maximum.
  EXPECT_EQ(VelUIUnitModelFormatter(VelSys::GetMillimeterUnit(), 4000000000u, 1).GetString(model), u"25.4");
  const FixedUnitModel readOnly(VelSys::GetPercentageUnit(), 50.0);
  EXPECT_EQ(VelUIUnitModelFormatter(VelSys::GetPercentageUnit(), 0, 2).GetString(readOnly), u"50%");
}

TEST_F(UnitModels, FormatterScalesDataSizes)
{
  const VelUIPersistentUnitModel bytes(VelSys::GetByteUnit(), 1536.0);
  EXPECT_EQ(VelUIUnitModelFormatter(VelSys::GetByteUnit(), 1, VelSys::kNumberFormatShowUnit).GetString(bytes),
            u"1.5 KB");
}

TEST_F(UnitModels, QuantityFormatterFollowsTheQuantity)
{
  const VelUIPersistentUnitModel model(VelSys::GetMillimeterUnit(), 25.4);
  const VelUIUnitModelFormatter formatter(VelSys::GetLengthQuantityName(), VelSys::kNumberFormatShowUnit);
  EXPECT_EQ(formatter.GetString(model), u"25.40 mm");
  VelSys::QuantityManager::Instance()->SetUnit(VelSys::GetLengthQuantityName(), VelSys::GetPointUnit(), 1);
  EXPECT_EQ(formatter.GetString(model), u"72.0 pt");
  // An unknown quantity answers the plain number with as many decimals as needed.
  EXPECT_EQ(VelUIUnitModelFormatter(std::string("NoSuchQuantity"), 2).GetString(model), u"25.4 mm");
}

TEST_F(UnitModels, ParsersConvertIntoTheModelsUnit)
{
  struct Case {
    const char16_t* text;
    bool arithmetic;
    double expected;
  };
  const Case cases[] = {
      {u"12in", false, 304.8},    {u"3", false, 3.0},        {u"2 cm", false, 20.0},
      {u"10 + 1in", true, 35.4},  {u"210mm / 2", true, 105.0}, {u"(1 + 2) cm", true, 30.0},
  };
  for (const Case& c : cases) {
    VelUIPersistentUnitModel model(VelSys::GetMillimeterUnit(), -1.0);
    if (c.arithmetic)
      VelUIUnitModelArithmeticParser(VelSys::GetMillimeterUnit()).SetString(model, c.text);
    else
      VelUIUnitModelParser(VelSys::GetMillimeterUnit()).SetString(model, c.text);
    EXPECT_NEAR(model.GetValue(), c.expected, 1e-9) << Uni16String(c.text).size();
  }
}

TEST_F(UnitModels, BadTextLeavesTheModelAlone)
{
  VelUIPersistentUnitModel model(VelSys::GetMillimeterUnit(), 7.0);
  MessageRecorder recorder(model);
  VelUIUnitModelParser plain(VelSys::GetMillimeterUnit());
  VelUIUnitModelArithmeticParser arithmetic(VelSys::GetMillimeterUnit());
  for (const char16_t* text : {u"", u"abc", u"1 furlong", u"50%", u"1 + 1"})
    plain.SetString(model, text);
  for (const char16_t* text : {u"1mm + 1%", u"1 / 0", u"2mm * 3mm", u"(1", u"40 dpi"})
    arithmetic.SetString(model, text);
  EXPECT_EQ(model.GetValue(), 7.0);
  EXPECT_EQ(recorder.Count("modc"), 0);
}

TEST_F(UnitModels, QuantityParsersReadBareNumbersInTheQuantitysUnit)
{
  VelUIPersistentUnitModel model(VelSys::GetMillimeterUnit(), 0.0);
  VelUIUnitModelParser plain(VelSys::GetLengthQuantityName());
  VelUIUnitModelArithmeticParser arithmetic(VelSys::GetLengthQuantityName());
  plain.SetString(model, u"2");
  EXPECT_NEAR(model.GetValue(), 2.0, 1e-12);
  VelSys::QuantityManager::Instance()->SetUnit(VelSys::GetLengthQuantityName(), VelSys::GetInchUnit(), 3);
  plain.SetString(model, u"2");
  EXPECT_NEAR(model.GetValue(), 50.8, 1e-9);
  arithmetic.SetString(model, u"1 + 1");
  EXPECT_NEAR(model.GetValue(), 50.8, 1e-9);
  arithmetic.SetString(model, u"1 + 2");
  EXPECT_NEAR(model.GetValue(), 76.2, 1e-9);
}

// A model that keeps its values within limits makes the parsers refuse a value beyond them as
// they refuse a text that does not read, and tell the limits in the unit typed in: with the
// quantity's decimals when they follow one.
TEST_F(UnitModels, ParsersRefuseWhatTheModelDoesNotAcceptAndTellItsLimits)
{
  // 0 to 100 points, kept in points.
  class Limited : public VelUIPersistentUnitModel {
  public:
    Limited() : VelUIPersistentUnitModel(VelSys::GetPointUnit(), 10.0) {}
    bool Accepts(double value) const override { return value >= 0.0 && value <= 100.0; }
    VelUIValueLimits GetLimits() const override { return {0.0, 100.0, false, 2, ""}; }
  } model;
  VelSys::QuantityManager::Instance()->SetUnit(VelSys::GetLengthQuantityName(), VelSys::GetMillimeterUnit(), 3);
  VelUIUnitModelParser plain(VelSys::GetLengthQuantityName());
  VelUIUnitModelArithmeticParser arithmetic(VelSys::GetPointUnit());
  struct Case {
    const VelUIModelParser& parser;
    const char16_t* text;
    bool read;
    VelUITextRefusal::Reason reason;
    const char16_t* limits;
  };
  const Case cases[] = {
    {plain, u"35 mm", true, {}, u""},
    {plain, u"36", false, VelUITextRefusal::kOutOfRange, u"0 to 35.277 mm"},
    {plain, u"-1 pt", false, VelUITextRefusal::kOutOfRange, u"0 to 35.277 mm"},
    {plain, u"abc", false, VelUITextRefusal::kNotANumber, u""},
    {arithmetic, u"50 + 50", true, {}, u""},
    {arithmetic, u"50 * 3", false, VelUITextRefusal::kOutOfRange, u"0 to 100 pt"},
    {arithmetic, u"1 / 0", false, VelUITextRefusal::kNotANumber, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(VelSys::UTF8FromUni16String(c.text));
    EXPECT_EQ(c.parser.CanRead(model, c.text), c.read);
    if (c.read)
      continue;
    const VelUITextRefusal why = c.parser.ExplainRefusal(model, c.text);
    EXPECT_EQ(why.reason, c.reason);
    EXPECT_EQ(why.limits, c.limits);
  }
  EXPECT_EQ(model.GetValue(), 10.0);
}
