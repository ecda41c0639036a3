#pragma once
// The entries of one folder, in name order.
#include "VelSys/FileSpec.h"
#include <vector>

namespace VelSys {

class FileEnumeration {
public:
  // Filter types: 0 files whose names match the filter, and every folder; 1 matching files
  // only; 2 folders only. The name filter is a shell pattern ('*', '?', "[...]") matched
  // without regard to case; empty matches every name. Hidden entries (".name") are left out.
  FileEnumeration(const FileSpec& folder, int filterType = 0, const Uni16String& nameFilter = Uni16String());

  const FileSpec& GetFolder() const { return mFolder; }
  int GetFilterType() const { return mFilterType; }
  const Uni16String& GetNameFilter() const { return mNameFilter; }

  const std::vector<FileSpec>& GetEntries() const { return mEntries; }
  // The next entry; false after the last.
  bool GetNext(FileSpec& entry);

private:
  FileSpec mFolder;
  int mFilterType;
  Uni16String mNameFilter;
  std::vector<FileSpec> mEntries;
  size_t mNext = 0;
};

// Appends the enumeration's entries to `output`; each folder among them is walked with the
// same filter when `recurse` is set (links to folders are not followed) and is itself
// appended only with `keepFolders`.
void replaceFolderWithFiles(const FileEnumeration& enumeration, std::vector<FileSpec>& output, bool keepFolders,
                            bool recurse);

} // namespace VelSys
