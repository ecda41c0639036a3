#include "VelSys/Uni16String.h"

#include "VelSys/Uni16CharTables.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace VelSys {

namespace {

constexpr uint32_t kReplacement = 0xFFFD;

// ---- Code points ---------------------------------------------------------------------------

bool IsHighSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The code point at text[i] (i < length); advances i past it. An unpaired surrogate is answered
// as itself.
uint32_t DecodeUtf16(const Uni16Char* text, size_t length, size_t& i)
{
  const uint32_t unit = text[i++];
  if (IsHighSurrogate(unit) && i < length && IsLowSurrogate(text[i])) {
    const uint32_t low = text[i++];
    return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
  }
  return unit;
}

int Utf16Units(uint32_t cp) { return cp >= 0x10000 ? 2 : 1; }

void AppendUtf16(Uni16String& out, uint32_t cp)
{
  if (cp >= 0x10000) {
    cp -= 0x10000;
    out.push_back(static_cast<Uni16Char>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<Uni16Char>(0xDC00 + (cp & 0x3FF)));
  } else {
    out.push_back(static_cast<Uni16Char>(cp));
  }
}

// Decodes one UTF-8 character from [p, end) and advances p. An invalid sequence yields
// U+FFFD for its maximal invalid part (the bytes that could have begun a valid sequence).
uint32_t DecodeUtf8(const unsigned char*& p, const unsigned char* end)
{
  const unsigned char lead = *p++;
  if (lead < 0x80)
    return lead;
  int more;
  uint32_t cp;
  unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    more = 1;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    more = 2;
    cp = lead & 0x0F;
    if (lead == 0xE0)
      low = 0xA0;
    else if (lead == 0xED)
      high = 0x9F; // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    more = 3;
    cp = lead & 0x07;
    if (lead == 0xF0)
      low = 0x90;
    else if (lead == 0xF4)
      high = 0x8F;
  } else {
    return kReplacement;
  }
  for (int k = 0; k < more; ++k) {
    if (p == end)
      return kReplacement;
    const unsigned char byte = *p;
    const unsigned char lo = k == 0 ? low : 0x80;
    const unsigned char hi = k == 0 ? high : 0xBF;
    if (byte < lo || byte > hi)
      return kReplacement; // the offending byte starts the next character
    cp = (cp << 6) | (byte & 0x3F);
    ++p;
  }
  return cp;
}

int EncodeUtf8(uint32_t cp, char* out)
{
  if (cp < 0x80) {
    out[0] = static_cast<char>(cp);
    return 1;
  }
  if (cp < 0x800) {
    out[0] = static_cast<char>(0xC0 | (cp >> 6));
    out[1] = static_cast<char>(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (cp >> 12));
    out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (cp & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (cp >> 18));
  out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (cp & 0x3F));
  return 4;
}

// The UTF-8 encoding of a code point from a 16-bit text: unpaired surrogates become U+FFFD.
uint32_t EncodableCodePoint(uint32_t cp) { return cp >= 0xD800 && cp <= 0xDFFF ? kReplacement : cp; }

size_t SafeLength(const Uni16Char* text) { return text ? static_cast<size_t>(Uni16CharGetLength(text)) : 0; }

// ---- Tables --------------------------------------------------------------------------------

uint32_t Lookup(const Core::Tables::CodePointPair* table, size_t size, uint32_t cp)
{
  const auto* end = table + size;
  const auto* it = std::lower_bound(table, end, cp, [](const Core::Tables::CodePointPair& p, uint32_t v) {
    return p.from < v;
  });
  return it != end && it->from == cp ? it->to : cp;
}

bool IsNonspacingMark(uint32_t cp)
{
  if (cp < 0x300)
    return false;
  using Core::Tables::kNonspacingMarks;
  const auto* end = kNonspacingMarks + Core::Tables::kNonspacingMarksSize;
  const auto* it = std::upper_bound(kNonspacingMarks, end, cp, [](uint32_t v, const Core::Tables::CodePointPair& p) {
    return v < p.from;
  });
  return it != kNonspacingMarks && cp <= (it - 1)->to;
}

uint32_t FoldCase(uint32_t cp)
{
  if (cp < 0x80)
    return cp >= 'A' && cp <= 'Z' ? cp + 32 : cp;
  return Lookup(Core::Tables::kCaseFold, Core::Tables::kCaseFoldSize, cp);
}

