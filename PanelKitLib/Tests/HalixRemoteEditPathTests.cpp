/*
 * Tests a path field that lets the host's browser choose a file, writes the choice into its file
 * property and takes dropped files as server URLs. A fake browser records what the field tells it
 * and answers from a script, which the fixture owns and a static pointer shares. On the root pane
 * the answer is read when the browser's sheet closes; on a sheet's own pane it is read before
 * EditPath returns. Local paths become smb URLs through a mount table that the fixture writes to a
 * temporary folder.
 */
#include "PanelKitLib/HalixRemoteEditPath.h"
#include "StepKernel/Properties.h"
#include "VelUI/Core/VelUIDataObject.h"
#include "VelUI/Core/VelUIDragParameters.h"
#include "VelUI/Core/VelUIMimeData.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUITransferAction.h"
#include "VelSys/FileSpecSupport.h"
#include "VelSys/FileTesting.h"
#include "WidgetTestSupport.h"
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace PanelKitWidgetTest;
using VelSys::FourCC;
namespace fs = std::filesystem;

namespace {

// The host's browser as the field sees it: records what it is told and answers as scripted.
class FakeBrowser : public Halix::RemoteFileBrowserInterface {
public:
  // Lives apart from the browser, since the browser is deleted when the browse ends and the tests
  // read these records after that.
  struct Script {
    std::vector<unsigned int> layers;
    std::string filter;
    Uni16String message;
    VelSys::FileSpecURL start;
    VelUI::VelUIModalizableObject* host = nullptr;
    VelUI::VelUIModalizableObjectNotifier* notifier = nullptr;
    SelectionType type = kSelectFile;
    VelSys::FileSpecURL answer; // invalid: the user cancels
    // Counts destructor runs, so a test can tell that a browse released its browser, and did so
    // once.
    int deleted = 0;
    // The window the browser reports as its own. The close of this window ends a browse on a pane;
    // the close of another does not.
    VelUI::VelUIWindow* window = nullptr;
  };
  // Create is static and gets no fixture, so it reaches the script through this pointer. It must
  // be set before a browser is created and stay valid until the last one is gone, because the
  // destructor writes through it too.
  static Script* sScript;

  ~FakeBrowser() override { ++sScript->deleted; }
  void SetFilterOnExtension(const std::string& extension) override { sScript->filter = extension; }
  // Records its arguments and returns at once, without a modal loop or a call to the notifier. A
  // test of a browse on a pane must therefore deliver the close itself.
  void BrowseURL(SelectionType type, const StepKernel::FileProperty& start, VelUI::VelUIModalizableObject* host,
                 VelUI::VelUIModalizableObjectNotifier* notifier) override
  {
    sScript->type = type;
    sScript->start = start.GetURL();
    sScript->host = host;
    sScript->notifier = notifier;
  }
  bool UserSelectedFile() const override { return sScript->answer.IsValid(); }
  std::string GetSelectedFile() const override { return sScript->answer.GetURLString(); }
  std::string GetSelectedFileRelative() const override { return sScript->answer.GetURLString(); }
  void GetSelectedURL(StepKernel::FileProperty& property) const override { property.SetURL(sScript->answer); }
  void SetMessage(const Uni16String& message) override { sScript->message = message; }
  VelUI::VelUIWindow* GetWindow() const override { return sScript->window; }

