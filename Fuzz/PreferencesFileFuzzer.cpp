// The preferences file reader, given the input as the user's settings file.
#include "FuzzSupport.h"

#include "VelSys/FileSpecURL.h"
#include "VelSys/Preferences.h"

#include <filesystem>

namespace {

// Reads every value and group, as the program's users of the settings would.
void Visit(const VelSys::PreferencesGroup& group, int depth)
{
  FUZZ_CHECK(depth < 10000);
  for (const std::string& key : group.GetKeys()) {
    group.GetValueType(key);
    group.GetInteger(key);
    group.GetInteger64(key);
    group.GetBoolean(key);
    group.GetDouble(key);
    group.GetString(key);
    group.GetUni16String(key);
    group.GetData(key);
    group.GetURL(key);
  }
  for (const std::string& name : group.GetSubGroupNames())
    Visit(*group.GetSubGroup(name), depth + 1);
  for (int number : group.GetSubGroupNumbers())
    Visit(*group.GetSubGroup(number), depth + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static const std::string path = [] {
    const std::string& folder = Fuzz::ScratchFolder();
    ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    std::filesystem::create_directories(folder + "/fuzz");
    return folder + "/fuzz/Preferences.conf";
  }();
  Fuzz::WriteInputFile(path, data, size);

  VelSys::Preferences::SetStandardUserSettingsHandler("fuzz");
  FUZZ_CHECK(VelSys::Preferences::GetUserSettingsFilePath() == path);
  VelSys::PreferencesGroupRef base = VelSys::Preferences::GetUserSettingsBaseGroup();
  FUZZ_CHECK(base);
  Visit(*base, 0);
  VelSys::Preferences::RemoveUserSettingsHandler();
  return 0;
}
