#pragma once
// Operations on the files that specs name.
#include "VelSys/FileSpec.h"
#include <cstdint>

namespace VelSys {

class FileSpecFunctions {
public:
  // Stores the Mac type code with the file as the extended attribute "user.vel.filetype"
  // (the four characters). File systems without user attributes keep nothing, and false is
  // answered; the file itself is never touched, its extension says its kind there.
  static bool SetFileType(const FileSpec& file, uint32_t code);
  // The stored code, or 0.
  static uint32_t GetFileType(const FileSpec& file);

  // Makes a new empty file; false when it exists already or cannot be made.
  static bool CreateFile(const FileSpec& file);
  // Removes a file, a link (never its target) or an empty folder; with `withContent` a
  // folder goes with everything in it.
  static bool DeleteFile(const FileSpec& file, bool withContent = false);

  // Replaces a link by what it finally points to. A spec that is no link stays and true is
  // answered; a link whose target is missing (or a loop), or `resolve` false on a link,
  // answers false and leaves the file spec.
  static bool ResolveAlias(FileSpec& spec, bool resolve = true);
  static bool IsAlias(const FileSpec& spec) { return spec.IsAlias(); }
};

} // namespace VelSys
