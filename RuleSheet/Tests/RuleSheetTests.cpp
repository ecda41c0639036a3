/*
 * Checks the rule sheet as a whole: its defaults, when it reports a change, what equality covers
 * and how its version number follows from its content. Scalar setters report only a real change,
 * whereas adding, inserting, removing and assigning rules each report once. The counting fixture
 * makes this visible by raising a number in the callback, and its tests follow the running total
 * from step to step, so the order of the statements matters. The version is never set by these
 * tests; it is read again after the content has changed.
 */
#include "RuleSheet/RuleSheet.h"
#include <gtest/gtest.h>
#include <limits>

using namespace RuleSheets;

namespace {

// GoogleTest builds a new fixture for each test, so the count starts at 0 every time. The callback
// holds a pointer to the fixture, which also owns the sheet, so both live equally long.
struct CountingSheet : ::testing::Test {
  RuleSheet sheet;
  int calls = 0;
  void SetUp() override { sheet.SetTicketChangedNotificationFunction([this] { ++calls; }); }
};

// Puts the name in the "to" ink and leaves the "from" ink at its default, so tests can tell rules
// apart by GetToInk().GetSpotName().
Rule SpotRule(const char16_t* name)
{
  Rule rule;
  Ink ink;
  ink.SetType(Ink::Type::SpotInk);
  ink.SetSpotName(name);
  rule.SetToInk(ink);
  return rule;
}

} // namespace

TEST(RuleSheet, StartsWithTheDocumentedDefaults)
{
  RuleSheet s;
  EXPECT_EQ(s.GetTicketName(), u"Default");
  EXPECT_EQ(s.RulesBegin(), s.RulesEnd());
  EXPECT_EQ(s.GetVersionNumber(), 100u);
  EXPECT_FALSE(s.GetReverseTrapping());
  EXPECT_EQ(s.GetTrapDistance(), 0.2);
  EXPECT_EQ(s.GetMinimumInkDifference(), 0.1);
  EXPECT_EQ(s.GetImageTrapDirection(), RuleSheet::ImageTrapDirection::Automatic);
  EXPECT_EQ(s.GetReverseTrapDirection(), RuleSheet::ReverseTrapDirection::IntoLightest);
  EXPECT_EQ(s.GetOpacity(), 1.0);
  EXPECT_EQ(s.GetImageTrapType(), RuleSheet::ImageTrapType::Original);
  EXPECT_EQ(s.GetTruncation(), Truncation::OnCenter);
  EXPECT_EQ(s.GetCaps(), Caps::Tangential);
  EXPECT_EQ(s.GetCorners(), Corners::Rounded);
  EXPECT_EQ(s.GetMiterLimit(), 4.0);
  EXPECT_EQ(s.GetColorPairHandling(), RuleSheet::ColorPairHandling::Different);
  EXPECT_EQ(s.GetSmallObjectSize(), 1.0);
  EXPECT_FALSE(s.GetIgnoreTrapLayers());
  EXPECT_FALSE(s.GetIgnoreBitmaps());
  EXPECT_FALSE(s.GetCloseSmallGaps());
  EXPECT_EQ(s.GetSmallGapSize(), 0.01);
  // The optional distances hold 0.2 even while their flags are off, so switching a flag on gives a
  // usable value at once.
  EXPECT_FALSE(s.GetHasBlackDistance());
  EXPECT_EQ(s.GetBlackDistance(), 0.2);
  EXPECT_FALSE(s.GetHasSpotDistance());
  EXPECT_EQ(s.GetSpotDistance(), 0.2);
  EXPECT_FALSE(s.GetHasImageDistance());
  EXPECT_EQ(s.GetImageDistance(), 0.2);
  EXPECT_FALSE(s.GetHasPullbackDistance());
  EXPECT_EQ(s.GetPullbackDistance(), 0.2);
  EXPECT_FALSE(s.GetDontTrapImageToImage());
  EXPECT_EQ(s.GetPullbackMode(), RuleSheet::PullbackMode::Allow);
  EXPECT_FALSE(s.GetAlsoPullbackLightInks());
  EXPECT_TRUE(s.GetDontPullbackVariable());
  EXPECT_FALSE(s.GetHasBlackTruncation());
  EXPECT_EQ(s.GetBlackTruncation(), Truncation::OnCenter);
  EXPECT_EQ(s.GetNonCompetingMode(), RuleSheet::NonCompetingMode::Rules);
  EXPECT_EQ(s.GetTrapInksToInkSequence(), RuleSheet::InkSequenceMode::OpaqueOnly);
}

TEST_F(CountingSheet, SettersCallTheCallbackOnlyWhenTheValueChanges)
{
  // 0.2 is already the default, so this first call changes nothing.
  sheet.SetTrapDistance(0.2);
  EXPECT_EQ(calls, 0);
  sheet.SetTrapDistance(0.3);
  EXPECT_EQ(calls, 1);
  sheet.SetTrapDistance(0.3);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(sheet.GetTrapDistance(), 0.3);

  sheet.SetDontPullbackVariable(true);
  sheet.SetCaps(Caps::Tangential);
  EXPECT_EQ(calls, 1);
  sheet.SetCaps(Caps::Round);
  EXPECT_EQ(calls, 2);

  // A NaN never equals the stored value.
  sheet.SetOpacity(std::numeric_limits<double>::quiet_NaN());
  sheet.SetOpacity(std::numeric_limits<double>::quiet_NaN());
  // Both NaN calls count, which takes the total from 2 to 4 although the second stores the same
  // thing again.
  EXPECT_EQ(calls, 4);
}

