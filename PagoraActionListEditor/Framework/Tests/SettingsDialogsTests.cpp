// The settings dialogs and list panes of the document-open settings, driven through the Qt
// layer; application-modal dialogs are answered through the modal-loop hook.
#include "Framework/FolderMappingPanes.h"
#include "Framework/FontFoldersWindow.h"
#include "Framework/OpenPagoraFileWindow.h"
#include "Framework/RootFoldersPane.h"
#include "Framework/Tests/FrameworkUITestSupport.h"
#include "Framework/Tests/ScriptedServerBrowser.h"

#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/HalixComboBox.h"
#include "PanelKitLib/HalixRemoteEditPath.h"
#include "ProcessorSetupUI/Private/Source/ActionListFile.h"
#include "ProcessorSetupUI/Private/Source/ActionListHost.h"
#include "ProcessorSetupUI/Private/Source/InkBooks.h"
#include "ProcessorSetupUI/Private/Source/WorkflowStep.h"
#include "VelUI/Controls/VelUIPaneImageButton.h"
#include "VelUI/Models/VelUIDefaultListModel.h"

#include <QApplication>
#include <QImage>
#include <QMetaObject>

#include <filesystem>
#include <functional>
#include <vector>

namespace FrameworkUITest {
namespace {

using PagoraProcessor::PictureFolderMappingList;

// Fixture for the dialogs that run their own modal loop. Open() returns only once such a dialog
// has been answered, so each test installs its answer with Answer() first, then opens the dialog,
// and checks the settings after that call returns. The scripted server browser stands in for
// picking a folder by hand: each HandleAdd() takes the next path from BrowsedFolders().
class DialogsTest : public FrameworkUIFixture {
protected:
  void SetUp() override
  {
    FrameworkUIFixture::SetUp();
    FrameworkTest::InstallScriptedServerBrowser();
    gColorInkBooksDB.clear();
  }
  // The browser handler and the ink book database are globals, so whatever a test put there would
  // carry over into the next one if it were not cleared here.
  void TearDown() override
  {
    HalixRemoteEditPath::msCreateRemoteFileBrowserHandler = nullptr;
    gColorInkBooksDB.clear();
    FrameworkUIFixture::TearDown();
  }