uint32_t StripDiacritics(uint32_t cp)
{
  if (cp < 0xC0)
    return cp;
  return Lookup(Core::Tables::kDiacriticBase, Core::Tables::kDiacriticBaseSize, cp);
}

uint32_t Fold(uint32_t cp, uint32_t options)
{
  if (options & kCompareIgnoreDiacritics)
    cp = StripDiacritics(cp);
  if (options & kCompareIgnoreCase)
    cp = FoldCase(cp);
  return cp;
}

// A text as folded code points, each with the index of its first unit; marks are dropped
// when diacritics are ignored.
struct FoldedText {
  std::vector<uint32_t> codePoints;
  std::vector<size_t> starts;
};

constexpr uint32_t kAnyRun = 0xFFFFFFFF;
constexpr uint32_t kAnyOne = 0xFFFFFFFE;

FoldedText FoldText(const Uni16String& text, uint32_t options, bool wildcards = false)
{
  FoldedText folded;
  folded.codePoints.reserve(text.size());
  folded.starts.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const size_t start = i;
    uint32_t cp = DecodeUtf16(text.data(), text.size(), i);
    if ((options & kCompareIgnoreDiacritics) && IsNonspacingMark(cp))
      continue;
    if (wildcards && cp == '*')
      cp = kAnyRun;
    else if (wildcards && cp == '?')
      cp = kAnyOne;
    else
      cp = Fold(cp, options);
    folded.codePoints.push_back(cp);
    folded.starts.push_back(start);
  }
  return folded;
}

// ---- Comparison with options ---------------------------------------------------------------

bool IsAsciiDigit(uint32_t cp) { return cp >= '0' && cp <= '9'; }

struct Element {
  uint32_t value = 0;          // folded code point, or the first digit of a number
  bool isNumber = false;
  const Uni16Char* digits = nullptr; // significant digits (leading zeros dropped)
  size_t digitCount = 0;
};

bool NextElement(const Uni16Char* text, size_t length, size_t& i, uint32_t options, Element& element)
{
  while (i < length) {
    const size_t start = i;
    const uint32_t cp = DecodeUtf16(text, length, i);
    if ((options & kCompareIgnoreDiacritics) && IsNonspacingMark(cp))
      continue;
    if ((options & kCompareNumbersByValue) && IsAsciiDigit(cp)) {
      size_t end = start;
      while (end < length && IsAsciiDigit(text[end]))
        ++end;
      size_t first = start;
      while (first < end && text[first] == u'0')
        ++first;
      element.value = cp;
      element.isNumber = true;
      element.digits = text + first;
      element.digitCount = end - first;
      i = end;
      return true;
    }
    element.value = Fold(cp, options);
    element.isNumber = false;
    return true;
  }
  return false;
}

// Negative, 0 or positive as a orders before, with or after b.
int CompareElements(const Element& a, const Element& b)
{
  if (a.isNumber && b.isNumber) {
    if (a.digitCount != b.digitCount)
      return a.digitCount < b.digitCount ? -1 : 1;
    for (size_t k = 0; k < a.digitCount; ++k)
      if (a.digits[k] != b.digits[k])
        return a.digits[k] < b.digits[k] ? -1 : 1;
    return 0;
  }
  if (a.value != b.value)
    return a.value < b.value ? -1 : 1;
  return 0;
}

int CompareFolded(const Uni16Char* a, size_t lengthA, const Uni16Char* b, size_t lengthB, uint32_t options)
{
  size_t i = 0, j = 0;
  Element ea, eb;
  for (;;) {
    const bool hasA = NextElement(a, lengthA, i, options, ea);
    const bool hasB = NextElement(b, lengthB, j, options, eb);
    if (!hasA || !hasB) {
      if (hasA == hasB)
        return 0;
      return hasA ? -1 : 1; // the shorter text sorts first
    }
    const int order = CompareElements(ea, eb);
    if (order != 0)
      return order < 0 ? 1 : -1;
  }
}

bool WildcardMatch(const std::vector<uint32_t>& text, const std::vector<uint32_t>& pattern)
{
  size_t t = 0, p = 0;
  size_t starP = std::string::npos, starT = 0;
  while (t < text.size()) {
    if (p < pattern.size() && (pattern[p] == kAnyOne || pattern[p] == text[t])) {
      ++t;
      ++p;
    } else if (p < pattern.size() && pattern[p] == kAnyRun) {
      starP = p++;
      starT = t;
    } else if (starP != std::string::npos) {
      p = starP + 1;
      t = ++starT;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == kAnyRun)
    ++p;
  return p == pattern.size();
}

template <class Map>
Uni16String MapCodePoints(const Uni16String& text, Map map)
{
  Uni16String out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size())
    AppendUtf16(out, map(DecodeUtf16(text.data(), text.size(), i)));
  return out;
}

