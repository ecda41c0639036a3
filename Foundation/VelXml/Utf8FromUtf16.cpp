#include "VelXml/Utf8FromUtf16.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The address sanitizer would take the reading past a text's null unit in its aligned block for
// a fault (GCC says so by the first name, Clang by the feature).
#if defined(__SANITIZE_ADDRESS__)
#define VEL_XML_READS_ONLY_THE_TEXT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define VEL_XML_READS_ONLY_THE_TEXT 1
#endif
#endif

namespace Xml::Detail {

namespace {

bool IsSurrogate(char32_t c)
{
  return c >= 0xD800 && c <= 0xDFFF;
}

bool IsHighSurrogate(char32_t c)
{
  return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(char32_t c)
{
  return c >= 0xDC00 && c <= 0xDFFF;
}

// Writes the character at text[i], which is not ASCII, and steps past it (two units for a pair).
inline void WriteOther(char*& out, const char16_t* text, std::size_t length, std::size_t& i)
{
  char32_t c = text[i++];
  if (c < 0x800) {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    out += 2;
    return;
  }
  if (IsSurrogate(c)) {
    if (IsHighSurrogate(c) && i < length && IsLowSurrogate(text[i])) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i++] - 0xDC00);
      out[0] = static_cast<char>(0xF0 | (c >> 18));
      out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out[3] = static_cast<char>(0x80 | (c & 0x3F));
      out += 4;
      return;
    }
    c = 0xFFFD;
  }
  out[0] = static_cast<char>(0xE0 | (c >> 12));
  out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[2] = static_cast<char>(0x80 | (c & 0x3F));
  out += 3;
}

// Copies ASCII units from text[i] on, eight at a time while all eight are, then one at a time;
// stops at the first unit that is not ASCII.
inline void CopyAscii(char*& out, const char16_t* text, std::size_t length, std::size_t& i)
{
#if defined(__SSE2__)
  const __m128i high = _mm_set1_epi16(static_cast<short>(0xFF80));
  while (i + 8 <= length) {
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(units, high), _mm_setzero_si128())) != 0xFFFF)
      break;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(units, units));
    out += 8;
    i += 8;
  }
#endif
  while (i < length && text[i] < 0x80)
    *out++ = static_cast<char>(text[i++]);
}

// The number of units before the first that is null or not ASCII.
std::size_t AsciiPrefix(const char16_t* text)
{
#if defined(__SSE2__) && !defined(VEL_XML_READS_ONLY_THE_TEXT)
  // Eight units at a time from the aligned block that holds the first: an aligned block never
  // crosses into another page, so the units read past the null one can be read. (The sanitizer
  // build, which would call that reading past the end, takes the units one by one.)
  if ((reinterpret_cast<std::uintptr_t>(text) & 1) == 0) {
    const auto* block = reinterpret_cast<const __m128i*>(reinterpret_cast<std::uintptr_t>(text) & ~std::uintptr_t{15});
    const auto before = static_cast<unsigned>(reinterpret_cast<const char*>(text) - reinterpret_cast<const char*>(block));
    const __m128i high = _mm_set1_epi16(static_cast<short>(0xFF80));
    const __m128i zero = _mm_setzero_si128();
    unsigned stops = (0xFFFFu << before) & 0xFFFFu; // the bytes of the units from `text` on
    for (;; ++block, stops = 0xFFFF) {
      const __m128i units = _mm_load_si128(block);
      const __m128i ascii = _mm_andnot_si128(_mm_cmpeq_epi16(units, zero), _mm_cmpeq_epi16(_mm_and_si128(units, high), zero));
      stops &= ~static_cast<unsigned>(_mm_movemask_epi8(ascii));
      if (stops != 0)
        return static_cast<std::size_t>(reinterpret_cast<const char*>(block) + std::countr_zero(stops) -
                                        reinterpret_cast<const char*>(text)) / 2;
    }
  }
#endif
  std::size_t ascii = 0;
  while (static_cast<char16_t>(text[ascii] - 1) < 0x7F)
    ++ascii;
  return ascii;
}

} // namespace

std::size_t WriteUtf8(char* out, const char16_t* text, std::size_t length)
{
  char* const start = out;
  std::size_t i = 0;
  while (i < length) {
    if (text[i] < 0x80)
      CopyAscii(out, text, length, i);
    else
      WriteOther(out, text, length, i);
  }
  return static_cast<std::size_t>(out - start);
}

std::size_t WriteUtf8Plain(char* out, const char16_t* text, std::size_t length)
{
  char* const start = out;
  for (std::size_t i = 0; i < length;) {
    if (text[i] < 0x80)
      *out++ = static_cast<char>(text[i++]);
    else
      WriteOther(out, text, length, i);
  }
  return static_cast<std::size_t>(out - start);
}

std::size_t Utf8Length(const char16_t* text, std::size_t length)
{
  std::size_t bytes = length;
  for (std::size_t i = 0; i < length; ++i) {
    const char32_t c = text[i];
    if (c < 0x80)
      continue;
    if (c < 0x800) {
      bytes += 1;
    } else if (IsHighSurrogate(c) && i + 1 < length && IsLowSurrogate(text[i + 1])) {
      bytes += 2; // four for the two units
      ++i;
    } else {
      bytes += 2;
    }
  }
  return bytes;
}

void AppendUtf8(std::string& out, const char16_t* text, std::size_t length)
{
  const std::size_t used = out.size();
  out.resize(used + Utf8Length(text, length));
  WriteUtf8(out.data() + used, text, length);
}

void AppendUtf8(std::string& out, const char16_t* text)
{
  if (!text)
    return;
  // Most names and values are short and ASCII: measured in one pass, copied in bulk.
  const std::size_t ascii = AsciiPrefix(text);
  const std::size_t used = out.size();
  if (text[ascii] == 0) {
    std::size_t i = 0;
    // Short ones through a buffer of the stack: growing the string would clear what it grows into.
    char buffer[64];
    if (ascii <= sizeof buffer) {
      char* at = buffer;
      CopyAscii(at, text, ascii, i);
      out.append(buffer, ascii);
      return;
    }
    out.resize(used + ascii);
    char* at = out.data() + used;
    CopyAscii(at, text, ascii, i);
    return;
  }
  std::size_t length = ascii;
  while (text[length] != 0)
    ++length;
  out.resize(used + ascii + Utf8Length(text + ascii, length - ascii));
  WriteUtf8(out.data() + used, text, length);
}

} // namespace Xml::Detail
