#include "VelSys/FileSpecURL.h"
#include "VelSys/FileTesting.h"
#include "TemporaryFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>

using VelSys::FileSpec;
using VelSys::FileSpecURL;
using VelSysTesting::TemporaryFolder;

namespace {

std::string UTF8(const Uni16String& text)
{
  return VelSys::UTF8FromUni16String(text);
}

} // namespace

TEST(FileSpecURL, ParsesFileAndServerURLs)
{
  struct Case {
    const char* text;
    const char* protocol;
    const char* node;
    int parts;
    const char* name;
    const char* urlString;
  } cases[] = {
      {"file:///tmp/a%20b/%C3%A9t%C3%A9.pal", "file", "", 3, "\xc3\xa9t\xc3\xa9.pal",
       "file:///tmp/a%20b/%C3%A9t%C3%A9.pal"},
      {"file:///tmp/a b/\xc3\xa9t\xc3\xa9.pal", "file", "", 3, "\xc3\xa9t\xc3\xa9.pal",
       "file:///tmp/a%20b/%C3%A9t%C3%A9.pal"},
      {"file://localhost/tmp/x", "file", "", 2, "x", "file:///tmp/x"},
      {"file:/tmp/x", "file", "", 2, "x", "file:/tmp/x"},
      {"smb://prepress1/Jobs/Job%201/", "smb", "prepress1", 3, "Job 1", "smb://prepress1/Jobs/Job%201/"},
      {"SMB://Prepress1/Jobs", "smb", "Prepress1", 1, "Jobs", "smb://Prepress1/Jobs"},
      {"smb://prepress1", "smb", "prepress1", 0, "", "smb://prepress1"},
      {"smb://prepress1/", "smb", "prepress1", 1, "", "smb://prepress1/"},
      {"smb://prepress1//Jobs//a", "smb", "prepress1", 2, "a", "smb://prepress1/Jobs/a"},
      {"http://host:8080/a%2Fb?x=1#top", "http", "host", 1, "a/b", "http://host:8080/a%2Fb?x=1#top"},
      {"smb://prepress1/Jobs\r\n", "smb", "prepress1", 1, "Jobs", "smb://prepress1/Jobs"},
      {"smb://[fe80::1]:445/share", "smb", "[fe80::1]", 1, "share", "smb://[fe80::1]:445/share"},
  };
  for (const Case& c : cases) {
    const FileSpecURL url(c.text);
    ASSERT_TRUE(url.IsValid()) << c.text;
    EXPECT_EQ(url.GetProtocol(), c.protocol) << c.text;
    EXPECT_EQ(UTF8(url.GetNodeName()), c.node) << c.text;
    EXPECT_EQ(url.GetNumberOfPathParts(), c.parts) << c.text;
    EXPECT_EQ(UTF8(url.GetName()), c.name) << c.text;
    EXPECT_EQ(url.GetURLString(), c.urlString) << c.text;
    EXPECT_EQ(FileSpecURL(url.GetURLString()), url) << c.text;   // the text form reads back the same
  }
}

TEST(FileSpecURL, MalformedTextGivesAnInvalidURL)
{
  for (const char* text :
       {"", "no scheme at all", "/tmp/plain/path", "file:///bad%2", "file:///bad%zz", "file:///nul%00x",
        "file:///bad%C3%28utf8", "smb:///share", "smb://host:port/", "smb://host:123456/", "http://[::1/x",
        "file:///tab\there", "file:///a\nb", "C:\\Windows", "1abc://x/", "file://host/relative/%", "\xff\xfe://x"}) {
    const FileSpecURL url(text);
    EXPECT_FALSE(url.IsValid()) << text;
    EXPECT_EQ(url.GetURLString(), "") << text;
    EXPECT_EQ(url.GetNumberOfPathParts(), 0) << text;
  }
  EXPECT_FALSE(FileSpecURL(static_cast<const char*>(nullptr)).IsValid());
  EXPECT_FALSE(FileSpecURL(static_cast<const Uni16Char*>(nullptr)).IsValid());
}

