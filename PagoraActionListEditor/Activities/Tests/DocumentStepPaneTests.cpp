// The panes of the document steps (open, save, insert, picture list) driven through the Qt
// layer, and the close and create steps, which have none.
#include "ActivityPaneTestSupport.h"
#include "StepPaneTestHelpers.h"

#include "Framework/FolderList.h"
#include "Framework/FolderMappingPanes.h"
#include "Framework/PictureFolderMappingList.h"
#include "Framework/RootFoldersPane.h"
#include "Framework/Tests/FrameworkTestSupport.h"
#include "Framework/Tests/ScriptedServerBrowser.h"
#include "GeometryActivityTestSupport.h"
#include "PanelKitLib/BoxPopupMenu.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/HalixComboBox.h"
#include "PanelKitLib/HalixPopup.h"
#include "PanelKitLib/HalixRemoteEditPath.h"
#include "PanelKitLib/NumericEditEntries.h"
#include "PanelKitLib/PaneListView.h"
#include "PanelKitLib/PaneStaticText.h"
#include "PanelKitLib/TemplateButton.h"
#include "ProcessorSetupUI/Private/Source/InkBooks.h"
#include "StepKernel/ParameterXML.h"
#include "VelSys/FourCharCode.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIPaneListViewFrame.h"
#include "VelUI/Controls/VelUIPaneStringView.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIDefaultListModel.h"
#include "VelUI/Qt/VelUIQtSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace ActivityPaneTest;
using namespace StepPaneTest;
using VelSys::FourCC;

// Drives the panes of the open, save, insert and picture-list steps through their widgets, and
// checks that the close and create steps offer no pane. A test opens a step by its four-character
// kind, finds panes by type or text, clicks or types, and compares what the step then stores with
// what the pane shows. Check boxes, popups and number fields reach the step as they are edited,
// while folder lists wait in their panes until the commit. Opening a second step needs the first
// one closed, after which pane and property pointers from it must not be used. The ink book table
// and the server browser handler are shared by the whole process, so the fixture resets them
// around the tests.
class DocumentStepPane : public StepPane {
protected:
  // The ink book table starts empty, which the tests that expect a combo box without items rely
  // on. A test that needs books fills the table itself before it opens the step.
  void SetUp() override
  {
    StepPane::SetUp();
    FrameworkTest::InstallScriptedServerBrowser();
    gColorInkBooksDB.clear();
  }
  // The base fixture is torn down first, while the handler and the ink books are still in place.
  // Both are globals and would otherwise carry over into the next test of the process.
  void TearDown() override
  {
    StepPane::TearDown();
    HalixRemoteEditPath::msCreateRemoteFileBrowserHandler = nullptr;
    gColorInkBooksDB.clear();
  }
};

// Each application-modal dialog is answered by pressing the button of that text.
void AnswerModals(const char* button, std::vector<std::string>* titles)
{
  // The hook keeps the two pointers and not copies of what they point to, so the button text and
  // the vector must outlive the dialogs it answers. Titles are collected in the order in which the
  // dialogs appear.
  VelUI::SetModalHook([button, titles](QWidget* modal) {
    // Qt keeps the "[*]" placeholder for the modified mark in the title it returns. It is taken
    // out so that titles compare as plain text, as the "&" of a shortcut is taken out of the
    // button texts below.
    titles->push_back(modal->windowTitle().remove("[*]").toStdString());
    for (QPushButton* push : modal->findChildren<QPushButton*>())
      if (push->text().remove('&') == button) {
        // The click is queued, so it is delivered by the event loop after this hook has returned
        // and not from inside the hook.
        QMetaObject::invokeMethod(push, &QPushButton::click, Qt::QueuedConnection);
        return;
      }
    // Reached when no button carries the text. The failure is recorded, but nothing here closes
    // the dialog.
    ADD_FAILURE() << "no button " << button;
  });
}

// Close and create ------------------------------------------------------------------------------

