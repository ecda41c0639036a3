#pragma once
// 16-bit text: UTF-16 code units in a std::basic_string with traits of their own.
#include <cstdint>
#include <string>
#include <string_view>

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
// terminator; 0 or less means no text. A character that does not fit whole is not written
// (nor anything after it): a surrogate pair or a UTF-8 sequence is never split. Invalid input
// becomes U+FFFD: each maximal invalid part of a UTF-8 sequence, each unpaired surrogate.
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

// 1 when a sorts before b, 0 when equal, -1 when after. Without options texts are ordered by
// code point; with kCompareNumbersByValue a run of ASCII digits compares as one number
// ("file9" before "file10"; "007" equals "7"). A null text counts as empty.
int Uni16CharCompareWithOptions(const Uni16Char* a, const Uni16Char* b, uint32_t options);
int Uni16CharCompareWithOptions(const Uni16String& a, const Uni16String& b, uint32_t options);
// The comparison of the string type's character traits over the first `length` units of each
// (stopping early where both end): negative when a is less, 0 when equal, positive when greater,
// code unit by code unit. Options 1 and 2 fold each unit first; option 8 has no effect here.
int Uni16CharPartialCompare(const Uni16Char* a, const Uni16Char* b, int length, uint32_t options = 0);
// Index of the first occurrence of `what` in `text` at or after `start`, or -1; an empty `what`
// is found at `start`. Options 1 and 2 as for the comparison; option 8 has no effect here.
int Uni16CharFindSubStringWithOptions(const Uni16String& text, const Uni16String& what, uint32_t options,
                                      int start = 0);
// The whole text matches the pattern: '*' matches any run (the empty one too), '?' one
// character (a surrogate pair counts as one). Options 1 and 2 as for the comparison.
bool CompareWithWildcards(const Uni16String& text, const Uni16String& pattern, uint32_t options = 0);

Uni16String CreateUppercaseString(const Uni16String& text);
Uni16String CreateLowercaseString(const Uni16String& text);

// Number texts.
Uni16String SInt32ToUni16String(int32_t value);
int SInt32ToUni16Char(int32_t value, Uni16Char* buffer, int capacity);
Uni16String UInt32ToUni16String(uint32_t value);
// Reads an optionally signed decimal number after leading white space; false, with `value`
// unchanged, when there is none or it lies outside the 32-bit range. Text after the number is
// ignored ("42%" reads 42).
bool Uni16CharToSInt32(const Uni16Char* text, int32_t& value);
// The same, answering the number, or 0 when there is none or it lies outside the range.
int32_t Uni16CharToSInt32(const Uni16Char* text);
int32_t Uni16CharToSInt32(const Uni16String& text);

// Replaces every occurrence of `what` by `with`, left to right, without looking again at
// replaced text; returns the number replaced. An empty `what` replaces nothing.
int ReplaceAllSubstrings(Uni16String& text, const Uni16String& what, const Uni16String& with);
// Removes white space (the ASCII and the Unicode space characters, line and paragraph
// separators) at both ends.
Uni16String Trim(const Uni16String& text);
bool IsUni16WhiteSpace(uint32_t codePoint);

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

// 8-bit C strings (UTF-8). A null source counts as empty.
int strcom(const char* a, const char* b);             // as strcmp: 0 when equal
int strcomign(const char* a, const char* b);          // ignoring ASCII case, 0 when equal
// Copies at most `room` bytes of source (never part of a UTF-8 sequence), then a terminator, so
// the destination needs room + 1 bytes; returns destination.
char* strmovlen(const char* source, char* destination, int room);
// Name matching: the name `first` matches the pattern `second`, in which '*' matches any run
// and '?' one character; ignoreCase folds case as option 1 of the 16-bit comparison does.
bool match(const char* first, const char* second, bool ignoreCase);

} // namespace VelSys
