#pragma once
// A reference to a file or folder by its absolute local path.
#include "VelSys/Uni16String.h"
#include <string>

namespace VelSys {

class FileSpec {
public:
  FileSpec() = default;                              // empty: not valid
  explicit FileSpec(const Uni16String& path);
  static FileSpec FromPath(const std::string& utf8Path);

  bool IsValid() const { return !mPath.empty(); }
  bool DoesExist() const;
  bool IsFolder() const;

  // The absolute path, UTF-8.
  const std::string& GetPath() const { return mPath; }
  Uni16String GetFullPath() const;
  // False when the spec is empty.
  bool GetFullPath(Uni16String& path) const;

  Uni16String GetName() const;                        // last path part
  std::string GetExtension() const;                   // without the dot, "" when none
  void SetExtension(const std::string& extension);    // replaces or adds
  FileSpec GetParent() const;
  FileSpec GetChild(const std::string& utf8Name) const;

  bool operator==(const FileSpec& other) const { return mPath == other.mPath; }
  bool operator!=(const FileSpec& other) const { return mPath != other.mPath; }
  bool operator<(const FileSpec& other) const { return mPath < other.mPath; }

private:
  std::string mPath;
};

} // namespace VelSys
