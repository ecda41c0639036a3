/*
 * Pins down how inks, exceptions and rules behave as plain values: what a new one holds, what a
 * setter changes besides its own field, and which fields equality looks at. The type of an ink or
 * exception decides which of its other fields count, so two objects can hold different data and
 * still be equal. Rules build on this by comparing their inks and, in order, their exceptions. The
 * two comparison tests are tables in which each row holds a pair and the expected answer.
 */
#include "RuleSheet/Rule.h"
#include <gtest/gtest.h>
#include <limits>

using namespace RuleSheets;

TEST(RuleSheetInk, StartsAsAnyColourNamedStar)
{
  Ink ink;
  EXPECT_EQ(ink.GetType(), Ink::Type::AnyColor);
  EXPECT_EQ(ink.GetProcessInkType(), Ink::ProcessInkType::Any);
  EXPECT_EQ(ink.GetSpotName(), u"*");
  EXPECT_EQ(ink.GetDensity(), 0.0);
  EXPECT_FALSE(ink.IsPure());
}

TEST(RuleSheetInk, SpotNameAndPrintingMethodShareOneSlot)
{
  Ink ink;
  ink.SetType(Ink::Type::PrintingMethod);
  // The text goes in as a spot name and comes out as the printing method, so code that sets one
  // has to expect the other to change with it.
  ink.SetSpotName(u"Flexo");
  EXPECT_EQ(ink.GetPrintingMethod(), u"Flexo");
}

TEST(RuleSheetInk, ComparesOnlyTheFieldsOfItsType)
{
  auto make = [](Ink::Type type, const char16_t* name, double density, bool pure, Ink::ProcessInkType process) {
    Ink ink;
    ink.SetType(type);
    ink.SetSpotName(name);
    ink.SetDensity(density);
    ink.SetPure(pure);
    ink.SetProcessInkType(process);
    return ink;
  };
  using T = Ink::Type;
  using P = Ink::ProcessInkType;
  // For spot inks the density and the exact letter case of the name count, while the process ink
  // type does not. Images match although name, density, purity and process ink type all differ.
  // Process inks ignore the name but not the process ink type, and printing methods compare the
  // name and skip density and purity. The last row has NaN on both sides, which is unequal to
  // itself, so even identically built inks differ.
  struct Case {
    Ink a, b;
    bool equal;
  } cases[] = {
      {make(T::SpotInk, u"Red", 0.1, false, P::Any), make(T::SpotInk, u"Red", 0.2, false, P::Any), false},
      {make(T::SpotInk, u"Red", 0.1, true, P::Any), make(T::SpotInk, u"Red", 0.1, true, P::Cyan), true},
      {make(T::SpotInk, u"Red", 0, false, P::Any), make(T::SpotInk, u"red", 0, false, P::Any), false},
      {make(T::Image, u"A", 0.1, true, P::Cyan), make(T::Image, u"B", 0.5, false, P::Black), true},
      {make(T::ProcessInk, u"A", 0.1, true, P::Cyan), make(T::ProcessInk, u"B", 0.1, true, P::Cyan), true},
      {make(T::ProcessInk, u"A", 0.1, true, P::Cyan), make(T::ProcessInk, u"A", 0.1, true, P::Magenta), false},
      {make(T::PrintingMethod, u"Flexo", 0.1, true, P::Any), make(T::PrintingMethod, u"Flexo", 0.9, false, P::Any), true},
      {make(T::PrintingMethod, u"Flexo", 0, false, P::Any), make(T::PrintingMethod, u"Offset", 0, false, P::Any), false},
      {make(T::Image, u"*", 0, false, P::Any), make(T::Gradient, u"*", 0, false, P::Any), false},
      {make(T::SpotInk, u"Red", std::numeric_limits<double>::quiet_NaN(), false, P::Any),
       make(T::SpotInk, u"Red", std::numeric_limits<double>::quiet_NaN(), false, P::Any), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a == c.b, c.equal) << static_cast<int>(c.a.GetType());
    // Checked separately so that the two operators stay opposites, the NaN row included.
    EXPECT_EQ(c.a != c.b, !c.equal);
  }
}

TEST(RuleSheetException, SetTypePutsTheTypesStartingValueInPlace)
{
  using T = Exception::Type;
  // An expected 7.5 means that SetType leaves the value alone. The number 13 has no starting value
  // either and is still kept as the type.
  struct Case {
    T type;
    double expected;
  } cases[] = {{T::TrapDistance, 0.2},        {T::PullBackDistance, 0.2}, {T::TrapColorIntensity, 1.0},
               {T::HorizontalScale, 1.0},     {T::VerticalScale, 1.0},    {T::TrapCorners, 4.0},
               {T::TruncateTraps, 7.5},       {T::Trapping, 7.5},         {static_cast<T>(13), 7.5}};
  for (const Case& c : cases) {
    Exception exception;
    // Set before the type so that an overwrite shows: TrapDistance turns 7.5 into 0.2, while
    // Trapping keeps 7.5.
    exception.SetValue(7.5);
    exception.SetType(c.type);
    EXPECT_EQ(exception.GetType(), c.type);
    EXPECT_EQ(exception.GetValue(), c.expected) << static_cast<int>(c.type);
  }
}

