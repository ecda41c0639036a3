#include "StepKernelTestSupport.h"

#include "KVF/KVFFramework.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

using namespace StepKernelTest;
using StepKernel::ReadPWSDatumFromXml;
using StepKernel::WritePWSDatumToXml;

namespace {

PWSDatum ThroughXml(const PWSDatum& datum, std::string* text = nullptr)
{
  Xml::Element element("Preference");
  element.setAttribute("Key", "Test");
  WritePWSDatumToXml(element, datum);
  auto read = ThroughText(element, text);
  PWSDatum result;
  EXPECT_TRUE(read && ReadPWSDatumFromXml(*read, result));
  return result;
}

} // namespace

TEST(PWSDatum, NestedListsAndRecordsRoundTripThroughXml)
{
  PWSRecord target;
  target.SetKey(FourCC("PSon"), PWSDatum("Spot 1"));
  target.SetKey(FourCC("PSop"), PWSDatum(false));
  PWSList targets;
  targets.AppendItem(target);
  targets.AppendItem(PWSList()); // an empty list inside a list

  PWSRecord source;
  source.SetKey(FourCC("PSon"), PWSDatum(Uni16String(u"Cyan \u00e9\u4e2d")));
  source.SetKey(FourCC("PSoc"), PWSDatum(100));
  source.SetKey(FourCC("PSfl"), PWSDatum(1.0 / 3));
  source.SetKey(FourCC("PSen"), PWSDatum::MakeEnumeration(FourCC("mm__")));
  source.SetKey(FourCC("PSe2"), PWSDatum(FourCC("Dv  ")));
  source.SetKey(FourCC("PSsp"), PWSDatum("  leading, trailing and\nline\r\nends\t "));
  source.SetKey(FourCC("PSnl"), PWSDatum());
  source.SetKey(FourCC("PSma"), targets);

  PWSList tree;
  tree.AppendItem(source);
  tree.AppendItem(PWSDatum(""));
  tree.AppendItem(PWSRecord());

  const PWSDatum read = ThroughXml(tree);
  EXPECT_EQ(read, tree);
  EXPECT_EQ(read.GetDataType(), PWSDatum::kList);
  const PWSRecord readSource(*PWSList(read).GetItem(1));
  EXPECT_EQ(readSource.GetKey(FourCC("PSe2"))->GetDataType(), PWSDatum::kEnumeration);
  EXPECT_EQ(readSource.GetKey(FourCC("PSe2"))->GetEnum(), FourCC("Dv  "));
}

TEST(PWSDatum, RealsRoundTripBitForBit)
{
  const double values[] = {0.1,
                           1.0 / 3,
                           -0.0,
                           1e-310,
                           std::numeric_limits<double>::denorm_min(),
                           std::numeric_limits<double>::max(),
                           -std::numeric_limits<double>::max()};
  for (double value : values) {
    const PWSDatum read = ThroughXml(PWSDatum(value));
    EXPECT_EQ(std::bit_cast<uint64_t>(read.GetDouble()), std::bit_cast<uint64_t>(value)) << value;

    double parsed = 42;
    EXPECT_TRUE(StepKernel::StoredTextToDouble(StepKernel::DoubleToStoredText(value), parsed));
    EXPECT_EQ(std::bit_cast<uint64_t>(parsed), std::bit_cast<uint64_t>(value));
  }
  const float floats[] = {0.1f, -0.0f, 1e-45f, std::numeric_limits<float>::max()};
  for (float value : floats) {
    float parsed = 42;
    EXPECT_TRUE(StepKernel::StoredTextToFloat(StepKernel::FloatToStoredText(value), parsed));
    EXPECT_EQ(std::bit_cast<uint32_t>(parsed), std::bit_cast<uint32_t>(value));
  }
}

