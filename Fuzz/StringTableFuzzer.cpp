// The string table reader, given the input as a table of the resources folder.
#include "FuzzSupport.h"

#include "VelSys/Localization.h"
#include "VelSys/Uni16String.h"

#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static const std::string path = [] {
    const std::string& folder = Fuzz::ScratchFolder();
    // Before the first look-up: the resources folder is found once.
    ::setenv("VEL_RESOURCES", folder.c_str(), 1);
    ::setenv("LANGUAGE", "en", 1);
    std::filesystem::create_directories(folder + "/Strings");
    return folder + "/Strings/Fuzz.strings";
  }();
  Fuzz::WriteInputFile(path, data, size);
  VelSys::Localization::ReloadTables();

  // Keys as the corpus tables spell them, and some that no table has.
  for (const char* key : {"CYAN", "APPLY_ON", "MULTI", "QUOTED", "EQUALS=KEY", "ACCENT", "TWICE", "", "missing key"}) {
    const Uni16String text = VelSys::Localization::GetString(key, "Fuzz");
    VelSys::UTF8FromUni16String(text);
  }
  return 0;
}
