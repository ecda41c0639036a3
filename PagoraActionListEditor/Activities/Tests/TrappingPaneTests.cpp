// The classic trapping pane ('Trap') and its trapping pairs and separations windows, driven
// through the Qt layer. The two windows are application-modal: the tests answer them from the
// modal hook, as an operator would while they are up.
#include "ActivityPaneTestSupport.h"

#include "Activities/TrappingActivity.h"
#include "Activities/TrappingPairsWindow.h"
#include "Activities/TrappingSeparationsWindow.h"
#include "Framework/Tests/FrameworkTestSupport.h"
#include "PanelKitLib/DynamicListPane.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/HalixPopup.h"
#include "PanelKitLib/NumericEditEntries.h"
#include "PanelKitLib/PaneListView.h"
#include "PanelKitLib/TemplateButton.h"
#include "PanelKitLib/UnitEdits.h"
#include "TrappingTestSupport.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Tests/TemporaryFolder.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIPaneEditEntry.h"
#include "VelUI/Controls/VelUIPaneTabs.h"
#include "VelUI/Models/VelUIListModel.h"
#include "VelUI/Models/VelUIListSelection.h"
#include "VelUI/Qt/VelUIQtSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <utility>

namespace {

using namespace ActivityPaneTest;
using namespace TrappingPairs;
using PagoraProcessor::TrappingActivity;
using VelSys::FourCC;

// The cast to a reference throws when the activity is of another kind, so a test stops here and
// does not work on a wrong object.
TrappingActivity& Trapping(StepKernel::Activity& activity)
{
  return dynamic_cast<TrappingActivity&>(activity);
}

// Finds the controls of the trapping pane by title or by position and reaches the values of the
// open step. The helpers work on the pane and the activity that Open() sets up, so a test has to
// call it first.
class TrappingPane : public PaneHost {
protected:
  HalixCheckBox* Box(const char* title) { return PaneWithText<HalixCheckBox>(pane, title); }
  // The popups of the pane in tree order: version, insert traps, colour and black centre error,
  // corners, gradation mode, image mode.
  HalixPopup* PopupAt(int index) { return PanesOf<HalixPopup>(pane).at(static_cast<std::size_t>(index)); }
  static bool Enabled(const VelUI::VelUIPane* pane) { return pane->IsEnabled(); }
  // A reference to the step's live values. Writing through it changes the step without passing
  // through a control, so no rule of the pane is applied.
  TrappingActivity::TrapParameters& Values() { return Trapping(*activity).GetTrapParameters(); }
};

TEST_F(TrappingPane, NewStepShowsTheFourStageRule)
{
  Open("Trap", nullptr, 720, 640);
  // Showing a new step must not mark it as changed.
  EXPECT_FALSE(activity->IsActivityDirty());
  Picture("Trap-new");
  // The state a box must show. Where it is not enabled, the version dictates the value and the box
  // only displays it.
  struct Case {
    const char* box;
    bool checked;
    bool enabled;
  };
  for (const Case& c : {Case{"Clip traps", true, false}, Case{"Split gradations", false, false},
                        Case{"Trap images", true, false}, Case{"All separations", true, false},
                        Case{"Image to image", true, true},
                        Case{"Add white frame", false, false}, Case{"Handle as one", false, true},
                        Case{"Detect small gaps", false, true}, Case{"Vectorize opacity masks", true, true}}) {
    SCOPED_TRACE(c.box);
    HalixCheckBox* box = Box(c.box);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->IsSelected(), c.checked);
    EXPECT_EQ(Enabled(box), c.enabled);
  }
  EXPECT_FALSE(Enabled(PopupAt(4))) << "corners";
  // The popup is disabled but still has to show the value in force, so the selected position is
  // checked as well.
  EXPECT_EQ(PopupAt(4)->GetSelectedItem(), 1) << "rounded, as the version forces";
  EXPECT_FALSE(Enabled(PanesOf<Halix::DoubleEditEntry>(pane).at(0))) << "miter: corners are not mitered";
  EXPECT_FALSE(Enabled(PopupAt(5))) << "gradation mode";
  EXPECT_TRUE(Enabled(PopupAt(6))) << "image mode";
  EXPECT_TRUE(Enabled(PopupAt(1))) << "insert traps";
  EXPECT_FALSE(Enabled(PaneWithText<VelUI::VelUIPaneButton>(pane, "..."))) << "blended";
  auto tabs = PanesOf<VelUI::VelUIPaneTabs>(pane);
  ASSERT_EQ(tabs.size(), 1u);
  tabs[0]->SetActiveTab(1);
  // Switching the tab leaves posted events behind; they are delivered first so that the picture
  // shows the new tab.
  ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
  Picture("Trap-direction");
  tabs[0]->SetActiveTab(2);
  ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
  Picture("Trap-specials");
}

