#pragma once
// Which application opens a file, by file extension and MIME type, kept in the preferences.
// Files are handed to the application as an argument of its own (never through a shell).
// Main thread only.
#include "VelSys/FileSpec.h"
#include "VelSys/FileSpecURL.h"
#include "VelSys/Preferences.h"
#include "VelSys/Uni16String.h"
#include <functional>
#include <string>
#include <vector>

namespace VelUI {
namespace FileToApplicationBinding {

class PropertiesToApplication {
public:
  PropertiesToApplication() = default;
  PropertiesToApplication(const std::string& mimeType, const Uni16String& extension, const VelSys::FileSpecURL& application);
  PropertiesToApplication(const std::string& mimeType, const Uni16String& extension, const VelSys::FileSpec& application);

  void SetFileExtension(const Uni16String& extension) { mFileExtension = extension; }
  const Uni16String& GetFileExtension() const { return mFileExtension; }
  void SetMimeType(const std::string& mimeType) { mMimeType = mimeType; }
  const std::string& GetMimeType() const { return mMimeType; }
  void SetApplication(const VelSys::FileSpecURL& application) { mApplication = application; }
  void SetApplication(const VelSys::FileSpec& application);
  const VelSys::FileSpecURL& GetApplication() const { return mApplication; }
  // Invalid when the URL names no local file.
  VelSys::FileSpec GetApplicationAsPWSFileSpec() const;

private:
  Uni16String mFileExtension;
  std::string mMimeType; // UTF-8
  VelSys::FileSpecURL mApplication;
};

// The MIME type of a file ("" when unknown). The default answers from the file's extension;
// a program or a test may install its own.
using MimeTypeProvider = std::function<std::string(const VelSys::FileSpec& file)>;
std::string GetMimeTypeOfFile(const VelSys::FileSpec& file);
void SetMimeTypeProvider(MimeTypeProvider provider);

// Same length and the same characters; two empty extensions are equal.
bool ExtensionsEqual(const Uni16String& a, const Uni16String& b);

class Bindings {
public:
  void SetPropertiesToApplicationList(const std::vector<PropertiesToApplication>& list);
  const std::vector<PropertiesToApplication>& GetPropertiesToApplicationList() const { return mList; }

  // A binding of the file's MIME type and extension, else of its MIME type, else of its
  // extension; invalid when none matches.
  VelSys::FileSpec GetApplicationForFile(const VelSys::FileSpec& file) const;
  // Opens the file with the bound application, or the desktop's handler when none is bound.
  bool OpenFile(const VelSys::FileSpec& file) const;

  // Under "FileToApplicationBinding" in the group; a null group does nothing. Restore appends.
  void Save(const VelSys::RefPointer<VelSys::PreferencesGroup>& group) const;
  void Restore(const VelSys::RefPointer<VelSys::PreferencesGroup>& group);

private:
  std::vector<PropertiesToApplication> mList;
};

} // namespace FileToApplicationBinding
} // namespace VelUI
