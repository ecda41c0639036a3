/*
 * Exercises the storing of an activity's parameters as "Preference" children of a step, and the
 * reading back. The usual path fills an EveryTypeActivity, has StepElement turn it into a step,
 * passes that through text with ThroughText, or builds a step from literal XML with Parse, and
 * calls ReadPropertiesFromXML on a fresh activity that still has its defaults. Results are checked
 * on the members, or by writing the activity once more and comparing whole steps. The remaining
 * tests take single parts of this path: pairing stored elements with parameters, list rows and
 * their identities, filtering, and the descriptions of a choice.
 */
#include "StepKernelTestSupport.h"

#include "KVF/KVFFramework.h"
#include "StepKernel/ListItemIdentity.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>

using namespace StepKernelTest;

namespace {

// Looks at direct children only and stops at the first whose "Key" matches, so a second preference
// with the same key is out of its reach. Children without a "Key" are skipped. The result is null
// when nothing matches, so dereference it directly only for a key that is known to have been
// written.
const Xml::Element* PreferenceOf(const Xml::Element& step, const char* key)
{
  for (std::size_t i = 0; i < step.getChildElementCount(); ++i) {
    const Xml::Element* child = step.getChildElement(i);
    if (const Xml::DataHolder* value = child->getAttributeValue("Key"); value && value->toString() == key)
      return child;
  }
  return nullptr;
}

std::string Attribute(const Xml::Element& element, const char* name)
{
  const Xml::DataHolder* value = element.getAttributeValue(name);
  return value ? value->toString() : "<none>";
}

// Changes every value of the activity away from its default.
void SetEveryValue(EveryTypeActivity& activity)
{
  // The lowest 32-bit integer. It is spelled as a subtraction because 2147483648 does not fit a
  // 32-bit int, so the direct literal would be the negation of a wider type.
  activity.mInteger = -2147483647 - 1;
  activity.mDouble = 0.1;
  // Negative zero equals 0.0f under ==, so only a comparison of the bits notices when the sign is
  // lost.
  activity.mFloat = -0.0f;
  activity.mChoice.mSelected = 2;
  activity.mFlag = 0;
  // The client path holds the characters XML has to escape and the server path is empty, so this
  // one row covers both escaping and an empty text.
  PWSRecord pair;
  pair.SetKey(FourCC("Pcli"), PWSDatum("/Volumes/Client <&> \"x\""));
  pair.SetKey(FourCC("Pser"), PWSDatum(""));
  activity.mList.AppendItem(pair);
  activity.mOptional = 7;
  activity.mComposed.mInner = 99;
  // A subnormal number, below the smallest normal double of about 2.2e-308. Rounding in the text
  // form or flushing to zero would change its bits.
  activity.mComposed.mInnerReal = 1e-310;
  activity.mDistance = -72000;
  // The largest finite double needs 17 significant digits. Written with 15 it would be
  // 1.79769313486232e308, which is already beyond the range and could not be read back as this
  // value.
  activity.mRealDistance = std::numeric_limits<double>::max();
  activity.mOtherFlag = 1;
  activity.mTextSize = 2147483647;
  activity.mFile.SetURL(VelSys::FileSpecURL("smb://server/share/Folder%20A/", false));
  // Spaces at both ends, a line break and characters outside ASCII. White space around a number is
  // ignored when reading, but here it is part of the value and has to survive.
  activity.mText.SetString(u"  Gr\u00fcn\n\u4e2d  ");
  activity.mTemplate.SetTemplateName("%job%_%page%.pdf");
  activity.mTemplate.GetFolder().SetURL(VelSys::FileSpecURL("file:///tmp/out/", false));
}

} // namespace

