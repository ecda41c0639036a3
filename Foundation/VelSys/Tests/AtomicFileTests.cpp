#include "VelSys/AtomicFile.h"
#include "VelSys/FileSpecFunctions.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/FileTesting.h"
#include "TemporaryFolder.h"

#include <atomic>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <cerrno>
#include <cstring>

using VelSys::Testing::FileWriteFault;
using VelSys::Testing::ScopedFileWriteFault;
using VelSysTesting::ReadBytes;
using VelSysTesting::TemporaryFolder;
using VelSysTesting::WriteBytes;

namespace {

mode_t ModeOf(const std::string& path)
{
  struct stat info {};
  stat(path.c_str(), &info);
  return info.st_mode & 07777;
}

} // namespace

TEST(AtomicFile, WritesANewFileWithTheUsualPermissionsAndNothingElse)
{
  TemporaryFolder temporary;
  const std::string path = temporary / "list.pal";
  std::string error = "stale";
  ASSERT_TRUE(VelSys::WriteFileAtomically(path, "<pws.activities/>", &error));
  EXPECT_EQ(error, "");
  EXPECT_EQ(ReadBytes(path), "<pws.activities/>");
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(ModeOf(path), 0666 & ~mask);
  EXPECT_EQ(temporary.Entries(), std::vector<std::string>{"list.pal"});
}

TEST(AtomicFile, ReplacesAFileKeepingItsPermissions)
{
  TemporaryFolder temporary;
  const std::string path = temporary / "list.pal";
  WriteBytes(path, "old content that is longer than the new one");
  chmod(path.c_str(), 0640);
  ASSERT_TRUE(VelSys::WriteFileAtomically(path, "new"));
  EXPECT_EQ(ReadBytes(path), "new");
  EXPECT_EQ(ModeOf(path), 0640u);
  ASSERT_TRUE(VelSys::WriteFileAtomically(path, ""));
  EXPECT_EQ(ReadBytes(path), "");
  EXPECT_EQ(temporary.Entries().size(), 1u);
}

TEST(AtomicFile, WritesThroughALinkAndKeepsTheLink)
{
  TemporaryFolder temporary;
  WriteBytes(temporary / "target.xml", "old");
  std::filesystem::create_symlink(temporary / "target.xml", temporary / "link.xml");
  ASSERT_TRUE(VelSys::WriteFileAtomically(temporary / "link.xml", "new"));
  EXPECT_TRUE(std::filesystem::is_symlink(temporary / "link.xml"));
  EXPECT_EQ(ReadBytes(temporary / "target.xml"), "new");
}

TEST(AtomicFile, KeepsTheOldFileByteForByteUnderEveryFault)
{
  struct Case {
    FileWriteFault fault;
    const char* reason;          // part of the error text
  } cases[] = {
      {FileWriteFault::NoSpace, std::strerror(ENOSPC)},
      {FileWriteFault::IOError, std::strerror(EIO)},
      {FileWriteFault::ShortWrite, std::strerror(EIO)},
      {FileWriteFault::FsyncFails, std::strerror(EIO)},
      {FileWriteFault::RenameFails, std::strerror(EACCES)},
  };
  const std::string old = std::string("old\0bytes\xff", 10);
  std::string large(300000, 'n');
  for (const Case& c : cases) {
    TemporaryFolder temporary;
    const std::string path = temporary / "list.pal";
    WriteBytes(path, old);
    chmod(path.c_str(), 0604);
    std::string error;
    {
      ScopedFileWriteFault fault(c.fault);
      EXPECT_FALSE(VelSys::WriteFileAtomically(path, large, &error)) << static_cast<int>(c.fault);
      EXPECT_FALSE(VelSys::WriteFileAtomically(temporary / "new.pal", "x")) << static_cast<int>(c.fault);
    }
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_EQ(ReadBytes(path), old) << static_cast<int>(c.fault);
    EXPECT_EQ(ModeOf(path), 0604u);
    EXPECT_EQ(temporary.Entries(), std::vector<std::string>{"list.pal"}) << static_cast<int>(c.fault);
  }
}

TEST(AtomicFile, InterruptedAndPartialWritesStillWriteEveryByte)
{
  TemporaryFolder temporary;
  std::string content(100003, '\0');
  for (size_t i = 0; i < content.size(); ++i)
    content[i] = static_cast<char>(i % 251);
  ScopedFileWriteFault fault(FileWriteFault::ChoppedWrites);
  ASSERT_TRUE(VelSys::WriteFileAtomically(temporary / "big.bin", content));
  EXPECT_EQ(ReadBytes(temporary / "big.bin"), content);
}

