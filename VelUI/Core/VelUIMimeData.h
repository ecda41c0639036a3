#pragma once
// Data types of copy and paste and of drag and drop. The data objects arrive with the
// clipboard; this form keeps the registered types.
#include <string>
#include <vector>

namespace VelUI {

// In-process pointers: the 8 bytes of a pointer, meaningful only inside the process that made them.
inline constexpr const char* kMimeTypePointer = "application.vnd.vexo.pointer";
// Files: one URL per line, each followed by a line feed.
inline constexpr const char* kMimeTypeUriList = "text/uri-list";
// Text: 16-bit characters in the machine's byte order.
inline constexpr const char* kMimeTypeUnicodeText = "text/plain;charset=ISO-10646-UCS-2";

// Appends the type to the registered list (a type registered twice is listed twice). Main thread.
void RegisterMimeType(const std::string& type);
const std::vector<std::string>& GetMimeTypes();

} // namespace VelUI
