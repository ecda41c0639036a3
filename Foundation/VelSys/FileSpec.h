#pragma once
// A reference to a file or folder by its absolute local path.
#include "VelSys/Uni16String.h"
#include <string>

namespace VelSys {

// What file references and URLs have in common: a name and a validity.
class FileSpecBase {
public:
  virtual ~FileSpecBase() = default;
  virtual bool IsValid() const = 0;
  virtual Uni16String GetName() const = 0;

protected:
  FileSpecBase() = default;
  FileSpecBase(const FileSpecBase&) = default;
  FileSpecBase& operator=(const FileSpecBase&) = default;
};

class FileSpec : public FileSpecBase {
public:
  FileSpec() = default;                              // empty: not valid
  // A relative path is taken from the current folder; "." and ".." parts are resolved by
  // name, without touching the disk.
  explicit FileSpec(const Uni16String& path);
  static FileSpec FromPath(const std::string& utf8Path);

  bool IsValid() const override { return !mPath.empty(); }
  void MakeInvalid() { mPath.clear(); }
  bool DoesExist() const;
  bool IsFolder() const;                              // an existing folder (links followed)
  bool IsAFolder() const { return IsFolder(); }
  bool IsFile() const;                                // an existing regular file (links followed)
  bool IsAlias() const;                               // a symbolic link, whether or not its target exists

  // The absolute path, UTF-8.
  const std::string& GetPath() const { return mPath; }
  Uni16String GetFullPath() const;
  // False when the spec is empty.
  bool GetFullPath(Uni16String& path) const;

  Uni16String GetName() const override;               // last path part; "/" for the root
  std::string GetNameUTF8() const;
  std::string GetExtension() const;                   // without the dot, "" when none
  // Replaces or adds; "" removes the extension. Names that are only an extension
  // (".profile") count as having none.
  void SetExtension(const std::string& extension);
  FileSpec GetParent() const;                          // invalid for the root
  // A file or folder below this one: a relative name, possibly of several parts ("a/b");
  // absolute names and names with ".." parts give an invalid spec.
  FileSpec GetChild(const std::string& utf8Name) const;

  // In-place moves. Each answers false and leaves the file spec unchanged on failure.
  bool ToParent();
  // To the child folder of that name; with `create` a missing folder is made.
  bool ToChild(const std::string& utf8Name, bool create);
  bool ToChild(const Uni16String& name, bool create);
  // To the file of that name in this folder (it need not exist).
  bool ToFile(const std::string& utf8Name);
  bool ToFile(const Uni16String& name);

  bool operator==(const FileSpec& other) const { return mPath == other.mPath; }
  bool operator!=(const FileSpec& other) const { return mPath != other.mPath; }
  bool operator<(const FileSpec& other) const { return mPath < other.mPath; }

private:
  std::string mPath;
};

} // namespace VelSys
