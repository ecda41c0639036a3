#pragma once
// Short conversions between the 16-bit texts of the server lists and UTF-8 literals.
#include "VelSys/Uni16String.h"

#include <string>

namespace ServerLinkTest {

inline Uni16String U(const std::string& utf8)
{
  return VelSys::Uni16StringFromUTF8(utf8);
}

inline std::string S(const Uni16String& text)
{
  return VelSys::UTF8FromUni16String(text);
}

} // namespace ServerLinkTest
