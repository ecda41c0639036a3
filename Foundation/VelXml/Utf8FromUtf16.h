#pragma once
// Inside the library: the parser's UTF-16 written as UTF-8.
#include <cstddef>
#include <string>

namespace Xml::Detail {

// The most bytes one UTF-16 unit takes in UTF-8 (a surrogate pair takes four for its two).
constexpr std::size_t kUtf8BytesPerUnit = 3;

// Writes the `length` units at `text` as UTF-8 at `out`, which has room for kUtf8BytesPerUnit
// bytes a unit, and answers the bytes written. A surrogate that is not half of a pair (the
// parser never gives one, but a text cut into pieces can end in half a pair) becomes U+FFFD.
// Runs of ASCII go eight units at a time.
std::size_t WriteUtf8(char* out, const char16_t* text, std::size_t length);
// The same a unit at a time: what the bulk copy must agree with.
std::size_t WriteUtf8Plain(char* out, const char16_t* text, std::size_t length);

// The bytes WriteUtf8 writes for those units.
std::size_t Utf8Length(const char16_t* text, std::size_t length);

// Appends the units, or those up to a null unit, to `out` exactly: no room is left over.
void AppendUtf8(std::string& out, const char16_t* text, std::size_t length);
void AppendUtf8(std::string& out, const char16_t* text);

} // namespace Xml::Detail
