#include "VelSys/FileSpecFunctions.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace VelSys {

namespace {
const char kTypeAttribute[] = "user.vel.filetype";
}

bool FileSpecFunctions::SetFileType(const FileSpec& file, uint32_t code)
{
  if (!file.IsFile())
    return false;
  const char value[4] = {static_cast<char>(code >> 24), static_cast<char>(code >> 16), static_cast<char>(code >> 8),
                         static_cast<char>(code)};
  return setxattr(file.GetPath().c_str(), kTypeAttribute, value, sizeof value, 0) == 0;
}

uint32_t FileSpecFunctions::GetFileType(const FileSpec& file)
{
  if (!file.IsValid())
    return 0;
  unsigned char value[4];
  if (getxattr(file.GetPath().c_str(), kTypeAttribute, value, sizeof value) != sizeof value)
    return 0;
  return (uint32_t(value[0]) << 24) | (uint32_t(value[1]) << 16) | (uint32_t(value[2]) << 8) | value[3];
}

bool FileSpecFunctions::CreateFile(const FileSpec& file)
{
  if (!file.IsValid())
    return false;
  const int descriptor = open(file.GetPath().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (descriptor < 0)
    return false;
  close(descriptor);
  return true;
}

bool FileSpecFunctions::DeleteFile(const FileSpec& file, bool withContent)
{
  if (!file.IsValid() || file.GetPath() == "/")
    return false;
  struct stat info;
  if (lstat(file.GetPath().c_str(), &info) != 0)
    return false;
  if (!S_ISDIR(info.st_mode))
    return unlink(file.GetPath().c_str()) == 0;
  if (!withContent)
    return rmdir(file.GetPath().c_str()) == 0;
  std::error_code error;
  std::filesystem::remove_all(file.GetPath(), error);   // does not follow links inside
  return !error;
}

bool FileSpecFunctions::ResolveAlias(FileSpec& spec, bool resolve)
{
  if (!spec.IsAlias())
    return spec.IsValid();
  if (!resolve)
    return false;
  std::vector<char> target(PATH_MAX + 1);
  if (!realpath(spec.GetPath().c_str(), target.data()))
    return false;
  spec = FileSpec::FromPath(target.data());
  return spec.IsValid();
}

} // namespace VelSys
