#include "VelSys/RegularFile.h"
#include "VelSys/FileTesting.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace VelSys {

namespace Testing {

namespace {
std::atomic<bool> gReadRefused{false};
std::mutex gReadRefusalLock;
std::string gReadRefusedPath;
int gReadRefusal = 0;
} // namespace

void SetFileReadRefusal(const std::string& path, int error)
{
  std::lock_guard<std::mutex> lock(gReadRefusalLock);
  gReadRefusedPath = path;
  gReadRefusal = error;
  gReadRefused.store(!path.empty() && error != 0, std::memory_order_relaxed);
}

int GetFileReadRefusal(const std::string& path)
{
  if (!gReadRefused.load(std::memory_order_relaxed))
    return 0;
  std::lock_guard<std::mutex> lock(gReadRefusalLock);
  return path == gReadRefusedPath ? gReadRefusal : 0;
}

} // namespace Testing

namespace {

std::string Reason(const std::string& path, const char* what)
{
  return "Cannot read \"" + path + "\": " + what;
}

} // namespace

namespace {

// open(2) for reading, with the read refusal of the test seam.
int OpenForReading(const std::string& path, int flags)
{
  if (path.empty() || path.find('\0') != std::string::npos) {
    errno = ENOENT;
    return -1;
  }
  if (const int refused = Testing::GetFileReadRefusal(path)) {
    errno = refused;
    return -1;
  }
  int descriptor;
  do {
    descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | flags);
  } while (descriptor < 0 && errno == EINTR);
  return descriptor;
}

} // namespace

int OpenRegularFile(const std::string& path)
{
  const int descriptor = OpenForReading(path, O_NONBLOCK | O_NOCTTY);
  if (descriptor < 0)
    return -1;
  struct stat status {};
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    const int reason = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
    close(descriptor);
    errno = reason;
    return -1;
  }
  const int flags = fcntl(descriptor, F_GETFL);
  if (flags >= 0)
    fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
  return descriptor;
}

int OpenFolder(const std::string& path)
{
  return OpenForReading(path, O_DIRECTORY);
}

bool ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& bytes, std::string* error)
{
  bytes.clear();
  const auto fail = [&](const char* what, int reason) {
    bytes.clear();
    bytes.shrink_to_fit();
    if (error)
      *error = Reason(path, what);
    errno = reason;
    return false;
  };
  const int descriptor = OpenRegularFile(path);
  if (descriptor < 0) {
    const int reason = errno;
    return fail(reason == EINVAL ? "it is not a regular file" : std::strerror(reason), reason);
  }
  struct stat status;
  if (fstat(descriptor, &status) != 0) {
    const int reason = errno;
    close(descriptor);
    return fail(std::strerror(reason), reason);
  }
  if (static_cast<unsigned long long>(status.st_size) > maxBytes) {
    close(descriptor);
    return fail("the file is too large", EFBIG);
  }
  const char* failure = nullptr;
  int failureNumber = 0;
  try {
    bytes.resize(static_cast<std::size_t>(status.st_size));
    std::size_t filled = 0;
    for (;;) {
      if (filled == bytes.size()) {
        // The file may have grown since fstat: a probe comes first, so that a file of the size
        // fstat gave is not copied into a larger buffer; then read on, within the limit.
        char probe[4096];
        const ssize_t more = read(descriptor, probe, sizeof probe);
        if (more < 0) {
          if (errno == EINTR)
            continue;
          failureNumber = errno;
          failure = std::strerror(errno);
          break;
        }
        if (more == 0)
          break;
        if (bytes.size() + static_cast<std::size_t>(more) > maxBytes) {
          failureNumber = EFBIG;
          failure = "the file is too large";
          break;
        }
        bytes.append(probe, static_cast<std::size_t>(more));
        filled += static_cast<std::size_t>(more);
        bytes.resize(std::min(maxBytes, bytes.size() + 65536));
        continue;
      }
      const ssize_t count = read(descriptor, bytes.data() + filled, bytes.size() - filled);
      if (count < 0) {
        if (errno == EINTR)
          continue;
        failureNumber = errno;
        failure = std::strerror(errno);
        break;
      }
      if (count == 0)
        break;
      filled += static_cast<std::size_t>(count);
    }
    bytes.resize(filled);
  } catch (const std::bad_alloc&) {
    failureNumber = ENOMEM;
    failure = "not enough memory";
  }
  close(descriptor);
  if (failure)
    return fail(failure, failureNumber);
  return true;
}

} // namespace VelSys
