/*
 * Adapts text properties to the toolkit's string model; the UTF-8 variant converts on each read
 * and write, the 16-bit one passes text through.
 */
#include "PanelKitLib/StringPropertyModel.h"
#include "StepKernel/Properties.h"
#include "VelSys/Uni16String.h"
#include <cstring>
#include <vector>

Uni16String StringPropertyModel::GetString() const
{
  const std::string& value = mProperty.GetValue();
  std::vector<Uni16Char> buffer(value.size() + 1, 0);
  const int produced = VelSys::UTF8ToUni16Char(value.c_str(), buffer.data(), static_cast<int>(buffer.size()));
  if (produced <= 0)
    return Uni16String();
  return Uni16String(buffer.data(), static_cast<std::size_t>(produced));
}

void StringPropertyModel::SetString(const Uni16String& text)
{
  // One 16-bit unit needs at most three UTF-8 bytes, and a surrogate pair needs four for its two
  // units, so two units get 7 bytes including the terminator.
  std::vector<char> buffer(text.size() * 3 + 1, 0);
  VelSys::Uni16CharToUTF8(text.c_str(), buffer.data(), static_cast<int>(buffer.size()));
  // Up to the first zero byte.
  mProperty.SetValue(std::string(buffer.data()));
}

Uni16String Uni16StringPropertyModel::GetString() const { return mProperty.GetValue(); }

void Uni16StringPropertyModel::SetString(const Uni16String& text)
{
  // A caller may pass the very reference GetValue returned.
  if (&text == &mProperty.GetValue())
    return;
  mProperty.SetValue(text);
}
