#include "VelSys/FileEnumeration.h"
#include "VelSys/FileIO.h"
#include "VelSys/FileSpecFunctions.h"
#include "VelSys/FileSupport.h"
#include "VelSys/FileTesting.h"
#include "VelSys/FileType.h"
#include "VelSys/FourCharCode.h"
#include "TemporaryFolder.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

using namespace VelSys;
using VelSysTesting::ReadBytes;
using VelSysTesting::TemporaryFolder;
using VelSysTesting::WriteBytes;

namespace {

// Sets an environment variable for one test.
class ScopedEnvironment {
public:
  ScopedEnvironment(const char* name, const char* value) : mName(name)
  {
    if (const char* old = std::getenv(name))
      mOld = old, mHadOld = true;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnvironment()
  {
    if (mHadOld)
      setenv(mName.c_str(), mOld.c_str(), 1);
    else
      unsetenv(mName.c_str());
  }

private:
  std::string mName;
  std::string mOld;
  bool mHadOld = false;
};

} // namespace

TEST(FileIO, ReadsAFileInBlocksUntilAReadAnswersNothing)
{
  TemporaryFolder temporary;
  std::string content(10000, '\0');
  for (size_t i = 0; i < content.size(); ++i)
    content[i] = static_cast<char>(i * 7);
  WriteBytes(temporary / "image.png", content);

  FileIO file(FileSpec::FromPath(temporary / "image.png"));
  ASSERT_TRUE(file.Open(FileIO::kRead, 32, 0, 1));
  EXPECT_EQ(file.GetSize(), 10000);
  std::string read;
  char block[4096];
  int64_t count;
  while ((count = file.Read(block, sizeof block)) > 0)
    read.append(block, static_cast<size_t>(count));
  EXPECT_EQ(count, 0);
  EXPECT_EQ(read, content);
  EXPECT_FALSE(file.HasError());
  file.Close();
  EXPECT_EQ(file.Read(block, 1), 0);
  EXPECT_TRUE(file.HasError());
}

TEST(FileIO, DoesNotOpenMissingFilesFoldersOrInvalidSpecs)
{
  TemporaryFolder temporary;
  FileIO file;
  EXPECT_FALSE(file.Open(FileSpec::FromPath(temporary / "missing"), FileIO::kRead));
  EXPECT_FALSE(file.Open(FileSpec::FromPath(temporary.Path()), FileIO::kRead));
  EXPECT_FALSE(file.Open(FileSpec(), FileIO::kRead));
  EXPECT_FALSE(file.Open(FileSpec::FromPath(temporary / "x"), 99));
  EXPECT_FALSE(file.IsOpen());
}

TEST(FileIO, WritesAndReadsTextLinesWithAnyLineEnd)
{
  TemporaryFolder temporary;
  const FileSpec spec = FileSpec::FromPath(temporary / "Version.txt");
  {
    FileIO file;
    ASSERT_TRUE(file.Open(spec, FileIO::kWrite));
    const std::string text = "7.5 (build 12)\r\nsecond\rthird\nlast";
    EXPECT_EQ(file.Write(text.data(), static_cast<int64_t>(text.size())), static_cast<int64_t>(text.size()));
  }
  FileIO file;
  ASSERT_TRUE(file.Open(spec, FileIO::kRead, 3, 1024, 2));
  std::string line;
  std::vector<std::string> lines;
  while (file.Read8BitTextLine(line, 0))
    lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"7.5 (build 12)", "second", "third", "last"}));
}