// Numbers that are not finite are written as an XML Schema double writes them, which number
// readers take too, never in a form of one library; any NaN is "NaN". Reading takes those forms and
// the C library's.
TEST(PWSDatum, NumbersThatAreNotFiniteAreWrittenInTheFormsEveryReaderTakes)
{
  const double inf = std::numeric_limits<double>::infinity();
  const std::pair<double, const char*> doubles[] = {
    {inf, "INF"}, {-inf, "-INF"}, {std::bit_cast<double>(uint64_t(0x7ff8000000000000)), "NaN"},
    {std::bit_cast<double>(uint64_t(0x7ff8000000000001)), "NaN"}, {std::bit_cast<double>(uint64_t(0xfff0000000000abc)), "NaN"}};
  for (const auto& [value, text] : doubles) {
    EXPECT_EQ(StepKernel::DoubleToStoredText(value), text);
    const PWSDatum read = ThroughXml(PWSDatum(value));
    EXPECT_EQ(std::isnan(read.GetDouble()), std::isnan(value)) << text;
    if (!std::isnan(value)) {
      EXPECT_EQ(read.GetDouble(), value) << text;
    }
  }
  EXPECT_EQ(StepKernel::FloatToStoredText(std::numeric_limits<float>::infinity()), "INF");
  EXPECT_EQ(StepKernel::FloatToStoredText(-std::numeric_limits<float>::infinity()), "-INF");
  EXPECT_EQ(StepKernel::FloatToStoredText(std::bit_cast<float>(uint32_t(0x7fc00123))), "NaN");
  const std::pair<const char*, double> read[] = {
    {"NaN", NAN}, {"nan", NAN}, {"-nan", NAN}, {"nan(0x7ff8000000000001)", NAN}, {"INF", inf}, {"-INF", -inf},
    {"inf", inf}, {" Infinity ", inf}, {"-infinity", -inf}};
  for (const auto& [text, expected] : read) {
    double value = 7;
    float single = 7;
    EXPECT_TRUE(StepKernel::StoredTextToDouble(text, value)) << text;
    EXPECT_TRUE(StepKernel::StoredTextToFloat(text, single)) << text;
    EXPECT_TRUE(std::isnan(expected) ? std::isnan(value) : value == expected) << text;
  }
  for (const char* text : {"+INF", "1e999", "-1e999", "NaNa", "infinit"}) {
    double value = 7;
    EXPECT_FALSE(StepKernel::StoredTextToDouble(text, value)) << text;
  }
}

TEST(PWSDatum, StoredNumbersRefuseMalformedText)
{
  const char* bad[] = {"", " ", "1.5x", "abc", "0x10", "1,5", "1e99999"};
  for (const char* text : bad) {
    double value = 7;
    EXPECT_FALSE(StepKernel::StoredTextToDouble(text, value)) << text;
    EXPECT_EQ(value, 7);
  }
  const char* badIntegers[] = {"", "12a", "2147483648", "-2147483649", "1.0", "0x1"};
  for (const char* text : badIntegers) {
    int32_t value = 7;
    EXPECT_FALSE(StepKernel::StoredTextToInt32(text, value)) << text;
    EXPECT_EQ(value, 7);
  }
  int32_t value = 0;
  EXPECT_TRUE(StepKernel::StoredTextToInt32(" -2147483648\n", value));
  EXPECT_EQ(value, std::numeric_limits<int32_t>::min());
}

TEST(PWSRecord, KeepsKeysInOrderOfFirstSettingAndAnswersAbsentKeysEmpty)
{
  PWSRecord record;
  record.SetKey(FourCC("bbbb"), PWSDatum(1));
  record.SetKey(FourCC("aaaa"), PWSDatum(2));
  record.SetKey(FourCC("bbbb"), PWSDatum("three"));
  ASSERT_EQ(record.CountKeys(), 2);
  EXPECT_EQ(record.GetKeyAt(1), FourCC("bbbb"));
  EXPECT_EQ(record.GetKeyAt(2), FourCC("aaaa"));
  EXPECT_EQ(record.GetKey(FourCC("bbbb"))->GetString(), "three");

  PWSDatum missing(5);
  EXPECT_FALSE(record.GetKey(FourCC("none"), missing));
  EXPECT_TRUE(missing.IsNone());
  EXPECT_EQ(missing.GetString(), "");
  EXPECT_EQ(missing.GetInteger(), 0);
  EXPECT_FALSE(record.HasKey(FourCC("none")));
}

TEST(PWSList, ItemsCountFromOneAndADatumTakenAsListKeepsItsType)
{
  PWSList list;
  list.AppendItem(PWSDatum(10));
  list.AppendItem(PWSDatum(20));
  PWSDatum item;
  EXPECT_TRUE(list.GetItem(1, item));
  EXPECT_EQ(item.GetInteger(), 10);
  EXPECT_FALSE(list.GetItem(0, item));
  EXPECT_FALSE(list.GetItem(3, item));
  EXPECT_TRUE(item.IsNone());

  const PWSList text(PWSDatum("single"));
  EXPECT_EQ(text.GetDataType(), PWSDatum::kText);
  EXPECT_EQ(text.CountItems(), 0);

  PWSDatum assigned;
  assigned = list;
  EXPECT_EQ(PWSList(assigned).CountItems(), 2);

  list.Reinitialise();
  EXPECT_EQ(list.GetDataType(), PWSDatum::kList);
  EXPECT_EQ(list.CountItems(), 0);
}

