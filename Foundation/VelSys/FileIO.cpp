#include "VelSys/FileIO.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace VelSys {

FileIO::~FileIO()
{
  Close();
}

bool FileIO::Open(const FileSpec& spec, int accessMode, int cacheMode, int bufferSize, int threadMode)
{
  Close();
  mSpec = spec;
  return Open(accessMode, cacheMode, bufferSize, threadMode);
}

bool FileIO::Open(int accessMode, int, int, int)
{
  Close();
  if (!mSpec.IsValid())
    return false;
  // Non-blocking only while opening: a fifo would otherwise wait for its other end.
  int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  switch (accessMode) {
  case kRead:
    flags |= O_RDONLY;
    break;
  case kWrite:
    flags |= O_WRONLY | O_CREAT | O_TRUNC;
    break;
  case kReadWrite:
    flags |= O_RDWR | O_CREAT;
    break;
  case kAppend:
    flags |= O_WRONLY | O_CREAT | O_APPEND;
    break;
  default:
    return false;
  }
  int descriptor;
  do {
    descriptor = open(mSpec.GetPath().c_str(), flags, 0666);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0)
    return false;
  // Regular files only: a device or a fifo could block or never end.
  struct stat info;
  if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(descriptor);
    return false;
  }
  fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
  mDescriptor = descriptor;
  mPushedBack = -1;
  mError = false;
  return true;
}

void FileIO::Close()
{
  if (mDescriptor >= 0)
    close(mDescriptor);
  mDescriptor = -1;
  mPushedBack = -1;
}

int64_t FileIO::Read(void* buffer, int64_t count)
{
  if (!IsOpen() || count < 0) {
    mError = true;
    return 0;
  }
  char* out = static_cast<char*>(buffer);
  int64_t done = 0;
  if (count > 0 && mPushedBack >= 0) {
    out[done++] = static_cast<char>(mPushedBack);
    mPushedBack = -1;
  }
  while (done < count) {
    const ssize_t result = read(mDescriptor, out + done, static_cast<size_t>(count - done));
    if (result < 0) {
      if (errno == EINTR)
        continue;
      mError = true;
      break;
    }
    if (result == 0)
      break;
    done += result;
  }
  return done;
}

int64_t FileIO::Write(const void* bytes, int64_t count)
{
  if (!IsOpen() || count < 0)
    return -1;
  const char* in = static_cast<const char*>(bytes);
  int64_t done = 0;
  while (done < count) {
    const ssize_t result = write(mDescriptor, in + done, static_cast<size_t>(count - done));
    if (result < 0) {
      if (errno == EINTR)
        continue;
      return done > 0 ? done : -1;
    }
    if (result == 0)
      break;
    done += result;
  }
  return done;
}

int FileIO::ReadByte()
{
  unsigned char byte;
  return Read(&byte, 1) == 1 ? byte : -1;
}

bool FileIO::Read8BitTextLine(std::string& line, int newlineMode)
{
  line.clear();
  if (!IsOpen())
    return false;
  bool any = false;
  for (;;) {
    const int c = ReadByte();
    if (c < 0)
      return any;
    any = true;
    if (c == '\n')
      return true;
    if (c == '\r' && newlineMode == 0) {
      const int next = ReadByte();
      if (next >= 0 && next != '\n')
        mPushedBack = next;
      return true;
    }
    line += static_cast<char>(c);
  }
}

int64_t FileIO::GetSize() const
{
  struct stat info;
  if (!IsOpen() || fstat(mDescriptor, &info) != 0)
    return -1;
  return info.st_size;
}

int64_t FileIO::GetPosition() const
{
  if (!IsOpen())
    return -1;
  const off_t position = lseek(mDescriptor, 0, SEEK_CUR);
  return position < 0 ? -1 : position - (mPushedBack >= 0 ? 1 : 0);
}

bool FileIO::SetPosition(int64_t position)
{
  if (!IsOpen() || position < 0)
    return false;
  mPushedBack = -1;
  return lseek(mDescriptor, position, SEEK_SET) == position;
}

} // namespace VelSys
