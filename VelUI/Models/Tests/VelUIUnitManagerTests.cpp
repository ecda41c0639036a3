#include "VelSys/QuantityManager.h"
#include "VelSys/Unit.h"
#include "VelUI/Models/VelUIUnitManager.h"
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace VelUI;
using UM = VelUIUnitManager;

namespace {

std::vector<unsigned short> Text(const Uni16String& text) { return {text.begin(), text.end()}; }
std::vector<unsigned short> Text(const char16_t* text) { return Text(Uni16String(text)); }

bool Known(const std::vector<unsigned short>& text, bool partial)
{
  return UM::IsKnownUnitString(text.data(), static_cast<unsigned int>(text.size()), partial);
}

Uni16String Symbol(UM::UnitType type) { return UM::GetUnitSymbol(type); }

Uni16String WithPower(UM::UnitType type, const char16_t* power) { return Symbol(type) + Uni16String(power); }

// Records the selectors of every 'ussc'.
class SelectorLog : public VelSys::Listener {
public:
  SelectorLog() { UM::AddListener(this); }
  ~SelectorLog() override { UM::RemoveListener(this); }
  bool ListenToMessageSelf(const VelSys::Broadcaster*, unsigned long message, VelSys::BroadcastParameter* parameter) override
  {
    if (message == kUnitSelectorChangedMessage)
      selectors.push_back(static_cast<VelSys::BroadcastSingleParameter<unsigned int>*>(parameter)->GetValue());
    return true;
  }
  std::vector<unsigned int> selectors;
};

class UnitManager : public ::testing::Test {
protected:
  void SetUp() override { VelSys::QuantityManager::Instance()->ResetToDefaults(); }
  void TearDown() override { VelSys::QuantityManager::Instance()->ResetToDefaults(); }
};

} // namespace

