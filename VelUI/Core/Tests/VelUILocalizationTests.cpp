/*
 * Pins down how text keys are composed, looked up and cut to a buffer, and how resource files are
 * found by name in a fallback folder. The text tests mostly ask for keys that have no text, so the
 * composed key itself comes back and shows what was looked up. The file tests fill a scratch
 * folder, register it through SetLookupFolder and compare the specs they get with paths inside it.
 * The registered folder is shared by the whole process, so it has to be reset when a test ends.
 */
#include "VelUI/Core/VelUILocalization.h"
#include "VelUI/Core/VelUIResources.h"
#include "VelSys/FourCharCode.h"
#include <boost/optional.hpp>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace VelUI;
using VelSys::FourCC;

namespace {

// A code whose second character is a zero byte.
const unsigned int kCodeWithZero = (FourCC("m") << 24) | FourCC("xy");

// A scratch folder with a few resource files, used as the fallback folder while it lives.
class ScratchResources {
public:
  // The root is named after the process id, so test processes running side by side do not share
  // it. Creating the files does not register the folder; a test calls UseAsFallback for that.
  explicit ScratchResources(std::initializer_list<const char*> files)
      : mRoot(std::filesystem::temp_directory_path() / ("velui-core-" + std::to_string(getpid()))),
        mFolder(mRoot / "Resources")
  {
    std::filesystem::create_directories(mFolder);
    for (const char* file : files)
      std::ofstream(mFolder / file) << "x";
    // Lies beside the Resources folder, so a name with ../ points at a file that does exist and
    // its refusal cannot be confused with a missing file.
    std::ofstream(mRoot / "outside.png") << "x";
  }
  ~ScratchResources()
  {
    // Reset before the files are removed, so the lookup does not keep pointing at a deleted
    // folder.
    VelUILocalization::SetLookupFolder(boost::none);
    std::filesystem::remove_all(mRoot);
  }
  void UseAsFallback() { VelUILocalization::SetLookupFolder(Spec()); }
  VelSys::FileSpec Spec(const std::string& name = {}) const
  {
    // An empty name gives the folder itself, which is what UseAsFallback registers.
    return VelSys::FileSpec::FromPath(name.empty() ? mFolder.string() : (mFolder / name).string());
  }

private:
  // Must stay declared before mFolder: members are initialised in this order and mFolder is built
  // from it.
  std::filesystem::path mRoot;
  std::filesystem::path mFolder;
};

} // namespace

