#pragma once
// Replaces a file only when every byte of its new content was written.
#include <string>
#include <string_view>

namespace VelSys {

// Writes `bytes` to a new temporary file in the folder of `path`, flushes it to disk and
// renames it over `path`. On any failure the old file stays as it was, no temporary file is
// left behind, false is answered and `error` (when given) says what failed. The new file keeps
// the old one's permissions, or has the usual ones of a new file, unless `permissions` (a mode
// such as 0600) is given: the temporary file has it before the first byte is written. Temporary
// files of this file that a save cut short (the process died) left behind are removed.
constexpr int kKeepPermissions = -1;
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error = nullptr,
                         int permissions = kKeepPermissions);

} // namespace VelSys
