#include "VelSys/AtomicFile.h"
#include "VelSys/FileSpecFunctions.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/FileTesting.h"
#include "TemporaryFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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
      {FileWriteFault::NoSpace, "No space left on device"},
      {FileWriteFault::IOError, "Input/output error"},
      {FileWriteFault::ShortWrite, "Input/output error"},
      {FileWriteFault::FsyncFails, "Input/output error"},
      {FileWriteFault::RenameFails, "Permission denied"},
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
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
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
  EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
  EXPECT_EQ(ReadBytes(path), "old");
}
