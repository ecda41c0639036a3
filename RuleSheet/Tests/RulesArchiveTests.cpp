/*
 * Tests the text form in which a sheet stores its rules, in both directions. Rules go into a
 * temporary sheet, come out as text and are read into another sheet, whose list is then compared
 * with the original. Other tests feed in handwritten text to cover older class versions and
 * damaged input. Reading is all or nothing: it replaces the whole list on success and leaves it
 * untouched on failure.
 */
#include "RuleSheet/RuleSheet.h"
#include <gtest/gtest.h>

using namespace RuleSheets;

namespace {

Ink SpotInk(const Uni16String& name, double density = 0, bool pure = false)
{
  Ink ink;
  ink.SetType(Ink::Type::SpotInk);
  ink.SetSpotName(name);
  ink.SetDensity(density);
  ink.SetPure(pure);
  return ink;
}

// Returns a copy, so lists can be compared as vectors, but a reference or iterator into the result
// must not outlive the statement.
std::vector<Rule> RulesOf(const RuleSheet& sheet) { return {sheet.RulesBegin(), sheet.RulesEnd()}; }

std::string ArchiveOf(const std::vector<Rule>& rules)
{
  RuleSheet sheet;
  sheet.AssignRules(rules.begin(), rules.end());
  std::string text;
  sheet.SerializeRules(text);
  return text;
}

} // namespace

TEST(RulesArchive, RoundTripsRulesWithEveryFieldAndNonAsciiNames)
{
  std::vector<Rule> rules(3);
  // The last character lies beyond U+FFFF and takes two UTF-16 units, so the name also tests
  // surrogate pairs.
  rules[0].SetFromInk(SpotInk(u"Pantone Gr\u00fcn \u00e9 \u4e2d\U0001F600", 0.25, true));
  Ink process;
  process.SetType(Ink::Type::ProcessInk);
  process.SetProcessInkType(Ink::ProcessInkType::Yellow);
  rules[0].SetToInk(process);
  std::vector<Exception> exceptions;
  for (int type = 0; type <= 12; ++type) {
    Exception e;
    e.SetType(static_cast<Exception::Type>(type));
    // Follows SetType, which would overwrite it for some types. The small addend needs many
    // digits: type 3 gives about 0.300000001, which six digits would round to 0.3.
    e.SetValue(0.1 * type + 1e-9);
    // From here on each choice differs from a new exception's default, so a field lost in the
    // archive would come back with a visibly different value.
    e.SetDecision(Exception::Decision::Force);
    e.SetCorners(Corners::Mitered);
    e.SetCaps(Caps::Round);
    e.SetTruncation(Truncation::OnEdge);
    e.SetDirectionMode(DirectionMode::Bidirectional);
    e.SetPullbackFillingMode(PullbackFillingMode::Sharpen);
    exceptions.push_back(e);
  }
  rules[1].AssignExceptions(exceptions.begin(), exceptions.end());
  Ink method;
  method.SetType(Ink::Type::PrintingMethod);
  method.SetPrintingMethod(u"");
  rules[2].SetFromInk(method);
  // An empty range, so this rule has no exceptions and, with the empty method name, covers both
  // zero lengths.
  rules[2].AssignExceptions(exceptions.end(), exceptions.end());

  const std::string text = ArchiveOf(rules);
  RuleSheet read;
  ASSERT_TRUE(read.DeserializeRules(text));
  EXPECT_EQ(RulesOf(read), rules);
  EXPECT_EQ(RulesOf(read)[0].GetFromInk().GetSpotName(), rules[0].GetFromInk().GetSpotName());
  EXPECT_EQ(RulesOf(read)[2].GetFromInk().GetPrintingMethod(), u"");
  // Fields the comparison skips survive too.
  EXPECT_EQ(RulesOf(read)[1].ExceptionsBegin()->GetCaps(), Caps::Round);
}

TEST(RulesArchive, WritesTheLibraryFormWithArchiveVersion15)
{
  // One new rule: the rule list, the rule, two inks, the exception list and one exception,
  // with the filling mode before the direction mode.
  Rule rule;
  Exception e;
  e.SetPullbackFillingMode(PullbackFillingMode::Sharpen);
  rule.AssignExceptions(&e, &e + 1);
  // The 22 is the length of the signature after it, and "1 *" is likewise a name with its length.
  // The class version 1 stands before the first ink only; the second starts directly with its type
  // 0. The closing "1 0" is Sharpen followed by the normal direction.
  EXPECT_EQ(ArchiveOf({rule}), "22 serialization::archive 15 0 0 1 0 0 0 0 1 0 1 * 0.00000000000000000e+00 0 0 "
                               "0 1 * 0.00000000000000000e+00 0 0 0 0 1 1 0 1 0 0.00000000000000000e+00 0 1 2 0 1 0");
}

