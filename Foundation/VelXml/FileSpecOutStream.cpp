/*
 * Checks early that a file can be replaced, then passes collected text in blocks to an atomic
 * writer and commits it on Close. The first block opens the writer, so a stream that never drains
 * touches no file before Close. After a failure, later drains do nothing and Close abandons the
 * writer instead of committing.
 */
#include "VelXml/FileSpecOutStream.h"

#include "VelSys/AtomicFile.h"
#include "VelSys/FileSpec.h"

#include <sys/stat.h>
#include <unistd.h>

namespace Xml {

namespace {

// Whether the file could be replaced: the same checks the atomic write meets later, made early
// so that callers can refuse before they build the text.
bool CanWrite(const std::string& path, std::string& error)
{
  if (path.empty() || path.back() == '/') {
    error = "No file to write";
    return false;
  }
  std::string target;
  if (!VelSys::CheckFileReplaceable(path, target, &error))
    return false;
  struct stat status;
  const std::size_t slash = target.rfind('/');
  // "a.xml" gives ".", "/a.xml" gives "/" and "/x/a.xml" gives "/x".
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
  if (stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
    error = "No such folder: " + folder;
    return false;
  }
  // Making a file in a folder and renaming it there needs both write and search permission.
  if (access(folder.c_str(), W_OK | X_OK) != 0) {
    error = "The folder may not be written: " + folder;
    return false;
  }
  return true;
}

} // namespace

// The text collected before it goes to the file.
constexpr std::size_t kBlockSize = 256 * 1024;

FileSpecOutStream::FileSpecOutStream(const VelSys::FileSpec& file) : mPath(file.GetPath())
{
  mOpen = CanWrite(mPath, mError);
  if (!mOpen)
    mOk = false;
  mDrainSize = kBlockSize;
}

FileSpecOutStream::FileSpecOutStream(const VelSys::FileSpec& file, const VelSys::FileIdentity& expected)
  : FileSpecOutStream(file)
{
  mExpecting = true;
  mExpected = expected;
  VelSys::FileIdentity now;
  // When no identity can be read, as for a file that is gone, the stream stays open.
  if (mOpen && VelSys::GetFileIdentity(mPath, now) && !(now == expected)) {
    mOpen = false;
    mOk = false;
    mChanged = true;
    mError = "\"" + mPath + "\" changed since it was read";
  }
}

// The collected bytes are cleared only once the writer has taken them.
bool FileSpecOutStream::WriteCollected()
{
  if (!mWriter.IsOpen() && !(mExpecting ? mWriter.Open(mPath, mExpected) : mWriter.Open(mPath))) {
    mChanged = mWriter.WasChanged();
    return false;
  }
  if (!mWriter.Write(mBytes))
    return false;
  mBytes.clear();
  return true;
}

void FileSpecOutStream::Drain()
{
  if (mOpen && mOk && !WriteCollected()) {
    mError = mWriter.GetError();
    mOk = false;
    mBytes.clear();
  }
}

// A result found here reaches nobody: call Close first to learn whether the file was written.
FileSpecOutStream::~FileSpecOutStream()
{
  if (!mClosed)
    Close();
}

bool FileSpecOutStream::Close()
{
  if (mClosed)
    return mWritten;
  // Set before any outcome is known, so that each way out counts as closed and a second call
  // answers mWritten.
  mClosed = true;
  if (!mOpen)
    return false;
  if (!mOk) {
    // A failed block has said what failed.
    if (mError.empty())
      mError = "The text could not be written as XML";
    mWriter.Abandon();
    return false;
  }
  // The commit is tried only after the last block is written, so a partial text never replaces the
  // file.
  mWritten = WriteCollected() && mWriter.Commit();
  if (!mWritten) {
    mError = mWriter.GetError();
    mChanged = mWriter.WasChanged();
  }
  mBytes.clear();
  mBytes.shrink_to_fit();
  return mWritten;
}

bool FileSpecOutStream::IsOk() const
{
  return mClosed ? mWritten : mOpen && mOk;
}

} // namespace Xml
