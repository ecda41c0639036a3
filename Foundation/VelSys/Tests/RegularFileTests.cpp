// Reading what other programs made: only regular files, never more than the limit, and never
// waiting on a fifo.
#include "VelSys/FileIO.h"
#include "VelSys/FileSpec.h"
#include "VelSys/FileTesting.h"
#include "VelSys/RegularFile.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

using VelSysTesting::TemporaryFolder;
using VelSysTesting::WriteBytes;

namespace {

// A folder holding one of each kind of file a hostile link or name can lead a reader to.
struct HostileFolder {
  HostileFolder()
  {
    WriteBytes(folder / "plain", "twelve bytes");
    mkfifo((folder / "fifo").c_str(), 0600);
    symlink("/dev/zero", (folder / "zero").c_str());
    symlink("plain", (folder / "link").c_str());
    mkdir((folder / "folder").c_str(), 0700);
    // Sparse: it claims 6 GiB and takes no room.
    const int descriptor = open((folder / "huge").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    EXPECT_EQ(ftruncate(descriptor, off_t(6) << 30), 0);
    close(descriptor);
  }
  TemporaryFolder folder;
};

// Runs `read` with a time limit; a reader that blocks on the fifo is set free by opening its
// other end, so that the test fails instead of hanging.
bool FinishesInTime(const std::string& fifo, const std::function<void()>& read)
{
  auto done = std::async(std::launch::async, read);
  if (done.wait_for(std::chrono::minutes(10)) == std::future_status::ready)
    return true;
  const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (writer >= 0)
    close(writer);
  done.wait();
  return false;
}

} // namespace

TEST(RegularFile, ReadsRegularFilesWithinTheLimitAndRefusesEverythingElse)
{
  HostileFolder hostile;
  struct Case {
    const char* name;
    std::size_t limit;
    bool read;
    const char* reason;
    int error; // errno after a failure
  };
  const Case cases[] = {
      {"plain", 12, true, "", 0},
      {"link", 1024, true, "", 0},
      {"plain", 11, false, "the file is too large", EFBIG},
      {"huge", std::size_t(256) << 20, false, "the file is too large", EFBIG},
      {"fifo", 1024, false, "it is not a regular file", EINVAL},
      {"zero", 1024, false, "it is not a regular file", EINVAL},
      {"folder", 1024, false, std::strerror(EISDIR), EISDIR},
      {"missing", 1024, false, std::strerror(ENOENT), ENOENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = hostile.folder / c.name;
    std::string bytes = "old";
    std::string error;
    bool read = false;
    int number = 0;
    ASSERT_TRUE(FinishesInTime(hostile.folder / "fifo", [&] {
      read = VelSys::ReadRegularFile(path, c.limit, bytes, &error);
      number = errno;
    }));
    EXPECT_EQ(read, c.read);
    EXPECT_EQ(bytes, c.read ? "twelve bytes" : "");
    if (!c.read) {
      EXPECT_EQ(error, "Cannot read \"" + path + "\": " + c.reason);
      EXPECT_EQ(number, c.error);
    }
  }
}

// Both reads give the file byte for byte, whatever its size against the reads' buffers, also a
// file that tells no size (the system's files under /proc are made as they are read); a file is
// read up to the limit and refused one byte over it.
TEST(RegularFile, ReadsEveryByteOfFilesOfAnySize)
{
  TemporaryFolder folder;
  std::vector<std::string> paths;
  for (std::size_t size : {0ul, 1ul, 4095ul, 4096ul, 4097ul, 65535ul, 65536ul, 65537ul, 69633ul, (1ul << 20) + 3}) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
      bytes[i] = static_cast<char>((i * 131 + i / 251) % 256);
    paths.push_back(folder / std::to_string(size));
    WriteBytes(paths.back(), bytes);
  }
  // Files that tell no size: a small one, and one that outgrows the reads' room many times.
  paths.push_back("/proc/self/mountinfo");
  if (access("/proc/kallsyms", R_OK) == 0)
    paths.push_back("/proc/kallsyms");
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    const std::string expected = VelSysTesting::ReadBytes(path);
    std::string bytes = "old";
    ASSERT_TRUE(VelSys::ReadRegularFile(path, expected.size(), bytes));
    EXPECT_TRUE(bytes == expected);
    VelSys::FileBytes read;
    ASSERT_TRUE(VelSys::ReadRegularFile(path, expected.size(), read));
    EXPECT_TRUE(read.view() == expected);
    if (!expected.empty()) {
      std::string error;
      EXPECT_FALSE(VelSys::ReadRegularFile(path, expected.size() - 1, read, &error));
      EXPECT_EQ(errno, EFBIG);
      EXPECT_TRUE(read.empty());
      EXPECT_EQ(error, "Cannot read \"" + path + "\": the file is too large");
    }
  }
}

TEST(RegularFile, AReadRefusalForTestsFailsThatFileAsTheSystemDoes)
{
  HostileFolder hostile;
  const std::string plain = hostile.folder / "plain";
  std::string bytes;
  std::string error;
  {
    const VelSys::Testing::ScopedFileReadRefusal refusal(plain, EACCES);
    EXPECT_FALSE(VelSys::ReadRegularFile(plain, 1024, bytes, &error));
    EXPECT_EQ(errno, EACCES);
    EXPECT_EQ(error, "Cannot read \"" + plain + "\": Permission denied");
    EXPECT_TRUE(VelSys::ReadRegularFile(hostile.folder / "link", 1024, bytes)) << "another path is read";
  }
  EXPECT_TRUE(VelSys::ReadRegularFile(plain, 1024, bytes));
}

TEST(RegularFile, IsFileAndFileIOTakeRegularFilesOnly)
{
  HostileFolder hostile;
  const struct {
    const char* name;
    bool isFile;
  } cases[] = {{"plain", true}, {"link", true}, {"huge", true}, {"fifo", false}, {"zero", false}, {"folder", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const VelSys::FileSpec spec = VelSys::FileSpec::FromPath(hostile.folder / c.name);
    EXPECT_EQ(spec.IsFile(), c.isFile);
    for (int mode : {VelSys::FileIO::kRead, VelSys::FileIO::kReadWrite, VelSys::FileIO::kAppend}) {
      bool opened = false;
      ASSERT_TRUE(FinishesInTime(hostile.folder / "fifo", [&] {
        VelSys::FileIO io;
        opened = io.Open(spec, mode, 0, 0, 0);
      }));
      EXPECT_EQ(opened, c.isFile) << "mode " << mode;
    }
  }
}
