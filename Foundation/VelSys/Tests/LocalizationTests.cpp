#include "VelSys/Localization.h"

#include "VelSys/Packages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using VelSys::Localization;
using VelSys::LocalizationSupport;
namespace fs = std::filesystem;

namespace {

Uni16String U(std::u16string_view text)
{
  return Uni16String(text.begin(), text.end());
}

// Sets the locale variables for one test and puts the old values back.
class ScopedLanguageEnvironment {
public:
  ScopedLanguageEnvironment(const char* language, const char* lcAll, const char* lcMessages, const char* lang)
  {
    const char* values[] = {language, lcAll, lcMessages, lang};
    for (int i = 0; i < 4; ++i) {
      const char* old = std::getenv(kNames[i]);
      mOld[i] = old ? std::optional<std::string>(old) : std::nullopt;
      Set(kNames[i], values[i]);
    }
  }
  ~ScopedLanguageEnvironment()
  {
    for (int i = 0; i < 4; ++i)
      Set(kNames[i], mOld[i] ? mOld[i]->c_str() : nullptr);
  }

private:
  static void Set(const char* name, const char* value)
  {
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  static constexpr const char* kNames[4] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  std::optional<std::string> mOld[4];
};

// A resource folder of the test's own, with English as the only language.
class LocalizationTest : public testing::Test {
protected:
  LocalizationTest() : mEnglish(nullptr, nullptr, nullptr, "en_US.UTF-8") {}

  void SetUp() override
  {
    char pattern[] = "/tmp/velsys-l10n-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    mFolder = pattern;
    VelSys::Packages::GetInstance().SetResourceFolder(VelSys::FileSpec::FromPath(mFolder.string()));
    Localization::ReloadTables();
  }

  void TearDown() override
  {
    VelSys::Packages::GetInstance().SetResourceFolder(VelSys::FileSpec());
    Localization::ReloadTables();
    fs::remove_all(mFolder);
  }

  void Write(const std::string& relativePath, const std::string& content)
  {
    const fs::path path = mFolder / relativePath;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }

  ScopedLanguageEnvironment mEnglish;
  fs::path mFolder;
};

} // namespace

TEST_F(LocalizationTest, LooksKeysUpInTheNamedTable)
{
  Write("Strings/PagoraProcessorUI.strings",
        "\xEF\xBB\xBF# Texts of the activity panes\n"
        "APPLY_ON = Apply on\n"
        "stdm/menu/COPY=Copy\r\n"
        "  pref/wind/NOT CONNECTED   =   Not connected   \n"
        "MULTI = First line\\nSecond\\tTabbed\n"
        "QUOTED = \"  kept blanks  \"\n"
        "EQUALS\\=KEY = a = b\n"
        "ACCENT = Caf\xC3\xA9 \\u00E9\n"
        "this line has no separator\n"
        "EMPTY =\n"
        "TWICE = first\n"
        "TWICE = second\n"
        "FILE TYPE (__EXT__) EXISTS. REPLACE ? = Replace (__EXT__)?\n");
  struct Case {
    const char* key;
    std::u16string expected;
  };
  const Case cases[] = {
      {"APPLY_ON", u"Apply on"},
      {"stdm/menu/COPY", u"Copy"},
      {"pref/wind/NOT CONNECTED", u"Not connected"},
      {"MULTI", u"First line\nSecond\tTabbed"},
      {"QUOTED", u"  kept blanks  "},
      {"EQUALS=KEY", u"a = b"},
      {"ACCENT", u"Caf\u00E9 \u00E9"},
      {"EMPTY", u""},
      {"TWICE", u"second"},
      {"FILE TYPE (__EXT__) EXISTS. REPLACE ?", u"Replace (__EXT__)?"},
      {"# Texts of the activity panes", u"# Texts of the activity panes"},
      {"this line has no separator", u"this line has no separator"},
      {"MISSING KEY", u"MISSING KEY"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Localization::GetString(c.key, "PagoraProcessorUI", ""), U(c.expected)) << c.key;
}

TEST_F(LocalizationTest, MissingTableOrKeyAnswersTheKeyOrTheGivenDefault)
{
  Write("Strings/Localizable.strings", "OK = OK!\n");
  EXPECT_EQ(Localization::GetString("OK", "", ""), U(u"OK!")); // empty name: the default table
  EXPECT_EQ(Localization::GetString("OK", "NoSuchTable", ""), U(u"OK"));
  EXPECT_EQ(Localization::GetString("CANCEL"), U(u"CANCEL"));
  EXPECT_EQ(Localization::GetString("CANCEL", "", "Cancel"), U(u"Cancel"));
  EXPECT_EQ(Localization::GetString("OK", "../Strings/Localizable", ""), U(u"OK"));
  EXPECT_EQ(Localization::GetString("", "", ""), U(u""));

  VelSys::Packages::GetInstance().SetResourceFolder(VelSys::FileSpec::FromPath((mFolder / "gone").string()));
  EXPECT_EQ(Localization::GetString("OK"), U(u"OK"));
}

TEST_F(LocalizationTest, UserLanguageTableWinsAndTheBaseTableFillsItsGaps)
{
  Write("Strings/SnareUI.strings", "CYAN = Cyan\nBLACK = Black\n");
  Write("Strings/de/SnareUI.strings", "CYAN = Zyan\n");
  ScopedLanguageEnvironment german(nullptr, nullptr, nullptr, "de_DE.UTF-8");
  EXPECT_EQ(Localization::GetString("CYAN", "SnareUI"), U(u"Zyan"));
  EXPECT_EQ(Localization::GetString("BLACK", "SnareUI"), U(u"Black"));
}

// The tables of a name are kept for the languages and the resource folder they were found for.
TEST_F(LocalizationTest, AnotherLanguageOrResourceFolderReadsItsOwnTables)
{
  Write("Strings/SnareUI.strings", "CYAN = Cyan\n");
  Write("Strings/de/SnareUI.strings", "CYAN = Zyan\n");
  Write("other/Strings/SnareUI.strings", "CYAN = Cyaan\n");
  EXPECT_EQ(Localization::GetString("CYAN", "SnareUI"), U(u"Cyan"));
  {
    ScopedLanguageEnvironment german(nullptr, nullptr, nullptr, "de_DE.UTF-8");
    EXPECT_EQ(Localization::GetString("CYAN", "SnareUI"), U(u"Zyan"));
  }
  EXPECT_EQ(Localization::GetString("CYAN", "SnareUI"), U(u"Cyan"));
  VelSys::Packages::GetInstance().SetResourceFolder(VelSys::FileSpec::FromPath((mFolder / "other").string()));
  EXPECT_EQ(Localization::GetString("CYAN", "SnareUI"), U(u"Cyaan"));
}

TEST_F(LocalizationTest, TablesAreReadOnceUntilReloaded)
{
  Write("Strings/VelUIFramework.strings", "UNTITLED = Untitled\n");
  EXPECT_EQ(Localization::GetString("UNTITLED", "VelUIFramework"), U(u"Untitled"));
  Write("Strings/VelUIFramework.strings", "UNTITLED = Nameless\n");
  EXPECT_EQ(Localization::GetString("UNTITLED", "VelUIFramework"), U(u"Untitled"));
  Localization::ReloadTables();
  EXPECT_EQ(Localization::GetString("UNTITLED", "VelUIFramework"), U(u"Nameless"));
}

TEST_F(LocalizationTest, ConcurrentLookUpsAgree)
{
  Write("Strings/RuleSheet.strings", "MAGENTA = Magenta\n");
  std::vector<std::thread> threads;
  std::vector<Uni16String> results(4);
  for (int i = 0; i < 4; ++i)
    threads.emplace_back([&results, i] {
      for (int n = 0; n < 200; ++n)
        results[i] = Localization::GetString("MAGENTA", "RuleSheet");
    });
  for (auto& thread : threads)
    thread.join();
  for (const Uni16String& result : results)
    EXPECT_EQ(result, U(u"Magenta"));
}

TEST_F(LocalizationTest, FilesAreFoundInTheLanguageFolderFirstThenInTheResources)
{
  Write("Localized/de/App_Logo.png", "de");
  Write("App_Logo.png", "base");
  Write("VelUIExtras/Help.txt", "table");
  Write("VelUI_Crsr_ZoomIn.png", "cursor");

  EXPECT_EQ(Localization::GetFileSpec("App_Logo.png", "").GetPath(), (mFolder / "App_Logo.png").string());
  EXPECT_EQ(Localization::GetFileSpec("Help.txt", "VelUIExtras").GetPath(), (mFolder / "VelUIExtras/Help.txt").string());
  EXPECT_TRUE(Localization::GetFileSpec("VelUI_Crsr_ZoomIn.png", "").DoesExist());
  {
    ScopedLanguageEnvironment german("de", nullptr, nullptr, "de_DE.UTF-8");
    EXPECT_EQ(Localization::GetFileSpec("App_Logo.png", "").GetPath(), (mFolder / "Localized/de/App_Logo.png").string());
  }
  EXPECT_FALSE(Localization::GetFileSpec("Missing.png", "").IsValid());
  EXPECT_FALSE(Localization::GetFileSpec("../etc/passwd", "").IsValid());
  EXPECT_FALSE(Localization::GetFileSpec("/etc/passwd", "").IsValid());
  EXPECT_FALSE(Localization::GetFileSpec("", "").IsValid());
}

TEST(LocalizationSupport, UserLanguagesComeFromTheLocaleVariables)
{
  struct Case {
    const char* language;
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, "ja_JP.UTF-8", {"ja"}},
      {"de:fr_FR:de_AT", nullptr, nullptr, "en_US.UTF-8", {"de", "fr", "en"}},
      {nullptr, "fr_CA.UTF-8@euro", nullptr, "de_DE.UTF-8", {"fr"}},
      {nullptr, nullptr, "it_IT", "de_DE.UTF-8", {"it"}},
      {"de", nullptr, nullptr, "C", {"en"}}, // LANGUAGE counts only beside a real locale
      {nullptr, nullptr, nullptr, "POSIX", {"en"}},
      {nullptr, nullptr, nullptr, nullptr, {"en"}},
  };
  for (const Case& c : cases) {
    ScopedLanguageEnvironment environment(c.language, c.lcAll, c.lcMessages, c.lang);
    EXPECT_EQ(LocalizationSupport::GetUserLanguagesVector(), c.expected) << (c.lang ? c.lang : "(no LANG)");
  }
}
