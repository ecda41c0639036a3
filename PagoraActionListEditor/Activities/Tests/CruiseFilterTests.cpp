// The preflight control types: the catalogue tree, the factory and display texts, and the
// controls file.
#include "Activities/CruiseFilter.h"

#include "VelGenLib/Messages.h"
#include "VelSys/FileSpec.h"
#include "VelSys/FileTesting.h"
#include "VelSys/Tests/CommaDecimalLocale.h"
#include "VelSys/Tests/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace VelCruise;
using VelSysTesting::ReadBytes;
using VelSysTesting::TemporaryFolder;
using VelSysTesting::WriteBytes;

// Expected texts go through the same lookup as the code under test, so the tests do not depend on
// the wording or language of the strings.
std::string Text(const char* key)
{
  return VelSys::UTF8FromUni16String(GetReportLocalizedString(key));
}

// Writes 32-bit numbers with the high byte first, as the controls file holds them: 3261 becomes 00
// 00 0C BD. The cast to unsigned makes negative numbers come out as two's complement, so -1 gives
// four FF bytes.
std::string Words(std::initializer_list<int32_t> words)
{
  std::string bytes;
  for (int32_t word : words)
    for (int shift = 24; shift >= 0; shift -= 8)
      bytes.push_back(static_cast<char>((static_cast<uint32_t>(word) >> shift) & 0xFF));
  return bytes;
}

TEST(CruiseFilter, TreeQueries)
{
  // The answer 0 stands for no such node: the last sibling, a leaf's child, a root's parent or an
  // unknown identifier such as 12345. Identifiers say nothing about position, since 3323 is
  // followed by 3262 and 25096 lies below 25102.
  struct Case {
    int (*query)(int);
    int id;
    int expected;
  };
  const Case cases[] = {
    {FirstChild, 3222, 3223}, {Sibling, 3223, 3224},   {Sibling, 3225, 0},     {Sibling, 3298, 3333},
    {ParentNode, 3225, 3222}, {ParentNode, 3291, 0},   {FirstChild, 3223, 0},  {ParentNode, 25096, 25102},
    {Sibling, 3306, 0},       {Sibling, 3262, 0},      {Sibling, 3323, 3262},  {FirstChild, 12345, 0},
    {ParentNode, 3296, 0},    {Sibling, 5595, 0},      {ParentNode, 34035, 34031}, {FirstChild, 30114, 30115},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(c.query(c.id), c.expected);
  }
  // Top nodes are a list of their own and not a sibling chain: 3291 follows 5595 here, yet the
  // sibling of 5595 is 0. Having no parent is not enough to be listed either, as 3296 shows.
  EXPECT_EQ(TopNodes(), (std::vector<int>{5595, 3291, 3292, 3290, 3294, 34026, 30114}));
  EXPECT_EQ(GetAddress(5595), std::optional<std::size_t>(1));
  EXPECT_FALSE(GetAddress(99999).has_value());
}

TEST(CruiseFilter, AlertLevels)
{
  // Levels 0 to 2 are valid, and values outside that range become -1.
  EXPECT_EQ(ConvertAlertLevel(2), 2);
  EXPECT_EQ(ConvertAlertLevel(0), 0);
  EXPECT_EQ(ConvertAlertLevel(3), -1);
  EXPECT_EQ(ConvertAlertLevel(-5), -1);
  // Level -1 asks for the control's own default, which is 2, 1 and 0 for these three. An explicit
  // 0 is kept, and 3261 has no default, so it stays at -1.
  EXPECT_EQ(FilterType::GetFilter(30116, -1, 0, nullptr)->GetLevel(), 2);
  EXPECT_EQ(FilterType::GetFilter(30115, -1, 0, nullptr)->GetLevel(), 1);
  EXPECT_EQ(FilterType::GetFilter(30117, -1, 0, nullptr)->GetLevel(), 0);
  EXPECT_EQ(FilterType::GetFilter(30116, 0, 0, nullptr)->GetLevel(), 0);
  EXPECT_EQ(FilterType::GetFilter(3261, -1, 0, nullptr)->GetLevel(), -1);
}