TEST_F(DocumentStepPane, CloseAndCreateStepsHaveNoEditorAndStoreNoParameter)
{
  // Even with a real window to build in, these steps return no pane, in agreement with HasEditor.
  // Their stored element has no children at all, so they write no defaults either.
  for (const char* id : {"CloF", "CreF"}) {
    auto step = GeometryTest::NewStep(id);
    ASSERT_NE(step, nullptr) << id;
    EXPECT_FALSE(step->HasEditor()) << id;
    auto* window = new VelUI::VelUIWindow(0x1102, FourCC("test"), nullptr);
    StepKernel::acteditpartyp edit;
    EXPECT_EQ(step->CreateActivityPane(window->GetWindowPane(), &edit), nullptr) << id;
    delete window;
    auto stored = FrameworkTest::StoredStep(*step);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->getChildElementCount(), 0u) << id;
    EXPECT_EQ(FrameworkTest::StoredParameter(*stored, "PicF"), nullptr) << id;
  }
}

// Open ------------------------------------------------------------------------------------------

TEST_F(DocumentStepPane, OpenStepShowsItsSwitchesAndTheReplacementLabelNamesItsList)
{
  // Opened without a stored element, the step shows its defaults. The checks up to the first click
  // describe a new step and must come before any edit.
  Open("OpnF");
  EXPECT_FALSE(activity->IsActivityDirty());
  EXPECT_TRUE(Checked(Box("Map pictures")));
  for (const char* off : {"Ignore screening errors", "Apply the folder replacement first", "Load extra layer attributes",
                          "Make image names SMB compatible", "Color engine ink book"})
    EXPECT_FALSE(Checked(Box(off))) << off;
  // The label above each list carries the list's key for the public-parameter menu.
  const std::pair<const char*, const char*> headings[] = {
    {"Picture root folders", "PicF"}, {"Folder mapping", "Pmap"}, {"Folder replacement", "POpi"}};
  for (const auto& [title, key] : headings) {
    auto* heading = PaneWithText<Halix::PaneStaticText>(pane, title);
    ASSERT_NE(heading, nullptr) << title;
    ASSERT_NE(heading->mLink, nullptr);
    EXPECT_EQ(heading->mLink->mKey, FourCC(key)) << title;
  }
  // Without ink books from the server the combo box offers none and shows the stored name.
  auto combos = PanesOf<HalixComboBox>(pane);
  // An assertion and not an expectation, because the lines below index the first combo box.
  ASSERT_EQ(combos.size(), 1u);
  EXPECT_TRUE(Items(combos[0]).empty());
  // The current text does not have to be one of the items: the list is empty here and the stored
  // name is still shown.
  EXPECT_EQ(Current(combos[0]), "designer");
  Picture("OpnF-new");
  ExpectCommitChangesNothing();

  // A check box writes its parameter at once, without a commit. This one starts off and stores 1,
  // the next starts on and stores 0.
  Click(Box("Ignore screening errors"));
  EXPECT_TRUE(activity->IsActivityDirty());
  EXPECT_EQ(Stored("IScE"), "1");
  Click(Box("Map pictures"));
  EXPECT_EQ(Stored("MapP"), "0");
}

// The table maps internal to display names, so a stored "pms" shows as "Solid coated".
// "house-book" is not in the table and shows as it is. Neither name may change through a commit
// without an edit.
TEST_F(DocumentStepPane, OpenStepInkBookComboShowsDisplayNamesAndStoresInternalNames)
{
  gColorInkBooksDB = {{U("designer"), U("Designer book")}, {U("pms"), U("Solid coated")}};
  struct Case {
    const char* stored;
    const char* shown;
  };
  for (const Case& c : {Case{"pms", "Solid coated"}, Case{"house-book", "house-book"}}) {
    auto stored = StepWith("OpnF", {{"VxIB", c.stored}});
    Open("OpnF", stored.get());
    auto combos = PanesOf<HalixComboBox>(pane);
    ASSERT_EQ(combos.size(), 1u);
    EXPECT_EQ(Items(combos[0]), (std::vector<std::string>{"Designer book", "Solid coated"}));
    EXPECT_EQ(Current(combos[0]), c.shown) << c.stored;
    ExpectCommitChangesNothing();
    EXPECT_EQ(Stored("VxIB"), c.stored);

    // Picked from the list, the book is stored once the field is left or the step committed.
    Choose(combos[0], "Designer book");
    // The two cases take the two ways a picked book reaches the step. For "pms" the field gets the
    // focus and Return stores the book before any commit; for "house-book" the field is left alone
    // and the commit itself has to fetch the text.
    if (std::string(c.stored) == "pms") {
      ASSERT_TRUE(VelUI::QtTests::User::Click(WidgetOf(combos[0])));
      ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_Return));
      EXPECT_TRUE(activity->IsActivityDirty());
      EXPECT_EQ(Stored("VxIB"), "designer");
    } else {
      EXPECT_EQ(StoredValue(*Commit(), "VxIB"), "designer");
      EXPECT_TRUE(activity->IsActivityDirty());
    }
    Close();
  }
}

