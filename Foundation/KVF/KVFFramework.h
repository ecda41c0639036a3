#pragma once
// The key-type library: four-character keys as text and back.
//
// Text form of a code (see docs/key-text-form.md):
// - Leading zero bytes are dropped (short codes are packed right-aligned: "AB" is 0x4142,
//   0 is the empty text); the remaining bytes, each printable ASCII (0x20 to 0x7E), are the
//   characters of the text: 'modc' is "modc", 'Dv  ' is "Dv  ".
// - Any other code (a byte outside 0x20..0x7E after the first byte that is not zero) is written
//   as "0x" followed by its eight lower-case hexadecimal digits: ten characters, which no
//   four-character text is.
#include <cstdint>
#include <string>
#include <string_view>

class KVFFramework {
public:
  static std::string KeyTypeToString(uint32_t key);
  // The code of a text in the form above. Texts of one to four characters are packed as they
  // are (a hexadecimal form is read only from exactly ten characters "0x" + eight hexadecimal
  // digits, either case); of a longer text only the first four bytes count.
  static uint32_t StringToKeyType(std::string_view text);
};
