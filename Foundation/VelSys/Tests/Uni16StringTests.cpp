#include "VelSys/Uni16String.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using VelSys::Uni16Char;

Uni16String U(const char16_t* text) { return Uni16String(text); }

std::string Utf8(const Uni16String& text) { return VelSys::UTF8FromUni16String(text); }

// "aé€😀": one, two, three and four UTF-8 bytes; the last is a surrogate pair in 16 bits.
const char kMixedUtf8[] = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
const char16_t kMixed16[] = u"a\u00E9\u20AC\U0001F600";

TEST(Uni16Conversion, RoundTripsUtf8ThroughSixteenBitsWithNonBmpCharacters)
{
  Uni16Char buffer[16];
  const int units = VelSys::UTF8ToUni16Char(kMixedUtf8, buffer, 16);
  ASSERT_EQ(units, 5);
  EXPECT_EQ(Uni16String(buffer), U(kMixed16));
  char bytes[32];
  const int count = VelSys::Uni16CharToUTF8(buffer, bytes, 32);
  EXPECT_EQ(count, 10);
  EXPECT_STREQ(bytes, kMixedUtf8);
  EXPECT_EQ(VelSys::Uni16StringFromUTF8(kMixedUtf8), U(kMixed16));
  EXPECT_EQ(Utf8(U(kMixed16)), kMixedUtf8);
  EXPECT_EQ(VelSys::PlatformCStringFromUni16String(U(kMixed16)), kMixedUtf8);
  EXPECT_EQ(VelSys::Core::CreateUni16StringFromUTF8String(kMixedUtf8), U(kMixed16));
}

TEST(Uni16Conversion, NeverWritesPastTheCapacityNorSplitsACharacter)
{
  struct Case {
    int capacity;
    int expectedUnits;
  };
  // a é € 😀 need 1, 1, 1, 2 units; the pair is left out whole when it does not fit.
  const Case cases[] = {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 3}, {6, 5}, {7, 5}};
  for (const Case& c : cases) {
    std::vector<Uni16Char> buffer(static_cast<size_t>(c.capacity) + 4, u'#');
    EXPECT_EQ(VelSys::UTF8ToUni16Char(kMixedUtf8, buffer.data(), c.capacity), c.expectedUnits) << c.capacity;
    EXPECT_EQ(buffer[static_cast<size_t>(c.expectedUnits)], 0) << c.capacity;
    for (size_t i = static_cast<size_t>(c.capacity); i < buffer.size(); ++i)
      EXPECT_EQ(buffer[i], u'#') << "written past capacity " << c.capacity;
  }
  Uni16Char untouched = u'#';
  EXPECT_EQ(VelSys::UTF8ToUni16Char(kMixedUtf8, &untouched, 0), 0);
  EXPECT_EQ(untouched, u'#');
}

TEST(Uni16Conversion, Utf8OutputNeverWritesPastTheCapacityNorSplitsASequence)
{
  struct Case {
    int capacity;
    int expectedBytes;
  };
  // a é € 😀 need 1, 2, 3, 4 bytes.
  const Case cases[] = {{1, 0}, {2, 1}, {3, 1}, {4, 3}, {6, 3}, {7, 6}, {10, 6}, {11, 10}};
  for (const Case& c : cases) {
    std::vector<char> buffer(static_cast<size_t>(c.capacity) + 4, '#');
    EXPECT_EQ(VelSys::Uni16CharToUTF8(kMixed16, buffer.data(), c.capacity), c.expectedBytes) << c.capacity;
    EXPECT_EQ(buffer[static_cast<size_t>(c.expectedBytes)], 0);
    for (size_t i = static_cast<size_t>(c.capacity); i < buffer.size(); ++i)
      EXPECT_EQ(buffer[i], '#') << "written past capacity " << c.capacity;
  }
}