TEST_F(DocumentStepPane, OpenStepListsReachTheStepOnlyOnCommit)
{
  Open("OpnF");
  auto mappings = PanesOf<FolderMappingPane>(pane);
  auto replacements = PanesOf<FolderReplacementPane>(pane);
  auto roots = PanesOf<RootFoldersPane>(pane);
  ASSERT_EQ(mappings.size(), 1u);
  ASSERT_EQ(replacements.size(), 1u);
  ASSERT_EQ(roots.size(), 1u);

  // A row has to be added before its cells can be set: the button makes row 0, then column 0 takes
  // the client folder and column 1 the server folder.
  Click(mappings[0]->GetAddButton());
  mappings[0]->SetRowText(0, 0, U("/Volumes/Jobs"));
  mappings[0]->SetRowText(0, 1, U("smb://server/jobs"));
  Click(replacements[0]->GetAddButton());
  replacements[0]->SetRowText(0, 0, U("/OPI/low"));
  replacements[0]->SetRowText(0, 1, U("/OPI/high"));
  // The scripted browser answers the add button with this folder, so the row of the root list is
  // filled without typing. The answer must be in place before the click.
  FrameworkTest::BrowsedFolders() = {"smb://server/pictures"};
  Click(roots[0]->GetAddButton());
  ASSERT_EQ(roots[0]->GetRows().GetNumberOfItems(), 1);
  EXPECT_TRUE(activity->IsActivityDirty());
  Picture("OpnF-lists");

  auto* mapping = GeometryTest::FindProperty<PagoraProcessor::PictureFolderMappingList>(*activity, "Pmap");
  auto* replacement = GeometryTest::FindProperty<PagoraProcessor::PictureOPIFolderList>(*activity, "POpi");
  auto* root = GeometryTest::FindProperty<PagoraProcessor::PictureRootFolderList>(*activity, "PicF");
  ASSERT_NE(mapping, nullptr);
  ASSERT_NE(replacement, nullptr);
  ASSERT_NE(root, nullptr);
  // The step is already dirty although its three lists are still empty: the rows exist in the
  // panes alone until the commit below.
  EXPECT_TRUE(mapping->GetMappings().empty());
  EXPECT_TRUE(replacement->GetReplacements().empty());
  EXPECT_TRUE(root->GetFolders().empty());

  auto stored = Commit();
  using Mapping = PagoraProcessor::PictureFolderMappingList::FolderMapping;
  using Replacement = PagoraProcessor::PictureOPIFolderList::FolderReplacement;
  // The property pointers found before the commit are read again here, since the same activity is
  // still open. They are not used once the pane is closed.
  EXPECT_EQ(mapping->GetMappings(), (std::vector<Mapping>{{"/Volumes/Jobs", "smb://server/jobs"}}));
  EXPECT_EQ(replacement->GetReplacements(), (std::vector<Replacement>{{"/OPI/low", "/OPI/high"}}));
  ASSERT_EQ(root->GetFolders().size(), 1u);
  EXPECT_EQ(root->GetFolders()[0].GetURL().GetURLString(), "smb://server/pictures");

  // Shown again from the stored step, the three lists hold their rows.
  Close();
  Open("OpnF", stored.get());
  EXPECT_EQ(PanesOf<FolderMappingPane>(pane)[0]->GetRow(0), std::make_pair(U("/Volumes/Jobs"), U("smb://server/jobs")));
  EXPECT_EQ(PanesOf<FolderReplacementPane>(pane)[0]->GetRow(0), std::make_pair(U("/OPI/low"), U("/OPI/high")));
  EXPECT_EQ(PanesOf<RootFoldersPane>(pane)[0]->GetRows().GetNumberOfItems(), 1);
  ExpectCommitChangesNothing();
}

