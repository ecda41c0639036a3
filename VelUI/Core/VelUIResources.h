#pragma once
// Resource files by name and prefix: "<prefix>_<name>", or "App_<name>" without a prefix;
// images add ".png". The toolkit's own images use the prefix "VelUI". Files are looked up as
// localised files with no table, fallback folder included.
#include "VelSys/FileSpec.h"
#include <string>

namespace VelUI::VelUIResources {

// The file names looked for. Null texts count as empty.
std::string GetResourceFileName(const char* name, const char* prefix);
std::string GetImageResourceFileName(const char* name, const char* prefix);

// When the file exists, `out` becomes it and the answer is true; otherwise `out` stays untouched.
bool GetResourceSpec(VelSys::FileSpec& out, const char* name, const char* prefix);
bool CheckResourceSpec(const char* name, const char* prefix);
bool GetImageResourceSpec(VelSys::FileSpec& out, const char* name, const char* prefix);
bool CheckImageResourceSpec(const char* name, const char* prefix);

} // namespace VelUI::VelUIResources
