/*
 * Checks the objects that turn a model into text and back: the default convertor, the comparator
 * and filter over string models, the string mime data, the proxies around a convertor or
 * formatter, and the sentences that describe a refused text. The tests that need a model put a
 * persistent string model on the stack, pass it to the object under test and check either the
 * returned text or the text left in the model. A MessageRecorder attached before the edits counts
 * change messages where notification matters. Comparator, filter and refusal cases sit in tables,
 * so a new case is a new row.
 */
#include "ValueModelTestSupport.h"
#include "VelUI/Models/VelUIPersistentModelFormatter.h"
#include "VelUI/Models/VelUIStringConvertor.h"
#include "VelUI/Models/VelUIStringMimeData.h"
#include "VelUI/Models/VelUIStringModel.h"
#include "VelUI/Models/VelUIStringModelStrategies.h"
#include "VelUI/Models/VelUIStringViewProxies.h"

#include <gtest/gtest.h>

using namespace VelUI;
using VelUITest::MessageRecorder;

TEST(VelUIDefaultStringConvertor, ConvertsAStringModelUnchanged)
{
  VelUIPersistentStringModel model(u"abc");
  MessageRecorder recorder(model);
  VelUIDefaultStringConvertor convertor;
  EXPECT_EQ(convertor.GetString(model), u"abc");
  convertor.SetString(model, u"xyz");
  EXPECT_EQ(model.GetString(), u"xyz");
  // The model already holds xyz, so this write must not notify; the single modc counted below
  // comes from the first write.
  convertor.SetString(model, u"xyz");
  EXPECT_EQ(recorder.Count("modc"), 1);
}

TEST(VelUIDefaultStringConvertor, WithoutStrategiesIsEmptyAndReadOnly)
{
  VelUIPersistentStringModel model(u"abc");
  // With null for both strategies a read gives an empty text and a write is dropped, leaving abc
  // in the model.
  VelUIDefaultStringConvertor none(nullptr, nullptr);
  EXPECT_TRUE(none.GetString(model).empty());
  none.SetString(model, u"xyz");
  EXPECT_EQ(model.GetString(), u"abc");

  // Reading needs only the first strategy: the formatter answers its fixed text although the model
  // holds abc.
  VelUIDefaultStringConvertor formatted(new VelUIPersistentModelFormatter(u"fixed"), nullptr);
  EXPECT_EQ(formatted.GetString(model), u"fixed");

  // Overrides GetString alone, so the call below runs the SetString of the base class, which must
  // leave the model as it is.
  class ReadOnly : public VelUIStringConvertor {
  public:
    Uni16String GetString(const VelUIModel&) const override { return u"shown"; }
  };
  ReadOnly readOnly;
  readOnly.SetString(model, u"xyz");
  EXPECT_EQ(model.GetString(), u"abc");
}

TEST(VelUIStringModelComparator, OrdersByCodeUnitsThenLength)
{
  struct Case {
    const char16_t* a;
    const char16_t* b;
    bool less;
  };
  // Comparison goes by the value of the code units, not by alphabet or locale: B is 0x42 and comes
  // before a at 0x61, while 0xE9 comes after z at 0x7A. Where one text is the beginning of the
  // other, the shorter one is less, and equal texts are not less.
  const Case cases[] = {{u"ab", u"abc", true}, {u"abc", u"ab", false}, {u"ab", u"ab", false}, {u"B", u"a", true},
                        {u"a", u"B", false},   {u"", u"a", true},      {u"\u00e9", u"z", false}};
  VelUIStringModelComparator comparator;
  for (const auto& c : cases) {
    VelUIPersistentStringModel a(c.a), b(c.b);
    EXPECT_EQ(comparator.Less(a, b), c.less) << VelSys::UTF8FromUni16String(c.a) << " " << VelSys::UTF8FromUni16String(c.b);
  }
}