TEST(CruiseFilter, FactoryBuildsDisplayTexts)
{
  // A value of 0 makes the factory take the control's default, here 24, and the leaf keeps its
  // catalogue text until a value is set.
  auto points = FilterType::GetFilter(3242, 0, 0.0, nullptr);
  ASSERT_EQ(points->GetKind(), 1);
  EXPECT_EQ(points->GetValue(), 24.0);
  EXPECT_TRUE(points->IsDefined());
  EXPECT_EQ(points->GetDisplayText(), Text("OBJECT KIND") + " -> " + Text("TEXT") + " -> " +
                                        Text("TEXT SIZE SMALLER") + " -> " + Text("TEXT SIZE OTHER"));
  EXPECT_EQ(points->GetLeafText(), Text("TEXT SIZE OTHER"));
  auto* valued = dynamic_cast<FilterParameterizedFloatTyp*>(points.get());
  valued->SetValue(8);
  EXPECT_EQ(points->GetLeafText(), "8 " + Text("POINTS"));

  struct Case {
    double value;
    const char* text;
  };
  // Setting 24 explicitly shows "24" with the unit, although the same number as an untouched
  // default showed the catalogue text. The lambda lets the same cases run again under another
  // locale.
  const auto expectTexts = [&] {
    for (const Case& c : {Case{24, "24"}, Case{0.5, "0.5"}, Case{2.25, "2.25"}, Case{0, "0"}, Case{-1.5, "-1.5"}}) {
      valued->SetValue(c.value);
      EXPECT_EQ(points->GetLeafText(), std::string(c.text) + " " + Text("POINTS"));
    }
  };
  expectTexts();
  {
    SCOPED_TRACE("under a comma-decimal locale");
    // The block limits the life of this object. Within it 0.5 must still read "0.5" and not "0,5".
    VelSysTesting::CommaDecimalLocale comma;
    expectTexts();
  }

  auto named = FilterType::GetFilter(3318, 1, 0.0, "Helvetica");
  EXPECT_EQ(named->GetKind(), 2);
  EXPECT_EQ(named->GetLeafText(), "Helvetica");
  // An empty name shows the catalogue text but is still answered as an empty string, whereas a
  // control that takes no name answers null.
  auto unnamed = FilterType::GetFilter(3318, 1, 0.0, "");
  EXPECT_EQ(unnamed->GetLeafText(), Text("TEXT FONT NAME"));
  EXPECT_STREQ(unnamed->GetName(), "");
  EXPECT_EQ(FilterType::GetFilter(3261, 0, 0, nullptr)->GetName(), nullptr);

  // An unknown identifier still yields an object, so callers have to ask IsDefined and not compare
  // with null.
  auto unknown = FilterType::GetFilter(12345, 0, 0, nullptr);
  EXPECT_EQ(unknown->GetKind(), 0);
  EXPECT_FALSE(unknown->IsDefined());
  EXPECT_EQ(unknown->GetDisplayText(), "");
  auto masks = FilterType::GetFilter(3296, 0, 0, nullptr);
  EXPECT_TRUE(masks->IsDefined());
  EXPECT_EQ(masks->GetDisplayText(), Text("IMAGE MASKS"));

  struct KindCase {
    int id;
    double defaultValue;
    const char* unit;
  };
  // The factory gets 0 each time, so these are the defaults of the single controls. The unit is a
  // key for the string lookup and not the text shown.
  for (const KindCase& c : {KindCase{3225, 100, "PERCENT SIGN"}, KindCase{34035, 100, "PERCENT SIGN"},
                            KindCase{3243, 24, "POINTS"}, KindCase{3345, 300, "PPI"}, KindCase{3336, 2, "MM"},
                            KindCase{25098, 1, "INCH"}}) {
    SCOPED_TRACE(c.id);
    auto filter = FilterType::GetFilter(c.id, 0, 0, nullptr);
    auto* value = dynamic_cast<FilterParameterizedFloatTyp*>(filter.get());
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->GetValue(), c.defaultValue);
    EXPECT_STREQ(value->GetUnitKey(), c.unit);
  }
}