// A row removed with "−" goes from the step's list alone: the rows after it keep their stored
// items and are not written again. An edit of another row before the commit writes them all.
TEST_F(DocumentStepPane, OpenStepMappingRowRemovedTouchesThatRowAlone)
{
  Open("OpnF");
  // This pane belongs to the first opening, which only prepares the four stored rows. The cases
  // below look up their own pane after they reopen the step.
  FolderMappingPane* made = PanesOf<FolderMappingPane>(pane).at(0);
  for (int row = 0; row < 4; ++row) {
    Click(made->GetAddButton());
    made->SetRowText(row, 0, U(("/Volumes/Job " + std::to_string(row)).c_str()));
    made->SetRowText(row, 1, U(("smb://server/job " + std::to_string(row)).c_str()));
  }
  const std::unique_ptr<Xml::Element> stored = Commit();
  Close();

  struct Case {
    const char* what;
    int removed;
    int edited; // a row whose client folder is typed first, or -1
    const char* touched;
  };
  const Case cases[] = {
    {"the first row", 0, -1, "removed 0"},
    {"a middle row", 1, -1, "removed 1"},
    {"a middle row, another row edited", 1, 2, "whole"},
  };
  using Mapping = PagoraProcessor::FolderMapping;
  for (const Case& c : cases) {
    // Each case starts again from the same four stored rows, so a row removed in one case is
    // present in the next.
    Open("OpnF", stored.get());
    auto* list = GeometryTest::FindProperty<PagoraProcessor::PictureFolderMappingList>(*activity, "Pmap");
    ASSERT_NE(list, nullptr);
    // A copy, taken through the const accessor, so that the original rows and their item ids can
    // still be compared after the commit has changed the list.
    const std::vector<Mapping> read = std::as_const(*list).GetMappings();
    ASSERT_EQ(read.size(), 4u);
    // Discards whatever has been recorded up to here, so that the call after the commit reports
    // the changes of this case alone.
    list->TakeTouches();
    FolderMappingPane& mappings = *PanesOf<FolderMappingPane>(pane).at(0);
    if (c.edited >= 0)
      mappings.SetRowText(c.edited, 0, U("/Volumes/Edited"));
    // The row selected by a click into its first cell, then "−".
    const VelUI::VelUIPaneListViewFrame& frame = *mappings.GetListView()->GetFrame();
    // The frame's cache counts from the first row it shows, not from the first row of the list.
    // With first row 0, row 1 is cache entry 1; with first row 1 it would be entry 0.
    const int shown = c.removed - frame.GetFirstRow();
    // The sign is tested before the cast, because a negative index would turn into a huge unsigned
    // one. A row outside the cache has no cell to click.
    ASSERT_TRUE(shown >= 0 && static_cast<std::size_t>(shown) < frame.GetPaneCache().size()) << c.what;
    Click(dynamic_cast<VelUI::VelUIPaneStringView&>(*frame.GetPaneCache()[shown].at(0)).GetStaticText());
    Click(mappings.GetRemoveButton());
    ASSERT_EQ(mappings.GetNumberOfRows(), 3) << c.what;
    Commit();

    // The edit is applied before the removal because both indexes count the original four rows.
    // With row 1 removed and row 2 edited, the result is row 0, the edited row 2 and row 3;
    // erasing first would put the edit on row 3.
    std::vector<Mapping> expected = read;
    if (c.edited >= 0)
      expected[c.edited].clientFolder = "/Volumes/Edited";
    expected.erase(expected.begin() + c.removed);
    const std::vector<Mapping>& now = std::as_const(*list).GetMappings();
    EXPECT_EQ(now, expected) << c.what;
    // The item ids are compared separately, to show that the remaining rows keep their identity
    // and do not merely hold equal text. The loop stops at the shorter list, so a wrong count is
    // reported above without reading past the end.
    for (std::size_t i = 0; i < now.size() && i < expected.size(); ++i)
      EXPECT_EQ(now[i].itemId, expected[i].itemId) << c.what << ", row " << i;
    const StepKernel::ListProperty::Touches touches = list->TakeTouches();
    // Turns the record into one comparable text. Removed row 1 alone gives "removed 1", and a
    // written item would add " item " and its number. "whole" therefore also demands that no
    // single removals or items are reported beside it.
    std::string touched = touches.whole ? "whole" : "";
    for (int32_t row : touches.removed)
      touched += (touched.empty() ? "removed " : " ") + std::to_string(row);
    for (int32_t item : touches.items)
      touched += " item " + std::to_string(item);
    EXPECT_EQ(touched, c.touched) << c.what;
    Close();
  }
}

