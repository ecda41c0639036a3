/*
 * Holds the table of known file kinds and tests files and builds file names against it. The table
 * is filled with the built-in types on first use and can then grow through RegisterFileType. The
 * functions that take identifiers look them up with GetFileTypeForIdentifier, which holds the lock
 * for the search alone and hands out a const type to be read without it.
 */
#include "VelSys/FileType.h"
#include "VelSys/FileSpecFunctions.h"
#include "VelSys/FourCharCode.h"

#include <map>
#include <memory>
#include <mutex>

namespace VelSys {

namespace {

// Folds only A to Z, whatever the locale; other bytes, such as those of UTF-8 sequences, must
// match exactly.
bool SameIgnoringCase(const std::string& a, const std::string& b)
{
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const char x = (a[i] >= 'A' && a[i] <= 'Z') ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    const char y = (b[i] >= 'A' && b[i] <= 'Z') ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
    if (x != y)
      return false;
  }
  return true;
}

// Entries are added but never removed or replaced, which is what keeps the pointers handed out
// usable after the mutex is released.
struct Registry {
  std::mutex mutex;
  std::map<uint32_t, std::unique_ptr<FileType>> types;

  Registry()
  {
    const FileType builtIn[] = {
        {FourCC("PACL"), "Action List", {"pal"}},
        {FourCC("TEXT"), "Text", {"txt", "text"}},
        {FourCC("XML "), "XML", {"xml"}},
        {FourCC("PDF "), "PDF", {"pdf"}},
        {FourCC("EPSF"), "EPS", {"eps", "epsf"}},
        {FourCC("TIFF"), "TIFF", {"tif", "tiff"}},
        {FourCC("PNGf"), "PNG", {"png"}},
    };
    for (const FileType& type : builtIn)
      types.emplace(type.GetIdentifier(), std::make_unique<FileType>(type));
  }
};

Registry& GetRegistry()
{
  // Built on the first call, which C++ makes safe between threads, so other static initialisers
  // can use it too.
  static Registry registry;
  return registry;
}

} // namespace

FileType::FileType(uint32_t identifier, std::string description, std::vector<std::string> extensions)
    : mIdentifier(identifier), mDescription(std::move(description))
{
  // Going through AddExtension strips dots and drops duplicates here as well.
  for (const std::string& extension : extensions)
    AddExtension(extension);
}

// Removes one leading dot and keeps the case as given: ".PNG" is stored as "PNG", unless "png" is
// already there. Empty text is ignored.
void FileType::AddExtension(const std::string& utf8Extension)
{
  std::string extension = utf8Extension;
  if (!extension.empty() && extension.front() == '.')
    extension.erase(0, 1);
  if (!extension.empty() && !HasExtension(extension))
    mExtensions.push_back(extension);
}

void FileType::AddExtension(const Uni16String& extension)
{
  AddExtension(UTF8FromUni16String(extension));
}

bool FileType::HasExtension(const std::string& utf8Extension) const
{
  for (const std::string& extension : mExtensions)
    if (SameIgnoringCase(extension, utf8Extension))
      return true;
  return false;
}

bool FileType::HasExtension(const Uni16String& extension) const
{
  return HasExtension(UTF8FromUni16String(extension));
}

std::string FileType::GetDefaultExtension() const
{
  return mExtensions.empty() ? std::string() : mExtensions.front();
}

// The extension is tried first, so the stored type code is read only when that does not match. The
// method argument is ignored.
bool FileType::IsFileSpecOfThisType(const FileSpec& spec, int) const
{
  if (!spec.IsFile())
    return false;
  const std::string extension = spec.GetExtension();
  if (!extension.empty() && HasExtension(extension))
    return true;
  // A type with identifier 0 is recognised by extension alone.
  return mIdentifier != 0 && FileSpecFunctions::GetFileType(spec) == mIdentifier;
}

const FileType* GetFileTypeForIdentifier(uint32_t identifier)
{
  Registry& registry = GetRegistry();
  std::lock_guard lock(registry.mutex);
  const auto found = registry.types.find(identifier);
  return found == registry.types.end() ? nullptr : found->second.get();
}

bool RegisterFileType(const FileType& type)
{
  if (type.GetIdentifier() == 0)
    return false;
  Registry& registry = GetRegistry();
  std::lock_guard lock(registry.mutex);
  // emplace leaves an existing entry untouched and reports false. The table keeps its own copy, so
  // later changes to the caller's object do not reach it.
  return registry.types.emplace(type.GetIdentifier(), std::make_unique<FileType>(type)).second;
}

bool IsFileSpecOfTheseTypes(const FileSpec& spec, const std::vector<uint32_t>& identifiers, int method)
{
  for (const uint32_t identifier : identifiers) {
    const FileType* type = GetFileTypeForIdentifier(identifier);
    // Identifiers that are not registered are skipped, and an empty list gives false.
    if (type && type->IsFileSpecOfThisType(spec, method))
      return true;
  }
  return false;
}

Uni16String createFileName(const Uni16String& name, uint32_t identifier, const Uni16String& prefix,
                           const Uni16String& suffix, bool keepExtension)
{
  const FileType* type = GetFileTypeForIdentifier(identifier);
  const size_t dot = name.rfind(u'.');
  // A dot at the start (".profile") or at the end ("name.") does not begin an extension.
  const bool hasExtension = dot != Uni16String::npos && dot != 0 && dot + 1 < name.size();
  // The extension keeps its spelling: "Plan.PDF" as 'PDF ' with suffix "-1" gives "Plan-1.PDF".
  if (type && hasExtension && type->HasExtension(name.substr(dot + 1)))
    return prefix + name.substr(0, dot) + suffix + name.substr(dot);
  Uni16String stem = name;
  // "photo.png" as 'PDF ' becomes "photo.pdf", or "photo.png.pdf" with keepExtension.
  if (type && hasExtension && !keepExtension)
    stem = name.substr(0, dot);
  Uni16String result = prefix + stem + suffix;
  if (type && type->HasDefaultExtension())
    result += u'.' + Uni16StringFromUTF8(type->GetDefaultExtension());
  return result;
}

} // namespace VelSys
