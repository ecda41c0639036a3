#pragma once
// Replaces a file only when every byte of its new content was written.
#include <string>
#include <string_view>

namespace VelSys {

// Writes `bytes` to a new temporary file in the folder of `path`, flushes it to disk and
// renames it over `path`. On any failure the old file stays as it was, no temporary file is
// left behind, false is answered and `error` (when given) says what failed. The new file keeps
// the old one's permissions, or has the usual ones of a new file, unless `permissions` (a mode
// such as 0600) is given: the temporary file has it before the first byte is written. Temporary
// files of this file that a save cut short (the process died) left behind are removed.
constexpr int kKeepPermissions = -1;
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error = nullptr,
                         int permissions = kKeepPermissions);

// What WriteFileAtomically checks before it writes anything: `target` is the file it would
// replace (through links: a link stays and the file it names is written, also when that file
// does not exist yet). False, with `error` set, when the file could not be replaced: it is no
// regular file, may not be written, or another user owns it in a folder with the sticky bit.
bool CheckFileReplaceable(const std::string& path, std::string& target, std::string* error = nullptr);

// The same replacement for content written piece by piece, so that it need not be held in memory
// whole: Open makes the temporary file, Write appends to it, Commit flushes it and renames it over
// the file. A failed step, Abandon, or destroying the writer before Commit removes the temporary
// file and leaves the old file as it was.
class AtomicFileWriter {
public:
  AtomicFileWriter() = default;
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  bool Open(const std::string& path, int permissions = kKeepPermissions);
  // False once a step has failed or before Open.
  bool Write(std::string_view bytes);
  bool Commit();
  void Abandon();
  // Open, and nothing failed or was committed since.
  bool IsOpen() const { return mDescriptor >= 0; }
  // What failed; empty when nothing did.
  const std::string& GetError() const { return mError; }

private:
  bool Fail(const std::string& what, int errorNumber);

  std::string mTarget;    // the file replaced (a link's target)
  std::string mFolder;
  std::string mTemporary; // the file written
  std::string mError;
  int mDescriptor = -1;
  int mLockDescriptor = -1; // keeps the lock on the temporary file until it has its final name
  bool mFirstWrite = true;
  bool mReplacing = false; // the file existed when it was opened
};

} // namespace VelSys