TEST(VelUIStringModelFilter, KeepsTextsContainingThePattern)
{
  struct Case {
    const char16_t* pattern;
    const char16_t* text;
    bool accepted;
  };
  // The filter looks for the pattern as one unbroken, case-sensitive run: an is found in Banana
  // but not in AN, and nab fails because its letters never follow each other in that order. An
  // empty pattern accepts even an empty text.
  const Case cases[] = {{u"", u"anything", true}, {u"", u"", true},      {u"an", u"Banana", true},
                        {u"an", u"AN", false},    {u"an", u"a", false},  {u"Banana", u"Banana", true},
                        {u"nab", u"Banana", false}};
  for (const auto& c : cases) {
    VelUIPersistentStringModel model(c.text);
    EXPECT_EQ(VelUIStringModelFilter(c.pattern).Accept(model), c.accepted)
        << VelSys::UTF8FromUni16String(c.pattern) << " in " << VelSys::UTF8FromUni16String(c.text);
  }
}

TEST(VelUIStringMimeData, CarriesTheCodeUnitsInNativeOrder)
{
  VelUIStringMimeData data(u"AB");
  EXPECT_EQ(data.GetFormat(), kMimeTypeUnicodeText);
  // Each code unit takes two bytes, low byte first: A is 0x0041 and becomes 41 00. These bytes,
  // like those given to SetData below, fit a little-endian machine.
  EXPECT_EQ(data.GetData(), (std::vector<unsigned char>{0x41, 0x00, 0x42, 0x00}));

  // Five bytes hold two whole code units; the odd last byte 0x43 does not show up in the text.
  data.SetData({0x41, 0x00, 0x42, 0x00, 0x43});
  EXPECT_EQ(data.GetString(), u"AB");
  data.SetData({0xAC, 0x20});
  EXPECT_EQ(data.GetString(), u"\u20ac");
  data.SetData({});
  EXPECT_TRUE(data.GetString().empty());
  EXPECT_TRUE(data.GetData().empty());

  VelUIStringMimeData empty;
  EXPECT_EQ(empty.GetFormat(), "text/plain;charset=ISO-10646-UCS-2");
  // The explicit length of 3 keeps the null inside the text, where the bare literal would end at
  // a. Three units of two bytes give the six bytes checked next.
  empty.SetString(Uni16String(u"a\0b", 3));
  EXPECT_EQ(empty.GetData().size(), 6u);
}

TEST(VelUIStringViewProxies, ForwardWithoutOwning)
{
  VelUIPersistentStringModel model(u"text");
  VelUIDefaultStringConvertor convertor;
  {
    // Both proxies die at the end of this block while the convertor lives on the stack. A proxy
    // that deleted its target would break the read at the end of the test.
    auto proxy = std::make_unique<StringViewProxies::ConvertorProxy>(convertor);
    proxy->SetString(model, u"edited");
    auto adaptor = std::make_unique<StringViewProxies::FormatterAdaptor>(convertor);
    EXPECT_EQ(adaptor->GetString(model), u"edited");
  }
  VelUIPersistentModelFormatter formatter(u"formatted");
  EXPECT_EQ(std::make_unique<StringViewProxies::FormatterProxy>(formatter)->GetString(model), u"formatted");
  EXPECT_EQ(convertor.GetString(model), u"edited"); // still alive after its proxies died
}