TEST(FileSpecURL, LenientTextKeepsPlainPathsAndNames)
{
  const FileSpecURL pseudo(Uni16String(u"PS default fonts"), true);
  ASSERT_TRUE(pseudo.IsValid());
  EXPECT_EQ(pseudo.GetProtocol(), "");
  EXPECT_EQ(pseudo.GetFullPath(), "PS default fonts");
  EXPECT_EQ(pseudo.GetName(), Uni16String(u"PS default fonts"));
  FileSpec unchanged = FileSpec::FromPath("/kept");
  EXPECT_FALSE(pseudo.ConvertToFileSpec(unchanged, false));
  EXPECT_EQ(unchanged.GetPath(), "/kept");

  const FileSpecURL path(Uni16String(u"/tmp/100% sure"), true);
  ASSERT_TRUE(path.IsValid());
  EXPECT_EQ(path.GetURLString(), "file:///tmp/100%25%20sure");
  FileSpec spec;
  ASSERT_TRUE(path.ConvertToFileSpec(spec));
  EXPECT_EQ(spec.GetPath(), "/tmp/100% sure");

  EXPECT_EQ(FileSpecURL(Uni16String(u"smb://srv/share"), true).GetProtocol(), "smb");
  EXPECT_EQ(FileSpecURL(Uni16String(u"Jobs: final"), true).GetProtocol(), "");
  EXPECT_EQ(FileSpecURL(Uni16String(u"Jobs: final"), true).GetFullPath(), "Jobs: final");
  EXPECT_FALSE(FileSpecURL(Uni16String(u""), true).IsValid());
  EXPECT_FALSE(FileSpecURL(Uni16String(u"PS default fonts"), false).IsValid());
}

TEST(FileSpecURL, FileSpecsMakeTheRoundTrip)
{
  TemporaryFolder temporary;
  std::filesystem::create_directory(temporary / "Jobs \xc3\xa9t\xc3\xa9");
  for (const std::string& path :
       {temporary / "Jobs \xc3\xa9t\xc3\xa9/list #1 100%?.pal", temporary / "Jobs \xc3\xa9t\xc3\xa9", std::string("/"),
        std::string("/not/there/a;b=c@d.xml")}) {
    const FileSpec spec = FileSpec::FromPath(path);
    FileSpecURL url;
    ASSERT_TRUE(url.ConvertFromFileSpec(spec)) << path;
    EXPECT_EQ(url.GetProtocol(), "file");
    FileSpec back;
    ASSERT_TRUE(url.ConvertToFileSpec(back, false)) << path;
    EXPECT_EQ(back, spec) << path;
    EXPECT_EQ(FileSpecURL(url.GetURLString()), url) << url.GetURLString();   // as in a uri-list
    EXPECT_EQ(FileSpecURL(spec), url);
  }
  const FileSpecURL folder(FileSpec::FromPath(temporary / "Jobs \xc3\xa9t\xc3\xa9"));
  EXPECT_TRUE(folder.IsFolderURL());
  EXPECT_EQ(folder.GetURLString(), "file://" + temporary.Path() + "/Jobs%20%C3%A9t%C3%A9/");

  FileSpecURL invalid("smb://x/y");
  EXPECT_FALSE(invalid.ConvertFromFileSpec(FileSpec()));
  EXPECT_FALSE(invalid.IsValid());
  FileSpec spec;
  EXPECT_FALSE(FileSpecURL("file://otherhost/tmp/x").ConvertToFileSpec(spec));
  EXPECT_FALSE(FileSpecURL("file:///tmp/a%2Fb").ConvertToFileSpec(spec));
  EXPECT_FALSE(FileSpecURL("http://host/tmp/x").ConvertToFileSpec(spec));
  EXPECT_FALSE(spec.IsValid());
}