TEST(FileSpecFunctions, CreatesOnlyNewFilesAndDeletesFilesLinksAndEmptyFolders)
{
  TemporaryFolder temporary;
  const FileSpec file = FileSpec::FromPath(temporary / "preset.xml");
  EXPECT_TRUE(FileSpecFunctions::CreateFile(file));
  EXPECT_TRUE(file.IsFile());
  EXPECT_FALSE(FileSpecFunctions::CreateFile(file));

  const FileSpec link = FileSpec::FromPath(temporary / "link");
  std::filesystem::create_symlink(file.GetPath(), link.GetPath());
  EXPECT_TRUE(FileSpecFunctions::DeleteFile(link, false));
  EXPECT_TRUE(file.DoesExist());                        // the link went, not its target
  EXPECT_TRUE(FileSpecFunctions::DeleteFile(file, false));
  EXPECT_FALSE(file.DoesExist());
  EXPECT_FALSE(FileSpecFunctions::DeleteFile(file, false));

  FileSpec folder = FileSpec::FromPath(temporary.Path());
  ASSERT_TRUE(folder.ToChild("full", true));
  WriteBytes(folder.GetPath() + "/inside", "x");
  EXPECT_FALSE(FileSpecFunctions::DeleteFile(folder, false));
  EXPECT_TRUE(FileSpecFunctions::DeleteFile(folder, true));
  EXPECT_FALSE(folder.DoesExist());
}

TEST(FileSpecFunctions, ResolvesLinksAndRefusesDanglingOnes)
{
  TemporaryFolder temporary;
  WriteBytes(temporary / "target.pal", "x");
  std::filesystem::create_symlink(temporary / "target.pal", temporary / "alias");
  std::filesystem::create_symlink(temporary / "gone", temporary / "dangling");

  FileSpec spec = FileSpec::FromPath(temporary / "alias");
  EXPECT_TRUE(spec.IsAlias());
  EXPECT_FALSE(FileSpecFunctions::ResolveAlias(spec, false));
  ASSERT_TRUE(FileSpecFunctions::ResolveAlias(spec, true));
  EXPECT_EQ(spec.GetName(), Uni16String(u"target.pal"));

  FileSpec dangling = FileSpec::FromPath(temporary / "dangling");
  EXPECT_TRUE(dangling.IsAlias());
  EXPECT_FALSE(FileSpecFunctions::ResolveAlias(dangling, true));
  EXPECT_EQ(dangling.GetPath(), temporary / "dangling");

  FileSpec plain = FileSpec::FromPath(temporary / "target.pal");
  EXPECT_TRUE(FileSpecFunctions::ResolveAlias(plain, true));
  EXPECT_EQ(plain.GetPath(), temporary / "target.pal");
}

TEST(FileSpecFunctions, StoresTheTypeCodeWhereTheFileSystemAllowsAndNeverTouchesTheContent)
{
  TemporaryFolder temporary;
  const FileSpec file = FileSpec::FromPath(temporary / "list.pal");
  WriteBytes(file.GetPath(), "<?xml version=\"1.0\"?>");
  if (FileSpecFunctions::SetFileType(file, FourCC("PACL")))
    EXPECT_EQ(FileSpecFunctions::GetFileType(file), FourCC("PACL"));
  else
    EXPECT_EQ(FileSpecFunctions::GetFileType(file), 0u);
  EXPECT_EQ(ReadBytes(file.GetPath()), "<?xml version=\"1.0\"?>");
  EXPECT_FALSE(FileSpecFunctions::SetFileType(FileSpec::FromPath(temporary / "missing"), FourCC("PACL")));
}

TEST(FileType, ActionListsAreKnownByTheirExtensionInAnyCase)
{
  TemporaryFolder temporary;
  WriteBytes(temporary / "A.PAL", "x");
  WriteBytes(temporary / "b.xml", "x");
  std::filesystem::create_directory(temporary / "folder.pal");

  const FileType* actionLists = GetFileTypeForIdentifier(FourCC("PACL"));
  ASSERT_NE(actionLists, nullptr);
  EXPECT_EQ(actionLists->GetDefaultExtension(), "pal");
  EXPECT_TRUE(actionLists->HasExtension(Uni16String(u"PaL")));
  EXPECT_TRUE(actionLists->IsFileSpecOfThisType(FileSpec::FromPath(temporary / "A.PAL"), 0));
  EXPECT_FALSE(actionLists->IsFileSpecOfThisType(FileSpec::FromPath(temporary / "b.xml"), 0));
  EXPECT_FALSE(actionLists->IsFileSpecOfThisType(FileSpec::FromPath(temporary / "folder.pal"), 0));
  EXPECT_EQ(GetFileTypeForIdentifier(FourCC("none")), nullptr);

  const std::vector<uint32_t> both{FourCC("none"), FourCC("XML "), FourCC("PACL")};
  EXPECT_TRUE(IsFileSpecOfTheseTypes(FileSpec::FromPath(temporary / "b.xml"), both));
  EXPECT_FALSE(IsFileSpecOfTheseTypes(FileSpec::FromPath(temporary / "b.xml"), {FourCC("PACL")}));

  FileType custom;
  custom.AddExtension(".rsf");
  custom.AddExtension("RSF");
  EXPECT_EQ(custom.GetExtensions().size(), 1u);
  EXPECT_FALSE(RegisterFileType(custom));               // no identifier
}

