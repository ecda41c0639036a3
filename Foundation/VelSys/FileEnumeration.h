#pragma once
// The entries of one folder, in name order.
#include "VelSys/FileSpec.h"
#include <vector>

namespace VelSys {

class FileEnumeration {
public:
  // Filter types: 0 files whose names match the filter, and every folder; 1 matching files
  // only; 2 folders only. The name filter is a shell pattern ('*', '?', "[...]") matched
  // without regard to case; empty matches every name. Hidden entries (".name") are left out
  // unless `withHidden` is set.
  FileEnumeration(const FileSpec& folder, int filterType = 0, const Uni16String& nameFilter = Uni16String(),
                  bool withHidden = false);

  const FileSpec& GetFolder() const { return mFolder; }
  int GetFilterType() const { return mFilterType; }
  const Uni16String& GetNameFilter() const { return mNameFilter; }
  bool IsWithHidden() const { return mWithHidden; }

  const std::vector<FileSpec>& GetEntries() const { return mEntries; }
  // The next entry; false after the last.
  bool GetNext(FileSpec& entry);
  // Why the folder could not be read, or read only in part (a system error number such as
  // EACCES, ENOENT or ENOTDIR); 0 when every entry was read.
  int GetError() const { return mError; }

private:
  FileSpec mFolder;
  int mFilterType;
  Uni16String mNameFilter;
  bool mWithHidden;
  std::vector<FileSpec> mEntries;
  size_t mNext = 0;
  int mError = 0;
};

// An entry that a walk of folders (replaceFolderWithFiles) did not take as it takes the others.
struct PassedOverEntry {
  enum class Kind {
    kUnreadableFolder, // a folder that could not be read (in whole or in part): `error` says why
    kFolderLink,       // a link to a folder, which the walk does not follow
    kMatchingFolder,   // filter type 0: a folder whose name matches the filter, walked as a folder
  };
  FileSpec entry;
  Kind kind;
  int error = 0;
};

// Appends the enumeration's entries to `output`; each folder among them is walked with the
// same filter (and hidden entries as the enumeration takes them) when `recurse` is set (links to folders are not followed) and is itself
// appended only with `keepFolders`. With `passedOver`, what the walk passes over is appended
// there in the order met: the enumeration's own folder and sub-folders it could not read, links
// to folders, and folders whose names match the filter.
void replaceFolderWithFiles(const FileEnumeration& enumeration, std::vector<FileSpec>& output, bool keepFolders,
                            bool recurse, std::vector<PassedOverEntry>* passedOver = nullptr);

} // namespace VelSys
