#pragma once
// Smart names: named placeholders of file-name templates and folder paths. Stored texts hold
// a smart name as its key in an empty element ("<file/>"); edit fields show its displayed name
// in brackets ("[File name]"). The process-wide dictionary gSmartNamesDB is loaded from the
// workflow server's resource trees.
#include "VelSys/Uni16String.h"

#include <map>
#include <string>
#include <vector>

class CFS_TProxy;

struct SmartNameKey {
  std::string key;       // the member name under which the server's resource tree holds it
  std::string category;  // the template editor groups smart names by it
};

class SmartNamesDB {
public:
  SmartNamesDB();
  ~SmartNamesDB();

  // Stored text to shown text and back. A token that the dictionary lacks stays exactly as
  // written; any failure gives back the input.
  Uni16String ConvertFromInternalRepresentation(const Uni16String& text) const;
  Uni16String ConvertToInternalRepresentation(const Uni16String& text) const;

  // The translators of one token (the text between the delimiters); empty when unknown.
  std::wstring TranslateFromInternal(const std::wstring& token) const;
  std::wstring TranslateToInternal(const std::wstring& token) const;

  void AddSmartName(const std::string& key, const std::string& category);
  // Adds the names listed since the last ClearSmartNames to both maps, whose earlier entries
  // stay; a later key wins a shared displayed name.
  void BuildDictionaries();

  // The smart names of the last load, in the order read.
  const std::vector<SmartNameKey>& GetSmartNames() const { return mNames; }
  void ClearSmartNames() { mNames.clear(); }

private:
  std::vector<SmartNameKey> mNames;
  std::map<std::wstring, std::wstring> mDisplayNamesByKey;
  std::map<std::wstring, std::wstring> mKeysByDisplayName;
};

extern SmartNamesDB gSmartNamesDB;

// Loads the smart names of the server that the server manager names into gSmartNamesDB;
// false, with the maps unchanged, when the server cannot be read; the names listed then stay
// when they came from that server and are dropped when they came from another. Never throws.
bool SmartNamesUpdate();
// Loads them at the first call and at each later one until a load succeeds.
void SmartNamesInit();
// Appends the smart names of one resource tree to gSmartNamesDB; stops silently at a failure.
void AddTemplateNames(CFS_TProxy& proxy, const std::string& path);