TEST(FileType, CreateFileNameGivesTheNameTheTypesExtension)
{
  struct Case {
    const char16_t* name;
    bool keep;
    const char16_t* expected;
  } cases[] = {
      {u"Controls", false, u"Controls.pal"},
      {u"Controls.xml", false, u"Controls.pal"},
      {u"Controls.xml", true, u"Controls.xml.pal"},
      {u"Controls.PAL", false, u"Controls.PAL"},
      {u".hidden", false, u".hidden.pal"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(createFileName(c.name, FourCC("PACL"), {}, {}, c.keep), Uni16String(c.expected))
        << UTF8FromUni16String(c.name);
  EXPECT_EQ(createFileName(u"x.y", FourCC("none"), u"[", u"]", false), Uni16String(u"[x.y]"));
}

TEST(FileEnumeration, CollectsMatchingFilesOfEveryDepthInNameOrder)
{
  TemporaryFolder temporary;
  std::filesystem::create_directories(temporary / "b/deeper");
  std::filesystem::create_directories(temporary / "a.pal.d");
  WriteBytes(temporary / "z.pal", "");
  WriteBytes(temporary / "notes.txt", "");
  WriteBytes(temporary / ".hidden.pal", "");
  WriteBytes(temporary / "b/one.PAL", "");
  WriteBytes(temporary / "b/deeper/two.pal", "");
  std::filesystem::create_directory_symlink(temporary.Path(), temporary / "b/loop");

  std::vector<FileSpec> found;
  replaceFolderWithFiles(FileEnumeration(FileSpec::FromPath(temporary.Path()), 0, u"*.pal"), found, false, true);
  std::vector<std::string> paths;
  for (const FileSpec& spec : found)
    paths.push_back(spec.GetPath().substr(temporary.Path().size()));
  EXPECT_EQ(paths, (std::vector<std::string>{"/b/deeper/two.pal", "/b/one.PAL", "/z.pal"}));

  FileEnumeration foldersOnly(FileSpec::FromPath(temporary.Path()), 2);
  EXPECT_EQ(foldersOnly.GetEntries().size(), 2u);
  FileSpec entry;
  EXPECT_TRUE(foldersOnly.GetNext(entry));
  EXPECT_EQ(entry.GetName(), Uni16String(u"a.pal.d"));
}

// What a walk passes over is said: folders it cannot read (the walked one too), links to folders
// and folders named as the files it collects; the rest of the walk goes on.
TEST(FileEnumeration, NamesWhatTheWalkPassesOver)
{
  TemporaryFolder temporary;
  std::filesystem::create_directories(temporary / "closed");
  std::filesystem::create_directories(temporary / "x.pal/inner");
  std::filesystem::create_directories(temporary / "elsewhere");
  WriteBytes(temporary / "closed/hidden.pal", "");
  WriteBytes(temporary / "x.pal/inner/one.pal", "");
  WriteBytes(temporary / "elsewhere/two.pal", "");
  WriteBytes(temporary / "z.pal", "");
  std::filesystem::create_directory_symlink(temporary / "elsewhere", temporary / "link");
  // A link that leads nowhere is no folder, and its name is not one the walk collects.
  std::filesystem::create_directory_symlink(temporary / "nowhere", temporary / "dangling");
  using Kind = PassedOverEntry::Kind;
  struct Case {
    std::string refused; // a folder the walk may not read
    std::vector<std::string> found;
    std::vector<std::pair<std::string, Kind>> passedOver;
    int error = 0; // of the walked folder's own enumeration
  };
  const Case cases[] = {
    {"", {"/closed/hidden.pal", "/elsewhere/two.pal", "/x.pal/inner/one.pal", "/z.pal"},
     {{"/link", Kind::kFolderLink}, {"/x.pal", Kind::kMatchingFolder}}},
    {temporary / "closed", {"/elsewhere/two.pal", "/x.pal/inner/one.pal", "/z.pal"},
     {{"/closed", Kind::kUnreadableFolder}, {"/link", Kind::kFolderLink}, {"/x.pal", Kind::kMatchingFolder}}},
    {temporary.Path(), {}, {{"", Kind::kUnreadableFolder}}, EACCES},
  };
  for (const Case& c : cases) {
    VelSys::Testing::ScopedFileReadRefusal refusal(c.refused, EACCES);
    const FileEnumeration enumeration(FileSpec::FromPath(temporary.Path()), 0, u"*.pal");
    std::vector<FileSpec> found;
    std::vector<PassedOverEntry> passedOver;
    replaceFolderWithFiles(enumeration, found, false, true, &passedOver);
    std::vector<std::string> paths;
    for (const FileSpec& spec : found)
      paths.push_back(spec.GetPath().substr(temporary.Path().size()));
    EXPECT_EQ(paths, c.found) << c.refused;
    std::vector<std::pair<std::string, Kind>> passed;
    for (const PassedOverEntry& entry : passedOver) {
      passed.emplace_back(entry.entry.GetPath().substr(temporary.Path().size()), entry.kind);
      EXPECT_EQ(entry.error, entry.kind == Kind::kUnreadableFolder ? EACCES : 0) << c.refused;
    }
    EXPECT_EQ(passed, c.passedOver) << c.refused;
    EXPECT_EQ(enumeration.GetError(), c.error) << c.refused;
  }
  EXPECT_EQ(FileEnumeration(FileSpec::FromPath(temporary / "missing")).GetError(), ENOENT);
  EXPECT_EQ(FileEnumeration(FileSpec::FromPath(temporary / "z.pal")).GetError(), ENOTDIR);
}

TEST(FileSupport, FindsTheUsersFoldersAndMakesThemWhenAsked)
{
  TemporaryFolder temporary;
  {
    ScopedEnvironment data("XDG_DATA_HOME", (temporary / "data").c_str());
    EXPECT_FALSE(FileSupport::GetPredefinedFolder(FourCC("appd"), false).IsValid());
    const FileSpec made = FileSupport::GetPredefinedFolder(FourCC("appd"), true);
    EXPECT_EQ(made.GetPath(), temporary / "data");
    EXPECT_TRUE(made.IsFolder());
  }
  {
    ScopedEnvironment home("HOME", temporary.Path().c_str());
    ScopedEnvironment relative("XDG_DATA_HOME", "not/absolute");
    EXPECT_EQ(FileSupport::GetPredefinedFolder(FourCC("appd"), true).GetPath(), temporary / ".local/share");
    EXPECT_EQ(FileSupport::GetPredefinedFolder(FourCC("cusr"), false).GetPath(), temporary.Path());
  }
  EXPECT_FALSE(FileSupport::GetPredefinedFolder(FourCC("what"), true).IsValid());
  EXPECT_TRUE(FileSupport::GetPredefinedFolder(FourCC("temp"), false).IsFolder());
}

TEST(FileSupport, KnowsTheApplicationsFileAndName)
{
  const FileSpec application = FileSupport::GetApplicationSpec();
  ASSERT_TRUE(application.IsFile());
  EXPECT_EQ(application.GetName(), Uni16String(u"VelSysTests"));
  EXPECT_EQ(FileSupport::GetApplicationName(), Uni16String(u"VelSysTests"));
  FileSupport::SetApplicationName(u"Pagora Action List Editor");
  EXPECT_EQ(FileSupport::GetApplicationName(), Uni16String(u"Pagora Action List Editor"));
  FileSupport::SetApplicationName({});

  EXPECT_FALSE(FileSupport::IsUserInteractionAllowed());
  FileSupportBase::SetUserInteractionAllowed(true);
  EXPECT_TRUE(FileSupport::IsUserInteractionAllowed());
  FileSupportBase::SetUserInteractionAllowed(false);
}