TEST(Uni16Conversion, ReplacesInvalidUtf8WithTheReplacementCharacter)
{
  struct Case {
    const char* input;
    const char16_t* expected;
  };
  const Case cases[] = {
      {"a\x80z", u"a\uFFFDz"},                 // stray continuation byte
      {"a\xC3z", u"a\uFFFDz"},                 // truncated two-byte sequence
      {"\xE2\x82", u"\uFFFD"},                 // truncated at the end: one replacement
      {"\xC0\xAF", u"\uFFFD\uFFFD"},           // overlong form
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"}, // encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // beyond U+10FFFF
      {"\xFF", u"\uFFFD"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VelSys::Uni16StringFromUTF8(c.input), U(c.expected)) << c.input;
    Uni16Char buffer[16];
    VelSys::UTF8ToUni16Char(c.input, buffer, 16);
    EXPECT_EQ(Uni16String(buffer), U(c.expected)) << c.input;
  }
}

TEST(Uni16Conversion, WritesUnpairedSurrogatesAsTheReplacementCharacter)
{
  const Uni16String lone = {u'a', static_cast<Uni16Char>(0xD83D), u'b', static_cast<Uni16Char>(0xDE00)};
  EXPECT_EQ(Utf8(lone), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
}

TEST(Uni16Conversion, TreatsNullAndEmptyTextAsNoText)
{
  Uni16Char buffer[4] = {u'x', u'x', u'x', u'x'};
  EXPECT_EQ(VelSys::UTF8ToUni16Char(nullptr, buffer, 4), 0);
  EXPECT_EQ(buffer[0], 0);
  char bytes[4] = "xx";
  EXPECT_EQ(VelSys::Uni16CharToPlatformCString(nullptr, bytes, 4), 0);
  EXPECT_EQ(bytes[0], 0);
  EXPECT_EQ(VelSys::PlatformCStringToUni16Char("", buffer, 4), 0);
}

TEST(Uni16Conversion, ArbitraryBytesDecodeToValidTextThatRoundTrips)
{
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<unsigned char>(seed >> 16);
  };
  for (int round = 0; round < 500; ++round) {
    std::string bytes;
    const int length = 1 + round % 23;
    for (int i = 0; i < length; ++i) {
      const unsigned char b = next();
      bytes.push_back(static_cast<char>(b == 0 ? 0x80 : b));
    }
    const Uni16String decoded = VelSys::Uni16StringFromUTF8(bytes);
    const std::string encoded = Utf8(decoded);
    EXPECT_EQ(VelSys::Uni16StringFromUTF8(encoded), decoded); // replacement happens once
    for (int capacity = 0; capacity <= length + 1; ++capacity) {
      std::vector<Uni16Char> units(static_cast<size_t>(capacity) + 1, u'#');
      const int n = VelSys::UTF8ToUni16Char(bytes.c_str(), units.data(), capacity);
      EXPECT_EQ(units[static_cast<size_t>(capacity)], u'#');
      if (capacity > 0) {
        EXPECT_EQ(Uni16String(units.data(), static_cast<size_t>(n)), decoded.substr(0, static_cast<size_t>(n)));
      }
      std::vector<char> out(static_cast<size_t>(capacity) + 1, '#');
      const int m = VelSys::Uni16CharToUTF8(decoded.c_str(), out.data(), capacity);
      EXPECT_EQ(out[static_cast<size_t>(capacity)], '#');
      if (capacity > 0) {
        EXPECT_EQ(std::string(out.data(), static_cast<size_t>(m)), encoded.substr(0, static_cast<size_t>(m)));
      }
    }
  }
}

TEST(Uni16Functions, LengthCopyAndBoundedCopy)
{
  EXPECT_EQ(VelSys::Uni16CharGetLength(u"hello"), 5);
  EXPECT_EQ(VelSys::Uni16CharGetLength(nullptr), 0);
  Uni16Char buffer[8];
  EXPECT_EQ(VelSys::Uni16CharCopy(buffer, u"abc"), buffer);
  EXPECT_EQ(Uni16String(buffer), U(u"abc"));
  VelSys::Uni16CharCopyBounded(buffer, u"abcdefghij", 4);
  EXPECT_EQ(Uni16String(buffer), U(u"abc"));
  VelSys::Uni16CharCopyBounded(buffer, u"ab\U0001F600", 4); // the pair would be cut
  EXPECT_EQ(Uni16String(buffer), U(u"ab"));
}

