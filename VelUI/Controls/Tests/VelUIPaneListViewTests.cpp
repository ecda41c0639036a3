/*
 * Exercises a one-column list view holding ten rows and checks how it coordinates its frame,
 * header and selection. The fixture creates the view under the test root and attaches the model
 * before a test body runs, so a test starts from a filled list. Clicks go straight to the frame as
 * points, which become row indices through the row height of 20, and their effect is read back
 * from the view's selection.
 */
#include "ListViewTestSupport.h"
#include "VelUI/Controls/VelUIPaneListView.h"

using namespace VelUI;
using namespace VelUIControlsTest;

namespace {

class ListView : public ControlsTest {
protected:
  ListView()
  {
    view = new VelUIPaneListView(root.get(), 42);
    view->SetLocalBounds(Rect(0, 0, 130, 200));
    view->UpdateGeometry();
    view->SetRenderer(0, new TextRenderer);
    Fill(model, {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"});
    view->SetModel(&model);
  }
  // The model is a member of this fixture and dies before the inherited root does, so the view has
  // to let go of it first.
  ~ListView() override { view->SetModel(nullptr); }

  VelUIPane::ClickActionParameters ClickOnRow(int row) const
  {
    // The vertical coordinate comes first. Row 1 gives 1 * 20 + 5 = 25, which lies inside that
    // row's band from 20 to 40.
    return VelUIPane::ClickActionParameters({row * 20.0 + 5.0, 5.0}, 0, 1);
  }

  VelUIDefaultListModel model;
  VelUIPaneListView* view = nullptr;
};

TEST_F(ListView, StartsWithOneColumnNoHeaderAndNoSelection)
{
  EXPECT_EQ(view->GetClassID(), FourCC("lstv"));
  EXPECT_EQ(view->GetNumberOfColumns(), 1);
  EXPECT_FALSE(view->IsShowingHeader());
  EXPECT_EQ(view->GetHeader(), nullptr);
  EXPECT_EQ(view->GetViewport(), view->GetFrame());
  EXPECT_EQ(view->GetHorizontalScrollBarPolicy(), VelUIPaneScrollView::kPolicyNever);
  EXPECT_FALSE(view->GetHorizontalScrollBar()->IsVisible());
  EXPECT_EQ(view->GetListHeader()->GetResizePolicy(), VelUIPaneListHeader::kProportional);
  EXPECT_EQ(view->GetRowHeight(), 20);
  view->GetFrame()->DoClickAction(ClickOnRow(1));
  EXPECT_TRUE(view->GetSelection()->IsEmpty());
  // The hidden header still spreads the columns over the frame's width.
  EXPECT_EQ(view->GetListHeader()->GetColumnWidth(0), view->GetFrame()->GetContentBounds().GetWidth());
}

TEST_F(ListView, ShowingTheHeaderPutsItAboveTheRows)
{
  view->SetShowHeader(true);
  EXPECT_TRUE(view->IsShowingHeader());
  EXPECT_EQ(view->GetHeader(), view->GetListHeader());
  EXPECT_EQ(view->GetFrame()->GetLocalBounds().top, view->GetListHeader()->GetLocalBounds().bottom);
  view->SetShowHeader(true);
  EXPECT_EQ(view->GetHeader(), view->GetListHeader());
  view->SetShowHeader(false);
  EXPECT_EQ(view->GetHeader(), nullptr);
}

TEST_F(ListView, SelectionModesChooseTheSelector)
{
  view->SetSelectionMode(VelUIPaneListView::kSelectionSingle);
  view->GetFrame()->DoClickAction(ClickOnRow(1));
  // 45 / 20 falls in row 2. In single mode the click replaces row 1 even with 0x200 passed.
  view->GetFrame()->DoClickAction(VelUIPane::ClickActionParameters({45.0, 5.0}, 0x200, 1));
  EXPECT_EQ(Selected(*view->GetSelection()), (std::vector<int>{2}));
  view->SetSelectionMode(VelUIPaneListView::kSelectionMultiple);
  // 85 / 20 falls in row 4. With 0x200 in multiple mode the selection extends from the earlier row
  // 2, giving 2, 3, 4.
  view->GetFrame()->DoClickAction(VelUIPane::ClickActionParameters({85.0, 5.0}, 0x200, 1));
  EXPECT_EQ(Selected(*view->GetSelection()), (std::vector<int>{2, 3, 4}));
  // Taking the selector away stops further choosing but leaves the existing selection untouched.
  view->SetSelectionMode(VelUIPaneListView::kSelectionNone);
  EXPECT_EQ(view->GetFrame()->GetSelector(), nullptr);
  EXPECT_EQ(Selected(*view->GetSelection()), (std::vector<int>{2, 3, 4}));
}

TEST_F(ListView, IndexUnderAPoint)
{
  const Rect frame = view->GetFrame()->GetLocalBounds();
  EXPECT_EQ(view->GetIndex({frame.top + 25.0, frame.left + 5.0}, true), 1);
  EXPECT_EQ(view->GetIndex({frame.top + 25.0, frame.right + 1.0}, true), -1);
  // With false the horizontal position no longer matters, and the vertical offset of 25 alone
  // yields row 1.
  EXPECT_EQ(view->GetIndex({frame.top + 25.0, frame.right + 1.0}, false), 1);
  // Beyond the frame's height, while the row exists.
  EXPECT_EQ(view->GetIndex({frame.top + 185.0, static_cast<double>(frame.left)}, true), -1);
  EXPECT_EQ(view->GetIndex({frame.top + 185.0, static_cast<double>(frame.left)}, false), 9);
  // 205 / 20 is 10, one past the last index of the ten rows.
  EXPECT_EQ(view->GetIndex({frame.top + 205.0, static_cast<double>(frame.left)}, false), -1);
}

TEST_F(ListView, DesiredColumnWidthIsTheWiderOfContentAndTitle)
{
  view->SetColumnName(0, U("A rather long title"));
  view->SetShowHeader(true);
  // The title has 19 characters, so at 7 units each plus 20 it needs 153, more than the 61 left
  // once the title is empty.
  EXPECT_EQ(view->GetDesiredColumnWidth(0), 19 * 7 + 20);
  view->SetColumnName(0, U(""));
  EXPECT_EQ(view->GetDesiredColumnWidth(0), 61);
}

TEST_F(ListView, DropsAndThemeGoToTheFrame)
{
  view->SetAcceptDrops(true);
  EXPECT_TRUE(view->GetFrame()->IsAcceptingDrops());
  EXPECT_TRUE(view->IsAcceptingDrops());
  view->SetAcceptDrops(false);
  view->SetThemeID(FourCC("lsth"), nullptr);
  EXPECT_EQ(view->GetFrame()->GetThemeID(), FourCC("lsth"));
  EXPECT_NE(static_cast<VelUIPane*>(view)->GetThemeID(), FourCC("lsth"));
}

} // namespace