TEST_F(DocumentStepPane, OpenStepButtonsOpenTheFontAndColourDialogsAndCancelChangesNothing)
{
  Open("OpnF");
  std::vector<std::string> titles;
  // The hook has to be set before the clicks, since it is what answers the dialogs they open. The
  // collected titles then prove that both dialogs appeared, in this order.
  AnswerModals("Cancel", &titles);
  Click(Button("Font folders..."));
  Click(Button("Color management..."));
  EXPECT_EQ(titles, (std::vector<std::string>{"Font folders", "Color management"}));
  EXPECT_FALSE(activity->IsActivityDirty());
  ExpectCommitChangesNothing();
}

// Save ------------------------------------------------------------------------------------------

class SaveStepPane : public DocumentStepPane {
protected:
  // The accessors search the pane anew at each call, so they stay usable after the step is closed
  // and opened again.
  HalixPopup* Version() { return PanesOf<HalixPopup>(pane).at(0); }
  VelUI::VelUIPaneButton* FlattenOptions() { return Button("Flattening options..."); }
  // In tree order: output, flattened image, XMP, certified-PDF information.
  Halix::TemplateButton* Template(std::size_t index) { return PanesOf<Halix::TemplateButton>(pane).at(index); }
  Halix::IntegerEditEntry* Resolution() { return PanesOf<Halix::IntegerEditEntry>(pane).at(0); }
};

// The flattening button and the flattened image's template follow the chosen version together. The
// cases end with the current version, so the switch back to disabled is tested after both have
// been enabled.
TEST_F(SaveStepPane, OlderVersionsEnableTheFlatteningOptionsAndTheCurrentOneDisablesThem)
{
  Open("SavF");
  EXPECT_EQ(Items(Version()), (std::vector<std::string>{"Pagora 18.x - 8.x", "Pagora 7.5/7.0/6.5", "Pagora 6.0"}));
  EXPECT_EQ(Current(Version()), "Pagora 18.x - 8.x");
  EXPECT_FALSE(Enabled(FlattenOptions()));
  EXPECT_FALSE(Enabled(Template(1)));
  EXPECT_FALSE(activity->IsActivityDirty());
  Picture("SavF-new");
  ExpectCommitChangesNothing();

  struct Case {
    const char* item;
    const char* value;
    bool flattening;
  };
  for (const Case& c : {Case{"Pagora 7.5/7.0/6.5", "1", true}, Case{"Pagora 6.0", "2", true},
                        Case{"Pagora 18.x - 8.x", "0", false}}) {
    // Cleared before each choice, so that the flag checked next comes from this choice and not
    // from the one before.
    activity->SetActivityDirty(false);
    Choose(Version(), c.item);
    EXPECT_TRUE(activity->IsActivityDirty()) << c.item;
    EXPECT_EQ(Stored("SOld"), c.value) << c.item;
    EXPECT_EQ(Enabled(FlattenOptions()), c.flattening) << c.item;
    EXPECT_EQ(Enabled(Template(1)), c.flattening) << c.item;
  }
}

TEST_F(SaveStepPane, CheckBoxesEnableTheirFieldsWhichKeepTheirValues)
{
  Open("SavF");
  EXPECT_FALSE(Enabled(Resolution()));
  EXPECT_EQ(Shown(Resolution()), "72");
  EXPECT_FALSE(Enabled(Template(2)));
  EXPECT_FALSE(Enabled(Template(3)));
  EXPECT_TRUE(Checked(Box("Save hidden layers")));

  Click(Box("With preview"));
  ASSERT_TRUE(Enabled(Resolution()));
  // 9 is refused and the stored 72 stays, while 10 is accepted. Switching the preview off
  // afterwards disables the field but leaves the 10 in it.
  Type(Resolution(), "9");
  EXPECT_EQ(Stored("Reso"), "72");
  Type(Resolution(), "10");
  EXPECT_EQ(Stored("Reso"), "10");
  Click(Box("With preview"));
  EXPECT_FALSE(Enabled(Resolution()));
  EXPECT_EQ(Shown(Resolution()), "10");
  EXPECT_EQ(Stored("SRGB"), "0");

  Click(Box("Save information in XMP"));
  EXPECT_TRUE(Enabled(Template(2)));
  Click(Box("Save certified PDF information in XML"));
  EXPECT_TRUE(Enabled(Template(3)));
  Click(Box("Include certified PDF information"));
  Picture("SavF-options");
  auto stored = Commit();
  EXPECT_EQ(StoredValue(*stored, "SXmp"), "1");
  EXPECT_EQ(StoredValue(*stored, "SvXm"), "1");
  EXPECT_EQ(StoredValue(*stored, "SvSs"), "1");
  EXPECT_EQ(StoredValue(*stored, "SvPr"), "1"); // no widget: kept
  EXPECT_EQ(StoredValue(*stored, "SpAA"), "0");
}

