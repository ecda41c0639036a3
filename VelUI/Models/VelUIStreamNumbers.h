#pragma once
// Number texts through the classic-locale stream formatting, shared by the plain value
// formatters and parsers.
#include "VelSys/Uni16StringStream.h"

namespace VelUI::Detail {

// The number when the whole text, after optional leading white space, is one number of type T
// that the stream extraction reads; false otherwise (trailing blanks included).
template <class T>
bool ReadWholeNumber(const Uni16String& text, T& value)
{
  VelSys::Core::IUni16StringStream stream(text);
  T read{};
  stream >> read;
  if (stream.fail() || !stream.eof())
    return false;
  value = read;
  return true;
}

} // namespace VelUI::Detail