TEST(FileSpecURL, NoTextFormCarriesThePassword)
{
  FileSpecURL url("smb://joe:s3cr%40t@prepress1/Jobs/");
  ASSERT_TRUE(url.IsValid());
  EXPECT_EQ(url.GetUserName(), Uni16String(u"joe"));
  EXPECT_EQ(url.GetPassword(), Uni16String(u"s3cr@t"));

  // What the server connection does with the data folder's URL.
  FileSpecURL folder("file://prepress1/Resources/qm_data_custom_v010/RootDirectory/");
  ASSERT_TRUE(folder.SetProtocol("smb"));
  folder.SetUserName(u"joe");
  folder.SetPassword(u"hunter2");
  EXPECT_EQ(folder.GetURLString(), "smb://joe@prepress1/Resources/qm_data_custom_v010/RootDirectory/");
  EXPECT_EQ(folder.GetPassword(), Uni16String(u"hunter2"));

  for (const FileSpecURL* each : {&url, &folder}) {
    const std::string secret = UTF8(each->GetPassword());
    EXPECT_EQ(each->GetURLString().find(secret), std::string::npos);
    EXPECT_EQ(each->GetFullPath().find(secret), std::string::npos);
    EXPECT_EQ(std::string(static_cast<const char*>(*each)).find(secret), std::string::npos);
    EXPECT_EQ(UTF8(each->GetDisplayText()).find(secret), std::string::npos);
  }
  FileSpecURL other = folder;
  other.SetPassword(u"changed");
  EXPECT_NE(other, folder);
}

TEST(FileSpecURL, DisplayTextIsDecoded)
{
  const FileSpecURL url("smb://joe:pw@prepress1/Jobs/Job%201/%C3%A9.pdf");
  EXPECT_EQ(url.GetDisplayText(), Uni16String(u"smb://joe@prepress1/Jobs/Job 1/\u00e9.pdf"));
  EXPECT_EQ(FileSpecURL::DecodeToUni16("a%20b%C3%A9"), Uni16String(u"a b\u00e9"));
  EXPECT_EQ(FileSpecURL::DecodeToUni16("broken%2"), Uni16String());
  EXPECT_EQ(FileSpecURL::EncodePathPart("a b/c%\xc3\xa9_~:@"), "a%20b%2Fc%25%C3%A9_~:@");
}

TEST(FileSpecURL, MovesUpAndDownThePath)
{
  FileSpecURL url("smb://srv/Jobs/a/b.pdf");
  ASSERT_TRUE(url.ToParent());
  EXPECT_EQ(url.GetURLString(), "smb://srv/Jobs/a/");
  EXPECT_EQ(url.GetFolderName(), Uni16String(u"a"));
  ASSERT_TRUE(url.ToParent());
  EXPECT_EQ(url.GetURLString(), "smb://srv/Jobs/");
  EXPECT_EQ(url.GetNumberOfPathParts(), 2);
  ASSERT_TRUE(url.ToParent());
  EXPECT_EQ(url.GetURLString(), "smb://srv/");
  EXPECT_FALSE(url.ToParent());
  EXPECT_EQ(url.GetURLString(), "smb://srv/");

  ASSERT_TRUE(url.ToChild(u"Job 1", true));
  EXPECT_EQ(url.GetURLString(), "smb://srv/Job%201/");
  ASSERT_TRUE(url.ToChild(u"x.pdf", false));
  EXPECT_EQ(url.GetURLString(), "smb://srv/Job%201/x.pdf");
  url.SetName(u"");
  EXPECT_EQ(url.GetURLString(), "smb://srv/Job%201/");
  EXPECT_EQ(url.GetPathPart(0), Uni16String(u"Job 1"));
  EXPECT_EQ(url.GetPathPart(5), Uni16String());
  EXPECT_EQ(url.GetPathPart(-1), Uni16String());
}