TEST_F(UnitManager, ConvertsWithTheFactorsOfTheTable)
{
  struct Case {
    UM::UnitType type;
    unsigned int power;
    double value, base;
  };
  const Case cases[] = {
      {UM::kUnitInch, 1, 2.0, 50.8},          {UM::kUnitCentimeter, 2, 1.0, 100.0},
      {UM::kUnitDotsPerInch, 1, 300.0, 300.0}, {UM::kUnitPixelsPerInch, 1, 300.0, 300.0 / 25.4},
      {UM::kUnitPoint, 1, 72.0, 25.4},         {UM::kUnitGigabytes, 1, 1.0, 1073741824.0},
      {UM::kUnitPercent, 1, 50.0, 0.5},        {UM::kUnitInch, 0, 7.0, 7.0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(UM::UnitsToFloat(c.value, c.type, c.power), c.base, 1e-9) << c.type;
    EXPECT_NEAR(UM::FloatToUnits(c.base, c.type, c.power), c.value, 1e-9) << c.type;
  }
  EXPECT_EQ(UM::FloatToUnits(7.0, UM::kUnitBai, 0), 7.0);
}

TEST_F(UnitManager, MapsSystemUnitsToRows)
{
  EXPECT_EQ(UM::GetUnitTypeFromUnit(VelSys::GetMillimeterUnit()), UM::kUnitMillimeter);
  EXPECT_EQ(UM::GetUnitTypeFromUnit(VelSys::GetDegreeUnit()), UM::kUnitDegree);
  EXPECT_EQ(UM::GetUnitTypeFromUnit(VelSys::GetDotsPerInchUnit()), UM::kUnitDotsPerInch);
  EXPECT_EQ(UM::GetUnitTypeFromUnit(VelSys::GetLinesPerInchUnit()), UM::kUnitLinesPerInch);
  EXPECT_EQ(UM::GetUnitTypeFromUnit(VelSys::Unit()), UM::kUnitNone);
}

TEST_F(UnitManager, SymbolsHaveReadableDefaults)
{
  EXPECT_EQ(Symbol(UM::kUnitMillimeter), u"mm");
  EXPECT_EQ(Symbol(UM::kUnitInch), u"in");
  EXPECT_TRUE(Symbol(UM::kUnitNone).empty());
  EXPECT_TRUE(Symbol(UM::kUnitNoUnit).empty());
  EXPECT_TRUE(Symbol(UM::kUnitNotFound).empty());
}

TEST_F(UnitManager, WritesTheUnitTextWithItsPowerIntoSixteenCharacters)
{
  unsigned short buffer[UM::kUnitTextBufferSize];
  EXPECT_EQ(UM::FloatToUnits(1.0, UM::kUnitMillimeter, 2, buffer), 1.0);
  EXPECT_EQ(Uni16String(reinterpret_cast<const char16_t*>(buffer)), WithPower(UM::kUnitMillimeter, u"2"));
  UM::FloatToUnits(1.0, UM::kUnitInch, 1, buffer);
  EXPECT_EQ(Uni16String(reinterpret_cast<const char16_t*>(buffer)), Symbol(UM::kUnitInch));
  // The longest texts (a four-letter symbol with a ten-digit power) still fit the buffer.
  unsigned short guarded[UM::kUnitTextBufferSize + 1];
  guarded[UM::kUnitTextBufferSize] = 0xABCD;
  UM::FloatToUnits(1.0, UM::kUnitPixelsPerMillimeter, 4000000000u, guarded);
  const Uni16String full = WithPower(UM::kUnitPixelsPerMillimeter, u"4000000000");
  const Uni16String written(reinterpret_cast<const char16_t*>(guarded));
  EXPECT_EQ(written, full.substr(0, std::min<std::size_t>(full.size(), 15)));
  EXPECT_EQ(guarded[UM::kUnitTextBufferSize], 0xABCD);
  EXPECT_EQ(UM::FloatToUnits(3.0, UM::kUnitMillimeter, 1, nullptr), 3.0);
}

TEST_F(UnitManager, LooksUpUnitTextsWithTheirPower)
{
  EXPECT_TRUE(Known(Text(Symbol(UM::kUnitInch)), false));
  EXPECT_TRUE(Known(Text(WithPower(UM::kUnitInch, u"3")), false));
  EXPECT_NEAR(UM::UnitsToFloat(1.0, Text(WithPower(UM::kUnitInch, u"3")).data(), Symbol(UM::kUnitInch).size() + 1,
                               UM::kUnitMillimeter, 1),
              25.4 * 25.4 * 25.4, 1e-6);
  // Digits only: the empty symbol with the power, on the passed type.
  EXPECT_TRUE(Known(Text(u"2"), false));
  EXPECT_NEAR(UM::UnitsToFloat(1.0, Text(u"2").data(), 1, UM::kUnitCentimeter, 1), 100.0, 1e-9);
  // An unknown text falls back to the passed units.
  EXPECT_FALSE(Known(Text(u"furlong"), false));
  EXPECT_NEAR(UM::UnitsToFloat(2.0, Text(u"furlong").data(), 7, UM::kUnitInch, 1), 50.8, 1e-9);
  // A power beyond 32 bits names nothing.
  EXPECT_FALSE(Known(Text(WithPower(UM::kUnitInch, u"99999999999")), false));
}

TEST_F(UnitManager, PartialLookUpFindsTheLowestRowContainingTheFragment)
{
  // "m" is part of mm, cm and m; only m itself matches exactly.
  EXPECT_TRUE(Known(Text(u"m"), true));
  EXPECT_TRUE(Known(Text(u"m"), false));
  // "p" is in no symbol exactly, but in pt, pc, ppt and the resolutions.
  EXPECT_TRUE(Known(Text(u"p"), true));
  EXPECT_FALSE(Known(Text(u"p"), false));
  EXPECT_FALSE(Known(Text(u"MM"), false)); // no case folding
  EXPECT_TRUE(Known(Text(u""), true));
  EXPECT_TRUE(Known(Text(u""), false)); // row 0's empty symbol
}

TEST_F(UnitManager, SelectorsKeepUnitsFormatAndBase)
{
  SelectorLog log;
  UM::UnitType type = UM::kUnitNone;
  unsigned int power = 9;
  double base = 0.0;
  EXPECT_FALSE(UM::GetBaseForUnitSelector(1001, base));
  EXPECT_FALSE(UM::SetUnitsForUnitSelector(1001, UM::kUnitNone, 1));
  EXPECT_FALSE(UM::SetUnitsForUnitSelector(1001, UM::kUnitInch, 0));
  EXPECT_TRUE(log.selectors.empty());
  EXPECT_FALSE(UM::GetBaseForUnitSelector(1001, base));

  EXPECT_TRUE(UM::SetBaseForUnitSelector(1001, 2.5));
  EXPECT_TRUE(UM::GetBaseForUnitSelector(1001, base));
  EXPECT_EQ(base, 2.5);
  EXPECT_FALSE(UM::GetUnitsForUnitSelector(1001, type, power)); // a base only is no units
  UM::SetFormattingParamsForUnitSelector(1001, UM::kSignPlus, 3, 2, UM::kDigitsTrim);
  UM::SignMode sign = UM::kSignNone;
  unsigned int integers = 0, decimals = 0;
  UM::DigitsMode mode = UM::kDigitsAll;
  EXPECT_FALSE(UM::GetFormattingParamsForUnitSelector(1001, sign, integers, decimals, mode));
  // Without units the selector converts with type 0 and power 0.
  unsigned short buffer[UM::kUnitTextBufferSize];
  EXPECT_EQ(UM::UnitsToFloat(4.0, 1001u), 4.0);
  EXPECT_EQ(UM::FloatToUnits(4.0, 1001u, buffer), 4.0);
  EXPECT_EQ(Uni16String(reinterpret_cast<const char16_t*>(buffer)), WithPower(UM::kUnitNone, u"0"));

  EXPECT_TRUE(UM::SetUnitsForUnitSelector(1001, UM::kUnitCentimeter, 1));
  EXPECT_TRUE(UM::GetUnitsForUnitSelector(1001, type, power));
  EXPECT_EQ(type, UM::kUnitCentimeter);
  EXPECT_EQ(power, 1u);
  EXPECT_TRUE(UM::GetFormattingParamsForUnitSelector(1001, sign, integers, decimals, mode));
  EXPECT_EQ(sign, UM::kSignPlus);
  EXPECT_EQ(integers, 3u);
  EXPECT_EQ(decimals, 2u);
  EXPECT_EQ(mode, UM::kDigitsTrim);
  EXPECT_EQ(log.selectors, (std::vector<unsigned int>{1001, 1001, 1001}));

  EXPECT_NEAR(UM::UnitsToFloat(3.0, 1001u), 30.0, 1e-9);
  EXPECT_NEAR(UM::UnitsToFloat(3.0, Text(u"nonsense").data(), 8, 1001u), 30.0, 1e-9);
  EXPECT_NEAR(UM::UnitsToFloat(1.0, Text(Symbol(UM::kUnitInch)).data(), Symbol(UM::kUnitInch).size(), 1001u), 25.4,
              1e-9);
}

TEST_F(UnitManager, SelectorsNeverSetUseTheDefaultUnits)
{
  UM::UnitType type = UM::kUnitNone;
  unsigned int power = 0;
  UM::GetDefaultUnits(type, power);
  EXPECT_EQ(type, UM::kUnitMillimeter);
  EXPECT_EQ(power, 1u);
  UM::SetDefaultUnits(UM::kUnitInch, 1);
  EXPECT_NEAR(UM::UnitsToFloat(1.0, 1999u), 25.4, 1e-9);
  EXPECT_NEAR(UM::UnitsToFloat(1.0, Text(u"??").data(), 2, 1999u), 25.4, 1e-9);
  unsigned short buffer[UM::kUnitTextBufferSize];
  EXPECT_NEAR(UM::FloatToUnits(25.4, 1999u, buffer), 1.0, 1e-9);
  EXPECT_EQ(Uni16String(reinterpret_cast<const char16_t*>(buffer)), Symbol(UM::kUnitInch));
  UM::SetDefaultUnits(UM::kUnitMillimeter, 1);
}

TEST_F(UnitManager, SelectorsFollowTheFirstLinkOfAQuantity)
{
  const std::string quantity = "UnitManagerTestLength";
  VelSys::QuantityManager* quantities = VelSys::QuantityManager::Instance();
  quantities->SetUnit(quantity, VelSys::GetInchUnit(), 3);
  SelectorLog log;
  UM::SetQuantityForUnitSelector(1101, quantity, UM::kSignSpace, 4, UM::kDigitsTrimKeepPoint);
  UM::SetQuantityForUnitSelector(1102, quantity, UM::kSignPlus, 1, UM::kDigitsAll);
  EXPECT_EQ(log.selectors, (std::vector<unsigned int>{1101, 1101, 1102, 1102}));
  UM::UnitType type = UM::kUnitNone;
  unsigned int power = 0;
  ASSERT_TRUE(UM::GetUnitsForUnitSelector(1102, type, power));
  EXPECT_EQ(type, UM::kUnitInch);

  log.selectors.clear();
  quantities->SetUnit(quantity, VelSys::GetPointUnit(), 1);
  EXPECT_EQ(log.selectors, (std::vector<unsigned int>{1101, 1101}));
  UM::SignMode sign = UM::kSignNone;
  unsigned int integers = 0, decimals = 0;
  UM::DigitsMode mode = UM::kDigitsAll;
  ASSERT_TRUE(UM::GetUnitsForUnitSelector(1101, type, power));
  EXPECT_EQ(type, UM::kUnitPoint);
  EXPECT_EQ(power, 1u);
  ASSERT_TRUE(UM::GetFormattingParamsForUnitSelector(1101, sign, integers, decimals, mode));
  EXPECT_EQ(sign, UM::kSignSpace);
  EXPECT_EQ(integers, 4u);
  EXPECT_EQ(decimals, 1u);
  EXPECT_EQ(mode, UM::kDigitsTrimKeepPoint);
  ASSERT_TRUE(UM::GetUnitsForUnitSelector(1102, type, power));
  EXPECT_EQ(type, UM::kUnitInch); // not linked

  // A unit the table lacks leaves the selector without units.
  log.selectors.clear();
  quantities->SetUnit(quantity, VelSys::Unit(VelSys::Dimension::kLength, 3.0, 1.0, "yd?"), 1);
  EXPECT_EQ(log.selectors.size(), 2u);
  EXPECT_FALSE(UM::GetUnitsForUnitSelector(1101, type, power));

  log.selectors.clear();
  quantities->SetUnit("SomeOtherQuantity", VelSys::GetInchUnit(), 2);
  EXPECT_TRUE(log.selectors.empty());
}
