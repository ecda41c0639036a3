#pragma once
// Seams through which tests make the file layer fail or look elsewhere. The program never
// calls these; when unused they cost one relaxed atomic load per system call.
#include <string>

namespace VelSys::Testing {

enum class FileWriteFault {
  None,
  NoSpace,       // every write fails with ENOSPC
  IOError,       // every write fails with EIO
  ShortWrite,    // the first write stores half of the bytes, every later one stores nothing
  ChoppedWrites, // writes are interrupted (EINTR) and store a few bytes at a time: must still succeed
  FsyncFails,    // flushing the new file fails with EIO
  RenameFails,   // the final rename fails with EACCES
};

// Applies to every WriteFileAtomically until it is set back to None.
void SetFileWriteFault(FileWriteFault fault);
FileWriteFault GetFileWriteFault();

// Sets a fault for the lifetime of the object.
class ScopedFileWriteFault {
public:
  explicit ScopedFileWriteFault(FileWriteFault fault) { SetFileWriteFault(fault); }
  ~ScopedFileWriteFault() { SetFileWriteFault(FileWriteFault::None); }
  ScopedFileWriteFault(const ScopedFileWriteFault&) = delete;
  ScopedFileWriteFault& operator=(const ScopedFileWriteFault&) = delete;
};

// Opening the file at `path` for reading (OpenRegularFile, ReadRegularFile) fails with `error`, as
// for a file this user may not read (EACCES); tests may run as the superuser, who reads every
// file. An empty path ends it. The file's path is compared as given.
void SetFileReadRefusal(const std::string& path, int error);
// The error an open of `path` fails with, or 0.
int GetFileReadRefusal(const std::string& path);

class ScopedFileReadRefusal {
public:
  ScopedFileReadRefusal(const std::string& path, int error) { SetFileReadRefusal(path, error); }
  ~ScopedFileReadRefusal() { SetFileReadRefusal(std::string(), 0); }
  ScopedFileReadRefusal(const ScopedFileReadRefusal&) = delete;
  ScopedFileReadRefusal& operator=(const ScopedFileReadRefusal&) = delete;
};

// The mount table and gvfs folder that smb URLs are looked up in ("" restores
// /proc/self/mounts and $XDG_RUNTIME_DIR/gvfs).
void SetMountTable(const std::string& path);
void SetGvfsFolder(const std::string& path);
// The mount table in use.
std::string GetMountTable();

} // namespace VelSys::Testing
