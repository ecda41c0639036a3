#include "VelSys/AtomicFile.h"
#include "VelSys/FileTesting.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <cstdio>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace VelSys {

namespace Testing {

namespace {
std::atomic<FileWriteFault> gFault{FileWriteFault::None};
std::mutex gHookLock;
std::function<void(const std::string&, const std::string&)> gWhileExchanged;

// A test's hook called with a file's name or path; costs one relaxed load while unset.
class NameHook {
public:
  void Set(std::function<void(const std::string&)> hook)
  {
    std::lock_guard<std::mutex> lock(gHookLock);
    mSet.store(static_cast<bool>(hook), std::memory_order_relaxed);
    mHook = std::move(hook);
  }
  void Run(const std::string& name)
  {
    if (!mSet.load(std::memory_order_relaxed))
      return;
    std::function<void(const std::string&)> hook;
    {
      std::lock_guard<std::mutex> lock(gHookLock);
      hook = mHook;
    }
    if (hook)
      hook(name);
  }

private:
  std::atomic<bool> mSet{false};
  std::function<void(const std::string&)> mHook;
};

NameHook gBeforeReplacing;
NameHook gBeforeRenaming;
NameHook gTemporaryLookUp;
} // namespace

void SetWhileExchanged(std::function<void(const std::string& name, const std::string& temporary)> hook)
{
  std::lock_guard<std::mutex> lock(gHookLock);
  gWhileExchanged = std::move(hook);
}

void RunWhileExchanged(const std::string& name, const std::string& temporary)
{
  std::function<void(const std::string&, const std::string&)> hook;
  {
    std::lock_guard<std::mutex> lock(gHookLock);
    hook = gWhileExchanged;
  }
  if (hook)
    hook(name, temporary);
}

void SetBeforeReplacing(std::function<void(const std::string& name)> hook) { gBeforeReplacing.Set(std::move(hook)); }

void RunBeforeReplacing(const std::string& name) { gBeforeReplacing.Run(name); }

void SetBeforeRenaming(std::function<void(const std::string& path)> hook) { gBeforeRenaming.Set(std::move(hook)); }

void RunBeforeRenaming(const std::string& path) { gBeforeRenaming.Run(path); }

void SetTemporaryLookUp(std::function<void(const std::string& name)> hook) { gTemporaryLookUp.Set(std::move(hook)); }

void RunTemporaryLookUp(const std::string& name) { gTemporaryLookUp.Run(name); }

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
// new one; best effort, as the file system may keep none. `list` and `get` read the old file's
// attributes as listxattr and getxattr do.
template <class List, class Get>
void CopyUserAttributes(List list, Get get, int descriptor)
{
  const ssize_t size = list(nullptr, 0);
  if (size <= 0)
    return;
  std::vector<char> names(static_cast<size_t>(size));
  const ssize_t listed = list(names.data(), names.size());
  for (ssize_t at = 0; at < listed;) {
    const std::string name(names.data() + at);
    at += static_cast<ssize_t>(name.size()) + 1;
    if (name.compare(0, 5, "user.") != 0)
      continue;
    const ssize_t length = get(name.c_str(), nullptr, 0);
    if (length < 0)
      continue;
    std::vector<char> value(static_cast<size_t>(length) + 1);
    const ssize_t read = get(name.c_str(), value.data(), value.size());
    if (read >= 0)
      fsetxattr(descriptor, name.c_str(), value.data(), static_cast<size_t>(read), 0);
  }
}

void CopyUserAttributes(const std::string& from, int descriptor)
{
  CopyUserAttributes([&](char* names, size_t size) { return listxattr(from.c_str(), names, size); },
                     [&](const char* name, void* value, size_t size) { return getxattr(from.c_str(), name, value, size); },
                     descriptor);
}

// The same from the entry `name` of an open folder, which is not followed when it is a link.
void CopyUserAttributesIn(int folderDescriptor, const std::string& name, int descriptor)
{
  const int from = openat(folderDescriptor, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
  if (from < 0)
    return;
  CopyUserAttributes([&](char* names, size_t size) { return flistxattr(from, names, size); },
                     [&](const char* attribute, void* value, size_t size) { return fgetxattr(from, attribute, value, size); },
                     descriptor);
  close(from);
}

FileIdentity IdentityOf(const struct stat& status)
{
  FileIdentity identity;
  identity.device = status.st_dev;
  identity.inode = status.st_ino;
  identity.size = status.st_size;
  identity.modifiedSeconds = status.st_mtim.tv_sec;
  identity.modifiedNanoseconds = status.st_mtim.tv_nsec;
  identity.changedSeconds = status.st_ctim.tv_sec;
  identity.changedNanoseconds = status.st_ctim.tv_nsec;
  return identity;
}

// The same but for the change time, which a rename of the file sets.
bool SameButChangeTime(FileIdentity identity, const FileIdentity& expected)
{
  identity.changedSeconds = expected.changedSeconds;
  identity.changedNanoseconds = expected.changedNanoseconds;
  return identity == expected;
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
constexpr size_t kSuffixBytes = 6; // "save" and two digits
// A file's temporary files take fixed names, ".<name>.save00" to ".<name>.save63", the first free
// one: a save finds the temporary files a save cut short left behind by their names, without
// reading the folder. Every save looks at the first kCheckedNames names, and beyond them up to the
// first free one.
constexpr int kTemporaryNames = 64;
constexpr int kCheckedNames = 4;

// ".<name>." for the temporary files of `name`: hidden, so that folder listings do not show them,
// and with the name cut (at a character's start) so that the whole temporary name stays within
// the limit of a folder entry.
std::string TemporaryPrefix(const std::string& name)
{
  size_t keep = std::min(name.size(), kMaxNameBytes - 2 - kSuffixBytes);
  while (keep > 0 && keep < name.size() && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80)
    --keep;
  return "." + name.substr(0, keep) + ".";
}

std::string TemporaryName(const std::string& prefix, int number)
{
  // Room for any int, though the numbers stay below kTemporaryNames.
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, "save%02d", number);
  return prefix + suffix;
}

enum class Entry { Free, Held };

// Removes the temporary file `name` when a save cut short left it there. A writer holds a lock on
// its temporary file until it is renamed away, so a file that can be locked has no writer any
// more. Free when nothing has the name now; Held when a running save, another user's file or
// something that is no regular file has it.
Entry RemoveIfAbandoned(int folder, const std::string& name)
{
  Testing::RunTemporaryLookUp(name);
  const int candidate = openat(folder, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (candidate < 0)
    return errno == ENOENT ? Entry::Free : Entry::Held;
  struct stat opened;
  struct stat named;
  bool removed = false;
  if (fstat(candidate, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == geteuid() &&
      flock(candidate, LOCK_EX | LOCK_NB) == 0 && fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
      named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
    removed = unlinkat(folder, name.c_str(), 0) == 0;
  close(candidate);
  return removed ? Entry::Free : Entry::Held;
}

// Locks a temporary file just made; false when it has no name any more (a cleaner removed it
// before the lock was taken).
bool LockNamedTemporary(int descriptor)
{
  while (flock(descriptor, LOCK_EX) != 0 && errno == EINTR) {
  }
  struct stat status;
  return fstat(descriptor, &status) == 0 && status.st_nlink > 0;
}

// Makes and locks a new temporary file in an open folder under the first of the file's temporary
// names that no running save holds (`prefix` is the file's), and removes what saves cut short left
// under the names it looks at. The lock is taken after the file is made, so a cleaner may remove
// the file in between: then the file has no name and it is made again. Where the file system
// keeps no locks, the file goes unlocked (and no cleaner can lock, and so remove, anything there).
int CreateLockedTemporaryIn(int folder, const std::string& prefix, std::string& name)
{
  int made = -1;
  Entry last = Entry::Held;
  for (int number = 0; number < kTemporaryNames; ++number) {
    const std::string candidate = TemporaryName(prefix, number);
    if (made >= 0) {
      if (number >= kCheckedNames && last == Entry::Free)
        break;
      last = RemoveIfAbandoned(folder, candidate);
      continue;
    }
    last = Entry::Held;
    for (int attempt = 0; attempt < 4 && made < 0; ++attempt) {
      Testing::RunTemporaryLookUp(candidate);
      const int descriptor = openat(folder, candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      if (descriptor >= 0) {
        if (LockNamedTemporary(descriptor)) {
          made = descriptor;
          name = candidate;
        } else {
          close(descriptor);
        }
      } else if (errno != EEXIST) {
        return -1;
      } else if (RemoveIfAbandoned(folder, candidate) == Entry::Held) {
        break;
      }
    }
  }
  if (made < 0)
    errno = EEXIST;
  return made;
}

// Why no temporary file could be made beside `target` (the entry `name` of `folder`, when known).
// Every temporary name taken is said as such, with the names and what to do about them.
bool FailToMakeTemporary(std::string& error, const std::string& target, const std::string& name,
                         const std::string& folder)
{
  if (errno != EEXIST)
    return Fail(&error, "Cannot create a temporary file beside", target, errno);
  const std::string prefix = TemporaryPrefix(name);
  error = "Cannot save \"" + target + "\": its temporary names are all in use. The files \"" +
          TemporaryName(prefix, 0) + "\" to \"" + TemporaryName(prefix, kTemporaryNames - 1) + "\"" +
          (folder.empty() ? std::string(" beside it") : " in \"" + folder + "\"") +
          " are held by other saves or belong to someone else; removing them lets the save go on.";
  return false;
}

// Gives a new file its final permissions before any byte is in it: the caller's, the old file's,
// or the usual ones of a new file, and the old file's owner where it can. False, with errno set,
// when the permissions cannot be set.
bool SetNewFilePermissions(int descriptor, bool hadOld, const struct stat& old, int permissions)
{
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
    return false;
  if (hadOld && (old.st_uid != geteuid() || old.st_gid != getegid())) {
    // Keeping the owner needs rights we may lack; the group usually does not.
    if (fchown(descriptor, old.st_uid, old.st_gid) != 0)
      (void)!fchown(descriptor, static_cast<uid_t>(-1), old.st_gid);
  }
  return true;
}

// Whether the system's rule for links in shared folders lets the user follow `link`, found in
// `folder`: in a folder with the sticky bit that every user may write (/tmp), only a link of the
// user or of the folder's owner is followed, since anyone may have made it to lead a writer
// elsewhere. The save resolves its links itself, so the kernel's own check never sees them.
bool MayFollowLink(const std::string& folder, const struct stat& link)
{
  struct stat status;
  if (stat(folder.c_str(), &status) != 0)
    return true; // the folder is gone: the path leads nowhere, which the writer finds
  const bool shared = (status.st_mode & S_ISVTX) != 0 && (status.st_mode & S_IWOTH) != 0;
  return !shared || link.st_uid == status.st_uid || link.st_uid == geteuid();
}

// The file a write of `path` replaces: each part walked, every link on the way followed as the
// system would follow it, also a last link whose file does not exist yet (made before its file,
// or left by a removed one), which names the file to make. Empty, with errno set, when the links
// never end; empty with `refusedLink` set to the link when one may not be followed.
std::string FollowLinks(const std::string& path, std::string& refusedLink)
{
  std::vector<std::string> rest; // the parts still to walk, the next one last
  const auto push = [&rest](const std::string& more) {
    std::vector<std::string> parts;
    for (size_t at = 0; at <= more.size();) {
      const size_t slash = std::min(more.find('/', at), more.size());
      parts.push_back(more.substr(at, slash - at));
      at = slash + 1;
    }
    rest.insert(rest.end(), parts.rbegin(), parts.rend());
  };
  std::string resolved; // without the trailing slash: "" is the root
  if (path.front() != '/') {
    char here[PATH_MAX];
    if (!getcwd(here, sizeof here))
      return std::string();
    resolved = here;
    if (resolved == "/")
      resolved.clear();
  }
  push(path);
  int hops = 0;
  while (!rest.empty()) {
    const std::string part = std::move(rest.back());
    rest.pop_back();
    if (part.empty() || part == ".")
      continue;
    if (part == "..") {
      resolved.erase(resolved.rfind('/') == std::string::npos ? 0 : resolved.rfind('/'));
      continue;
    }
    const std::string next = resolved + "/" + part;
    struct stat link;
    if (lstat(next.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) {
      resolved = next; // a file, a folder, or nothing yet: the parts after it are taken as they are
      continue;
    }
    if (++hops > 40) {
      errno = ELOOP;
      return std::string();
    }
    if (!MayFollowLink(resolved.empty() ? "/" : resolved, link)) {
      refusedLink = next;
      errno = EACCES;
      return std::string();
    }
    char named[PATH_MAX];
    const ssize_t length = readlink(next.c_str(), named, sizeof named);
    if (length < 0)
      return std::string();
    if (length == 0 || static_cast<size_t>(length) >= sizeof named) {
      errno = ENAMETOOLONG;
      return std::string();
    }
    if (named[0] == '/')
      resolved.clear();
    push(std::string(named, static_cast<size_t>(length)));
  }
  return resolved.empty() ? std::string("/") : resolved;
}

} // namespace

bool GetFileIdentity(int descriptor, FileIdentity& identity)
{
  struct stat status;
  if (fstat(descriptor, &status) != 0)
    return false;
  identity = IdentityOf(status);
  return true;
}

bool GetFileIdentity(const std::string& path, FileIdentity& identity)
{
  struct stat status;
  if (stat(path.c_str(), &status) != 0)
    return false;
  identity = IdentityOf(status);
  return true;
}

bool CheckFileReplaceable(const std::string& path, std::string& target, std::string* error)
{
  // Write through a link to its target, so that the link itself stays.
  target = path;
  if (path.empty())
    return true;
  std::string refusedLink;
  target = FollowLinks(path, refusedLink);
  if (!refusedLink.empty()) {
    if (error)
      *error = "Cannot write \"" + path + "\": \"" + refusedLink +
               "\" is a symbolic link of another user in a folder every user may write, and a save does not "
               "follow such a link (it could lead the save to a file that user chose)";
    return false;
  }
  if (target.empty())
    return Fail(error, "Cannot write", path, errno);
  struct stat old;
  if (stat(target.c_str(), &old) != 0)
    return true; // a new file
  if (!S_ISREG(old.st_mode))
    return Fail(error, "Not a regular file:", target, EISDIR);
  // A file the user may not write stays protected, although the folder would allow the rename.
  if (access(target.c_str(), W_OK) != 0)
    return Fail(error, "Cannot write", target, errno);
  // In a folder with the sticky bit (/tmp) only a file's owner, the folder's owner and the
  // superuser may rename over a file: the final rename would fail after every byte was written.
  struct stat folder;
  const uid_t user = geteuid();
  if (old.st_uid != user && user != 0 && stat(FolderOf(target).c_str(), &folder) == 0 &&
      (folder.st_mode & S_ISVTX) != 0 && folder.st_uid != user) {
    if (error)
      *error = "Cannot replace \"" + target + "\": another user owns the file, and in this folder only its owner may replace it";
    return false;
  }
  return true;
}

AtomicFileWriter::~AtomicFileWriter()
{
  Abandon();
  CloseFolder();
}

void AtomicFileWriter::CloseFolder()
{
  if (mFolderDescriptor >= 0)
    close(mFolderDescriptor);
  mFolderDescriptor = -1;
}

void AtomicFileWriter::RemoveTemporary()
{
  // Through the folder it was made in, wherever that folder went.
  if (mFolderDescriptor < 0)
    return;
  // Another file may have taken the temporary name (a version saved while the names were
  // exchanged): it is not this writer's to remove. It goes to a name of its own, which no later
  // save takes for a forgotten temporary file, and is named.
  struct stat there;
  if (fstatat(mFolderDescriptor, mTemporaryName.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0)
    return;
  if (!mWrittenKnown || (there.st_dev == mWrittenDevice && there.st_ino == mWrittenInode)) {
    unlinkat(mFolderDescriptor, mTemporaryName.c_str(), 0);
    return;
  }
  mKeptAside = mTemporaryName;
  for (int number = 1; number < 100; ++number) {
    const std::string kept = mName + ".kept" + (number > 1 ? std::to_string(number) : std::string());
    if (renameat2(mFolderDescriptor, mTemporaryName.c_str(), mFolderDescriptor, kept.c_str(), RENAME_NOREPLACE) == 0) {
      mKeptAside = kept;
      return;
    }
    if (errno != EEXIST)
      return;
  }
}

bool AtomicFileWriter::IsStillExpected()
{
  struct stat now;
  mChanged = fstatat(mFolderDescriptor, mName.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(now.st_mode) ||
             !(IdentityOf(now) == mExpected);
  return !mChanged;
}

bool AtomicFileWriter::IsMissingOrExpected()
{
  struct stat now;
  // A file removed since is written anew; a folder that cannot be looked into fails the rename.
  mChanged = mExpecting && fstatat(mFolderDescriptor, mName.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
             !(IdentityOf(now) == mExpected);
  return !mChanged;
}

bool AtomicFileWriter::Fail(const std::string& what, int errorNumber)
{
  Abandon();
  return VelSys::Fail(&mError, what, mTarget, errorNumber);
}

void AtomicFileWriter::Abandon()
{
  if (mDescriptor >= 0) {
    close(mDescriptor);
    RemoveTemporary();
  }
  if (mLockDescriptor >= 0)
    close(mLockDescriptor);
  mDescriptor = -1;
  mLockDescriptor = -1;
}

bool AtomicFileWriter::Open(const std::string& path, int permissions)
{
  return OpenByPath(path, nullptr, permissions);
}

bool AtomicFileWriter::Open(const std::string& path, const FileIdentity& expected, int permissions)
{
  return OpenByPath(path, &expected, permissions);
}

bool AtomicFileWriter::OpenByPath(const std::string& path, const FileIdentity* expected, int permissions)
{
  Abandon();
  CloseFolder();
  mError.clear();
  mChanged = false;
  mWrittenKnown = false;
  mWrittenIdentityKnown = false;
  mKeptAside.clear();
  mReplacedByRename = false;
  mInFolder = false;
  mExpecting = expected != nullptr;
  if (expected)
    mExpected = *expected;
  mTarget = path;
  mFirstWrite = true;
  if (path.empty() || path.back() == '/' || path.find('\0') != std::string::npos)
    return VelSys::Fail(&mError, "Cannot write", path, EINVAL);

  if (!CheckFileReplaceable(path, mTarget, &mError))
    return false;
  // The temporary file is made, renamed and removed through this folder, so that it never
  // stays behind in a folder moved away meanwhile.
  mFolder = FolderOf(mTarget);
  mName = mTarget.substr(mTarget.rfind('/') + 1);
  mFolderDescriptor = open(mFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  struct stat folder;
  if (mFolderDescriptor < 0 || fstat(mFolderDescriptor, &folder) != 0)
    return VelSys::Fail(&mError, "Cannot create a temporary file beside", mTarget, errno);
  mFolderDevice = folder.st_dev;
  mFolderInode = folder.st_ino;
  if (!IsMissingOrExpected()) {
    mError = "\"" + mTarget + "\" changed since it was read";
    return false;
  }
  struct stat old;
  const bool hadOld = fstatat(mFolderDescriptor, mName.c_str(), &old, 0) == 0;
  mReplacing = hadOld;

  mDescriptor = CreateLockedTemporaryIn(mFolderDescriptor, TemporaryPrefix(mName), mTemporaryName);
  if (mDescriptor < 0)
    return FailToMakeTemporary(mError, mTarget, mName, mFolder);
  struct stat written;
  if (fstat(mDescriptor, &written) == 0) {
    mWrittenDevice = written.st_dev;
    mWrittenInode = written.st_ino;
    mWrittenKnown = true;
  }
  // A second description of the file keeps the lock until the file has its final name.
  mLockDescriptor = dup(mDescriptor);
  if (mLockDescriptor < 0)
    return Fail("Cannot write", errno);

  // The temporary file is made 0600.
  if (!SetNewFilePermissions(mDescriptor, hadOld, old, permissions))
    return Fail("Cannot set the permissions of the new", errno);
  if (hadOld)
    CopyUserAttributes(mTarget, mDescriptor);
  return true;
}

bool AtomicFileWriter::OpenIn(int folderDescriptor, const std::string& name, const FileIdentity& expected)
{
  Abandon();
  CloseFolder();
  mError.clear();
  mChanged = false;
  mWrittenKnown = false;
  mKeptAside.clear();
  mReplacedByRename = false;
  mWrittenIdentityKnown = false;
  mInFolder = true;
  mExpecting = true;
  mTarget = name;
  mName = name;
  mExpected = expected;
  mFirstWrite = true;
  mReplacing = true;
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
      name.find('\0') != std::string::npos)
    return VelSys::Fail(&mError, "Cannot write", name, EINVAL);
  mFolderDescriptor = fcntl(folderDescriptor, F_DUPFD_CLOEXEC, 0);
  if (mFolderDescriptor < 0)
    return VelSys::Fail(&mError, "Cannot write", name, errno);
  if (!IsStillExpected()) {
    mError = "\"" + name + "\" changed before it was written";
    return false;
  }
  struct stat old;
  if (fstatat(mFolderDescriptor, name.c_str(), &old, AT_SYMLINK_NOFOLLOW) != 0)
    return VelSys::Fail(&mError, "Cannot write", name, errno);
  // A file the user may not write stays protected, although the folder would allow the rename.
  if (faccessat(mFolderDescriptor, name.c_str(), W_OK, 0) != 0)
    return VelSys::Fail(&mError, "Cannot write", name, errno);

  mDescriptor = CreateLockedTemporaryIn(mFolderDescriptor, TemporaryPrefix(name), mTemporaryName);
  if (mDescriptor < 0)
    return FailToMakeTemporary(mError, name, name, std::string());
  struct stat written;
  if (fstat(mDescriptor, &written) == 0) {
    mWrittenDevice = written.st_dev;
    mWrittenInode = written.st_ino;
    mWrittenKnown = true;
  }
  mLockDescriptor = dup(mDescriptor);
  if (mLockDescriptor < 0)
    return Fail("Cannot write", errno);
  if (!SetNewFilePermissions(mDescriptor, true, old, kKeepPermissions))
    return Fail("Cannot set the permissions of the new", errno);
  CopyUserAttributesIn(mFolderDescriptor, name, mDescriptor);
  return true;
}

bool AtomicFileWriter::Write(std::string_view bytes)
{
  if (mDescriptor < 0)
    return false;
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t result = WriteSome(mDescriptor, bytes.data() + written, bytes.size() - written, mFirstWrite);
    if (result < 0) {
      if (errno == EINTR)
        continue;
      return Fail("Cannot write", errno);
    }
    if (result == 0)                                    // a device that takes nothing would loop forever
      return Fail("Cannot write", EIO);
    written += static_cast<size_t>(result);
  }
  return true;
}

bool AtomicFileWriter::Commit()
{
  if (mDescriptor < 0)
    return false;
  int flushError = 0;
  if (Testing::GetFileWriteFault() == FileWriteFault::FsyncFails)
    flushError = EIO;
  else if (fsync(mDescriptor) != 0)
    flushError = errno;
  if (flushError != 0)
    return Fail("Cannot flush", flushError);
  const int closed = close(mDescriptor);
  mDescriptor = -1;
  if (closed != 0) {
    const int closeError = errno;
    RemoveTemporary();
    Abandon();
    return VelSys::Fail(&mError, "Cannot write", mTarget, closeError);
  }

  return mInFolder ? ReplaceExpectedFile() : RenameIntoFolder();
}

bool AtomicFileWriter::RenameIntoFolder()
{
  Testing::RunBeforeRenaming(mTarget);
  const auto fail = [this](std::string error) {
    RemoveTemporary();
    Abandon();
    CloseFolder();
    mError = std::move(error);
    return false;
  };
  // The folder's path must still lead to the folder the file was written in: renamed there, the
  // file would not be where the caller looks for it.
  struct stat folder;
  if (stat(mFolder.c_str(), &folder) != 0 || folder.st_dev != mFolderDevice || folder.st_ino != mFolderInode)
    return fail(std::string(mReplacing ? "Cannot replace" : "Cannot create") + " \"" + mTarget +
                "\": its folder was moved or replaced while the file was written");
  // Over the file the caller read the names are exchanged, so that no later version is lost.
  if (mExpecting)
    return ReplaceExpectedFile();
  int renameError = 0;
  if (Testing::GetFileWriteFault() == FileWriteFault::RenameFails)
    renameError = EACCES;
  else if (renameat(mFolderDescriptor, mTemporaryName.c_str(), mFolderDescriptor, mName.c_str()) != 0)
    renameError = errno;
  if (renameError != 0) {
    // A new file that cannot take its name (one too long) was never there to be replaced.
    fail(std::string());
    return VelSys::Fail(&mError, mReplacing ? "Cannot replace" : "Cannot create", mTarget, renameError);
  }
  return Committed();
}

bool AtomicFileWriter::Committed()
{
  if (!mInFolder)
    mWrittenIdentityKnown = GetFileIdentity(mLockDescriptor, mWrittenIdentity);
  Abandon();
  // Make the replacement itself durable; a failure here leaves the new file in place, so it is not reported.
  fsync(mFolderDescriptor);
  CloseFolder();
  return true;
}

int AtomicFileWriter::ExchangeNames()
{
  if (Testing::GetFileWriteFault() == FileWriteFault::ExchangeRefused) {
    errno = EINVAL;
    return -1;
  }
  return renameat2(mFolderDescriptor, mTemporaryName.c_str(), mFolderDescriptor, mName.c_str(), RENAME_EXCHANGE);
}

bool AtomicFileWriter::IsStillRead()
{
  return mInFolder ? IsStillExpected() : IsMissingOrExpected();
}

bool AtomicFileWriter::ReplaceExpectedFile()
{
  const auto changed = [this] {
    mChanged = true;
    RemoveTemporary();
    Abandon();
    mError = "\"" + mTarget + "\" changed while it was written";
    return false;
  };
  // A file that changed since it was read is not touched at all (one opened by its path and
  // removed since is written anew).
  if (!IsStillRead())
    return changed();
  Testing::RunBeforeReplacing(mName);
  // The old file is locked while the exchange leaves it under the temporary name: another save of
  // the file, looking there for what a save cut short left, must not take it for that and remove
  // it. Where it cannot be locked (held by someone else, or no locks), it is no less held.
  const int oldFile = openat(mFolderDescriptor, mName.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (oldFile >= 0)
    flock(oldFile, LOCK_EX | LOCK_NB);
  const struct Closer {
    int descriptor;
    ~Closer()
    {
      if (descriptor >= 0)
        close(descriptor);
    }
  } heldOld{oldFile};
  int error = 0;
  bool exchanged = false;
  if (Testing::GetFileWriteFault() == FileWriteFault::RenameFails)
    error = EACCES;
  else if (ExchangeNames() != 0)
    error = errno;
  else
    exchanged = true;
  if (error == ENOENT) { // removed since the last check
    if (mInFolder)
      return changed();
    // Written anew, but never over a file another program made under the name meanwhile.
    error = Testing::GetFileWriteFault() == FileWriteFault::ExchangeRefused ? EINVAL : 0;
    if (error == 0 &&
        renameat2(mFolderDescriptor, mTemporaryName.c_str(), mFolderDescriptor, mName.c_str(), RENAME_NOREPLACE) != 0)
      error = errno;
    if (error == EEXIST)
      return changed();
  }
  if (error == EINVAL || error == ENOSYS || error == EOPNOTSUPP) {
    // The file system cannot exchange two names in one step: a rename right after a last check
    // is the best it allows. A version saved in between those two would be replaced.
    mReplacedByRename = true;
    if (!IsStillRead())
      return changed();
    error = renameat(mFolderDescriptor, mTemporaryName.c_str(), mFolderDescriptor, mName.c_str()) == 0 ? 0 : errno;
  } else if (exchanged) {
    Testing::RunWhileExchanged(mName, mTemporaryName);
    // The two names are exchanged: the old file is under the temporary name now, and nothing
    // could come in between. It must still be the file that was read: a newer version saved since
    // the last check goes back to its name, and the new file is dropped. The exchange itself set
    // its change time, which the last check saw as read.
    struct stat away;
    const bool same = fstatat(mFolderDescriptor, mTemporaryName.c_str(), &away, AT_SYMLINK_NOFOLLOW) == 0 &&
                      S_ISREG(away.st_mode) && SameButChangeTime(IdentityOf(away), mExpected);
    if (!same) {
      if (ExchangeNames() != 0) {
        mChanged = true;
        // Neither is lost: the newer version keeps the temporary name, which is said.
        const int backError = errno;
        mKeptAside = mTemporaryName;
        Abandon();
        CloseFolder();
        return VelSys::Fail(&mError, "A newer version came in while it was replaced; it was kept as \"" +
                                       mTemporaryName + "\" beside", mTarget, backError);
      }
      return changed();
    }
    unlinkat(mFolderDescriptor, mTemporaryName.c_str(), 0);
  }
  if (error != 0) {
    RemoveTemporary();
    Abandon();
    return VelSys::Fail(&mError, mReplacing ? "Cannot replace" : "Cannot create", mTarget, error);
  }
  return Committed();
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error, int permissions)
{
  AtomicFileWriter writer;
  const bool written = writer.Open(path, permissions) && writer.Write(bytes) && writer.Commit();
  if (error)
    *error = writer.GetError();
  return written;
}

} // namespace VelSys