TEST(ConvertParametersToXML, EveryTypeCodeSurvivesWritingAndReadingThroughText)
{
  EveryTypeActivity written;
  SetEveryValue(written);
  auto step = ThroughText(*StepElement(written));
  ASSERT_TRUE(step);

  // Starts with the defaults, and SetEveryValue moved the written values away from them, so a
  // parameter that is skipped on reading fails its case instead of matching by luck.
  EveryTypeActivity read;
  read.ReadPropertiesFromXML(step.get());

  // Predicates instead of expected values let one table cover members of unrelated types. Each
  // label begins with the type code of its parameter; 18 occurs several times because lists,
  // files, texts and templates share it.
  struct Case {
    const char* what;
    std::function<bool(const EveryTypeActivity&)> equal;
  };
  const auto& w = written;
  // Reals are compared as bits, since == would accept 0.0f for the -0.0f that was written. The
  // casts on the list compare the two properties as plain PWSDatum values.
  const Case cases[] = {
    {"0 integer", [&](auto& r) { return r.mInteger == w.mInteger; }},
    {"2 double", [&](auto& r) { return std::bit_cast<uint64_t>(r.mDouble) == std::bit_cast<uint64_t>(w.mDouble); }},
    {"3 float", [&](auto& r) { return std::bit_cast<uint32_t>(r.mFloat) == std::bit_cast<uint32_t>(w.mFloat); }},
    {"9 choice", [&](auto& r) { return r.mChoice.mSelected == 2; }},
    {"14 flag", [&](auto& r) { return r.mFlag == 0; }},
    {"18 list", [&](auto& r) { return static_cast<const PWSDatum&>(r.mList) == static_cast<const PWSDatum&>(w.mList); }},
    {"270 optional", [&](auto& r) { return r.mOptional == 7; }},
    {"274 composed", [&](auto& r) {
       return r.mComposed.mInner == 99 && std::bit_cast<uint64_t>(r.mComposed.mInnerReal) == std::bit_cast<uint64_t>(1e-310);
     }},
    {"4096 distance", [&](auto& r) { return r.mDistance == -72000; }},
    {"4098 real distance", [&](auto& r) { return r.mRealDistance == std::numeric_limits<double>::max(); }},
    {"8206 flag", [&](auto& r) { return r.mOtherFlag == 1; }},
    {"16384 text size", [&](auto& r) { return r.mTextSize == 2147483647; }},
    {"18 file", [&](auto& r) { return r.mFile == w.mFile && r.mFile.GetFullPath() == w.mFile.GetFullPath(); }},
    {"18 16-bit text", [&](auto& r) { return r.mText.GetString() == w.mText.GetString(); }},
    {"18 template", [&](auto& r) {
       return r.mTemplate.GetTemplateName() == "%job%_%page%.pdf" && r.mTemplate.GetFolder() == w.mTemplate.GetFolder();
     }},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(c.equal(read)) << c.what;

  // Written again, the step is the same.
  EXPECT_TRUE(StepElement(read)->equals(*StepElement(written)));
}

TEST(ConvertParametersToXML, WritesOnePreferencePerParameterWithKeyNameAndType)
{
  EveryTypeActivity activity;
  // Only the first parameter gets a localized name and a public state, both for part 0, which
  // stands for the parameter as a whole. The second one is left alone and serves as the
  // counterexample below.
  activity.GetParameters().front().SetLocalizedName("Ganzzahl", 0);
  activity.GetPublicParameterList().SetPublic(FourCC("Int0"), 0, true);
  auto step = StepElement(activity);

  // One child per parameter, in the order of the parameters: child 0 belongs to the front entry.
  // The assertion also guards the dereferences that follow.
  ASSERT_EQ(step->getChildElementCount(), activity.GetParameters().size());
  const Xml::Element& integer = *step->getChildElement(0);
  EXPECT_EQ(integer.getName(), "Preference");
  EXPECT_EQ(Attribute(integer, "Key"), KVFFramework::KeyTypeToString(FourCC("Int0")));
  EXPECT_EQ(Attribute(integer, "Name"), "Integer");
  EXPECT_EQ(Attribute(integer, "LocalizedName"), "Ganzzahl");
  EXPECT_EQ(Attribute(integer, "Type"), "0");
  EXPECT_EQ(Attribute(integer, "Public"), "True");
  EXPECT_EQ(integer.getElement("Value")->getCharData(), "1");

  // What is not set is not written at all: a private parameter has no "Public" attribute rather
  // than "False", and one without a localized name has no empty attribute.
  const Xml::Element& real = *step->getChildElement(1);
  EXPECT_EQ(Attribute(real, "Public"), "<none>");
  EXPECT_EQ(Attribute(real, "LocalizedName"), "<none>");

  // A choice stores the value of the selected entry and adds one "ValueDescription" for each entry
  // it offers. Descriptions are indexed from 0, so index 1 is the second entry, with key 20 and
  // the text "Twenty".
  const Xml::Element& choice = *PreferenceOf(*step, "Pop9");
  EXPECT_EQ(choice.getElement("Value")->getCharData(), "10");
  ASSERT_EQ(choice.getElementCount("ValueDescription"), 3u);
  EXPECT_EQ(Attribute(*choice.getElement("ValueDescription", 1), "Key"), "20");
  EXPECT_EQ(choice.getElement("ValueDescription", 1)->getCharData(), "Twenty");
}

TEST(ReadPropertiesFromXML, PublicOnlyWithTrueInExactlyThatCase)
{
  struct Case {
    const char* attribute;
    bool isPublic;
  };
  // "True" is the spelling the writer uses and the only one the reader takes as public. The last
  // case has no attribute at all and must also stay private.
  const Case cases[] = {{"Public='True'", true}, {"Public='true'", false}, {"Public='TRUE'", false},
                        {"Public='False'", false}, {"Public='1'", false}, {"", false}};
  for (const Case& c : cases) {
    auto step = Parse(std::string("<pws.activity><Preference Key='Int0' Name='Integer' Type='0' ") + c.attribute +
                      "><Value>4</Value></Preference></pws.activity>");
    ASSERT_TRUE(step);
    EveryTypeActivity activity;
    int signals = 0;
    // Connected before the read so that it counts what the read itself announces: one signal when
    // the parameter turns public, none when it stays private.
    activity.GetPublicParameterList().ConnectChangeSignal([&] { ++signals; });
    activity.ReadPropertiesFromXML(step.get());
    EXPECT_EQ(activity.mInteger, 4);
    // The public state can be asked of the activity's list and of the parameter, and both have to
    // give the same answer after a read.
    EXPECT_EQ(activity.GetPublicParameterList().IsPublic(FourCC("Int0"), 0), c.isPublic) << c.attribute;
    EXPECT_EQ(activity.GetParameters().front().IsPublic(0), c.isPublic) << c.attribute;
    EXPECT_EQ(signals, c.isPublic ? 1 : 0);
    // The read changed the value to 4, yet loading stored values does not count as an edit.
    EXPECT_FALSE(activity.IsActivityDirty());
  }
}

TEST(ReadPropertiesFromXML, MalformedContentLeavesTheDefaultAndNeverCrashes)
{
  // Each entry is well-formed XML, so Parse succeeds and the refusal has to come from the reader.
  // Numbers out of range are refused, not clamped: 99999999999 is above 2147483647, and 1e60 is
  // above the float limit of about 3.4e38. Other entries have a type that does not fit the
  // parameter, no key, a choice value that is not offered, or a different element name. A list
  // whose only item is unreadable ends up empty, which is written like the default.
  const char* preferences[] = {
    "<Preference Key='Int0' Type='0'><Value>12abc</Value></Preference>",
    "<Preference Key='Int0' Type='0'><Value>99999999999</Value></Preference>",
    "<Preference Key='Int0' Type='0'><Value></Value></Preference>",
    "<Preference Key='Int0' Type='0'/>",
    "<Preference Key='Int0' Type='Banana'><Value>4</Value></Preference>",
    "<Preference Key='Int0' Type='77'><Value>4</Value></Preference>",
    "<Preference Key='Int0' Type='2'><Value>4</Value></Preference>",
    "<Preference Key='Int0'><Value>4</Value></Preference>",
    "<Preference Type='0'><Value>4</Value></Preference>",
    "<Preference Key='Dbl2' Type='2'><Value>0.5.5</Value></Preference>",
    "<Preference Key='Dbl2' Type='2'><Value>1e999</Value></Preference>",
    "<Preference Key='Flt3' Type='3'><Value>1e60</Value></Preference>",
    "<Preference Key='Pop9' Type='9'><Value>25</Value></Preference>",
    "<Preference Key='Pop9' Type='9'><Value>Twenty</Value></Preference>",
    "<Preference Key='Lst8' Type='0'><Value>1</Value></Preference>",
    "<Preference Key='Lst8' Type='List'><Preference Key='1' Type='Banana'/></Preference>",
    "<Preference Key='Lst8' Type='Record'/>",
    "<Preference Key='Cmp4' Type='274'><Preference Key='Cin1' Type='0'><Value>x</Value></Preference></Preference>",
    "<Preference Key='File' Type='Integer'><Value>3</Value></Preference>",
    "<Preference Key='Text' Type='Integer'><Value>3</Value></Preference>",
    "<Preference Key='Tmpl' Type='Template'><Preference Key='pnam' Type='Integer'><Value>3</Value></Preference>"
    "</Preference>",
    "<Other Key='Int0' Type='0'><Value>4</Value></Other>",
  };
  const EveryTypeActivity defaults;
  // Comparing with a complete default step checks all the parameters, so a bad preference that
  // disturbs a parameter other than the one it names is noticed too.
  const auto defaultStep = StepElement(defaults);
  for (const char* preference : preferences) {
    auto step = Parse(std::string("<pws.activity>") + preference + "</pws.activity>");
    ASSERT_TRUE(step) << preference;
    // A new activity for each entry keeps one case from hiding or causing the failure of another.
    EveryTypeActivity activity;
    activity.ReadPropertiesFromXML(step.get());
    EXPECT_TRUE(StepElement(activity)->equals(*defaultStep)) << preference;
  }
  EveryTypeActivity activity;
  // A null step is allowed and means that there is nothing to read.
  activity.ReadPropertiesFromXML(nullptr);
  EXPECT_TRUE(StepElement(activity)->equals(*defaultStep));
}

TEST(ReadPropertiesFromXML, AcceptsAnotherQualifierOfTheSameKindAndSurroundingWhiteSpace)
{
  // A flag stored as 14 is read into a parameter now declared 270; a distance as a plain integer.
  auto step = Parse("<pws.activity>"
                    "<Preference Key='Opt0' Type='14'><Value> 1 </Value></Preference>"
                    "<Preference Key='Dist' Type='0'><Value>\n5\n</Value></Preference>"
                    "<Preference Key='DDis' Type='2'><Value>inf</Value></Preference>"
                    "</pws.activity>");
  ASSERT_TRUE(step);
  EveryTypeActivity activity;
  activity.ReadPropertiesFromXML(step.get());
  EXPECT_EQ(activity.mOptional, 1);
  EXPECT_EQ(activity.mDistance, 5);
  // The text "inf" is a valid value and gives infinity, whereas 1e999, which merely overflows, is
  // refused and leaves the default.
  EXPECT_TRUE(std::isinf(activity.mRealDistance));
}

TEST(ReadPropertiesFromXML, TheNthRecordOfAKeyReadsTheNthPreferenceOfThatKey)
{
  // Both parameters have the key "Same", so the key alone cannot tell them apart and only their
  // order can. A swap would read 22 and 11; taking the first element twice would read 11 and 11.
  struct TwoOfAKind : StepKernel::Activity {
    TwoOfAKind() : Activity(FourCC("Two "), "Two", 0)
    {
      // The parameter is given the address of the member it stands for. The member initialisers
      // below have already run when the constructor body starts, so both members are 0 by then.
      GetParameters().push_back(new StepKernel::ActivityParameter(0, FourCC("Same"), &first, "First"));
      GetParameters().push_back(new StepKernel::ActivityParameter(0, FourCC("Same"), &second, "Second"));
    }
    void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override {}
    int32_t first = 0;
    int32_t second = 0;
  } written, read;
  written.first = 11;
  written.second = 22;
  // The temporary step lives until the end of this full expression, so the raw pointer stays valid
  // during the call.
  read.ReadPropertiesFromXML(StepElement(written).get());
  EXPECT_EQ(read.first, 11);
  EXPECT_EQ(read.second, 22);
}

// Which stored element each declared parameter reads, and whether it then holds what is stored.
TEST(HoldsStoredValue, TellsAStoredValueTheParameterHoldsFromOneItCouldNotRead)
{
  struct Case {
    const char* stored; // one "Preference" of the every-type kind
    const char* key;    // the parameter it pairs with; "" for none
    StepKernel::StoredValue expected;
  };
  using StepKernel::StoredValue;
  // The outcome depends on the value the parameter ends up with, not on whether the read
  // succeeded. Type 77 is refused, so the integer keeps its default 1; the stored text is also 1,
  // and the result is kHeld. With 12abc the default is kept as well, but it differs from what is
  // stored, hence kOther. Content that cannot be judged this way, such as a list or a text with
  // two "Value" elements, gives kUnknown.
  const Case cases[] = {
    {"<Preference Key='Int0' Type='0'><Value>7</Value></Preference>", "Int0", StoredValue::kHeld},
    {"<Preference Key='Int0' Type='0'><Value> 7 </Value></Preference>", "Int0", StoredValue::kHeld},
    {"<Preference Key='Int0' Type='0'><Value>12abc</Value></Preference>", "Int0", StoredValue::kOther},
    {"<Preference Key='Int0' Type='0'><Value>99999999999</Value></Preference>", "Int0", StoredValue::kOther},
    {"<Preference Key='Int0' Type='2'><Value>7</Value></Preference>", "Int0", StoredValue::kOther},
    {"<Preference Key='Int0' Type='0'><Value>1.0</Value></Preference>", "Int0", StoredValue::kOther},
    {"<Preference Key='Int0' Type='77'><Value>1</Value></Preference>", "Int0", StoredValue::kHeld}, // the default
    {"<Preference Key='Dbl2' Type='2'><Value>0.1</Value></Preference>", "Dbl2", StoredValue::kHeld},
    {"<Preference Key='Dbl2' Type='2'><Value>1e999</Value></Preference>", "Dbl2", StoredValue::kOther},
    {"<Preference Key='Flt3' Type='3'><Value>nan(0x7fc00001)</Value></Preference>", "Flt3", StoredValue::kHeld},
    {"<Preference Key='Flt3' Type='3'><Value>0.1</Value></Preference>", "Flt3", StoredValue::kHeld},
    // Read as the float nearest to it, but written back as another number.
    {"<Preference Key='Flt3' Type='3'><Value>99999999999</Value></Preference>", "Flt3", StoredValue::kOther},
    {"<Preference Key='Pop9' Type='9'><Value>30</Value></Preference>", "Pop9", StoredValue::kHeld},
    {"<Preference Key='Pop9' Type='9'><Value>40</Value></Preference>", "Pop9", StoredValue::kOther},
    {"<Preference Key='Text' Type='UnicodeText'><Value>x</Value></Preference>", "Text", StoredValue::kHeld},
    {"<Preference Key='Text' Type='UnicodeText'><Value>x</Value><Value>x</Value></Preference>", "Text",
     StoredValue::kUnknown},
    {"<Preference Key='Text' Type='Text'><Value>x</Value></Preference>", "Text", StoredValue::kUnknown},
    {"<Preference Key='Lst8' Type='List'/>", "Lst8", StoredValue::kUnknown},
    {"<Preference Key='Zzzz' Type='0'><Value>7</Value></Preference>", "", StoredValue::kUnknown},
    {"<Preference Key='Int0' Type='SubKey' Public='True'/>", "", StoredValue::kUnknown},
  };
  for (const Case& c : cases) {
    auto step = Parse(std::string("<pws.activity>") + c.stored + "</pws.activity>");
    ASSERT_TRUE(step) << c.stored;
    EveryTypeActivity activity;
    activity.ReadPropertiesFromXML(step.get());
    // Done after the read, on the same step. The pairs hold pointers to the activity's parameters
    // and to elements of the step, so both objects must outlive the result.
    const auto matched = StepKernel::MatchStoredParameters(activity.GetParameters(), *step);
    // An empty key marks a stored element that pairs with no parameter, either because its key is
    // unknown or because it is a "SubKey" entry with nothing but a public state. There is no pair
    // to examine then.
    if (!*c.key) {
      EXPECT_TRUE(matched.empty()) << c.stored;
      continue;
    }
    ASSERT_EQ(matched.size(), 1u) << c.stored;
    EXPECT_EQ(matched[0].first->GetKey(), FourCC(c.key)) << c.stored;
    // Compares addresses: the pair refers to the element inside the step, not to a copy.
    EXPECT_EQ(matched[0].second, step->getElement("Preference")) << c.stored;
    EXPECT_EQ(StepKernel::HoldsStoredValue(*matched[0].first, *matched[0].second), c.expected) << c.stored;
  }
}

TEST(ListProperty, WritesTheListFormWithFieldNamesFromTheTable)
{
  StepKernel::ListProperty list(kPairFields);
  for (const char* client : {"/a", "/b"}) {
    PWSRecord pair;
    pair.SetKey(FourCC("Pcli"), PWSDatum(client));
    pair.SetKey(FourCC("Pser"), PWSDatum("/srv"));
    list.AppendItem(pair);
  }
  Xml::Element element("Preference");
  list.SaveToXml(element, nullptr);
  EXPECT_EQ(Attribute(element, "Type"), "List");
  ASSERT_EQ(element.getChildElementCount(), 2u);
  // Rows are keyed by position counted from 1, while getChildElement counts from 0, so child 1 has
  // the key "2".
  const Xml::Element& second = *element.getChildElement(1);
  EXPECT_EQ(Attribute(second, "Key"), "2");
  EXPECT_EQ(Attribute(second, "Type"), "Record");
  ASSERT_EQ(second.getChildElementCount(), 2u);
  // The record supplies only the key "Pcli"; the readable name "ClientFolderName" comes from the
  // table given to the constructor.
  EXPECT_EQ(Attribute(*second.getChildElement(0), "Key"), "Pcli");
  EXPECT_EQ(Attribute(*second.getChildElement(0), "Name"), "ClientFolderName");
  EXPECT_EQ(Attribute(*second.getChildElement(0), "Type"), "Text");
  EXPECT_EQ(second.getChildElement(0)->getElement("Value")->getCharData(), "/b");

  StepKernel::ListProperty empty(kPairFields);
  // Resets the datum through the base class. The property is still written as a "List" afterwards,
  // just without rows.
  empty.PWSDatum::Reinitialise();
  Xml::Element emptyElement("Preference");
  empty.SaveToXml(emptyElement, nullptr);
  EXPECT_EQ(Attribute(emptyElement, "Type"), "List");
  EXPECT_EQ(emptyElement.getChildElementCount(), 0u);

  // Reading replaces the rows.
  StepKernel::ListProperty read(kPairFields);
  // A row that must be gone after the read. If reading appended instead, there would be three rows
  // and the comparison would fail.
  read.AppendItem(PWSDatum(1));
  read.ReadFromXml(*ThroughText(element));
  EXPECT_EQ(static_cast<const PWSDatum&>(read), static_cast<const PWSDatum&>(list));
}

// While a recorder listens, each item read gets an identity noted with its element (nested items
// too), which copies keep and which an item written notes with the element written.
TEST(ListItemRecorder, NotesTheItemsReadAndWrittenWithTheirIdentities)
{
  const std::unique_ptr<Xml::Element> stored = Parse(
    R"(<Preference Key="L" Type="List"><Preference Key="1" Type="Text"><Value>a</Value></Preference>)"
    R"(<Preference Key="2" Type="List"><Preference Key="1" Type="Integer"><Value>1</Value></Preference></Preference>)"
    R"(<Preference Key="3" Type="Unknown"/></Preference>)");
  // Read before any recorder exists, so the items keep the identity 0, which means none.
  PWSDatum unrecorded;
  ASSERT_TRUE(StepKernel::ReadPWSDatumFromXml(*stored, unrecorded));
  EXPECT_EQ(unrecorded.GetListItem(1)->GetItemId(), 0u) << "nothing is noted without a recorder";

  PWSDatum read;
  std::vector<std::pair<uint64_t, const Xml::Element*>> noted;
  {
    // The recorder is not passed to the read; being alive is what makes the read note its items.
    // The notes are copied out before the scope ends, and the elements they point to belong to
    // stored, which lives on.
    StepKernel::ListItemRecorder recorder;
    ASSERT_TRUE(StepKernel::ReadPWSDatumFromXml(*stored, read));
    noted = recorder.GetRead();
  }
  ASSERT_EQ(read.CountListItems(), 2) << "the unreadable item is left out";
  ASSERT_EQ(noted.size(), 3u) << "two items and the nested one";
  // GetListItem counts from 1 and getChildElement from 0, so item 1 was read from child 0 of the
  // stored list.
  const uint64_t first = read.GetListItem(1)->GetItemId();
  const uint64_t second = read.GetListItem(2)->GetItemId();
  const uint64_t nested = read.GetListItem(2)->GetListItem(1)->GetItemId();
  EXPECT_NE(first, 0u);
  EXPECT_NE(first, second);
  const auto elementOf = [&noted](uint64_t id) -> const Xml::Element* {
    for (const auto& [each, element] : noted)
      if (each == id)
        return element;
    return nullptr;
  };
  EXPECT_EQ(elementOf(first), stored->getChildElement(0));
  EXPECT_EQ(elementOf(second), stored->getChildElement(1));
  EXPECT_EQ(elementOf(nested), stored->getChildElement(1)->getChildElement(0));

  // The items reversed, one new and one a copy, which is new too; equality ignores identities.
  PWSList rows;
  rows.AppendItem(*read.GetListItem(2));
  rows.AppendItem(PWSDatum("new"));
  PWSDatum copy = *read.GetListItem(2);
  // Clears the identity of the item and of the items nested in it. Without this the copy would be
  // noted under the same identities as the row it came from.
  copy.ForgetItemIds();
  EXPECT_EQ(copy, *read.GetListItem(2));
  EXPECT_EQ(copy.GetListItem(1)->GetItemId(), 0u) << "a copy's items are new as well";
  rows.AppendItem(copy);
  rows.AppendItem(*read.GetListItem(1));
  Xml::Element written("Preference");
  StepKernel::ListItemRecorder recorder;
  StepKernel::WritePWSDatumToXml(written, rows);
  const auto& each = recorder.GetWritten();
  // Four rows are written, but the text "new" and the copy have identity 0 and are not noted. A
  // nested item is noted before the row that holds it, so the order is nested, second, first. The
  // last of these was appended as the fourth row and is therefore child 3.
  ASSERT_EQ(each.size(), 3u) << "the two items read and the one nested in the first";
  EXPECT_EQ(each[0], std::make_pair(nested, static_cast<const Xml::Element*>(written.getChildElement(0)->getChildElement(0))));
  EXPECT_EQ(each[1], std::make_pair(second, static_cast<const Xml::Element*>(written.getChildElement(0))));
  EXPECT_EQ(each[2], std::make_pair(first, static_cast<const Xml::Element*>(written.getChildElement(3))));
}

TEST(ListProperty, ARecordFieldOfAPropertyPrototypeCarriesItsContent)
{
  // The table keeps a pointer to this prototype, so the prototype has to live at least as long as
  // the table; both are static.
  static const StepKernel::SeparationNameProperty prototype;
  static const VelGen::PreferenceEntry table[] = {
    {-1, 18, &prototype, FourCC("PSOE"), "Name"},
    {0, 5, nullptr, 0, nullptr},
  };
  StepKernel::ListProperty list(table);
  PWSRecord row;
  row.SetKey(FourCC("PSOE"), PWSDatum(Uni16String(u"Cyan")));
  list.AppendItem(row);
  Xml::Element element("Preference");
  list.SaveToXml(element, nullptr);
  // The first step goes to the row, the second to the field inside it.
  const Xml::Element& field = *element.getChildElement(0)->getChildElement(0);
  EXPECT_EQ(Attribute(field, "Name"), "Name");
  // The row stores nothing but a 16-bit text, so the content name can only come from the prototype
  // the table gives for this key.
  EXPECT_EQ(Attribute(field, "Content"), "SeparationName");
}

TEST(ConvertParametersToXML, PartsOfAParameterKeepTheirOwnPublicStatesAndNames)
{
  EveryTypeActivity written;
  auto& publics = written.GetPublicParameterList();
  publics.SetPublic(FourCC("Tmpl"), StepKernel::Template::kNamePart, true);
  // Index 14 has to be the parameter with the key "Tmpl". It follows from the order in which
  // EveryTypeActivity adds its parameters, so a new one inserted earlier shifts it here and below.
  written.GetParameters()[14].SetLocalizedName("Dateiname", StepKernel::Template::kNamePart);
  written.GetParameters()[14].SetLocalizedName("Vorlage", 0);

  EveryTypeActivity read;
  read.ReadPropertiesFromXML(ThroughText(*StepElement(written)).get());
  const StepKernel::ActivityParameter& parameter = read.GetParameters()[14];
  // Only the name part was made public. That must not spread to the folder part or to part 0, and
  // the list must count exactly one public entry.
  EXPECT_TRUE(parameter.IsPublic(StepKernel::Template::kNamePart));
  EXPECT_FALSE(parameter.IsPublic(StepKernel::Template::kFolderPart));
  EXPECT_FALSE(parameter.IsPublic(0));
  EXPECT_EQ(parameter.GetLocalizedName(StepKernel::Template::kNamePart), "Dateiname");
  EXPECT_EQ(parameter.GetLocalizedName(0), "Vorlage");
  EXPECT_TRUE(read.GetPublicParameterList().IsPublic(FourCC("Tmpl"), StepKernel::Template::kNamePart));
  EXPECT_EQ(read.GetPublicParameterList().Count(), 1u);
  EXPECT_EQ(read.mTemplate.GetTemplateName(), "%name%.pdf");
}

TEST(ConvertParametersToXML, AFilterLeavesOutWhatItRefuses)
{
  struct OnlyIntegers : StepKernel::XMLParameterFilter {
    bool IncludeParameter(const StepKernel::ActivityParameter& parameter) const override
    {
      return parameter.GetKind() == StepKernel::ParameterKind::Integer;
    }
  } filter;
  EveryTypeActivity activity;
  Xml::Element step("pws.activity");
  StepKernel::ConvertParametersToXML(activity.GetParameters(), step, &filter);
  // The kind is wider than the type code: six parameters count as integers here, though their
  // codes differ. Adding another parameter of this kind to EveryTypeActivity changes the number.
  EXPECT_EQ(step.getChildElementCount(), 6u);
}

TEST(SavePopupToXML, ReplacesTheValueAndDescriptionsAlreadyWritten)
{
  TestChoice choices({0, 1}, {"Letter", "A4"});
  Xml::Element element("Preference");
  // The element already has a "Value" when the first popup is saved, and the second save finds
  // descriptions too. If saving appended, there would be three values and four descriptions
  // instead of one and two.
  StepKernel::WritePWSDatumToXml(element, PWSDatum(1));
  StepKernel::SavePopupToXML(element, 1, choices);
  StepKernel::SavePopupToXML(element, 1, choices);
  EXPECT_EQ(element.getElementCount("Value"), 1u);
  EXPECT_EQ(element.getElementCount("ValueDescription"), 2u);
  EXPECT_EQ(StepKernel::GetStoredValueText(element), "1");
}