TEST(CruiseFilter, ComparingAndCloning)
{
  auto eight = FilterType::GetFilter(3242, 0, 8, nullptr);
  auto nine = FilterType::GetFilter(3242, 0, 9, nullptr);
  // This comparison sees the value, 8 against 9, but not the level: the two 3229 filters below
  // differ in level alone and count as equal. EqualIDs looks past the value as well.
  EXPECT_FALSE(eight->EqualShortBuffers(*nine));
  EXPECT_TRUE(eight->EqualIDs(*nine));
  EXPECT_TRUE(FilterType::GetFilter(3229, 0, 0, nullptr)->EqualShortBuffers(*FilterType::GetFilter(3229, 1, 0, nullptr)));

  // One filter with a value, one with a name and one plain. Comparing the dynamic types catches a
  // clone that falls back to a base class and loses its parameter.
  for (const auto& original : {FilterType::GetFilter(3242, 2, 8, nullptr), FilterType::GetFilter(3318, 1, 0, "Arial"),
                               FilterType::GetFilter(3261, 1, 0, nullptr)}) {
    auto copy = original->Clone();
    EXPECT_EQ(typeid(*copy), typeid(*original));
    EXPECT_EQ(copy->GetDisplayText(), original->GetDisplayText());
    EXPECT_EQ(copy->GetLeafText(), original->GetLeafText());
    EXPECT_EQ(copy->GetLevel(), original->GetLevel());
    EXPECT_EQ(copy->GetValue(), original->GetValue());
  }
}

TEST(CruiseFilter, DisplayTextStaysWithin255Bytes)
{
  auto named = FilterType::GetFilter(3318, 0, 0, nullptr);
  dynamic_cast<FilterParameterizedNameTyp*>(named.get())->SetName(std::string(300, 'x'));
  // The limit applies to the whole path with its parent texts, so less than 255 bytes of the name
  // remain.
  EXPECT_EQ(named->GetDisplayText().size(), 255u);
  // These are 300 UTF-8 lead bytes without their second byte. A cut that respects characters may
  // end earlier, so only the upper limit is checked.
  dynamic_cast<FilterParameterizedNameTyp*>(named.get())->SetName(std::string(300, '\xC3') );
  EXPECT_LE(named->GetDisplayText().size(), 255u);
}

// Builds a new list on each call, so a test can compare a changed list with an untouched one. The
// unnamed filter has to stay last, because the read-back test relies on that position.
FilterList Controls()
{
  FilterList list;
  list.push_back(FilterType::GetFilter(3261, 1, 0, nullptr));
  list.push_back(FilterType::GetFilter(3242, 2, 7.5, nullptr));
  list.push_back(FilterType::GetFilter(3318, 0, 0, "Zapf \xC3\xA9"));
  list.push_back(FilterType::GetFilter(3318, 0, 0, nullptr));
  return list;
}

// The list holds pointers, so it is compared through text, one line per filter with identifier,
// level, value and leaf. Values appear with six decimals, 7.5 as 7.500000.
std::string Describe(const FilterList& list)
{
  std::string text;
  for (const auto& filter : list)
    text += std::to_string(filter->GetID()) + "/" + std::to_string(filter->GetLevel()) + "/" +
            std::to_string(filter->GetValue()) + "/" + filter->GetLeafText() + "\n";
  return text;
}

TEST(CruiseFilterFile, WritesTheRecordLayout)
{
  TemporaryFolder folder;
  const std::string path = folder / "Controls";
  ASSERT_TRUE(SaveFilters(VelSys::FileSpec::FromPath(path), {}));
  // An empty list still has the four magic bytes, version 1 and a zero length as the end mark.
  EXPECT_EQ(ReadBytes(path), "velc" + Words({1, 0}));

  // A record is a length, then that many bytes: identifier, level and any parameter. A plain
  // control takes 8; a value adds a whole part and billionths, making 16; the name "Ab" adds three
  // bytes with its zero, making 11, without padding.
  FilterList list;
  list.push_back(FilterType::GetFilter(3261, 1, 0, nullptr));
  list.push_back(FilterType::GetFilter(3242, 2, 7.5, nullptr));
  list.push_back(FilterType::GetFilter(3318, 0, 0, "Ab"));
  ASSERT_TRUE(SaveFilters(VelSys::FileSpec::FromPath(path), list));
  // Halves round away from zero: 7.5 is 8 and -0.5.
  EXPECT_EQ(ReadBytes(path), "velc" + Words({1, 8, 3261, 1, 16, 3242, 2, 8, -500000000, 11, 3318, 0}) +
                               std::string("Ab\0", 3) + Words({0}));
}