// Compares values, boxes and the stored step after a change of version. Commercial frees what
// 4Stage dictates, and in turn dictates the image to image value itself.
TEST_F(TrappingPane, CommercialFreesTheRuledValuesAndForcesImageToImageOff)
{
  Open("Trap");
  Choose(PopupAt(0), "Commercial");
  EXPECT_EQ(Values().TrapperVersionValue, TrappingActivity::kCommercial);
  // The value behind the box is checked as well as the box, since the pane has to change both.
  EXPECT_EQ(Values().TrapCTToCT, 0) << "image to image off";
  EXPECT_EQ(Values().TrapCTMode, 1) << "always toward image";
  EXPECT_FALSE(Box("Image to image")->IsSelected());
  EXPECT_FALSE(Enabled(Box("Image to image")));
  EXPECT_TRUE(Enabled(Box("Clip traps")));
  EXPECT_TRUE(Enabled(Box("Add white frame")));
  EXPECT_FALSE(Enabled(Box("Handle as one")));
  EXPECT_FALSE(Enabled(Box("Vectorize opacity masks")));
  EXPECT_FALSE(Enabled(PopupAt(1)));
  EXPECT_TRUE(activity->IsActivityDirty());
  // The forced values are also stored, not just shown: TCtC holds image to image and TCTm the
  // image mode.
  auto stored = Commit();
  EXPECT_EQ(StoredValue(*stored, "TCtC"), "0");
  EXPECT_EQ(StoredValue(*stored, "TCTm"), "1");

  // Back to 4Stage gives image to image back.
  Choose(PopupAt(0), "4Stage");
  // The value that Commercial forced to 0 does not stay behind when the version changes back.
  EXPECT_EQ(Values().TrapCTToCT, 1);
}

TEST_F(TrappingPane, CornersSquareIsStoredAsThreeAndOnlyMiteredEnablesTheMiter)
{
  Open("Trap");
  // The new step's version locks the corners popup, so another version is chosen first.
  Choose(PopupAt(0), "Packaging");
  auto* miter = PanesOf<Halix::DoubleEditEntry>(pane).at(0);
  Choose(PopupAt(4), "Square");
  // What is stored is a code and not the position in the popup: Square is 3 and Mitered is 0.
  EXPECT_EQ(Values().Corners, 3);
  EXPECT_FALSE(Enabled(miter));
  Choose(PopupAt(4), "Mitered");
  EXPECT_EQ(Values().Corners, 0);
  EXPECT_TRUE(Enabled(miter));
  // Typing changes the field alone. The step keeps 4.0 until Commit() takes over 2.5, so code that
  // reads the value earlier gets the old one.
  Type(miter, "2.5");
  EXPECT_FLOAT_EQ(Values().MitreRatio, 4.0f) << "only the commit writes the miter";
  Commit();
  EXPECT_FLOAT_EQ(Values().MitreRatio, 2.5f);

  // Chosen under Packaging, the setting outlives the change to 4Stage, where the "..." button is
  // then available for Opaque and not for Blended.
  Choose(PopupAt(1), "Opaque");
  Choose(PopupAt(0), "4Stage");
  EXPECT_TRUE(Enabled(PaneWithText<VelUI::VelUIPaneButton>(pane, "...")));
  Choose(PopupAt(1), "Blended");
  EXPECT_FALSE(Enabled(PaneWithText<VelUI::VelUIPaneButton>(pane, "...")));
}

TEST_F(TrappingPane, IntoColourCopiesTheDistanceAndTheCentreError)
{
  Open("Trap");
  Choose(PopupAt(0), "Packaging");
  // Popup 2 is the colour centre error. Choosing there sets the black one too.
  Choose(PopupAt(2), "4 %");
  EXPECT_EQ(Values().BlackCenterError, Values().ColorCenterError);
  auto fields = PanesOf<UnitDistanceEdit>(pane);
  ASSERT_EQ(fields.size(), 3u);
  // The first distance field is the one into colour. A value typed there is copied to the
  // distances into black and into images.
  Type(fields[0], "0.5mm");
  EXPECT_EQ(Values().DistanceIntoBlack, Values().DistanceIntoColor);
  EXPECT_EQ(Values().DistanceIntoCT, Values().DistanceIntoColor);
  EXPECT_NE(Values().DistanceIntoColor, 47);
  EXPECT_FALSE(Enabled(PopupAt(3))) << "equal distances share the colour centre error";
}

TEST_F(TrappingPane, ShowingAStoredStepChangesNoneOfItsValues)
{
  // A step whose values do not follow its version's rule and lie outside the controls' ranges.
  Open("Trap");
  // Set directly in the step, because the controls would not let these values through.
  Values().SplitGradation = 1;
  Values().Intensity = 130;
  Values().MitreRatio = 6.0f;
  Values().ColorCenterError = 9;
  // The stored form is taken before the pane closes and serves as both the input of the second
  // opening and the expected result.
  auto stored = FrameworkTest::StoredStep(*activity);
  Close();
  Open("Trap", stored.get());
  // Nothing is touched between opening and commit, so a difference can only come from the pane
  // correcting values while it shows them.
  auto again = Commit();
  for (const char* key : {"Sgra", "TrIn", "TMat", "TCCe", "TBCe", "Corn", "TrCT", "TCtC"})
    EXPECT_EQ(StoredValue(*again, key), StoredValue(*stored, key)) << key;
}

