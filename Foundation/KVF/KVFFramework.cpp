/*
 * Converts 32-bit key codes to text and back, taking the bytes from the highest to the lowest in
 * both directions so that each function undoes the other.
 */
#include "KVF/KVFFramework.h"

namespace {

bool IsPrintable(unsigned char byte) { return byte >= 0x20 && byte <= 0x7E; }

int HexValue(char c)
{
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

} // namespace

std::string KVFFramework::KeyTypeToString(uint32_t key)
{
  std::string text;
  bool started = false;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const auto byte = static_cast<unsigned char>(key >> shift);
    // 0x4142 skips two zero bytes and gives "AB".
    if (!started && byte == 0)
      continue; // right-aligned short code
    started = true;
    // One unprintable byte discards the characters gathered so far: 0x41420000 stops at its third
    // byte and is written whole in hexadecimal.
    if (!IsPrintable(byte)) {
      static const char kDigits[] = "0123456789abcdef";
      std::string hex = "0x";
      for (int s = 28; s >= 0; s -= 4)
        hex.push_back(kDigits[(key >> s) & 0xF]);
      return hex;
    }
    text.push_back(static_cast<char>(byte));
  }
  return text;
}

uint32_t KVFFramework::StringToKeyType(std::string_view text)
{
  if (text.size() == 10 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    uint32_t key = 0;
    bool valid = true;
    for (size_t i = 2; i < 10 && valid; ++i) {
      const int digit = HexValue(text[i]);
      valid = digit >= 0;
      key = (key << 4) | static_cast<uint32_t>(digit);
    }
    // A bad digit ends the loop, and the ten characters are then packed like other text.
    if (valid)
      return key;
  }
  uint32_t key = 0;
  for (size_t i = 0; i < text.size() && i < 4; ++i)
    key = (key << 8) | static_cast<unsigned char>(text[i]);
  return key;
}
