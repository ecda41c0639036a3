#include "VelSys/AtomicFile.h"
#include "VelSys/FileSpecFunctions.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/FileTesting.h"
#include "TemporaryFolder.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <sys/wait.h>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <dlfcn.h>

using VelSys::Testing::FileWriteFault;
using VelSys::Testing::ScopedFileWriteFault;
using VelSysTesting::ReadBytes;
using VelSysTesting::TemporaryFolder;
using VelSysTesting::WriteBytes;

// Every folder listing the process opens, counted: the C library's own calls, found after these.
std::atomic<int> gFolderListings{0};

extern "C" DIR* opendir(const char* name)
{
  static const auto next = reinterpret_cast<DIR* (*)(const char*)>(dlsym(RTLD_NEXT, "opendir"));
  ++gFolderListings;
  return next(name);
}

extern "C" DIR* fdopendir(int descriptor)
{
  static const auto next = reinterpret_cast<DIR* (*)(int)>(dlsym(RTLD_NEXT, "fdopendir"));
  ++gFolderListings;
  return next(descriptor);
}

namespace {

mode_t ModeOf(const std::string& path)
{
  struct stat info {};
  stat(path.c_str(), &info);
  return info.st_mode & 07777;
}

// The identity of `name` in an open folder, as the reader that opened it took it.
::testing::AssertionResult IdentityIn(int folder, const char* name, VelSys::FileIdentity& identity)
{
  const int read = openat(folder, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  const bool known = read >= 0 && VelSys::GetFileIdentity(read, identity);
  if (read >= 0)
    close(read);
  if (!known)
    return ::testing::AssertionFailure() << "cannot read " << name;
  return ::testing::AssertionSuccess();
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

// A link whose file is not there yet (a link made first, or one to a file that was removed): the
// file it names is made, and the link stays.
TEST(AtomicFile, WritesTheFileADanglingLinkNamesAndKeepsTheLink)
{
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links; // name, what it names
    std::string named;                                        // the file written
  };
  const std::vector<Case> cases = {
      {"absolute", {{"link.pal", "@/list.pal"}}, "list.pal"},
      {"relative, into a folder", {{"link.pal", "lists/list.pal"}}, "lists/list.pal"},
      {"through a second link", {{"link.pal", "second.pal"}, {"second.pal", "lists/list.pal"}}, "lists/list.pal"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TemporaryFolder temporary;
    std::filesystem::create_directory(temporary / "lists");
    for (const auto& [name, named] : c.links)
      std::filesystem::create_symlink(named.front() == '@' ? temporary / named.substr(2) : named, temporary / name);
    std::string error;
    ASSERT_TRUE(VelSys::WriteFileAtomically(temporary / "link.pal", "new", &error)) << error;
    for (const auto& link : c.links)
      EXPECT_TRUE(std::filesystem::is_symlink(temporary / link.first)) << link.first;
    EXPECT_EQ(ReadBytes(temporary / c.named), "new");
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(temporary / c.named)));
    ASSERT_TRUE(VelSys::WriteFileAtomically(temporary / "link.pal", "newer"));
    EXPECT_EQ(ReadBytes(temporary / c.named), "newer");
  }

  // Links that never end in a file are refused, and stay.
  TemporaryFolder temporary;
  std::filesystem::create_symlink("b.pal", temporary / "a.pal");
  std::filesystem::create_symlink("a.pal", temporary / "b.pal");
  std::string error;
  EXPECT_FALSE(VelSys::WriteFileAtomically(temporary / "a.pal", "new", &error));
  EXPECT_NE(error.find(std::strerror(ELOOP)), std::string::npos) << error;
  EXPECT_TRUE(std::filesystem::is_symlink(temporary / "a.pal"));
  EXPECT_TRUE(std::filesystem::is_symlink(temporary / "b.pal"));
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

namespace {

// Runs `work` in a child process as the unprivileged user 65534 and answers what it returned, or
// "not run" when that user could not be taken.
std::string AsAnotherUser(const std::function<std::string()>& work)
{
  int ends[2];
  if (pipe(ends) != 0)
    return "not run";
  const pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    const std::string answer = setgid(65534) == 0 && setuid(65534) == 0 ? work() : "not run";
    (void)!write(ends[1], answer.data(), answer.size());
    _exit(0);
  }
  close(ends[1]);
  std::string answer;
  char buffer[512];
  for (ssize_t length; (length = read(ends[0], buffer, sizeof buffer)) > 0;)
    answer.append(buffer, static_cast<size_t>(length));
  close(ends[0]);
  waitpid(child, nullptr, 0);
  return answer;
}

} // namespace

// In a folder with the sticky bit (/tmp) only a file's owner may replace it, though others may
// write it: the save is refused before anything is written, saying why.
TEST(AtomicFile, RefusesAtOnceAnotherUsersFileInAStickyFolder)
{
  if (geteuid() != 0)
    GTEST_SKIP() << "making a file of another user needs the superuser";
  TemporaryFolder temporary;
  chmod(temporary.Path().c_str(), 0755);
  const std::string shared = temporary / "shared";
  std::filesystem::create_directory(shared);
  chmod(shared.c_str(), 01777);
  const std::string path = shared + "/list.pal";
  WriteBytes(path, "old");
  ASSERT_EQ(chown(path.c_str(), 12345, 12345), 0);
  chmod(path.c_str(), 0666);

  const std::string answer = AsAnotherUser([&path] {
    VelSys::AtomicFileWriter writer;
    if (writer.Open(path))
      return std::string("opened");
    std::string error;
    std::string target;
    if (VelSys::CheckFileReplaceable(path, target) || VelSys::WriteFileAtomically(path, "new", &error))
      return std::string("written");
    return writer.GetError() + "\n" + error;
  });
  ASSERT_NE(answer, "not run");
  EXPECT_EQ(std::count(answer.begin(), answer.end(), '\n'), 1) << answer;
  EXPECT_EQ(answer.find(std::strerror(EPERM)), std::string::npos) << answer;
  const size_t first = answer.find("another user owns the file");
  EXPECT_NE(first, std::string::npos) << answer;
  EXPECT_NE(answer.find("another user owns the file", first + 1), std::string::npos) << answer;
  EXPECT_NE(answer.find(path), std::string::npos) << answer;
  EXPECT_EQ(ReadBytes(path), "old");
  std::vector<std::string> entries;
  for (const auto& entry : std::filesystem::directory_iterator(shared))
    entries.push_back(entry.path().filename().string());
  EXPECT_EQ(entries, std::vector<std::string>{"list.pal"});

  // The folder's owner may replace it.
  chown(shared.c_str(), 65534, 65534);
  EXPECT_EQ(AsAnotherUser([&path] { return std::string(VelSys::WriteFileAtomically(path, "new") ? "written" : "refused"); }),
            "written");
  EXPECT_EQ(ReadBytes(path), "new");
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

// A save finds what saves of the same file cut short (their process died) left behind by the
// names its own temporary files take, and removes it; a save still running holds its file locked
// and keeps it, and a second save meanwhile takes the next free name.
TEST(AtomicFile, ClearsTemporaryFilesOfSavesThatNeverFinished)
{
  TemporaryFolder folder;
  const std::string path = folder / "list.pal";
  WriteBytes(path, "old");
  const std::vector<std::string> abandoned = {".list.pal.save00", ".list.pal.save02", ".list.pal.save03"};
  for (const std::string& name : abandoned)
    WriteBytes(folder / name, "half of a list");
  WriteBytes(folder / ".list.pal.save01", "a save under way");
  const int running = open((folder / ".list.pal.save01").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(flock(running, LOCK_EX), 0);
  // Not temporary files of this file: kept.
  const std::vector<std::string> others = {".list.pal.save0", ".list.pal.saveXY", ".other.pal.save00",
                                           "list.pal.save00", ".list.pal.Ab12Cd"};
  for (const std::string& other : others)
    WriteBytes(folder / other, "someone else's");

  ASSERT_TRUE(VelSys::WriteFileAtomically(path, "new"));
  EXPECT_EQ(ReadBytes(path), "new");
  for (const std::string& name : abandoned)
    EXPECT_FALSE(std::filesystem::exists(folder / name)) << name;
  EXPECT_EQ(ReadBytes(folder / ".list.pal.save01"), "a save under way");
  for (const std::string& other : others)
    EXPECT_EQ(ReadBytes(folder / other), "someone else's") << other;
  EXPECT_EQ(folder.Entries().size(), others.size() + 2);

  {
    VelSys::AtomicFileWriter first;
    ASSERT_TRUE(first.Open(path));
    ASSERT_TRUE(first.Write("first"));
    EXPECT_TRUE(std::filesystem::exists(folder / ".list.pal.save00"));
    ASSERT_TRUE(VelSys::WriteFileAtomically(path, "second"));
    EXPECT_EQ(ReadBytes(path), "second");
    EXPECT_EQ(ReadBytes(folder / ".list.pal.save00"), "first");
    EXPECT_EQ(ReadBytes(folder / ".list.pal.save01"), "a save under way");
    ASSERT_TRUE(first.Commit());
    EXPECT_EQ(ReadBytes(path), "first");
  }
  EXPECT_EQ(folder.Entries().size(), others.size() + 2);
  close(running);
  ASSERT_TRUE(VelSys::WriteFileAtomically(path, "third"));
  EXPECT_FALSE(std::filesystem::exists(folder / ".list.pal.save01"));
  EXPECT_EQ(folder.Entries().size(), others.size() + 1);
}

// However many files its folder holds, a save reads no listing of it and looks up no name but its
// file's and a few of its own temporary names: its cost does not grow with the folder.
TEST(AtomicFile, ASaveReadsNoFolderAndLooksUpOnlyItsOwnNames)
{
  TemporaryFolder folder;
  for (int i = 0; i < 300; ++i)
    WriteBytes(folder / ("list " + std::to_string(i) + ".pal"), "other");
  WriteBytes(folder / ".list 7.pal.save00", "another list's");
  const std::string name = "list 3.pal";
  std::vector<std::string> looked;
  VelSys::Testing::SetTemporaryLookUp([&looked](const std::string& temporary) { looked.push_back(temporary); });
  gFolderListings = 0;
  std::string error;
  EXPECT_TRUE(VelSys::WriteFileAtomically(folder / name, "saved", &error)) << error;
  EXPECT_TRUE(VelSys::WriteFileAtomically(folder / "new.pal", "made", &error)) << error;
  {
    const int opened = open(folder.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(opened, 0);
    VelSys::FileIdentity identity;
    ASSERT_TRUE(VelSys::GetFileIdentity(folder / name, identity));
    VelSys::AtomicFileWriter writer;
    EXPECT_TRUE(writer.OpenIn(opened, name, identity) && writer.Write("converted") && writer.Commit())
        << writer.GetError();
    close(opened);
  }
  const int listings = gFolderListings;
  VelSys::Testing::SetTemporaryLookUp({});
  EXPECT_EQ(listings, 0);
  EXPECT_EQ(ReadBytes(folder / name), "converted");
  EXPECT_EQ(ReadBytes(folder / ".list 7.pal.save00"), "another list's");
  EXPECT_LE(looked.size(), 12u);
  for (const std::string& temporary : looked)
    EXPECT_TRUE(temporary.rfind(".list 3.pal.save", 0) == 0 || temporary.rfind(".new.pal.save", 0) == 0) << temporary;
  EXPECT_EQ(folder.Entries().size(), 302u);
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

// A file written within an open folder replaces its entry there, wherever the folder has gone,
// and only while the entry is still the file that was read, whether it changed before the writer
// opened, while it wrote, or after the last check just before the new file took the name; the
// same where the file system cannot exchange two names, which the writer then says.
TEST(AtomicFileWriter, ReplacesAFileOfAnOpenFolderOnlyWhileItIsTheFileRead)
{
  enum class Between { Nothing, FolderMoved, WrittenInPlace, ReplacedByRename, ReplacedByLink, Removed };
  enum class When { BeforeOpening, WhileWriting, BeforeReplacing };
  struct Case {
    Between between;
    bool replaced;
  };
  const Case cases[] = {{Between::Nothing, true},           {Between::FolderMoved, true},
                        {Between::WrittenInPlace, false},   {Between::ReplacedByRename, false},
                        {Between::ReplacedByLink, false},   {Between::Removed, false}};
  for (const Case& c : cases) {
    for (When when : {When::BeforeOpening, When::WhileWriting, When::BeforeReplacing}) {
      for (bool exchangeRefused : {false, true}) {
        const std::string at = std::to_string(static_cast<int>(c.between)) + " at " +
                               std::to_string(static_cast<int>(when)) + (exchangeRefused ? ", no exchange" : "");
        TemporaryFolder temporary;
        const std::string folder = temporary / "lists";
        std::filesystem::create_directory(folder);
        WriteBytes(folder + "/list.pal", "old");
        chmod((folder + "/list.pal").c_str(), 0640);
        WriteBytes(temporary / "target.pal", "target");
        const int folderDescriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(folderDescriptor, 0);
        VelSys::FileIdentity identity;
        ASSERT_TRUE(IdentityIn(folderDescriptor, "list.pal", identity));

        std::string where = folder;
        const auto change = [&] {
          switch (c.between) {
          case Between::Nothing: break;
          case Between::FolderMoved:
            where = temporary / "moved";
            std::filesystem::rename(folder, where);
            std::filesystem::create_directory(folder);
            break;
          case Between::WrittenInPlace: WriteBytes(folder + "/list.pal", "newer"); break;
          case Between::ReplacedByRename:
            WriteBytes(temporary / "saved", "newer");
            std::filesystem::rename(temporary / "saved", folder + "/list.pal");
            break;
          case Between::ReplacedByLink:
            std::filesystem::remove(folder + "/list.pal");
            std::filesystem::create_symlink(temporary / "target.pal", folder + "/list.pal");
            break;
          case Between::Removed: std::filesystem::remove(folder + "/list.pal"); break;
          }
        };
        std::vector<std::string> replacing;
        if (when == When::BeforeReplacing)
          VelSys::Testing::SetBeforeReplacing([&](const std::string& name) {
            replacing.push_back(name);
            change();
          });
        bool written = false;
        bool changed = false;
        bool byRename = false;
        std::string error;
        {
          ScopedFileWriteFault fault(exchangeRefused ? FileWriteFault::ExchangeRefused : FileWriteFault::None);
          VelSys::AtomicFileWriter writer;
          if (when == When::BeforeOpening)
            change();
          written = writer.OpenIn(folderDescriptor, "list.pal", identity) && writer.Write("new");
          if (when == When::WhileWriting)
            change();
          written = written && writer.Commit();
          changed = writer.WasChanged();
          byRename = writer.ReplacedByRename();
          error = writer.GetError();
        }
        VelSys::Testing::SetBeforeReplacing({});
        close(folderDescriptor);
        EXPECT_EQ(written, c.replaced) << at << ": " << error;
        EXPECT_EQ(changed, !c.replaced) << at;
        if (when == When::BeforeReplacing) {
          EXPECT_EQ(replacing, std::vector<std::string>{"list.pal"}) << at;
          EXPECT_EQ(byRename, exchangeRefused) << at;
        }
        if (c.replaced) {
          EXPECT_EQ(ReadBytes(where + "/list.pal"), "new") << at;
          EXPECT_EQ(ModeOf(where + "/list.pal"), 0640u) << at;
          EXPECT_EQ(byRename, exchangeRefused) << at;
        }
        if (c.between == Between::WrittenInPlace || c.between == Between::ReplacedByRename) {
          EXPECT_EQ(ReadBytes(folder + "/list.pal"), "newer") << at;
        }
        if (c.between == Between::ReplacedByLink) {
          EXPECT_TRUE(std::filesystem::is_symlink(folder + "/list.pal")) << at;
        }
        EXPECT_EQ(ReadBytes(temporary / "target.pal"), "target") << at;
        std::vector<std::string> entries;
        for (const auto& entry : std::filesystem::directory_iterator(where))
          entries.push_back(entry.path().filename().string());
        EXPECT_EQ(entries,
                  c.between == Between::Removed ? std::vector<std::string>{} : std::vector<std::string>{"list.pal"})
          << at;
      }
    }
  }
}

// A file written over in place with its old size and modification time put back (as a restore
// tool may do) is not the file read: its change time, which no one can set back, differs. A
// writer that expects the file read neither opens beside it nor replaces it.
TEST(AtomicFileWriter, AFileWrittenInPlaceWithItsOldSizeAndTimeRestoredIsNotTheFileRead)
{
  TemporaryFolder temporary;
  const std::string file = temporary / "list.pal";
  WriteBytes(file, "old version");
  const int folder = open(std::string(temporary / "").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(folder, 0);
  const int read = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  VelSys::FileIdentity identity;
  ASSERT_TRUE(VelSys::GetFileIdentity(read, identity));
  close(read);
  // The clock's grain must not hide the new change time.
  for (timespec now{}; clock_gettime(CLOCK_REALTIME_COARSE, &now) == 0 &&
                       (now.tv_sec < identity.changedSeconds ||
                        (now.tv_sec == identity.changedSeconds && now.tv_nsec <= identity.changedNanoseconds));)
    std::this_thread::yield();
  struct stat before {};
  ASSERT_EQ(stat(file.c_str(), &before), 0);
  const int descriptor = open(file.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(descriptor, 0);
  ASSERT_EQ(pwrite(descriptor, "new version", 11, 0), 11);
  const timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(futimens(descriptor, times), 0);
  close(descriptor);

  const int again = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  VelSys::FileIdentity now;
  ASSERT_TRUE(VelSys::GetFileIdentity(again, now));
  close(again);
  EXPECT_EQ(now.size, identity.size);
  EXPECT_EQ(now.modifiedSeconds, identity.modifiedSeconds);
  EXPECT_EQ(now.modifiedNanoseconds, identity.modifiedNanoseconds);
  EXPECT_FALSE(now == identity);
  VelSys::AtomicFileWriter writer;
  EXPECT_FALSE(writer.OpenIn(folder, "list.pal", identity));
  EXPECT_TRUE(writer.WasChanged());
  close(folder);
  EXPECT_EQ(ReadBytes(file), "new version");
}

namespace {

std::vector<std::string> EntriesOf(const std::string& folder)
{
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Runs `hook` with the path of the next file about to take its name, then forgets it.
class BeforeRenaming {
public:
  explicit BeforeRenaming(std::function<void(const std::string&)> hook)
  {
    VelSys::Testing::SetBeforeRenaming(std::move(hook));
  }
  ~BeforeRenaming() { VelSys::Testing::SetBeforeRenaming({}); }
  BeforeRenaming(const BeforeRenaming&) = delete;
  BeforeRenaming& operator=(const BeforeRenaming&) = delete;
};

} // namespace

// The folder moved away while the file was written: the save fails, the old file stays in the
// moved folder, and the temporary file is removed there too, not left beside it. A new folder
// made under the old name gets nothing.
// While the exchange leaves the old file under the temporary name, a third save of the file
// finds it there held, takes the next temporary name, and both saves succeed in turn.
TEST(AtomicFileWriter, ASaveWhileTheNamesAreExchangedLeavesTheOldFileUnderItsTemporaryName)
{
  TemporaryFolder temporary;
  const std::string folder = temporary / "lists";
  std::filesystem::create_directory(folder);
  WriteBytes(folder + "/list.pal", "old");
  const int folderDescriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(folderDescriptor, 0);
  VelSys::FileIdentity identity;
  ASSERT_TRUE(IdentityIn(folderDescriptor, "list.pal", identity));
  std::string thirdError;
  bool third = false;
  VelSys::Testing::SetWhileExchanged([&](const std::string&, const std::string&) {
    VelSys::Testing::SetWhileExchanged({});
    third = VelSys::WriteFileAtomically(folder + "/list.pal", "third", &thirdError);
  });
  VelSys::AtomicFileWriter writer;
  const bool written = writer.OpenIn(folderDescriptor, "list.pal", identity) && writer.Write("new") && writer.Commit();
  VelSys::Testing::SetWhileExchanged({});
  close(folderDescriptor);
  EXPECT_TRUE(written) << writer.GetError();
  EXPECT_TRUE(third) << thirdError;
  EXPECT_EQ(ReadBytes(folder + "/list.pal"), "third");
  std::vector<std::string> entries;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    entries.push_back(entry.path().filename().string());
  EXPECT_EQ(entries, std::vector<std::string>{"list.pal"});
}

TEST(AtomicFile, AFolderMovedAwayWhileWritingKeepsTheOldFileAndNoTemporaryAnywhere)
{
  struct Case {
    const char* name;
    bool fileExisted;
    bool newFolder; // a new, empty folder made under the old name
  } cases[] = {
      {"replacing, new folder", true, true},
      {"replacing, no folder", true, false},
      {"creating, new folder", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryFolder temporary;
    const std::string folder = temporary / "jobs";
    const std::string moved = temporary / "jobs-moved";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    const std::string path = folder + "/list.pal";
    if (c.fileExisted)
      WriteBytes(path, "old");
    BeforeRenaming hook([&](const std::string& renamed) {
      if (renamed != path)
        return;
      ASSERT_EQ(rename(folder.c_str(), moved.c_str()), 0);
      if (c.newFolder) {
        ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
      }
    });
    std::string error;
    EXPECT_FALSE(VelSys::WriteFileAtomically(path, std::string(100000, 'n'), &error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_EQ(EntriesOf(moved), c.fileExisted ? std::vector<std::string>{"list.pal"} : std::vector<std::string>{});
    if (c.fileExisted) {
      EXPECT_EQ(ReadBytes(moved + "/list.pal"), "old");
    }
    if (c.newFolder) {
      EXPECT_EQ(EntriesOf(folder), std::vector<std::string>{});
    }
  }
}

// Given the file as it was read, the writer replaces it only while it is still that file: one
// written, replaced or touched since (also in place with its size and time put back) is left as
// the other program left it, before or after the new text was written. One removed since is
// written anew. The identity of the file written is the one a later write compares with.
TEST(AtomicFile, ReplacesOnlyTheFileItWasToldOfOrOneRemovedSince)
{
  // kAfterLastCheck: in the instant between the writer's last check and its replacing the file.
  enum class When { kBeforeOpening, kBeforeRenaming, kAfterLastCheck };
  enum class Change { kNone, kRewritten, kReplaced, kSameSizeAndTime, kRemoved, kRemovedAndMadeAgain };
  struct Case {
    const char* name;
    When when;
    Change change;
    bool written;
  } cases[] = {
      {"unchanged", When::kBeforeOpening, Change::kNone, true},
      {"rewritten before", When::kBeforeOpening, Change::kRewritten, false},
      {"rewritten while writing", When::kBeforeRenaming, Change::kRewritten, false},
      {"replaced while writing", When::kBeforeRenaming, Change::kReplaced, false},
      {"same size and time while writing", When::kBeforeRenaming, Change::kSameSizeAndTime, false},
      {"removed before", When::kBeforeOpening, Change::kRemoved, true},
      {"removed while writing", When::kBeforeRenaming, Change::kRemoved, true},
      {"rewritten after the last check", When::kAfterLastCheck, Change::kRewritten, false},
      {"replaced after the last check", When::kAfterLastCheck, Change::kReplaced, false},
      {"removed after the last check", When::kAfterLastCheck, Change::kRemoved, true},
      {"removed while writing, made again after the last check", When::kAfterLastCheck, Change::kRemovedAndMadeAgain,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryFolder temporary;
    const std::string path = temporary / "list.pal";
    WriteBytes(path, "read");
    VelSys::FileIdentity read;
    ASSERT_TRUE(VelSys::GetFileIdentity(path, read));
    const auto change = [&] {
      switch (c.change) {
      case Change::kNone: break;
      case Change::kRewritten: WriteBytes(path, "theirs, longer"); break;
      case Change::kReplaced:
        WriteBytes(temporary / "other", "them");
        ASSERT_EQ(rename((temporary / "other").c_str(), path.c_str()), 0);
        break;
      case Change::kSameSizeAndTime: {
        // The system's file clock moves in ticks: only a write in a later tick than the read
        // can be told apart.
        const std::string probe = temporary / "probe";
        for (VelSys::FileIdentity touched = read; touched.changedSeconds == read.changedSeconds &&
                                                   touched.changedNanoseconds == read.changedNanoseconds;) {
          WriteBytes(probe, "tick");
          ASSERT_TRUE(VelSys::GetFileIdentity(probe, touched));
        }
        unlink(probe.c_str());
        struct stat before {};
        ASSERT_EQ(stat(path.c_str(), &before), 0);
        WriteBytes(path, "them");
        const struct timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        break;
      }
      case Change::kRemoved: ASSERT_EQ(unlink(path.c_str()), 0); break;
      case Change::kRemovedAndMadeAgain:
        ASSERT_EQ(unlink(path.c_str()), 0);
        WriteBytes(path, "them");
        break;
      }
    };
    if (c.when == When::kBeforeOpening)
      change();
    BeforeRenaming hook([&](const std::string& renamed) {
      if (renamed == path && c.when == When::kBeforeRenaming)
        change();
      if (renamed == path && c.change == Change::kRemovedAndMadeAgain) {
        ASSERT_EQ(unlink(path.c_str()), 0);
      }
    });
    VelSys::Testing::SetBeforeReplacing([&](const std::string& name) {
      if (name != "list.pal" || c.when != When::kAfterLastCheck)
        return;
      if (c.change == Change::kRemovedAndMadeAgain)
        WriteBytes(path, "them");
      else
        change();
    });
    VelSys::AtomicFileWriter writer;
    const bool written = writer.Open(path, read) && writer.Write("mine") && writer.Commit();
    VelSys::Testing::SetBeforeReplacing({});
    EXPECT_EQ(written, c.written) << writer.GetError();
    EXPECT_EQ(writer.WasChanged(), !c.written);
    if (written) {
      EXPECT_EQ(ReadBytes(path), "mine");
      VelSys::FileIdentity now;
      ASSERT_TRUE(VelSys::GetFileIdentity(path, now));
      ASSERT_NE(writer.GetWrittenIdentity(), nullptr);
      EXPECT_TRUE(*writer.GetWrittenIdentity() == now);
    } else {
      EXPECT_NE(ReadBytes(path), "read");
      EXPECT_NE(ReadBytes(path), "mine");
      EXPECT_EQ(writer.GetWrittenIdentity(), nullptr);
    }
    EXPECT_EQ(temporary.Entries(), std::vector<std::string>{"list.pal"});
  }
}

namespace {

// The whole content of a file, read at once: a list of megabytes byte by byte takes long.
std::string ContentOf(const std::string& path)
{
  std::string content(static_cast<size_t>(std::filesystem::file_size(path)), '\0');
  std::ifstream(path, std::ios::binary).read(content.data(), static_cast<std::streamsize>(content.size()));
  return content;
}

} // namespace

// Two programs save the file they both read at the same moment, many times over: never do both
// hear "saved" with one save lost. The one that loses hears that the file changed, and its save
// without the check then leaves its whole text there.
TEST(AtomicFileWriter, TwoSavesAtOnceOfTheFileBothReadNeverBothSucceed)
{
  TemporaryFolder temporary;
  const std::string path = temporary / "list.pal";
  const std::string texts[2] = {std::string(2 << 20, 'a'), std::string(2 << 20, 'b')};
  enum Outcome { kSaved, kChanged, kFailed, kGone };
  int bothSaved = 0;
  for (int round = 0; round < 25; ++round) {
    SCOPED_TRACE(round);
    WriteBytes(path, "read by both");
    VelSys::FileIdentity identity;
    ASSERT_TRUE(VelSys::GetFileIdentity(path, identity));
    // Both have every byte on disk and wait for each other before either looks at the file for
    // the last time; they wait spinning, so that both go on at the same instant.
    auto* arrived = static_cast<std::atomic<int>*>(
        mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(arrived, MAP_FAILED);
    new (arrived) std::atomic<int>(0);
    pid_t children[2];
    for (int i = 0; i < 2; ++i) {
      children[i] = fork();
      if (children[i] == 0) {
        VelSys::Testing::SetBeforeRenaming([arrived](const std::string&) {
          arrived->fetch_add(1);
          // Bounded, should the other never come.
          const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
          while (arrived->load() < 2 && std::chrono::steady_clock::now() < until) {
          }
        });
        VelSys::AtomicFileWriter writer;
        const bool saved = writer.Open(path, identity) && writer.Write(texts[i]) && writer.Commit();
        _exit(saved ? kSaved : writer.WasChanged() ? kChanged : kFailed);
      }
    }
    Outcome outcome[2];
    for (int i = 0; i < 2; ++i) {
      int status = 0;
      waitpid(children[i], &status, 0);
      outcome[i] = WIFEXITED(status) ? static_cast<Outcome>(WEXITSTATUS(status)) : kGone;
    }
    munmap(arrived, sizeof(std::atomic<int>));
    if (outcome[0] == kSaved && outcome[1] == kSaved) {
      ++bothSaved;
      continue;
    }
    ASSERT_TRUE((outcome[0] == kSaved && outcome[1] == kChanged) || (outcome[0] == kChanged && outcome[1] == kSaved))
        << outcome[0] << " " << outcome[1];
    const int winner = outcome[0] == kSaved ? 0 : 1;
    EXPECT_TRUE(ContentOf(path) == texts[winner]);
    std::string error;
    ASSERT_TRUE(VelSys::WriteFileAtomically(path, texts[1 - winner], &error)) << error;
    EXPECT_TRUE(ContentOf(path) == texts[1 - winner]);
    EXPECT_EQ(temporary.Entries(), std::vector<std::string>{"list.pal"});
  }
  EXPECT_EQ(bothSaved, 0);
}

// In a folder every user may write that has the sticky bit (/tmp), a link is followed only when
// it is the user's or the folder owner's, as the system itself follows links there: another
// user's link could lead the save to any file that user chose. Such a save is refused, saying
// why, and writes nothing anywhere.
TEST(AtomicFile, FollowsNoLinkOfAnotherUserInAFolderEveryUserMayWrite)
{
  if (geteuid() != 0)
    GTEST_SKIP() << "making a link of another user needs the superuser";
  constexpr uid_t kOther = 65534;
  const uid_t me = geteuid();
  struct Case {
    const char* what;
    mode_t folderMode;
    uid_t folderOwner;
    uid_t linkOwner;
    bool dangling;      // the link names a file not made yet, else the user's own notes
    bool throughFolder; // the link stands for a folder on the path
    bool followed;
  };
  const Case cases[] = {
      {"another user's dangling link", 01777, me, kOther, true, false, false},
      {"another user's link to the user's file", 01777, me, kOther, false, false, false},
      {"another user's link as a folder on the path", 01777, me, kOther, true, true, false},
      {"the user's own link", 01777, me, me, false, false, true},
      {"the user's own dangling link", 01777, me, me, true, false, true},
      {"a link of the folder's owner", 01777, kOther, kOther, false, false, true},
      {"another user's link in a folder without the sticky bit", 0777, me, kOther, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TemporaryFolder temporary;
    chmod(temporary.Path().c_str(), 0755);
    const std::string shared = temporary / "shared";
    const std::string mine = temporary / "mine";
    std::filesystem::create_directory(shared);
    std::filesystem::create_directory(mine);
    ASSERT_EQ(chmod(shared.c_str(), c.folderMode), 0);
    ASSERT_EQ(chown(shared.c_str(), c.folderOwner, c.folderOwner), 0);
    WriteBytes(mine + "/notes.txt", "notes");
    const std::string link = shared + (c.throughFolder ? "/lists" : "/new.pal");
    const std::string path = c.throughFolder ? link + "/new.pal" : link;
    const std::string target = c.throughFolder ? mine + "/new.pal" : mine + (c.dangling ? "/chosen.pal" : "/notes.txt");
    std::filesystem::create_symlink(c.throughFolder ? mine : target, link);
    ASSERT_EQ(lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);

    std::string error;
    EXPECT_EQ(VelSys::WriteFileAtomically(path, "new", &error), c.followed) << error;
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(EntriesOf(shared), std::vector<std::string>{c.throughFolder ? "lists" : "new.pal"});
    if (c.followed) {
      EXPECT_EQ(ReadBytes(target), "new");
      continue;
    }
    EXPECT_NE(error.find("\"" + link + "\" is a symbolic link of another user in a folder every user may write"),
              std::string::npos)
        << error;
    EXPECT_EQ(EntriesOf(mine), std::vector<std::string>{"notes.txt"});
    EXPECT_EQ(ReadBytes(mine + "/notes.txt"), "notes");
  }
}

// Every temporary name of a file taken (saves under way, or another user's files in a shared
// folder): the save says so, names them, and says that removing them lets it go on.
TEST(AtomicFile, AllTemporaryNamesTakenAreNamedWithWhatLetsTheSaveGoOn)
{
  TemporaryFolder folder;
  const std::string path = folder / "list.pal";
  WriteBytes(path, "old");
  std::vector<int> held;
  for (int number = 0; number < 64; ++number) {
    char name[32];
    std::snprintf(name, sizeof name, ".list.pal.save%02d", number);
    WriteBytes(folder / name, "a save under way");
    held.push_back(open((folder / name).c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_EQ(flock(held.back(), LOCK_EX), 0);
  }
  std::string error;
  EXPECT_FALSE(VelSys::WriteFileAtomically(path, "new", &error));
  const int opened = open(folder.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  VelSys::FileIdentity identity;
  ASSERT_TRUE(IdentityIn(opened, "list.pal", identity));
  VelSys::AtomicFileWriter writer;
  EXPECT_FALSE(writer.OpenIn(opened, "list.pal", identity));
  close(opened);
  for (const std::string& said : {error, writer.GetError()}) {
    for (const char* part : {"its temporary names are all in use", "\".list.pal.save00\" to \".list.pal.save63\"",
                             "removing them lets the save go on"})
      EXPECT_NE(said.find(part), std::string::npos) << said;
  }
  EXPECT_NE(error.find(folder.Path()), std::string::npos) << error;
  EXPECT_EQ(ReadBytes(path), "old");
  for (const int descriptor : held)
    close(descriptor);
  EXPECT_TRUE(VelSys::WriteFileAtomically(path, "new", &error)) << error;
  EXPECT_EQ(ReadBytes(path), "new");
}