// The pairs window over a step's pairs, answered from the modal hook by `drive`, which ends by
// pressing OK.
void RunPairsWindow(TrappingActivity::TrappingPairListProperty& pairs,
                    const std::function<void(Halix::TrappingPairsWindow&)>& drive)
{
  // The window works on the list property it is given, so the changes are in `pairs` once OK has
  // been pressed.
  auto* window = new Halix::TrappingPairsWindow(pairs);
  // The hook can be called more than once and for other modal windows. The flag makes `drive` run
  // once, and afterwards proves that it ran at all.
  bool driven = false;
  VelUI::SetModalHook([&](QWidget* modal) {
    // "[*]" is the place Qt keeps in a title for the modified mark. It is removed before
    // comparing, and the title then tells this window from others.
    if (driven || !modal || modal->window()->windowTitle().remove("[*]") != "Trapping Pairs")
      return;
    // Set before `drive` runs, because `drive` may open further modal windows that lead back here.
    driven = true;
    drive(*window);
    // Pressing OK ends the modal loop; without it OpenModal() below would not return.
    window->GetYesButton()->DoHitAction(VelUI::VelUIPane::HitActionParameters());
  });
  window->OpenModal();
  // The hook refers to local variables of this function, so it must not outlive the call.
  VelUI::SetModalHook(nullptr);
  EXPECT_TRUE(driven);
}

// The same over pairs that are those of a step while the window is up.
void RunPairsWindow(TrappingPairList& list, const std::function<void(Halix::TrappingPairsWindow&)>& drive)
{
  // Copies the list into a property for the window and back afterwards, for tests that only care
  // about the resulting pairs.
  TrappingActivity::TrappingPairListProperty pairs;
  pairs.GetPairs() = list;
  RunPairsWindow(pairs, drive);
  // as_const picks the read-only accessor of the property, since the result is only copied out.
  list = std::as_const(pairs).GetPairs();
}

// Supplies a list of two equal pairs and a way to press a button without a mouse. Because the
// pairs are equal, tests tell them apart by index, by stored item id, or by what was changed in
// them.
class TrappingPairsWindowTest : public VelUI::QtTests::QtFixture {
protected:
  static TrappingPairList TwoPairs()
  {
    TrappingPair pair;
    pair.addSeparation(PGCMYKColor(100.0, 0.0, 0.0, 0.0), "Cyan", PGColorRange(0.0, 50.0), cDontCareRange, 12800);
    pair.addSeparation(PGCMYKColor(0.0, 0.0, 0.0, 100.0), "Black", cDontCareRange, cDontCareRange, kMixDontCare);
    TrappingPairList list;
    list.addEntry(pair);
    list.addEntry(pair);
    return list;
  }
  // Triggers the button's action directly, so the window need not be laid out or have the focus.
  static void Press(VelUI::VelUIPane* button) { button->DoHitAction(VelUI::VelUIPane::HitActionParameters()); }
};

TEST_F(TrappingPairsWindowTest, AddAndRemovePairs)
{
  TrappingPairList list = TwoPairs();
  // The stored items the pairs and their separations were read as: a pair removed takes its own,
  // the one added from the first pair is new, separations and all.
  for (unsigned long i = 0; i < 2; ++i) {
    // The pairs get the ids 71 and 72; the separations get 81 and 82 in the first and 83 and 84 in
    // the second. After the edit the ids tell which objects survived.
    list.at(i).setItemId(71 + i);
    list.at(i).getPair().setItemIdAt(0, 81 + 2 * i);
    list.at(i).getPair().setItemIdAt(1, 82 + 2 * i);
  }
  TrappingActivity::TrappingPairListProperty pairs;
  pairs.GetPairs() = list;
  // Filling the property counts as a change of the whole list. Taking that note here clears it, so
  // the check after the window sees only what the window did.
  ASSERT_EQ(FrameworkTest::TakeTouchesText(pairs), "whole");
  RunPairsWindow(pairs, [](Halix::TrappingPairsWindow& window) {
    Halix::DynamicListPane* pane = window.GetListPane();
    EXPECT_EQ(pane->GetListModel()->GetNumberOfItems(), 2);
    // The new pair is built from the first one, so it has to be added before that one is removed.
    Press(pane->GetAddButton());
    EXPECT_EQ(pane->GetListModel()->GetNumberOfItems(), 3);
    // Cleared first so that row 0 is the only selected row and the only one removed, whatever
    // adding a row selected.
    pane->GetListView()->GetSelection()->Clear();
    pane->GetListView()->GetSelection()->SetSelected(0, true);
    Press(pane->GetRemoveButton());
    EXPECT_EQ(pane->GetListModel()->GetNumberOfItems(), 2);
  });
  EXPECT_EQ(FrameworkTest::TakeTouchesText(pairs), "whole") << "the pairs' rows changed";
  list = std::as_const(pairs).GetPairs();
  ASSERT_EQ(list.size(), 2u);
  // The pair with id 71 is gone. The second one moved up and kept its own id and those of its
  // separations, 84 being its last.
  EXPECT_EQ(list.at(0).getItemId(), 72u);
  EXPECT_EQ(list.at(0).getPair().getSeparations()[1].getItemId(), 84u);
  // 0 marks an entry that no stored item belongs to; the ids of the copied pair must not be
  // carried over.
  EXPECT_EQ(list.at(1).getItemId(), 0u);
  // The added pair has the first pair's separations, all don't care.
  const auto& added = list.at(1).getPair().getSeparations();
  ASSERT_EQ(added.size(), 2u);
  EXPECT_EQ(added[0].getItemId(), 0u);
  EXPECT_EQ(added[1].getItemId(), 0u);
  EXPECT_TRUE(added[0].isDontCare());
  EXPECT_EQ(added[0].getMix(), kMixDontCare);
}

