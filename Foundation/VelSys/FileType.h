#pragma once
// Kinds of file, known by an identifier: the Mac four-character type code of the kind where it
// has one ('PACL' for action lists), with the extensions that mark such files here.
#include "VelSys/FileSpec.h"
#include <cstdint>
#include <string>
#include <vector>

namespace VelSys {

class FileType {
public:
  FileType() = default;
  FileType(uint32_t identifier, std::string description, std::vector<std::string> extensions);

  uint32_t GetIdentifier() const { return mIdentifier; }
  const std::string& GetDescription() const { return mDescription; }
  const std::vector<std::string>& GetExtensions() const { return mExtensions; }

  // Extensions are given without the dot and compared without regard to ASCII case; the first
  // one added is the default extension.
  void AddExtension(const std::string& utf8Extension);
  void AddExtension(const Uni16String& extension);
  bool HasExtension(const std::string& utf8Extension) const;
  bool HasExtension(const Uni16String& extension) const;
  bool HasDefaultExtension() const { return !mExtensions.empty(); }
  std::string GetDefaultExtension() const;

  // Method 0, the only one: a file that is not a folder and carries one of the extensions or,
  // when the type has an identifier, the type code stored with the file (SetFileType).
  bool IsFileSpecOfThisType(const FileSpec& spec, int method = 0) const;

private:
  uint32_t mIdentifier = 0;
  std::string mDescription;
  std::vector<std::string> mExtensions;
};

// The registered type of an identifier, or null. The pointer stays valid for the process.
const FileType* GetFileTypeForIdentifier(uint32_t identifier);
// Adds a type; false when its identifier is 0 or taken.
bool RegisterFileType(const FileType& type);
// True when the file spec is of one of the registered types named.
bool IsFileSpecOfTheseTypes(const FileSpec& spec, const std::vector<uint32_t>& identifiers, int method = 0);

// A file name for a kind of file: `name` keeps its extension when the type has it; otherwise
// its extension is dropped (kept when `keepExtension` is set) and the type's default extension
// added. `prefix` and `suffix` go around the stem. Without a known type the name only gets
// the prefix and suffix.
Uni16String createFileName(const Uni16String& name, uint32_t identifier, const Uni16String& prefix,
                           const Uni16String& suffix, bool keepExtension);

} // namespace VelSys
