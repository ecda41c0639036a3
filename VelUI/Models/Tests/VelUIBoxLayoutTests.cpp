/*
 * Checks how a box divides its length among its items. Items of proportion 0 keep their standard
 * length, or their height for the width in a vertical box; the others share what border, fixed
 * items and gaps leave, in ratio to their proportions. Add makes a FakeItem that the box owns,
 * SetGeometry drives the placing, and the item's log shows the result. The box constructor takes
 * the orientation, the border and the space between items, in that order.
 */
#include "LayoutTestSupport.h"
#include "VelUI/Models/VelUIAreaLayout.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIPackedBoxLayout.h"
#include "VelUI/Models/VelUIPaneLayout.h"
#include <gtest/gtest.h>

using namespace VelUI;
using namespace VelUITest;

namespace {

// Adds a fake item that the box owns and answers it for inspection.
FakeItem* Add(VelUIBoxLayout& box, unsigned int width, unsigned int height, unsigned int proportion,
              SizeHint horizontal = kSizeHintFill, SizeHint vertical = kSizeHintFill)
{
  auto* item = new FakeItem(width, height, horizontal, vertical);
  box.AddItem(item, proportion);
  return item;
}

} // namespace

TEST(VelUIBoxLayout, EmptyBoxIsTwiceTheBorderAndPlacesNothing)
{
  VelUIBoxLayout box(kHorizontal, 7, 5);
  EXPECT_EQ(StandardSizeOf(box), (Size{14, 14}));
  box.SetGeometry(0, 0, 100, 100);
  // A null item is ignored rather than stored, so the count stays 0.
  box.AddItem(static_cast<VelUILayout*>(nullptr), 1);
  EXPECT_EQ(box.GetNumberOfItems(), 0u);
}

TEST(VelUIBoxLayout, FixedItemsOfLengthZeroTakeNoSpace)
{
  VelUIBoxLayout box(kHorizontal, 0, 5);
  FakeItem* a = Add(box, 40, 10, 0);
  FakeItem* empty = Add(box, 0, 12, 0);
  FakeItem* c = Add(box, 60, 8, 0);
  // The sum is 40 + 5 + 60: the item of length 0 brings no gap, yet its height of 12 still sets
  // the height of the box.
  EXPECT_EQ(StandardSizeOf(box), (Size{105, 12}));

  box.SetGeometry(10, 20, 105, 12);
  EXPECT_EQ(a->Last(), (Geometry{10, 20, 40, 12}));
  EXPECT_EQ(empty->Last(), (Geometry{55, 20, 0, 12}));
  EXPECT_EQ(c->Last(), (Geometry{55, 20, 60, 12}));
}

TEST(VelUIBoxLayout, StretchingItemsShareTheRestWithCeilingShares)
{
  VelUIBoxLayout box(kHorizontal, 0, 0);
  FakeItem* fixed = Add(box, 20, 10, 0);
  FakeItem* s1 = Add(box, 5, 10, 1);
  FakeItem* s2 = Add(box, 5, 10, 1);
  FakeItem* s3 = Add(box, 5, 10, 1);
  // Rounding up against what is still left keeps the sum exact: 80 over three gives 27, the
  // remaining 53 over two gives 27, and the last item takes 26.
  box.SetGeometry(0, 0, 100, 10);
  EXPECT_EQ(fixed->Last(), (Geometry{0, 0, 20, 10}));
  EXPECT_EQ(s1->Last(), (Geometry{20, 0, 27, 10}));
  EXPECT_EQ(s2->Last(), (Geometry{47, 0, 27, 10}));
  EXPECT_EQ(s3->Last(), (Geometry{74, 0, 26, 10}));
}

TEST(VelUIBoxLayout, StandardSizeGivesEveryStretchingItemTheSameUnit)
{
  VelUIBoxLayout box(kHorizontal, 2, 5);
  Add(box, 30, 10, 1);
  Add(box, 30, 14, 2);
  // Unit 30 (the larger of 30/1 and 30/2), times 3, plus one space, plus the border.
  EXPECT_EQ(StandardSizeOf(box), (Size{99, 18}));
}

