/*
 * Drives a path editing pane with recorded dialogs, so no real file panel opens. The fixture puts
 * real files in a temporary folder, and a hook on the dialog factory gives each new browser a
 * prepared answer and a callback that runs during the browse. Tests then reset, browse, click or
 * drop, and compare the pane's path, the bound model and the logged message codes. An answer has
 * to be set before browsing, because the hook copies it while preparing the browser.
 */
#include "TextControlsTestSupport.h"
#include "VelUI/Controls/VelUIFileBrowser.h"
#include "VelUI/Controls/VelUIPaneEditPath.h"
#include "VelUI/Controls/VelUIPaneImageButton.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Core/VelUIDataObject.h"
#include "VelUI/Core/VelUIDragParameters.h"
#include "VelUI/Core/VelUIMimeData.h"
#include "VelUI/Models/VelUITransferAction.h"
#include "VelUI/Models/VelUIURLModel.h"
#include "VelUI/Testing/VelUIRecordingDialogImps.h"
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace VelUI;
using namespace VelUIControlsTest;
namespace fs = std::filesystem;

namespace {

class EditPathTest : public ControlsTest {
protected:
  EditPathTest()
  {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    folder = fs::temp_directory_path() / ("velui-editpath-" + std::to_string(::getpid()));
    fs::create_directories(folder / "Jobs");
    std::ofstream(folder / "plan.txt") << "x";
    std::ofstream(folder / "other.txt") << "x";
    edit = new VelUIPaneEditPath(root.get(), FourCC("edit"));
    edit->AddListener(&log);
    // The answer is copied once per browser, but duringBrowse is looked up again when the browse
    // runs, so a test can swap or clear either between two browses. The halves are kept in the
    // order they were prepared, and the pointers are not owned.
    dialogs.prepareBrowser = [this](VelUIRecordingFileBrowserImp& half) {
      halves.push_back(&half);
      half.answer = answer;
      half.duringBrowse = [this] {
        if (duringBrowse)
          duringBrowse();
      };
    };
  }
  ~EditPathTest() override
  {
    // Models are locals of the test bodies and are gone by now, so the pane is unbound first. The
    // posted events follow while dialogs and halves still exist, because finished browsers delete
    // themselves from the loop.
    edit->SetModel(nullptr);
    dynamic_cast<VelUIRecordingApplicationImp&>(*application->GetImp()).DeliverPostedEvents();
    // With an error_code a failed removal does not throw; an exception leaving this destructor
    // would end the test process.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  VelSys::FileSpec Spec(const char* name) const { return VelSys::FileSpec::FromPath((folder / name).string()); }
  VelSys::FileSpecURL URL(const char* name) const { return VelSys::FileSpecURL(Spec(name)); }
  Uni16String Shown() const { return edit->GetPathPane()->GetStaticText()->GetText(); }
  void Browse() { edit->GetBrowseButton()->DoHitAction({0, 0}); }
  // Plays a drag of the named files over the path pane, entering and then dropping the same data.
  // Both steps must give the same verdict, so a drag welcomed on entry but refused on release
  // fails the test.
  bool DropOnPath(const std::vector<const char*>& names)
  {
    VelUIDataObject data;
    auto* list = new VelUIFileSpecMimeData();
    for (const char* name : names)
      list->AddFileSpecURL(URL(name));
    data.AddMimeData(list);
    VelUIPaneExtendedStaticPath* path = edit->GetPathPane();
    VelUIDragParameter drag(&data, {0, 0}, nullptr, kTransferCopy);
    const bool entered = path->DragEnter(drag);
    VelUIDropParameter drop(&data, {0, 0}, kTransferCopy, nullptr);
    const bool dropped = path->Drop(drop);
    EXPECT_EQ(entered, dropped);
    return dropped;
  }

  VelUIRecordingDialogImpFactory dialogs;
  std::vector<VelUIRecordingFileBrowserImp*> halves;
  // Empty stands for a cancelled panel.
  std::vector<VelSys::FileSpec> answer;
  std::function<void()> duringBrowse;
  VelUIPaneEditPath* edit = nullptr;
  MessageLog log;
  fs::path folder;
};

} // namespace

TEST_F(EditPathTest, ShowsAGivenPathAndForwardsItsChange)
{
  EXPECT_EQ(edit->GetClassID(), FourCC("epat"));
  edit->SetPath(URL("plan.txt"));
  EXPECT_EQ(Shown(), VelSys::Uni16StringFromUTF8((folder / "plan.txt").string()));
  EXPECT_EQ(edit->GetPathAsFileSpec(), Spec("plan.txt"));
  EXPECT_EQ(Codes(log, edit), "pval");
  // The same path given as a FileSpec instead of a URL is no change, so the log keeps its single
  // pval.
  edit->SetPath(Spec("plan.txt"));
  EXPECT_EQ(Codes(log, edit), "pval");

  // The reset button counts as the user's doing: it adds pvlu to the pval, which SetPath does not.
  edit->GetResetButton()->DoHitAction({0, 0});
  EXPECT_FALSE(edit->GetPathAsFileSpecURL().IsValid());
  EXPECT_EQ(Shown(), u"");
  EXPECT_EQ(Codes(log, edit), "pval pval pvlu");
  // Clearing an empty path says nothing.
  edit->ClearPath();
  EXPECT_EQ(Codes(log, edit), "pval pval pvlu");

  EXPECT_TRUE(edit->GetResetButton()->IsVisible());
  edit->SetAllowEmptyPaths(false);
  EXPECT_FALSE(edit->GetResetButton()->IsVisible());
  edit->SetAllowEmptyPaths(true);
  EXPECT_TRUE(edit->GetResetButton()->IsVisible());
}

TEST_F(EditPathTest, BrowsingKeepsTheChosenFileOrNothingAfterACancel)
{
  answer = {Spec("plan.txt")};
  // The pane has no path yet, so the browser is expected to start from this default.
  edit->SetDefaultFileSpec(Spec("Jobs"));
  edit->SetBrowserMessage(u"Pick the plan");
  Browse();
  ASSERT_EQ(halves.size(), 1u);
  EXPECT_EQ(halves[0]->browsedType, VelUIFileBrowserImp::kTypeOpen);
  EXPECT_EQ(halves[0]->message, u"Pick the plan");
  EXPECT_EQ(halves[0]->fileSpec, Spec("Jobs"));
  EXPECT_EQ(edit->GetPathAsFileSpec(), Spec("plan.txt"));
  EXPECT_EQ(Codes(log, edit), "pval pvlu");
  // Once the browse returns, the pane must have let go of both the browser and its modal state.
  EXPECT_EQ(edit->GetFileBrowser(), nullptr);
  EXPECT_FALSE(edit->IsModalModeActive());

  // The same file again, then a cancel: nothing changes.
  Browse();
  answer.clear();
  Browse();
  EXPECT_EQ(edit->GetPathAsFileSpec(), Spec("plan.txt"));
  EXPECT_EQ(Codes(log, edit), "pval pvlu");

  // A folder path opens the folder chooser with the default prompt; other types open nothing.
  edit->SetBrowserMessage(Uni16String());
  edit->SetPathType(VelUIPaneStaticPath::kTypeFolder);
  answer = {Spec("Jobs")};
  Browse();
  // Four browsers so far: the first choice, the repeat, the cancel and this folder. The type 5
  // below must leave the count at 4.
  ASSERT_EQ(halves.size(), 4u);
  EXPECT_EQ(halves[3]->browsedType, VelUIFileBrowserImp::kTypeChooseFolder);
  EXPECT_FALSE(halves[3]->message.empty());
  EXPECT_EQ(edit->GetPathAsFileSpec(), Spec("Jobs"));
  edit->SetPathType(VelUIPaneStaticPath::Type(5));
  Browse();
  EXPECT_EQ(halves.size(), 4u);
}

TEST_F(EditPathTest, ABoundModelIsWrittenAndNoUserChangeIsReported)
{
  VelUIPersistentURLModel model(URL("other.txt"));
  edit->SetModel(&model);
  EXPECT_EQ(edit->GetPathAsFileSpec(), Spec("other.txt"));
  // Binding has already moved the path to other.txt; from here the log holds just what the later
  // actions cause.
  log.messages.clear();
  answer = {Spec("plan.txt")};
  // A double click on the path browses as well.
  edit->GetPathPane()->GetStaticText()->DoClickAction({{1.0, 1.0}, 0, 2});
  ASSERT_EQ(halves.size(), 1u);
  EXPECT_EQ(model.GetURL(), URL("plan.txt"));
  EXPECT_EQ(edit->GetPathAsFileSpec(), Spec("plan.txt"));
  EXPECT_EQ(log.Count(FourCC("pval")) + log.Count(FourCC("pvlu")), 0);
  // A single click does not.
  edit->GetPathPane()->GetStaticText()->DoClickAction({{1.0, 1.0}, 0, 1});
  EXPECT_EQ(halves.size(), 1u);
  edit->ClearPath();
  EXPECT_FALSE(model.GetURL().IsValid());
  EXPECT_EQ(log.Count(FourCC("pval")) + log.Count(FourCC("pvlu")), 0);
}

TEST_F(EditPathTest, AFilterSetWhileBrowsingServesFromTheNextBrowse)
{
  auto* first = new FileFilter(std::string("txt"));
  edit->SetFilter(first);
  auto* second = new FileFilter(std::string("pdf"));
  // Runs while the first browser is still using its filter. The pane has to hold the new one back
  // until the browse ends, so GetFilter still returns first here and second afterwards.
  duringBrowse = [&] {
    edit->SetFilter(second);
    EXPECT_EQ(edit->GetFilter(), first);
  };
  Browse();
  EXPECT_EQ(halves[0]->filter, first);
  EXPECT_EQ(edit->GetFilter(), second);
  // Without this the second browse would call SetFilter again with the filter already in place.
  duringBrowse = nullptr;
  Browse();
  EXPECT_EQ(halves[1]->filter, second);
}

TEST_F(EditPathTest, AModelDestroyedWhileBoundIsForgottenByResetBrowseAndDrop)
{
  // Reset, browse and drop each write through the convertor; none may reach the destroyed model.
  const std::vector<std::pair<const char*, std::function<void()>>> actions = {
      {"reset", [this] { edit->GetResetButton()->DoHitAction({0, 0}); }},
      {"browse", [this] { Browse(); }},
      {"drop", [this] { EXPECT_TRUE(DropOnPath({"other.txt"})); }},
  };
  edit->SetAllowDrops(true);
  answer = {Spec("plan.txt")};
  for (const auto& [name, act] : actions) {
    // Each round starts at Jobs, which differs from what the actions leave behind (an empty path,
    // plan.txt, other.txt), so each action is a real change and owes one user message.
    auto model = std::make_unique<VelUIPersistentURLModel>(URL("Jobs"));
    edit->SetModel(model.get());
    EXPECT_EQ(edit->GetPathAsFileSpec(), Spec("Jobs")) << name;
    // The model goes while the pane is still bound to it, with no SetModel(nullptr) before.
    model.reset();
    log.messages.clear();
    act();
    // Without a model the pane keeps what the user chose and says so.
    EXPECT_EQ(log.Count(kPathValueChangedByUserMessage), 1) << name;
  }
  EXPECT_EQ(edit->GetPathAsFileSpec(), Spec("other.txt"));
}

TEST_F(EditPathTest, DeletedWhileItsBrowserIsUpItLeavesTheBrowserNothingToCallBack)
{
  // The panel's loop delivers a posted deletion of the pane while the panel is up.
  auto* doomed = new VelUIPaneEditPath(root.get(), FourCC("doom"));
  doomed->SetFilter(new FileFilter(std::string("txt")));
  answer = {Spec("plan.txt")};
  VelUIFileBrowser* browser = nullptr;
  // The deletion happens inside the pane's own DoHitAction below, so nothing may touch the pane
  // once the browse returns. Its destruction has to take the filter back, cancel the panel once
  // and withdraw as modal handler.
  duringBrowse = [&] {
    browser = doomed->GetFileBrowser();
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(doomed->IsModalModeActive());
    delete doomed;
    EXPECT_EQ(halves[0]->filter, nullptr);
    EXPECT_EQ(halves[0]->cancels, 1);
    EXPECT_EQ(browser->GetModalModeHandler(), nullptr);
  };
  doomed->GetBrowseButton()->DoHitAction({0, 0});
  ASSERT_EQ(halves.size(), 1u);
  // The prepared answer was plan.txt, so an empty result shows that the cancel won. The browser
  // outlives the pane and can be read until the posted events are delivered.
  EXPECT_TRUE(halves[0]->chosen.empty());
  EXPECT_FALSE(browser->IsBrowsing());
  // The browser deletes itself from the loop (the leak checker sees it otherwise).
  dynamic_cast<VelUIRecordingApplicationImp&>(*application->GetImp()).DeliverPostedEvents();
  EXPECT_FALSE(application->IsModalModeActive());
}

TEST_F(EditPathTest, ASingleDroppedFileIsKeptAndReported)
{
  EXPECT_FALSE(edit->GetPathPane()->IsAcceptingDrops());
  edit->SetAllowDrops(true);
  EXPECT_TRUE(edit->GetPathPane()->IsAcceptingDrops());
  // With the path type left at its default a folder is refused, and so are two files at once;
  // neither may log a message.
  EXPECT_FALSE(DropOnPath({"Jobs"}));
  EXPECT_FALSE(DropOnPath({"plan.txt", "other.txt"}));
  EXPECT_EQ(Codes(log, edit), "");
  EXPECT_TRUE(DropOnPath({"plan.txt"}));
  EXPECT_EQ(edit->GetPathAsFileSpec(), Spec("plan.txt"));
  EXPECT_EQ(Codes(log, edit), "pval pvlu");
}
