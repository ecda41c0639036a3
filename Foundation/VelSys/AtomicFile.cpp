#include "VelSys/AtomicFile.h"
#include "VelSys/FileTesting.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace VelSys {

namespace Testing {

namespace {
std::atomic<FileWriteFault> gFault{FileWriteFault::None};
}

void SetFileWriteFault(FileWriteFault fault)
{
  gFault.store(fault, std::memory_order_relaxed);
}

FileWriteFault GetFileWriteFault()
{
  return gFault.load(std::memory_order_relaxed);
}

} // namespace Testing

namespace {

using Testing::FileWriteFault;

// write(2) with the injected faults of the test seam.
ssize_t WriteSome(int descriptor, const char* bytes, size_t count, bool& firstWrite)
{
  const bool first = firstWrite;
  firstWrite = false;
  switch (Testing::GetFileWriteFault()) {
  case FileWriteFault::NoSpace:
    errno = ENOSPC;
    return -1;
  case FileWriteFault::IOError:
    errno = EIO;
    return -1;
  case FileWriteFault::ShortWrite:
    if (!first)
      return 0;
    count = count / 2;
    break;
  case FileWriteFault::ChoppedWrites:
    if (first) {
      errno = EINTR;
      return -1;
    }
    count = std::min<size_t>(count, 7);
    break;
  default:
    break;
  }
  return write(descriptor, bytes, count);
}

// Carries the user attributes of the old file (its stored type code among them) over to the
// new one; best effort, as the file system may keep none.
void CopyUserAttributes(const std::string& from, int descriptor)
{
  const ssize_t size = listxattr(from.c_str(), nullptr, 0);
  if (size <= 0)
    return;
  std::vector<char> names(static_cast<size_t>(size));
  const ssize_t listed = listxattr(from.c_str(), names.data(), names.size());
  for (ssize_t at = 0; at < listed;) {
    const std::string name(names.data() + at);
    at += static_cast<ssize_t>(name.size()) + 1;
    if (name.compare(0, 5, "user.") != 0)
      continue;
    const ssize_t length = getxattr(from.c_str(), name.c_str(), nullptr, 0);
    if (length < 0)
      continue;
    std::vector<char> value(static_cast<size_t>(length) + 1);
    const ssize_t read = getxattr(from.c_str(), name.c_str(), value.data(), value.size());
    if (read >= 0)
      fsetxattr(descriptor, name.c_str(), value.data(), static_cast<size_t>(read), 0);
  }
}

bool Fail(std::string* error, const std::string& what, const std::string& path, int errorNumber)
{
  if (error)
    *error = what + " \"" + path + "\": " + std::strerror(errorNumber);
  return false;
}

std::string FolderOf(const std::string& path)
{
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos)
    return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

} // namespace

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error)
{
  if (path.empty() || path.back() == '/' || path.find('\0') != std::string::npos)
    return Fail(error, "Cannot write", path, EINVAL);

  // Write through a link to its target, so that the link itself stays.
  std::string target = path;
  {
    std::vector<char> resolved(4096);
    if (realpath(path.c_str(), resolved.data()))
      target = resolved.data();
  }
  struct stat old;
  const bool hadOld = stat(target.c_str(), &old) == 0;
  if (hadOld && !S_ISREG(old.st_mode))
    return Fail(error, "Not a regular file:", target, EISDIR);
  // A file the user may not write stays protected, although the folder would allow the rename.
  if (hadOld && access(target.c_str(), W_OK) != 0)
    return Fail(error, "Cannot write", target, errno);

  const std::string folder = FolderOf(target);
  // Hidden, so that folder listings do not show it while it is written.
  std::string temporary = (folder == "/" ? std::string() : folder) + "/." + target.substr(target.rfind('/') + 1) + ".XXXXXX";
  std::vector<char> templateName(temporary.begin(), temporary.end());
  templateName.push_back('\0');
  const int descriptor = mkostemp(templateName.data(), O_CLOEXEC);
  if (descriptor < 0)
    return Fail(error, "Cannot create a temporary file beside", target, errno);
  temporary = templateName.data();

  auto abandon = [&](const std::string& what, int errorNumber) {
    close(descriptor);
    unlink(temporary.c_str());
    return Fail(error, what, target, errorNumber);
  };

  // mkostemp makes the file 0600; take the old file's permissions, or the usual ones of a new file.
  mode_t mode = 0;
  if (hadOld) {
    mode = old.st_mode & 07777;
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  if (fchmod(descriptor, mode) != 0)
    return abandon("Cannot set the permissions of the new", errno);
  if (hadOld && (old.st_uid != geteuid() || old.st_gid != getegid())) {
    // Keeping the owner needs rights we may lack; the group usually does not.
    if (fchown(descriptor, old.st_uid, old.st_gid) != 0)
      (void)!fchown(descriptor, static_cast<uid_t>(-1), old.st_gid);
  }

  if (hadOld)
    CopyUserAttributes(target, descriptor);

  bool firstWrite = true;
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t result = WriteSome(descriptor, bytes.data() + written, bytes.size() - written, firstWrite);
    if (result < 0) {
      if (errno == EINTR)
        continue;
      return abandon("Cannot write", errno);
    }
    if (result == 0)                                    // a device that takes nothing would loop forever
      return abandon("Cannot write", EIO);
    written += static_cast<size_t>(result);
  }

  int flushError = 0;
  if (Testing::GetFileWriteFault() == FileWriteFault::FsyncFails)
    flushError = EIO;
  else if (fsync(descriptor) != 0)
    flushError = errno;
  if (flushError != 0)
    return abandon("Cannot flush", flushError);
  if (close(descriptor) != 0) {
    const int closeError = errno;
    unlink(temporary.c_str());
    return Fail(error, "Cannot write", target, closeError);
  }

  int renameError = 0;
  if (Testing::GetFileWriteFault() == FileWriteFault::RenameFails)
    renameError = EACCES;
  else if (rename(temporary.c_str(), target.c_str()) != 0)
    renameError = errno;
  if (renameError != 0) {
    unlink(temporary.c_str());
    return Fail(error, "Cannot replace", target, renameError);
  }

  // Make the rename itself durable; a failure here leaves the new file in place, so it is not reported.
  const int folderDescriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderDescriptor >= 0) {
    fsync(folderDescriptor);
    close(folderDescriptor);
  }
  if (error)
    error->clear();
  return true;
}

} // namespace VelSys
