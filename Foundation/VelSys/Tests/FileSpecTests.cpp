#include "VelSys/FileSpec.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

using VelSys::FileSpec;
using VelSysTesting::TemporaryFolder;

TEST(FileSpec, NormalisesPathsByName)
{
  struct Case {
    const char* path;
    const char* expected;
  } cases[] = {
      {"/a/b/../c/", "/a/c"}, {"//a///b/./", "/a/b"}, {"/", "/"}, {"/..", "/"}, {"/a/b/c/../../..", "/"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FileSpec::FromPath(c.path).GetPath(), c.expected) << c.path;
}

TEST(FileSpec, EmptyTextGivesAnInvalidSpecAndRelativeTextStartsInTheCurrentFolder)
{
  EXPECT_FALSE(FileSpec::FromPath("").IsValid());
  EXPECT_FALSE(FileSpec().IsValid());
  EXPECT_FALSE(FileSpec::FromPath(std::string("/a\0b", 4)).IsValid());

  char folder[4096];
  ASSERT_NE(getcwd(folder, sizeof folder), nullptr);
  EXPECT_EQ(FileSpec::FromPath("x/y.pal").GetPath(), FileSpec::FromPath(std::string(folder) + "/x/y.pal").GetPath());
}

TEST(FileSpec, ConvertsSixteenBitPathsAndNames)
{
  const FileSpec spec(Uni16String(u"/tmp/Jobs \u00e9t\u00e9/Liste.pal"));
  EXPECT_EQ(spec.GetPath(), "/tmp/Jobs \xc3\xa9t\xc3\xa9/Liste.pal");
  EXPECT_EQ(spec.GetName(), Uni16String(u"Liste.pal"));
  EXPECT_EQ(spec.GetParent().GetName(), Uni16String(u"Jobs \u00e9t\u00e9"));
  EXPECT_EQ(spec.GetFullPath(), Uni16String(u"/tmp/Jobs \u00e9t\u00e9/Liste.pal"));
  Uni16String path;
  EXPECT_FALSE(FileSpec().GetFullPath(path));
}

TEST(FileSpec, ReadsAndSetsExtensions)
{
  struct Case {
    const char* path;
    const char* extension;       // as read
    const char* newExtension;    // given to SetExtension
    const char* afterwards;
  } cases[] = {
      {"/d/list.xml", "xml", "pal", "/d/list.pal"},
      {"/d/list", "", "pal", "/d/list.pal"},
      {"/d/list.pal", "pal", "pal", "/d/list.pal"},
      {"/d/a.b.xml", "xml", "pal", "/d/a.b.pal"},
      {"/d/list.", "", "pal", "/d/list.pal"},
      {"/d/.profile", "", "pal", "/d/.profile.pal"},
      {"/d.x/list", "", "pal", "/d.x/list.pal"},
      {"/d/list.xml", "xml", "", "/d/list"},
  };
  for (const Case& c : cases) {
    FileSpec spec = FileSpec::FromPath(c.path);
    EXPECT_EQ(spec.GetExtension(), c.extension) << c.path;
    spec.SetExtension(c.newExtension);
    EXPECT_EQ(spec.GetPath(), c.afterwards) << c.path;
  }
  FileSpec invalid;
  invalid.SetExtension("pal");
  EXPECT_FALSE(invalid.IsValid());
}

TEST(FileSpec, ChildNamesCannotLeaveTheFolder)
{
  const FileSpec folder = FileSpec::FromPath("/res");
  EXPECT_EQ(folder.GetChild("a/b.png").GetPath(), "/res/a/b.png");
  for (const char* name : {"../x", "a/../../x", "..", "/etc/passwd", "", "a/.."})
    EXPECT_FALSE(folder.GetChild(name).IsValid()) << name;
  EXPECT_FALSE(FileSpec::FromPath("/").GetParent().IsValid());
  EXPECT_EQ(FileSpec::FromPath("/a").GetParent().GetPath(), "/");
}

TEST(FileSpec, ToChildMakesMissingFoldersOnlyWhenAsked)
{
  TemporaryFolder temporary;
  FileSpec spec = FileSpec::FromPath(temporary.Path());
  EXPECT_FALSE(spec.ToChild("VexoArtWork", false));
  EXPECT_EQ(spec.GetPath(), temporary.Path());
  ASSERT_TRUE(spec.ToChild("VexoArtWork", true));
  ASSERT_TRUE(spec.ToChild(Uni16String(u"Rule Sheets"), true));
  EXPECT_TRUE(spec.IsFolder());
  EXPECT_EQ(spec.GetPath(), temporary / "VexoArtWork/Rule Sheets");

  // A file in the way is no folder, and names with a slash are refused.
  VelSysTesting::WriteBytes(temporary / "plain", "x");
  FileSpec other = FileSpec::FromPath(temporary.Path());
  EXPECT_FALSE(other.ToChild("plain", true));
  EXPECT_FALSE(other.ToChild("a/b", true));
  EXPECT_FALSE(other.ToChild("..", true));

  ASSERT_TRUE(other.ToFile("plain"));
  EXPECT_TRUE(other.IsFile());
  EXPECT_TRUE(other.DoesExist());
  EXPECT_FALSE(other.IsFolder());
  EXPECT_TRUE(other.ToParent());
  EXPECT_EQ(other.GetPath(), temporary.Path());
}