TEST(AtomicFile, RefusesMissingFoldersFoldersAndEmptyPaths)
{
  TemporaryFolder temporary;
  std::string error;
  EXPECT_FALSE(VelSys::WriteFileAtomically(temporary / "missing/list.pal", "x", &error));
  EXPECT_NE(error.find(std::strerror(ENOENT)), std::string::npos) << error;
  std::filesystem::create_directory(temporary / "folder");
  EXPECT_FALSE(VelSys::WriteFileAtomically(temporary / "folder", "x", &error));
  EXPECT_TRUE(std::filesystem::is_directory(temporary / "folder"));
  EXPECT_FALSE(VelSys::WriteFileAtomically("", "x", &error));
  EXPECT_FALSE(VelSys::WriteFileAtomically(temporary / "folder/", "x", nullptr));
  EXPECT_EQ(temporary.Entries(), std::vector<std::string>{"folder"});
}

TEST(AtomicFile, KeepsTheStoredTypeCodeOfTheFileItReplaces)
{
  TemporaryFolder temporary;
  const VelSys::FileSpec spec = VelSys::FileSpec::FromPath(temporary / "list.pal");
  WriteBytes(spec.GetPath(), "old");
  if (!VelSys::FileSpecFunctions::SetFileType(spec, VelSys::FourCC("PACL")))
    GTEST_SKIP() << "the temporary folder keeps no user attributes";
  ASSERT_TRUE(VelSys::WriteFileAtomically(spec.GetPath(), "new"));
  EXPECT_EQ(VelSys::FileSpecFunctions::GetFileType(spec), VelSys::FourCC("PACL"));
}

TEST(AtomicFile, LeavesAFileTheUserMayNotWrite)
{
  if (geteuid() == 0)
    GTEST_SKIP() << "the superuser may write every file";
  TemporaryFolder temporary;
  const std::string path = temporary / "locked.pal";
  WriteBytes(path, "old");
  chmod(path.c_str(), 0444);
  std::string error;
  EXPECT_FALSE(VelSys::WriteFileAtomically(path, "new", &error));
  EXPECT_NE(error.find(std::strerror(EACCES)), std::string::npos) << error;
  EXPECT_EQ(ReadBytes(path), "old");
}

TEST(AtomicFile, SavesFilesWhoseNamesTakeTheWholeLimit)
{
  TemporaryFolder folder;
  std::string twoByteName;
  for (int i = 0; i < 127; ++i)
    twoByteName += "\xC3\xA9"; // 254 bytes of é: the temporary name is cut between characters
  const std::vector<std::string> names = {std::string(248, 'a'), std::string(250, 'b'), std::string(255, 'c'),
                                          twoByteName + "x"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name.size());
    std::string error;
    ASSERT_TRUE(VelSys::WriteFileAtomically(folder / name, "first", &error)) << error;
    ASSERT_TRUE(VelSys::WriteFileAtomically(folder / name, "second", &error)) << error;
    EXPECT_EQ(ReadBytes(folder / name), "second");
  }
  EXPECT_EQ(folder.Entries().size(), names.size());
}

// A name one byte over the limit: the temporary file is made, the rename refuses the name.
// Nothing was there to replace, and nothing is left behind.
TEST(AtomicFile, ANewFileWhoseNameIsTooLongIsNotCreatedAndNotSaidToBeReplaced)
{
  TemporaryFolder folder;
  const std::string path = folder / std::string(256, 'n');
  std::string error;
  EXPECT_FALSE(VelSys::WriteFileAtomically(path, "list", &error));
  EXPECT_EQ(error.rfind("Cannot create \"" + path + "\"", 0), 0u) << error;
  EXPECT_NE(error.find(std::strerror(ENAMETOOLONG)), std::string::npos) << error;
  EXPECT_TRUE(folder.Entries().empty());

  // A file that is there is replaced, and a refused rename says so.
  const std::string existing = folder / "list.pal";
  WriteBytes(existing, "old");
  ScopedFileWriteFault refused(FileWriteFault::RenameFails);
  EXPECT_FALSE(VelSys::WriteFileAtomically(existing, "new", &error));
  EXPECT_EQ(error.rfind("Cannot replace \"" + existing + "\"", 0), 0u) << error;
}