Uni16String Widen(const std::string& ascii) { return Uni16String(ascii.begin(), ascii.end()); }

} // namespace

// ---- Buffer conversions --------------------------------------------------------------------

int UTF8ToUni16Char(const char* text, Uni16Char* buffer, int capacity)
{
  if (!buffer || capacity <= 0)
    return 0;
  int written = 0;
  if (text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const auto* end = p + std::strlen(text);
    while (p < end) {
      const auto* before = p;
      const uint32_t cp = DecodeUtf8(p, end);
      const int units = Utf16Units(cp);
      if (written + units > capacity - 1) {
        p = before;
        break;
      }
      if (units == 2) {
        const uint32_t v = cp - 0x10000;
        buffer[written++] = static_cast<Uni16Char>(0xD800 + (v >> 10));
        buffer[written++] = static_cast<Uni16Char>(0xDC00 + (v & 0x3FF));
      } else {
        buffer[written++] = static_cast<Uni16Char>(cp);
      }
    }
  }
  buffer[written] = 0;
  return written;
}

int PlatformCStringToUni16Char(const char* text, Uni16Char* buffer, int capacity)
{
  return UTF8ToUni16Char(text, buffer, capacity);
}

int Uni16CharToUTF8(const Uni16Char* text, char* buffer, int capacity)
{
  if (!buffer || capacity <= 0)
    return 0;
  int written = 0;
  const size_t length = SafeLength(text);
  size_t i = 0;
  char bytes[4];
  while (i < length) {
    const int count = EncodeUtf8(EncodableCodePoint(DecodeUtf16(text, length, i)), bytes);
    if (written + count > capacity - 1)
      break;
    std::memcpy(buffer + written, bytes, static_cast<size_t>(count));
    written += count;
  }
  buffer[written] = 0;
  return written;
}

int Uni16CharToPlatformCString(const Uni16Char* text, char* buffer, int capacity)
{
  return Uni16CharToUTF8(text, buffer, capacity);
}

// ---- Unit functions ------------------------------------------------------------------------

int Uni16CharGetLength(const Uni16Char* text)
{
  if (!text)
    return 0;
  const Uni16Char* p = text;
  while (*p)
    ++p;
  return static_cast<int>(p - text);
}

Uni16Char* Uni16CharCopy(Uni16Char* destination, const Uni16Char* source)
{
  Uni16Char* out = destination;
  if (source)
    while ((*out++ = *source++) != 0) {
    }
  else
    *out = 0;
  return destination;
}

Uni16Char* Uni16CharCopyBounded(Uni16Char* destination, const Uni16Char* source, int capacity)
{
  if (!destination || capacity <= 0)
    return destination;
  int n = 0;
  if (source) {
    while (n < capacity - 1 && source[n]) {
      destination[n] = source[n];
      ++n;
    }
    // Never leave the first half of a surrogate pair whose second half was cut.
    if (n > 0 && IsHighSurrogate(destination[n - 1]) && IsLowSurrogate(source[n]))
      --n;
  }
  destination[n] = 0;
  return destination;
}

// ---- Comparison, search, wildcards ---------------------------------------------------------

int Uni16CharCompareWithOptions(const Uni16Char* a, const Uni16Char* b, uint32_t options)
{
  return CompareFolded(a, SafeLength(a), b, SafeLength(b), options);
}

int Uni16CharCompareWithOptions(const Uni16String& a, const Uni16String& b, uint32_t options)
{
  return CompareFolded(a.data(), a.size(), b.data(), b.size(), options);
}