TEST(Uni16Compare, AnswersOneWhenTheFirstSortsBefore)
{
  EXPECT_EQ(VelSys::Uni16CharCompareWithOptions(u"apple", u"banana", 0), 1);
  EXPECT_EQ(VelSys::Uni16CharCompareWithOptions(u"banana", u"apple", 0), -1);
  EXPECT_EQ(VelSys::Uni16CharCompareWithOptions(u"same", u"same", 0), 0);
  EXPECT_EQ(VelSys::Uni16CharCompareWithOptions(u"ab", u"abc", 0), 1);
  EXPECT_EQ(VelSys::Uni16CharCompareWithOptions(U(u"abc"), U(u"ab"), 0), -1);
  EXPECT_EQ(VelSys::Uni16CharCompareWithOptions(nullptr, u"", 0), 0);
}

TEST(Uni16Compare, OptionsTable)
{
  struct Case {
    const char16_t* a;
    const char16_t* b;
    uint32_t options;
    int expected;
  };
  const Case cases[] = {
      {u"Apple", u"apple", 0, 1}, // 'A' < 'a' by code point
      {u"Apple", u"apple", 1, 0},
      {u"APPLE", u"banana", 1, 1},
      {u"banana", u"APPLE", 1, -1},
      {u"\u00C9cole", u"\u00E9cole", 1, 0},   // É, é
      {u"\u00E9cole", u"ecole", 1, -1},
      {u"\u00E9cole", u"ecole", 2, 0},
      {u"e\u0301cole", u"ecole", 2, 0},        // decomposed accent ignored
      {u"\u00C9COLE", u"ecole", 3, 0},
      {u"\u00C9COLE", u"ecole", 2, 1},         // case still counts with 2 alone
      {u"\u0141\u00F3d\u017A", u"lodz", 3, 0}, // Łódź
      {u"\u03A3\u039F\u03A6\u0399\u0391", u"\u03C3\u03BF\u03C6\u03B9\u03B1", 1, 0}, // Greek
      {u"file9", u"file10", 0, -1},
      {u"file9", u"file10", 8, 1},
      {u"file10", u"file9", 8, -1},
      {u"file007", u"file7", 8, 0},
      {u"a2b10", u"a2b9", 8, -1},
      {u"File9", u"file10", 9, 1},
      {u"Page 12 of 3", u"page 12 of 20", 11, 1},
      {u"x99999999999999999999", u"x100000000000000000000", 8, 1}, // beyond 64 bits
      {u"\U0001F600", u"\uFFFD", 0, -1}, // code point order, not unit order
  };
  for (const Case& c : cases)
    EXPECT_EQ(VelSys::Uni16CharCompareWithOptions(c.a, c.b, c.options), c.expected)
        << Utf8(c.a) << " vs " << Utf8(c.b) << " options " << c.options;
}

TEST(Uni16Compare, SortingWithDigitsByValue)
{
  std::vector<Uni16String> names = {U(u"file10"), U(u"File2"), U(u"file1"), U(u"file9")};
  std::sort(names.begin(), names.end(), [](const Uni16String& a, const Uni16String& b) {
    return VelSys::Uni16CharCompareWithOptions(a, b, 9) == 1;
  });
  EXPECT_EQ(names, (std::vector<Uni16String>{U(u"file1"), U(u"File2"), U(u"file9"), U(u"file10")}));
}

TEST(Uni16PartialCompare, ComparesUnitsLikeTheCharacterTraits)
{
  EXPECT_LT(VelSys::Uni16CharPartialCompare(u"abcX", u"abdA", 4), 0);
  EXPECT_GT(VelSys::Uni16CharPartialCompare(u"abd", u"abc", 3), 0);
  EXPECT_EQ(VelSys::Uni16CharPartialCompare(u"abcX", u"abcY", 3), 0);
  EXPECT_EQ(VelSys::Uni16CharPartialCompare(u"ABC", u"abc", 3, 1), 0);
  EXPECT_LT(VelSys::Uni16CharPartialCompare(u"ABC", u"abc", 3), 0);
  EXPECT_EQ(VelSys::Uni16CharPartialCompare(u"ab", u"ab", 10), 0); // stops where both end
  EXPECT_LT(VelSys::Uni16CharPartialCompare(u"ab", u"abc", 10), 0);
  EXPECT_EQ(VelSys::Uni16CharPartialCompare(u"x", u"y", 0), 0);
  const Uni16String a = u"abc", b = u"abd";
  EXPECT_EQ(VelSys::Uni16CharPartialCompare(a.c_str(), b.c_str(), 3) < 0,
            VelSys::Core::uni16char_traits::compare(a.c_str(), b.c_str(), 3) < 0);
}

