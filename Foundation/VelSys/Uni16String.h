#pragma once
// 16-bit text: UTF-16 code units in a std::basic_string with traits of their own.
#include <cstdint>
#include <string>

namespace VelSys {

using Uni16Char = char16_t;

namespace Core {
struct uni16char_traits : std::char_traits<char16_t> {};
} // namespace Core

} // namespace VelSys

using Uni16Char = VelSys::Uni16Char;
using Uni16String = std::basic_string<Uni16Char, VelSys::Core::uni16char_traits>;

namespace VelSys {

// Option bits of the comparisons, finds and wildcard matches below.
enum CompareOptions : uint32_t {
  kCompareIgnoreCase = 1,
  kCompareIgnoreDiacritics = 2,
  kCompareNumbersByValue = 8,
};

// Buffer conversions. Each writes at most `capacity` units (terminator included), always
// terminates when capacity > 0, and returns the number of units written before the
// terminator; 0 or less means no text.
int UTF8ToUni16Char(const char* text, Uni16Char* buffer, int capacity);
int PlatformCStringToUni16Char(const char* text, Uni16Char* buffer, int capacity);
int Uni16CharToUTF8(const Uni16Char* text, char* buffer, int capacity);
int Uni16CharToPlatformCString(const Uni16Char* text, char* buffer, int capacity);

// Units before the terminator.
int Uni16CharGetLength(const Uni16Char* text);
// Copies a terminated text, terminator included; returns destination.
Uni16Char* Uni16CharCopy(Uni16Char* destination, const Uni16Char* source);
// Copies at most capacity - 1 units and terminates.
Uni16Char* Uni16CharCopyBounded(Uni16Char* destination, const Uni16Char* source, int capacity);

// 1 when a sorts before b, 0 when equal, -1 when after.
int Uni16CharCompareWithOptions(const Uni16Char* a, const Uni16Char* b, uint32_t options);
int Uni16CharCompareWithOptions(const Uni16String& a, const Uni16String& b, uint32_t options);
// The same order, comparing only the first `length` units of each.
int Uni16CharPartialCompare(const Uni16Char* a, const Uni16Char* b, int length, uint32_t options = 0);
// Index of the first occurrence of `what` in `text` at or after `start`, or -1.
int Uni16CharFindSubStringWithOptions(const Uni16String& text, const Uni16String& what, uint32_t options,
                                      int start = 0);
// '*' matches any run, '?' one unit.
bool CompareWithWildcards(const Uni16String& text, const Uni16String& pattern, uint32_t options = 0);

Uni16String CreateUppercaseString(const Uni16String& text);
Uni16String CreateLowercaseString(const Uni16String& text);

// Number texts.
Uni16String SInt32ToUni16String(int32_t value);
int SInt32ToUni16Char(int32_t value, Uni16Char* buffer, int capacity);
Uni16String UInt32ToUni16String(uint32_t value);
// Reads an optionally signed decimal number after leading white space; false when none.
bool Uni16CharToSInt32(const Uni16Char* text, int32_t& value);

// Replaces every occurrence of `what` by `with`; returns the number replaced.
int ReplaceAllSubstrings(Uni16String& text, const Uni16String& what, const Uni16String& with);
// Removes white space at both ends.
Uni16String Trim(const Uni16String& text);

// String conversions.
Uni16String Uni16StringFromUTF8(std::string_view utf8);
std::string UTF8FromUni16String(const Uni16String& text);
// The platform 8-bit encoding is UTF-8 here.
Uni16String Uni16StringFromPlatformCString(std::string_view text);
std::string PlatformCStringFromUni16String(const Uni16String& text);

namespace Core {
std::string CreatePlatformCStringFromUTF8String(const std::string& utf8);
std::string CreateUTF8StringFromPlatformCString(const std::string& text);
Uni16String CreateUni16StringFromUTF8String(const std::string& utf8);
} // namespace Core

// 8-bit C strings.
char* strcop(char* destination, const char* source);
int strcom(const char* a, const char* b);             // 0 when equal
int strcomign(const char* a, const char* b);          // ignoring ASCII case, 0 when equal
char* strmovlen(const char* source, char* destination, int room);
// Name matching: '*' any run, '?' one character.
bool match(const char* first, const char* second, bool ignoreCase);

} // namespace VelSys