TEST(FileSpecURL, ComparesSchemeAndServerWithoutRegardToCase)
{
  EXPECT_EQ(FileSpecURL("SMB://PrePress1/Jobs"), FileSpecURL("smb://prepress1/Jobs"));
  EXPECT_NE(FileSpecURL("smb://prepress1/jobs"), FileSpecURL("smb://prepress1/Jobs"));
  EXPECT_NE(FileSpecURL("smb://prepress1/Jobs/"), FileSpecURL("smb://prepress1/Jobs"));
  EXPECT_EQ(FileSpecURL(), FileSpecURL("not a url"));
  EXPECT_NE(FileSpecURL(), FileSpecURL("smb://a/b"));

  const std::set<FileSpecURL> urls{FileSpecURL("smb://b/x"), FileSpecURL("SMB://B/x"), FileSpecURL("smb://a/x"),
                                   FileSpecURL(), FileSpecURL("file:///x")};
  EXPECT_EQ(urls.size(), 4u);
}

TEST(FileSpecURL, ServerURLsConvertThroughTheShareMountedHere)
{
  TemporaryFolder temporary;
  const std::string mounts = temporary / "mounts";
  VelSysTesting::WriteBytes(mounts, "proc /proc proc rw 0 0\n"
                                    "//PrePress1/Jobs /mnt/pre\\040press cifs rw,user=joe 0 0\n");
  std::filesystem::create_directories(temporary / "gvfs/smb-share:server=prepress2,share=data%20custom,user=joe");
  VelSys::Testing::SetMountTable(mounts);
  VelSys::Testing::SetGvfsFolder(temporary / "gvfs");

  FileSpec spec;
  ASSERT_TRUE(FileSpecURL("smb://joe:pw@prepress1/jobs/Job%201/list.pal").ConvertToFileSpec(spec));
  EXPECT_EQ(spec.GetPath(), "/mnt/pre press/Job 1/list.pal");
  ASSERT_TRUE(FileSpecURL("smb://prepress2/data custom/dat/").ConvertToFileSpec(spec));
  EXPECT_EQ(spec.GetPath(), temporary / "gvfs/smb-share:server=prepress2,share=data%20custom,user=joe/dat");
  EXPECT_FALSE(FileSpecURL("smb://prepress3/Jobs/x").ConvertToFileSpec(spec));
  EXPECT_FALSE(FileSpecURL("smb://prepress1/").ConvertToFileSpec(spec));
  EXPECT_EQ(spec.GetPath(), temporary / "gvfs/smb-share:server=prepress2,share=data%20custom,user=joe/dat");

  VelSys::Testing::SetMountTable("");
  VelSys::Testing::SetGvfsFolder("");
}

TEST(FileSpecURL, ArbitraryTextNeverBreaksTheParser)
{
  // Fragments of URLs shuffled together, with a fixed seed so that a failure repeats.
  const char* pieces[] = {"smb:", "file:", "//", "/", "%", "%2", "%41", "%C3", "%A9", "@", ":", "[", "]", "?", "#",
                          "a", " ", "\xc3\xa9", "\xff", "..", ".", "localhost", "\r", "\n", "\t", "445", "x:y@", "[::1]", "%2F", "%00"};
  uint32_t state = 12345;
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    const int count = static_cast<int>(state % 9);
    for (int i = 0; i < count; ++i) {
      state = state * 1103515245u + 12345u;
      text += pieces[(state >> 16) % (sizeof pieces / sizeof *pieces)];
    }
    state = state * 1103515245u + 12345u;
    for (const bool lenient : {false, true}) {
      FileSpecURL url(text, lenient);
      if (!url.IsValid())
        continue;
      // Whatever parses reads back the same from its own text, which leaves out the password.
      if (!url.GetPassword().empty()) {
        EXPECT_EQ(url.GetURLString().find(":" + FileSpecURL::EncodePathPart(UTF8(url.GetPassword())) + "@"),
                  std::string::npos)
            << text;
      }
      url.SetPassword({});
      EXPECT_EQ(FileSpecURL(url.GetURLString(), lenient), url) << text;
      FileSpec spec;
      url.ConvertToFileSpec(spec);
      url.ToParent();
      (void)url.GetDisplayText();
    }
  }
}