// Keys travel the command chain as in the running program: the application passes them to its
// document and window parts, and on to the active window, even while it is in modal mode.
class TrappingPairsWindowInChain : public TrappingPairsWindowTest {
protected:
  // RunPre() comes after the base set-up, because it needs the application that the fixture
  // provides.
  void SetUp() override
  {
    TrappingPairsWindowTest::SetUp();
    application->RunPre();
  }
  // Undone in the opposite order: RunPost() while the fixture is still standing.
  void TearDown() override
  {
    application->RunPost();
    TrappingPairsWindowTest::TearDown();
  }
};

// The list's own keys reach it while the application-modal window is up: the arrows and End move
// the selection, Ctrl+= adds a pair and Ctrl+Backspace removes the selected one.
TEST_F(TrappingPairsWindowInChain, TheListTakesItsKeysInTheModalWindow)
{
  namespace User = VelUI::QtTests::User;
  TrappingPairList list = TwoPairs();
  // The steps build on each other, each relying on the selection and the row count the one before
  // it left.
  RunPairsWindow(list, [](Halix::TrappingPairsWindow& window) {
    Halix::PaneListView* view = window.GetListPane()->GetListView();
    const VelUI::VelUIListSelection* selection = view->GetSelection();
    QWidget* frame = WidgetOf(view->GetFrame());
    const int height = view->GetRowHeight();
    // Half a row height down lies in the first row. The click gives the list the focus, which the
    // keys below depend on.
    ASSERT_TRUE(User::Click(frame, QPoint(frame->width() - 6, height / 2)));
    ASSERT_TRUE(User::IsFocusIn(frame));
    ASSERT_TRUE(selection->IsSelected(0));
    ASSERT_TRUE(User::Press(Qt::Key_Down));
    EXPECT_TRUE(selection->IsSelected(1)) << "Down moves the selection";
    ASSERT_TRUE(User::Press(Qt::Key_Equal, Qt::ControlModifier));
    // Two rows become three, so Home and End below have the rows 0 and 2 to reach.
    EXPECT_EQ(window.GetListPane()->GetListModel()->GetNumberOfItems(), 3) << "Ctrl+= adds a pair";
    ASSERT_TRUE(User::Press(Qt::Key_Home));
    EXPECT_TRUE(selection->IsSelected(0)) << "Home moves the selection";
    ASSERT_TRUE(User::Press(Qt::Key_End));
    EXPECT_TRUE(selection->IsSelected(2)) << "End moves the selection";
    // Works on the selected row, which End has just moved to the added pair; the two original ones
    // remain.
    ASSERT_TRUE(User::Press(Qt::Key_Backspace, Qt::ControlModifier));
    EXPECT_EQ(window.GetListPane()->GetListModel()->GetNumberOfItems(), 2) << "Ctrl+Backspace removes the pair";
  });
  EXPECT_EQ(list.size(), 2u);
}

TEST_F(TrappingPairsWindowTest, AFailedLoadLeavesTheListAsItWas)
{
  VelSysTesting::TemporaryFolder folder;
  // Two different refusals: one file has the wrong root, the other the right structure with a mix
  // that is no number.
  VelSysTesting::WriteBytes(folder / "rules.xml", "<TrapRules/>");
  VelSysTesting::WriteBytes(folder / "bad-mix.xml",
                            "<TrapDefinitions><D><S><Name>Cyan</Name><Mix>lots</Mix></S></D></TrapDefinitions>");
  for (const char* file : {"rules.xml", "bad-mix.xml"}) {
    SCOPED_TRACE(file);
    TrappingTest::Reports reports;
    TrappingPairList list = TwoPairs();
    RunPairsWindow(list, [&](Halix::TrappingPairsWindow& window) {
      // Replaces the hook that opened the pairs window. From here on it answers the file dialog
      // that the button brings up.
      VelUI::SetModalHook([&](QWidget* modal) {
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
          dialog->selectFile(QString::fromStdString(folder / file));
          // accept() is protected in QFileDialog but public in QDialog. The call goes through the
          // base class and still reaches the file dialog's own version, as the function is
          // virtual.
          static_cast<QDialog*>(dialog)->accept();
        }
      });
      // Returns once the hook has accepted the dialog, so the rows can be checked on the next
      // line.
      Press(window.GetLoadButton());
      EXPECT_EQ(window.GetListPane()->GetListModel()->GetNumberOfItems(), 2) << "the rows stay";
    });
    // OK was pressed after the failed load, so the list written back must equal the original.
    EXPECT_EQ(list, TwoPairs());
    EXPECT_EQ(reports.user.size(), 1u) << "the operator is told";
  }
}

