/*
 * Finds the running program and the user's standard folders from /proc, environment variables and
 * the password database. GetPredefinedFolder maps a four-character code to a path through the home
 * and XDG helpers, then accepts it only if the folder exists or can be made. The interaction flag
 * and the application name are shared by the whole process, the flag as an atomic and the name
 * under a mutex.
 */
#include "VelSys/FileSupport.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Packages.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace VelSys {

namespace {

std::atomic<bool> gUserInteractionAllowed{false};
std::mutex gNameMutex;
Uni16String gApplicationName;

std::string HomeFolder()
{
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/')
    return home;
  // Reached when HOME is unset or not absolute. The entry belongs to the C library and a later
  // lookup may overwrite it, so the path is copied out at once.
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && entry->pw_dir[0] == '/')
    return entry->pw_dir;
  return {};
}

// An XDG variable counts only when it holds an absolute path.
std::string XdgFolder(const char* variable, const char* fallbackBelowHome)
{
  const char* value = std::getenv(variable);
  if (value && value[0] == '/')
    return value;
  const std::string home = HomeFolder();
  return home.empty() ? std::string() : home + "/" + fallbackBelowHome;
}

// Makes each missing level from the top down: for "/a/b" it checks "/a", then "/a/b". The search
// starts at 1 to skip the leading '/', so the path must be absolute.
bool MakeFolders(const std::string& path)
{
  std::string partial;
  size_t start = 1;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos)
      end = path.size();
    partial = path.substr(0, end);
    struct stat info;
    if (stat(partial.c_str(), &info) != 0) {
      // EEXIST means something else made the entry after the stat, which is no failure here.
      if (mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    } else if (!S_ISDIR(info.st_mode)) {
      return false;
    }
    start = end + 1;
  }
  return true;
}

} // namespace

void FileSupportBase::SetUserInteractionAllowed(bool allowed)
{
  gUserInteractionAllowed = allowed;
}

bool FileSupportBase::IsUserInteractionAllowed()
{
  return gUserInteractionAllowed;
}

Uni16String FileSupport::GetApplicationName()
{
  {
    // The inner block releases the mutex before the executable's link is read. An empty name
    // counts as not set.
    std::lock_guard lock(gNameMutex);
    if (!gApplicationName.empty())
      return gApplicationName;
  }
  return GetApplicationSpec().GetName();
}

void FileSupport::SetApplicationName(const Uni16String& name)
{
  std::lock_guard lock(gNameMutex);
  gApplicationName = name;
}

FileSpec FileSupport::GetApplicationSpec()
{
  std::vector<char> path(PATH_MAX + 1);
  const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (length <= 0)
    return {};
  // readlink adds no terminating NUL, so the length it returned bounds the string.
  return FileSpec::FromPath(std::string(path.data(), static_cast<size_t>(length)));
}

bool FileSupport::GetApplicationSpec(FileSpec& spec)
{
  const FileSpec found = GetApplicationSpec();
  if (!found.IsValid())
    return false;
  spec = found;
  return true;
}

FileSpec FileSupport::GetPredefinedFolder(uint32_t folderType, bool create)
{
  std::string path;
  switch (folderType) {
  case FourCC("appd"):
  case FourCC("asup"):
    path = XdgFolder("XDG_DATA_HOME", ".local/share");
    break;
  case FourCC("pref"):
    path = XdgFolder("XDG_CONFIG_HOME", ".config");
    break;
  case FourCC("cach"):
    path = XdgFolder("XDG_CACHE_HOME", ".cache");
    break;
  case FourCC("cusr"):
  case FourCC("home"):
    path = HomeFolder();
    break;
  case FourCC("desk"):
    // Without the check for an empty home the path would become "/Desktop".
    path = HomeFolder().empty() ? std::string() : HomeFolder() + "/Desktop";
    break;
  case FourCC("docs"):
    path = HomeFolder().empty() ? std::string() : HomeFolder() + "/Documents";
    break;
  case FourCC("temp"): {
    const char* temporary = std::getenv("TMPDIR");
    path = temporary && temporary[0] == '/' ? temporary : "/tmp";
    break;
  }
  default:
    return {};
  }
  FileSpec spec = FileSpec::FromPath(path);
  if (!spec.IsValid())
    return {};
  // IsFolder is asked again after MakeFolders, which lets EEXIST pass without looking at what is
  // there.
  if (!spec.IsFolder() && !(create && MakeFolders(spec.GetPath()) && spec.IsFolder()))
    return {};
  return spec;
}

FileSpec FileSupport::GetAppPackageFolder(uint32_t kind)
{
  if (kind != FourCC("bina"))
    return {};
  const FileSpec resources = Packages::GetInstance().GetResourceFolder();
  return resources.IsValid() ? resources.GetParent() : FileSpec();
}

} // namespace VelSys
