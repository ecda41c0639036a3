#include "VelXml/FileSpecInStream.h"

#include "VelSys/FileSpec.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Xml {

FileSpecInStream::FileSpecInStream(const VelSys::FileSpec& file)
{
  mSystemId = file.GetPath();
  if (mSystemId.empty())
    return;
  const int descriptor = open(mSystemId.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (descriptor < 0)
    return;
  struct stat status;
  // Only regular files: a fifo or a device could block or never end.
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) ||
      static_cast<unsigned long long>(status.st_size) > kMaxFileSize) {
    close(descriptor);
    return;
  }
  std::string bytes;
  bytes.resize(static_cast<std::size_t>(status.st_size));
  std::size_t filled = 0;
  bool failed = false;
  for (;;) {
    if (filled == bytes.size()) {
      // The file may have grown since fstat; read on, within the limit. A probe comes first,
      // so that a file of the size fstat gave is not copied into a larger buffer.
      char probe[4096];
      ssize_t more = read(descriptor, probe, sizeof probe);
      if (more < 0 && errno == EINTR)
        continue;
      if (more <= 0) {
        failed = more < 0;
        break;
      }
      if (bytes.size() + static_cast<std::size_t>(more) > kMaxFileSize) {
        failed = true;
        break;
      }
      bytes.append(probe, static_cast<std::size_t>(more));
      filled += static_cast<std::size_t>(more);
      bytes.resize(std::min(kMaxFileSize, bytes.size() + 65536));
      continue;
    }
    const ssize_t count = read(descriptor, bytes.data() + filled, bytes.size() - filled);
    if (count < 0) {
      if (errno == EINTR)
        continue;
      failed = true;
      break;
    }
    if (count == 0)
      break;
    filled += static_cast<std::size_t>(count);
  }
  close(descriptor);
  if (failed)
    return;
  bytes.resize(filled);
  mBytes = std::move(bytes);
  mOpen = true;
}

} // namespace Xml
