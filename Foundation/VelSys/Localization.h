#pragma once
// Localised texts and files of the application's resources.
#include "VelSys/FileSpec.h"
#include "VelSys/Uni16String.h"

#include <string>
#include <vector>

namespace VelSys {

class Localization {
public:
  // The text of `key` in the string table `table` (the default table "Localizable" when the
  // name is empty). When neither the user's languages nor the base table have a text for the
  // key, or the table is missing, answers `defaultText` when it is not empty, else the key
  // itself. Tables are read once; any thread may ask.
  static Uni16String GetString(const std::string& key, const std::string& table = std::string(),
                               const std::string& defaultText = std::string());

  // The file `name` of the localised resources: the first that exists of, for each of the
  // user's languages, Localized/<language>/<name>, then <table>/<name> when a table is given,
  // then <name>, all in the resource folder. Invalid when none exists.
  static FileSpec GetFileSpec(const std::string& name, const std::string& table = std::string());

  // Forgets the tables read so far, so that the next look-ups read them again.
  static void ReloadTables();
  // Changes whenever the tables are forgotten: a text looked up before may read otherwise now.
  static unsigned long GetTablesGeneration();
};

class LocalizationSupport {
public:
  // The user's preferred languages, most preferred first, as lower-case language codes
  // without region ("ja", "de"), from $LANGUAGE, $LC_ALL, $LC_MESSAGES and $LANG; "en" when
  // none is set or the locale is C or POSIX. Never empty.
  static std::vector<std::string> GetUserLanguagesVector();
};

} // namespace VelSys
