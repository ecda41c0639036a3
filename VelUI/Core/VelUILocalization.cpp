/*
 * Turns pairs of codes and key texts into look-ups in the system library's string tables and
 * localised files. The string look-ups compose one key and pass it on; the buffer forms run the
 * same look-up and then copy the result through one cutting routine, and the index forms forward
 * with a fixed key. File look-ups ask the system library first and turn to the fallback folder,
 * the only state kept here, when that answer is invalid.
 */
#include "VelUI/Core/VelUILocalization.h"
#include "VelSys/Localization.h"
#include <boost/optional.hpp>
#include <cstring>
#include <optional>

namespace VelUI::VelUILocalization {

namespace {

std::optional<VelSys::FileSpec>& LookupFolder()
{
  // Built on first use, so a call made during another file's static initialisation still finds a
  // constructed object.
  static std::optional<VelSys::FileSpec> folder;
  return folder;
}

// Building a std::string from a null pointer is undefined, so null becomes empty here.
std::string Text(const char* text) { return text ? std::string(text) : std::string(); }

bool IsHighSurrogate(Uni16Char unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

Uni16Char* CopyCut(const Uni16String& text, Uni16Char* out, std::size_t capacity)
{
  // With capacity 0 there is no room even for the terminator, and capacity - 1 below would wrap to
  // a huge length.
  if (!out || capacity == 0)
    return out;
  // One unit is kept for the terminator. With capacity 3, the text "a" plus a surrogate pair is
  // first cut to 2 units, then to 1, because the second is the pair's first half.
  std::size_t length = std::min(text.size(), capacity - 1);
  // Half a surrogate pair is no character.
  if (length < text.size() && length > 0 && IsHighSurrogate(text[length - 1]))
    --length;
  std::copy_n(text.data(), length, out);
  out[length] = 0;
  return out;
}

constexpr const char* kIndexKey = "UNTITLED";

} // namespace

std::string ComposeKey(unsigned int category, unsigned int module, const std::string& key)
{
  char buffer[kKeyBufferSize] = {};
  for (int i = 0; i < 4; ++i) {
    // The most significant byte goes first, so a code reads in the buffer as it is written: 'stdm'
    // gives s, t, d, m.
    buffer[i] = static_cast<char>(module >> (24 - 8 * i));
    buffer[5 + i] = static_cast<char>(category >> (24 - 8 * i));
  }
  buffer[4] = '/';
  buffer[9] = '/';
  // The bound of 10 stops the search after the second slash. With module 0 the first byte is zero,
  // so the key text starts at 0 and replaces the prefix.
  const std::size_t start = strnlen(buffer, 10);
  // After a full prefix, 512 - 1 - 10 leaves 501 bytes for the key text and one for the
  // terminator.
  VelSys::strmovlen(key.c_str(), buffer + start, static_cast<int>(kKeyBufferSize - 1 - start));
  return std::string(buffer);
}

Uni16String GetString(unsigned int category, unsigned int module, std::string key, const std::string& table,
                      const std::string& extra)
{
  return VelSys::Localization::GetString(ComposeKey(category, module, key), table, extra);
}

Uni16Char* GetLocalizedString(unsigned int category, unsigned int module, const char* key, Uni16Char* out,
                              std::size_t capacity, const char* extra)
{
  return CopyCut(GetString(category, module, Text(key), std::string(), Text(extra)), out, capacity);
}

Uni16Char* GetLocalizedString(unsigned int category, unsigned int module, const char* key, const char* table,
                              Uni16Char* out, std::size_t capacity, const char* extra)
{
  return CopyCut(GetString(category, module, Text(key), Text(table), Text(extra)), out, capacity);
}

Uni16String GetString(unsigned int category, unsigned int module, unsigned int, const VelUIStringTableInfo*)
{
  return GetString(category, module, kIndexKey, std::string(), std::string());
}

Uni16String GetString(unsigned int category, unsigned int module, unsigned int, const VelUIStringTableInfo*,
                      const std::string& table)
{
  return GetString(category, module, kIndexKey, table, std::string());
}

Uni16String GetString(unsigned int category, unsigned int module, unsigned int, const VelUIStringTableInfo*,
                      const std::string& table, const std::string& extra)
{
  return GetString(category, module, kIndexKey, table, extra);
}

Uni16Char* GetLocalizedString(unsigned int category, unsigned int module, unsigned int, const VelUIStringTableInfo*,
                              Uni16Char* out, std::size_t capacity)
{
  return GetLocalizedString(category, module, kIndexKey, out, capacity);
}

Uni16Char* GetLocalizedString(unsigned int category, unsigned int module, unsigned int, const VelUIStringTableInfo*,
                              const char* table, Uni16Char* out, std::size_t capacity)
{
  return GetLocalizedString(category, module, kIndexKey, table, out, capacity);
}

VelSys::FileSpec GetFileSpec(const std::string& name, const std::string& table)
{
  VelSys::FileSpec spec = VelSys::Localization::GetFileSpec(name, table);
  if (!spec.IsValid() && LookupFolder()) {
    // GetChild refuses absolute names and ".." parts, so the fallback stays inside its folder.
    VelSys::FileSpec fallback = LookupFolder()->GetChild(name);
    if (fallback.IsValid() && fallback.DoesExist())
      return fallback;
  }
  return spec;
}

void SetLookupFolder(const boost::optional<VelSys::FileSpec>& folder)
{
  if (folder)
    LookupFolder() = *folder;
  else
    LookupFolder().reset();
}

void GetLocalizedFileResource(VelSys::FileSpec& out, const char* name, const char* extension, const char* table)
{
  // The two texts are joined as they are, so the extension must bring its own dot.
  out = GetFileSpec(Text(name) + Text(extension), Text(table));
}

} // namespace VelUI::VelUILocalization