  // Adds one layer per browser made, so the size of layers is also the number of browses that
  // reached the host.
  static Halix::RemoteFileBrowserInterface* Create(HalixRemoteEditPath*, unsigned int layer)
  {
    sScript->layers.push_back(layer);
    return new FakeBrowser();
  }
};
FakeBrowser::Script* FakeBrowser::sScript = nullptr;

class RemoteEditPathTest : public WidgetTest {
protected:
  RemoteEditPathTest()
  {
    FakeBrowser::sScript = &script;
    HalixRemoteEditPath::msCreateRemoteFileBrowserHandler = &FakeBrowser::Create;
    // The process ID keeps test processes that run side by side out of each other's folders.
    folder = fs::temp_directory_path() / ("panelkit-remote-" + std::to_string(::getpid()));
    fs::create_directories(folder / "share" / "Books");
    std::ofstream(folder / "share" / "Books" / "press.ink") << "x";
    // Differs from press.ink in case alone, which lets the drop test show that the extension
    // filter minds case.
    std::ofstream(folder / "share" / "Books" / "press.INK") << "x";
    std::ofstream(folder / "share" / "Books" / "notes.txt") << "x";
    // One mount table line: the share //prepress/Jobs is mounted on the local share folder. The
    // temporary stream closes at the end of the statement, so the table is complete before a test
    // reads it.
    std::ofstream(folder / "mounts") << "//prepress/Jobs " << (folder / "share").string()
                                     << " cifs rw 0 0\n";
    sheet = std::make_unique<VelUI::VelUIWindow>(0x307, FourCC("shet"), nullptr);
    script.window = sheet.get();
  }
  // The handler and the mount table outlast a fixture, so they are set again here for the next
  // test. The sheet goes before the members do: log is declared after it and would otherwise be
  // destroyed first, while fields that report to it could still exist.
  ~RemoteEditPathTest() override
  {
    HalixRemoteEditPath::msCreateRemoteFileBrowserHandler = nullptr;
    VelSys::Testing::SetMountTable("");
    sheet.reset();
    // The overload with an error code does not throw on a file system error, which matters in a
    // destructor; a failed removal merely leaves the folder behind.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  VelSys::FileSpecURL Local(const std::string& name) const
  {
    return VelSys::FileSpecURL(VelSys::FileSpec::FromPath((folder / "share" / "Books" / name).string()));
  }
  // The parent decides how a browse runs: modal to the field on the root pane, modal to the
  // application on the sheet's pane.
  HalixRemoteEditPath* NewField(VelUI::VelUIPane* parent, SelectionType type = kSelectFile)
  {
    auto* field = new HalixRemoteEditPath(parent, property, NewLink(), type);
    field->AddListener(&log);
    return field;
  }
  // Plays hover and drop with the same data and expects the same verdict from both, so a field
  // that invites a drop it then refuses fails the test.
  bool DropOn(HalixRemoteEditPath& field, const std::vector<VelSys::FileSpecURL>& urls)
  {
    VelUI::VelUIDataObject data;
    auto* list = new VelUI::VelUIFileSpecMimeData();
    for (const VelSys::FileSpecURL& url : urls)
      list->AddFileSpecURL(url);
    data.AddMimeData(list);
    VelUI::VelUIDragParameter drag(&data, {0, 0}, nullptr, VelUI::kTransferCopy);
    const bool hover = field.DragHover(drag);
    VelUI::VelUIDropParameter drop(&data, {0, 0}, VelUI::kTransferCopy, nullptr);
    const bool dropped = field.Drop(drop);
    EXPECT_EQ(hover, dropped);
    return dropped;
  }

  FakeBrowser::Script script;
  StepKernel::FileProperty property{VelSys::FileSpecURL(std::string("smb://prepress/Jobs/old.ink"))};
  std::unique_ptr<VelUI::VelUIWindow> sheet;
  VelUIControlsTest::MessageLog log;
  fs::path folder;
};

} // namespace

TEST_F(RemoteEditPathTest, ConvertsLocalFilesOnAMountedShareToServerURLsAndBack)
{
  const std::string table = (folder / "mounts").string();
  VelSys::FileSpec local = VelSys::FileSpec::FromPath((folder / "share" / "Books" / "press.ink").string());
  const VelSys::FileSpecURL remote = VelSys::FileSpecSupport::CreateURLFromRemoteFile(local, table);
  EXPECT_EQ(remote.GetURLString(), "smb://prepress/Jobs/Books/press.ink");
  EXPECT_EQ(VelSys::FileSpecSupport::CreateURLFromRemoteFile(
                VelSys::FileSpec::FromPath((folder / "share" / "Books").string()), table)
                .GetURLString(),
            "smb://prepress/Jobs/Books/");
  // The server form leads back to the same local file.
  VelSys::Testing::SetMountTable(table);
  VelSys::FileSpec back;
  ASSERT_TRUE(remote.ConvertToFileSpec(back));
  EXPECT_EQ(back, local);
  // Outside every share the file keeps its local URL; gvfs folders name their share.
  const VelSys::FileSpec outside = VelSys::FileSpec::FromPath((folder / "mounts").string());
  // The mounts file lies beside the share folder, not in it, so no table line covers it.
  EXPECT_EQ(VelSys::FileSpecSupport::CreateURLFromRemoteFile(outside, table), VelSys::FileSpecURL(outside));
  // Server and share come from the folder name, not from the table: jobs keeps its small letter
  // although the table says Jobs. The space is escaped as %20.
  EXPECT_EQ(VelSys::FileSpecSupport::CreateURLFromRemoteFile(
                VelSys::FileSpec::FromPath("/run/user/1000/gvfs/smb-share:server=prepress,share=jobs/A B/x.pdf"), table)
                .GetURLString(),
            "smb://prepress/jobs/A%20B/x.pdf");
  EXPECT_FALSE(VelSys::FileSpecSupport::CreateURLFromRemoteFile(VelSys::FileSpec(), table).IsValid());
}

TEST_F(RemoteEditPathTest, ABrowseOnAPaneEndsWhenItsSheetClosesConfirmed)
{
  HalixRemoteEditPath* field = NewField(root.get(), kSelectFolder);
  field->SetFilterOnExtension(".ink");
  field->SetMessage(u"Choose a book");
  field->EditPath();
  EXPECT_EQ(script.layers, std::vector<unsigned int>{0x307});
  EXPECT_EQ(script.filter, ".ink");
  EXPECT_EQ(script.message, u"Choose a book");
  EXPECT_EQ(script.type, kSelectFolder);
  EXPECT_EQ(script.start, property.GetURL());
  EXPECT_EQ(script.host, static_cast<VelUI::VelUIModalizableObject*>(field));
  // The field is both host and notifier of its browse, which is why the test can hand the close
  // straight to it.
  EXPECT_EQ(script.notifier, static_cast<VelUI::VelUIModalizableObjectNotifier*>(field));

  // Set after EditPath has returned: the field must ask for the answer at the close, not before.
  script.answer = VelSys::FileSpecURL(std::string("smb://prepress/Jobs/Books/"));
  // Another sheet of the window closing writes nothing.
  VelUI::VelUIWindow other(0x307, FourCC("othr"), nullptr);
  // This window has the same layer as the sheet, so a matching layer is not enough to end the
  // browse.
  field->OnModalizerClosed(&other);
  EXPECT_EQ(property.GetURL().GetURLString(), "smb://prepress/Jobs/old.ink");
  EXPECT_FALSE(activity.IsActivityDirty());
  EXPECT_EQ(script.deleted, 0);

  field->OnModalizerClosed(sheet.get());
  EXPECT_EQ(property.GetURL(), script.answer);
  EXPECT_TRUE(activity.IsActivityDirty());
  EXPECT_EQ(log.Count(FourCC("pval")), 1);
  EXPECT_EQ(script.deleted, 1);
  EXPECT_EQ(field->GetBrowser(), nullptr);
  EXPECT_EQ(field->GetPathAsFileSpecURL(), script.answer);
}

// The answer must be in the script before EditPath, which here stores the result and deletes the
// browser before it returns; no close is delivered.
TEST_F(RemoteEditPathTest, AFieldOnASheetBrowsesApplicationModally)
{
  HalixRemoteEditPath* field = NewField(sheet->GetWindowPane());
  script.answer = VelSys::FileSpecURL(std::string("smb://prepress/Jobs/new.ink"));
  field->EditPath();
  // One above the sheet's own layer 0x307, so the browser lies over the sheet that holds the
  // field.
  EXPECT_EQ(script.layers, std::vector<unsigned int>{0x308});
  EXPECT_EQ(script.host, static_cast<VelUI::VelUIModalizableObject*>(application.get()));
  EXPECT_EQ(property.GetURL(), script.answer);
  EXPECT_TRUE(activity.IsActivityDirty());
  EXPECT_EQ(log.Count(FourCC("pval")), 1);
  EXPECT_EQ(script.deleted, 1);
}

// An equal URL counts as no change: no dirty mark and no message, yet the browser is still
// released.
TEST_F(RemoteEditPathTest, TheFileTheFieldHoldsChosenAgainChangesNothing)
{
  HalixRemoteEditPath* field = NewField(sheet->GetWindowPane());
  script.answer = property.GetURL();
  field->EditPath();
  EXPECT_EQ(property.GetURL().GetURLString(), "smb://prepress/Jobs/old.ink");
  EXPECT_FALSE(activity.IsActivityDirty());
  EXPECT_EQ(log.Count(FourCC("pval")), 0);
  EXPECT_EQ(script.deleted, 1);
}

TEST_F(RemoteEditPathTest, ACancelledBrowseLeavesThePropertyAndTheActivityAlone)
{
  HalixRemoteEditPath* field = NewField(sheet->GetWindowPane());
  field->EditPath();
  // The second browse shows that a cancel leaves the field ready to browse again, with a browser
  // of its own.
  field->EditPath();
  EXPECT_EQ(property.GetURL().GetURLString(), "smb://prepress/Jobs/old.ink");
  EXPECT_FALSE(activity.IsActivityDirty());
  EXPECT_EQ(log.Count(FourCC("pval")), 0);
  EXPECT_EQ(script.deleted, 2);

  // Without the host's browser nothing happens.
  HalixRemoteEditPath::msCreateRemoteFileBrowserHandler = nullptr;
  field->EditPath();
  // Still the two earlier requests, so the third EditPath asked for no browser.
  EXPECT_EQ(script.layers.size(), 2u);
}

TEST_F(RemoteEditPathTest, ADropStoresTheFirstFileOfTheFilterAsItsServerURL)
{
  // The drop brings local file URLs; without this table the field could not turn them into the smb
  // form expected below.
  VelSys::Testing::SetMountTable((folder / "mounts").string());
  HalixRemoteEditPath* field = NewField(root.get());
  EXPECT_TRUE(field->IsAcceptingDrops());
  field->SetFilterOnExtension(".ink");
  EXPECT_FALSE(DropOn(*field, {}));
  // One file has another extension and the other differs in case, so neither passes the filter and
  // the whole drop is refused.
  EXPECT_FALSE(DropOn(*field, {Local("notes.txt"), Local("press.INK")}));
  EXPECT_FALSE(activity.IsActivityDirty());
  EXPECT_EQ(log.Count(FourCC("pval")), 0);

  // A file that fails the filter is skipped and does not spoil the drop; the next one that passes
  // is stored.
  EXPECT_TRUE(DropOn(*field, {Local("notes.txt"), Local("press.ink")}));
  EXPECT_EQ(property.GetURL().GetURLString(), "smb://prepress/Jobs/Books/press.ink");
  EXPECT_TRUE(activity.IsActivityDirty());
  EXPECT_EQ(log.Count(FourCC("pval")), 1);
}

TEST_F(RemoteEditPathTest, APropertyChangeShowsAndMarksTheActivityDirty)
{
  HalixRemoteEditPath* field = NewField(root.get());
  EXPECT_EQ(field->GetPathAsFileSpecURL(), property.GetURL());
  EXPECT_FALSE(activity.IsActivityDirty());
  const VelSys::FileSpecURL next(std::string("smb://prepress/Jobs/next.ink"));
  property.SetURL(next);
  EXPECT_EQ(field->GetPathAsFileSpecURL(), next);
  EXPECT_TRUE(activity.IsActivityDirty());
  // A property change is the model's, not the user's.
  EXPECT_EQ(log.Count(FourCC("pval")), 0);
}
