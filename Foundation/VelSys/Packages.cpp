/*
 * Finds the resource folder once, keeps the answer under a mutex, and turns relative names into
 * existing files inside it. Look-ups by name go through GetResource, which checks the name before
 * it asks for the folder. A search that finds nothing is remembered too, until SetResourceFolder
 * is called.
 */
#include "VelSys/Packages.h"
#include "VelSys/FileSupport.h"

#include <cstdlib>

namespace VelSys {

Packages& Packages::GetInstance()
{
  static Packages instance;
  return instance;
}

FileSpec Packages::FindResourceFolder(const char* environmentValue, const FileSpec& executableFolder)
{
  if (environmentValue && environmentValue[0] != '\0') {
    // A named folder that does not exist is no error: the search goes on beside the executable.
    const FileSpec named = FileSpec::FromPath(environmentValue);
    if (named.IsFolder())
      return named;
  }
  if (executableFolder.IsValid()) {
    for (const char* relative : {"Resources", "../Resources", "../share/PagoraActionListEditor/Resources"}) {
      const FileSpec candidate = FileSpec::FromPath(executableFolder.GetPath() + "/" + relative);
      if (candidate.IsFolder())
        return candidate;
    }
  }
  return {};
}

bool Packages::IsSafeResourceName(const std::string& utf8Name)
{
  if (utf8Name.empty() || utf8Name.front() == '/' || utf8Name.find('\0') != std::string::npos ||
      utf8Name.find('\\') != std::string::npos)
    return false;
  size_t start = 0;
  // Runs once more when the start equals the size, so "Images/" yields an empty last part and is
  // refused.
  while (start <= utf8Name.size()) {
    size_t end = utf8Name.find('/', start);
    if (end == std::string::npos)
      end = utf8Name.size();
    const std::string part = utf8Name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..")
      return false;
    start = end + 1;
  }
  return true;
}

FileSpec Packages::GetResourceFolder() const
{
  std::lock_guard lock(mMutex);
  if (!mSearched) {
    mFolder = FindResourceFolder(std::getenv("VEL_RESOURCES"), FileSupport::GetApplicationSpec().GetParent());
    mSearched = true;
  }
  return mFolder;
}

FileSpec Packages::GetResource(const std::string& utf8Name) const
{
  if (!IsSafeResourceName(utf8Name))
    return {};
  const FileSpec folder = GetResourceFolder();
  if (!folder.IsValid())
    return {};
  const FileSpec resource = folder.GetChild(utf8Name);
  return resource.DoesExist() ? resource : FileSpec();
}

std::vector<FileSpec> Packages::GetResourceSpec(const std::string& utf8Name, int maxCount) const
{
  std::vector<FileSpec> found;
  const FileSpec resource = GetResource(utf8Name);
  // One name gives at most one file, so 0 and any positive limit have the same effect.
  if (resource.IsValid() && maxCount >= 0)
    found.push_back(resource);
  return found;
}

void Packages::SetResourceFolder(const FileSpec& folder)
{
  std::lock_guard lock(mMutex);
  mFolder = folder;
  // An invalid spec clears the flag, so the next look-up searches afresh.
  mSearched = folder.IsValid();
}

} // namespace VelSys
