/*
 * Lists one folder into a sorted, filtered snapshot and flattens such listings into a list of
 * files. The constructor does all the reading, so GetNext merely walks the stored entries and a
 * failure shows up as the stored error. replaceFolderWithFiles goes through the entries by itself,
 * not through GetNext, and builds a new enumeration with the same filter for each subfolder it
 * enters.
 */
#include "VelSys/FileEnumeration.h"
#include "VelSys/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fnmatch.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace VelSys {

FileEnumeration::FileEnumeration(const FileSpec& folder, int filterType, const Uni16String& nameFilter,
                                 bool withHidden)
    : mFolder(folder), mFilterType(filterType), mNameFilter(nameFilter), mWithHidden(withHidden)
{
  const int descriptor = OpenFolder(folder.GetPath());
  DIR* directory = descriptor < 0 ? nullptr : fdopendir(descriptor);
  if (!directory) {
    // Saved before close, which may overwrite errno.
    mError = errno;
    if (descriptor >= 0)
      close(descriptor);
    return;
  }
  const std::string pattern = UTF8FromUni16String(nameFilter);
  std::vector<std::string> names;
  for (;;) {
    // readdir answers null both at the end and on failure; only an errno cleared beforehand tells
    // them apart.
    errno = 0;
    const dirent* entry = readdir(directory);
    if (!entry) {
      // The end of the listing, or a failure part way (EIO): the entries read so far stand.
      mError = errno;
      break;
    }
    const std::string_view name = entry->d_name;
    if (name == "." || name == ".." || (name.front() == '.' && !withHidden))
      continue;
    names.emplace_back(name);
  }
  closedir(directory);
  // Byte order, whatever order the file system gives: "B" comes before "a".
  std::sort(names.begin(), names.end());

  for (const std::string& name : names) {
    const FileSpec spec = folder.GetChild(name);
    const bool isFolder = spec.IsFolder();
    const bool matches = pattern.empty() || fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
    bool keep = false;
    // With the pattern "*.txt", type 1 keeps a.txt but no folder, type 2 keeps every folder
    // whatever its name, and other types keep every folder plus a.txt.
    switch (filterType) {
    case 1:
      keep = !isFolder && matches;
      break;
    case 2:
      keep = isFolder;
      break;
    default:
      keep = isFolder || matches;
      break;
    }
    if (keep)
      mEntries.push_back(spec);
  }
}

bool FileEnumeration::GetNext(FileSpec& entry)
{
  if (mNext >= mEntries.size())
    return false;
  entry = mEntries[mNext++];
  return true;
}

void replaceFolderWithFiles(const FileEnumeration& enumeration, std::vector<FileSpec>& output, bool keepFolders,
                            bool recurse, std::vector<PassedOverEntry>* passedOver)
{
  const auto pass = [passedOver](const FileSpec& entry, PassedOverEntry::Kind kind, int error) {
    if (passedOver)
      passedOver->push_back({entry, kind, error});
  };
  if (enumeration.GetError() != 0)
    pass(enumeration.GetFolder(), PassedOverEntry::Kind::kUnreadableFolder, enumeration.GetError());
  const std::string pattern = UTF8FromUni16String(enumeration.GetNameFilter());
  for (const FileSpec& entry : enumeration.GetEntries()) {
    if (!entry.IsFolder()) {
      output.push_back(entry);
      continue;
    }
    if (keepFolders)
      output.push_back(entry);
    // Type 1 listings hold no folders, so recursion finds nothing to enter there.
    if (!recurse)
      continue;
    // Links to folders are not entered, so one pointing back to a parent cannot make the recursion
    // endless.
    if (entry.IsAlias()) {
      pass(entry, PassedOverEntry::Kind::kFolderLink, 0);
      continue;
    }
    // Such a folder is noted and still entered below.
    if (enumeration.GetFilterType() == 0 && !pattern.empty() &&
        fnmatch(pattern.c_str(), entry.GetNameUTF8().c_str(), FNM_CASEFOLD) == 0)
      pass(entry, PassedOverEntry::Kind::kMatchingFolder, 0);
    // If the subfolder cannot be read, the nested call records that itself and the loop goes on
    // with the next entry.
    replaceFolderWithFiles(FileEnumeration(entry, enumeration.GetFilterType(), enumeration.GetNameFilter(),
                                           enumeration.IsWithHidden()),
                           output, keepFolders, recurse, passedOver);
  }
}

} // namespace VelSys
