#include "VelSys/VelSysOld.h"
#include "VelSys/AtomicFile.h"
#include "VelSys/RegularFile.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace VelSys {

namespace {

// Larger files are no files of this layer.
constexpr std::size_t kMaximumSize = 64 * 1024 * 1024;

void PutWord(std::string& bytes, size_t at, int32_t value)
{
  const uint32_t word = static_cast<uint32_t>(value);
  const char encoded[4] = {static_cast<char>(word >> 24), static_cast<char>(word >> 16), static_cast<char>(word >> 8),
                           static_cast<char>(word)};
  if (at + 4 > bytes.size())
    bytes.resize(at + 4);
  bytes.replace(at, 4, encoded, 4);
}

} // namespace

fil::~fil()
{
  filclo(this);
}

int saveFile(fil* file, FileError*, const FileSpec& spec, int)
{
  if (!file)
    return -1;
  filclo(file);
  if (!spec.IsValid() || spec.IsFolder())
    return -1;
  const FileSpec folder = spec.GetParent();
  if (!folder.IsFolder() || access(folder.GetPath().c_str(), W_OK | X_OK) != 0)
    return -1;
  std::string target;
  if (!CheckFileReplaceable(spec.GetPath(), target))
    return -1;
  file->mMode = fil::Mode::Writing;
  file->mPath = spec.GetPath();
  file->mBytes.clear();
  file->mPosition = 0;
  file->mPastEnd = false;
  return 0;
}

int openFile(fil* file, FileError*, const FileSpec& spec)
{
  if (!file)
    return -1;
  filclo(file);
  std::string bytes;
  if (!spec.IsValid() || !ReadRegularFile(spec.GetPath(), kMaximumSize, bytes))
    return -1;
  file->mMode = fil::Mode::Reading;
  file->mPath = spec.GetPath();
  file->mBytes = std::move(bytes);
  file->mPosition = 0;
  file->mPastEnd = false;
  return 0;
}

void filwri32sub(fil* file, int32_t value)
{
  if (!file || file->mMode != fil::Mode::Writing)
    return;
  PutWord(file->mBytes, file->mPosition, value);
  file->mPosition += 4;
}

int32_t filrea32sub(fil* file)
{
  if (!file || file->mMode != fil::Mode::Reading)
    return 0;
  if (file->mPosition + 4 > file->mBytes.size()) {
    file->mPosition = file->mBytes.size();
    file->mPastEnd = true;
    return 0;
  }
  const auto* bytes = reinterpret_cast<const unsigned char*>(file->mBytes.data() + file->mPosition);
  file->mPosition += 4;
  return static_cast<int32_t>((uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) |
                              bytes[3]);
}

int32_t filwripos(fil* file)
{
  if (!file || file->mMode != fil::Mode::Writing)
    return 0;
  const int32_t position = static_cast<int32_t>(file->mPosition);
  filwri32sub(file, 0);
  return position;
}

void filwrilen(fil* file, int32_t position)
{
  if (!file || file->mMode != fil::Mode::Writing || position < 0 ||
      static_cast<size_t>(position) + 4 > file->mPosition)
    return;
  PutWord(file->mBytes, static_cast<size_t>(position),
          static_cast<int32_t>(file->mPosition - static_cast<size_t>(position) - 4));
}

void filwristrnul(fil* file, const char* text)
{
  if (!file || file->mMode != fil::Mode::Writing)
    return;
  std::string bytes = text ? std::string(text) : std::string();
  bytes.push_back('\0');
  if (file->mPosition + bytes.size() > file->mBytes.size())
    file->mBytes.resize(file->mPosition + bytes.size());
  file->mBytes.replace(file->mPosition, bytes.size(), bytes);
  file->mPosition += bytes.size();
}

int filreastrnul(fil* file, char* buffer, int capacity)
{
  int kept = 0;
  if (file && file->mMode == fil::Mode::Reading) {
    for (;;) {
      if (file->mPosition >= file->mBytes.size()) {
        file->mPastEnd = true;
        break;
      }
      const char c = file->mBytes[file->mPosition++];
      if (c == '\0')
        break;
      if (buffer && kept + 1 < capacity)
        buffer[kept++] = c;
    }
  }
  if (buffer && capacity > 0)
    buffer[kept] = '\0';
  return kept;
}

int32_t filpos(fil* file)
{
  return file && file->IsOpen() ? static_cast<int32_t>(file->mPosition) : 0;
}

void filpos(fil* file, int32_t position)
{
  if (!file || file->mMode != fil::Mode::Reading)
    return;
  if (position < 0 || static_cast<size_t>(position) > file->mBytes.size()) {
    file->mPosition = file->mBytes.size();
    file->mPastEnd = true;
    return;
  }
  file->mPosition = static_cast<size_t>(position);
}

int filclo(fil* file)
{
  if (!file || !file->IsOpen())
    return 0;
  int result = 0;
  if (file->mMode == fil::Mode::Writing && !WriteFileAtomically(file->mPath, file->mBytes))
    result = -1;
  file->mMode = fil::Mode::Closed;
  file->mBytes.clear();
  file->mPath.clear();
  file->mPosition = 0;
  return result;
}

} // namespace VelSys
