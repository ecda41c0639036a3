/*
 * Passes each request to write the user settings on to the preferences library and turns a failure
 * into one localized message. The three entry points share the reason told last, which decides
 * whether the next failure is told or stays silent. That reason is a plain global without a lock,
 * so calls must stay on one thread.
 */
#include "Private/Source/SettingsSaving.h"

#include "VelGenLib/Messages.h"
#include "VelSys/Localization.h"
#include "VelSys/Preferences.h"
#include "VelSys/Uni16String.h"

#include <string>

namespace {

// The reason of the failure told last; empty once the settings were written.
std::string theToldReason;

void Tell(const char* key, const char* english, const std::string& reason)
{
  Uni16String text = VelSys::Localization::GetString(key, "ProcessorSetupUI", english);
  VelSys::ReplaceAllSubstrings(text, u"__FILE__",
                               VelSys::Uni16StringFromUTF8(VelSys::Preferences::GetUserSettingsFilePath()));
  // The reason goes in last, so a "__FILE__" inside it would stay as it is.
  VelSys::ReplaceAllSubstrings(text, u"__REASON__", VelSys::Uni16StringFromUTF8(reason));
  VelGen::message(4, 0, VelSys::UTF8FromUni16String(text));
}

const char* const kNotSavedKey = "SETTINGS NOT SAVED";
const char* const kNotSavedText =
    "The settings could not be saved in \"__FILE__\": __REASON__. The settings changed in this session "
    "will be lost when the program quits, unless that file can be written by then.";
// Only the program's own start-up settings are unsaved: nothing the operator changed is lost yet.
const char* const kNotWritableKey = "SETTINGS NOT WRITABLE";
const char* const kNotWritableText =
    "The settings cannot be written to \"__FILE__\": __REASON__. The program runs with the settings it "
    "read, but settings changed in this session will last only until it quits, unless that file can be "
    "written by then.";

// Notes the outcome of a write, and tells a failure whose reason was not told yet.
bool Outcome(bool saved, const std::string& reason, bool changedSinceStartUp = true)
{
  if (saved) {
    theToldReason.clear();
    return true;
  }
  // Only the last reason is remembered: failures for reasons A, A, B, A give three messages, as
  // the second A is silent and the last one follows B.
  if (reason != theToldReason) {
    theToldReason = reason;
    // The flag picks the wording only and has no part in whether the failure is told.
    if (changedSinceStartUp)
      Tell(kNotSavedKey, kNotSavedText, reason);
    else
      Tell(kNotWritableKey, kNotWritableText, reason);
  }
  return false;
}

} // namespace

bool SettingsSaving::Save(bool changedSinceStartUp)
{
  std::string reason;
  const bool saved = VelSys::Preferences::SaveAllSettings(&reason);
  return Outcome(saved, reason, changedSinceStartUp);
}

bool SettingsSaving::SaveAndClear()
{
  std::string reason;
  const bool saved = VelSys::Preferences::SaveAndClearAllSettings(&reason);
  // The default flag applies here, so a failure is worded as changes being lost.
  return Outcome(saved, reason);
}

bool SettingsSaving::SaveWithoutOldPassword()
{
  std::string reason;
  if (VelSys::Preferences::SaveAllSettings(&reason))
    return Outcome(true, reason);
  // Goes past the comparison in Outcome, but still notes the reason, so a later Save that fails
  // for the same one stays silent.
  theToldReason = reason;
  Tell("OLD SERVER PASSWORD NOT REMOVED",
       "The server password that an earlier version stored is still readable in \"__FILE__\": the "
       "file could not be rewritten (__REASON__). Make the file writable and start the program again, "
       "or remove the line with \"Password\" from it.",
       reason);
  return false;
}