TEST_F(TrappingPairsWindowTest, SavedPairsLoadBackWithTheirExclusion)
{
  VelSysTesting::TemporaryFolder folder;
  TrappingPairList list = TwoPairs();
  list.at(0).getPair();
  TrappingPair excluded;
  // An excluded mix is the value at risk here: read back as a plain percentage it would turn into
  // full tint.
  excluded.addSeparation(PGCMYKColor(), "Varnish", cDontCareRange, cDontCareRange, kMixExclude);
  list.addEntry(excluded);
  // Kept for comparison, because the window writes its result back into `list`.
  const TrappingPairList before = list;
  RunPairsWindow(list, [&](Halix::TrappingPairsWindow& window) {
    // Serves both buttons: the save dialog and the merge dialog are given the same path.
    VelUI::SetModalHook([&](QWidget* modal) {
      if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
        dialog->selectFile(QString::fromStdString(folder / "pairs.xml"));
        static_cast<QDialog*>(dialog)->accept();
      }
    });
    // The order matters, since the merge reads the file this press writes. Merging appends, so
    // three pairs become six.
    Press(window.GetSaveButton());
    Press(window.GetMergeButton());
    EXPECT_EQ(window.GetListPane()->GetListModel()->GetNumberOfItems(), 6);
  });
  ASSERT_EQ(list.size(), 6u);
  // The merged pairs are at 3, 4 and 5; the last is the excluded one, which was at 2.
  EXPECT_EQ(list.at(5).getPair(), before.at(2).getPair());
  EXPECT_EQ(list.at(5).getPair().getMixColor(), cExcludeColor);
}

// A picture of a window that is up, in the folder VEL_TEST_PICTURES names (if any).
void PictureOf(QWidget* window, const char* name)
{
  // Without the variable, or with an empty one, no picture is made. No test result depends on it.
  const char* folder = std::getenv("VEL_TEST_PICTURES");
  if (folder != nullptr && *folder != '\0')
    window->grab().save(QString::fromUtf8(folder) + "/" + name + ".png");
}

// The edit fields of a window, top to bottom and left to right, as the operator sees them.
std::vector<QLineEdit*> FieldsInReadingOrder(QWidget* window)
{
  std::vector<QLineEdit*> fields;
  // Hidden edit fields are left out, since they would shift the positions by which the tests pick
  // a cell.
  for (QLineEdit* field : window->findChildren<QLineEdit*>())
    if (field->isVisible())
      fields.push_back(field);
  // The fields may have different parents, so their positions are first mapped to the window.
  // Fields of one row need exactly the same y, or the order within the row is lost.
  std::sort(fields.begin(), fields.end(), [window](QWidget* a, QWidget* b) {
    const QPoint pa = a->mapTo(window, QPoint()), pb = b->mapTo(window, QPoint());
    return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
  });
  return fields;
}

// Has `drive` run on the trapping separations window when it opens.
void OnSeparationsWindow(const std::function<void(QWidget*)>& drive)
{
  // `drive` is captured by value because the hook stays installed after this function has
  // returned. Anything `drive` itself refers to must live until the hook is replaced or cleared.
  VelUI::SetModalHook([drive](QWidget* modal) {
    QWidget* separations = modal ? modal->window() : nullptr;
    // Other modal windows pass through the same hook and are left alone.
    if (separations && separations->windowTitle().remove("[*]") == "Trapping Separations")
      drive(separations);
  });
}

