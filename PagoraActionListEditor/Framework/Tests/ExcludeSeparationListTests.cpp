#include "Framework/ExcludeSeparationList.h"
#include "FrameworkTestSupport.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/PWSDatum.h"
#include "StepKernel/PreferenceEntry.h"
#include "StepKernel/Properties.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using FrameworkTest::HostActivity;
using PagoraProcessor::ExcludeSeparationList;
using VelSys::FourCC;

const StepKernel::SeparationNameProperty kNamePrototype;
const VelGen::PreferenceEntry kExcludedFields[] = {
  {-1, 18, &kNamePrototype, FourCC("PSOE"), "Name"},
  {0, 5, nullptr, 0, nullptr},
};

std::vector<Uni16String> Texts(std::initializer_list<const char16_t*> texts)
{
  std::vector<Uni16String> out;
  for (const char16_t* text : texts)
    out.emplace_back(text);
  return out;
}

ExcludeSeparationList ListOf(std::initializer_list<const char16_t*> patterns)
{
  ExcludeSeparationList list(kExcludedFields);
  for (const char16_t* pattern : patterns)
    list.AddSeparation(pattern);
  return list;
}

// An output activity that declares one list as 'PSOE'.
class ListHost : public HostActivity {
public:
  ListHost() : HostActivity(nullptr)
  {
    GetParameters().push_back(new ActivityParameter(18, FourCC("PSOE"), &excluded, "ExcludeSeparations"));
  }
  ExcludeSeparationList excluded{kExcludedFields};
};

TEST(ExcludeSeparationList, KeepsPatternsInTheOrderAdded)
{
  ExcludeSeparationList list = ListOf({u"Black"});
  list.Clear();
  EXPECT_TRUE(list.GetPatterns().empty());
  list.AddSeparation(u"Cyan");
  list.AddSeparation(u"");
  list.AddSeparation(u"Cyan");
  EXPECT_EQ(list.GetPatterns(), Texts({u"Cyan", u"", u"Cyan"}));
  EXPECT_EQ(list.GetPropertyNames(), kExcludedFields);
}