TEST(CruiseFilterFile, ReadsBackWhatItWrote)
{
  TemporaryFolder folder;
  const VelSys::FileSpec file = VelSys::FileSpec::FromPath(folder / "Controls");
  ASSERT_TRUE(SaveFilters(file, Controls()));
  FilterList loaded;
  // A filter that is not in the file, so a load that appended instead of replacing would be
  // noticed.
  loaded.push_back(FilterType::GetFilter(3233, 0, 0, nullptr));
  ASSERT_TRUE(LoadFilters(file, loaded));
  // An empty name comes back as an empty leaf, no longer the catalogue text.
  std::string expected = Describe(Controls());
  // Searches from the end because the unnamed filter is the last one.
  expected.replace(expected.rfind(Text("TEXT FONT NAME")), Text("TEXT FONT NAME").size(), "");
  EXPECT_EQ(Describe(loaded), expected);
  EXPECT_EQ(loaded[3]->GetLeafText(), "");
  // Loading again into the filled list must give 4 filters and not 8.
  ASSERT_TRUE(LoadFilters(file, loaded));
  EXPECT_EQ(loaded.size(), 4u);
}

TEST(CruiseFilterFile, SkipsUnknownControlsAndTakesStoredLevels)
{
  TemporaryFolder folder;
  const std::string path = folder / "Controls";
  // An unknown control, a plain one with level 7 and 4 extra bytes, a zero value, then the end.
  WriteBytes(path, "velc" + Words({3, 8, 99999, 0, 12, 3261, 7, 42, 16, 3243, 1, 0, 0, 0}));
  FilterList loaded;
  // The length lets the loader step over the unknown control and the extra bytes. Version 3 is
  // accepted too.
  ASSERT_TRUE(LoadFilters(VelSys::FileSpec::FromPath(path), loaded));
  ASSERT_EQ(loaded.size(), 2u);
  EXPECT_EQ(loaded[0]->GetID(), 3261);
  // The stored level 7 is out of range and becomes -1, just as ConvertAlertLevel answers.
  EXPECT_EQ(loaded[0]->GetLevel(), -1);
  // A stored zero stays zero, whereas the factory given 0 for 3243 would put in the default 24.
  EXPECT_EQ(loaded[1]->GetValue(), 0.0);
  EXPECT_EQ(loaded[1]->GetLeafText(), "0 " + Text("POINTS"));
}

TEST(CruiseFilterFile, DamagedFileChangesNothing)
{
  struct Case {
    const char* name;
    std::string bytes;
    // Tells a missing file from an empty one, since both have no bytes.
    bool exists = true;
  };
  // The lengths decide several cases: 400 runs past the end, 4 cannot hold identifier and level,
  // 12 leaves a value without its billionths, and 10 ends a name before its zero byte.
  const Case cases[] = {
    {"missing", "", false},
    {"empty", ""},
    {"other magic", "velk" + Words({1, 0})},
    {"version 0", "velc" + Words({0, 0})},
    {"no end mark", "velc" + Words({1, 8, 3261, 1})},
    {"body past the end", "velc" + Words({1, 400, 3261, 1, 0})},
    {"body too short", "velc" + Words({1, 4, 3261, 0})},
    {"value missing", "velc" + Words({1, 12, 3242, 1, 8, 0})},
    {"name without end", "velc" + Words({1, 10, 3318, 1}) + "ab" + Words({0})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryFolder folder;
    const std::string path = folder / "Controls";
    if (c.exists)
      WriteBytes(path, c.bytes);
    std::vector<VelGen::UserMessage> shown;
    VelGen::ScopedMessageSink sink([&shown](const VelGen::UserMessage& m) { shown.push_back(m); });
    // Starts filled, so that a load that cleared the list or added some filters before failing
    // would show.
    FilterList list = Controls();
    EXPECT_FALSE(LoadFilters(VelSys::FileSpec::FromPath(path), list));
    EXPECT_EQ(Describe(list), Describe(Controls()));
    // One message per failed load, a missing file included.
    EXPECT_EQ(shown.size(), 1u);
  }
}

TEST(CruiseFilterFile, FailedWriteKeepsTheOldFile)
{
  TemporaryFolder folder;
  const std::string path = folder / "Controls";
  WriteBytes(path, "old");
  std::vector<VelGen::UserMessage> shown;
  VelGen::ScopedMessageSink sink([&shown](const VelGen::UserMessage& m) { shown.push_back(m); });
  {
    // The fault lasts until the end of this block, so the checks below run with normal file
    // access.
    VelSys::Testing::ScopedFileWriteFault fault(VelSys::Testing::FileWriteFault::ShortWrite);
    EXPECT_FALSE(SaveFilters(VelSys::FileSpec::FromPath(path), Controls()));
  }
  EXPECT_EQ(ReadBytes(path), "old");
  // The failed save must leave no second file, such as a partly written one, beside the old.
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"Controls"});
  EXPECT_EQ(shown.size(), 1u);
}

} // namespace