// A stored trapping mode other than 0 and 1 traps as reverse and is kept until the mode is changed.
TEST_F(CountingSheet, AStoredTrappingModeIsKeptWhileItTrapsAsAsked)
{
  sheet.SetTrappingMode(5);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(sheet.GetReverseTrapping());
  // Mode 5 already traps as reverse, so nothing is written. Switching to false then stores 0, and
  // switching back stores 1 rather than the earlier 5, which makes three calls in all.
  sheet.SetReverseTrapping(true);
  EXPECT_EQ(sheet.GetTrappingMode(), 5);
  EXPECT_EQ(calls, 1);
  sheet.SetReverseTrapping(false);
  EXPECT_EQ(sheet.GetTrappingMode(), 0);
  sheet.SetReverseTrapping(true);
  EXPECT_EQ(sheet.GetTrappingMode(), 1);
  EXPECT_EQ(calls, 3);
}

TEST_F(CountingSheet, NameClearAndArchiveNeverCallTheCallback)
{
  sheet.SetTicketName(u"Other");
  EXPECT_EQ(sheet.GetTicketName(), u"Other");
  sheet.ClearRules();
  std::string archive;
  // The archive comes from a new sheet and therefore holds no rules, yet it is still valid text
  // that can be read.
  RuleSheet().SerializeRules(archive);
  ASSERT_TRUE(sheet.DeserializeRules(archive));
  EXPECT_EQ(calls, 0);
}

TEST_F(CountingSheet, EveryRuleListChangeCallsTheCallbackOnce)
{
  sheet.AddRule(SpotRule(u"A"));
  EXPECT_EQ(calls, 1);
  // The end position appends.
  auto inserted = sheet.InsertRule(sheet.RulesEnd(), SpotRule(u"C"));
  EXPECT_EQ(inserted - sheet.RulesBegin(), 1);
  // Inserts in front of the given position, which turns A, C into A, B, C.
  inserted = sheet.InsertRule(inserted, SpotRule(u"B"));
  EXPECT_EQ(inserted->GetToInk().GetSpotName(), u"B");
  EXPECT_EQ(calls, 3);

  // Removing returns the position after the removed rule: taking out B yields C, and taking out C,
  // then the last, yields the end.
  auto next = sheet.RemoveRule(sheet.RulesBegin() + 1);
  EXPECT_EQ(next->GetToInk().GetSpotName(), u"C");
  next = sheet.RemoveRule(next);
  EXPECT_EQ(next, sheet.RulesEnd());
  EXPECT_EQ(calls, 5);

  // Assigning also calls when nothing changed; editing in place calls nothing.
  std::vector<Rule> same(sheet.RulesBegin(), sheet.RulesEnd());
  sheet.AssignRules(same.begin(), same.end());
  EXPECT_EQ(calls, 6);
  sheet.RulesBegin()->SetFromInk(Ink());
  EXPECT_EQ(calls, 6);
}

TEST_F(CountingSheet, ACopyKeepsTheCallbackUntilGivenAnother)
{
  RuleSheet copy = sheet;
  // The copied function still points at the fixture, so a change to the copy raises the fixture's
  // own count.
  copy.SetTrapDistance(1.0);
  EXPECT_EQ(calls, 1);
  // An empty function turns reporting off, and the setter has to work without one.
  copy.SetTicketChangedNotificationFunction({});
  copy.SetTrapDistance(2.0);
  EXPECT_EQ(calls, 1);
}

TEST(RuleSheet, EqualityIgnoresTheNameButNotAValueWhoseFlagIsOff)
{
  RuleSheet a, b;
  b.SetTicketName(u"Other");
  EXPECT_EQ(a, b);
  b.SetBlackDistance(0.5);
  EXPECT_FALSE(b.GetHasBlackDistance());
  EXPECT_NE(a, b);
  // Brings the distances level first, so that the extra rule alone makes the sheets differ.
  a.SetBlackDistance(0.5);
  a.AddRule(Rule());
  EXPECT_NE(a, b);
  b.AddRule(Rule());
  EXPECT_EQ(a, b);
}

TEST(RuleSheet, VersionRisesToOneOneForTheLaterFeatures)
{
  {
    RuleSheet s;
    s.AddRule(SpotRule(u"X"));
    EXPECT_EQ(s.GetVersionNumber(), 100u);
    // Differs from the default OpaqueOnly and still needs only version 100; the reverse order mode
    // below is what raises it to 101.
    s.SetTrapInksToInkSequence(RuleSheet::InkSequenceMode::OpaqueAndSpotInks);
    EXPECT_EQ(s.GetVersionNumber(), 100u);
    s.SetTrapInksToInkSequence(RuleSheet::InkSequenceMode::AllInksAndReverseOrder);
    EXPECT_EQ(s.GetVersionNumber(), 101u);
  }
  {
    RuleSheet s;
    Rule rule;
    Ink method;
    method.SetType(Ink::Type::PrintingMethod);
    rule.SetToInk(method);
    s.AddRule(rule);
    EXPECT_EQ(s.GetVersionNumber(), 101u);
  }
  for (auto type : {Exception::Type::DirectionMode, Exception::Type::HorizontalScale, Exception::Type::VerticalScale}) {
    RuleSheet s;
    Rule rule;
    Exception exception;
    exception.SetType(type);
    // The deciding exception stands second, behind a default one, so looking at only the first
    // exception of a rule would miss it.
    std::vector<Exception> list{Exception(), exception};
    rule.AssignExceptions(list.begin(), list.end());
    s.AddRule(rule);
    EXPECT_EQ(s.GetVersionNumber(), 101u) << static_cast<int>(type);
  }
}
