#include "VelSys/Preferences.h"

#include "VelSys/FileSpecURL.h"
#include "VelSys/FileTesting.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

using VelSys::Preferences;
using VelSys::PreferencesGroup;
using VelSys::PreferencesGroupRef;
namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path)
{
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const std::string& content)
{
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

Uni16String U(std::u16string_view text)
{
  return Uni16String(text.begin(), text.end());
}

// The standard handler over a configuration folder of the test's own.
class PreferencesFileTest : public testing::Test {
protected:
  void SetUp() override
  {
    char pattern[] = "/tmp/velsys-prefs-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    mFolder = pattern;
    if (const char* old = std::getenv("XDG_CONFIG_HOME"))
      mOldXdg = old, mHadXdg = true;
    ::setenv("XDG_CONFIG_HOME", (mFolder / "config").c_str(), 1);
    Preferences::SetStandardUserSettingsHandler("PrefsTest");
  }

  void TearDown() override
  {
    Preferences::SetChangeHandler(nullptr);
    Preferences::RemoveUserSettingsHandler();
    if (mHadXdg)
      ::setenv("XDG_CONFIG_HOME", mOldXdg.c_str(), 1);
    else
      ::unsetenv("XDG_CONFIG_HOME");
    fs::remove_all(mFolder);
  }

  fs::path File() const { return mFolder / "config" / "PrefsTest" / "Preferences.conf"; }

  // Forgets the settings in memory and reads them back from the file.
  PreferencesGroupRef Reload()
  {
    EXPECT_TRUE(Preferences::SaveAndClearAllSettings());
    return Preferences::GetUserSettingsBaseGroup();
  }

  fs::path mFolder;
  std::string mOldXdg;
  bool mHadXdg = false;
};

} // namespace

