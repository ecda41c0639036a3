#pragma once
// User settings: a tree of named groups holding typed values, kept in a file of the user's
// configuration folder.
#include "VelSys/Uni16String.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VelSys {

// A counted reference.
template <class T>
using RefPointer = std::shared_ptr<T>;

class FileSpecURL;
class PreferencesGroup;
using PreferencesGroupRef = RefPointer<PreferencesGroup>;

// Kinds of stored values, as GetValueType answers them. The numbers are stored nowhere.
enum PreferencesValueType : int {
  kPrefNone = 0,
  kPrefInteger = 1,     // 32-bit signed
  kPrefString = 2,      // 8-bit (UTF-8 or any bytes)
  kPrefUni16String = 3, // 16-bit units
  kPrefDouble = 4,
  kPrefInteger64 = 5,
  kPrefBoolean = 6,
  kPrefData = 7,        // bytes
  kPrefURL = 8,         // a URL, kept as its text (never with a password)
};

// One group: values by key, sub-groups by name and, apart from those, by number. Getters
// answer their default when the key is missing or holds another kind, except that the
// integer getters read both integer kinds (when the value fits) and GetDouble reads
// integers too. Main thread; nothing is locked.
class PreferencesGroup {
public:
  // A group of its own, in no tree and never saved.
  static PreferencesGroupRef Create();

  PreferencesGroup(const PreferencesGroup&) = delete;
  PreferencesGroup& operator=(const PreferencesGroup&) = delete;
  ~PreferencesGroup();

  // Sub-groups by name: Get answers null when missing; Add answers the existing one or a new
  // empty one; Remove drops it with all it holds (references held elsewhere stay usable but
  // are no longer saved).
  PreferencesGroupRef GetSubGroup(const std::string& name) const;
  PreferencesGroupRef AddSubGroup(const std::string& name);
  bool RemoveSubGroup(const std::string& name);
  bool HasSubGroup(const std::string& name) const;
  // Sub-groups by number.
  PreferencesGroupRef GetSubGroup(int number) const;
  PreferencesGroupRef AddSubGroup(int number);
  bool RemoveSubGroup(int number);
  bool HasSubGroup(int number) const;
  // The same as AddSubGroup(name).
  PreferencesGroupRef GetGroup(const std::string& name) { return AddSubGroup(name); }

  std::vector<std::string> GetSubGroupNames() const; // sorted
  std::vector<int> GetSubGroupNumbers() const;       // ascending

  // Values.
  int GetValueType(const std::string& key) const; // a PreferencesValueType
  bool HasValue(const std::string& key) const { return GetValueType(key) != kPrefNone; }
  bool RemoveValue(const std::string& key);
  std::vector<std::string> GetKeys() const; // sorted
  // Removes every value and sub-group.
  void Clear();

  void SetInteger(const std::string& key, int32_t value);
  int32_t GetInteger(const std::string& key, int32_t defaultValue = 0) const;
  void SetInteger64(const std::string& key, int64_t value);
  int64_t GetInteger64(const std::string& key, int64_t defaultValue = 0) const;
  void SetBoolean(const std::string& key, bool value);
  bool GetBoolean(const std::string& key, bool defaultValue = false) const;
  void SetDouble(const std::string& key, double value);
  double GetDouble(const std::string& key, double defaultValue = 0.0) const;
  void SetString(const std::string& key, const std::string& value);
  std::string GetString(const std::string& key, const std::string& defaultValue = std::string()) const;
  void SetUni16String(const std::string& key, const Uni16String& value);
  Uni16String GetUni16String(const std::string& key, const Uni16String& defaultValue = Uni16String()) const;
  void SetData(const std::string& key, const std::string& bytes);
  std::string GetData(const std::string& key, const std::string& defaultValue = std::string()) const;
  // An invalid URL is stored as an empty one. GetURL answers an invalid URL when the key is
  // missing or holds another kind.
  void SetURL(const std::string& key, const FileSpecURL& url);
  FileSpecURL GetURL(const std::string& key) const;

  // Whether anything in the tree of this group changed since it was loaded or saved.
  bool IsModified() const;

private:
  struct Tree;
  struct Value {
    int type = kPrefNone;
    int64_t integer = 0; // integers and booleans
    double real = 0.0;
    std::string bytes;   // 8-bit strings and data
    Uni16String text;
  };

  explicit PreferencesGroup(std::shared_ptr<Tree> tree);
  PreferencesGroupRef MakeChild();
  void Touch();
  const Value* Find(const std::string& key) const;
  Value& Put(const std::string& key, int type);
  // Puts under `key` the value of `type` that `fill` completes; marks the tree changed only when
  // the value differs from the one there.
  template <class Fill>
  void Store(const std::string& key, int type, Fill fill);

  std::shared_ptr<Tree> mTree;
  std::map<std::string, Value> mValues;
  std::map<std::string, PreferencesGroupRef> mNamed;
  std::map<int, PreferencesGroupRef> mNumbered;

  friend class Preferences;
  friend struct PreferencesFile;
};

// The user settings of the process.
class Preferences {
public:
  // Keeps the user settings in the standard file:
  // $XDG_CONFIG_HOME (else ~/.config) / <program folder> / Preferences.conf, where the
  // program folder is the executable's name unless one is given. The file is read on the
  // first request for the base group.
  static void SetStandardUserSettingsHandler();
  static void SetStandardUserSettingsHandler(const std::string& programFolderName);
  // Keeps the user settings in memory only (for tests and tools).
  static void SetMemoryUserSettingsHandler();
  // Forgets the settings without saving them and uninstalls the handler.
  static void RemoveUserSettingsHandler();

  // The base group of the user settings; null when no handler is installed.
  static PreferencesGroupRef GetUserSettingsBaseGroup();
  // Writes the settings when they changed (or when a damaged file must be put aside first).
  // Answers false when writing failed; `reason` (when given) then says why, for the user
  // ("Permission denied"), and the settings stay in memory for a later try.
  static bool SaveAllSettings(std::string* reason = nullptr);
  // Saves, then forgets the loaded settings; the next request reads the file again. Settings
  // that could not be saved are kept.
  static bool SaveAndClearAllSettings(std::string* reason = nullptr);

  // Called on the main thread each time a value or group of the user settings changes, so that
  // a program can save them soon (null: nobody is told). It must not change the settings.
  static void SetChangeHandler(std::function<void()> handler);

  // The file of the standard handler; empty for the other handlers or none.
  static std::string GetUserSettingsFilePath();
};

// The user settings base group, or, without a handler, a group kept in memory for the
// process, so that callers always get a group.
PreferencesGroupRef GetUserPreferencesDict();

} // namespace VelSys