TEST(PWSDatum, TextKeepsItsWidthAndConvertsOnRequest)
{
  const PWSDatum wide(Uni16String(u"Gr\u00fcn"));
  const PWSDatum narrow(std::string("Gr\xc3\xbcn"));
  EXPECT_EQ(wide.GetDataType(), PWSDatum::kText);
  EXPECT_EQ(narrow.GetDataType(), PWSDatum::kText);
  EXPECT_TRUE(wide.IsUni16Text());
  EXPECT_EQ(wide.GetString(), narrow.GetString());
  EXPECT_EQ(narrow.GetUni16String(), wide.GetUni16String());
  EXPECT_NE(wide, narrow);
  EXPECT_EQ(ThroughXml(wide), wide);
  EXPECT_EQ(ThroughXml(narrow), narrow);
}

TEST(ImportPWSList, TakesASingleValueAsAListOfOneAndMalformedContentAsEmpty)
{
  PWSList list;
  auto single = Parse("<Preference Key='PSOE' Type='UnicodeText'><Value>Cyan</Value></Preference>");
  ASSERT_TRUE(single);
  EXPECT_TRUE(StepKernel::ImportPWSList(*single, list));
  ASSERT_EQ(list.CountItems(), 1);
  EXPECT_EQ(list.GetItem(1)->GetString(), "Cyan");

  const char* malformed[] = {
    "<Preference Key='x' Type='Banana'><Value>1</Value></Preference>",
    "<Preference Key='x'/>",
    "<Preference Key='x' Type='Integer'><Value>12abc</Value></Preference>",
  };
  for (const char* text : malformed) {
    auto element = Parse(text);
    ASSERT_TRUE(element);
    list.AppendItem(PWSDatum(1));
    EXPECT_FALSE(StepKernel::ImportPWSList(*element, list)) << text;
    EXPECT_EQ(list.GetDataType(), PWSDatum::kList);
    EXPECT_EQ(list.CountItems(), 0);
  }

  // Unreadable items are left out; the readable ones keep their order.
  auto mixed = Parse("<Preference Type='List'>"
                     "<Preference Key='1' Type='Integer'><Value>1</Value></Preference>"
                     "<Preference Key='2' Type='Real'><Value>x</Value></Preference>"
                     "<Preference Key='3' Type='Boolean'><Value>True</Value></Preference>"
                     "</Preference>");
  ASSERT_TRUE(mixed);
  EXPECT_TRUE(StepKernel::ImportPWSList(*mixed, list));
  ASSERT_EQ(list.CountItems(), 2);
  EXPECT_EQ(list.GetItem(2)->GetDataType(), PWSDatum::kBoolean);
}

// A record's fields are read in place: a key given twice keeps its first place and takes its
// last readable value, among a few fields and among many (looked up through a table), and a
// field without a key or a readable value is left out.
TEST(PWSDatum, ARecordReadKeepsEachKeysFirstPlaceAndLastReadableValue)
{
  const auto field = [](const std::string& key, const std::string& value) {
    return "<Preference Key='" + key + "' Type='Integer'><Value>" + value + "</Value></Preference>";
  };
  for (const int distinct : {3, 16, 17, 40}) {
    std::string text = "<Preference Type='Record'>";
    PWSRecord expected;
    for (int i = 0; i < distinct; ++i) {
      const std::string key = "K" + std::to_string(100 + i);
      text += field(key, std::to_string(i));
      expected.SetKey(KVFFramework::StringToKeyType(key), PWSDatum(i));
    }
    // The first key again, then the last, a value that cannot be read and one without a key.
    text += field("K100", "1000") + field("K" + std::to_string(99 + distinct), "2000") + field("K100", "x") +
            "<Preference Type='Integer'><Value>5</Value></Preference>" + field("Knew", "3000");
    expected.SetKey(KVFFramework::StringToKeyType("K100"), PWSDatum(1000));
    expected.SetKey(KVFFramework::StringToKeyType("K" + std::to_string(99 + distinct)), PWSDatum(2000));
    expected.SetKey(KVFFramework::StringToKeyType("Knew"), PWSDatum(3000));
    auto element = Parse(text + "</Preference>");
    ASSERT_TRUE(element);
    PWSDatum read;
    ASSERT_TRUE(ReadPWSDatumFromXml(*element, read));
    EXPECT_EQ(read, expected) << distinct << " fields";
    EXPECT_EQ(read.CountRecordKeys(), distinct + 1) << distinct << " fields";
  }
}
