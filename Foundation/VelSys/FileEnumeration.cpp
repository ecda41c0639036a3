#include "VelSys/FileEnumeration.h"

#include <algorithm>
#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

namespace VelSys {

FileEnumeration::FileEnumeration(const FileSpec& folder, int filterType, const Uni16String& nameFilter)
    : mFolder(folder), mFilterType(filterType), mNameFilter(nameFilter)
{
  if (!folder.IsFolder())
    return;
  DIR* directory = opendir(folder.GetPath().c_str());
  if (!directory)
    return;
  const std::string pattern = UTF8FromUni16String(nameFilter);
  std::vector<std::string> names;
  while (const dirent* entry = readdir(directory))
    if (entry->d_name[0] != '.')
      names.emplace_back(entry->d_name);
  closedir(directory);
  std::sort(names.begin(), names.end());

  for (const std::string& name : names) {
    const FileSpec spec = folder.GetChild(name);
    const bool isFolder = spec.IsFolder();
    const bool matches = pattern.empty() || fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
    bool keep = false;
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
                            bool recurse)
{
  for (const FileSpec& entry : enumeration.GetEntries()) {
    if (!entry.IsFolder()) {
      output.push_back(entry);
      continue;
    }
    if (keepFolders)
      output.push_back(entry);
    if (recurse && !entry.IsAlias())
      replaceFolderWithFiles(FileEnumeration(entry, enumeration.GetFilterType(), enumeration.GetNameFilter()),
                             output, keepFolders, recurse);
  }
}

} // namespace VelSys