TEST_F(TrappingPairsWindowTest, TypingInTheSeparationsOfADoubleClickedPairReachesEveryPairOnOK)
{
  TrappingActivity::TrappingPairListProperty pairs;
  pairs.GetPairs() = TwoPairs();
  // Clears the note left by filling the property, so the later check shows just the edited pair.
  ASSERT_EQ(FrameworkTest::TakeTouchesText(pairs), "whole");
  bool edited = false;
  RunPairsWindow(pairs, [&](Halix::TrappingPairsWindow& window) {
    OnSeparationsWindow([&](QWidget* separations) {
      PictureOf(separations, "Trap-separations");
      std::vector<QLineEdit*> fields = FieldsInReadingOrder(separations);
      // Two separations with four cells each. In reading order, index 1 is the FROM cell of the
      // first row.
      ASSERT_EQ(fields.size(), 8u) << "two rows of NAME, FROM, TO and MIX";
      EXPECT_EQ(fields[1]->text(), "0:50");
      ASSERT_TRUE(VelUI::QtTests::User::Retype(fields[1], "30"));
      // A single value is shown with two decimals, so the typed 30 becomes 30.00 once the cell has
      // taken it.
      EXPECT_EQ(fields[1]->text(), "30.00");
      for (QPushButton* button : separations->findChildren<QPushButton*>())
        if (button->text().remove(QLatin1Char('&')) == "OK") {
          // Set before the click, which closes the window. The test asserts it later, since a
          // double click that opened nothing would otherwise go unnoticed.
          edited = true;
          // 400 is the delay in milliseconds before the press.
          QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center(), 400);
          break;
        }
    });
    PictureOf(WidgetOf(window.GetWindowPane())->window(), "Trap-pairs");
    // A double click on the second row.
    Halix::PaneListView* view = window.GetListPane()->GetListView();
    // Steps down the list until the point falls into the second row, so the test needs no
    // knowledge of row height or header. The vertical coordinate comes first in the point.
    for (double y = 0; y < 200; y += 2) {
      if (view->GetIndex(VelSys::TemplatePoint<double>(y, 20.0), false) == 1) {
        view->DoClickAction(VelUI::VelUIPane::ClickActionParameters(VelSys::TemplatePoint<double>(y, 20.0), 0, 2));
        break;
      }
    }
  });
  ASSERT_TRUE(edited) << "the separations window opened on the double click";
  // The edited pair holds 30 %; the other keeps its own range for the separation it had, and
  // only the edited one was touched.
  EXPECT_EQ(FrameworkTest::TakeTouchesText(pairs), "1");
  const TrappingPairList& list = std::as_const(pairs).GetPairs();
  PGColorRange from;
  ASSERT_EQ(list.at(1).getPair().getFromAt(0, from), 0);
  // 30 % is 30 x 256 = 7680, as both ends of a single value.
  EXPECT_EQ(from, PGColorRange(static_cast<unsigned short>(7680), static_cast<unsigned short>(7680)));
  ASSERT_EQ(list.at(0).getPair().getFromAt(0, from), 0);
  EXPECT_EQ(from, PGColorRange(0.0, 50.0));
}

// Types "abc" into a cell of the trapping separations window's first row and holds OK down as an
// operator clicks it: the window stays and says why (OK was stopped), the cell keeps the
// keyboard; "30" typed then lands in the cell, Return commits it, and OK closes the window.
void DriveRefusal(QWidget* separations, std::size_t cell, bool& closed)
{
  namespace User = VelUI::QtTests::User;
  // Gathers the text of the visible labels, so the message is found whichever label shows it.
  const auto said = [separations] {
    QString text;
    for (QLabel* label : separations->findChildren<QLabel*>())
      if (label->isVisible())
        text += label->text() + "\n";
    return text.toStdString();
  };
  QPushButton* ok = nullptr;
  for (QPushButton* button : separations->findChildren<QPushButton*>())
    if (button->text().remove(QLatin1Char('&')) == "OK")
      ok = button;
  ASSERT_NE(ok, nullptr);
  // Looked up once and reused below: the same cell has to be visible and editable after the
  // refusal.
  std::vector<QLineEdit*> fields = FieldsInReadingOrder(separations);
  ASSERT_EQ(fields.size(), 8u);
  ASSERT_TRUE(User::Retype(fields[cell], "abc", Qt::Key_unknown));
  ASSERT_TRUE(User::HeldClick(ok));
  ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
  ASSERT_TRUE(separations->isVisible()) << "the window closed on a refused text";
  // Waits, because the message need not be up as soon as the click returns. The focus is awaited
  // in the same way below.
  EXPECT_TRUE(VelUI::QtTests::WaitUntil([&] { return said().find("Not a number: abc.") != std::string::npos; }))
      << said();
  EXPECT_NE(said().find("OK was stopped"), std::string::npos) << said();
  ASSERT_TRUE(VelUI::QtTests::WaitUntil([&] { return User::IsFocusIn(fields[cell]); }))
      << "the keyboard is in " << User::Describe(QApplication::focusWidget()).toStdString();
  // Typed without clicking or clearing first. The cell must then read "30" and not "abc30", so the
  // refused text has to be replaced by the typing.
  ASSERT_TRUE(User::Type(QStringLiteral("30")));
  EXPECT_EQ(fields[cell]->text().toStdString(), "30");
  // Return commits the cell and must not act as the window's default button; the next check
  // catches a window that closed on it.
  ASSERT_TRUE(User::Press(Qt::Key_Return));
  ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
  ASSERT_TRUE(separations->isVisible()) << "Return in a cell answered the window";
  ASSERT_TRUE(User::HeldClick(ok));
  // Handed back through a reference, because a function that uses ASSERT must return void. After
  // an early failure it keeps the caller's false.
  closed = VelUI::QtTests::WaitUntil([separations] { return !separations->isVisible(); });
}

