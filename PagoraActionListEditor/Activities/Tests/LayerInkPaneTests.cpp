// The panes of the layer, order, delete, clipboard and picture steps driven through the Qt
// layer: what a new or stored step shows, the enabling rules, what the user's edits store, and
// that showing and committing without an edit changes nothing.
#include "ActivityPaneTestSupport.h"
#include "LayerInkPaneTestSupport.h"

#include "Framework/PositionPanes.h"
#include "PanelKitLib/DynamicListPane.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/HalixPopup.h"
#include "PanelKitLib/PaneRadioButton.h"
#include "PanelKitLib/TemplateButton.h"
#include "StepKernel/PWSDatum.h"
#include "VelUI/Controls/VelUIPaneTabs.h"

#include <gtest/gtest.h>

namespace {

using namespace ActivityPaneTest;
using namespace LayerInkPaneTest;

// Drives real panes by the titles and positions of their controls, then reads the result back from
// the committed step by its four-character keys. A typical test opens a step by id, checks the
// untouched pane and the dirty flag, edits, commits, and often reopens the committed copy to prove
// that reading matches writing. The dirty flag has to be checked before the first edit, because
// later edits set it. Control pointers belong to one opened pane, so they are looked up again
// after Close and Open.
class LayerPanes : public LayerInkPaneHost {};

TEST_F(LayerPanes, NewLayerStepShowsItsDefaultsAndStoresTheChosenPosition)
{
  Open("CrLa");
  HalixCheckBox* move = PaneWithText<HalixCheckBox>(pane, "Move objects to the new layer");
  ASSERT_NE(move, nullptr);
  EXPECT_FALSE(Checked(move));
  HalixPopup* position = PanesOf<HalixPopup>(pane).at(0);
  EXPECT_EQ(Items(position), (std::vector<std::string>{"On top", "At the bottom"}));
  EXPECT_EQ(Shown(position), "On top");
  auto* runMode = PanesOf<RunModePane>(pane).at(0);
  EXPECT_TRUE(Checked(runMode->GetAllButton()));
  EXPECT_EQ(PanesOf<Halix::TemplateButton>(pane).size(), 1u);
  EXPECT_FALSE(activity->IsActivityDirty());
  Picture("CrLa-new");

  // Popup, check box and run mode are all changed before the one commit, so the stored copy must
  // carry all three edits together.
  Choose(position, "At the bottom");
  EXPECT_TRUE(activity->IsActivityDirty());
  Click(move);
  Click(runMode->GetSelectionsButton());
  auto stored = Commit();
  EXPECT_EQ(StoredValue(*stored, "LPos"), Code("LBot"));
  EXPECT_EQ(StoredValue(*stored, "MvSl"), "1");
  EXPECT_EQ(StoredValue(*stored, "AAll"), "0");

  Close();
  Open("CrLa", stored.get());
  // The old popup pointer belonged to the pane just closed, so it has to be fetched again from the
  // new one.
  position = PanesOf<HalixPopup>(pane).at(0);
  EXPECT_EQ(Shown(position), "At the bottom");
  EXPECT_TRUE(Checked(PaneWithText<HalixCheckBox>(pane, "Move objects to the new layer")));
  EXPECT_TRUE(Checked(PanesOf<RunModePane>(pane).at(0)->GetSelectionsButton()));
}

TEST_F(LayerPanes, AStoredMoveFlagNeitherZeroNorOneShowsMixedUntilClicked)
{
  auto stored = StoredWith("CrLa", [](StepKernel::Activity& step) { *Integer(step, "MvSl") = 2; });
  Open("CrLa", stored.get());
  HalixCheckBox* move = PaneWithText<HalixCheckBox>(pane, "Move objects to the new layer");
  // The stored 2 is neither off nor on, so the box shows mixed. One click takes it to ticked, and
  // the commit then replaces the 2 with 1.
  EXPECT_EQ(move->GetSelectionState(), VelUI::VelUIPaneCheckBox::kMixed);
  Click(move);
  EXPECT_TRUE(Checked(move));
  EXPECT_EQ(StoredValue(*Commit(), "MvSl"), "1");
}

TEST_F(LayerPanes, ClipboardCutIsStoredAsZero)
{
  Open("ClpB");
  HalixPopup* action = PanesOf<HalixPopup>(pane).at(0);
  EXPECT_EQ(Items(action), (std::vector<std::string>{"Cut", "Copy", "Paste", "Clear"}));
  EXPECT_EQ(Shown(action), "Copy");
  Picture("ClpB-new");
  Choose(action, "Cut");
  EXPECT_TRUE(activity->IsActivityDirty());
  // Cut is the first row and is stored as 0, so 0 must be read as a real choice and not as an
  // absent one.
  EXPECT_EQ(StoredValue(*Commit(), "Acti"), "0");
}

TEST_F(LayerPanes, PictureBoxesStoreTheirOwnValues)
{
  Open("Apic");
  HalixPopup* box = PanesOf<HalixPopup>(pane).at(0);
  EXPECT_EQ(Items(box), (std::vector<std::string>{"Media box", "Crop box", "Bleed box", "Trim box", "Art box"}));
  EXPECT_EQ(Shown(box), "Trim box");
  Picture("Apic-new");
  Choose(box, "Art box");
  auto stored = Commit();
  // The stored numbers do not follow the popup rows. Counted from 0, Art box is row 4 but stores
  // 3, while Trim box is row 3 and stores 4. Storing the row index would swap the two.
  EXPECT_EQ(StoredValue(*stored, "Cbox"), "3");
  Choose(box, "Trim box");
  EXPECT_EQ(StoredValue(*Commit(), "Cbox"), "4");

  Close();
  // The copy reopened here was taken before Trim box was chosen again, so it must still show Art
  // box although the last commit stored 4.
  Open("Apic", stored.get());
  EXPECT_EQ(Shown(PanesOf<HalixPopup>(pane).at(0)), "Art box");
}

class OrderPanes : public LayerInkPaneHost {
protected:
  // Searches the current pane on each call, so it stays usable after a step is closed and another
  // opened.
  Halix::DynamicListPane* List() { return PanesOf<Halix::DynamicListPane>(pane).at(0); }
};

TEST_F(OrderPanes, SeparationOrderDefaultsReverseDisablesTheListAndAddAppendsAll)
{
  Open("ROSP");
  EXPECT_EQ(Rows(*List()), (std::vector<std::string>{"Cyan", "Magenta", "Yellow", "Black", "Pantone*"}));
  HalixCheckBox* reverse = PaneWithText<HalixCheckBox>(pane, "Reverse order");
  ASSERT_NE(reverse, nullptr);
  EXPECT_TRUE(Enabled(List()));
  Picture("ROSP-new");

  Click(reverse);
  EXPECT_FALSE(Enabled(List()));
  EXPECT_TRUE(activity->IsActivityDirty());
  Click(reverse);
  EXPECT_TRUE(Enabled(List()));

  Click(List()->GetAddButton());
  EXPECT_EQ(Rows(*List()).back(), "*");
  // The five default rows take indexes 0 to 4, so the added "*" lands at index 5, and Add moves
  // the selection to it.
  EXPECT_EQ(SelectedRows(*List()), (std::vector<int>{5}));
  auto stored = Commit();
  EXPECT_EQ(StoredList(*stored, "ROLi"),
            Texts({"Cyan", "Magenta", "Yellow", "Black", "Pantone*", "*"}));
  EXPECT_EQ(StoredValue(*stored, "Reve"), "0");

  // A step stored reversed opens with the list disabled.
  Click(reverse);
  // The pane stays open after a commit, so the same box can be clicked again. This is its third
  // click, which leaves the order reversed in the copy that is reopened.
  stored = Commit();
  Close();
  Open("ROSP", stored.get());
  EXPECT_FALSE(Enabled(List()));
}

TEST_F(OrderPanes, LayerOrderRowsAreEditedInPlaceAndRemoved)
{
  Open("ROLY");
  EXPECT_EQ(Rows(*List()), (std::vector<std::string>{"*"}));
  HalixCheckBox* ignoreCase = PaneWithText<HalixCheckBox>(pane, "Ignore case");
  ASSERT_NE(ignoreCase, nullptr);
  EXPECT_TRUE(Checked(ignoreCase));
  Picture("ROLY-new");

  // Row 0 is the default "*", so the added row is row 1, and that is the one renamed.
  Click(List()->GetAddButton());
  EditRow(*List(), 1, "Text*");
  EXPECT_EQ(Rows(*List()), (std::vector<std::string>{"*", "Text*"}));
  EXPECT_EQ(StoredList(*Commit(), "ROLi"), Texts({"*", "Text*"}));

  SelectRow(*List(), 0);
  // Remove works on the selected row: "*" at row 0 goes and "Text*" moves up into its place.
  Click(List()->GetRemoveButton());
  EXPECT_EQ(Rows(*List()), (std::vector<std::string>{"Text*"}));
  Click(ignoreCase);
  EXPECT_TRUE(Enabled(List())); // the case flag enables nothing
  auto stored = Commit();
  EXPECT_EQ(StoredList(*stored, "ROLi"), Texts({"Text*"}));
  EXPECT_EQ(StoredValue(*stored, "IgnC"), "0");
}

class DeletePane : public LayerInkPaneHost {
protected:
  // The lists are told apart only by their order in the pane, separations first and layers second.
  // The lookup also finds them while another tab is in front, so the index does not depend on the
  // tab shown.
  Halix::DynamicListPane* SeparationList() { return PanesOf<Halix::DynamicListPane>(pane).at(0); }
  Halix::DynamicListPane* LayerList() { return PanesOf<Halix::DynamicListPane>(pane).at(1); }
  HalixCheckBox* Box(const char* title) { return PaneWithText<HalixCheckBox>(pane, title); }
  HalixPopup* Option() { return PanesOf<HalixPopup>(pane).at(0); }
  RunModePane* RunMode() { return PanesOf<RunModePane>(pane).at(0); }
  // Treats the list and its three boxes as one group. The list's own state is returned, and a box
  // that differs from it fails here under its title, so a caller's single expectation covers all
  // four controls.
  bool SeparationListEnabled()
  {
    const bool list = Enabled(SeparationList());
    for (const char* title : {"Technical separations", "Varnish separations", "Opaque separations"})
      EXPECT_EQ(Enabled(Box(title)), list) << title;
    return list;
  }
};

TEST_F(DeletePane, NewStepDisablesBothListsUntilAsked)
{
  Open("DelO");
  EXPECT_EQ(TabTitles(PanesOf<VelUI::VelUIPaneTabs>(pane).at(0)),
            (std::vector<std::string>{"Objects", "Separations", "Layers"}));
  EXPECT_TRUE(Checked(Box("Delete objects")));
  EXPECT_EQ(Items(Option()), (std::vector<std::string>{"Leave as is", "Remove", "Only include"}));
  EXPECT_EQ(Shown(Option()), "Leave as is");
  EXPECT_FALSE(SeparationListEnabled());
  EXPECT_FALSE(Enabled(LayerList()));
  Picture("DelO-objects");
  ShowTab(PanesOf<VelUI::VelUIPaneTabs>(pane).at(0), 1);
  Picture("DelO-separations");
  ShowTab(PanesOf<VelUI::VelUIPaneTabs>(pane).at(0), 2);
  Picture("DelO-layers");

  // Both active options enable the separation group, and going back to "Leave as is" must disable
  // it again, so the rule is checked in both directions.
  Choose(Option(), "Remove");
  EXPECT_TRUE(SeparationListEnabled());
  Choose(Option(), "Only include");
  EXPECT_TRUE(SeparationListEnabled());
  Choose(Option(), "Leave as is");
  EXPECT_FALSE(SeparationListEnabled());

  Click(Box("Delete layers"));
  EXPECT_TRUE(Enabled(LayerList()));
  Click(Box("Delete layers"));
  EXPECT_FALSE(Enabled(LayerList()));
}

TEST_F(DeletePane, DeleteObjectsOffDisablesOnlyTheRunMode)
{
  Open("DelO");
  Click(Box("Delete objects"));
  EXPECT_FALSE(Enabled(RunMode()));
  EXPECT_TRUE(Enabled(Box("Delete links")));
  EXPECT_FALSE(Enabled(SeparationList()));
  EXPECT_FALSE(Enabled(LayerList()));
  // These boxes do not hang on "Delete objects", so switching it off must leave them usable.
  for (const char* title : {"Delete unused separations", "Delete unused layers", "Delete non-printing layers"})
    EXPECT_TRUE(Enabled(Box(title))) << title;
  EXPECT_EQ(StoredValue(*Commit(), "Obje"), "0");
  Click(Box("Delete objects"));
  EXPECT_TRUE(Enabled(RunMode()));
}

TEST_F(DeletePane, AddButtonsAppendToTheirOwnList)
{
  Open("DelO");
  auto* tabs = PanesOf<VelUI::VelUIPaneTabs>(pane).at(0);
  ShowTab(tabs, 1);
  // The separation list is disabled under "Leave as is", so the option is changed before its Add
  // button is clicked. The layer list likewise needs "Delete layers" ticked first.
  Choose(Option(), "Remove");
  Click(SeparationList()->GetAddButton());
  ShowTab(tabs, 2);
  Click(Box("Delete layers"));
  Click(LayerList()->GetAddButton());
  Click(LayerList()->GetAddButton());
  EXPECT_EQ(Rows(*LayerList()), (std::vector<std::string>{"New layer", "New layer"}));
  ShowTab(tabs, 1);
  // Two additions went to the layers and one to the separations, so an Add button wired to the
  // wrong list would show in the row counts.
  EXPECT_EQ(Rows(*SeparationList()), (std::vector<std::string>{"New separation"}));
  auto stored = Commit();
  EXPECT_EQ(StoredList(*stored, "SepL"), Texts({"New separation"}));
  EXPECT_EQ(StoredList(*stored, "LayL"), Texts({"New layer", "New layer"}));
  EXPECT_EQ(StoredValue(*stored, "SpRm"), Code("Remo"));
}

// An older step's 'Sepa' chooses the option once, when the step is read; the user's later
// choice is what is stored and shown again.
TEST_F(DeletePane, AnOlderSeparationsValueChoosesTheOptionOnlyOnce)
{
  // The values 1 and 0 override the option stored beside them: 1 with Incl shows "Remove", and 0
  // with Remo shows "Leave as is". With -1 the stored option stands, so Incl shows "Only include".
  struct Case {
    int32_t value;
    const char* stored;
    const char* shown;
  } cases[] = {{1, "Incl", "Remove"}, {0, "Remo", "Leave as is"}, {-1, "Incl", "Only include"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    auto stored = StoredWith("DelO", [&c](StepKernel::Activity& step) {
      *Integer(step, "Sepa") = c.value;
      Choice(step, "SpRm")->SelectChoiceValue(VelSys::FourCC(c.stored));
    });
    Open("DelO", stored.get());
    EXPECT_EQ(Shown(Option()), c.shown);
    // Deriving the shown option from the older value is not an edit, so the step stays unmarked
    // and an untouched commit must keep the old pair of values.
    EXPECT_FALSE(activity->IsActivityDirty());
    ExpectCommitKeepsTheStoredStep();

    Choose(Option(), "Only include");
    auto edited = Commit();
    EXPECT_EQ(StoredValue(*edited, "SpRm"), Code("Incl"));
    // The older value has to become -1 with the edit. If a 1 stayed in the step, the next opening
    // would show "Remove" again instead of the user's choice.
    EXPECT_EQ(StoredValue(*edited, "Sepa"), "-1");
    Close();
    Open("DelO", edited.get());
    EXPECT_EQ(Shown(Option()), "Only include");
    Close();
  }
}

TEST_F(DeletePane, StepsShownAndCommittedWithoutEditsAreUnchanged)
{
  for (const char* id : {"CrLa", "ClpB", "Apic", "ROLY", "ROSP", "DelO"}) {
    SCOPED_TRACE(id);
    Open(id);
    ExpectCommitKeepsTheStoredStep();
    Close();
  }
}

} // namespace