TEST_F(SaveStepPane, FlatteningOptionsOpenAsASheetOfThePane)
{
  // The stored older version makes the flattening button available from the start, so the step
  // stays clean and the last check can show that Cancel changed nothing.
  auto stored = StepWith("SavF", {{"SOld", "1"}});
  Open("SavF", stored.get());
  ASSERT_TRUE(Enabled(FlattenOptions()));
  Click(FlattenOptions());
  QWidget* sheet = nullptr;
  // The sheet is modal to its window, and the click returns while it is still open. It is
  // therefore looked up among the visible top-level widgets instead of being answered by the modal
  // hook.
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->isVisible() && top->windowModality() == Qt::WindowModal)
      sheet = top;
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->windowTitle().remove("[*]").toStdString(), "Flattening options");
  QPushButton* cancel = nullptr;
  for (QPushButton* push : sheet->findChildren<QPushButton*>())
    if (push->text().remove('&') == "Cancel")
      cancel = push;
  ASSERT_NE(cancel, nullptr);
  // Closing may delete the sheet, and a guarded pointer then turns null instead of dangling.
  // Deleted and hidden both count as closed.
  QPointer<QWidget> closed(sheet);
  cancel->click();
  VelUI::QtTests::WaitUntil([&closed] { return closed.isNull() || !closed->isVisible(); });
  ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
  EXPECT_TRUE(closed.isNull() || !closed->isVisible());
  EXPECT_FALSE(activity->IsActivityDirty());
}

// A step saved for an older family by an editor whose list has the Japanese item stores a value
// that this editor's list may lack: it is shown and kept until the user picks another version.
TEST_F(SaveStepPane, AStoredVersionThisListLacksIsKeptUntilAnotherIsChosen)
{
  // Declared outside the block because the stored step has to outlive the Japanese environment in
  // which it is made.
  std::unique_ptr<Xml::Element> japanese;
  {
    ScopedEnvironment all("LC_ALL", "ja_JP.UTF-8");
    ScopedEnvironment languages("LANGUAGE", "");
    Open("SavF");
    // With the Japanese item the list has four entries, and the same text "Pagora 6.0" stores 3,
    // where the shorter list stores 2.
    EXPECT_EQ(Items(Version()).size(), 4u);
    Choose(Version(), "Pagora 6.0");
    japanese = Commit();
    EXPECT_EQ(StoredValue(*japanese, "SOld"), "3");
    Close();
  }
  ScopedEnvironment all("LC_ALL", "C");
  Open("SavF", japanese.get());
  // The unknown value is added as a fourth item. Its number in brackets keeps it apart from this
  // list's own "Pagora 6.0", which stands for 2.
  EXPECT_EQ(Items(Version()),
            (std::vector<std::string>{"Pagora 18.x - 8.x", "Pagora 7.5/7.0/6.5", "Pagora 6.0", "Pagora 6.0 (3)"}));
  EXPECT_EQ(Current(Version()), "Pagora 6.0 (3)");
  EXPECT_TRUE(Enabled(FlattenOptions()));
  Picture("SavF-kept-version");
  ExpectCommitChangesNothing();

  // Another edit rewrites the step: the version stays.
  Click(Box("Save hidden layers"));
  ASSERT_TRUE(activity->IsActivityDirty());
  EXPECT_EQ(StoredValue(*Commit(), "SOld"), "3");

  Choose(Version(), "Pagora 18.x - 8.x");
  EXPECT_EQ(StoredValue(*Commit(), "SOld"), "0");
  EXPECT_FALSE(Enabled(FlattenOptions()));

  // A value stored without its description shows as its number.
  Close();
  // This step holds the value 7 with no description to show, so the popup falls back to the
  // number, and an edit elsewhere must still write 7.
  auto bare = StepWith("SavF", {{"SOld", "7"}});
  Open("SavF", bare.get());
  EXPECT_EQ(Current(Version()), "7");
  Click(Box("Save hidden layers"));
  EXPECT_EQ(StoredValue(*Commit(), "SOld"), "7");
}

