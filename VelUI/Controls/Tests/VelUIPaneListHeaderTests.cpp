/*
 * Drives a column header through its own calls and through simulated mouse input, then checks what
 * the header reports and what its half (HeaderHalf) holds. The fixture builds a header without
 * columns, and the tests fill it with AddColumns before they move, hide or size anything. Calls
 * such as SelectColumn and SetColumnWidth take the logical index a column got when inserted, while
 * the half keeps its columns in visual order, so the two numbers differ after a move. The last two
 * tests carry this state through a preferences group.
 */
#include "ListViewTestSupport.h"
#include "VelSys/Preferences.h"
#include <stdexcept>

using namespace VelUI;
using namespace VelUIControlsTest;

namespace {

class ListHeaderTest : public ControlsTest {
protected:
  ListHeaderTest()
  {
    header = new VelUIPaneListHeader(root.get(), 7);
    header->AddListener(&log);
    // Bounds are top, left, bottom, right: 17 high and 300 wide. The proportional and hit tests
    // below calculate with these two numbers.
    header->SetLocalBounds(Rect(0, 0, 17, 300));
  }
  // The log is a member here and dies before the inherited root under which the header was made,
  // so it has to be unregistered first.
  ~ListHeaderTest() override { header->RemoveListener(&log); }

  // Works on an empty header: InsertColumn takes just the index after the last column, and the
  // loop starts at 0.
  void AddColumns(int count)
  {
    for (int column = 0; column < count; ++column)
      header->InsertColumn(column, U("Title " + std::to_string(column)), 100);
  }
  VelUIPaneListHeader* header = nullptr;
  MessageLog log;
};

// Records the action each 'lhch' carries.
class ActionLog : public VelSys::Listener {
public:
  bool ListenToMessageSelf(const VelSys::Broadcaster*, unsigned long code, VelSys::BroadcastParameter* parameter) override
  {
    // The parameter is dereferenced and cast for this one message; the reference cast would throw
    // std::bad_cast for a parameter of another type.
    if (code == kListHeaderChangedMessage)
      actions.push_back(static_cast<int>(dynamic_cast<ListHeaderBroadcastParameter&>(*parameter).GetValue()->GetAction()));
    return true;
  }
  // As the tests below show, 0 stands for a changed width, 1 for a changed selection and 2 for a
  // toggled sort order.
  std::vector<int> actions;
};

TEST_F(ListHeaderTest, FirstColumnIsSelectedAscending)
{
  EXPECT_EQ(header->GetClassID(), FourCC("lhea"));
  AddColumns(3);
  // No SelectColumn call came before: inserting the first column selected it.
  EXPECT_EQ(header->GetSelectedColumn(), 0);
  EXPECT_EQ(header->GetSortOrder(), kAscending);
  EXPECT_FALSE(header->IsSortInverted());
  EXPECT_EQ(HeaderHalf(*header).columns.size(), 3u);
  EXPECT_EQ(HeaderHalf(*header).columns[1].GetWidth(), 100);
  // Columns are only appended.
  EXPECT_EQ(header->InsertColumn(1, U("late"), 50), -1);
  EXPECT_EQ(header->GetNumberOfColumns(), 3);
}

TEST_F(ListHeaderTest, SortOrderWithoutSelectedColumnUsesColumnZero)
{
  AddColumns(2);
  header->SelectColumn(-1);
  EXPECT_EQ(header->GetSelectedColumn(), -1);
  // With -1 selected the order is stored in column 0. Selecting column 1 afterwards reads that
  // column's own order, which stayed ascending.
  header->SetSortInverted(true);
  EXPECT_EQ(HeaderHalf(*header).columns[0].GetSortOrder(), kDescending);
  EXPECT_EQ(HeaderHalf(*header).columns[1].GetSortOrder(), kAscending);
  EXPECT_TRUE(header->IsSortInverted());
  header->SelectColumn(1);
  EXPECT_FALSE(header->IsSortInverted());
}

TEST_F(ListHeaderTest, HidingTheSelectedColumnSelectsTheFirstShownSelectable)
{
  AddColumns(4);
  header->MoveColumn(3, 0); // visual order 3 0 1 2
  header->SetColumnSelectable(3, false);
  header->SelectColumn(1);
  header->SetColumnVisible(1, false);
  // Column 3 comes first visually but is not selectable, so the search goes on to column 0.
  EXPECT_EQ(header->GetSelectedColumn(), 0);
  // Hidden columns are not counted: 3 0 2 are shown, which puts column 2 at position 2.
  EXPECT_EQ(header->GetVisibleIndex(2), 2);
  header->SetColumnSelectable(2, false);
  header->SetColumnVisible(0, false);
  // Columns 3 and 2 are still shown, but neither may be selected.
  EXPECT_EQ(header->GetSelectedColumn(), -1);
  EXPECT_EQ(HeaderHalf(*header).selected, -1);
}

TEST_F(ListHeaderTest, ReshownColumnComesBackAtItsEffectiveMinimumAscending)
{
  AddColumns(2);
  header->SetColumnMinimumWidth(1, 30);
  header->SetColumnStandardWidth(1, 45);
  header->SelectColumn(1);
  header->SetSortInverted(true);
  header->SetColumnVisible(1, false);
  // The effective minimum is the larger of minimum and standard width, here 45 out of 30 and 45.
  // The former width of 100 is lost by hiding.
  EXPECT_EQ(header->GetColumnWidth(1), 45);
  // Width queries accept an index without a column: the minimum falls back to the default of 10
  // and the width to 0.
  EXPECT_EQ(header->GetColumnMinimumWidth(-1), 10);
  EXPECT_EQ(header->GetColumnWidth(5), 0);
  header->SetColumnVisible(1, true);
  const ColumnHeaderImpInfo info = HeaderHalf(*header).columns.at(1);
  EXPECT_EQ(info.GetWidth(), 45);
  EXPECT_EQ(info.GetMinimumWidth(), 45);
  EXPECT_EQ(info.GetSortOrder(), kAscending);
  // A column that may no longer be hidden is shown.
  header->SetColumnVisible(0, false);
  header->SetColumnHidable(0, false);
  EXPECT_TRUE(header->IsColumnVisible(0));
}

TEST_F(ListHeaderTest, ProportionalWidthsFollowTheHeaderWidth)
{
  AddColumns(3);
  header->SetResizePolicy(VelUIPaneListHeader::kProportional);
  header->SetColumnProportion(0, 1);
  header->SetColumnProportion(1, 2);
  header->SetColumnProportion(2, 0);
  header->SetColumnStandardWidth(2, 60);
  header->UpdateGeometry();
  // 300 − (10 + 10 + 60) = 220 shared 1 : 2.
  EXPECT_EQ(header->GetColumnWidth(0), 10 + 73);
  EXPECT_EQ(header->GetColumnWidth(1), 10 + 147);
  EXPECT_EQ(header->GetColumnWidth(2), 60);
  // Under the proportional policy a width set by hand has no effect.
  header->SetColumnWidth(0, 200);
  EXPECT_EQ(header->GetColumnWidth(0), 83);
  // Narrower than the minimums: every column keeps its effective minimum.
  header->SetSize(50, 17);
  EXPECT_EQ(header->GetColumnWidth(0), 10);
  EXPECT_EQ(header->GetColumnWidth(2), 60);
  // Unlike the width queries, the proportion calls throw for an index without a column.
  EXPECT_THROW(header->SetColumnProportion(3, 1), std::out_of_range);
  EXPECT_THROW(header->GetColumnProportion(-1), std::out_of_range);
}

TEST_F(ListHeaderTest, InteractiveWidthsIgnoreProportionsAndDragsNotify)
{
  AddColumns(2);
  ActionLog actions;
  // Attached after AddColumns, so whatever the insertions send stays out of the expected actions.
  header->AddListener(&actions);
  header->SetColumnProportion(0, 5);
  // A width below the default minimum is raised to 10, not refused, and is still reported.
  header->SetColumnWidth(0, 3);
  EXPECT_EQ(header->GetColumnWidth(0), 10);
  header->SetColumnWidth(1, 140);
  EXPECT_EQ(header->GetColumnWidth(1), 140);
  HeaderHalf(*header).DragDivider(0, 77);
  EXPECT_EQ(header->GetColumnWidth(0), 77);
  // One action for each of the two set widths and one for the drag; setting the proportion sent
  // none.
  EXPECT_EQ(actions.actions, (std::vector<int>{0, 0, 0}));
  // Divider drags reach the half only under the interactive policy.
  TrackMouseActionParameters track;
  track.dragging = true;
  header->DoTrackMouseAction(track);
  const std::size_t tracked = HeaderHalf(*header).tracks.size();
  header->SetResizePolicy(VelUIPaneListHeader::kProportional);
  header->DoTrackMouseAction(track);
  EXPECT_EQ(HeaderHalf(*header).tracks.size(), tracked);
  // The log is a local, and the header outlives it.
  header->RemoveListener(&actions);
}

TEST_F(ListHeaderTest, MovingColumns)
{
  AddColumns(3);
  header->SelectColumn(0);
  // The target is a gap counted before the column is taken out: gap 3 is the end of three columns,
  // so column 0 lands at position 2 and the order becomes 1 2 0.
  header->MoveColumn(0, 3);
  EXPECT_EQ(header->GetVisualIndex(0), 2);
  EXPECT_EQ(header->GetLogicalIndex(0), 1);
  EXPECT_EQ(header->GetSelectedColumn(), 0);
  // The header still reports logical column 0, whereas the half is told the visual position 2.
  EXPECT_EQ(HeaderHalf(*header).selected, 2);
  EXPECT_EQ(UTF8FromUni16String(HeaderHalf(*header).columns[2].GetText()), "Title 0");
  header->MoveColumn(2, 1); // its own position
  EXPECT_EQ(header->GetVisualIndex(2), 1);
  header->MoveColumn(2, 0);
  EXPECT_EQ(header->GetLogicalIndex(0), 2);
  EXPECT_EQ(header->GetLogicalIndex(3), -1);
  header->MoveColumn(1, 4); // beyond the end: ignored
  EXPECT_EQ(header->GetVisualIndex(1), 1);
}

TEST_F(ListHeaderTest, ColumnUnderAPoint)
{
  AddColumns(3);
  header->SetColumnWidth(0, 50);
  header->SetColumnVisible(1, false);
  EXPECT_EQ(header->GetLogicalIndex(VelSys::TemplatePoint<int>(5, 50)), 0); // both ends count
  // Points are vertical, then horizontal. Column 0 ends at 50 and column 1 is hidden, so column 2
  // follows directly and ends at 150; 151 lies past it, and a vertical 18 lies below the header.
  EXPECT_EQ(header->GetLogicalIndex(VelSys::TemplatePoint<int>(5, 51)), 2);
  EXPECT_EQ(header->GetLogicalIndex(VelSys::TemplatePoint<int>(5, 151)), -1);
  EXPECT_EQ(header->GetLogicalIndex(VelSys::TemplatePoint<int>(18, 5)), -1);
}

TEST_F(ListHeaderTest, ClickingTitlesSelectsAndTogglesTheSort)
{
  AddColumns(2);
  ActionLog actions;
  header->AddListener(&actions);
  HeaderHalf(*header).DoMouseButtonAction(Button(true, 5, 150));
  EXPECT_EQ(header->GetSelectedColumn(), 1);
  HeaderHalf(*header).DoMouseButtonAction(Button(false, 5, 150));
  HeaderHalf(*header).DoMouseButtonAction(Button(true, 5, 150));
  // The first press selected column 1, the release did nothing, and this second press on the
  // selected title toggled its order.
  EXPECT_TRUE(header->IsSortInverted());
  header->SetColumnSelectable(0, false);
  HeaderHalf(*header).DoMouseButtonAction(Button(true, 5, 20));
  EXPECT_EQ(header->GetSelectedColumn(), 1);
  // The press on the unselectable column 0 changed nothing and sent nothing.
  EXPECT_EQ(actions.actions, (std::vector<int>{1, 2}));
  header->RemoveListener(&actions);
}

TEST_F(ListHeaderTest, StateRoundTripsThroughPreferences)
{
  AddColumns(3);
  header->SetColumnWidth(1, 120);
  header->MoveColumn(2, 0);
  header->SetColumnVisible(0, false);
  header->SelectColumn(1);
  header->SetSortInverted(true);
  VelSys::PreferencesGroupRef group = VelSys::PreferencesGroup::Create();
  header->SaveState(*group);

  auto* other = new VelUIPaneListHeader(root.get(), 8);
  // RestoreState is given columns to arrange; their widths of 100 differ from the saved 120, so a
  // width that was not restored would show.
  for (int column = 0; column < 3; ++column)
    other->InsertColumn(column, U("x"), 100);
  other->RestoreState(*group);
  EXPECT_EQ(other->GetLogicalIndex(0), 2);
  EXPECT_EQ(other->GetLogicalIndex(1), 0);
  EXPECT_FALSE(other->IsColumnVisible(0));
  EXPECT_EQ(other->GetColumnWidth(1), 120);
  EXPECT_EQ(other->GetSelectedColumn(), 1);
  EXPECT_TRUE(other->IsSortInverted());
}

TEST_F(ListHeaderTest, RestoringStopsAtTheFirstMissingColumn)
{
  AddColumns(3);
  VelSys::PreferencesGroupRef group = VelSys::PreferencesGroup::Create();
  VelSys::PreferencesGroupRef stored = group->AddSubGroup("Header");
  // Visual position 0 holds column 2 and position 1 holds column 0. No entry describes position 2,
  // although the header has three columns.
  const int logical[] = {2, 0};
  for (int visual = 0; visual < 2; ++visual) {
    VelSys::PreferencesGroupRef column = stored->AddSubGroup("Column Visual Index=" + std::to_string(visual));
    column->SetInteger("Logical Index", logical[visual]);
    column->SetBoolean("Visible", true);
    column->SetInteger("Width", 90 + visual);
  }
  stored->SetInteger("Selected Column", 2);
  stored->SetBoolean("Inverted Sort Order", true);
  header->RestoreState(*group);
  EXPECT_EQ(header->GetLogicalIndex(0), 2);
  EXPECT_EQ(header->GetLogicalIndex(1), 0);
  EXPECT_EQ(header->GetColumnWidth(2), 90);
  EXPECT_EQ(header->GetColumnWidth(0), 91);
  // Both entries were applied before the gap was met, but the stored selection 2 and the inverted
  // order come after the columns and are left unread.
  EXPECT_EQ(header->GetSelectedColumn(), 0);
  EXPECT_FALSE(header->IsSortInverted());
  // No "Header" group: nothing changes.
  header->RestoreState(*VelSys::PreferencesGroup::Create());
  EXPECT_EQ(header->GetLogicalIndex(0), 2);
}

} // namespace
