/*
 * Checks the border, align and area layouts by handing them an area and reading back what each
 * item was given. SetGeometry passes areas on to FakeItems, which log them, or to panes, whose
 * local bounds then show the result. FakeItems are created with new and belong to the layout,
 * while panes belong to the test or to a parent pane. When reading the numbers, note that Rect
 * takes top, left, bottom, right, whereas Geometry takes x, y, width, height.
 */
#include "LayoutTestSupport.h"
#include "VelUI/Models/VelUIAlignLayout.h"
#include "VelUI/Models/VelUIAreaLayout.h"
#include "VelUI/Models/VelUIBorderLayout.h"
#include <gtest/gtest.h>

using namespace VelUI;
using namespace VelUITest;

namespace {

void StandardSize(const VelUILayout& layout, unsigned int& width, unsigned int& height)
{
  layout.GetStandardSize(width, height);
}

// Counts deletions of the items a layout owns.
class CountedItem : public FakeItem {
public:
  explicit CountedItem(int& deleted) : FakeItem(1, 1), deleted(deleted) {}
  ~CountedItem() override { ++deleted; }
  int& deleted;
};

} // namespace

TEST(VelUIBorderLayout, CentreAloneTakesTheInnerArea)
{
  VelUIBorderLayout layout(10, 5);
  auto* centre = new FakeItem(40, 30);
  layout.SetCenter(centre);
  unsigned int width = 0, height = 0;
  StandardSize(layout, width, height);
  EXPECT_EQ(width, 60u);
  EXPECT_EQ(height, 50u);
  layout.SetGeometry(100, 200, 300, 150);
  EXPECT_EQ(centre->Last(), (Geometry{110, 210, 280, 130}));
}

TEST(VelUIBorderLayout, PlacesTheFivePlacesTopBottomLeftRightCentre)
{
  VelUIBorderLayout layout(10, 5);
  auto* top = new FakeItem(50, 20);
  auto* bottom = new FakeItem(50, 15);
  auto* left = new FakeItem(30, 10);
  auto* right = new FakeItem(25, 10);
  auto* centre = new FakeItem(40, 30);
  layout.SetTop(top);
  layout.SetBottom(bottom);
  layout.SetLeft(left);
  layout.SetRight(right);
  layout.SetCenter(centre);

  // Top and bottom take the full inner width of 200, and the sides get the height left between
  // them: they start at 10 + 20 + 5 = 35 and are 175 - 5 - 35 = 135 high. The right item starts at
  // 220 - 10 - 25 = 185.
  layout.SetGeometry(0, 0, 220, 200);
  EXPECT_EQ(top->Last(), (Geometry{10, 10, 200, 20}));
  EXPECT_EQ(bottom->Last(), (Geometry{10, 175, 200, 15}));
  EXPECT_EQ(left->Last(), (Geometry{10, 35, 30, 135}));
  EXPECT_EQ(right->Last(), (Geometry{185, 35, 25, 135}));
  // The centre starts border + top + space down and takes the band between the sides.
  EXPECT_EQ(centre->Last(), (Geometry{45, 35, 135, 135}));

  unsigned int width = 0, height = 0;
  StandardSize(layout, width, height);
  EXPECT_EQ(width, 30u + 5 + 40 + 5 + 25 + 20);
  EXPECT_EQ(height, 20u + 5 + 30 + 5 + 15 + 20);
}

TEST(VelUIBorderLayout, EmptyAndZeroWidePlacesAddNoSpace)
{
  VelUIBorderLayout layout(0, 5);
  // Width 0 makes the left place count as empty, so the space of 5 beside it drops out and the
  // total stays 40, not 45.
  layout.SetLeft(new FakeItem(0, 10));
  layout.SetCenter(new FakeItem(40, 10));
  unsigned int width = 0, height = 0;
  StandardSize(layout, width, height);
  EXPECT_EQ(width, 40u);
  EXPECT_EQ(height, 10u);
}