// Insert ----------------------------------------------------------------------------------------

class InsertStepPane : public DocumentStepPane {
protected:
  // In tree order: align on insert, use box, align on place.
  BoxPopupMenu* BoxPopup(std::size_t index) { return PanesOf<BoxPopupMenu>(pane).at(index); }
  Halix::IntegerEditEntry* Page() { return PanesOf<Halix::IntegerEditEntry>(pane).at(0); }
  // The options that apply while the file is inserted. PlaceOptions is the opposite group, and
  // ExpectPlacing demands that one group is enabled exactly when the other is disabled.
  std::vector<VelUI::VelUIPane*> InsertOptions()
  {
    return {Box("Overwrite separations"), Box("Merge layers with the same name"), Box("Ignore screening errors"),
            BoxPopup(0)};
  }
  std::vector<VelUI::VelUIPane*> PlaceOptions()
  {
    return {BoxPopup(1), BoxPopup(2), Box("Place documents in a single separation"), Box("Recognize TIFF channels"),
            Page()};
  }
  void ExpectPlacing(bool place)
  {
    for (VelUI::VelUIPane* option : InsertOptions())
      EXPECT_EQ(Enabled(option), !place) << VelSys::UTF8FromUni16String(option->GetText());
    for (VelUI::VelUIPane* option : PlaceOptions())
      EXPECT_EQ(Enabled(option), place) << VelSys::UTF8FromUni16String(option->GetText());
    // Never disabled.
    EXPECT_TRUE(Enabled(Box("Use the linked-data parameters of the inserted file")));
    EXPECT_TRUE(Enabled(PanesOf<HalixRemoteEditPath>(pane).at(0)));
  }
};

TEST_F(InsertStepPane, PlacingAsAPictureSwapsWhichOptionsAreEnabled)
{
  Open("InsF");
  EXPECT_FALSE(activity->IsActivityDirty());
  ExpectPlacing(false);
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_EQ(Current(BoxPopup(i)), "Media box");
  EXPECT_EQ(Items(BoxPopup(0)), (std::vector<std::string>{"Media box", "Crop box", "Bleed box", "Trim box", "Art box"}));
  EXPECT_TRUE(Checked(Box("Recognize TIFF channels")));
  EXPECT_EQ(Shown(Page()), "1");
  Picture("InsF-insert");
  ExpectCommitChangesNothing();

  // Clicked before the switch to placing, because this box is disabled afterwards. Its stored 1
  // must survive that.
  Click(Box("Merge layers with the same name"));
  Click(Box("Place as picture using"));
  ExpectPlacing(true);
  EXPECT_EQ(Stored("Plac"), "1");
  EXPECT_EQ(Stored("Merg"), "1"); // kept while disabled
  Picture("InsF-place");
  Click(Box("Place as picture using"));
  ExpectPlacing(false);
  EXPECT_EQ(Stored("Plac"), "0");

  // A stored step that places opens with the place options.
  Close();
  auto placing = StepWith("InsF", {{"Plac", "1"}});
  Open("InsF", placing.get());
  ExpectPlacing(true);
}

