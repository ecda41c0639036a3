#pragma once
// Replaces a file only when every byte of its new content was written.
#include <string>
#include <string_view>

namespace VelSys {

// Writes `bytes` to a new temporary file in the folder of `path`, flushes it to disk and
// renames it over `path`. On any failure the old file stays as it was, no temporary file is
// left behind, false is answered and `error` (when given) says what failed.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error = nullptr);

} // namespace VelSys