TEST(VelUILocalization, ComposesModuleCategoryAndKey)
{
  struct Case {
    unsigned int category;
    unsigned int module;
    const char* key;
    const char* expected;
  };
  // The module leads the result although the category is the first argument. Module 0 drops both
  // codes. A zero byte ends a code early and its slash is lost as well, so the fifth case gives
  // "stdm/m" and then the key.
  const Case cases[] = {
      {FourCC("menu"), FourCC("stdm"), "COPY", "stdm/menu/COPY"},
      {FourCC("stdm"), FourCC("menu"), "COPY", "menu/stdm/COPY"},
      {FourCC("docu"), FourCC("****"), "UNTITLED", "****/docu/UNTITLED"},
      {FourCC("menu"), 0, "COPY", "COPY"},
      {kCodeWithZero, FourCC("stdm"), "COPY", "stdm/mCOPY"},
      {FourCC("menu"), FourCC("stdm"), "", "stdm/menu/"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(VelUILocalization::ComposeKey(c.category, c.module, c.key), c.expected) << c.expected;
}

TEST(VelUILocalization, CutsAKeyTooLongForItsBuffer)
{
  const std::string longKey(600, 'K');
  const std::string key = VelUILocalization::ComposeKey(FourCC("menu"), FourCC("stdm"), longKey);
  EXPECT_EQ(key.size(), VelUILocalization::kKeyBufferSize - 1);
  EXPECT_EQ(key.substr(0, 10), "stdm/menu/");
  // Never in the middle of a character.
  std::string text;
  for (int i = 0; i < 300; ++i)
    text += "\xC3\xA9";
  const std::string cut = VelUILocalization::ComposeKey(FourCC("menu"), FourCC("stdm"), text);
  // The prefix takes ten bytes and each character two, so 250 of the 300 characters fit whole.
  EXPECT_EQ(cut.size(), 10u + 500u);
}

TEST(VelUILocalization, AsksTheSystemLibraryForTheComposedKey)
{
  // A table without the key answers the key itself.
  EXPECT_EQ(VelUILocalization::GetString(FourCC("menu"), FourCC("stdm"), "COPY"), Uni16String(u"stdm/menu/COPY"));
  EXPECT_EQ(VelUILocalization::GetString(FourCC("menu"), 0, std::string("COPY"), "NoSuchTable"), Uni16String(u"COPY"));
}

TEST(VelUILocalization, TheIndexLookUpsAskForUntitledWhateverTheIndex)
{
  for (unsigned int index : {0u, 7u, 1000u}) {
    EXPECT_EQ(VelUILocalization::GetString(FourCC("docu"), FourCC("****"), index, nullptr),
              Uni16String(u"****/docu/UNTITLED"));
    EXPECT_EQ(VelUILocalization::GetString(FourCC("docu"), FourCC("****"), index, nullptr, "NoSuchTable", ""),
              Uni16String(u"****/docu/UNTITLED"));
  }
  Uni16Char buffer[32];
  VelUILocalization::GetLocalizedString(FourCC("wind"), 0, 3u, nullptr, buffer, 32);
  EXPECT_EQ(Uni16String(buffer), Uni16String(u"UNTITLED"));
}

TEST(VelUILocalization, CutsTextsAtTheCallersBuffer)
{
  Uni16Char title[8];
  EXPECT_EQ(VelUILocalization::GetLocalizedString(FourCC("menu"), FourCC("stdm"), "PREFERENCES", title), title);
  // The buffer size comes from the array: eight units hold the first seven characters of
  // stdm/menu/PREFERENCES and the terminating zero.
  EXPECT_EQ(Uni16String(title), Uni16String(u"stdm/me"));

  Uni16Char roomy[64];
  VelUILocalization::GetLocalizedString(FourCC("menu"), 0, "EDIT", "NoSuchTable", roomy, nullptr);
  EXPECT_EQ(Uni16String(roomy), Uni16String(u"EDIT"));
  // The buffer still holds EDIT from the call before, so an empty result shows that a null key
  // does write to it.
  VelUILocalization::GetLocalizedString(FourCC("menu"), 0, nullptr, nullptr, roomy, 64, nullptr);
  EXPECT_EQ(Uni16String(roomy), Uni16String());

  // "ab" and a character outside the basic plane: three units do not hold it whole.
  Uni16Char small[4];
  VelUILocalization::GetLocalizedString(FourCC("menu"), 0, "ab\xF0\x9F\x98\x80", small);
  EXPECT_EQ(Uni16String(small), Uni16String(u"ab"));
}

TEST(VelUIResources, NamesFilesByPrefixOrApp)
{
  struct Case {
    const char* name;
    const char* prefix;
    const char* expected;
  };
  const Case cases[] = {
      {"Crsr_ZoomIn", "VelUI", "VelUI_Crsr_ZoomIn"},
      {"Logo", "", "App_Logo"},
      {"Logo", nullptr, "App_Logo"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VelUIResources::GetResourceFileName(c.name, c.prefix), c.expected);
    EXPECT_EQ(VelUIResources::GetImageResourceFileName(c.name, c.prefix), std::string(c.expected) + ".png");
  }
}

TEST(VelUIResources, FindsFilesInTheFallbackFolderOnly)
{
  ScratchResources scratch({"VelUI_Crsr_ZoomIn.png", "VelUI_Bare", "App_Logo"});
  // The file is already on disk here but its folder is not registered yet, so it must not be
  // found.
  EXPECT_FALSE(VelUIResources::CheckImageResourceSpec("Crsr_ZoomIn", "VelUI"));
  scratch.UseAsFallback();
  EXPECT_TRUE(VelUIResources::CheckImageResourceSpec("Crsr_ZoomIn", "VelUI"));
  // The image forms never look for the name without its extension.
  EXPECT_FALSE(VelUIResources::CheckImageResourceSpec("Bare", "VelUI"));
  EXPECT_TRUE(VelUIResources::CheckResourceSpec("Bare", "VelUI"));

  VelSys::FileSpec found;
  EXPECT_TRUE(VelUIResources::GetResourceSpec(found, "Logo", ""));
  EXPECT_EQ(found, scratch.Spec("App_Logo"));
  // Filled beforehand to show that a failed search leaves the caller's spec alone.
  // GetLocalizedFileResource differs: it overwrites the spec with an invalid one.
  VelSys::FileSpec untouched = scratch.Spec("sentinel");
  EXPECT_FALSE(VelUIResources::GetImageResourceSpec(untouched, "Missing", nullptr));
  EXPECT_EQ(untouched, scratch.Spec("sentinel"));

  // A name that would leave the folder is not taken from it.
  EXPECT_FALSE(VelUILocalization::GetFileSpec("../outside.png", "").IsValid());
}

TEST(VelUILocalization, GivesAnInvalidFileWhenMissingEverywhere)
{
  ScratchResources scratch({"present.txt"});
  scratch.UseAsFallback();
  VelSys::FileSpec out = scratch.Spec("sentinel");
  VelUILocalization::GetLocalizedFileResource(out, "absent", ".txt", nullptr);
  EXPECT_FALSE(out.IsValid());
  VelUILocalization::GetLocalizedFileResource(out, "present", ".txt", nullptr);
  EXPECT_EQ(out, scratch.Spec("present.txt"));
  // The file found a moment ago must be missing once its folder is no longer registered.
  VelUILocalization::SetLookupFolder(boost::none);
  EXPECT_FALSE(VelUILocalization::GetFileSpec("present.txt", "").IsValid());
}