TEST(VelUIBorderLayout, AsksWrappingItemsAtTheStandardAndThePlacedWidth)
{
  VelUIBorderLayout layout(10, 0);
  auto* top = new FakeItem(20, 5);
  top->WithHeightForWidth([](int width) { return 2000 / width; });
  layout.SetTop(top);
  layout.SetCenter(new FakeItem(100, 10));
  EXPECT_TRUE(layout.HasHeightForWidth());

  unsigned int width = 0, height = 0;
  // The inner width is 100, that of the centre, so the top answers 2000 / 100 = 20 in place of its
  // standard height of 5.
  StandardSize(layout, width, height);
  EXPECT_EQ(top->askedWidths.back(), 100); // before the border is added
  EXPECT_EQ(height, 20u + 10 + 20);

  layout.SetGeometry(0, 0, 220, 100);
  EXPECT_EQ(top->askedWidths.back(), 200);
  EXPECT_EQ(top->Last(), (Geometry{10, 10, 200, 10}));
  EXPECT_EQ(layout.GetHeightForWidth(420), 5 + 10 + 20);
}

TEST(VelUIBorderLayout, ClampsItemsToASmallArea)
{
  VelUIBorderLayout layout(0, 0);
  auto* top = new FakeItem(10, 50);
  auto* bottom = new FakeItem(10, 50);
  layout.SetTop(top);
  layout.SetBottom(bottom);
  // The top is cut from 50 to the 30 there are, which leaves the bottom a height of 0 at the lower
  // edge rather than a negative one.
  layout.SetGeometry(0, 0, 10, 30);
  EXPECT_EQ(top->Last(), (Geometry{0, 0, 10, 30}));
  EXPECT_EQ(bottom->Last(), (Geometry{0, 30, 10, 0}));
}

TEST(VelUIBorderLayout, ReplacingAPlaceDeletesTheOldItemOnce)
{
  int deleted = 0;
  {
    VelUIBorderLayout layout(0, 0);
    auto* item = new CountedItem(deleted);
    layout.SetLeft(item);
    // Setting the item that is already in place must not delete it, or the layout would keep a
    // dangling pointer.
    layout.SetLeft(item);
    EXPECT_EQ(deleted, 0);
    layout.SetLeft(static_cast<VelUILayout*>(nullptr));
    EXPECT_EQ(deleted, 1);
    // Stays in place until the layout's destructor deletes it, which brings the count to 2.
    layout.SetCenter(new CountedItem(deleted));
  }
  EXPECT_EQ(deleted, 2);
  EXPECT_FALSE(VelUIBorderLayout(0, 0).HasHeightForWidth());
  EXPECT_EQ(VelUIBorderLayout(0, 0).GetHeightForWidth(10), -1);
}

TEST(VelUIAlignLayout, SideAlignmentActsOnlyAlongItsAxis)
{
  // The pane is a local, so the layout must not delete it; declared first, it outlives the layout.
  SizedPane pane(50, 20);
  VelUILeftAlignLayout layout(&pane, 4, kSizeHintStandard, kSizeHintStandard);
  layout.SetGeometry(0, 0, 200, 100);
  // Top 4, left 4, bottom 96, right 54: the width is the standard 50, but the height fills the
  // inner 92 despite the standard vertical hint.
  EXPECT_EQ(pane.GetLocalBounds(), Rect(4, 4, 96, 54));

  VelUIRightAlignLayout right(new FakeItem(50, 20, kSizeHintStandard, kSizeHintStandard), 4);
  right.SetGeometry(0, 0, 200, 100);
  VelUIBottomAlignLayout bottom(new FakeItem(50, 20, kSizeHintStandard, kSizeHintStandard), 4);
  bottom.SetGeometry(0, 0, 200, 100);
  VelUITopAlignLayout top(new FakeItem(50, 20, kSizeHintStandard, kSizeHintStandard), 4);
  top.SetGeometry(0, 0, 200, 100);
  unsigned int width = 0, height = 0;
  StandardSize(top, width, height);
  EXPECT_EQ(width, 58u);
  EXPECT_EQ(height, 28u);
}

TEST(VelUIAlignLayout, AlignsEachSideWithinTheMargin)
{
  struct Case {
    Alignment alignment;
    Geometry expected;
  };
  const Case cases[] = {
      {kAlignLeft, {14, 24, 50, 92}},    // full inner height
      {kAlignRight, {146, 24, 50, 92}},
      {kAlignTop, {14, 24, 182, 20}},    // full inner width
      {kAlignBottom, {14, 96, 182, 20}},
      {kAlignCenter, {80, 60, 50, 20}},  // 182 - 50 = 132 / 2 = 66; 92 - 20 = 72 / 2 = 36
  };
  for (const Case& c : cases) {
    auto* item = new FakeItem(50, 20, kSizeHintStandard, kSizeHintCurrent);
    VelUIAlignLayout layout(item, c.alignment, 4);
    // Inside the margin lies an area of 182 x 92 at 14, 24, so the right-aligned item starts at 14
    // + 182 - 50 = 146 and the bottom-aligned one at 24 + 92 - 20 = 96.
    layout.SetGeometry(10, 20, 190, 100);
    EXPECT_EQ(item->Last(), c.expected) << "alignment " << c.alignment;
  }
}