// The proxies pass every operation of the convertor interface on: a field or cell behind one
// refuses and explains as the convertor it stands for.
TEST(VelUIStringConvertorProxy, PassesEveryOperationOn)
{
  class Digits : public VelUIDefaultStringConvertor {
  public:
    // A text passes when no character outside 0 to 9 is found, so 34 passes and 3.5 fails at the
    // dot. An empty text would pass too.
    bool CanSetString(const VelUIModel&, const Uni16String& text) const override
    {
      return text.find_first_not_of(u"0123456789") == Uni16String::npos;
    }
    VelUITextRefusal ExplainRefusal(const VelUIModel&, const Uni16String&) const override
    {
      return {VelUITextRefusal::kNotAWholeNumber, {}};
    }
  };
  VelUIPersistentStringModel model(u"12");
  auto shared = std::make_shared<Digits>();
  VelUISharedStringConvertor owning(shared);
  VelUIStringConvertorProxy plain(*shared);
  // The casts give both list elements the same type, which the braced list needs, and send each
  // call through the convertor interface.
  for (VelUIStringConvertor* proxy : {static_cast<VelUIStringConvertor*>(&owning), static_cast<VelUIStringConvertor*>(&plain)}) {
    EXPECT_EQ(proxy->GetString(model), u"12");
    EXPECT_TRUE(proxy->CanSetString(model, u"34"));
    EXPECT_FALSE(proxy->CanSetString(model, u"3.5"));
    EXPECT_EQ(proxy->ExplainRefusal(model, u"3.5").reason, VelUITextRefusal::kNotAWholeNumber);
    proxy->SetString(model, u"34");
    EXPECT_EQ(model.GetString(), u"34");
    // Puts 12 back so that the second proxy starts from the same text as the first.
    model.SetString(u"12");
  }
  std::weak_ptr<Digits> kept = shared;
  // Gives up the test's own reference. The weak pointer does not count as an owner and plain was
  // built from a mere reference, so the object survives through owning.
  shared.reset();
  EXPECT_FALSE(kept.expired()); // the owning proxy keeps it
}

// What the operator reads of a refusal: the reason, the text, and the limits when told, in the
// unit the field shows, rounded into the range they bound.
TEST(VelUITextRefusal, DescribesTheReasonAndTheLimits)
{
  struct Case {
    // A default-built refusal reads as Not a number. OutOfRange takes the lower limit, the upper
    // limit, whether the lower one is itself excluded, the number of decimals and the unit.
    VelUITextRefusal refusal;
    const char16_t* text;
    const char16_t* said;
  };
  // An empty or blank text wins over the reason, and any other text is quoted with its blanks,
  // hence the two spaces before 1 x. Limits drop trailing zeros, so 100.0 with 2 decimals reads
  // 100. Rounding goes inward: a lower limit of 0.0049 becomes 0.01, because 0 would lie outside
  // the range. Without either limit the parentheses are left out, unit included.
  const Case cases[] = {
    {{}, u"abc", u"Not a number: abc."},
    // An emptied field, or one left with blanks only, has nothing to quote.
    {{}, u"", u"Empty: a number is needed."},
    {{}, u" \t", u"Empty: a number is needed."},
    {{VelUITextRefusal::kNotAWholeNumber, {}}, u"", u"Empty: a number is needed."},
    {{}, u" 1 x", u"Not a number:  1 x."},
    {{VelUITextRefusal::kNotAWholeNumber, {}}, u"2.5", u"Not a whole number: 2.5."},
    {{VelUITextRefusal::kOutOfRange, {}}, u"150", u"Out of range: 150."},
    {OutOfRange({0.0, 100.0, false, 2, "%"}), u"150", u"Out of range: 150 (0 to 100 %)."},
    {OutOfRange({0.1, 70.0, false, 1, "%"}), u"73", u"Out of range: 73 (0.1 to 70 %)."},
    {OutOfRange({0.0, std::nullopt, true, 2, "mm"}), u"0", u"Out of range: 0 (above 0 mm)."},
    {OutOfRange({0.0, std::nullopt, false, 2, "mm"}), u"-1", u"Out of range: -1 (at least 0 mm)."},
    {OutOfRange({std::nullopt, 70.0, false, 2, ""}), u"80", u"Out of range: 80 (at most 70)."},
    // 100 pt in millimetres is 35.2777…: told as 35.27, which is taken, not 35.28, which is not.
    {OutOfRange({0.0, 35.27777777, false, 2, "mm"}), u"36", u"Out of range: 36 (0 to 35.27 mm)."},
    {OutOfRange({0.0049, 1.0, false, 2, ""}), u"0", u"Out of range: 0 (0.01 to 1)."},
    {OutOfRange({std::nullopt, std::nullopt, false, 2, "mm"}), u"1", u"Out of range: 1."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DescribeRefusal(c.text, c.refusal), c.said) << VelSys::UTF8FromUni16String(c.said);
}
