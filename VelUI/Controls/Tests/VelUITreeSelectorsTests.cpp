/*
 * Exercises how clicks, arrow keys and menu commands on a tree frame turn into a selection, with
 * no selector, the single one and the platform one. Tests built on the fixture choose a selector,
 * send input by row number and read back selected paths, anchor and lead. Row numbers count the
 * rows now shown, so they shift when a node opens or closes, while paths stay the same. The last
 * test does without a frame and checks what a selector hands to its platform half.
 */
#include "TreeViewTestSupport.h"
#include "VelUI/Controls/VelUITreeSelectors.h"
#include "VelUI/Core/VelUIMenuItem.h"
#include "VelUI/Models/VelUIListSelector.h"
#include "VelUI/Testing/VelUIRecordingTreeImps.h"

using namespace VelUI;
using namespace VelUIControlsTest;

namespace {

using Paths = std::vector<VelUITreePath>;

// The root is hidden, so the closed tree shows a, b, c as rows 0 to 2. With "a" open the rows are
// a, a1, a2, b, c, numbered 0 to 4.
const TreeSpec kTree = Node("root", {Node("a", {Leaf("a1"), Leaf("a2")}), Leaf("b"), Node("c", {Leaf("c1")})});

class TreeSelection : public TreeFrameTest {
protected:
  TreeSelection() { Show(kTree); }
  // The selector works on the frame's own selection, which is the one the tests read and listen
  // to.
  void UseSingle() { frame->SetSelector(new VelUISingleTreeSelector(frame->GetSelection())); }
  void UsePlatform() { frame->SetSelector(new VelUIPlatformTreeSelector(frame->GetSelection())); }
  int Notifications()
  {
    return log.Count(FourCC("tslc"));
  }
  void SetUp() override { frame->GetSelection()->AddListener(&log); }
  // The log is a member here and is destroyed before the base fixture, so it must stop listening
  // first.
  void TearDown() override { frame->GetSelection()->RemoveListener(&log); }
  MessageLog log;
};

TEST_F(TreeSelection, WithoutASelectorClicksAndKeysSelectNothing)
{
  ClickRow(0);
  // Keys in these tests are 123 for left, 124 for right, 125 for down and 126 for up. Modifier
  // 0x200 is shift and 0x800 is option.
  Press(125);
  EXPECT_TRUE(frame->GetSelection()->IsEmpty());
  EXPECT_FALSE(lastKeyHandled);
}

TEST_F(TreeSelection, SingleSelectorSelectsOneRowAndIgnoresModifiedKeys)
{
  UseSingle();
  ClickRow(1);
  EXPECT_EQ(SelectedPaths(*frame->GetSelection()), (Paths{P({1})}));
  EXPECT_EQ(Notifications(), 1);
  // Shift does not extend here: row 2 replaces row 1 as the one selected row.
  ClickRow(2, 0x200);
  EXPECT_EQ(SelectedPaths(*frame->GetSelection()), (Paths{P({2})}));
  // Below the rows nothing changes.
  ClickRow(4);
  EXPECT_EQ(SelectedPaths(*frame->GetSelection()), (Paths{P({2})}));
  Press(126);
  EXPECT_TRUE(lastKeyHandled);
  EXPECT_EQ(SelectedPaths(*frame->GetSelection()), (Paths{P({1})}));
  // A click ignores its modifiers, but a key with one is declined and left unhandled, and the
  // selection stays.
  Press(126, 0x200);
  EXPECT_FALSE(lastKeyHandled);
  Press(125, 0x100);
  EXPECT_FALSE(lastKeyHandled);
  EXPECT_EQ(SelectedPaths(*frame->GetSelection()), (Paths{P({1})}));
  // Typed text does not search the rows: it goes on to the pane base.
  VelUIKeyboardEvent typed(FourCC("keyd"), 11, 0, u'b', U("b"));
  frame->HandleEvent(typed);
  EXPECT_FALSE(typed.IsHandled());
  EXPECT_EQ(SelectedPaths(*frame->GetSelection()), (Paths{P({1})}));
  // A top-level row of a hidden root has no parent row: handled, nothing changes.
  Press(123);
  EXPECT_TRUE(lastKeyHandled);
  EXPECT_EQ(SelectedPaths(*frame->GetSelection()), (Paths{P({1})}));
}

TEST_F(TreeSelection, ArrowsStartAtTheEndsWithoutALeadRow)
{
  UseSingle();
  Press(125);
  EXPECT_EQ(SelectedPaths(*frame->GetSelection()), (Paths{P({0})}));
  // Clear drops the lead as well, which is why the next up arrow starts from the last row.
  frame->GetSelection()->Clear();
  Press(126);
  EXPECT_EQ(SelectedPaths(*frame->GetSelection()), (Paths{P({2})}));
  // Down on the last row stays there and does not wrap round to the first.
  Press(125);
  EXPECT_EQ(SelectedPaths(*frame->GetSelection()), (Paths{P({2})}));
}

TEST_F(TreeSelection, LeftAndRightCloseAndOpenTheLeadThenMoveToTheParent)
{
  UseSingle();
  ClickRow(0);
  Press(124);
  EXPECT_TRUE(lastKeyHandled);
  EXPECT_EQ(ShownRows(*frame), (std::vector<std::string>{"a", "a1", "a2", "b", "c"}));
  // Right on an open node does nothing and is not passed on.
  Press(124);
  EXPECT_FALSE(lastKeyHandled);
  // With "a" open, two steps down from row 0 pass a1 and reach a2, whose path is {0, 1}.
  Press(125);
  Press(125);
  EXPECT_EQ(frame->GetSelection()->GetLeadPath(), P({0, 1}));
  // Left on a leaf moves the lead to the parent row; left again closes it.
  Press(123);
  EXPECT_EQ(SelectedPaths(*frame->GetSelection()), (Paths{P({0})}));
  Press(123);
  EXPECT_FALSE(frame->IsExpanded(P({0})));
  EXPECT_EQ(ShownRows(*frame), (std::vector<std::string>{"a", "b", "c"}));
  // Option-right opens the node and everything below it.
  Press(124, 0x800);
  EXPECT_TRUE(frame->IsExpanded(P({0})));
}

TEST_F(TreeSelection, PlatformRulesForClicks)
{
  UsePlatform();
  frame->SetExpanded(P({0}), true);
  // Sets anchor and lead to a1 in row 1. The shift-click on row 3 keeps that anchor, moves the
  // lead to b and selects rows 1 to 3.
  ClickRow(1);
  ClickRow(3, 0x200);
  EXPECT_EQ(SelectedPaths(*frame->GetSelection()), (Paths{P({0, 0}), P({0, 1}), P({1})}));
  EXPECT_EQ(frame->GetSelection()->GetAnchorPath(), P({0, 0}));
  EXPECT_EQ(frame->GetSelection()->GetLeadPath(), P({1}));
  // Modifier 0x100 toggles one row: a2 in row 2 leaves the selection and the others stay.
  ClickRow(2, 0x100);
  EXPECT_EQ(SelectedPaths(*frame->GetSelection()), (Paths{P({0, 0}), P({1})}));
  // A plain click on a selected row keeps the selection for a drag.
  ClickRow(3);
  EXPECT_EQ(frame->GetSelection()->GetSize(), 2);
  // Selects rows 0 and 1, so the anchor is still a1: neither the toggle nor the click on a
  // selected row has moved it.
  ClickRow(0, 0x200);
  EXPECT_EQ(SelectedPaths(*frame->GetSelection()), (Paths{P({0}), P({0, 0})}));
  // Shift-down moves the lead and selects from the anchor to it.
  Press(125, 0x200);
  EXPECT_EQ(SelectedPaths(*frame->GetSelection()), (Paths{P({0, 0})}));
  EXPECT_EQ(frame->GetSelection()->GetLeadPath(), P({0, 0}));
  // Below the rows the selection is cleared.
  frame->SetExpanded(P({0}), false);
  // Closing "a" brings the tree back to three rows; row 4 was "c" while it was open and now lies
  // below them.
  ClickRow(4);
  EXPECT_TRUE(frame->GetSelection()->IsEmpty());
}

TEST_F(TreeSelection, ClickOnADisclosureButtonOnlyOpensTheNode)
{
  UseSingle();
  ClickRow(1);
  // The button of row 0, 12 by 12 at the left of its cell (right of the indentation of 4).
  VelUI::TreeDisclosureButton& button = *frame->GetDisclosureButton(0);
  // The bounds are set by hand so that the test knows where the button lies.
  button.RearrangeSetLocalBounds(Rect(0, 0, 12, 12));
  const Rect& cell = button.GetParent()->GetLocalBounds();
  ASSERT_EQ(cell.left, 4);
  // A point 6 down and 6 across from the cell's corner falls inside the 12 by 12 button, so the
  // selector must not take the click as one on row 0.
  frame->DoClickAction(VelUIPane::ClickActionParameters({6.0 + cell.top, 6.0 + cell.left}, 0, 1));
  EXPECT_EQ(SelectedPaths(*frame->GetSelection()), (Paths{P({1})}));
  Disclose(0);
  EXPECT_TRUE(frame->IsExpanded(P({0})));
  EXPECT_EQ(SelectedPaths(*frame->GetSelection()), (Paths{P({1})}));
}

TEST_F(TreeSelection, SelectAllAndDeselectAllKeepAnchorAndLead)
{
  UsePlatform();
  ClickRow(1);
  VelUIMenuItem selectAll(kSelectAllCommand);
  VelUIMenuItem deselectAll(kDeselectAllCommand);
  frame->UpdateMenuItem(selectAll);
  frame->UpdateMenuItem(deselectAll);
  EXPECT_TRUE(selectAll.IsEnabled());
  EXPECT_TRUE(deselectAll.IsEnabled());
  // Drops the message from the click above, so that the count covers the command alone.
  log.messages.clear();
  EXPECT_TRUE(frame->ExecuteMenuItem(selectAll));
  // The three shown rows; neither the hidden root nor the children of closed nodes are selected.
  EXPECT_EQ(frame->GetSelection()->GetSize(), 3);
  EXPECT_EQ(frame->GetSelection()->GetLeadPath(), P({1}));
  // One message for the whole change, not one for each row.
  EXPECT_EQ(Notifications(), 1);
  // Asked again because the item holds the state of its last update. With all rows selected there
  // is nothing more to select.
  frame->UpdateMenuItem(selectAll);
  EXPECT_FALSE(selectAll.IsEnabled());
  EXPECT_TRUE(frame->ExecuteMenuItem(deselectAll));
  EXPECT_TRUE(frame->GetSelection()->IsEmpty());
  // Unlike Clear, which makes the arrows start at the ends, this command empties the selection but
  // keeps the place.
  EXPECT_EQ(frame->GetSelection()->GetAnchorPath(), P({1}));
  EXPECT_EQ(frame->GetSelection()->GetLeadPath(), P({1}));
  frame->UpdateMenuItem(deselectAll);
  EXPECT_FALSE(deselectAll.IsEnabled());
}

TEST(TreeSelectors, PlatformSelectorHandsClicksAndKeysToItsHalf)
{
  // Installed before the selector is made, because the selector already has its half when it is
  // first asked.
  VelUIRecordingTreeSelectorImp::Install();
  VelUITreeSelection selection;
  {
    // The inner scope ends the selector's life before Uninstall runs.
    VelUIPlatformTreeSelector selector(&selection);
    ASSERT_EQ(selector.GetImp(), VelUIRecordingTreeSelectorImp::Last());
    VelUIRecordingTreeSelectorImp& half = *VelUIRecordingTreeSelectorImp::Last();
    EXPECT_EQ(half.selection, &selection);
    const Paths rows{P({0}), P({1})};
    EXPECT_TRUE(selector.OnMouseDown(rows, 1, VelUIPane::ClickActionParameters({0.0, 0.0}, 0, 1)));
    // The selector passes on the answer of its half: true for the click above, false for the key
    // below.
    half.answer = false;
    VelUIKeyboardEvent key = Key(125);
    EXPECT_FALSE(selector.OnKeyDown(rows, 0, key));
    EXPECT_EQ(half.calls, (std::vector<std::string>{"mouse 1", "key 125 0"}));
    EXPECT_EQ(half.lastRows, rows);
    // Other commands are left to the chain; without a selection nothing is handled.
    VelUIMenuItem other(FourCC("othr"));
    EXPECT_FALSE(selector.OnUpdateMenuItem(rows, other));
  }
  VelUIRecordingTreeSelectorImp::Uninstall();
  // With no selection to work on, both kinds of selector answer false, even for a valid row.
  VelUIPlatformTreeSelector none(nullptr);
  VelUIMenuItem selectAll(kSelectAllCommand);
  EXPECT_FALSE(none.OnUpdateMenuItem({}, selectAll));
  EXPECT_FALSE(none.OnMouseDown({P({0})}, 0, VelUIPane::ClickActionParameters({0.0, 0.0}, 0, 1)));
  VelUISingleTreeSelector single(nullptr);
  EXPECT_FALSE(single.OnMouseDown({P({0})}, 0, VelUIPane::ClickActionParameters({0.0, 0.0}, 0, 1)));
}

} // namespace
