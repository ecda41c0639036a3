#pragma once
// Seams through which tests make the file layer fail or look elsewhere. The program never
// calls these; when unused they cost one relaxed atomic load per system call.
#include <functional>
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
  // Exchanging the new file with the old one in one step is refused (EINVAL), as a file system
  // without that call refuses it: a writer that opened a file in a folder replaces it by a rename.
  ExchangeRefused,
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

// Called by AtomicFileWriter::Commit of a file opened in a folder (OpenIn) after the last check
// that the file is still the one read and just before the new version takes its name, with the
// file's name: a test puts a newer version there. Any thread; an empty hook ends it.
void SetBeforeReplacing(std::function<void(const std::string& name)> hook);
void RunBeforeReplacing(const std::string& name);
// Called by the same Commit right after the two names were exchanged, before the file exchanged
// away is checked, with the file's name and the temporary name the old file has now.
void SetWhileExchanged(std::function<void(const std::string& name, const std::string& temporary)> hook);
void RunWhileExchanged(const std::string& name, const std::string& temporary);
// Called by AtomicFileWriter::Commit of a file opened by its path (Open, WriteFileAtomically)
// once every byte is in the temporary file and just before it takes the file's name, with the
// file's path: a test moves the folder or changes the file there. Any thread; an empty hook ends it.
void SetBeforeRenaming(std::function<void(const std::string& path)> hook);
void RunBeforeRenaming(const std::string& path);
// Called by the atomic write with each temporary name it looks up in the folder of the file it
// writes (to make its temporary file there, or to remove one a save cut short left). Any thread;
// an empty hook ends it.
void SetTemporaryLookUp(std::function<void(const std::string& name)> hook);
void RunTemporaryLookUp(const std::string& name);

// Opening the file or folder at `path` for reading (OpenRegularFile, ReadRegularFile, OpenFolder
// and the folder listings built on it) fails with `error`, as for a file this user may not read
// (EACCES); tests may run as the superuser, who reads every file. An empty path ends it. The
// path is compared as given.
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
