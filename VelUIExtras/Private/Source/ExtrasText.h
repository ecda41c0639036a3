#pragma once
// Text helpers of the extra widgets.
#include "VelSys/Uni16String.h"

namespace VelUI {

// Replaces the first occurrence of `placeholder` (a translation may leave it out).
inline void ReplaceFirstPlaceholder(Uni16String& text, const char* placeholder, const Uni16String& value)
{
  const Uni16String key = VelSys::Uni16StringFromUTF8(placeholder);
  const std::size_t at = text.find(key);
  if (at != Uni16String::npos)
    text.replace(at, key.size(), value);
}

} // namespace VelUI
