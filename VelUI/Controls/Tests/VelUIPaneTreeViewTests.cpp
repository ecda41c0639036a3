/*
 * Exercises a tree view pane over a small string tree: its defaults, the effect of header and
 * selection mode, expansion messages, mapping points to rows, drops and column widths. The fixture
 * builds a view and a model but does not join them, so a test that needs rows calls SetModel
 * first. Many answers are compared with those of the frame, the inner pane that holds the
 * selector, or of the list header.
 */
#include "TreeViewTestSupport.h"
#include "VelUI/Controls/VelUIPaneTreeView.h"
#include "VelUI/Controls/VelUITreeSelectors.h"

using namespace VelUI;
using namespace VelUIControlsTest;

namespace {

class TreeViewTest : public ControlsTest {
protected:
  TreeViewTest()
  {
    view = new VelUIPaneTreeView(root.get(), 42);
    view->SetLocalBounds(Rect(0, 0, 120, 220));
    view->SetRenderer(0, new TextRenderer);
    // Paths below are child indexes from the root: {} is the root itself, {0} is "a", {0, 0} is
    // "a1", {0, 0, 0} is "a1x" and {1} is "b".
    model.SetRootNode(MakeNode(Node("root", {Node("a", {Node("a1", {Node("a1x", {Leaf("deep")})})}), Leaf("b")})));
  }
  // The model is a member here and dies before the base fixture, so the view must let go of it
  // first.
  ~TreeViewTest() override { view->SetModel(nullptr); }

  VelUIStringTreeModel model;
  VelUIPaneTreeView* view = nullptr;
};

TEST_F(TreeViewTest, ANewViewHasOneColumnNoHeaderAndNoSelector)
{
  EXPECT_EQ(view->GetClassID(), FourCC("trev"));
  EXPECT_EQ(view->GetNumberOfColumns(), 1);
  EXPECT_FALSE(view->IsShowingHeader());
  EXPECT_EQ(view->GetHeader(), nullptr);
  EXPECT_EQ(view->GetHorizontalScrollBarPolicy(), VelUIPaneScrollView::kPolicyNever);
  EXPECT_TRUE(view->IsShowingRoot());
  EXPECT_EQ(view->GetFrame()->GetSelector(), nullptr);
  EXPECT_EQ(view->GetViewport(), view->GetFrame());
  view->SetShowHeader(true);
  EXPECT_TRUE(view->IsShowingHeader());
  EXPECT_EQ(view->GetHeader(), view->GetListHeader());
  view->SetShowHeader(false);
  EXPECT_EQ(view->GetHeader(), nullptr);
  view->SetSelectionMode(VelUIPaneTreeView::kSelectionSingle);
  EXPECT_NE(dynamic_cast<VelUISingleTreeSelector*>(view->GetFrame()->GetSelector()), nullptr);
  view->SetSelectionMode(VelUIPaneTreeView::kSelectionMultiple);
  EXPECT_NE(dynamic_cast<VelUIPlatformTreeSelector*>(view->GetFrame()->GetSelector()), nullptr);
  // A mode that is neither of the two above removes the selector instead of keeping the last one.
  view->SetSelectionMode(7);
  EXPECT_EQ(view->GetFrame()->GetSelector(), nullptr);
}

TEST_F(TreeViewTest, PassesOnExpansionMessagesAndRevealsItems)
{
  view->SetModel(&model);
  MessageLog log;
  view->AddListener(&log);
  // Expands "a", "a1" and the revealed "a1x" itself, which gives three messages; the root is not
  // expanded along the way.
  VelUI::RevealItem(view, P({0, 0, 0}));
  EXPECT_EQ(log.Count(kTreeNodeExpandedMessage), 3);
  EXPECT_TRUE(view->IsExpanded(P({0})));
  EXPECT_TRUE(view->IsExpanded(P({0, 0})));
  EXPECT_TRUE(view->IsExpanded(P({0, 0, 0})));
  EXPECT_FALSE(view->IsExpanded(P({})));
  view->SetExpanded(P({0}), false);
  EXPECT_EQ(log.Count(kTreeNodeCollapsedMessage), 1);
  // Nothing for no view or an invalid path.
  VelUITreePath invalid;
  invalid.SetInvalid();
  VelUI::RevealItem(view, invalid);
  VelUI::RevealItem(nullptr, P({1}));
  EXPECT_EQ(log.Count(kTreeNodeExpandedMessage), 3);
  // The log lives on this test's stack while the view lives on in the fixture, so it has to be
  // removed here.
  view->RemoveListener(&log);
}

TEST_F(TreeViewTest, GetPathMapsPointsInTheViewToRows)
{
  view->SetModel(&model);
  view->SetExpanded(P({}), true);
  const Rect& frame = view->GetFrame()->GetLocalBounds();
  ASSERT_GT(view->GetRowHeight(), 0);
  const double rowHeight = view->GetRowHeight();
  // Points are {vertical, horizontal}. Row 0 is the shown root, so one row height plus 1 lands in
  // row 1, which is "a".
  EXPECT_EQ(view->GetPath({frame.top + rowHeight + 1.0, frame.left + 5.0}, true), P({0}));
  // Left of the frame: only with clipping off.
  EXPECT_FALSE(view->GetPath({frame.top + rowHeight + 1.0, frame.left - 1.0}, true).IsValid());
  EXPECT_EQ(view->GetPath({frame.top + rowHeight + 1.0, frame.left - 1.0}, false), P({0}));
  // The frame's right edge still counts.
  EXPECT_EQ(view->GetPath({frame.top + 1.0, static_cast<double>(frame.right)}, true), P({}));
}

TEST_F(TreeViewTest, DropsAreTheFramesAndDesiredWidthsCountTheTitle)
{
  view->SetAcceptDrops(true);
  EXPECT_TRUE(view->GetFrame()->IsAcceptingDrops());
  EXPECT_TRUE(view->IsAcceptingDrops());
  view->SetModel(&model);
  view->SetColumnName(0, U(std::string(80, 'W')));
  // Eighty wide letters make the title wider than the cells, so the header's width wins over the
  // frame's smaller one.
  EXPECT_EQ(view->GetDesiredColumnWidth(0), view->GetListHeader()->GetDesiredColumnWidth(0));
  EXPECT_GT(view->GetDesiredColumnWidth(0), view->GetFrame()->GetDesiredColumnWidth(0));
}

} // namespace
