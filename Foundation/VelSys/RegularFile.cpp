/*
 * Reads a whole regular file into memory under a size limit, and opens files and folders for
 * reading. The two public read functions differ only in the storage they wrap; one template does
 * the work for both, opening through OpenRegularFile, which turns away anything but a regular
 * file. Failures travel as errno up to that template, which adds a readable reason. Tests can make
 * a chosen path fail before it reaches the system.
 */
#include "VelSys/RegularFile.h"
#include "VelSys/AtomicFile.h"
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
// Lets ordinary reads skip the mutex while no refusal is set. Relaxed order is enough, because the
// path and error number are only touched under the lock.
std::atomic<bool> gReadRefused{false};
std::mutex gReadRefusalLock;
std::string gReadRefusedPath;
int gReadRefusal = 0;
} // namespace

// An empty path or an error of 0 switches the refusal off. One path at a time can be refused; a
// new call replaces the last.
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
  // c_str() would end at an embedded null, so "a\0b" would open the different file "a".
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
  // Without O_NONBLOCK, opening a pipe that has no writer would wait before the type could be
  // checked. O_NOCTTY keeps a terminal from becoming the controlling one.
  const int descriptor = OpenForReading(path, O_NONBLOCK | O_NOCTTY);
  if (descriptor < 0)
    return -1;
  struct stat status {};
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    const int reason = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
    close(descriptor);
    // Set after close, which may itself change errno.
    errno = reason;
    return -1;
  }
  // The flag served only the open; callers get a descriptor with ordinary blocking reads.
  const int flags = fcntl(descriptor, F_GETFL);
  if (flags >= 0)
    fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
  return descriptor;
}

int OpenFolder(const std::string& path)
{
  return OpenForReading(path, O_DIRECTORY);
}

namespace {

// Storage that a read grows: `Grow` answers room for `capacity` bytes holding the first `filled`
// as they were, `Finish` keeps the first `filled`, `Clear` gives the room back.
struct StringFill {
  std::string& bytes;
  char* Grow(std::size_t capacity, std::size_t)
  {
    bytes.resize(capacity);
    return bytes.data();
  }
  void Finish(std::size_t filled) { bytes.resize(filled); }
  void Clear()
  {
    bytes.clear();
    bytes.shrink_to_fit();
  }
};

} // namespace

struct FileBytesFill {
  FileBytes& bytes;
  std::size_t capacity = 0;
  char* Grow(std::size_t wanted, std::size_t filled)
  {
    // The new block is left uninitialised, so only the first `filled` bytes have meaning until
    // more are read. For an empty file nothing is allocated and the pointer stays null.
    if (wanted > capacity) {
      auto data = std::make_unique_for_overwrite<char[]>(wanted);
      if (filled != 0)
        std::memcpy(data.get(), bytes.mData.get(), filled);
      bytes.mData = std::move(data);
      capacity = wanted;
    }
    return bytes.mData.get();
  }
  void Finish(std::size_t filled) { bytes.mSize = filled; }
  void Clear()
  {
    bytes.mData.reset();
    bytes.mSize = 0;
  }
};

namespace {

// `fill` is a copy but refers to the caller's storage, so results land there. On failure that
// storage is left empty and errno holds the reason; on success `error` is not touched. `identity`
// is taken from the open descriptor, so it describes the file being read even if the path is
// replaced meanwhile.
template <class Fill>
bool ReadInto(const std::string& path, std::size_t maxBytes, Fill fill, std::string* error,
              FileIdentity* identity = nullptr)
{
  fill.Clear();
  const auto fail = [&](const char* what, int reason) {
    fill.Clear();
    if (error)
      *error = Reason(path, what);
    // Comes last, as releasing storage and building the text can change errno.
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
  if (identity)
    GetFileIdentity(descriptor, *identity);
  if (static_cast<unsigned long long>(status.st_size) > maxBytes) {
    close(descriptor);
    return fail("the file is too large", EFBIG);
  }
  const char* failure = nullptr;
  int failureNumber = 0;
  // Growing the storage may throw; catching it here lets the descriptor be closed below on every
  // outcome.
  try {
    std::size_t capacity = static_cast<std::size_t>(status.st_size);
    char* data = fill.Grow(capacity, 0);
    std::size_t filled = 0;
    for (;;) {
      if (filled == capacity) {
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
        if (filled + static_cast<std::size_t>(more) > maxBytes) {
          failureNumber = EFBIG;
          failure = "the file is too large";
          break;
        }
        // The check above keeps this at least as large as the bytes in hand. If fstat gave 100
        // bytes and the probe brings 4096, the capacity becomes 100 + 4096 + 65536 = 69732, or the
        // limit if that is smaller. At the limit the next probe decides: end of file succeeds, one
        // more byte fails with EFBIG.
        capacity = std::min(maxBytes, filled + static_cast<std::size_t>(more) + 65536);
        data = fill.Grow(capacity, filled);
        std::memcpy(data + filled, probe, static_cast<std::size_t>(more));
        filled += static_cast<std::size_t>(more);
        continue;
      }
      const ssize_t count = read(descriptor, data + filled, capacity - filled);
      if (count < 0) {
        if (errno == EINTR)
          continue;
        failureNumber = errno;
        failure = std::strerror(errno);
        break;
      }
      // The file may have shrunk since fstat; Finish then keeps just what was read.
      if (count == 0)
        break;
      filled += static_cast<std::size_t>(count);
    }
    fill.Finish(filled);
  } catch (const std::bad_alloc&) {
    failureNumber = ENOMEM;
    failure = "not enough memory";
  }
  close(descriptor);
  if (failure)
    return fail(failure, failureNumber);
  return true;
}

} // namespace

bool ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& bytes, std::string* error)
{
  return ReadInto(path, maxBytes, StringFill{bytes}, error);
}

bool ReadRegularFile(const std::string& path, std::size_t maxBytes, FileBytes& bytes, std::string* error,
                     FileIdentity* identity)
{
  return ReadInto(path, maxBytes, FileBytesFill{bytes}, error, identity);
}

} // namespace VelSys
