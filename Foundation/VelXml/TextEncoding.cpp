/*
 * Tells from a text's leading bytes how the XML parser will read it, and answers questions about
 * its first characters without converting the text. DetectEncoding asks Xerces for the encoding
 * family and adds the length of the byte-order mark. FirstSignificantCharacter and
 * SignificantTextStartsWith both start from that result, step over the mark and then, except in
 * EBCDIC, over white space one code unit at a time. Nothing is kept between calls.
 */
#include "VelXml/TextEncoding.h"

#include <xercesc/framework/XMLRecognizer.hpp>

namespace Xml {

namespace {

using Recognizer = xercesc::XMLRecognizer;

// Bytes of one code unit in `encoding` (EBCDIC and UTF-8 are read a byte at a time here).
std::size_t UnitSize(TextEncoding encoding)
{
  switch (encoding) {
  case TextEncoding::kUtf16BigEndian:
  case TextEncoding::kUtf16LittleEndian: return 2;
  case TextEncoding::kUcs4BigEndian:
  case TextEncoding::kUcs4LittleEndian: return 4;
  case TextEncoding::kUtf8:
  case TextEncoding::kEbcdic: return 1;
  }
  return 1;
}

// Nothing is checked here: the caller makes sure that at + UnitSize(encoding) stays within the
// bytes. In little-endian UTF-16 the bytes 3C 00 give 0x00 << 8 | 0x3C, which is '<'.
unsigned long UnitAt(std::string_view bytes, std::size_t at, TextEncoding encoding)
{
  // Through unsigned char first: where char is signed, 0xFE would otherwise widen to a value with
  // all its high bits set.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned long>(static_cast<unsigned char>(bytes[at + i])); };
  switch (encoding) {
  case TextEncoding::kUtf16BigEndian: return byte(0) << 8 | byte(1);
  case TextEncoding::kUtf16LittleEndian: return byte(1) << 8 | byte(0);
  case TextEncoding::kUcs4BigEndian: return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
  case TextEncoding::kUcs4LittleEndian: return byte(3) << 24 | byte(2) << 16 | byte(1) << 8 | byte(0);
  case TextEncoding::kUtf8:
  case TextEncoding::kEbcdic: return byte(0);
  }
  return byte(0);
}

bool IsWhiteSpace(unsigned long unit) { return unit == ' ' || unit == '\t' || unit == '\r' || unit == '\n'; }

// An ASCII character as EBCDIC (code page 37) writes it: the blank, "<", "?", "=", quotes,
// digits, "." and letters; 0 for any other.
unsigned long Ebcdic(char c)
{
  // EBCDIC letters lie in three runs with gaps between them, so each run has its own base: 'm' is
  // 0x91 + 3 = 0x94.
  const unsigned char a = static_cast<unsigned char>(c);
  if (a >= 'a' && a <= 'i')
    return 0x81 + (a - 'a');
  if (a >= 'j' && a <= 'r')
    return 0x91 + (a - 'j');
  if (a >= 's' && a <= 'z')
    return 0xA2 + (a - 's');
  if (a >= 'A' && a <= 'I')
    return 0xC1 + (a - 'A');
  if (a >= 'J' && a <= 'R')
    return 0xD1 + (a - 'J');
  if (a >= 'S' && a <= 'Z')
    return 0xE2 + (a - 'S');
  if (a >= '0' && a <= '9')
    return 0xF0 + (a - '0');
  switch (a) {
  case ' ': return 0x40;
  case '<': return 0x4C;
  case '?': return 0x6F;
  case '=': return 0x7E;
  case '"': return 0x7F;
  case '\'': return 0x7D;
  case '.': return 0x4B;
  // 0 never matches: SignificantTextStartsWith refuses a zero unit, even where the text itself
  // holds one.
  default: return 0;
  }
}

} // namespace

DetectedEncoding DetectEncoding(std::string_view bytes)
{
  const auto starts = [bytes](std::string_view mark) { return bytes.starts_with(mark); };
  switch (Recognizer::basicEncodingProbe(reinterpret_cast<const XMLByte*>(bytes.data()), bytes.size())) {
  // UTF-16 can also be told by "<?" alone, so the mark is counted only when it is there.
  case Recognizer::UTF_16B: return {TextEncoding::kUtf16BigEndian, starts("\xFE\xFF") ? 2u : 0u};
  case Recognizer::UTF_16L: return {TextEncoding::kUtf16LittleEndian, starts("\xFF\xFE") ? 2u : 0u};
  case Recognizer::UCS_4B: return {TextEncoding::kUcs4BigEndian, 0};
  case Recognizer::UCS_4L: return {TextEncoding::kUcs4LittleEndian, 0};
  case Recognizer::EBCDIC: return {TextEncoding::kEbcdic, 0};
  // Every other answer of the probe is read as UTF-8.
  default: return {TextEncoding::kUtf8, starts("\xEF\xBB\xBF") ? 3u : 0u};
  }
}

long FirstSignificantCharacter(std::string_view bytes)
{
  const DetectedEncoding detected = DetectEncoding(bytes);
  if (detected.encoding == TextEncoding::kEbcdic)
    return '<';
  const std::size_t size = UnitSize(detected.encoding);
  // Half a unit at the end is not read: FF FE 20 00 3C holds one blank after the mark and then a
  // lone byte, so the answer is -1.
  for (std::size_t at = detected.markLength; at + size <= bytes.size(); at += size) {
    const unsigned long unit = UnitAt(bytes, at, detected.encoding);
    if (!IsWhiteSpace(unit))
      return static_cast<long>(unit);
  }
  return -1;
}

bool SignificantTextStartsWith(std::string_view bytes, std::string_view start)
{
  const DetectedEncoding detected = DetectEncoding(bytes);
  // EBCDIC has no byte-order mark and is told by "<?xm" at its very start.
  const bool ebcdic = detected.encoding == TextEncoding::kEbcdic;
  const std::size_t size = UnitSize(detected.encoding);
  std::size_t at = detected.markLength;
  // IsWhiteSpace knows the ASCII values only, so EBCDIC text is compared from its first byte.
  while (!ebcdic && at + size <= bytes.size() && IsWhiteSpace(UnitAt(bytes, at, detected.encoding)))
    at += size;
  for (const char c : start) {
    // A text that ends inside `start` does not match, while an empty `start` matches any text.
    if (at + size > bytes.size())
      return false;
    const unsigned long unit = UnitAt(bytes, at, detected.encoding);
    if (unit != (ebcdic ? Ebcdic(c) : static_cast<unsigned char>(c)) || unit == 0)
      return false;
    at += size;
  }
  return true;
}

} // namespace Xml
