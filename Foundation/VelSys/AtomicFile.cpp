#include "VelSys/AtomicFile.h"
#include "VelSys/FileTesting.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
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

// The longest name a folder entry may have on the usual file systems.
constexpr size_t kMaxNameBytes = 255;
constexpr size_t kRandomBytes = 6; // the XXXXXX of mkostemp

// ".<name>." for the temporary files of `name`: hidden, so that folder listings do not show them,
// and with the name cut (at a character's start) so that the whole temporary name stays within
// the limit of a folder entry.
std::string TemporaryPrefix(const std::string& name)
{
  size_t keep = std::min(name.size(), kMaxNameBytes - 2 - kRandomBytes);
  while (keep > 0 && keep < name.size() && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80)
    --keep;
  return "." + name.substr(0, keep) + ".";
}

bool IsTemporaryName(const std::string& entry, const std::string& prefix)
{
  if (entry.size() != prefix.size() + kRandomBytes || entry.compare(0, prefix.size(), prefix) != 0)
    return false;
  for (size_t i = prefix.size(); i < entry.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(entry[i])))
      return false;
  return true;
}

// Removes the temporary files of a save that never finished. A writer holds a lock on its
// temporary file until it is renamed away, so a file that can be locked has no writer any more.
void RemoveAbandonedTemporaries(const std::string& folder, const std::string& prefix)
{
  DIR* listing = opendir(folder.c_str());
  if (!listing)
    return;
  const int folderDescriptor = dirfd(listing);
  while (const dirent* entry = readdir(listing)) {
    const std::string name = entry->d_name;
    if (!IsTemporaryName(name, prefix))
      continue;
    const int candidate = openat(folderDescriptor, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (candidate < 0)
      continue;
    struct stat opened;
    struct stat named;
    if (fstat(candidate, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == geteuid() &&
        flock(candidate, LOCK_EX | LOCK_NB) == 0 && fstatat(folderDescriptor, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
      unlinkat(folderDescriptor, name.c_str(), 0);
    close(candidate);
  }
  closedir(listing);
}

// Makes and locks a new temporary file named `prefixPath` and six random characters. The lock is
// taken after the file is made, so a cleaner may remove the file in between: then the file has no
// name and another is made. Where the file system keeps no locks, the file goes unlocked (and no
// cleaner can lock, and so remove, anything there).
int CreateLockedTemporary(const std::string& prefixPath, std::string& temporary)
{
  for (int attempt = 0; attempt < 8; ++attempt) {
    std::vector<char> templateName(prefixPath.begin(), prefixPath.end());
    templateName.insert(templateName.end(), kRandomBytes, 'X');
    templateName.push_back('\0');
    const int descriptor = mkostemp(templateName.data(), O_CLOEXEC);
    if (descriptor < 0)
      return -1;
    while (flock(descriptor, LOCK_EX) != 0 && errno == EINTR) {
    }
    struct stat status;
    if (fstat(descriptor, &status) == 0 && status.st_nlink > 0) {
      temporary = templateName.data();
      return descriptor;
    }
    close(descriptor);
  }
  errno = EAGAIN;
  return -1;
}

} // namespace

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error, int permissions)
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
  const std::string prefix = TemporaryPrefix(target.substr(target.rfind('/') + 1));
  RemoveAbandonedTemporaries(folder, prefix);
  std::string temporary;
  const int descriptor = CreateLockedTemporary((folder == "/" ? std::string() : folder) + "/" + prefix, temporary);
  if (descriptor < 0)
    return Fail(error, "Cannot create a temporary file beside", target, errno);
  // A second description of the file keeps the lock until the file has its final name.
  const int lockDescriptor = dup(descriptor);

  auto abandon = [&](const std::string& what, int errorNumber) {
    close(descriptor);
    unlink(temporary.c_str());
    if (lockDescriptor >= 0)
      close(lockDescriptor);
    return Fail(error, what, target, errorNumber);
  };
  if (lockDescriptor < 0)
    return abandon("Cannot write", errno);

  // mkostemp makes the file 0600; give it its final permissions before any byte is in it: the
  // caller's, the old file's, or the usual ones of a new file.
  mode_t mode = 0;
  if (permissions >= 0) {
    mode = static_cast<mode_t>(permissions) & 07777;
  } else if (hadOld) {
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
    close(lockDescriptor);
    return Fail(error, "Cannot write", target, closeError);
  }

  int renameError = 0;
  if (Testing::GetFileWriteFault() == FileWriteFault::RenameFails)
    renameError = EACCES;
  else if (rename(temporary.c_str(), target.c_str()) != 0)
    renameError = errno;
  if (renameError != 0) {
    unlink(temporary.c_str());
    close(lockDescriptor);
    return Fail(error, "Cannot replace", target, renameError);
  }
  close(lockDescriptor);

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
