#include "Private/Source/SettingsSaving.h"

#include "VelGenLib/Messages.h"
#include "VelSys/Localization.h"
#include "VelSys/Preferences.h"

#include <string>

namespace {

// The reason of the failure told last; empty once the settings were written.
std::string theToldReason;

void ReplaceAll(std::string& text, const std::string& placeholder, const std::string& value)
{
  for (std::size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size()))
    text.replace(at, placeholder.size(), value);
}

void Tell(const char* key, const char* english, const std::string& reason)
{
  std::string text = VelSys::UTF8FromUni16String(VelSys::Localization::GetString(key, "ProcessorSetupUI", english));
  ReplaceAll(text, "__FILE__", VelSys::Preferences::GetUserSettingsFilePath());
  ReplaceAll(text, "__REASON__", reason);
  VelGen::message(4, 0, text);
}

const char* const kNotSavedKey = "SETTINGS NOT SAVED";
const char* const kNotSavedText =
    "The settings could not be saved in \"__FILE__\": __REASON__. The settings changed in this session "
    "will be lost when the program quits, unless that file can be written by then.";

// Notes the outcome of a write, and tells a failure whose reason was not told yet.
bool Outcome(bool saved, const std::string& reason)
{
  if (saved) {
    theToldReason.clear();
    return true;
  }
  if (reason != theToldReason) {
    theToldReason = reason;
    Tell(kNotSavedKey, kNotSavedText, reason);
  }
  return false;
}

} // namespace

bool SettingsSaving::Save()
{
  std::string reason;
  const bool saved = VelSys::Preferences::SaveAllSettings(&reason);
  return Outcome(saved, reason);
}

bool SettingsSaving::SaveAndClear()
{
  std::string reason;
  const bool saved = VelSys::Preferences::SaveAndClearAllSettings(&reason);
  return Outcome(saved, reason);
}

bool SettingsSaving::SaveWithoutOldPassword()
{
  std::string reason;
  if (VelSys::Preferences::SaveAllSettings(&reason))
    return Outcome(true, reason);
  theToldReason = reason;
  Tell("OLD SERVER PASSWORD NOT REMOVED",
       "The server password that an earlier version stored is still readable in \"__FILE__\": the "
       "file could not be rewritten (__REASON__). Make the file writable and start the program again, "
       "or remove the line with \"Password\" from it.",
       reason);
  return false;
}
