#pragma once
// Helpers shared by the fuzz targets.
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <unistd.h>

namespace Fuzz {

// A private folder for the process, removed at exit, for readers that only read files.
inline const std::string& ScratchFolder()
{
  static const std::string folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "vel-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
      std::perror("mkdtemp");
      std::abort();
    }
    static std::string removed = pattern;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(removed, ignored);
    });
    return pattern;
  }();
  return folder;
}

// Replaces the file at `path` by the input.
inline void WriteInputFile(const std::string& path, const uint8_t* data, size_t size)
{
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    std::perror(path.c_str());
    std::abort();
  }
  for (size_t done = 0; done < size;) {
    const ssize_t count = ::write(fd, data + done, size - done);
    if (count <= 0) {
      std::perror(path.c_str());
      std::abort();
    }
    done += static_cast<size_t>(count);
  }
  ::close(fd);
}

// The whole of a (small) file the target wrote; false when it cannot be read.
inline bool ReadInputFile(const std::string& path, std::string& bytes)
{
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return false;
  bytes.clear();
  char buffer[65536];
  ssize_t count;
  while ((count = ::read(fd, buffer, sizeof buffer)) > 0)
    bytes.append(buffer, static_cast<size_t>(count));
  ::close(fd);
  return count == 0;
}

// An XML message handler for readers that report damaged input: each report is formatted, then
// dropped, so that a report built from the input must still be safe to format.
inline void DropMessage(const char* format, ...)
{
  char line[256];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(line, sizeof line, format, arguments);
  va_end(arguments);
}

inline std::string_view AsText(const uint8_t* data, size_t size)
{
  return std::string_view(reinterpret_cast<const char*>(data), size);
}

// A property of the reader that an input broke: a finding like a crash.
#define FUZZ_CHECK(condition)                                                                   \
  do {                                                                                          \
    if (!(condition)) {                                                                         \
      std::fprintf(stderr, "%s:%d: property does not hold: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                             \
    }                                                                                           \
  } while (false)

// The whole of a file the target wrote itself; that it cannot be read is a finding.
inline std::string ReadWrittenFile(const std::string& path)
{
  std::string bytes;
  FUZZ_CHECK(ReadInputFile(path, bytes));
  return bytes;
}

} // namespace Fuzz
