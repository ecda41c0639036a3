/*
 * Tests the file filter, the file browser, its guide pane and the colour picker without showing
 * real dialogs. The fixture's recording factory gives the controls halves that note what they are
 * asked and answer from values the test has put in. A test therefore sets the half's answer first,
 * opens the dialog, and reads the results straight afterwards, because the answer arrives before
 * the call returns. Filters are judged against real files, folders and links that the fixture
 * makes on disk and removes again.
 */
#include "ControlsTestSupport.h"
#include "VelUI/Controls/VelUIColorPicker.h"
#include "VelUI/Controls/VelUIFileBrowser.h"
#include "VelUI/Models/VelUIGuideLayout.h"
#include "VelUI/Testing/VelUIRecordingDialogImps.h"
#include "VelSys/FileSpecFunctions.h"
#include "VelSys/FileType.h"
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace VelUI;
using namespace VelUIControlsTest;
namespace fs = std::filesystem;

namespace {

constexpr uint32_t kTextType = 0x74787466;  // registered below: ".txt" files
constexpr uint32_t kImageType = 0x706e6766; // ".png" files

// A folder with a text file, an image, a folder and a dangling link.
class FileBrowserTest : public ControlsTest {
protected:
  FileBrowserTest()
  {
    // Registered ahead of the test body, since the filters below name these two types by
    // identifier alone.
    VelSys::RegisterFileType(VelSys::FileType(kTextType, "Text", {"txt"}));
    VelSys::RegisterFileType(VelSys::FileType(kImageType, "Picture", {"png"}));
    // The process id keeps test processes that run at the same time apart. Tests within one
    // process share the name, so a folder left behind would make create_symlink throw on its
    // existing links.
    folder = fs::temp_directory_path() / ("velui-browser-" + std::to_string(::getpid()));
    fs::create_directories(folder / "sub");
    std::ofstream(folder / "notes.txt") << "x";
    std::ofstream(folder / "logo.png") << "x";
    std::ofstream(folder / "data.pal") << "x";
    // The target is never created, so this link has a .txt name but leads nowhere; the next one
    // leads to a real text file.
    fs::create_symlink(folder / "gone.txt", folder / "dangling.txt");
    fs::create_symlink(folder / "notes.txt", folder / "link.txt");
  }
  ~FileBrowserTest() override
  {
    application->GetImp();
    // Events still queued run here, while the members dialogs and folder are alive; they are
    // destroyed only after this body.
    dynamic_cast<VelUIRecordingApplicationImp&>(*application->GetImp()).DeliverPostedEvents();
    // Taking an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  VelSys::FileSpec Spec(const char* name) const { return VelSys::FileSpec::FromPath((folder / name).string()); }
  // The cast is to a reference, so a browser with another kind of half throws std::bad_cast
  // instead of yielding a null pointer.
  static VelUIRecordingFileBrowserImp& Half(VelUIFileBrowser& browser)
  {
    return dynamic_cast<VelUIRecordingFileBrowserImp&>(*browser.GetFileBrowserImp());
  }

  VelUIRecordingDialogImpFactory dialogs;
  fs::path folder;
};

} // namespace

TEST_F(FileBrowserTest, AFilterAcceptsEverythingUntilATypeIsSelected)
{
  FileFilter filter(kTextType);
  filter.AddFileType(kImageType);
  // A type given with identifier 0 is listed under 0xF0000000, the value the second case selects
  // it by.
  filter.AddFileType(VelSys::FileType(0, "Action list", {"pal"}));
  EXPECT_EQ(filter.GetFileTypeIdentifiers(), (std::vector<uint32_t>{kTextType, kImageType, 0xF0000000}));
  EXPECT_TRUE(filter.Accept(Spec("logo.png")));

  struct Case {
    uint32_t select;
    uint32_t selected;
    bool text, image, pal, folder, dangling, link;
  };
  // With nothing selected even the dangling link passes, while 0xFFFFFFFF lets through everything
  // but that link. The folder passes in each row, and link.txt gets the same answer as notes.txt.
  const Case cases[] = {
      {kTextType, kTextType, true, false, false, true, false, true},
      {0xF0000000, 0xF0000000, false, false, true, true, false, false},
      {0xFFFFFFFF, 0xFFFFFFFF, true, true, true, true, false, true},
      {0xF0000001, 0, true, true, true, true, true, true}, // not listed: nothing selected
      {0x12345678, 0, true, true, true, true, true, true},
      {0, 0, true, true, true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.select);
    // One filter serves all rows, so the fourth row also shows that an unlisted identifier clears
    // the 0xFFFFFFFF selected before it.
    filter.SelectFileType(c.select);
    EXPECT_EQ(filter.GetSelectedFileTypeIdentifier(), c.selected);
    EXPECT_EQ(filter.Accept(Spec("notes.txt")), c.text);
    EXPECT_EQ(filter.Accept(Spec("logo.png")), c.image);
    EXPECT_EQ(filter.Accept(Spec("data.pal")), c.pal);
    EXPECT_EQ(filter.Accept(Spec("sub")), c.folder);
    EXPECT_EQ(filter.Accept(Spec("dangling.txt")), c.dangling);
    EXPECT_EQ(filter.Accept(Spec("link.txt")), c.link);
  }
}

TEST_F(FileBrowserTest, AFilterMadeFromAnExtensionSelectsItsOwnType)
{
  FileFilter filter(std::string("pal"));
  // The type made from the bare extension is selected by 0xF0000000 too, like the one added with
  // identifier 0 above.
  filter.SelectFileType(0xF0000000);
  ASSERT_NE(filter.GetSelectedFileType(), nullptr);
  EXPECT_TRUE(filter.Accept(Spec("data.pal")));
  EXPECT_FALSE(filter.Accept(Spec("notes.txt")));
  filter.SelectFileType(kTextType); // not in this filter
  EXPECT_EQ(filter.GetSelectedFileType(), nullptr);
}

TEST_F(FileBrowserTest, TheBrowserAnswersTheChosenFilesThroughItsHalf)
{
  auto* browser = new VelUIFileBrowser(FourCC("open"));
  auto* filter = new FileFilter(kTextType);
  browser->SetFilter(filter, true);
  VelUIRecordingFileBrowserImp& half = Half(*browser);
  filter->SelectFileType(kTextType);
  // Set before the dialog opens. The filter drops logo.png, so notes.txt ends up at index 0 and
  // link.txt at index 1.
  half.answer = {Spec("notes.txt"), Spec("logo.png"), Spec("link.txt")};
  browser->ShowDialogToChooseFilesForOpen(u"Pick", Spec("sub"), nullptr, nullptr);

  EXPECT_EQ(half.browsedType, VelUIFileBrowserImp::kTypeOpen);
  EXPECT_EQ(half.browsedOptions, unsigned(VelUIFileBrowserImp::kOptionMultiple));
  EXPECT_EQ(half.message, u"Pick");
  EXPECT_EQ(half.fileSpec, Spec("sub"));
  EXPECT_TRUE(browser->GetFinalUserAction());
  ASSERT_EQ(browser->GetNrOfSelectedSpecs(), 2u); // the picture is filtered out
  VelSys::FileSpec spec;
  ASSERT_TRUE(browser->GetSelectedSpec(spec, 1));
  EXPECT_EQ(spec, Spec("link.txt"));
  // Filled with a known value first, to show that an index past the end leaves the caller's spec
  // as it was.
  VelSys::FileSpec untouched = Spec("sub");
  EXPECT_FALSE(browser->GetSelectedSpec(untouched, 2));
  EXPECT_EQ(untouched, Spec("sub"));
  EXPECT_EQ(half.closeCount, 1); // closed through OnDialogClosed
  browser->DelayedDelete();
}

TEST_F(FileBrowserTest, ACancelledBrowserHasNoFilesAndAModalCallerIsReleased)
{
  auto* browser = new VelUIFileBrowser(FourCC("save"));
  VelUIRecordingFileBrowserImp& half = Half(*browser);
  bool modalWhileUp = false;
  // Runs while the dialog counts as open, the only moment at which the modal mode can be seen; it
  // has ended again when the call below returns.
  half.duringBrowse = [&] { modalWhileUp = application->IsModalModeActive(); };
  browser->SetPreserveSaveFileExtension(false);
  // No answer was put into the half, which stands for a cancelled dialog.
  browser->ShowDialogToChooseFileForSave(u"Save as", Uni16String(u"report.txt"), application.get(), nullptr);
  EXPECT_TRUE(modalWhileUp);
  EXPECT_FALSE(application->IsModalModeActive());
  EXPECT_EQ(half.fileName, u"report.txt");
  EXPECT_EQ(half.browsedOptions, 0u);
  EXPECT_FALSE(browser->GetFinalUserAction());
  EXPECT_EQ(browser->GetNrOfSelectedSpecs(), 0u);
  VelSys::FileSpec spec;
  EXPECT_FALSE(browser->GetSelectedSpec(spec, 0));
  browser->DelayedDelete();
}

TEST_F(FileBrowserTest, TheBrowserDeletesOnlyTheFiltersItOwns)
{
  struct Tracked : FileFilter {
    explicit Tracked(int& deaths) : deaths(deaths) {}
    ~Tracked() override { ++deaths; }
    int& deaths;
  };
  int deaths = 0;
  // Lives on the stack and outlasts the browser below, so the browser must not delete it.
  Tracked kept(deaths);
  {
    VelUIFileBrowser browser(FourCC("open"));
    auto* owned = new Tracked(deaths);
    browser.SetFilter(owned, true);
    // Deleting the old filter without comparing pointers would leave the browser holding a
    // destroyed object here.
    browser.SetFilter(owned, true); // the same: nothing
    EXPECT_EQ(deaths, 0);
    browser.SetFilter(&kept, false); // replaces and deletes the owned one
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(Half(browser).filter, &kept);
  }
  // Still 1 after the browser is gone: kept was in use but not owned, and its own destructor runs
  // only after this check.
  EXPECT_EQ(deaths, 1);
}

TEST_F(FileBrowserTest, TheBrowserPaneAnswersNoGuideBeyondItsFour)
{
  VelUIFileBrowser browser(FourCC("open"));
  FileBrowserPane pane(root.get(), &browser);
  auto guide = VelUIGuideLayout::CreateGuide(0, 10);
  // Index 3 is the last valid one. The guide for index 4 is dropped, and index 0, which was never
  // set, reads as null.
  pane.SetGuide(3, guide);
  pane.SetGuide(4, guide);
  EXPECT_EQ(pane.GetGuide(3), guide);
  EXPECT_EQ(pane.GetGuide(4), nullptr);
  EXPECT_EQ(pane.GetGuide(0), nullptr);
}

TEST_F(FileBrowserTest, TheColourPickerTakesTheColourOnlyOnOK)
{
  VelUIColorPicker picker(FourCC("colr"));
  auto& half = dynamic_cast<VelUIRecordingColorPickerImp&>(*picker.GetImp());
  picker.SetRgb(VelUIRGBColor(0.1f, 0.2f, 0.3f));
  // Without an answer the pick counts as cancelled: the old colour stays and the modal mode is
  // left again.
  EXPECT_FALSE(picker.Pick());
  EXPECT_EQ(picker.GetRgb().Red(), 0.1f);
  EXPECT_EQ(picker.GetModalModeHandler(), nullptr);
  EXPECT_FALSE(application->IsModalModeActive());

  half.answer = VelUIRGBColor(1.0f, 0.5f, 0.0f);
  EXPECT_TRUE(picker.Pick());
  EXPECT_EQ(picker.GetRgb().Green(), 0.5f);
  // The cancelled pick is counted as well.
  EXPECT_EQ(half.picks, 2);
  EXPECT_FALSE(application->IsModalModeActive());
}