  // Answers each application-modal dialog, by its title, with the matching function.
  void Answer(std::function<void(QWidget*)> answer)
  {
    // The hook holds its own copy of the function, but the tests' lambdas capture locals by
    // reference, so those locals must still be alive while the dialog is open.
    VelUI::SetModalHook([answer](QWidget* modal) { answer(modal); });
  }
  // Posts the click instead of making it at once. The button then acts when the event loop runs
  // again, after the answer function has returned, so the dialog does not close under code that is
  // still using its widgets. A missing button ends only this helper, not the calling test.
  static void Press(QWidget* modal, const char* text)
  {
    QPushButton* button = FindButton(modal, text);
    ASSERT_NE(button, nullptr) << text;
    QMetaObject::invokeMethod(button, &QPushButton::click, Qt::QueuedConnection);
  }
  // Leaves a PNG of the dialog in the temporary folder for a person to look at. Nothing compares
  // it, and the result of save() is not checked, so a picture that can't be written fails no test.
  static void Picture(QWidget* modal, const std::string& name)
  {
    const auto folder = std::filesystem::temp_directory_path() / "panels-pictures";
    std::filesystem::create_directories(folder);
    modal->grab().save(QString::fromStdString((folder / (name + ".png")).string()));
  }
  // Reduces a folder list to its paths in stored order, so that one comparison covers content,
  // order and count.
  static std::vector<std::string> Folders(const PagoraProcessor::FolderList& list)
  {
    std::vector<std::string> paths;
    for (const auto& folder : list.GetFolders())
      paths.push_back(folder.GetGenericPath());
    return paths;
  }
};

// Follows three folder pairs along the whole way: rows in the pane, the activity's mapping list, a
// file, and a second step read from that file. The test never calls SaveMappings itself; the pairs
// reach the file only because saving makes the host commit its shown pane.
TEST_F(DialogsTest, MappingListEditedInItsPaneAndCommittedSurvivesASaveAndALoad)
{
  StepKernel::Activity* prototype = StepKernel::Activity::FindActivity(TestActivity::kID);
  ASSERT_NE(prototype, nullptr);
  WorkflowStepList steps;
  steps.push_back(std::make_unique<WorkflowStep>(prototype, nullptr, true));
  WorkflowStep& step = *steps.front();
  // Editing starts before the activity is fetched, here and again for the loaded step further
  // down.
  step.StartEditing();
  auto* edited = dynamic_cast<TestActivity*>(step.GetActivity());
  ASSERT_NE(edited, nullptr);
  edited->mOpen.mFolderMapping.GetMappings() = {{"/Volumes/Jobs", "smb://server/jobs"}};

  auto* pane = new FolderMappingPane(root, Link(*edited, "Pmap"), {Uni16String(), Uni16String()});
  pane->LoadMappings(edited->mOpen.mFolderMapping);
  ShowWithPane(pane);
  // Two new rows by the add button, filled in as the cells would; then the first row goes.
  for (int i = 0; i < 2; ++i)
    QTest::mouseClick(WidgetOf<QWidget>(*pane->GetAddButton()), Qt::LeftButton);
  // One row was loaded and two clicks added one each, which makes three. A new row starts with
  // both cells empty.
  ASSERT_EQ(pane->GetNumberOfRows(), 3);
  EXPECT_EQ(pane->GetRow(2), std::make_pair(Uni16String(), Uni16String()));
  pane->SetRowText(1, 0, U("/Users/Ärger/Bilder"));
  pane->SetRowText(1, 1, U("smb://server/bilder"));
  pane->SetRowText(2, 1, U("smb://server/only-server"));
  EXPECT_EQ(edited->mOpen.mFolderMapping.GetMappings().size(), 1u);  // only a commit saves
  // Editing a row marks the activity dirty at once, although the mapping list itself still holds
  // its single old pair.
  EXPECT_TRUE(edited->IsActivityDirty());

  // The least a host needs for saving and loading. The list and pane pointers are changed between
  // the two, so one host plays both the editor that saves and the one that loads.
  struct Host : ActionListHost {
    WorkflowStepList* list;
    FolderMappingPane* pane;
    TestActivity* activity;
    std::vector<const WorkflowStep*> GetWorkflowSteps() const override
    {
      std::vector<const WorkflowStep*> all;
      for (const auto& s : *list)
        all.push_back(s.get());
      return all;
    }
    WorkflowStep* GetShownStep() const override { return list->empty() ? nullptr : list->front().get(); }
    // Moves the pane's rows into the activity, which is what puts the unsaved edits into the file.
    // With no pane it does nothing; the loading half depends on that.
    void CommitShownPane() override
    {
      if (pane)
        pane->SaveMappings(activity->mOpen.mFolderMapping);
    }
    // Overwrites whatever list points at, so list has to be switched to the empty target before
    // loading. Otherwise the steps that own the edited activity would be replaced.
    void ReplaceWorkflowSteps(WorkflowStepList steps) override { *list = std::move(steps); }
    const ActionListFrame& GetFrame() const override { return frame; }
    void SetFrame(ActionListFrame read) override { frame = std::move(read); }
    ActionListFrame frame;
    void SelectFirstStep() override {}
    void SetFileSpec(const VelSys::FileSpec&) override {}
    void SetDirty(bool) override {}
    void ShowSaveFailedAlert(const ActionListSaveResult&) override { ADD_FAILURE() << "save failed"; }
  } host;
  host.list = &steps;
  host.pane = pane;
  host.activity = edited;

  // The process id in the name keeps test runs going on at the same time out of each other's
  // folder.
  const auto folder = std::filesystem::temp_directory_path() / ("panels-mapping-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const VelSys::FileSpec file = VelSys::FileSpec::FromPath(folder / "list.pal");
  ASSERT_TRUE(ActionListFile::SaveWorkflowSteps(host, file));

  WorkflowStepList loaded;
  host.list = &loaded;
  host.pane = nullptr;
  ASSERT_TRUE(ActionListFile::LoadWorkflowSteps(host, file));
  std::filesystem::remove_all(folder);
  ASSERT_EQ(loaded.size(), 1u);
  loaded.front()->StartEditing();
  auto* reread = dynamic_cast<TestActivity*>(loaded.front()->GetActivity());
  ASSERT_NE(reread, nullptr);
  // All three rows are expected back in pane order, including the one with only a server folder: a
  // half-filled pair is kept, not dropped. The umlaut checks that text beyond ASCII survives the
  // file.
  const std::vector<PictureFolderMappingList::FolderMapping> expected = {
      {"/Volumes/Jobs", "smb://server/jobs"}, {"/Users/Ärger/Bilder", "smb://server/bilder"}, {"", "smb://server/only-server"}};
  EXPECT_EQ(reread->mOpen.mFolderMapping.GetMappings(), expected);
}

// Two books share one display name, which shows how a choice is turned back into an internal name:
// by the text, not by the position in the list.
TEST_F(DialogsTest, OpenDocumentDialogShowsInkBookDisplayNamesAndStoresTheFirstBooksInternalName)
{
  gColorInkBooksDB = {{U("b1"), U("Shared")}, {U("b2"), U("Shared")}, {U("c"), U("Other")}};
  activity->mOpen.mInkBooks.PreferredVexoInkBook.SetString(U("c"));
  activity->mOpen.mInkBooks.UseVexoInkBooks = 0;
  FrameworkTest::BrowsedFolders() = {"smb://server/pictures"};
  // Counts the dialogs, because the checks inside the answer would be skipped without any failure
  // if no dialog came up.
  int shown = 0;
  Answer([&](QWidget* modal) {
    ++shown;
    EXPECT_TRUE(modal->isModal());
    EXPECT_EQ(modal->windowModality(), Qt::ApplicationModal);
    // Qt keeps "[*]" in a window title as the place for its modified mark, and windowTitle()
    // returns it unreplaced.
    EXPECT_EQ(modal->windowTitle().remove("[*]").toStdString(), "Document opening");
    auto* combo = modal->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(0).toStdString(), "Shared");
    EXPECT_EQ(combo->itemText(2).toStdString(), "Other");
    // The stored internal name "c" is shown by its display name, "Other".
    EXPECT_EQ(combo->currentText().toStdString(), "Other");
    Click(FindCheckBox(modal, "Color engine ink book"));
    // Qt emits activated only when a user picks an entry, so the test emits it itself. Position 1
    // is book "b2", yet "b1" is stored in the end, since that is the first book named "Shared".
    emit combo->activated(1);  // the second "Shared"
    Picture(modal, "open-document");
    Press(modal, "OK");
  });
  EditOpenPagoraFileSettings(activity->mOpen, *activity);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(S(activity->mOpen.mInkBooks.PreferredVexoInkBook.GetString()), "b1");
  EXPECT_EQ(activity->mOpen.mInkBooks.UseVexoInkBooks, 1);
}

// Runs the same edits twice and ends them differently. Cancel goes first because it must leave
// everything as it was, which gives the OK pass the same starting point.
TEST_F(DialogsTest, OpenDocumentDialogKeepsRootFoldersOnOkOnlyAndCancelUndoesTheInkBook)
{
  gColorInkBooksDB = {{U("b1"), U("One")}, {U("b2"), U("Two")}};
  activity->mOpen.mInkBooks.PreferredVexoInkBook.SetString(U("b1"));
  // Cleared once, before the loop: the Cancel pass has to leave the flag off, and only the OK pass
  // may set it.
  activity->SetActivityDirty(false);
  struct Case {
    const char* answer;
    std::vector<std::string> folders;
    const char* book;
  };
  for (const Case& c : {Case{"Cancel", {}, "b1"}, Case{"OK", {"smb://server/pictures"}, "b2"}}) {
    // Filled again for each pass, as each pass adds one folder through the browser.
    FrameworkTest::BrowsedFolders() = {"smb://server/pictures"};
    Answer([&](QWidget* modal) {
      auto* combo = modal->findChild<QComboBox*>();
      ASSERT_NE(combo, nullptr);
      emit combo->activated(1);
      Press(modal, c.answer);
    });
    // A root folder added through the server browser, another book chosen, then the answer.
    auto* dialog = new OpenPagoraFileWindow(activity->mOpen, *activity);
    // The pane is filled and extended before Open(), while no modal loop is running. The new
    // folder is then a row of the pane, and whether it reaches mRootFolders depends on the answer.
    dialog->GetRootFoldersPane()->LoadRootFolders(activity->mOpen.mRootFolders);
    dialog->GetRootFoldersPane()->HandleAdd();
    EXPECT_EQ(dialog->GetRootFoldersPane()->GetRows().GetNumberOfItems(), 1);
    dialog->Open();
    EXPECT_EQ(Folders(activity->mOpen.mRootFolders), c.folders) << c.answer;
    EXPECT_EQ(S(activity->mOpen.mInkBooks.PreferredVexoInkBook.GetString()), c.book) << c.answer;
    // The activity is dirty after OK and still unchanged after Cancel, although both passes made
    // the same edits.
    EXPECT_EQ(activity->IsActivityDirty(), std::string(c.answer) == "OK") << c.answer;
  }
}

// The block is switched off before the dialog is built. The dialog then has no combo at all,
// neither through its getter nor among its Qt children, rather than a disabled one.
TEST_F(DialogsTest, OpenDocumentDialogHasNoInkBookRowWhenThePartIsOff)
{
  PagoraProcessor::OpenPGFileSettings settings(false);
  settings.mInkBooks.SetActive(false);
  auto* dialog = new OpenPagoraFileWindow(settings, *activity);
  EXPECT_EQ(dialog->GetInkBookCombo(), nullptr);
  Answer([](QWidget* modal) {
    EXPECT_EQ(modal->findChild<QComboBox*>(), nullptr);
    Press(modal, "Cancel");
  });
  dialog->Open();
}

// First unticks the box and cancels, then resets, refills and accepts. Encoding 2 is set at the
// start because it differs from the 0 that Reset selects, so a reset that leaks through or gets
// lost shows up.
TEST_F(DialogsTest, FontFoldersDialogListsThePseudoFolderByItsBoxAndWritesBackOnlyOnOk)
{
  auto& fonts = activity->mOpen.mFonts;
  fonts.SetupDefaults();
  fonts.mEncoding.SetSelection(2);
  std::vector<std::string> seen;
  Answer([&](QWidget* modal) {
    EXPECT_EQ(modal->windowModality(), Qt::ApplicationModal);
    QCheckBox* box = FindCheckBox(modal, "PS default fonts");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isChecked());  // the defaults hold the pseudo folder
    Picture(modal, "font-folders");
    Click(box);  // unticking removes its row
    EXPECT_FALSE(box->isChecked());
    Press(modal, "Cancel");
  });
  OpenFontFoldersWindow(fonts, *activity);
  // The pseudo folder is stored as an ordinary entry whose path is its name. Unticking removed
  // only the dialog's row, so after Cancel the entry is still in the settings.
  EXPECT_EQ(Folders(fonts.mFontFolders), std::vector<std::string>{"PS default fonts"});
  EXPECT_EQ(fonts.mEncoding.GetValue(), 2);

