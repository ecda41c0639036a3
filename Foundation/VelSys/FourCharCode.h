#pragma once
#include <cstdint>
#include <string_view>

namespace VelSys {

// A four-character code packed with its first character in the most significant byte of
// the characters present: FourCC("modc") == 'modc', FourCC("AB") == 0x4142.
constexpr uint32_t FourCC(std::string_view text) noexcept
{
  uint32_t code = 0;
  for (size_t i = 0; i < text.size() && i < 4; ++i) {
    if (text[i] == '\0')
      break;
    code = (code << 8) | static_cast<unsigned char>(text[i]);
  }
  return code;
}

} // namespace VelSys
