#pragma once
// What an XML text's bytes are, told from their first four as the parser tells it (a byte-order
// mark, or how "<?" stands there in UTF-16 or "<" in UCS-4 of either byte order), so that a look
// at the text before the parse reads what the parse will.
#include <cstddef>
#include <string_view>

namespace Xml {

enum class TextEncoding { kUtf8, kUtf16BigEndian, kUtf16LittleEndian, kUcs4BigEndian, kUcs4LittleEndian, kEbcdic };

// The encoding the parser reads `bytes` in when no declaration says otherwise, and the length of
// its byte-order mark (0 when none).
struct DetectedEncoding {
  TextEncoding encoding = TextEncoding::kUtf8;
  std::size_t markLength = 0;
};
DetectedEncoding DetectEncoding(std::string_view bytes);

// The first character after the byte-order mark and white space, as a code unit of the detected
// encoding (a code point; '<' for EBCDIC text, which begins "<?xm" to be told); -1 when nothing
// else is there.
long FirstSignificantCharacter(std::string_view bytes);

// Whether the text, read as FirstSignificantCharacter reads it, begins with `start` (ASCII) at
// its first character after the byte-order mark and white space: "<?xml" in UTF-16 of either
// byte order as in UTF-8.
bool SignificantTextStartsWith(std::string_view bytes, std::string_view start);

} // namespace Xml