TEST(RuleSheetException, StartsAsAutomaticTrappingWithTheDocumentedDefaults)
{
  Exception e;
  EXPECT_EQ(e.GetType(), Exception::Type::Trapping);
  EXPECT_EQ(e.GetValue(), 0.0);
  EXPECT_EQ(e.GetDecision(), Exception::Decision::Automatic);
  EXPECT_EQ(e.GetTruncation(), Truncation::OnCenter);
  EXPECT_EQ(e.GetCaps(), Caps::Tangential);
  EXPECT_EQ(e.GetCorners(), Corners::Rounded);
  EXPECT_EQ(e.GetDirectionMode(), DirectionMode::Normal);
  EXPECT_EQ(e.GetPullbackFillingMode(), PullbackFillingMode::Normal);
}

TEST(RuleSheetException, ComparesOnlyTheFieldsItsTypeUses)
{
  using T = Exception::Type;
  auto make = [](T type, double value, Corners corners, Caps caps, Truncation truncation, Exception::Decision decision) {
    Exception e;
    e.SetType(type);
    // Has to follow SetType, which for TrapDistance would replace a given 0.3 with the starting
    // value 0.2.
    e.SetValue(value);
    e.SetCorners(corners);
    e.SetCaps(caps);
    e.SetTruncation(truncation);
    e.SetDecision(decision);
    return e;
  };
  const auto R = Corners::Rounded, M = Corners::Mitered;
  const auto P = Caps::Perpendicular, Rd = Caps::Round;
  const auto E = Truncation::OnEdge, C = Truncation::OnCenter;
  const auto A = Exception::Decision::Automatic, F = Exception::Decision::Force;
  // Corners compare the value and the corner style, end caps the cap style but not the value, pull
  // back the decision but not the truncation, and a trap distance its value alone. Equal fields do
  // not help when the types differ. Type 20 is not a known one: there differing values, corners,
  // caps and truncation are all ignored.
  struct Case {
    Exception a, b;
    bool equal;
  } cases[] = {
      {make(T::TrapCorners, 4, M, P, C, A), make(T::TrapCorners, 5, M, P, C, A), false},
      {make(T::TrapCorners, 4, M, P, C, A), make(T::TrapCorners, 4, R, P, C, A), false},
      {make(T::EndCaps, 1, R, P, C, A), make(T::EndCaps, 2, M, P, E, F), true},
      {make(T::EndCaps, 1, R, P, C, A), make(T::EndCaps, 1, R, Rd, C, A), false},
      {make(T::PullBack, 1, R, P, C, A), make(T::PullBack, 1, R, P, E, A), true},
      {make(T::PullBack, 1, R, P, C, A), make(T::PullBack, 1, R, P, C, F), false},
      {make(T::TrapDistance, 0.3, R, P, C, A), make(T::TrapDistance, 0.3, M, Rd, E, F), true},
      {make(T::TruncateTraps, 0, R, P, C, A), make(T::TruncateTraps, 0, R, P, E, A), false},
      {make(T::TrapDistance, 0.3, R, P, C, A), make(T::PullBackDistance, 0.3, R, P, C, A), false},
      {make(static_cast<T>(20), 1, R, P, C, A), make(static_cast<T>(20), 2, M, Rd, E, A), true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.a == c.b, c.equal) << static_cast<int>(c.a.GetType());
}

TEST(RuleSheetRule, StartsWithOneAutomaticTrappingException)
{
  Rule rule;
  // Ends the test if the count is wrong, because the next lines dereference the first exception.
  ASSERT_EQ(rule.ExceptionsEnd() - rule.ExceptionsBegin(), 1);
  EXPECT_EQ(rule.ExceptionsBegin()->GetType(), Exception::Type::Trapping);
  EXPECT_EQ(rule.ExceptionsBegin()->GetDecision(), Exception::Decision::Automatic);
  EXPECT_EQ(rule.GetFromInk().GetType(), Ink::Type::AnyColor);

  std::vector<Exception> none;
  // An empty range also removes the exception a new rule starts with, and the list then stays
  // empty.
  rule.AssignExceptions(none.begin(), none.end());
  EXPECT_EQ(rule.ExceptionsBegin(), rule.ExceptionsEnd());
}

TEST(RuleSheetRule, ComparesInksAndExceptionsInOrder)
{
  Exception distance;
  distance.SetType(Exception::Type::TrapDistance);
  Exception force;
  force.SetDecision(Exception::Decision::Force);
  // The same two exceptions in both orders, so only their position can make the rules differ.
  std::vector<Exception> forward{distance, force}, backward{force, distance};

  Rule a, b;
  a.AssignExceptions(forward.begin(), forward.end());
  b.AssignExceptions(backward.begin(), backward.end());
  EXPECT_NE(a, b);
  b.AssignExceptions(forward.begin(), forward.end());
  EXPECT_EQ(a, b);

  Ink spot;
  spot.SetType(Ink::Type::SpotInk);
  // The exception lists are equal by now, which leaves the ink as the one possible difference.
  b.SetToInk(spot);
  EXPECT_NE(a, b);
  Rule copy = b;
  EXPECT_EQ(copy, b);
}
