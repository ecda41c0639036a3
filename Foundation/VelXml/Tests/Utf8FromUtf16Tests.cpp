#include "VelXml/Utf8FromUtf16.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Xml::Detail::AppendUtf8;
using Xml::Detail::kUtf8BytesPerUnit;
using Xml::Detail::Utf8Length;
using Xml::Detail::WriteUtf8;
using Xml::Detail::WriteUtf8Plain;

std::string Written(const std::u16string& text, bool bulk)
{
  std::string out(kUtf8BytesPerUnit * text.size() + 1, '\x7F');
  const std::size_t written = bulk ? WriteUtf8(out.data(), text.data(), text.size())
                                   : WriteUtf8Plain(out.data(), text.data(), text.size());
  EXPECT_EQ(out.back(), '\x7F') << "written past the room given";
  out.resize(written);
  return out;
}

// Every way the library writes the units, each of which must give `expected`; `what` names the
// case in a failure.
void ExpectEveryWay(const std::u16string& text, const std::string& expected, const std::string& what)
{
  EXPECT_EQ(Written(text, true), expected) << what;
  EXPECT_EQ(Written(text, false), expected) << what;
  EXPECT_EQ(Utf8Length(text.data(), text.size()), expected.size()) << what;
  std::string appended = "<";
  AppendUtf8(appended, text.data(), text.size());
  EXPECT_EQ(appended, "<" + expected) << what;
  if (text.find(u'\0') == std::u16string::npos) {
    std::string terminated = "<";
    AppendUtf8(terminated, text.c_str());
    EXPECT_EQ(terminated, "<" + expected) << what;
  }
}

// A surrogate that is not half of a pair becomes U+FFFD; everything else is its UTF-8.
TEST(Utf8FromUtf16, WritesEachCharacterAndReplacesLoneSurrogates)
{
  struct Case {
    std::u16string text;
    std::string expected;
  };
  const std::string replacement = "\xEF\xBF\xBD";
  const Case cases[] = {
    {u"", ""},
    {u"a", "a"},
    {u"\u007F", "\x7F"},
    {u"\u0080", "\xC2\x80"},
    {u"\u00E9", "\xC3\xA9"},
    {u"\u07FF", "\xDF\xBF"},
    {u"\u0800", "\xE0\xA0\x80"},
    {u"\u4E2D", "\xE4\xB8\xAD"},
    {u"\uD7FF", "\xED\x9F\xBF"},
    {u"\uE000", "\xEE\x80\x80"},
    {u"\uFFFD", replacement},
    {u"\uFFFF", "\xEF\xBF\xBF"},
    {u"\U00010000", "\xF0\x90\x80\x80"},
    {u"\U0001F3A8", "\xF0\x9F\x8E\xA8"},
    {u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
    {u"\U0001F3A8\U0001D11E", "\xF0\x9F\x8E\xA8\xF0\x9D\x84\x9E"},
    {std::u16string(1, u'\xD83C'), replacement},
    {std::u16string(1, u'\xDFA8'), replacement},
    {std::u16string(u"\xD83C" u"a"), replacement + "a"},
    {std::u16string(u"a" u"\xDFA8"), "a" + replacement},
    {std::u16string(u"\xDFA8\xD83C"), replacement + replacement},
    {std::u16string(u"\xD83C\xD83C\xDFA8"), replacement + "\xF0\x9F\x8E\xA8"},
    {std::u16string(u"\xD83C\xDFA8\xDFA8"), "\xF0\x9F\x8E\xA8" + replacement},
    {std::u16string(u"\xD83C\U0001F3A8"), replacement + "\xF0\x9F\x8E\xA8"},
    {std::u16string(u"ab\0cd", 5), std::string("ab\0cd", 5)},
    {u"Gr\u00FC\u00DF Gott, \u4E16\u754C \U0001F3A8!", "Gr\xC3\xBC\xC3\x9F Gott, \xE4\xB8\x96\xE7\x95\x8C \xF0\x9F\x8E\xA8!"},
  };
  for (const Case& c : cases)
    ExpectEveryWay(c.text, c.expected, "case " + std::to_string(&c - cases));
}

// Runs of ASCII go eight units at a time: a character that is not ASCII, a surrogate pair and
// a lone surrogate at every place in and around those runs, at every alignment of the text,
// read as the plain loop reads them.
TEST(Utf8FromUtf16, BulkCopyAgreesWithThePlainLoopAtEveryPlace)
{
  const std::u16string others[] = {u"\u00E9", u"\u4E2D", u"\U0001F3A8", std::u16string(1, u'\xD83C'),
                                   std::u16string(1, u'\xDFA8'), std::u16string(1, u'\x0080')};
  for (const std::u16string& other : others) {
    for (std::size_t length = 0; length <= 34; ++length) {
      for (std::size_t at = 0; at <= length; ++at) {
        std::u16string text(length, u'a');
        for (std::size_t i = 0; i < length; ++i)
          text[i] = static_cast<char16_t>(u'a' + i % 26);
        text.insert(at, other);
        const std::string what = "length " + std::to_string(length) + " at " + std::to_string(at);
        const std::string expected = Written(text, false);
        for (std::size_t offset = 0; offset < 8; ++offset) {
          // The text, null-terminated, starting `offset` units into the buffer, after units
          // that would stop a run: what stands before the text is never read as part of it.
          std::u16string shifted;
          for (std::size_t i = 0; i < offset; ++i)
            shifted += i % 2 ? u'\0' : u'\u00E9';
          shifted += text;
          const char16_t* start = shifted.c_str() + offset;
          std::string out(kUtf8BytesPerUnit * text.size(), '\0');
          out.resize(WriteUtf8(out.data(), start, text.size()));
          EXPECT_EQ(out, expected) << what << " offset " << offset;
          std::string terminated;
          AppendUtf8(terminated, start);
          EXPECT_EQ(terminated, expected) << what << " offset " << offset;
        }
      }
    }
  }
  // ASCII only, of every length around the runs.
  for (std::size_t length = 0; length <= 40; ++length) {
    std::u16string text;
    std::string expected;
    for (std::size_t i = 0; i < length; ++i) {
      text += static_cast<char16_t>(0x20 + i % 0x5F);
      expected += static_cast<char>(0x20 + i % 0x5F);
    }
    ExpectEveryWay(text, expected, "ASCII of " + std::to_string(length));
  }
}

} // namespace
