/*
 * Checks the set of selected rows together with its anchor and lead, and above all when it sends
 * 'lslc'. Changes of the set are announced, while moving the anchor or lead alone is silent.
 * During a suspension messages are held back, and the outermost resume compares the set with its
 * earlier state. Row insertions and removals renumber the set, the anchor and the lead together.
 */
#include "ModelMessageLog.h"
#include "VelUI/Models/VelUIListSelection.h"

#include <gtest/gtest.h>
#include <vector>

using namespace VelUI;
using namespace VelUITest;

namespace {

// The selection iterates in ascending order, so expected vectors must be sorted.
std::vector<int> Selected(const VelUIListSelection& selection)
{
  return std::vector<int>(selection.Begin(), selection.End());
}

class ListSelectionTest : public ::testing::Test {
protected:
  void SetUp() override { listener.Listen(selection); }

  // Leaves the last row given as anchor and lead, and drops the messages of the preparation.
  void Select(std::initializer_list<int> rows)
  {
    for (int row : rows)
      selection.SetSelected(row, true);
    log.clear();
  }

  Log log;
  MessageLog listener{log};
  VelUIListSelection selection;
};

TEST_F(ListSelectionTest, StartsEmptyWithoutLeadOrAnchor)
{
  EXPECT_TRUE(selection.IsEmpty());
  EXPECT_EQ(selection.GetSize(), 0);
  EXPECT_EQ(selection.GetLeadIndex(), -1);
  EXPECT_EQ(selection.GetAnchorIndex(), -1);
}

TEST_F(ListSelectionTest, ClearOfEmptySelectionStillNotifies)
{
  selection.Clear();
  EXPECT_EQ(log, (Log{"lslc"}));
}

TEST_F(ListSelectionTest, ClearResetsLeadAndAnchor)
{
  Select({2, 7});
  selection.Clear();
  EXPECT_TRUE(selection.IsEmpty());
  EXPECT_EQ(selection.GetLeadIndex(), -1);
  EXPECT_EQ(selection.GetAnchorIndex(), -1);
  EXPECT_EQ(log, (Log{"lslc"}));
}

TEST_F(ListSelectionTest, SelectingMakesTheRowAnchorAndLeadAndSortsTheSet)
{
  selection.SetSelected(5, true);
  // Anchor and lead follow the row selected last, here 3, and not the largest row.
  selection.SetSelected(3, true);
  EXPECT_EQ(log, (Log{"lslc", "lslc"}));
  EXPECT_EQ(Selected(selection), (std::vector<int>{3, 5}));
  EXPECT_EQ(selection.GetAnchorIndex(), 3);
  EXPECT_EQ(selection.GetLeadIndex(), 3);
  EXPECT_TRUE(selection.IsSelected(5));
  EXPECT_FALSE(selection.IsSelected(4));
}

TEST_F(ListSelectionTest, SelectingASelectedRowOrDeselectingAnotherChangesNothing)
{
  Select({3, 5});
  // Set to values other than 3 and 4, so that a call that wrongly moved them to its row would
  // show.
  selection.SetAnchorIndex(9);
  selection.SetLeadIndex(8);
  selection.SetSelected(3, true);
  selection.SetSelected(4, false);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(selection.GetAnchorIndex(), 9);
  EXPECT_EQ(selection.GetLeadIndex(), 8);
}

TEST_F(ListSelectionTest, DeselectingLeadAndAnchorFollowsTheLead)
{
  struct Case {
    int anchor, lead, deselect;
    int anchorAfter, leadAfter;
  };
  // A lead row that goes leaves the lead at -1, and an anchor row that goes takes the lead as it
  // then stands. So 5, 5 ends as -1, -1, while anchor 3 with lead 5 becomes 5.
  const Case cases[] = {
      {5, 5, 5, -1, -1}, // the lead and anchor row goes
      {5, 5, 3, 5, 5},   // another row goes
      {3, 5, 3, 5, 5},   // the anchor goes and takes the lead
  };
  for (const Case& c : cases) {
    Select({3, 5});
    selection.SetAnchorIndex(c.anchor);
    selection.SetLeadIndex(c.lead);
    selection.SetSelected(c.deselect, false);
    EXPECT_EQ(selection.GetAnchorIndex(), c.anchorAfter) << c.deselect;
    EXPECT_EQ(selection.GetLeadIndex(), c.leadAfter) << c.deselect;
    EXPECT_EQ(log, (Log{"lslc"}));
    // Empties the set for the next case; Select clears the message this sends.
    selection.Clear();
  }
}

TEST_F(ListSelectionTest, LeadAndAnchorSettersSendNothingAndAcceptAnyValue)
{
  selection.SetLeadIndex(-20);
  selection.SetAnchorIndex(1000);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(selection.GetLeadIndex(), -20);
  EXPECT_EQ(selection.GetAnchorIndex(), 1000);
}

TEST_F(ListSelectionTest, SuspensionReportsOnceAtTheOutermostResumeOnlyOnARealChange)
{
  selection.SuspendNotifications();
  // The set is empty again at the resume, so two real changes in between add up to none.
  selection.SetSelected(4, true);
  selection.SetSelected(4, false);
  selection.ResumeNotifications();
  EXPECT_TRUE(log.empty());

  selection.SuspendNotifications();
  // Two suspensions need two resumes. The set goes from empty to {6}, and the Clear on the way,
  // which would notify by itself, stays silent too.
  selection.SuspendNotifications();
  selection.SetSelected(1, true);
  selection.SetSelected(2, true);
  selection.Clear();
  selection.SetSelected(6, true);
  selection.ResumeNotifications();
  EXPECT_TRUE(log.empty());
  selection.ResumeNotifications();
  EXPECT_EQ(log, (Log{"lslc"}));
}

TEST_F(ListSelectionTest, ChangesOfLeadOrAnchorAloneAreNoChange)
{
  Select({2});
  selection.SuspendNotifications();
  selection.SetLeadIndex(7);
  selection.SetAnchorIndex(7);
  selection.ResumeNotifications();
  EXPECT_TRUE(log.empty());
}

TEST_F(ListSelectionTest, UnmatchedResumeLeavesTheSelectionSilent)
{
  // Suspend and resume must be paired: after a surplus resume even an explicit notification is not
  // sent.
  selection.ResumeNotifications();
  selection.SetSelected(1, true);
  selection.NotifySelectionChanged();
  selection.Clear();
  EXPECT_TRUE(log.empty());
}

TEST_F(ListSelectionTest, FollowsRowsInsertedAndRemoved)
{
  struct Case {
    std::vector<int> rows;
    int anchor, lead;
    bool insert;
    int first, last;
    std::vector<int> rowsAfter;
    int anchorAfter, leadAfter;
    bool notified;
  };
  // Inserting 3..4 moves row 6 and its lead to 8; removing 1..2 drops row 2 and moves 6 to 4. An
  // anchor or lead of -1 means none and is not shifted, even by an insertion at 0. A set left
  // unchanged sends nothing.
  const Case cases[] = {
      {{2, 6}, 2, 6, true, 3, 4, {2, 8}, 2, 8, true},
      {{0}, 0, 0, true, 5, 5, {0}, 0, 0, false},
      {{2, 6}, 2, 6, false, 1, 2, {4}, 4, 4, true},  // the anchor row goes and takes the new lead
      {{2, 6}, 6, 2, false, 1, 2, {4}, 4, -1, true}, // the lead row goes
      {{5}, 5, 5, false, 0, 1, {3}, 3, 3, true},
      {{1}, 1, 1, false, 4, 9, {1}, 1, 1, false},
      {{1}, -1, -1, true, 0, 0, {2}, -1, -1, true},
  };
  for (const Case& c : cases) {
    selection.Clear();
    for (int row : c.rows)
      selection.SetSelected(row, true);
    // Set after the rows, because selecting a row moves both.
    selection.SetAnchorIndex(c.anchor);
    selection.SetLeadIndex(c.lead);
    log.clear();
    if (c.insert)
      selection.InsertIndices(c.first, c.last);
    else
      selection.RemoveIndices(c.first, c.last);
    const std::string what = (c.insert ? "insert " : "remove ") + std::to_string(c.first);
    EXPECT_EQ(Selected(selection), c.rowsAfter) << what;
    EXPECT_EQ(selection.GetAnchorIndex(), c.anchorAfter) << what;
    EXPECT_EQ(selection.GetLeadIndex(), c.leadAfter) << what;
    EXPECT_EQ(log, c.notified ? Log{"lslc"} : Log{}) << what;
  }
}

TEST_F(ListSelectionTest, RenumberingInsideASuspensionWaitsForTheResume)
{
  Select({3});
  selection.SuspendNotifications();
  // Row 3 moves to 4 and back to 3, so the comparison at the resume finds no change.
  selection.InsertIndices(0, 0);
  selection.RemoveIndices(0, 0);
  EXPECT_TRUE(log.empty());
  selection.ResumeNotifications();
  EXPECT_TRUE(log.empty()); // back where it started
  EXPECT_EQ(Selected(selection), (std::vector<int>{3}));
}

} // namespace