TEST(RulesArchive, ReplacesTheWholeList)
{
  RuleSheet sheet;
  for (int i = 0; i < 5; ++i)
    sheet.AddRule(Rule());
  std::vector<Rule> three{Rule(), Rule(), Rule()};
  three[1].SetFromInk(SpotInk(u"Second"));
  ASSERT_TRUE(sheet.DeserializeRules(ArchiveOf(three)));
  EXPECT_EQ(RulesOf(sheet), three);

  // An archive without rules is valid and empties the list, unlike empty text, which is refused.
  ASSERT_TRUE(sheet.DeserializeRules(ArchiveOf({})));
  EXPECT_EQ(sheet.RulesBegin(), sheet.RulesEnd());
}

TEST(RulesArchive, ReadsOlderClassVersions)
{
  // Ink class version 0 has no process ink type: a process ink's name says which one it is.
  // Exception class version 0 has no direction mode.
  auto archive = [](const std::string& name) {
    // After its name the first ink has just density and purity, then "2 1 * 0 0" is the spot ink.
    // The exception reads as type 8, value 0.5 and decision 2, and its final 1 is the filling
    // mode, with no direction mode behind it.
    return "22 serialization::archive 15 0 0 1 0 0 0 0 0 1 " + std::to_string(name.size()) + " " + name +
           " 0 0 2 1 * 0 0 0 0 1 0 0 0 8 0.5 2 0 1 1 1";
  };
  // Names must match in exact case: "magenta" is as unknown as "Other", and both fall back to Any
  // instead of failing the read.
  struct Case {
    std::string name;
    Ink::ProcessInkType expected;
  } cases[] = {{"Magenta", Ink::ProcessInkType::Magenta},
               {"magenta", Ink::ProcessInkType::Any},
               {"Black", Ink::ProcessInkType::Black},
               {"Other", Ink::ProcessInkType::Any}};
  for (const Case& c : cases) {
    RuleSheet sheet;
    ASSERT_TRUE(sheet.DeserializeRules(archive(c.name))) << c.name;
    // Copied out because the vector is temporary; the reference to the exception below points into
    // this copy.
    const Rule rule = RulesOf(sheet).at(0);
    EXPECT_EQ(rule.GetFromInk().GetType(), Ink::Type::ProcessInk);
    EXPECT_EQ(rule.GetFromInk().GetProcessInkType(), c.expected) << c.name;
    // The spot ink written at class version 0 keeps the default process ink type.
    EXPECT_EQ(rule.GetToInk().GetType(), Ink::Type::SpotInk);
    ASSERT_EQ(rule.ExceptionsEnd() - rule.ExceptionsBegin(), 1);
    const Exception& e = *rule.ExceptionsBegin();
    EXPECT_EQ(e.GetValue(), 0.5);
    EXPECT_EQ(e.GetDecision(), Exception::Decision::NotAllowed);
    EXPECT_EQ(e.GetCorners(), Corners::Mitered);
    EXPECT_EQ(e.GetPullbackFillingMode(), PullbackFillingMode::Sharpen);
    EXPECT_EQ(e.GetDirectionMode(), DirectionMode::Normal);
  }
}

TEST(RulesArchive, RefusesDamagedTextAndKeepsTheListAsItWas)
{
  std::vector<Rule> kept{Rule(), Rule()};
  kept[1].SetToInk(SpotInk(u"Kept"));
  const std::string good = ArchiveOf({Rule(), Rule(), Rule()});
  // The texts fail at different depths, from a missing signature to a wrong flag inside the first
  // ink. Huge counts and lengths have to be refused as well, not used to reserve memory.
  const std::string damaged[] = {
      "abc",
      "",
      good.substr(0, good.size() / 2),                                  // cut short after the count
      "22 serialization::archive 99 0 0 1 0",                           // unknown archive version
      "22 serialization::archive 15 0 0 999999999999 0 0 0 0 1",        // count far beyond the text
      "22 serialization::archive 15 0 0 1 0 0 0 0 1 0 999999999999 x",  // name length beyond the text
      "22 serialization::archive 15 0 0 1 0 0 0 0 7 0 1 *",             // ink class version from the future
      "22 serialization::archive 15 0 0 1 0 0 0 0 1 0 1 * 0 2",         // a flag that is neither 0 nor 1
  };
  for (const std::string& text : damaged) {
    RuleSheet sheet;
    sheet.AssignRules(kept.begin(), kept.end());
    int calls = 0;
    // Set after AssignRules, which reports a change itself and would leave the count at 1.
    sheet.SetTicketChangedNotificationFunction([&] { ++calls; });
    EXPECT_FALSE(sheet.DeserializeRules(text)) << text;
    // The half archive begins with a sound header, so this holds only if the list is replaced
    // after the whole text has been read.
    EXPECT_EQ(RulesOf(sheet), kept) << text;
    EXPECT_EQ(calls, 0);
  }
}
