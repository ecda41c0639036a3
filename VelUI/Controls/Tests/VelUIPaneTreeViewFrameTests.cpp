/*
 * Checks how a tree frame turns a model into visible rows and keeps them right as things change.
 * Small string trees are shown, then altered through expansion, sorting, filtering, grouping,
 * scrolling or the model's own messages, and the texts of the rows in view are compared with the
 * expected order. Paths hold model indices, whereas rows are counted as they appear on screen, and
 * the two differ once rows are sorted, grouped or nested. The frame has room for five rows, so
 * longer expected lists end there.
 */
#include "TreeViewTestSupport.h"
#include "VelUI/Controls/VelUIPaneTreeView.h"
#include "VelUI/Models/VelUIModelComparator.h"
#include "VelUI/Models/VelUIModelGrouper.h"
#include "VelUI/Testing/VelUIRecordingContainerImps.h"

using namespace VelUI;
using namespace VelUIControlsTest;

namespace {

class TextComparator : public VelUIModelComparator {
public:
  // The casts are unchecked, so the comparator fits trees of string models alone. Equal texts are
  // not less than each other, as sorting requires.
  bool Less(const VelUIModel& a, const VelUIModel& b) override
  {
    return static_cast<const VelUIStringModel&>(a).GetString() < static_cast<const VelUIStringModel&>(b).GetString();
  }
};

// Groups the items whose texts start with the same character.
class FirstCharGrouper : public VelUIModelGrouper {
public:
  // substr(0, 1) does not throw on an empty text but gives an empty one, so empty texts form a
  // group of their own.
  bool Group(const VelUIModel& a, const VelUIModel& b) const override
  {
    return static_cast<const VelUIStringModel&>(a).GetString().substr(0, 1) ==
           static_cast<const VelUIStringModel&>(b).GetString().substr(0, 1);
  }
};

class InfoFactory : public VelUIPaneFactory {
public:
  VelUIPane* Create(VelUIPane* parent) const override { return new VelUIPaneContaining(parent, 0u); }
};

// Records the paths of 'trne' and 'trnc'.
class ExpansionLog : public VelSys::Listener {
public:
  // An entry is a sign and the path's indices run together: opening [0, 1] gives "+01". This stays
  // unambiguous while the indices are below 10. The cast gives null for a missing parameter or one
  // of another type, and such messages are passed over.
  bool ListenToMessageSelf(const VelSys::Broadcaster*, unsigned long code, VelSys::BroadcastParameter* parameter) override
  {
    const auto* path = dynamic_cast<TreePathParameter*>(parameter);
    if (path && (code == kTreeNodeExpandedMessage || code == kTreeNodeCollapsedMessage)) {
      std::string text = code == kTreeNodeExpandedMessage ? "+" : "-";
      for (auto index = path->GetValue().Begin(); index != path->GetValue().End(); ++index)
        text += std::to_string(*index);
      entries.push_back(text);
    }
    return true;
  }
  std::vector<std::string> entries;
};

// Paths used with this tree: a is [0], a2 is [0, 1], a2x is [0, 1, 0], b is [1] and c is [2].
const TreeSpec kTree = Node("root", {Node("a", {Leaf("a1"), Node("a2", {Leaf("a2x")})}), Leaf("b"), Node("c", {Leaf("c1")})});

using TreeFrame = TreeFrameTest;
using Rows = std::vector<std::string>;

TEST_F(TreeFrame, ShowsThePreOrderOfTheOpenNodes)
{
  EXPECT_EQ(frame->GetClassID(), FourCC("tref"));
  EXPECT_EQ(frame->GetThemeID(), FourCC("itms"));
  Show(kTree, true);
  // The root shown and closed: one row.
  EXPECT_EQ(ShownRows(*frame), (Rows{"root"}));
  frame->SetExpanded(P({}), true);
  EXPECT_EQ(ShownRows(*frame), (Rows{"root", "a", "b", "c"}));
  frame->SetShowRoot(false);
  EXPECT_EQ(ShownRows(*frame), (Rows{"a", "b", "c"}));
  frame->SetExpanded(P({0}), true);
  frame->SetExpanded(P({0, 1}), true);
  // At 20 pixels a row, the frame's height of 100 is used up by five rows, so c, the sixth, is cut
  // off.
  EXPECT_EQ(ShownRows(*frame), (Rows{"a", "a1", "a2", "a2x", "b"}));
  // Rows are indented by their level below the shown root.
  EXPECT_EQ(frame->GetPaneCache()[0][0]->GetParent()->GetLocalBounds().left, 4);
  // a2x is at level 2, so two steps of 19 are added to the margin of 4, which makes 42.
  EXPECT_EQ(frame->GetPaneCache()[3][0]->GetParent()->GetLocalBounds().left, 2 * 19 + 4);
  // Only nodes have a button, and it shows whether they are open.
  EXPECT_TRUE(frame->GetDisclosureButton(0)->IsVisible());
  EXPECT_TRUE(frame->GetDisclosureButton(0)->IsDisclosed());
  EXPECT_FALSE(frame->GetDisclosureButton(1)->IsVisible());
  int32_t total = 0, visible = 0, position = 0;
  verticalBar->GetScrollBarInfo(total, visible, position);
  EXPECT_EQ(total, 6);
  EXPECT_EQ(visible, 5);
  // Scrolling reuses the same row panes.
  dynamic_cast<VelUIRecordingScrollBarImp&>(*verticalBar->GetImp()).UserMovesTo(1);
  EXPECT_EQ(ShownRows(*frame), (Rows{"a1", "a2", "a2x", "b", "c"}));
  EXPECT_EQ(frame->GetPaneCache().size(), 5u);
  // After scrolling by one, vertical 25 falls into the second visible row, which is a2.
  EXPECT_EQ(frame->GetPath({25.0, 3.0}), P({0, 1}));
  // The five rows end at 100, and a point on that edge is already outside.
  EXPECT_FALSE(frame->GetPath({100.0, 3.0}).IsValid());
  // A sub-tree as the root.
  frame->SetRootPath(P({0}));
  // a2 is still open, so changing the root keeps the expansion below it.
  EXPECT_EQ(ShownRows(*frame), (Rows{"a1", "a2", "a2x"}));
}

TEST_F(TreeFrame, EachColumnIsMeasuredOncePerMeasure)
{
  int measures = 0;
  frame->SetNumberOfColumns(3);
  // The renderers share one counter, so measuring each column twice would bring it to 6.
  for (int column = 0; column < 3; ++column)
    frame->SetRenderer(column, new MeasuredRenderer(frame, &measures));
  Show(kTree);
  EXPECT_EQ(measures, 3);
  EXPECT_EQ(frame->GetRowHeight(), 20);
  for (int column = 0; column < 3; ++column)
    EXPECT_EQ(header->GetColumnStandardWidth(column), 60);
}

TEST_F(TreeFrame, InfoPaneCoversTheFrameOnlyWithoutAModel)
{
  Show(Node("root", {}));
  frame->SetInfoPaneFactory(new InfoFactory);
  ASSERT_NE(frame->GetInfoPane(), nullptr);
  EXPECT_TRUE(ShownRows(*frame).empty());
  // A model without rows is still a model, so the info pane stays hidden.
  EXPECT_FALSE(frame->GetInfoPane()->IsVisible());
  frame->SetModel(nullptr);
  EXPECT_TRUE(frame->GetInfoPane()->IsVisible());
  EXPECT_EQ(frame->GetInfoPane()->GetLocalBounds(), Rect(0, 0, 100, 200));
}

TEST_F(TreeFrame, RowsExpansionAndSelectionFollowModelMessages)
{
  Show(kTree);
  frame->SetExpanded(P({2}), true);
  frame->GetSelection()->SetSelected(P({2, 0}), true);
  // Inserted before c, which makes the paths [2] and [2, 0] stale; the frame has to turn them into
  // [3] and [3, 0].
  model.InsertChildItem(model.GetRootItem(), 1, new VelUIStringTreeModel(MakeNode(Leaf("new"))));
  // The open node moved down with its selected child.
  EXPECT_EQ(ShownRows(*frame), (Rows{"a", "new", "b", "c", "c1"}));
  EXPECT_TRUE(frame->IsExpanded(P({3})));
  EXPECT_EQ(SelectedPaths(*frame->GetSelection()), (std::vector<VelUITreePath>{P({3, 0})}));
  // Extracting hands the item to the caller, hence the delete.
  delete model.ExtractChildItem(model.GetRootItem(), 0);
  EXPECT_EQ(ShownRows(*frame), (Rows{"new", "b", "c", "c1"}));
  EXPECT_TRUE(frame->IsExpanded(P({2})));
  EXPECT_EQ(SelectedPaths(*frame->GetSelection()), (std::vector<VelUITreePath>{P({2, 0})}));
  // During a batch no cell keeps an item the batch may delete.
  model.BeginAction();
  delete model.ExtractChildItem(model.GetRootItem(), 0);
  EXPECT_TRUE(ShownRows(*frame).empty());
  model.EndAction();
  EXPECT_EQ(ShownRows(*frame), (Rows{"b", "c", "c1"}));
  // A wholesale change loses expansion, selection and scrolling.
  model.DoSendMessage(FourCC("modc"));
  EXPECT_EQ(ShownRows(*frame), (Rows{"b", "c"}));
  EXPECT_TRUE(frame->GetSelection()->IsEmpty());
}

TEST_F(TreeFrame, AModelDestroyedWhileShownIsForgotten)
{
  auto shortLived = std::make_unique<VelUIStringTreeModel>(MakeNode(kTree));
  frame->SetModel(shortLived.get());
  // The frame does not own the model. Its pointer must turn null here, or later calls would reach
  // freed memory.
  shortLived.reset();
  EXPECT_EQ(frame->GetModel(), nullptr);
  EXPECT_TRUE(ShownRows(*frame).empty());
}

TEST_F(TreeFrame, SortsEveryLevelAndInvertsWithoutAComparator)
{
  Show(Node("root", {Node("b", {Leaf("b2"), Leaf("b1")}), Leaf("c"), Leaf("a")}));
  frame->SetExpanded(P({0}), true);
  EXPECT_EQ(ShownRows(*frame), (Rows{"b", "b2", "b1", "c", "a"}));
  header->SetSortInverted(true);
  // Each level is reversed on its own, so b1 and b2 stay below b while b moves to the end.
  EXPECT_EQ(ShownRows(*frame), (Rows{"a", "c", "b", "b1", "b2"}));
  frame->SetComparator(0, new TextComparator);
  // The header is still inverted, so the comparator's ascending order comes out descending.
  EXPECT_EQ(ShownRows(*frame), (Rows{"c", "b", "b2", "b1", "a"}));
  header->SetSortInverted(false);
  EXPECT_EQ(ShownRows(*frame), (Rows{"a", "b", "b1", "b2", "c"}));
  // A reverse comparator is used as it is for the inverted order.
  frame->SetReverseComparator(0, new TextComparator);
  header->SetSortInverted(true);
  // The reverse comparator given here sorts upwards, so ascending rows show that its result is not
  // inverted once more.
  EXPECT_EQ(ShownRows(*frame), (Rows{"a", "b", "b1", "b2", "c"}));
  EXPECT_THROW(frame->SetComparator(1, new TextComparator), std::out_of_range);
}

TEST_F(TreeFrame, FiltersHideRowsAndTheirSelection)
{
  Show(kTree);
  frame->GetSelection()->SetSelected(P({1}), true);
  frame->SetFilter(0, new WithoutFilter('b'));
  EXPECT_EQ(ShownRows(*frame), (Rows{"a", "c"}));
  EXPECT_TRUE(frame->GetSelection()->IsEmpty());
}

TEST_F(TreeFrame, DisclosureButtonsActOnTheScopeOfTheModifiers)
{
  Show(kTree);
  ExpansionLog log;
  frame->AddListener(&log);
  Disclose(0);
  // A plain click opens one level: a2 appears but is still closed.
  EXPECT_EQ(ShownRows(*frame), (Rows{"a", "a1", "a2", "b", "c"}));
  EXPECT_EQ(log.entries, (std::vector<std::string>{"+0"}));
  // Command acts on the node alone.
  Disclose(2, 0x100);
  EXPECT_TRUE(frame->IsExpanded(P({0, 1})));
  // Closing keeps the sub-nodes' state for the reopening.
  Disclose(0);
  EXPECT_EQ(ShownRows(*frame), (Rows{"a", "b", "c"}));
  Disclose(0);
  // a2x is back without a2 having been opened again, and pushes c out of view.
  EXPECT_EQ(ShownRows(*frame), (Rows{"a", "a1", "a2", "a2x", "b"}));
  // Option closes the node and every node below it; Option again opens them all.
  log.entries.clear();
  Disclose(0, 0x800);
  EXPECT_FALSE(frame->IsExpanded(P({0, 1})));
  // The sub-node is reported before the node that holds it.
  EXPECT_EQ(log.entries, (std::vector<std::string>{"-01", "-0"}));
  Disclose(0, 0x800);
  EXPECT_TRUE(frame->IsExpanded(P({0, 1})));
  // Shift opens every sibling node, also those a filter hides.
  Disclose(0);
  frame->SetFilter(0, new WithoutFilter('c'));
  Disclose(0, 0x200);
  EXPECT_TRUE(frame->IsExpanded(P({0})));
  // c has no row while the filter hides it, so its state is asked for by path.
  EXPECT_TRUE(frame->IsExpanded(P({2})));
  frame->RemoveListener(&log);
}

TEST_F(TreeFrame, ClosingANodeDeselectsItsHiddenRows)
{
  Show(kTree);
  frame->SetExpanded(P({0}), true);
  frame->GetSelection()->SetSelected(P({0, 0}), true);
  frame->SetExpanded(P({0}), false);
  EXPECT_TRUE(frame->GetSelection()->IsEmpty());
}

TEST_F(TreeFrame, GroupedSiblingsAreAdjacentAndOpenTogether)
{
  Show(Node("root", {Node("x1", {Leaf("in x1")}), Leaf("y"), Leaf("x2"), Node("x3", {Leaf("in x3")}), Leaf("z1"),
                     Leaf("z2")}));
  frame->SetGrouper(new FirstCharGrouper);
  frame->SetModel(&model);
  // x2 and x3 are drawn up to x1, past y, which stands between them in the model. z2 would be the
  // sixth row and is out of view.
  EXPECT_EQ(ShownRows(*frame), (Rows{"x1", "x2", "x3", "y", "z1"}));
  const std::vector<VelUIPaneTreeViewFrame::ItemEntry>& items = frame->GetItems();
  // The first member leads its group. The x group does not count as one of leaves, because x1 and
  // x3 have children even though x2 has none.
  EXPECT_TRUE(items[0].groupLeader);
  EXPECT_FALSE(items[0].groupOfLeaves);
  EXPECT_TRUE(items[1].grouped);
  EXPECT_FALSE(items[1].groupLeader);
  EXPECT_FALSE(items[3].grouped);
  EXPECT_TRUE(items[4].groupLeader && items[4].groupOfLeaves);
  // Only a leader whose group has children shows a button; members are themed so.
  EXPECT_TRUE(frame->GetDisclosureButton(0)->IsVisible());
  EXPECT_FALSE(frame->GetDisclosureButton(1)->IsVisible());
  EXPECT_FALSE(frame->GetDisclosureButton(2)->IsVisible());
  EXPECT_FALSE(frame->GetDisclosureButton(4)->IsVisible());
  EXPECT_TRUE(frame->GetRowPane(1)->GetThemeOptions().IsNonDisclosableRow());
  ExpansionLog log;
  frame->AddListener(&log);
  Disclose(0);
  // The paths are those of the model, not of the rows: x3 shows in row 2 but is [3]. The leaf x2
  // is reported as well, since the whole group opens.
  EXPECT_EQ(log.entries, (std::vector<std::string>{"+0", "+2", "+3"}));
  EXPECT_EQ(ShownRows(*frame), (Rows{"x1", "in x1", "x2", "x3", "in x3"}));
  frame->RemoveListener(&log);
  // A new member of the open group opens with it.
  model.InsertChildItem(model.GetRootItem(), 1, new VelUIStringTreeModel(MakeNode(Node("x4", {Leaf("in x4")}))));
  EXPECT_TRUE(frame->IsExpanded(P({1})));
  EXPECT_EQ(ShownRows(*frame), (Rows{"x1", "in x1", "x4", "in x4", "x2"}));
}

TEST_F(TreeFrame, ScrollToShowsARowAndTheSelection)
{
  Show(Node("root", {Leaf("0"), Leaf("1"), Leaf("2"), Leaf("3"), Leaf("4"), Leaf("5"), Node("6", {Leaf("6a")})}));
  frame->ScrollTo(P({6}));
  // Seven rows with five in view leave 2 as the highest first row, which brings row 6 to the
  // bottom.
  EXPECT_EQ(frame->GetFirstRow(), 2);
  frame->ScrollTo(P({0}));
  EXPECT_EQ(frame->GetFirstRow(), 0);
  frame->ScrollTo(P({6, 0}));
  // [6, 0] has no row while its node is closed, so ScrollTo leaves the view alone.
  EXPECT_EQ(frame->GetFirstRow(), 0);
  // A selected row in a closed node is shown by its node.
  frame->GetSelection()->SetSelected(P({6, 0}), true);
  frame->ScrollToSelection();
  EXPECT_EQ(frame->GetFirstRow(), 2);
}

TEST_F(TreeFrame, LosingTheFocusRethemesWithoutRendering)
{
  Show(Node("root", {Leaf("a"), Leaf("b"), Leaf("c"), Leaf("d"), Leaf("e")})); // no empty row to clear
  Focus(frame);
  EXPECT_TRUE(frame->GetRowPane(0)->GetThemeOptions().IsActive());
  // Read after the focus was given, so updates caused by gaining it are not counted against losing
  // it.
  const int before = updates;
  VelUIPointerEvent<VelUIPane> lost(FourCC("foou"), frame);
  application->HandleEvent(lost);
  EXPECT_FALSE(frame->GetRowPane(0)->GetThemeOptions().IsActive());
  EXPECT_EQ(updates, before);
}

TEST_F(TreeFrame, DesiredWidthCountsTheIndentation)
{
  Show(kTree);
  frame->SetExpanded(P({0}), true);
  // "a1" at level 1: 60 + 2 characters + (1 + 1) × 19 + 4.
  EXPECT_EQ(frame->GetDesiredColumnWidth(0), 62 + 2 * 19 + 4);
  frame->SetModel(nullptr);
  EXPECT_EQ(frame->GetDesiredColumnWidth(0), 0);
}

} // namespace