int Uni16CharPartialCompare(const Uni16Char* a, const Uni16Char* b, int length, uint32_t options)
{
  if (length <= 0 || a == b)
    return 0;
  static const Uni16Char kEmpty[1] = {0};
  if (!a)
    a = kEmpty;
  if (!b)
    b = kEmpty;
  const uint32_t unitOptions = options & (kCompareIgnoreCase | kCompareIgnoreDiacritics);
  for (int i = 0; i < length; ++i) {
    uint32_t ua = a[i];
    uint32_t ub = b[i];
    if (unitOptions && ua != ub) {
      // Surrogates are compared as they are; a folded unit stays within the BMP here.
      if (!(ua >= 0xD800 && ua <= 0xDFFF)) {
        const uint32_t f = Fold(ua, unitOptions);
        ua = f < 0x10000 ? f : ua;
      }
      if (!(ub >= 0xD800 && ub <= 0xDFFF)) {
        const uint32_t f = Fold(ub, unitOptions);
        ub = f < 0x10000 ? f : ub;
      }
    }
    if (ua != ub)
      return ua < ub ? -1 : 1;
    if (a[i] == 0 && b[i] == 0)
      return 0; // both ended before `length`
    if (a[i] == 0 || b[i] == 0)
      return a[i] == 0 ? -1 : 1;
  }
  return 0;
}

int Uni16CharFindSubStringWithOptions(const Uni16String& text, const Uni16String& what, uint32_t options,
                                      int start)
{
  if (start < 0)
    start = 0;
  if (static_cast<size_t>(start) > text.size())
    return -1;
  options &= kCompareIgnoreCase | kCompareIgnoreDiacritics;
  if (options == 0) {
    const size_t found = text.find(what, static_cast<size_t>(start));
    return found == Uni16String::npos ? -1 : static_cast<int>(found);
  }
  if (what.empty())
    return start;
  const FoldedText haystack = FoldText(text, options);
  const FoldedText needle = FoldText(what, options);
  if (needle.codePoints.empty())
    return start;
  const auto& h = haystack.codePoints;
  const auto& n = needle.codePoints;
  const auto first = std::lower_bound(haystack.starts.begin(), haystack.starts.end(), static_cast<size_t>(start));
  const auto found = std::search(h.begin() + (first - haystack.starts.begin()), h.end(), n.begin(), n.end());
  if (found == h.end())
    return -1;
  return static_cast<int>(haystack.starts[static_cast<size_t>(found - h.begin())]);
}

bool CompareWithWildcards(const Uni16String& text, const Uni16String& pattern, uint32_t options)
{
  options &= kCompareIgnoreCase | kCompareIgnoreDiacritics;
  return WildcardMatch(FoldText(text, options).codePoints, FoldText(pattern, options, true).codePoints);
}

// ---- Case ----------------------------------------------------------------------------------

Uni16String CreateUppercaseString(const Uni16String& text)
{
  return MapCodePoints(text, [](uint32_t cp) {
    if (cp < 0x80)
      return cp >= 'a' && cp <= 'z' ? cp - 32 : cp;
    return Lookup(Core::Tables::kUppercase, Core::Tables::kUppercaseSize, cp);
  });
}

Uni16String CreateLowercaseString(const Uni16String& text)
{
  return MapCodePoints(text, [](uint32_t cp) {
    if (cp < 0x80)
      return cp >= 'A' && cp <= 'Z' ? cp + 32 : cp;
    return Lookup(Core::Tables::kLowercase, Core::Tables::kLowercaseSize, cp);
  });
}

// ---- Numbers -------------------------------------------------------------------------------

Uni16String SInt32ToUni16String(int32_t value) { return Widen(std::to_string(value)); }

Uni16String UInt32ToUni16String(uint32_t value) { return Widen(std::to_string(value)); }

int SInt32ToUni16Char(int32_t value, Uni16Char* buffer, int capacity)
{
  if (!buffer || capacity <= 0)
    return 0;
  const std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) > capacity - 1) {
    buffer[0] = 0; // a cut number would be a wrong number
    return 0;
  }
  std::copy(digits.begin(), digits.end(), buffer);
  buffer[digits.size()] = 0;
  return static_cast<int>(digits.size());
}

bool Uni16CharToSInt32(const Uni16Char* text, int32_t& value)
{
  if (!text)
    return false;
  while (*text && IsUni16WhiteSpace(*text))
    ++text;
  bool negative = false;
  if (*text == u'+' || *text == u'-') {
    negative = *text == u'-';
    ++text;
  }
  if (!IsAsciiDigit(*text))
    return false;
  int64_t magnitude = 0;
  const int64_t limit = negative ? -static_cast<int64_t>(std::numeric_limits<int32_t>::min())
                                 : std::numeric_limits<int32_t>::max();
  for (; IsAsciiDigit(*text); ++text) {
    magnitude = magnitude * 10 + (*text - u'0');
    if (magnitude > limit)
      return false;
  }
  value = static_cast<int32_t>(negative ? -magnitude : magnitude);
  return true;
}