  // Reset, then add two folders (one of them twice) and tick the box again: it comes last.
  FrameworkTest::BrowsedFolders() = {"smb://server/fonts", "smb://server/fonts", "smb://server/more"};
  // Built directly instead of through OpenFontFoldersWindow, because the answer needs the dialog's
  // rows and list pane. The test does not use the pointer after Open() returns.
  FontFoldersWindow* dialog = new FontFoldersWindow(fonts, *activity);
  Answer([&](QWidget* modal) {
    Click(FindButton(modal, "Reset"));
    EXPECT_FALSE(FindCheckBox(modal, "PS default fonts")->isChecked());
    // Reset empties the rows and unticks the box together, as the box mirrors whether the pseudo
    // folder has a row.
    EXPECT_EQ(dialog->GetRows().GetNumberOfItems(), 0);
    for (int i = 0; i < 3; ++i)
      dialog->GetListPane()->HandleAdd();
    // Three adds make two rows: "fonts" is taken, the second "fonts" is refused as a duplicate,
    // and "more" is taken.
    EXPECT_EQ(dialog->GetRows().GetNumberOfItems(), 2);
    Click(FindCheckBox(modal, "PS default fonts"));
    Press(modal, "OK");
  });
  dialog->Open();
  EXPECT_EQ(Folders(fonts.mFontFolders),
            (std::vector<std::string>{"smb://server/fonts", "smb://server/more", "PS default fonts"}));
  EXPECT_EQ(fonts.mEncoding.GetValue(), 0);  // RESET chose "Standard"; OK keeps it
}

// Each folder and folder pair keeps the stored item it was read as through its dialog or pane;
// one added is new.
TEST_F(DialogsTest, EachFolderRowKeepsTheItemItWasReadAs)
{
  FrameworkTest::BrowsedFolders() = {"smb://server/added", "smb://server/root added"};
  // A reference into the activity's settings, so the checks after the dialog see what OK wrote.
  auto& fonts = activity->mOpen.mFonts.mFontFolders;
  fonts.Clear();
  // The second argument is the stored item's id. Distinct numbers other than 0 make it visible if
  // a row loses its id or two rows swap theirs.
  fonts.AddFolder(StepKernel::FileProperty(VelSys::FileSpecURL("smb://server/a", true)), 31);
  fonts.AddFolder(StepKernel::FileProperty(VelSys::FileSpecURL("smb://server/b", true)), 32);
  FontFoldersWindow* fontDialog = new FontFoldersWindow(activity->mOpen.mFonts, *activity);
  Answer([&](QWidget* modal) {
    fontDialog->GetListPane()->HandleAdd();
    Press(modal, "OK");
  });
  fontDialog->Open();
  EXPECT_EQ(Folders(fonts), (std::vector<std::string>{"smb://server/a", "smb://server/b", "smb://server/added"}));
  // The two rows that were read keep 31 and 32 in order. The added one has 0, the id of a folder
  // that has no stored item yet.
  EXPECT_EQ(fonts.GetItemIds(), (std::vector<uint64_t>{31, 32, 0}));

  auto& roots = activity->mOpen.mRootFolders;
  roots.Clear();
  roots.AddFolder(StepKernel::FileProperty(VelSys::FileSpecURL("smb://server/root", true)), 41);
  auto* openDialog = new OpenPagoraFileWindow(activity->mOpen, *activity);
  openDialog->GetRootFoldersPane()->LoadRootFolders(roots);
  // Takes the second scripted path, since the font dialog above used up the first.
  openDialog->GetRootFoldersPane()->HandleAdd();
  Answer([&](QWidget* modal) { Press(modal, "OK"); });
  openDialog->Open();
  EXPECT_EQ(roots.GetItemIds(), (std::vector<uint64_t>{41, 0}));

  auto& pairs = activity->mOpen.mFolderMapping.GetMappings();
  // The third value of each pair is its item id.
  pairs = {{"/Volumes/A", "smb://server/a", 51}, {"/Volumes/B", "smb://server/b", 52}};
  auto* pane = new FolderMappingPane(root, Link(*activity, "Pmap"), {Uni16String(), Uni16String()});
  pane->LoadMappings(activity->mOpen.mFolderMapping);
  ShowWithPane(pane);
  QTest::mouseClick(WidgetOf<QWidget>(*pane->GetAddButton()), Qt::LeftButton);
  // Changes the text of a row that was read from an item. Its id must stay 51, because it belongs
  // to the row and not to the path in it.
  pane->SetRowText(0, 0, U("/Volumes/A2"));
  pane->SaveMappings(activity->mOpen.mFolderMapping);
  // The row added by the click is saved too, though both of its cells are empty.
  ASSERT_EQ(pairs.size(), 3u);
  EXPECT_EQ(pairs[0].clientFolder, "/Volumes/A2");
  EXPECT_EQ((std::vector<uint64_t>{pairs[0].itemId, pairs[1].itemId, pairs[2].itemId}),
            (std::vector<uint64_t>{51, 52, 0}));
}

// Tries both ways of leaving without OK. Encoding 1 differs from the 0 that Reset chooses, so a
// reset that got through would be seen. The second pass starts from whatever the first one left,
// which must be unchanged.
TEST_F(DialogsTest, FontFoldersResetThenCancelOrCloseBoxChangesNothing)
{
  auto& fonts = activity->mOpen.mFonts;
  fonts.SetupDefaults();
  fonts.mEncoding.SetSelection(1);
  for (bool closeBox : {false, true}) {
    Answer([&](QWidget* modal) {
      Click(FindButton(modal, "Reset"));
      // Posted like the button clicks in Press(), so that the window closes after this function
      // has returned.
      if (closeBox)
        QMetaObject::invokeMethod(modal, &QWidget::close, Qt::QueuedConnection);
      else
        Press(modal, "Cancel");
    });
    OpenFontFoldersWindow(fonts, *activity);
    EXPECT_EQ(Folders(fonts.mFontFolders), std::vector<std::string>{"PS default fonts"}) << closeBox;
    EXPECT_EQ(fonts.mEncoding.GetValue(), 1) << closeBox;
  }
}

// The dialog works directly on the settings while it is open, so Cancel has to put back the values
// from before it opened.
TEST_F(DialogsTest, ColorDialogEnablesThePathWithColourManagementAndCancelPutsBothBack)
{
  auto& colour = activity->mOpen.mColorManagement;
  colour.mEnable = 0;
  colour.mSettingsFile.SetURL(VelSys::FileSpecURL("smb://server/old.csf"));
  Answer([&](QWidget* modal) {
    EXPECT_EQ(modal->windowModality(), Qt::ApplicationModal);
    Picture(modal, "color-management");
    QCheckBox* enable = FindCheckBox(modal, "Enable color management");
    ASSERT_NE(enable, nullptr);
    Click(enable);
    // The click is already in the settings before any answer is given.
    EXPECT_EQ(colour.mEnable, 1);
    // Changes the file behind the dialog's back instead of through its path field. Cancel must
    // restore this as well, so putting back only what was edited in the widgets would not be
    // enough.
    colour.mSettingsFile.SetURL(VelSys::FileSpecURL("smb://server/new.csf"));
    Press(modal, "Cancel");
  });
  EditColorManagement(colour);
  EXPECT_EQ(colour.mEnable, 0);
  EXPECT_EQ(colour.mSettingsFile.GetFullPath(), "smb://server/old.csf");
}

// The path field is off while mEnable is 0 and goes on with the box, without the dialog being
// reopened.
TEST_F(DialogsTest, ColorDialogPathFieldFollowsTheEnableBoxAndRefusesTheNoProfileEntry)
{
  auto& colour = activity->mOpen.mColorManagement;
  colour.mEnable = 0;
  auto* dialog = new ColorManagementWindow(colour);
  Answer([&](QWidget* modal) {
    QWidget* path = WidgetOf<QWidget>(*dialog->GetPathField());
    ASSERT_NE(path, nullptr);
    EXPECT_FALSE(path->isEnabled());
    Click(FindCheckBox(modal, "Enable color management"));
    EXPECT_TRUE(path->isEnabled());
    // This text is an entry of the list and not a file, so setting it leaves the settings file
    // empty.
    colour.mSettingsFile.SetURL(VelSys::FileSpecURL("No Profile Selected", true));
    EXPECT_TRUE(colour.mSettingsFile.IsEmpty());
    Press(modal, "OK");
  });
  dialog->Open();
  EXPECT_EQ(colour.mEnable, 1);
}

} // namespace
} // namespace FrameworkUITest