TEST(VelUIBoxLayout, VerticalBoxStacksTopToBottomAndFillsTheWidth)
{
  VelUIBoxLayout box(kVertical, 3, 4);
  FakeItem* top = Add(box, 50, 10, 0);
  FakeItem* rest = Add(box, 20, 10, 1, kSizeHintStandard, kSizeHintFill);
  EXPECT_EQ(StandardSizeOf(box), (Size{56, 30}));
  box.SetGeometry(0, 0, 106, 100);
  EXPECT_EQ(top->Last(), (Geometry{3, 3, 100, 10}));
  // 100 - (10 + 4 + 6) = 80 for the stretching item, centred at its standard width.
  EXPECT_EQ(rest->Last(), (Geometry{43, 17, 20, 80}));
}

TEST(VelUIBoxLayout, VerticalBoxGivesWrappingItemsTheirHeightForTheInnerWidth)
{
  VelUIBoxLayout box(kVertical, 5, 0);
  FakeItem* text = Add(box, 40, 10, 0);
  text->WithHeightForWidth([](int width) { return 6000 / width; });
  FakeItem* below = Add(box, 10, 10, 0);
  EXPECT_TRUE(box.HasHeightForWidth());

  box.SetGeometry(0, 0, 110, 200);
  EXPECT_EQ(text->Last(), (Geometry{5, 5, 100, 60}));
  EXPECT_EQ(below->Last().y, 65);
  // Height for 160: 6000/150 = 40, plus 10, plus the border.
  EXPECT_EQ(box.GetHeightForWidth(160), 60);
  // The standard size asks at the widest item: 6000/40 = 150.
  EXPECT_EQ(StandardSizeOf(box), (Size{50, 170}));
}

TEST(VelUIBoxLayout, VerticalBoxLeavesWhatTheWrappedTextFreesToTheStretchingItems)
{
  VelUIBoxLayout box(kVertical, 5, 0);
  FakeItem* text = Add(box, 40, 10, 0);
  text->WithHeightForWidth([](int width) { return 6000 / width; });
  FakeItem* list = Add(box, 10, 10, 1);
  box.SetGeometry(0, 0, 110, 200);
  // The text is 60 high at the inner width 100; the list takes the rest down to the border.
  EXPECT_EQ(text->Last(), (Geometry{5, 5, 100, 60}));
  EXPECT_EQ(list->Last(), (Geometry{5, 65, 100, 130}));
}

TEST(VelUIBoxLayout, HorizontalBoxAsksOnlyStretchingItemsForHeightForWidth)
{
  VelUIBoxLayout box(kHorizontal, 0, 0);
  FakeItem* fixed = Add(box, 30, 10, 0);
  // In a horizontal box the width of a fixed item does not depend on that of the box, so its
  // answer of 99 must neither switch height-for-width on nor enter the height.
  fixed->WithHeightForWidth([](int) { return 99; });
  EXPECT_FALSE(box.HasHeightForWidth());
  FakeItem* text = Add(box, 20, 10, 1);
  text->WithHeightForWidth([](int width) { return 1000 / width; });
  EXPECT_TRUE(box.HasHeightForWidth());
  // 50 for the stretching item: 20 high; the fixed item keeps its standard 10.
  EXPECT_EQ(box.GetHeightForWidth(80), 20);
}

TEST(VelUIBoxLayout, StretchingItemOfLengthZeroTakesAGapOnlyWhenPlaced)
{
  VelUIBoxLayout box(kHorizontal, 0, 5);
  FakeItem* fixed = Add(box, 40, 10, 0);
  FakeItem* stretch = Add(box, 0, 10, 1);
  // Unit 0: the stretching item takes no gap in the standard size.
  EXPECT_EQ(StandardSizeOf(box).width, 40u);
  // The minimum counts its gap: 100 - 45 = 55 for it.
  box.SetGeometry(0, 0, 100, 10);
  EXPECT_EQ(fixed->Last(), (Geometry{0, 0, 40, 10}));
  EXPECT_EQ(stretch->Last(), (Geometry{45, 0, 55, 10}));
}

