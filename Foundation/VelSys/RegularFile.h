#pragma once
// Reading files that other programs or people made: only regular files are read, never a fifo,
// a device or a socket, and never more than the caller's limit.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace VelSys {

struct FileIdentity;

// Opens `path` for reading without waiting for a writer (a fifo would block a plain open) and
// answers the descriptor, with blocking reads restored, when it names a regular file (links
// followed); otherwise -1 with errno set (EINVAL for a file of another kind).
int OpenRegularFile(const std::string& path);

// Opens the folder at `path` (links followed) for reading its entries and answers the
// descriptor; -1 with errno set when it cannot (ENOTDIR for anything but a folder).
int OpenFolder(const std::string& path);

// Reads the whole regular file at `path` into `bytes`. Answers false, leaving `bytes` empty and
// saying why in `error` (when given), when the file is missing, is not a regular file, cannot be
// read, holds more than `maxBytes` bytes, or the memory for it cannot be had; errno then holds
// the reason (EISDIR for a folder, EINVAL for another kind of file, EFBIG for a file that is too
// large, ENOMEM, or what the system answered).
bool ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& bytes, std::string* error = nullptr);

// The bytes of a file read whole, in storage that the read fills without clearing it first (a
// string is cleared as it grows): for a caller that reads large files and only looks at them.
class FileBytes {
public:
  const char* data() const { return mData.get(); }
  std::size_t size() const { return mSize; }
  bool empty() const { return mSize == 0; }
  std::string_view view() const { return {mData.get(), mSize}; }

private:
  friend struct FileBytesFill;
  std::unique_ptr<char[]> mData;
  std::size_t mSize = 0;
};

// The same read into `bytes`. `identity`, when given, gets the file's identity as it was opened,
// before its first byte was read: a later write shows as a change of it.
bool ReadRegularFile(const std::string& path, std::size_t maxBytes, FileBytes& bytes, std::string* error = nullptr,
                     FileIdentity* identity = nullptr);

} // namespace VelSys
