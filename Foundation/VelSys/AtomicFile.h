#pragma once
// Replaces a file only when every byte of its new content was written.
#include <string>
#include <string_view>

namespace VelSys {

// Which file a descriptor or folder entry is, and the state it was in: another file, or the
// same file written since, differs. The change time is set by the system on every write and
// cannot be set back, so a file written in place with its size and modification time restored
// (as a restore tool may do) still differs.
struct FileIdentity {
  unsigned long long device = 0;
  unsigned long long inode = 0;
  long long size = 0;
  long long modifiedSeconds = 0;
  long long modifiedNanoseconds = 0;
  long long changedSeconds = 0;
  long long changedNanoseconds = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The identity of the open file; false, with errno set, when the system gives none.
bool GetFileIdentity(int descriptor, FileIdentity& identity);
// The identity of the file at `path` (links followed); false, with errno set, when there is none.
bool GetFileIdentity(const std::string& path, FileIdentity& identity);

// Writes `bytes` to a new temporary file in the folder of `path`, flushes it to disk and
// renames it over `path`. On any failure the old file stays as it was, no temporary file is
// left behind (also when the folder was moved meanwhile), false is answered and `error` (when
// given) says what failed. The new file keeps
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
// file and leaves the old file as it was. The temporary file is made, renamed and removed through
// the folder opened when Open was called: when that folder no longer is the one at its path (it
// was moved or replaced meanwhile) Commit fails, and the temporary file goes wherever the folder
// went.
class AtomicFileWriter {
public:
  AtomicFileWriter() = default;
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  bool Open(const std::string& path, int permissions = kKeepPermissions);
  // The same, replacing the file only while it is still the file `expected` describes (the file
  // as the caller read or last wrote it), checked when it opens and at the commit, which exchanges
  // the names as OpenIn's does, so that a version another program saved in between is never lost;
  // a file that no longer exists is written, unless another program makes one first. Otherwise
  // nothing is replaced, the temporary file is removed and WasChanged answers true.
  bool Open(const std::string& path, const FileIdentity& expected, int permissions = kKeepPermissions);
  // Writes a new version of the regular file `name` (an entry, no slash) of the folder open as
  // `folderDescriptor`, which the writer keeps open for itself: the temporary file is made in
  // that folder and takes the entry's name there, whatever its path has become, and a link there
  // is never followed. The new file keeps the old one's permissions. Open and Commit both check
  // that the entry still is the file `expected` describes (the file as it was read); when it is
  // not, the entry is left as it is, nothing is written and WasChanged answers true. Commit
  // exchanges the two names in one step and checks the file it exchanged away: a newer version
  // that took the name after the last check gets its name back, so none is lost. Where the file
  // system cannot exchange names, Commit renames after a last check (ReplacedByRename).
  bool OpenIn(int folderDescriptor, const std::string& name, const FileIdentity& expected);
  // False once a step has failed or before Open.
  bool Write(std::string_view bytes);
  bool Commit();
  void Abandon();
  // Open, and nothing failed or was committed since.
  bool IsOpen() const { return mDescriptor >= 0; }
  // What failed; empty when nothing did.
  const std::string& GetError() const { return mError; }
  // The file was no longer the file expected (OpenIn's, or Open's with an expected identity):
  // another file, or written since.
  bool WasChanged() const { return mChanged; }
  // After a successful Commit of a file opened by its path: the identity of the file written,
  // as it is under its name. Null before, after a failure, or when the system gave none.
  const FileIdentity* GetWrittenIdentity() const { return mWrittenIdentityKnown ? &mWrittenIdentity : nullptr; }
  // Commit of a file expected to be the one read could not exchange the names, and renamed the
  // new file over the old.
  bool ReplacedByRename() const { return mReplacedByRename; }
  // The entry in the folder under which a file that this writer did not write was left: one
  // that took the temporary file's name while the names were exchanged. Empty when none.
  const std::string& GetKeptAside() const { return mKeptAside; }

private:
  bool Fail(const std::string& what, int errorNumber);
  // Commit's last part for a file that must still be the one read (OpenIn's, or Open's with an
  // identity): the names are exchanged and the file exchanged away checked.
  bool ReplaceExpectedFile();
  // The file is still the one read: OpenIn's must be there, Open's may have been removed.
  bool IsStillRead();
  // Commit's end once the new file has its name.
  bool Committed();
  // The temporary file and the entry swap names; -1 with errno set when they could not.
  int ExchangeNames();
  // OpenIn's file is still the file expected; sets mChanged when not.
  bool IsStillExpected();
  // Open's file, when an identity was expected, is missing or still that file; sets mChanged when not.
  bool IsMissingOrExpected();
  bool OpenByPath(const std::string& path, const FileIdentity* expected, int permissions);
  // Commit's last part for Open's file.
  bool RenameIntoFolder();
  void RemoveTemporary();
  void CloseFolder();

  std::string mTarget;    // the file replaced (a link's target)
  std::string mFolder;    // Open: the path of the folder it is in
  std::string mError;
  int mDescriptor = -1;
  int mLockDescriptor = -1; // keeps the lock on the temporary file until it has its final name
  bool mFirstWrite = true;
  bool mReplacing = false; // the file existed when it was opened
  // The folder (owned) the temporary file is in, the entry, the temporary file's name and the file
  // the entry must still be (always for OpenIn, for Open when given). Open keeps the folder's
  // identity to tell whether its path still leads there.
  int mFolderDescriptor = -1;
  bool mInFolder = false; // opened by OpenIn
  unsigned long long mFolderDevice = 0;
  unsigned long long mFolderInode = 0;
  std::string mName;
  std::string mTemporaryName;
  bool mExpecting = false;
  FileIdentity mExpected;
  FileIdentity mWrittenIdentity; // Open: the new file under its name, after the commit
  bool mWrittenIdentityKnown = false;
  bool mChanged = false;
  bool mReplacedByRename = false;
  // The temporary file as created; only that file is ever removed under its name.
  unsigned long long mWrittenDevice = 0;
  unsigned long long mWrittenInode = 0;
  bool mWrittenKnown = false;
  std::string mKeptAside;
};

} // namespace VelSys