TEST(VelUIBoxLayout, HiddenPaneItemsTakeNoLengthUnlessTheyStretch)
{
  // The panes are locals, so the box may delete just the layout items around them; declared first,
  // they outlive the box.
  SizedPane a(40, 10), hidden(30, 10), stretching(30, 10), last(20, 10);
  VelUIBoxLayout box(kHorizontal, 0, 5);
  box.AddItem(&a, 0, kSizeHintFill, kSizeHintFill);
  // Wrapped by hand so that the test keeps a pointer to the layout item, through which it hides
  // the pane.
  auto* hiddenItem = new VelUIPaneLayout(&hidden, kSizeHintFill, kSizeHintFill);
  box.AddItem(hiddenItem, 0);
  auto* stretchingItem = new VelUIPaneLayout(&stretching, kSizeHintFill, kSizeHintFill);
  box.AddItem(stretchingItem, 1);
  box.AddItem(&last, 0, kSizeHintFill, kSizeHintFill);
  hiddenItem->SetVisible(false);
  stretchingItem->SetVisible(false);

  // The fixed hidden item loses both its length of 30 and its gap, which leaves two gaps among
  // three items.
  box.SetGeometry(0, 0, 200, 10);
  EXPECT_EQ(a.GetLocalBounds(), Rect(0, 0, 10, 40));
  // The stretching hidden item still takes 200 - (40 + 20 + 2 * 5) = 130 and a gap.
  EXPECT_EQ(last.GetLocalBounds(), Rect(0, 180, 10, 200));
  // Placing the item must not show its pane again.
  EXPECT_FALSE(stretching.IsVisible());
}

TEST(VelUIBoxLayout, ShortAreaOverflowsWithFixedItemsAtTheirLength)
{
  VelUIBoxLayout box(kHorizontal, 0, 0);
  FakeItem* fixed = Add(box, 60, 10, 0);
  FakeItem* stretch = Add(box, 10, 10, 1);
  FakeItem* after = Add(box, 30, 10, 0);
  // The fixed items need 90 where there are 50, so the share is -40: the width is held at 0, but
  // the position goes from 60 back to 20. There `after` starts, overlapping `fixed`, and ends at
  // the edge of the area, 50.
  box.SetGeometry(0, 0, 50, 10);
  EXPECT_EQ(fixed->Last(), (Geometry{0, 0, 60, 10}));
  EXPECT_EQ(stretch->Last(), (Geometry{60, 0, 0, 10}));
  // The negative share moves the position back.
  EXPECT_EQ(after->Last(), (Geometry{20, 0, 30, 10}));
}

TEST(VelUIBoxLayout, AreaSpacerIsANonEmptyItem)
{
  VelUIBoxLayout box(kVertical, 0, 5);
  FakeItem* above = Add(box, 10, 10, 0);
  // The width of 0 does not matter in a vertical box. The length of 12 does, so the gaps on both
  // sides stay: 10 + 5 + 12 + 5 + 10 = 42.
  box.AddItem(new VelUIAreaLayout(0, 12), 0);
  FakeItem* below = Add(box, 10, 10, 0);
  EXPECT_EQ(StandardSizeOf(box).height, 42u);
  box.SetGeometry(0, 0, 10, 42);
  EXPECT_EQ(above->Last().y, 0);
  EXPECT_EQ(below->Last().y, 32);
}

TEST(VelUIPackedBoxLayout, KeepsItsStandardLengthAlongItsAxisInsideAnotherBox)
{
  auto* packed = new VelUIPackedBoxLayout(kHorizontal, 0, 5);
  auto* first = new FakeItem(20, 10);
  auto* second = new FakeItem(30, 10);
  packed->AddItem(first, 0);
  packed->AddItem(second, 0);
  // Standard along its own axis, fill across it: these hints make an outer box centre the packed
  // box one way and stretch it the other.
  EXPECT_EQ(packed->GetHorizontalSizeHint(), kSizeHintStandard);
  EXPECT_EQ(packed->GetVerticalSizeHint(), kSizeHintFill);

  VelUIBoxLayout column(kVertical, 0, 0);
  column.AddItem(packed, 1);
  // The packed length is 20 + 5 + 30 = 55, so the first item starts at (155 - 55) / 2 = 50 and the
  // second at 50 + 20 + 5 = 75.
  column.SetGeometry(0, 0, 155, 40);
  // 55 wide, centred in 155; the full height of its cell.
  EXPECT_EQ(first->Last(), (Geometry{50, 0, 20, 40}));
  EXPECT_EQ(second->Last(), (Geometry{75, 0, 30, 40}));

  VelUIPackedBoxLayout vertical(kVertical, 0, 0);
  EXPECT_EQ(vertical.GetHorizontalSizeHint(), kSizeHintFill);
  EXPECT_EQ(vertical.GetVerticalSizeHint(), kSizeHintStandard);
  // The constructor merely presets the hints; a later call replaces them.
  vertical.SetSizeHints(kSizeHintFill, kSizeHintFill);
  EXPECT_EQ(vertical.GetVerticalSizeHint(), kSizeHintFill);
}