TEST(AtomicFile, ClearsTemporaryFilesOfSavesThatNeverFinished)
{
  TemporaryFolder folder;
  WriteBytes(folder / "list.pal", "old");
  // Left by a save whose process died, and by a save still running (it holds its lock).
  WriteBytes(folder / ".list.pal.Ab12Cd", "half of a list");
  WriteBytes(folder / ".list.pal.Zz99yy", "a save under way");
  const int running = open((folder / ".list.pal.Zz99yy").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(flock(running, LOCK_EX), 0);
  // Not temporary files of this file: kept.
  const std::vector<std::string> others = {".list.pal.Ab12C", ".list.pal.Ab_2Cd", ".other.pal.Ab12Cd", "list.pal.Ab12Cd"};
  for (const std::string& other : others)
    WriteBytes(folder / other, "someone else's");

  ASSERT_TRUE(VelSys::WriteFileAtomically(folder / "list.pal", "new"));
  EXPECT_EQ(ReadBytes(folder / "list.pal"), "new");
  EXPECT_FALSE(std::filesystem::exists(folder / ".list.pal.Ab12Cd"));
  EXPECT_EQ(ReadBytes(folder / ".list.pal.Zz99yy"), "a save under way");
  for (const std::string& other : others)
    EXPECT_EQ(ReadBytes(folder / other), "someone else's") << other;
  close(running);
  EXPECT_EQ(folder.Entries().size(), others.size() + 2);
}

TEST(AtomicFile, TheTemporaryFileHasTheGivenPermissionsBeforeAnyByteIsInIt)
{
  TemporaryFolder folder;
  WriteBytes(folder / "settings", "old");
  chmod((folder / "settings").c_str(), 0644);
  // Writes of a few bytes at a time keep the temporary file in the folder long enough to be seen.
  const std::string bytes(200000, 's');
  std::atomic<bool> saving{true};
  std::atomic<int> seen{0};
  std::atomic<int> exposed{0};
  std::thread watcher([&] {
    while (saving) {
      for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        struct stat info {};
        if (entry.path().filename().string().rfind(".settings.", 0) != 0 || stat(entry.path().c_str(), &info) != 0 ||
            info.st_size == 0)
          continue;
        ++seen;
        if ((info.st_mode & 0077) != 0)
          ++exposed;
      }
    }
  });
  {
    ScopedFileWriteFault chopped(FileWriteFault::ChoppedWrites);
    for (int i = 0; i < 20 && seen == 0; ++i)
      ASSERT_TRUE(VelSys::WriteFileAtomically(folder / "settings", bytes, nullptr, 0600));
  }
  saving = false;
  watcher.join();
  if (seen == 0)
    GTEST_SKIP() << "the temporary file was never seen while it was written";
  EXPECT_EQ(exposed, 0);
  EXPECT_EQ(ModeOf(folder / "settings"), 0600u);
}

// Content written piece by piece: the old file stays whole until the writer commits, and a writer
// that fails between pieces or is given up leaves it as it was, with no temporary file.
TEST(AtomicFileWriter, ReplacesTheFileOnlyWhenCommitted)
{
  TemporaryFolder temporary;
  const std::string path = temporary / "list.pal";
  WriteBytes(path, "old");
  {
    VelSys::AtomicFileWriter writer;
    ASSERT_TRUE(writer.Open(path));
    EXPECT_TRUE(writer.Write("new "));
    EXPECT_TRUE(writer.Write("content"));
    EXPECT_EQ(ReadBytes(path), "old");
    ASSERT_TRUE(writer.Commit());
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_TRUE(writer.GetError().empty());
  }
  EXPECT_EQ(ReadBytes(path), "new content");
  EXPECT_EQ(temporary.Entries(), std::vector<std::string>{"list.pal"});

  enum class End { FaultBetweenPieces, Abandoned, Destroyed };
  for (End end : {End::FaultBetweenPieces, End::Abandoned, End::Destroyed}) {
    {
      VelSys::AtomicFileWriter writer;
      ASSERT_TRUE(writer.Open(path));
      EXPECT_TRUE(writer.Write("first piece"));
      if (end == End::FaultBetweenPieces) {
        ScopedFileWriteFault fault(FileWriteFault::NoSpace);
        EXPECT_FALSE(writer.Write("second piece"));
        EXPECT_NE(writer.GetError().find(std::strerror(ENOSPC)), std::string::npos) << writer.GetError();
        EXPECT_FALSE(writer.Write("third piece"));
        EXPECT_FALSE(writer.Commit());
      } else if (end == End::Abandoned) {
        writer.Abandon();
        EXPECT_FALSE(writer.Commit());
      }
    }
    EXPECT_EQ(ReadBytes(path), "new content") << static_cast<int>(end);
    EXPECT_EQ(temporary.Entries(), std::vector<std::string>{"list.pal"}) << static_cast<int>(end);
  }
}