int32_t Uni16CharToSInt32(const Uni16Char* text)
{
  int32_t value = 0;
  return Uni16CharToSInt32(text, value) ? value : 0;
}

int32_t Uni16CharToSInt32(const Uni16String& text) { return Uni16CharToSInt32(text.c_str()); }

// ---- Editing -------------------------------------------------------------------------------

int ReplaceAllSubstrings(Uni16String& text, const Uni16String& what, const Uni16String& with)
{
  if (what.empty())
    return 0;
  int count = 0;
  size_t position = text.find(what);
  if (position == Uni16String::npos)
    return 0;
  Uni16String result;
  size_t copied = 0;
  while (position != Uni16String::npos) {
    result.append(text, copied, position - copied);
    result.append(with);
    copied = position + what.size();
    ++count;
    position = text.find(what, copied);
  }
  result.append(text, copied, Uni16String::npos);
  text.swap(result);
  return count;
}

bool IsUni16WhiteSpace(uint32_t cp)
{
  switch (cp) {
  case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20:
  case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
    return true;
  default:
    return cp >= 0x2000 && cp <= 0x200A;
  }
}

Uni16String Trim(const Uni16String& text)
{
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && IsUni16WhiteSpace(text[begin]))
    ++begin;
  while (end > begin && IsUni16WhiteSpace(text[end - 1]))
    --end;
  return text.substr(begin, end - begin);
}

// ---- String conversions --------------------------------------------------------------------

Uni16String Uni16StringFromUTF8(std::string_view utf8)
{
  Uni16String out;
  out.reserve(utf8.size());
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto* end = p + utf8.size();
  while (p < end)
    AppendUtf16(out, DecodeUtf8(p, end));
  return out;
}

std::string UTF8FromUni16String(const Uni16String& text)
{
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  char bytes[4];
  while (i < text.size()) {
    const int count = EncodeUtf8(EncodableCodePoint(DecodeUtf16(text.data(), text.size(), i)), bytes);
    out.append(bytes, static_cast<size_t>(count));
  }
  return out;
}

Uni16String Uni16StringFromPlatformCString(std::string_view text) { return Uni16StringFromUTF8(text); }

std::string PlatformCStringFromUni16String(const Uni16String& text) { return UTF8FromUni16String(text); }

namespace Core {
std::string CreatePlatformCStringFromUTF8String(const std::string& utf8) { return utf8; }
std::string CreateUTF8StringFromPlatformCString(const std::string& text) { return text; }
Uni16String CreateUni16StringFromUTF8String(const std::string& utf8) { return Uni16StringFromUTF8(utf8); }
} // namespace Core

// ---- 8-bit C strings -----------------------------------------------------------------------

int strcom(const char* a, const char* b) { return std::strcmp(a ? a : "", b ? b : ""); }

int strcomign(const char* a, const char* b)
{
  const auto* pa = reinterpret_cast<const unsigned char*>(a ? a : "");
  const auto* pb = reinterpret_cast<const unsigned char*>(b ? b : "");
  for (;; ++pa, ++pb) {
    const int ca = (*pa >= 'A' && *pa <= 'Z') ? *pa + 32 : *pa;
    const int cb = (*pb >= 'A' && *pb <= 'Z') ? *pb + 32 : *pb;
    if (ca != cb || ca == 0)
      return ca - cb;
  }
}

char* strmovlen(const char* source, char* destination, int room)
{
  if (!destination)
    return destination;
  if (!source || room <= 0) {
    destination[0] = 0;
    return destination;
  }
  size_t n = 0;
  while (n < static_cast<size_t>(room) && source[n])
    ++n;
  // A cut inside a UTF-8 sequence drops the sequence's leading bytes as well.
  while (n > 0 && (static_cast<unsigned char>(source[n]) & 0xC0) == 0x80)
    --n;
  std::memmove(destination, source, n);
  destination[n] = 0;
  return destination;
}

bool match(const char* first, const char* second, bool ignoreCase)
{
  return CompareWithWildcards(Uni16StringFromUTF8(first ? first : ""), Uni16StringFromUTF8(second ? second : ""),
                              ignoreCase ? uint32_t{kCompareIgnoreCase} : uint32_t{0});
}

} // namespace VelSys