TEST(VelUIAlignLayout, CentreGivesTheOddPixelToTheRightAndBottom)
{
  auto* item = new FakeItem(50, 20, kSizeHintStandard, kSizeHintStandard);
  VelUICenterAlignLayout layout(item, 0);
  // Halving rounds down: 51 spare pixels give 25 on the left and 26 on the right, 21 spare give 10
  // above and 11 below.
  layout.SetGeometry(0, 0, 101, 41);
  EXPECT_EQ(item->Last(), (Geometry{25, 10, 50, 20}));
}

TEST(VelUIAlignLayout, FillItemsFillTheMarginWhateverTheAlignment)
{
  // The default hints fill both ways, so no spare width is left for the right alignment to act on.
  auto* item = new FakeItem(50, 20);
  VelUIRightAlignLayout layout(item, 5);
  layout.SetGeometry(0, 0, 100, 60);
  EXPECT_EQ(item->Last(), (Geometry{5, 5, 90, 50}));
}

TEST(VelUIAlignLayout, WrappingItemsGetTheirHeightForTheInnerWidth)
{
  auto* item = new FakeItem(50, 20, kSizeHintFill, kSizeHintStandard);
  item->WithHeightForWidth([](int width) { return 1800 / width; });
  VelUITopAlignLayout layout(item, 5);
  EXPECT_TRUE(layout.HasHeightForWidth());
  layout.SetGeometry(0, 0, 100, 100);
  EXPECT_EQ(item->Last(), (Geometry{5, 5, 90, 20}));
  // The inner width of 60 gives 1800 / 60 = 30, and the margin is added above and below.
  EXPECT_EQ(layout.GetHeightForWidth(70), 30 + 10);

  layout.SetItem(new FakeItem(1, 1, kSizeHintStandard, kSizeHintFill));
  EXPECT_FALSE(layout.HasHeightForWidth());
  layout.SetItem(static_cast<VelUILayout*>(nullptr));
  layout.SetGeometry(0, 0, 10, 10); // nothing to place
  EXPECT_EQ(layout.GetHeightForWidth(10), -1);
}

TEST(VelUIAreaLayout, AnswersItsStoredSizeAndPlacesNothing)
{
  VelUIAreaLayout area(0, 12);
  // Starts at 1 so that the expected 0 shows that the call wrote it.
  unsigned int width = 1, height = 0;
  StandardSize(area, width, height);
  EXPECT_EQ(width, 0u);
  EXPECT_EQ(height, 12u);
  area.SetStandardSize(7, 8);
  area.SetGeometry(0, 0, 100, 100);
  StandardSize(area, width, height);
  EXPECT_EQ(width, 7u);
  EXPECT_EQ(height, 8u);
}

TEST(VelUIBorderLayout, PlacesTheChildrenOfThePaneThatOwnsIt)
{
  VelUIPane container(Rect(0, 0, 200, 300), nullptr);
  auto* top = new SizedPane(&container, 80, 20);
  auto* centre = new SizedPane(&container, 50, 50);
  auto* layout = new VelUIBorderLayout(10, 5);
  layout->SetTop(top, kSizeHintFill, kSizeHintFill);
  layout->SetCenter(centre, kSizeHintFill, kSizeHintFill);
  container.SetLayout(layout);

  unsigned int width = 0, height = 0;
  container.GetStandardSize(width, height);
  EXPECT_EQ(width, 100u);
  EXPECT_EQ(height, 95u);
  // Runs the layout over the container's bounds, 300 wide and 200 high; the centre starts at 10 +
  // 20 + 5 = 35 and ends at 200 - 10 = 190.
  container.UpdateGeometry();
  EXPECT_EQ(top->GetLocalBounds(), Rect(10, 10, 30, 290));
  EXPECT_EQ(centre->GetLocalBounds(), Rect(35, 10, 190, 290));
  // Destroying the container deletes the layout tree and the children once each.
}
