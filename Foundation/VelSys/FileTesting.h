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

// The mount table and gvfs folder that smb URLs are looked up in ("" restores
// /proc/self/mounts and $XDG_RUNTIME_DIR/gvfs).
void SetMountTable(const std::string& path);
void SetGvfsFolder(const std::string& path);
// The mount table in use.
std::string GetMountTable();

} // namespace VelSys::Testing