// The stored number is not the position in the popup: counted from 0, trim box is item 3 and
// stores 4, while art box is item 4 and stores 3. Bleed box has 2 for both.
TEST_F(InsertStepPane, BoxPopupsStoreTrimBoxAsFourAndArtBoxAsThree)
{
  auto stored = StepWith("InsF", {{"Plac", "1"}});
  Open("InsF", stored.get());
  struct Case {
    std::size_t popup;
    const char* key;
    const char* item;
    const char* value;
  };
  // The first place popup is set twice, so the reopened step must show the later choice, the bleed
  // box.
  const Case cases[] = {{1, "CBox", "Trim box", "4"}, {2, "ABox", "Art box", "3"}, {1, "CBox", "Bleed box", "2"}};
  for (const Case& c : cases) {
    Choose(BoxPopup(c.popup), c.item);
    EXPECT_EQ(Stored(c.key), c.value) << c.key << " " << c.item;
  }
  // Leaving the place mode enables the popup for inserting. The two place popups become disabled,
  // and the reopened step shows that their values were still committed.
  Click(Box("Place as picture using"));
  Choose(BoxPopup(0), "Trim box");
  EXPECT_EQ(Stored("ABxI"), "4");

  // Shown again, each popup shows the box it stores.
  auto committed = Commit();
  Close();
  Open("InsF", committed.get());
  EXPECT_EQ(Current(BoxPopup(0)), "Trim box");
  EXPECT_EQ(Current(BoxPopup(1)), "Bleed box");
  EXPECT_EQ(Current(BoxPopup(2)), "Art box");
}

TEST_F(InsertStepPane, PageStartsAtOne)
{
  auto stored = StepWith("InsF", {{"Plac", "1"}});
  Open("InsF", stored.get());
  // A refused number leaves the last accepted one: 0 keeps the initial 1, and -3 keeps the 12
  // typed before it. The final 1 shows that the lower limit itself is accepted.
  Type(Page(), "0");
  EXPECT_EQ(Stored("IPag"), "1");
  Type(Page(), "12");
  EXPECT_EQ(Stored("IPag"), "12");
  Type(Page(), "-3");
  EXPECT_EQ(Stored("IPag"), "12");
  Type(Page(), "1");
  EXPECT_EQ(Stored("IPag"), "1");
}

// Picture list ----------------------------------------------------------------------------------

TEST_F(DocumentStepPane, PictureListUsesTheTrimBoxAndKeepsItsListsUntilCommit)
{
  Open("PLst");
  auto boxes = PanesOf<BoxPopupMenu>(pane);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(Current(boxes[0]), "Trim box");
  EXPECT_FALSE(Checked(Box("Place documents in a single separation")));
  // The default trim box, stored as 4, has to survive a commit without edits, so this runs before
  // the first change.
  ExpectCommitChangesNothing();
  EXPECT_EQ(Stored("LBox"), "4");

  // The two lists share the spare height.
  auto roots = PanesOf<RootFoldersPane>(pane);
  auto mappings = PanesOf<FolderMappingPane>(pane);
  ASSERT_EQ(roots.size(), 1u);
  ASSERT_EQ(mappings.size(), 1u);
  // One pixel of difference is allowed, as an odd spare height cannot be split evenly. The minimum
  // below rules out two lists that are equal but squeezed.
  EXPECT_NEAR(WidgetOf(roots[0])->height(), WidgetOf(mappings[0])->height(), 1);
  EXPECT_GT(WidgetOf(roots[0])->height(), 150);
  Picture("PLst-new");

  Choose(boxes[0], "Art box");
  EXPECT_EQ(Stored("LBox"), "3");
  Click(Box("Place documents in a single separation"));
  EXPECT_EQ(Stored("PGsi"), "1");

  Click(mappings[0]->GetAddButton());
  // The server folder is left empty on purpose of this check: a row with just its client folder is
  // committed as well.
  mappings[0]->SetRowText(0, 0, U("/Volumes/Art"));
  FrameworkTest::BrowsedFolders() = {"smb://server/art"};
  Click(roots[0]->GetAddButton());
  auto* mapping = GeometryTest::FindProperty<PagoraProcessor::PictureFolderMappingList>(*activity, "Pmap");
  auto* root = GeometryTest::FindProperty<PagoraProcessor::PictureRootFolderList>(*activity, "PicF");
  ASSERT_NE(mapping, nullptr);
  ASSERT_NE(root, nullptr);
  // As in the open step, the rows stay in the panes until the commit, unlike the box and the check
  // box above, which were stored at once.
  EXPECT_TRUE(mapping->GetMappings().empty());
  EXPECT_TRUE(root->GetFolders().empty());
  Commit();
  ASSERT_EQ(mapping->GetMappings().size(), 1u);
  EXPECT_EQ(mapping->GetMappings()[0].clientFolder, "/Volumes/Art");
  ASSERT_EQ(root->GetFolders().size(), 1u);
  EXPECT_EQ(root->GetFolders()[0].GetURL().GetURLString(), "smb://server/art");
}

} // namespace
