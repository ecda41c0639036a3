#pragma once
// The toolkit's front end to the string tables and localised files of the system library.
// Keys are composed as module/category/KEY from two four-character codes, the category
// always given first: category 'menu', module 'stdm' and "COPY" ask for "stdm/menu/COPY".
#include "VelSys/FileSpec.h"
#include "VelSys/Uni16String.h"
#include <boost/optional/optional_fwd.hpp>
#include <cstddef>
#include <string>

namespace VelUI {

// A string-table description that only the index look-ups take; none of them reads it.
struct VelUIStringTableInfo;

namespace VelUILocalization {

// Size of the buffer in which a key is composed, terminator included.
constexpr std::size_t kKeyBufferSize = 512;

// The key as the string table is asked for it. The ten bytes of the codes and slashes are laid
// down raw and the key text is appended at their first zero byte, so a code holding a zero byte
// cuts the key there (a module of 0 leaves the key text alone). A key text too long for the
// buffer is cut at a character boundary.
std::string ComposeKey(unsigned int category, unsigned int module, const std::string& key);

Uni16String GetString(unsigned int category, unsigned int module, std::string key, const std::string& table,
                      const std::string& extra);
inline Uni16String GetString(unsigned int category, unsigned int module, std::string key, const std::string& table)
{
  return GetString(category, module, std::move(key), table, std::string());
}
inline Uni16String GetString(unsigned int category, unsigned int module, const std::string& key)
{
  return GetString(category, module, key, std::string(), std::string());
}

// Look-ups into a caller's 16-bit buffer of `capacity` units: the text is cut so that it fits
// with its terminator (never inside a surrogate pair). Null texts count as empty. Answer `out`.
Uni16Char* GetLocalizedString(unsigned int category, unsigned int module, const char* key, Uni16Char* out,
                              std::size_t capacity, const char* extra = nullptr);
Uni16Char* GetLocalizedString(unsigned int category, unsigned int module, const char* key, const char* table,
                              Uni16Char* out, std::size_t capacity, const char* extra = nullptr);
template <std::size_t N>
Uni16Char* GetLocalizedString(unsigned int category, unsigned int module, const char* key, Uni16Char (&out)[N],
                              const char* extra = nullptr)
{
  return GetLocalizedString(category, module, key, out, N, extra);
}
template <std::size_t N>
Uni16Char* GetLocalizedString(unsigned int category, unsigned int module, const char* key, const char* table,
                              Uni16Char (&out)[N], const char* extra = nullptr)
{
  return GetLocalizedString(category, module, key, table, out, N, extra);
}

// The index look-ups: whatever the index, each asks for the key text "UNTITLED" under the codes.
Uni16String GetString(unsigned int category, unsigned int module, unsigned int index, const VelUIStringTableInfo* info);
Uni16String GetString(unsigned int category, unsigned int module, unsigned int index, const VelUIStringTableInfo* info,
                      const std::string& table);
Uni16String GetString(unsigned int category, unsigned int module, unsigned int index, const VelUIStringTableInfo* info,
                      const std::string& table, const std::string& extra);
Uni16Char* GetLocalizedString(unsigned int category, unsigned int module, unsigned int index,
                              const VelUIStringTableInfo* info, Uni16Char* out, std::size_t capacity);
Uni16Char* GetLocalizedString(unsigned int category, unsigned int module, unsigned int index,
                              const VelUIStringTableInfo* info, const char* table, Uni16Char* out,
                              std::size_t capacity);

// The file `name` of the localised resources; when that is missing, the file of that name in
// the fallback folder, when one is set and the file exists there; else the invalid result.
VelSys::FileSpec GetFileSpec(const std::string& name, const std::string& table);
// With a value, sets the process-wide fallback folder; without one, clears it. Set it before
// the look-ups that should use it (it is not guarded).
void SetLookupFolder(const boost::optional<VelSys::FileSpec>& folder);
// `out` becomes GetFileSpec(name + extension, table), whether or not the file exists.
void GetLocalizedFileResource(VelSys::FileSpec& out, const char* name, const char* extension, const char* table);

} // namespace VelUILocalization
} // namespace VelUI