TEST_F(PreferencesFileTest, KeepsTheFileInTheProgramFolderOfTheConfigurationFolder)
{
  EXPECT_EQ(Preferences::GetUserSettingsFilePath(), File().string());
  PreferencesGroupRef base = Preferences::GetUserSettingsBaseGroup();
  ASSERT_NE(base, nullptr);
  EXPECT_TRUE(base->GetKeys().empty());
  EXPECT_FALSE(fs::exists(File()));

  base->AddSubGroup("ServerPreferences")->SetUni16String("Password", U(u"secret"));
  ASSERT_TRUE(Preferences::SaveAllSettings());
  ASSERT_TRUE(fs::exists(File()));
  struct stat info;
  ASSERT_EQ(::stat(File().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u); // the settings hold a password
  ASSERT_EQ(::stat(File().parent_path().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(PreferencesFileTest, RoundTripsEveryKindOfValue)
{
  std::string allBytes;
  for (int i = 0; i < 256; ++i)
    allBytes += static_cast<char>(i);
  const Uni16String awkwardText = U(u"Gr\u00FC\u00DFe \"quoted\" back\\slash\nline\ttab \U0001F600 end") +
                                  Uni16String(1, 0xD800) + U(u" lone ") + Uni16String(1, 0xDC00) +
                                  Uni16String(1, 0) + U(u"after nul");
  {
    PreferencesGroupRef group = Preferences::GetUserSettingsBaseGroup()->AddSubGroup("Values");
    group->SetInteger("int min", std::numeric_limits<int32_t>::min());
    group->SetInteger("int max", std::numeric_limits<int32_t>::max());
    group->SetInteger64("int64", -1234567890123456789LL);
    group->SetBoolean("yes", true);
    group->SetBoolean("no", false);
    group->SetDouble("tenth", 0.1);
    group->SetDouble("negative zero", -0.0);
    group->SetDouble("tiny", 4.9406564584124654e-324);
    group->SetDouble("infinite", -std::numeric_limits<double>::infinity());
    group->SetDouble("nan", std::numeric_limits<double>::quiet_NaN());
    group->SetString("utf8", "mm \xC3\xA9 \"q\" \\ #not a comment { }");
    group->SetString("invalid utf8", "\xFF\xC3(\x80");
    group->SetString("empty", "");
    group->SetUni16String("text", awkwardText);
    group->SetData("bytes", allBytes);
    group->SetString("key \"with\" {braces}\nand lines", "value");
    group->SetURL("Application", VelSys::FileSpecURL("file:///usr/bin/some%20viewer"));
    group->SetURL("Share", VelSys::FileSpecURL("smb://operator:secret@server/share/dir/"));
    group->SetURL("Invalid", VelSys::FileSpecURL());
  }

  PreferencesGroupRef group = Reload()->GetSubGroup("Values");
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->GetInteger("int min"), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(group->GetInteger("int max"), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(group->GetInteger64("int64"), -1234567890123456789LL);
  EXPECT_EQ(group->GetValueType("int64"), VelSys::kPrefInteger64);
  EXPECT_TRUE(group->GetBoolean("yes"));
  EXPECT_FALSE(group->GetBoolean("no", true));
  EXPECT_EQ(group->GetValueType("no"), VelSys::kPrefBoolean);
  EXPECT_EQ(group->GetDouble("tenth"), 0.1);
  EXPECT_TRUE(std::signbit(group->GetDouble("negative zero")));
  EXPECT_EQ(group->GetDouble("tiny"), 4.9406564584124654e-324);
  EXPECT_EQ(group->GetDouble("infinite"), -std::numeric_limits<double>::infinity());
  EXPECT_TRUE(std::isnan(group->GetDouble("nan")));
  EXPECT_EQ(group->GetString("utf8"), "mm \xC3\xA9 \"q\" \\ #not a comment { }");
  EXPECT_EQ(group->GetString("invalid utf8"), "\xFF\xC3(\x80");
  EXPECT_EQ(group->GetValueType("empty"), VelSys::kPrefString);
  EXPECT_EQ(group->GetUni16String("text"), awkwardText);
  EXPECT_EQ(group->GetValueType("text"), VelSys::kPrefUni16String);
  EXPECT_EQ(group->GetData("bytes"), allBytes);
  EXPECT_EQ(group->GetString("key \"with\" {braces}\nand lines"), "value");
  EXPECT_EQ(group->GetURL("Application"), VelSys::FileSpecURL("file:///usr/bin/some%20viewer"));
  EXPECT_EQ(group->GetURL("Application").GetURLString(), "file:///usr/bin/some%20viewer");
  EXPECT_EQ(group->GetURL("Share").GetURLString(), VelSys::FileSpecURL("smb://operator@server/share/dir/").GetURLString());
  EXPECT_TRUE(group->GetURL("Share").GetPassword().empty()); // never stored
  EXPECT_EQ(group->GetValueType("Invalid"), VelSys::kPrefURL);
  EXPECT_FALSE(group->GetURL("Invalid").IsValid());
  EXPECT_FALSE(group->GetURL("utf8").IsValid());
  EXPECT_EQ(group->GetKeys().size(), 19u);
}

TEST_F(PreferencesFileTest, RoundTripsNestedGroupsByNameAndByNumber)
{
  {
    PreferencesGroupRef windows =
        Preferences::GetUserSettingsBaseGroup()->AddSubGroup("VelUIPreferences")->AddSubGroup("Windows");
    PreferencesGroupRef pref = windows->AddSubGroup("pref");
    pref->AddSubGroup(1)->SetInteger("OriginX", 10);
    PreferencesGroupRef second = pref->AddSubGroup(2);
    second->SetInteger("OriginX", 30);
    second->AddSubGroup("Pane ID=7")->AddSubGroup("Header")->AddSubGroup("Column Visual Index=0")->SetBoolean(
        "Visible", true);
    pref->AddSubGroup("2")->SetInteger("named, not numbered", 1);
    pref->AddSubGroup(-3);
  }

  PreferencesGroupRef pref = Reload()->GetSubGroup("VelUIPreferences")->GetSubGroup("Windows")->GetSubGroup("pref");
  ASSERT_NE(pref, nullptr);
  EXPECT_EQ(pref->GetSubGroupNumbers(), (std::vector<int>{-3, 1, 2}));
  EXPECT_EQ(pref->GetSubGroupNames(), (std::vector<std::string>{"2"}));
  EXPECT_EQ(pref->GetSubGroup(1)->GetInteger("OriginX"), 10);
  EXPECT_EQ(pref->GetSubGroup(2)->GetInteger("OriginX"), 30);
  EXPECT_FALSE(pref->GetSubGroup(2)->HasValue("named, not numbered"));
  PreferencesGroupRef column =
      pref->GetSubGroup(2)->GetSubGroup("Pane ID=7")->GetSubGroup("Header")->GetSubGroup("Column Visual Index=0");
  ASSERT_NE(column, nullptr);
  EXPECT_TRUE(column->GetBoolean("Visible"));
  EXPECT_EQ(pref->GetSubGroup(4), nullptr);
  EXPECT_EQ(pref->GetSubGroup("missing"), nullptr);
}

TEST_F(PreferencesFileTest, RemovedGroupLeavesNothingBehindInTheFile)
{
  PreferencesGroupRef toolbar = Preferences::GetUserSettingsBaseGroup()->AddSubGroup("Toolbars")->AddSubGroup("brws");
  PreferencesGroupRef row = toolbar->AddSubGroup("Toolbar");
  for (int i = 0; i < 3; ++i)
    row->AddSubGroup("Index=" + std::to_string(i))->SetInteger("ID", 100 + i);
  ASSERT_TRUE(Preferences::SaveAllSettings());

  EXPECT_TRUE(toolbar->RemoveSubGroup("Toolbar"));
  EXPECT_FALSE(toolbar->RemoveSubGroup("Toolbar"));
  toolbar->AddSubGroup("Toolbar")->AddSubGroup("Index=0")->SetInteger("ID", 7);

  PreferencesGroupRef reloaded = Reload()->GetSubGroup("Toolbars")->GetSubGroup("brws")->GetSubGroup("Toolbar");
  ASSERT_NE(reloaded, nullptr);
  EXPECT_EQ(reloaded->GetSubGroupNames(), (std::vector<std::string>{"Index=0"}));
  EXPECT_EQ(reloaded->GetSubGroup("Index=0")->GetInteger("ID"), 7);
}

TEST_F(PreferencesFileTest, DamagedFileGivesDefaultsAndIsKeptAsideBeforeTheNextWrite)
{
  struct Case {
    const char* what;
    std::string content;
  };
  const Case cases[] = {
      {"not the format", "<plist>something else</plist>"},
      {"empty", ""},
      {"future version", "VelSysPreferences 2\ninteger \"a\" 1\n"},
      {"unterminated group", "VelSysPreferences 1\ngroup \"a\" {\n integer \"b\" 1\n"},
      {"stray brace", "VelSysPreferences 1\n}\n"},
      {"integer out of range", "VelSysPreferences 1\ninteger \"a\" 99999999999\n"},
      {"bad escape", "VelSysPreferences 1\nstring \"a\" \"\\q\"\n"},
      {"invalid UTF-8 in a text", "VelSysPreferences 1\ntext \"a\" \"\xFF\"\n"},
      {"unknown item", "VelSysPreferences 1\ncolour \"a\" \"red\"\n"},
      {"unterminated quote", "VelSysPreferences 1\nstring \"a\" \"abc\n"},
      {"binary", std::string("\0\1\2\3VelSysPreferences", 21)},
      {"nested too deeply", [] {
         std::string text = "VelSysPreferences 1\n";
         for (int i = 0; i < 100000; ++i)
           text += "number 1 {";
         return text;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(File().parent_path());
    WriteFile(File(), c.content);

    PreferencesGroupRef base = Preferences::GetUserSettingsBaseGroup();
    ASSERT_NE(base, nullptr);
    EXPECT_TRUE(base->GetKeys().empty());
    EXPECT_TRUE(base->GetSubGroupNames().empty());
    EXPECT_EQ(base->GetInteger("a", -1), -1);
    EXPECT_EQ(ReadFile(File()), c.content); // nothing is written on reading

    base->SetInteger("fresh", 1);
    ASSERT_TRUE(Preferences::SaveAndClearAllSettings());
    EXPECT_EQ(ReadFile(File().string() + ".damaged"), c.content);
    EXPECT_EQ(Preferences::GetUserSettingsBaseGroup()->GetInteger("fresh"), 1);
    Preferences::RemoveUserSettingsHandler();
    Preferences::SetStandardUserSettingsHandler("PrefsTest");
  }
}

TEST_F(PreferencesFileTest, EarlierDamagedCopiesAreNotReplaced)
{
  WriteFile(File().string() + ".damaged", "first damaged copy");
  WriteFile(File(), "second damaged copy");
  Preferences::GetUserSettingsBaseGroup();
  ASSERT_TRUE(Preferences::SaveAndClearAllSettings()); // unchanged, but the damaged file goes aside
  EXPECT_EQ(ReadFile(File().string() + ".damaged"), "first damaged copy");
  EXPECT_EQ(ReadFile(File().string() + ".damaged.1"), "second damaged copy");
  EXPECT_TRUE(Preferences::GetUserSettingsBaseGroup()->GetKeys().empty());
}

TEST_F(PreferencesFileTest, UnreadableFileGivesDefaultsAndIsKeptAside)
{
  fs::create_directories(File() / "not a file");
  PreferencesGroupRef base = Preferences::GetUserSettingsBaseGroup();
  ASSERT_NE(base, nullptr);
  EXPECT_TRUE(base->GetKeys().empty());
  base->SetBoolean("b", true);
  ASSERT_TRUE(Preferences::SaveAndClearAllSettings());
  EXPECT_TRUE(fs::is_directory(File().string() + ".damaged/not a file"));
  EXPECT_TRUE(Preferences::GetUserSettingsBaseGroup()->GetBoolean("b"));
}

TEST_F(PreferencesFileTest, FailedWriteKeepsTheOldFileAndTheSettingsInMemory)
{
  Preferences::GetUserSettingsBaseGroup()->SetString("Distance", "mm");
  ASSERT_TRUE(Preferences::SaveAllSettings());
  const std::string saved = ReadFile(File());

  Preferences::GetUserSettingsBaseGroup()->SetString("Distance", "pt");
  {
    VelSys::Testing::ScopedFileWriteFault fault(VelSys::Testing::FileWriteFault::NoSpace);
    testing::internal::CaptureStderr();
    const bool saved = Preferences::SaveAndClearAllSettings();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot write"), std::string::npos);
    EXPECT_FALSE(saved);
  }
  EXPECT_EQ(ReadFile(File()), saved);
  EXPECT_EQ(Preferences::GetUserSettingsBaseGroup()->GetString("Distance"), "pt");
  EXPECT_EQ(Reload()->GetString("Distance"), "pt");
}

// Settings that cannot be written say why, for the user; they stay in memory, and a later save
// writes them once the cause is gone. Each case is one the superuser meets too, except the folder
// that may not be written, which is left out for the superuser.
TEST_F(PreferencesFileTest, AFailedWriteSaysWhyAndALaterOneWritesTheSettings)
{
  struct Case {
    const char* what;
    std::function<void()> cause;
    std::function<void()> remedy;
    std::string reason;
  };
  std::unique_ptr<VelSys::Testing::ScopedFileWriteFault> fault;
  const fs::path config = mFolder / "config";
  const Case cases[] = {
      {"a file where the program's folder must be", [&] { WriteFile(config / "PrefsTest", "x"); },
       [&] { fs::remove(config / "PrefsTest"); }, std::strerror(ENOTDIR)},
      {"a file where the configuration folder must be", [&] { WriteFile(config, "x"); }, [&] { fs::remove(config); },
       std::string("its folder cannot be created (") + std::strerror(ENOTDIR) + ")"},
      {"a full disk", [&] { fault = std::make_unique<VelSys::Testing::ScopedFileWriteFault>(VelSys::Testing::FileWriteFault::NoSpace); },
       [&] { fault.reset(); }, std::strerror(ENOSPC)},
      {"a folder that may not be written",
       [&] {
         fs::create_directories(config / "PrefsTest");
         fs::permissions(config / "PrefsTest", fs::perms::owner_read | fs::perms::owner_exec);
       },
       [&] { fs::permissions(config / "PrefsTest", fs::perms::owner_all); }, std::strerror(EACCES)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.reason == std::strerror(EACCES) && ::geteuid() == 0)
      continue; // the superuser writes every folder
    fs::remove_all(config);
    c.cause();
    Preferences::GetUserSettingsBaseGroup()->SetString("Distance", "cm");
    std::string reason;
    testing::internal::CaptureStderr();
    const bool saved = Preferences::SaveAllSettings(&reason);
    const bool savedAndCleared = Preferences::SaveAndClearAllSettings();
    EXPECT_NE(testing::internal::GetCapturedStderr().find(File().string()), std::string::npos);
    EXPECT_FALSE(saved);
    EXPECT_FALSE(savedAndCleared);
    EXPECT_EQ(reason, c.reason);
    EXPECT_EQ(Preferences::GetUserSettingsBaseGroup()->GetString("Distance"), "cm");
    c.remedy();
    reason = "stale";
    EXPECT_TRUE(Preferences::SaveAllSettings(&reason));
    EXPECT_EQ(reason, "stale");
    EXPECT_EQ(Reload()->GetString("Distance"), "cm");
    Preferences::RemoveUserSettingsHandler();
    Preferences::SetStandardUserSettingsHandler("PrefsTest");
  }
}

// A program learns of every change to save the settings soon; reading them is no change.
TEST_F(PreferencesFileTest, TheChangeHandlerHearsOfEveryChangeButNotOfReading)
{
  WriteFile(File(), "VelSysPreferences 1\ngroup \"UnitPreferences\" {\n  string \"Distance\" \"mm\"\n}\n");
  int changes = 0;
  Preferences::SetChangeHandler([&changes] { ++changes; });
  PreferencesGroupRef units = Preferences::GetUserSettingsBaseGroup()->GetGroup("UnitPreferences");
  units->GetString("Distance");
  EXPECT_EQ(changes, 0);
  units->SetString("Distance", "in");
  EXPECT_EQ(changes, 1);
  Preferences::GetUserSettingsBaseGroup()->AddSubGroup("Windows")->AddSubGroup(1)->SetBoolean("Visible", true);
  EXPECT_EQ(changes, 4);
  units->RemoveValue("Distance");
  EXPECT_EQ(changes, 5);

  // Settings read again and those of the memory handler are heard too; a group of its own is not.
  EXPECT_EQ(Reload()->GetSubGroup("Windows")->GetSubGroup(1)->GetBoolean("Visible"), true);
  Preferences::GetUserSettingsBaseGroup()->SetInteger("a", 1);
  EXPECT_EQ(changes, 6);
  Preferences::SetMemoryUserSettingsHandler();
  Preferences::GetUserSettingsBaseGroup()->SetInteger("a", 1);
  EXPECT_EQ(changes, 7);
  PreferencesGroup::Create()->SetInteger("a", 1);
  Preferences::SetChangeHandler(nullptr);
  Preferences::GetUserSettingsBaseGroup()->SetInteger("a", 2);
  EXPECT_EQ(changes, 7);
}

TEST_F(PreferencesFileTest, UnchangedSettingsAreNotWrittenAgain)
{
  Preferences::GetUserSettingsBaseGroup()->SetInteger("a", 1);
  ASSERT_TRUE(Preferences::SaveAndClearAllSettings());
  PreferencesGroupRef base = Preferences::GetUserSettingsBaseGroup();
  EXPECT_FALSE(base->IsModified());
  base->GetInteger("a");
  base->GetSubGroup("nothing");
  fs::remove(File());
  ASSERT_TRUE(Preferences::SaveAllSettings());
  EXPECT_FALSE(fs::exists(File()));
}

TEST_F(PreferencesFileTest, TheSameValueAgainIsNoChangeAndIsNotWritten)
{
  const auto setAll = [](PreferencesGroup& group) {
    group.SetInteger("count", 3);
    group.SetInteger64("big", int64_t(1) << 40);
    group.SetBoolean("on", true);
    group.SetDouble("zero", 0.0);
    group.SetString("unit", "mm");
    group.SetUni16String("name", u"Stra\u00dfe");
    group.SetData("bytes", std::string("\0\1", 2));
  };
  setAll(*Preferences::GetUserSettingsBaseGroup()->GetGroup("Values"));
  ASSERT_TRUE(Preferences::SaveAndClearAllSettings());
  int changes = 0;
  Preferences::SetChangeHandler([&changes] { ++changes; });
  PreferencesGroupRef values = Preferences::GetUserSettingsBaseGroup()->GetGroup("Values");
  setAll(*values);
  EXPECT_EQ(changes, 0);
  EXPECT_FALSE(values->IsModified());
  fs::remove(File());
  ASSERT_TRUE(Preferences::SaveAllSettings());
  EXPECT_FALSE(fs::exists(File()));

  // Another value, or the same number as another kind, is a change.
  const std::vector<std::function<void()>> others = {
      [&] { values->SetInteger64("count", 3); }, [&] { values->SetBoolean("on", false); },
      [&] { values->SetDouble("zero", -0.0); },  [&] { values->SetString("name", "Strasse"); },
      [&] { values->SetData("bytes", std::string("\0\2", 2)); }};
  for (std::size_t at = 0; at < others.size(); ++at) {
    others[at]();
    EXPECT_EQ(changes, static_cast<int>(at) + 1);
  }
  EXPECT_TRUE(values->IsModified());
  Preferences::SetChangeHandler(nullptr);
}

TEST(PreferencesGroup, GettersAnswerTheirDefaultForMissingKeysAndOtherKinds)
{
  PreferencesGroupRef group = PreferencesGroup::Create();
  group->SetInteger("int", 5);
  group->SetInteger64("big", int64_t{1} << 40);
  group->SetUni16String("text", U(u"x"));
  group->SetString("bytes", "y");

  struct Case {
    const char* key;
    int type;
  };
  for (const Case& c : {Case{"int", VelSys::kPrefInteger}, Case{"big", VelSys::kPrefInteger64},
                        Case{"text", VelSys::kPrefUni16String}, Case{"bytes", VelSys::kPrefString},
                        Case{"missing", VelSys::kPrefNone}})
    EXPECT_EQ(group->GetValueType(c.key), c.type) << c.key;

  EXPECT_EQ(group->GetInteger("missing", 9), 9);
  EXPECT_EQ(group->GetInteger("missing"), 0);
  EXPECT_EQ(group->GetInteger("big", -1), -1); // does not fit
  EXPECT_EQ(group->GetInteger64("int"), 5);
  EXPECT_EQ(group->GetDouble("int"), 5.0);
  EXPECT_FALSE(group->GetBoolean("int"));
  EXPECT_EQ(group->GetString("text", "default"), "default");
  EXPECT_EQ(group->GetUni16String("bytes", U(u"d")), U(u"d"));
  EXPECT_EQ(group->GetData("bytes"), "");

  group->SetBoolean("int", true); // a key holds one value of one kind
  EXPECT_EQ(group->GetValueType("int"), VelSys::kPrefBoolean);
  EXPECT_TRUE(group->RemoveValue("int"));
  EXPECT_FALSE(group->HasValue("int"));
}

TEST(PreferencesGroup, GetGroupAddsTheNamedGroupOnce)
{
  PreferencesGroupRef base = PreferencesGroup::Create();
  PreferencesGroupRef units = base->GetGroup("UnitPreferences");
  units->SetString("Distance", "mm");
  EXPECT_EQ(base->GetGroup("UnitPreferences"), units);
  EXPECT_EQ(base->GetSubGroup("UnitPreferences")->GetString("Distance"), "mm");
  EXPECT_TRUE(base->HasSubGroup("UnitPreferences"));
  EXPECT_FALSE(base->HasSubGroup(0));
}

TEST(Preferences, WithoutAHandlerThereIsNoBaseGroupButTheDictionaryStillAnswers)
{
  Preferences::RemoveUserSettingsHandler();
  EXPECT_EQ(Preferences::GetUserSettingsBaseGroup(), nullptr);
  EXPECT_TRUE(Preferences::SaveAndClearAllSettings());
  PreferencesGroupRef dictionary = VelSys::GetUserPreferencesDict();
  ASSERT_NE(dictionary, nullptr);
  dictionary->GetGroup("ServerPreferences")->SetUni16String("ServerName", U(u"host"));
  EXPECT_EQ(VelSys::GetUserPreferencesDict()->GetGroup("ServerPreferences")->GetUni16String("ServerName"), U(u"host"));
}

TEST(Preferences, MemoryHandlerKeepsSettingsWithoutAFile)
{
  Preferences::SetMemoryUserSettingsHandler();
  PreferencesGroupRef base = Preferences::GetUserSettingsBaseGroup();
  ASSERT_NE(base, nullptr);
  base->SetInteger("a", 3);
  EXPECT_TRUE(Preferences::SaveAndClearAllSettings());
  EXPECT_EQ(Preferences::GetUserSettingsBaseGroup()->GetInteger("a"), 3);
  EXPECT_EQ(VelSys::GetUserPreferencesDict(), base);
  EXPECT_EQ(Preferences::GetUserSettingsFilePath(), "");
  Preferences::RemoveUserSettingsHandler();
}
