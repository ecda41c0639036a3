/*
 * Checks which application a file is matched to, by MIME type first and extension second, how
 * bindings are saved and restored, and which arguments opening a file passes on. The fixture feeds
 * MIME types from a table by file name, and the launch test puts a recording handler into the
 * launcher. Both hooks outlive a single test, so the destructor resets them. No application or
 * event loop is needed.
 */
#include "ExtrasTestSupport.h"
#include "FileToApplicationBinding.h"
#include "VelSys/Launcher.h"

#include <map>
#include <sys/stat.h>

using namespace VelUI::FileToApplicationBinding;
using namespace VelUIExtrasTest;

namespace {

Uni16String U(const char* text) { return VelSys::Uni16StringFromUTF8(text); }

class BindingsTest : public testing::Test {
protected:
  BindingsTest()
  {
    // The MIME type each test file has, by name; unknown names have none.
    SetMimeTypeProvider([this](const VelSys::FileSpec& file) {
      // The lookup uses the bare file name without its folder. A name missing from the table gives
      // an empty type, which leaves the choice to the extension.
      const auto found = types.find(file.GetNameUTF8());
      return found == types.end() ? std::string() : found->second;
    });
    for (const char* name : {"A", "B", "C"}) {
      WriteFile(folder / name, "#!/bin/sh\n");
      ::chmod((folder / name).c_str(), 0755);
    }
  }
  ~BindingsTest() override
  {
    // The provider captures this fixture and the launch handler refers to locals of its test, so
    // neither may remain for the next test. A null provider brings back the default lookup.
    SetMimeTypeProvider(nullptr);
    VelSys::Launcher::SetHandler(nullptr);
  }

  VelSys::FileSpec App(const char* name) const { return VelSys::FileSpec::FromPath(folder / name); }
  VelSys::FileSpec File(const std::string& name) const { return VelSys::FileSpec::FromPath(folder / name); }

  TemporaryFolder folder;
  std::map<std::string, std::string> types;
};

} // namespace

TEST_F(BindingsTest, TheMimeTypeWinsThenTheFirstExtensionMatch)
{
  Bindings bindings;
  // A and B share the extension pdf, so old.pdf reaches B by its MIME type alone, while
  // unknown.pdf and odd.pdf fall to A, the first in the list. C is bound to the extension "image",
  // which pic.png does not have, so just its MIME type can lead there.
  bindings.SetPropertiesToApplicationList({
      PropertiesToApplication("application/pdf", U("pdf"), App("A")),
      PropertiesToApplication("application/x-pdf", U("pdf"), App("B")),
      PropertiesToApplication("image/png", U("image"), App("C")),
  });
  types = {{"doc.pdf", "application/pdf"}, {"old.pdf", "application/x-pdf"}, {"pic.png", "image/png"},
           {"odd.pdf", "text/plain"}};
  struct Case {
    const char* file;
    const char* application; // "" when none
  };
  const Case cases[] = {
      {"doc.pdf", "A"},
      {"old.pdf", "B"},
      {"unknown.pdf", "A"}, // no MIME type: the first extension match
      {"odd.pdf", "A"},     // a MIME type nobody binds: the extension decides
      {"pic.png", "C"},     // the MIME type wins over the extension
      {"none.txt", ""},
  };
  for (const Case& c : cases) {
    const VelSys::FileSpec found = bindings.GetApplicationForFile(File(c.file));
    // An invalid result is turned into an empty name, to compare with the cases that expect no
    // application.
    EXPECT_EQ(found.IsValid() ? found.GetNameUTF8() : std::string(), c.application) << c.file;
  }
}

// An empty extension is no catch-all: README matches, notes.txt does not. Neither file has a MIME
// type here, so an empty type in the binding must not count as a match either.
TEST_F(BindingsTest, AnEmptyExtensionMatchesAFileWithoutOne)
{
  Bindings bindings;
  bindings.SetPropertiesToApplicationList({PropertiesToApplication("", U(""), App("B"))});
  EXPECT_EQ(bindings.GetApplicationForFile(File("README")).GetNameUTF8(), "B");
  EXPECT_FALSE(bindings.GetApplicationForFile(File("notes.txt")).IsValid());
}

TEST_F(BindingsTest, SaveAndRestoreKeepTheOrderAndRestoreAppends)
{
  Bindings saved;
  saved.SetPropertiesToApplicationList({PropertiesToApplication("application/pdf", U("pdf"), App("A")),
                                        PropertiesToApplication("image/tiff", U("tif"), App("B"))});
  auto group = VelSys::PreferencesGroup::Create();
  saved.Save(group);
  EXPECT_EQ(group->GetSubGroup("FileToApplicationBinding")->GetInteger("NumberOfBindings"), 2);

  Bindings restored;
  restored.Restore(group);
  restored.Restore(group);
  const auto& list = restored.GetPropertiesToApplicationList();
  // Two bindings restored twice make four, with the second round behind the first, so index 2 is
  // the pdf binding again.
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[1].GetMimeType(), "image/tiff");
  EXPECT_EQ(list[1].GetFileExtension(), U("tif"));
  EXPECT_EQ(list[1].GetApplicationAsPWSFileSpec(), App("B"));
  EXPECT_EQ(list[2].GetMimeType(), "application/pdf");

  // Nothing stored, or no group: nothing restored and nothing breaks.
  Bindings empty;
  empty.Restore(VelSys::PreferencesGroup::Create());
  empty.Restore(nullptr);
  empty.Save(nullptr);
  EXPECT_TRUE(empty.GetPropertiesToApplicationList().empty());
}

TEST_F(BindingsTest, OpeningPassesTheFileAsOneArgumentAndNeverRunsAShell)
{
  std::vector<std::vector<std::string>> started;
  // Notes each argument list and answers true, which both OpenFile calls are expected to report as
  // success.
  VelSys::Launcher::SetHandler([&](const std::vector<std::string>& arguments) {
    started.push_back(arguments);
    return true;
  });
  Bindings bindings;
  bindings.SetPropertiesToApplicationList({PropertiesToApplication("", U("pdf"), App("A"))});
  // A shell would split this name at the spaces and semicolon and expand the $( ) and backquotes.
  // It still ends in .pdf, so the binding to A applies, and the path must arrive whole as the
  // second of exactly two arguments.
  const std::string hostile = "x; rm -rf ~ $(touch owned) `id`.pdf";
  WriteFile(folder / hostile, "%PDF");
  EXPECT_TRUE(bindings.OpenFile(File(hostile)));
  EXPECT_TRUE(bindings.OpenFile(File("plain.txt"))); // unbound: the desktop's handler
  ASSERT_EQ(started.size(), 2u);
  EXPECT_EQ(started[0], (std::vector<std::string>{folder / "A", folder / hostile}));
  EXPECT_EQ(started[1], (std::vector<std::string>{"xdg-open", folder / "plain.txt"}));
  for (const auto& arguments : started)
    for (const std::string& argument : arguments)
      EXPECT_TRUE(argument != "sh" && argument != "/bin/sh" && argument != "-c") << argument;
}

TEST_F(BindingsTest, TheDefaultMimeTypesComeFromTheExtension)
{
  // Takes away the fixture's table so that the default lookup is tested. Neither file is created,
  // so the type comes from the name alone, and the upper case PDF has to match as well.
  SetMimeTypeProvider(nullptr);
  EXPECT_EQ(GetMimeTypeOfFile(File("a.PDF")), "application/pdf");
  EXPECT_EQ(GetMimeTypeOfFile(File("a.unknown")), "");
}