// The From and Mix cells refuse a text that reads as no value as any field does: the window says
// why and stops OK, the cell keeps the keyboard; a value typed then is taken.
TEST_F(TrappingPairsWindowTest, ARangeOrMixCellRefusesATextThatIsNoValueAndSaysWhy)
{
  // The positions 1 and 3 in reading order are the FROM and MIX cells of the first row.
  for (const std::size_t cell : {1u, 3u}) {
    SCOPED_TRACE(cell == 1 ? "From" : "Mix");
    TrappingActivity::TrappingPairListProperty pairs;
    pairs.GetPairs() = TwoPairs();
    bool closed = false;
    RunPairsWindow(pairs, [&](Halix::TrappingPairsWindow& window) {
      OnSeparationsWindow([&](QWidget* separations) {
        // A failed assertion in there returns only from that function, so the clean-up below still
        // runs and the modal loops can end.
        DriveRefusal(separations, cell, closed);
        // A failed step leaves the window up: closed, so that the modal loops end.
        if (separations->isVisible())
          separations->close();
      });
      // Finds the second row as in the test above and opens its separations with a double click.
      Halix::PaneListView* view = window.GetListPane()->GetListView();
      for (double y = 0; y < 200; y += 2) {
        if (view->GetIndex(VelSys::TemplatePoint<double>(y, 20.0), false) == 1) {
          view->DoClickAction(VelUI::VelUIPane::ClickActionParameters(VelSys::TemplatePoint<double>(y, 20.0), 0, 2));
          break;
        }
      }
    });
    VelUI::SetModalHook(nullptr);
    ASSERT_TRUE(closed) << "the separations window answered OK once the value was one";
    const auto& pair = std::as_const(pairs).GetPairs().at(1).getPair();
    // The same typed 30 gives 7680 in both cells: as both ends of the range in FROM and as the
    // single value in MIX.
    if (cell == 1) {
      PGColorRange from;
      ASSERT_EQ(pair.getFromAt(0, from), 0);
      EXPECT_EQ(from, PGColorRange(static_cast<unsigned short>(7680), static_cast<unsigned short>(7680)));
    } else {
      unsigned short mix = 0;
      ASSERT_EQ(pair.getMixAt(0, mix), 0);
      EXPECT_EQ(mix, 7680);
    }
  }
}

// These tests build the separations window on a pair of their own and work on its row models and
// buttons, without running it as a modal window.
class TrappingSeparationsWindowTest : public VelUI::QtTests::QtFixture {};

TEST_F(TrappingSeparationsWindowTest, CellsShowAndTakeTheirTexts)
{
  TrappingPair pair;
  pair.addSeparation(PGCMYKColor(100.0, 0.0, 0.0, 0.0), "Cyan", PGColorRange(0.0, 50.0), cDontCareRange, 12800);
  pair.addSeparation(PGCMYKColor(), "Black", cDontCareRange, cDontCareRange, kMixDontCare);
  // Edits are read back from window.GetPair(), which holds the state the window is working on.
  Halix::TrappingSeparationsWindow window(pair);
  auto* rows = window.GetListPane()->GetListModel();
  ASSERT_EQ(rows->GetNumberOfItems(), 2);
  auto& cyan = dynamic_cast<Halix::TrapSeparationModel&>(*rows->GetItem(0));
  auto& black = dynamic_cast<Halix::TrapSeparationModel&>(*rows->GetItem(1));
  auto text = [](const Uni16String& value) { return VelSys::UTF8FromUni16String(value); };
  EXPECT_EQ(text(cyan.GetFrom()), "0:50");
  EXPECT_EQ(text(cyan.GetTo()), "-");
  EXPECT_EQ(text(black.GetMix()), "-");
  // A mix of whole percent is shown without decimals, unlike a single value in a range cell, which
  // reads "30.00".
  EXPECT_EQ(text(cyan.GetMix()), "50");

  cyan.SetFrom(VelSys::Uni16StringFromUTF8("30"));
  PGColorRange from;
  window.GetPair().getFromAt(0, from);
  EXPECT_EQ(from, PGColorRange(static_cast<unsigned short>(7680), static_cast<unsigned short>(7680)));
  EXPECT_EQ(text(cyan.GetFrom()), "30.00");
  // 20:10 can be read as two numbers but runs backwards. The cell falls back to the value it had.
  cyan.SetFrom(VelSys::Uni16StringFromUTF8("20:10"));
  EXPECT_EQ(text(cyan.GetFrom()), "30.00") << "a range that is not valid changes nothing";

  struct Case {
    const char* typed;
    unsigned short stored;
  };
  // 300 % must not wrap to 44 %: out of range is refused, whatever its low 16 bits say.
  for (const Case& c : {Case{"25.5", 6528}, Case{"150", 6528}, Case{"-5", 6528}, Case{"300", 6528},
                        Case{"256.00390625", 6528}, Case{"half", 6528}, Case{" -", kMixDontCare}}) {
    SCOPED_TRACE(c.typed);
    TrappingTest::Reports reports;
    cyan.SetMix(VelSys::Uni16StringFromUTF8(c.typed));
    unsigned short mix = 0;
    window.GetPair().getMixAt(0, mix);
    EXPECT_EQ(mix, c.stored);
    // Gives the separation a normal tint again, so the exclusion below starts from one.
    if (c.stored == kMixDontCare)
      cyan.SetMix(VelSys::Uni16StringFromUTF8("25.5"));
  }
  // Typed as a capital and shown as a small x. The other row shows it as well, although its own
  // mix was not edited.
  cyan.SetMix(VelSys::Uni16StringFromUTF8("X"));
  EXPECT_EQ(window.GetPair().getMixColor(), cExcludeColor) << "x excludes the whole pair";
  EXPECT_EQ(text(black.GetMix()), "x");
}