TEST(Uni16Find, FindsWithAndWithoutOptions)
{
  struct Case {
    const char16_t* text;
    const char16_t* what;
    uint32_t options;
    int start;
    int expected;
  };
  const Case cases[] = {
      {u"/Volumes/Jobs/a.pdf", u"/Volumes/Jobs", 0, 0, 0},
      {u"Spot PANTONE 185 C", u"PANTONE", 0, 0, 5},
      {u"Spot pantone 185 C", u"PANTONE", 0, 0, -1},
      {u"Spot pantone 185 C", u"PANTONE", 1, 0, 5},
      {u"abcabc", u"abc", 0, 1, 3},
      {u"abcABC", u"abc", 1, 1, 3},
      {u"abc", u"", 0, 2, 2},
      {u"abc", u"", 1, 3, 3},
      {u"abc", u"a", 0, 4, -1},
      {u"\U0001F600Caf\u00E9", u"CAFE", 3, 0, 2}, // index in units, after a pair
      {u"Cafe\u0301 noir", u"caf\u00E9 N", 3, 0, 0},
      {u"x", u"xyz", 1, 0, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(VelSys::Uni16CharFindSubStringWithOptions(c.text, c.what, c.options, c.start), c.expected)
        << Utf8(c.text) << " / " << Utf8(c.what) << " options " << c.options;
}

TEST(Uni16Wildcards, MatchesStarAndQuestionMark)
{
  struct Case {
    const char16_t* text;
    const char16_t* pattern;
    uint32_t options;
    bool expected;
  };
  const Case cases[] = {
      {u"PANTONE 185 C", u"PANTONE*", 0, true},
      {u"pantone 185 c", u"PANTONE*", 0, false},
      {u"pantone 185 c", u"PANTONE*", 1, true},
      {u"Cyan", u"C?an", 0, true},
      {u"Cyan", u"C?n", 0, false},
      {u"", u"*", 0, true},
      {u"", u"", 0, true},
      {u"a", u"", 0, false},
      {u"abc", u"a*b*c", 0, true},
      {u"abcbc", u"a*bc", 0, true},
      {u"abcbd", u"a*bc", 0, false},
      {u"\U0001F600x", u"?x", 0, true}, // a pair is one character
      {u"\u00C9tiquette", u"eti*", 3, true},
      {u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaab", u"*a*a*a*a*a*a*c", 0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(VelSys::CompareWithWildcards(c.text, c.pattern, c.options), c.expected)
        << Utf8(c.text) << " ~ " << Utf8(c.pattern);
}

TEST(Uni16Wildcards, NameMatchTakesThePatternSecond)
{
  EXPECT_TRUE(VelSys::match("Version 2", "Version*", false));
  EXPECT_FALSE(VelSys::match("version 2", "Version*", false));
  EXPECT_TRUE(VelSys::match("version 2", "Version*", true));
  EXPECT_FALSE(VelSys::match("Version*", "Version 2", false));
  EXPECT_TRUE(VelSys::match("\xC3\x89TIQUETTE", "\xC3\xA9tiquette", true)); // ÉTIQUETTE, étiquette
}

TEST(Uni16Case, MapsUpperAndLowerCaseBeyondAscii)
{
  EXPECT_EQ(VelSys::CreateUppercaseString(u"h\u00E9llo \u00DF \u03C9"), U(u"H\u00C9LLO \u00DF \u03A9"));
  EXPECT_EQ(VelSys::CreateLowercaseString(u"PDF \u00C9T\u00C9 \u0416"), U(u"pdf \u00E9t\u00E9 \u0436"));
  EXPECT_EQ(VelSys::CreateLowercaseString(u"\U00010400"), U(u"\U00010428")); // Deseret, outside the BMP
  EXPECT_EQ(VelSys::CreateUppercaseString(u""), U(u""));
}

TEST(Uni16Numbers, WritesAndReadsDecimalIntegers)
{
  EXPECT_EQ(VelSys::SInt32ToUni16String(-2147483647 - 1), U(u"-2147483648"));
  EXPECT_EQ(VelSys::UInt32ToUni16String(4294967295u), U(u"4294967295"));
  Uni16Char buffer[4];
  EXPECT_EQ(VelSys::SInt32ToUni16Char(-12, buffer, 4), 3);
  EXPECT_EQ(Uni16String(buffer), U(u"-12"));
  EXPECT_EQ(VelSys::SInt32ToUni16Char(1234, buffer, 4), 0); // would not fit: no text
  EXPECT_EQ(buffer[0], 0);

  struct Case {
    const char16_t* text;
    bool ok;
    int32_t value;
  };
  const Case cases[] = {
      {u"42", true, 42},   {u"  -17", true, -17}, {u"+5", true, 5},          {u"25%", true, 25},
      {u"", false, 0},     {u"abc", false, 0},    {u"- 3", false, 0},        {u"2147483647", true, 2147483647},
      {u"-2147483648", true, -2147483647 - 1},    {u"2147483648", false, 0}, {u"99999999999999", false, 0},
  };
  for (const Case& c : cases) {
    int32_t value = 777;
    EXPECT_EQ(VelSys::Uni16CharToSInt32(c.text, value), c.ok) << Utf8(c.text);
    EXPECT_EQ(value, c.ok ? c.value : 777) << Utf8(c.text);
    EXPECT_EQ(VelSys::Uni16CharToSInt32(U(c.text)), c.value) << Utf8(c.text);
  }
}

TEST(Uni16Replace, ReplacesEveryOccurrenceLeftToRight)
{
  struct Case {
    const char16_t* text;
    const char16_t* what;
    const char16_t* with;
    const char16_t* expected;
    int count;
  };
  const Case cases[] = {
      {u"About __APPLICATION__", u"__APPLICATION__", u"Pagora", u"About Pagora", 1},
      {u"aaa", u"a", u"aa", u"aaaaaa", 3}, // replaced text is not searched again
      {u"aaaa", u"aa", u"b", u"bb", 2},
      {u"abc", u"x", u"y", u"abc", 0},
      {u"abc", u"", u"y", u"abc", 0},      // empty what: nothing, and no endless loop
      {u"a-b-c", u"-", u"", u"abc", 2},
      {u"", u"a", u"b", u"", 0},
  };
  for (const Case& c : cases) {
    Uni16String text = c.text;
    EXPECT_EQ(VelSys::ReplaceAllSubstrings(text, c.what, c.with), c.count) << Utf8(c.text);
    EXPECT_EQ(text, U(c.expected)) << Utf8(c.text);
  }
}

TEST(Uni16Trim, RemovesWhiteSpaceAtBothEnds)
{
  EXPECT_EQ(VelSys::Trim(u"  \t Name \r\n"), U(u"Name"));
  EXPECT_EQ(VelSys::Trim(u"\u00A0\u3000a b\u2009"), U(u"a b"));
  EXPECT_EQ(VelSys::Trim(u" \n "), U(u""));
  EXPECT_EQ(VelSys::Trim(u""), U(u""));
  EXPECT_EQ(VelSys::Trim(u"inner  space"), U(u"inner  space"));
}

TEST(CStrings, CompareAndBoundedMove)
{
  char buffer[16];
  EXPECT_EQ(VelSys::strcom("abc", "abc"), 0);
  EXPECT_NE(VelSys::strcom("abc", "abd"), 0);
  EXPECT_EQ(VelSys::strcomign("CYAN", "cyan"), 0);
  EXPECT_NE(VelSys::strcomign("Cyan", "Cyans"), 0);
  VelSys::strmovlen("abcdef", buffer, 3);
  EXPECT_STREQ(buffer, "abc");
  VelSys::strmovlen("ab\xE2\x82\xAC", buffer, 4); // the euro sign would be cut
  EXPECT_STREQ(buffer, "ab");
  VelSys::strmovlen("ab", buffer, 10);
  EXPECT_STREQ(buffer, "ab");
  VelSys::strmovlen("ab", buffer, 0);
  EXPECT_STREQ(buffer, "");
}

} // namespace