TEST(ExcludeSeparationList, ExcludesNamesThatAPatternMatchesWhole)
{
  const ExcludeSeparationList list = ListOf({u"Cyan", u"PANTONE*", u"Spot ?"});
  struct Case {
    const char16_t* name;
    bool excluded;
  } cases[] = {
    {u"Cyan", true},          {u"cYAN", true},          {u"Cyan 2", false}, {u"PANTONE 185 C", true},
    {u"pantone", true},       {u"My PANTONE", false},   {u"Spot 1", true},  {u"Spot 12", false},
    {u"Black", false},        {u"", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(list.IsExcluded(c.name), c.excluded) << VelSys::UTF8FromUni16String(c.name);
  EXPECT_FALSE(ListOf({}).IsExcluded(u"Cyan"));
}

TEST(ExcludeSeparationList, SeparationNamesAddTheOtherPantoneSpelling)
{
  struct Case {
    std::initializer_list<const char16_t*> patterns;
    std::vector<Uni16String> names;
  } cases[] = {
    {{u"", u"Cyan", u"PANTONE 185 C"}, Texts({u"Cyan", u"PANTONE 185 C", u"PANTONE 185 CVC"})},
    {{u"PANTONE 185 CVC"}, Texts({u"PANTONE 185 CVC", u"PANTONE 185 C"})},
    {{u"PANTONE 300 CVU"}, Texts({u"PANTONE 300 CVU", u"PANTONE 300 U"})},
    {{u"PANTONE 300 U"}, Texts({u"PANTONE 300 U", u"PANTONE 300 CVU"})},
    {{u"PANTONE 185 c"}, Texts({u"PANTONE 185 c"})},
    {{u"PANTONE 185"}, Texts({u"PANTONE 185"})},
    {{u"Pantone 185 C"}, Texts({u"Pantone 185 C", u"Pantone 185 CVC"})},
    {{u"PANTONE* C"}, Texts({u"PANTONE* C", u"PANTONE* CVC"})},
    {{u"Process C"}, Texts({u"Process C"})},
    {{u"PANTONE R\u00f6t C", u"PANTONE R\u00f6t C"},
     Texts({u"PANTONE R\u00f6t C", u"PANTONE R\u00f6t CVC", u"PANTONE R\u00f6t C", u"PANTONE R\u00f6t CVC"})},
    {{}, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PagoraProcessor::GetSeparationNames(ListOf(c.patterns)), c.names)
      << (c.names.empty() ? std::string() : VelSys::UTF8FromUni16String(c.names.front()));
}

TEST(ExcludeSeparationList, StoresOneSixteenBitTextPerPattern)
{
  PWSDatum datum;
  ListOf({u"Cyan", u""}).SaveToPWSDatum(datum);
  const PWSList list(datum);
  ASSERT_EQ(list.GetDataType(), PWSDatum::kList);
  ASSERT_EQ(list.CountItems(), 2);
  EXPECT_TRUE(list.GetItem(1)->IsUni16Text());
  EXPECT_EQ(list.GetItem(1)->GetUni16String(), u"Cyan");
  EXPECT_EQ(list.GetItem(2)->GetUni16String(), u"");
}

TEST(ExcludeSeparationList, ReadingReplacesThePatterns)
{
  struct Case {
    const char* what;
    PWSDatum stored;
    std::vector<Uni16String> patterns;
  };
  PWSList twoTexts;
  twoTexts.AppendItem(PWSDatum(Uni16String(u"Magenta")));
  twoTexts.AppendItem(PWSDatum("Yellow"));
  const Case cases[] = {
    {"a list of texts", twoTexts, Texts({u"Magenta", u"Yellow"})},
    {"a single 16-bit text", PWSDatum(Uni16String(u"Cyan")), Texts({u"Cyan"})},
    {"a single 8-bit text", PWSDatum("Black"), Texts({u"Black"})},
    {"a list with no items", PWSList(), {}},
    {"no value", PWSDatum(), {}},
  };
  for (const Case& c : cases) {
    ExcludeSeparationList list = ListOf({u"Old", u"Older"});
    list.ReadFromPWSDatum(c.stored);
    EXPECT_EQ(list.GetPatterns(), c.patterns) << c.what;
  }
}

TEST(ExcludeSeparationList, EmptyListIsStoredAsOneEmptyPattern)
{
  ListHost empty;
  auto step = FrameworkTest::StoredStep(empty);
  ASSERT_NE(step, nullptr);
  const Xml::Element* stored = FrameworkTest::StoredParameter(*step, "PSOE");
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->getElementCount("Preference"), 1u);

  ListHost read;
  read.ReadPropertiesFromXML(step.get());
  EXPECT_EQ(read.excluded.GetPatterns(), Texts({u""}));

  // Stored again, it stays one entry.
  auto again = FrameworkTest::StoredStep(read);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(FrameworkTest::StoredParameter(*again, "PSOE")->getElementCount("Preference"), 1u);
}

TEST(ExcludeSeparationList, StoredPatternsReadBackInOrder)
{
  ListHost written;
  for (const char16_t* pattern : {u"Cyan", u"", u"PANTONE 185 C", u"M\u00e4genta <&>", u"Cyan"})
    written.excluded.AddSeparation(pattern);
  auto step = FrameworkTest::StoredStep(written);
  ASSERT_NE(step, nullptr);

  ListHost read;
  read.excluded.AddSeparation(u"Stale");
  read.ReadPropertiesFromXML(step.get());
  EXPECT_EQ(read.excluded.GetPatterns(), written.excluded.GetPatterns());
}

// What each change touches: setting patterns, as a dialog's OK does, only those that change
// (their text or the stored item they stand for) while their number stays; anything else the whole.
TEST(ExcludeSeparationList, SettingPatternsTouchesThoseThatChangeAndAnythingElseTheWhole)
{
  struct Case {
    const char* what;
    std::function<void(ExcludeSeparationList&)> change;
    std::string touched;
  };
  const Case cases[] = {
    {"nothing", [](ExcludeSeparationList&) {}, ""},
    {"the same patterns set", [](ExcludeSeparationList& list) { list.SetSeparations(Texts({u"Cyan", u"PANTONE*", u"Spot ?"}), {0, 7, 0}); }, ""},
    {"one pattern set anew", [](ExcludeSeparationList& list) { list.SetSeparations(Texts({u"Cyan", u"Gold", u"Spot ?"}), {0, 7, 0}); }, "1"},
    {"one pattern's stored item", [](ExcludeSeparationList& list) { list.SetSeparations(Texts({u"Cyan", u"PANTONE*", u"Spot ?"}), {0, 0, 0}); }, "1"},
    {"two patterns swapped", [](ExcludeSeparationList& list) { list.SetSeparations(Texts({u"Spot ?", u"PANTONE*", u"Cyan"}), {0, 7, 0}); }, "0 2"},
    {"a pattern fewer", [](ExcludeSeparationList& list) { list.SetSeparations(Texts({u"Cyan", u"PANTONE*"}), {0, 7}); }, "whole"},
    {"none left", [](ExcludeSeparationList& list) { list.SetSeparations({}, {}); }, "whole"},
    {"a pattern added", [](ExcludeSeparationList& list) { list.AddSeparation(u"Black"); }, "whole"},
    {"cleared", [](ExcludeSeparationList& list) { list.Clear(); }, "whole"},
    {"read", [](ExcludeSeparationList& list) { list.ReadFromPWSDatum(PWSDatum(Uni16String(u"Cyan"))); }, "whole"},
  };
  for (const Case& c : cases) {
    ExcludeSeparationList list(kExcludedFields);
    list.SetSeparations(Texts({u"Cyan", u"PANTONE*", u"Spot ?"}), {0, 7, 0});
    ASSERT_EQ(FrameworkTest::TakeTouchesText(list), "whole") << "a new list";
    ASSERT_EQ(FrameworkTest::TakeTouchesText(list), "") << "asked again";
    c.change(list);
    EXPECT_EQ(FrameworkTest::TakeTouchesText(list), c.touched) << c.what;
  }
}

} // namespace