// Tints finer than their cells show (30.00390625 % shown "30.00", 50.50390625 % shown "50.5")
// typed back as the cells show them keep their tints, also after another value; another is read
// as typed.
TEST_F(TrappingSeparationsWindowTest, ARangeOrMixTypedAsItsCellShowsItKeepsItsTints)
{
  // 7681 is one tint above 30 % and 12929 one above 50.5 %, differences the cells' two decimals do
  // not show.
  const PGColorRange from(static_cast<unsigned short>(7681), static_cast<unsigned short>(7681));
  const PGColorRange to(static_cast<unsigned short>(0), static_cast<unsigned short>(12929));
  TrappingPair pair;
  pair.addSeparation(PGCMYKColor(100.0, 0.0, 0.0, 0.0), "Cyan", from, to, 12929);
  Halix::TrappingSeparationsWindow window(pair);
  auto& cyan = dynamic_cast<Halix::TrapSeparationModel&>(*window.GetListPane()->GetListModel()->GetItem(0));
  const auto text = [](const Uni16String& value) { return VelSys::UTF8FromUni16String(value); };
  ASSERT_EQ(text(cyan.GetFrom()), "30.00");
  ASSERT_EQ(text(cyan.GetTo()), "0:50.50");
  ASSERT_EQ(text(cyan.GetMix()), "50.5");
  struct Case {
    int column; // 1 from, 2 to, 3 mix
    const char* typed;
    // A double holds all three kinds of expected value; it is cast back to a tint for the ranges.
    double tints; // the from range's single tint, the to range's upper bound, the mix
  };
  // The order is part of the test: after 40 has been stored, typing 30.00 must bring back 7681, so
  // the original tint is remembered beyond another value. Other texts are rounded to the nearest
  // tint: 30.01 x 256 is 7682.56 and gives 7683, and 50.51 x 256 is 12930.56 and gives 12931.
  for (const Case& c : {Case{1, "30", 7681}, Case{1, "40", 10240}, Case{1, " 30.00", 7681}, Case{1, "30.01", 7683},
                        Case{2, "0:50.5", 12929}, Case{2, "0:60", 15360}, Case{2, "0:50.50", 12929},
                        Case{3, "50.5", 12929}, Case{3, "60", 15360}, Case{3, " 50.50", 12929},
                        Case{3, "50.51", 12931}, Case{3, "50.5", 12929}}) {
    SCOPED_TRACE(c.typed);
    const Uni16String typed = VelSys::Uni16StringFromUTF8(c.typed);
    // Both are reset for the case, so a getter that failed would not pass with the value of the
    // case before.
    PGColorRange range;
    unsigned short mix = 0;
    if (c.column == 1) {
      cyan.SetFrom(typed);
      window.GetPair().getFromAt(0, range);
      EXPECT_EQ(range, PGColorRange(static_cast<unsigned short>(c.tints), static_cast<unsigned short>(c.tints)));
    } else if (c.column == 2) {
      cyan.SetTo(typed);
      window.GetPair().getToAt(0, range);
      // Only the upper bound varies between the cases; the lower one stays 0.
      EXPECT_EQ(range, PGColorRange(static_cast<unsigned short>(0), static_cast<unsigned short>(c.tints)));
    } else {
      cyan.SetMix(typed);
      window.GetPair().getMixAt(0, mix);
      EXPECT_EQ(mix, c.tints);
    }
  }
}

TEST_F(TrappingSeparationsWindowTest, AddsOneXxxAndRemovesTheSelected)
{
  TrappingPair pair;
  pair.addSeparation(std::string("Cyan"));
  Halix::TrappingSeparationsWindow window(pair);
  Halix::DynamicListPane* pane = window.GetListPane();
  // Pressed twice but only one row comes of it: the new separation is named "xxx", and a second
  // with that name would repeat the first.
  for (int i = 0; i < 2; ++i)
    pane->GetAddButton()->DoHitAction(VelUI::VelUIPane::HitActionParameters());
  ASSERT_EQ(window.GetPair().countSeparations(), 2u);
  EXPECT_EQ(window.GetPair().getNameAt(1), "xxx");
  // Cleared first so that only Cyan is selected and removed, whichever row adding had selected.
  pane->GetListView()->GetSelection()->Clear();
  pane->GetListView()->GetSelection()->SetSelected(0, true);
  pane->GetRemoveButton()->DoHitAction(VelUI::VelUIPane::HitActionParameters());
  ASSERT_EQ(window.GetPair().countSeparations(), 1u);
  // The added separation moved up to index 0 when Cyan was removed.
  EXPECT_EQ(window.GetPair().getNameAt(0), "xxx");
}

} // namespace
