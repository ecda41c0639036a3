/*
 * Tests a grid that sizes its columns and rows from the items in its cells and then places those
 * items. Columns and rows are either fixed at their widest or tallest item or stretch by
 * proportion, and items may span several cells or derive their height from their width. The fake
 * items report set sizes and record where they were placed, so the expected numbers can be worked
 * out by hand. The grid owns the items it accepts; the tests keep plain pointers just to inspect
 * them.
 */
#include "LayoutTestSupport.h"
#include "VelUI/Models/VelUIGridLayout.h"
#include <gtest/gtest.h>

using namespace VelUI;
using namespace VelUITest;

namespace {

// A form of three rows: a label of 40 by 20 and a field of 100 by 22 in each.
class FormGrid : public ::testing::Test {
protected:
  // SetItem takes column, row and item. The grid becomes the owner, so the fixture has nothing to
  // delete.
  FormGrid()
  {
    for (unsigned int row = 0; row < 3; ++row) {
      labels[row] = new FakeItem(40, 20);
      fields[row] = new FakeItem(100, 22);
      grid.SetItem(0, row, labels[row]);
      grid.SetItem(1, row, fields[row]);
    }
  }

  VelUIGridLayout grid{2, 3, 0, 5};
  FakeItem* labels[3];
  FakeItem* fields[3];
};

} // namespace

TEST_F(FormGrid, StretchesEveryColumnByDefault)
{
  // Equal shares make the label column as wide as the fields: 100 + 5 + 100 = 205. The rows give 3
  // * 22 + 2 * 5 = 76.
  EXPECT_EQ(StandardSizeOf(grid), (Size{205, 76}));
}

TEST_F(FormGrid, FixedLabelColumnLeavesTheRestToTheFields)
{
  // Proportion 0 fixes the column at its widest item: 40 + 5 + 100 = 145.
  grid.SetColumnProportion(0, 0);
  EXPECT_EQ(StandardSizeOf(grid), (Size{145, 76}));

  grid.SetGeometry(10, 20, 300, 76);
  EXPECT_EQ(labels[0]->Last(), (Geometry{10, 20, 40, 22}));
  // x is 10 + 40 + 5 = 55, and 300 - 40 - 5 = 255 is left for the width. The third row starts at
  // 20 + 2 * (22 + 5) = 74.
  EXPECT_EQ(fields[0]->Last(), (Geometry{55, 20, 255, 22}));
  EXPECT_EQ(fields[2]->Last(), (Geometry{55, 74, 255, 22}));
}

TEST_F(FormGrid, StretchingRowsShareTheExtraHeight)
{
  // Columns stretch unless told otherwise, whereas the rows left alone here stay at 22.
  grid.SetRowProportion(1, 1);
  EXPECT_EQ(StandardSizeOf(grid).height, 76u);
  grid.SetGeometry(0, 0, 205, 100);
  EXPECT_EQ(fields[0]->Last().height, 22u);
  // 100 - (22 + 22 + 2 * 5) = 46 for the middle row.
  EXPECT_EQ(fields[1]->Last(), (Geometry{105, 27, 100, 46}));
  EXPECT_EQ(fields[2]->Last().y, 78);
}

TEST(VelUIGridLayout, EmptyRowTakesNeitherHeightNorSpace)
{
  VelUIGridLayout grid(1, 3, 0, 5);
  auto* first = new FakeItem(10, 10);
  auto* last = new FakeItem(10, 10);
  grid.SetItem(0, 0, first);
  grid.SetItem(0, 2, last);
  // Two rows of 10 and a single space of 5; the empty middle row adds no second space.
  EXPECT_EQ(StandardSizeOf(grid), (Size{10, 25}));
  grid.SetGeometry(0, 0, 10, 25);
  EXPECT_EQ(last->Last().y, 15);
}

TEST(VelUIGridLayout, StretchingColumnsOfNothingShareWithCeilingShares)
{
  VelUIGridLayout grid(3, 1, 0, 0);
  auto* a = new FakeItem(0, 5);
  auto* b = new FakeItem(0, 5);
  auto* c = new FakeItem(0, 5);
  grid.SetItem(0, 0, a);
  grid.SetItem(1, 0, b);
  grid.SetItem(2, 0, c);
  grid.SetGeometry(0, 0, 100, 5);
  // Each column takes its share of what is left, rounded up: 100 / 3 gives 34, then 66 / 2 gives
  // 33, then the last 33. The widths always add up to the full 100.
  EXPECT_EQ(a->Last(), (Geometry{0, 0, 34, 5}));
  EXPECT_EQ(b->Last(), (Geometry{34, 0, 33, 5}));
  EXPECT_EQ(c->Last(), (Geometry{67, 0, 33, 5}));
}

TEST(VelUIGridLayout, WideSpanWidensOnlyTheStretchingColumnsOfItsSpan)
{
  // Column 0 fixed, columns 1 and 2 stretching 1 and 3; the span covers 0 to 2.
  VelUIGridLayout grid(3, 2, 0, 0);
  grid.SetColumnProportion(0, 0);
  grid.SetColumnProportion(2, 3);
  for (unsigned int c = 0; c < 3; ++c)
    grid.SetItem(c, 0, new FakeItem(10, 10));
  // The three columns offer 30 together, which leaves 80 of the 110 uncovered. The fixed column 0
  // takes none of it.
  auto* span = new FakeItem(110, 10);
  grid.SetItemOnRange(0, 2, 1, 1, span);
  // 80 missing: 20 to column 1 (now 30), 60 to column 2 (now 70); the unit is 30.
  EXPECT_EQ(StandardSizeOf(grid), (Size{10 + 30 * 4, 20}));
  grid.SetGeometry(0, 0, 110, 20);
  EXPECT_EQ(span->Last(), (Geometry{0, 10, 110, 10}));
}

TEST(VelUIGridLayout, WideSpanOverFixedColumnsWidensTheLastOne)
{
  VelUIGridLayout grid(2, 2, 0, 5);
  // With nothing in the span able to stretch, the whole shortfall goes to its last column.
  grid.SetColumnProportion(0, 0);
  grid.SetColumnProportion(1, 0);
  auto* left = new FakeItem(20, 10);
  auto* right = new FakeItem(30, 10);
  grid.SetItem(0, 0, left);
  grid.SetItem(1, 0, right);
  grid.SetItemOnRange(0, 1, 1, 1, new FakeItem(100, 10));
  // 50 missing (spaces are not counted): column 1 grows to 80.
  EXPECT_EQ(StandardSizeOf(grid), (Size{105, 25}));
  grid.SetGeometry(0, 0, 105, 25);
  EXPECT_EQ(right->Last(), (Geometry{25, 0, 80, 10}));
}

TEST(VelUIGridLayout, IgnoresCellsAndRangesOutsideTheGrid)
{
  VelUIGridLayout grid(2, 2, 0, 0);
  // This item lives on the stack, so a grid that wrongly took ownership would delete memory that
  // was not allocated with new.
  FakeItem outside(50, 50);
  grid.SetItem(2, 0, &outside); // not taken over: the test keeps it
  grid.SetItem(0, 2, &outside);
  // The first range runs backwards, from column 1 to 0; the next reaches column 2, one past the
  // last.
  grid.SetItemOnRange(1, 0, 0, 0, &outside);
  grid.SetItemOnRange(0, 2, 0, 0, &outside);
  // The cast selects the pane overload, as a bare null pointer would fit several.
  grid.SetItem(5, 5, static_cast<VelUIPane*>(nullptr), kSizeHintFill, kSizeHintFill);
  grid.SetColumnProportion(9, 4);
  grid.SetRowProportion(9, 4);
  EXPECT_EQ(StandardSizeOf(grid), (Size{0, 0}));
  grid.SetGeometry(0, 0, 100, 100);
  EXPECT_TRUE(outside.placed.empty());
}

TEST(VelUIGridLayout, StretchingColumnsWithWrappingItemsGiveTheGridHeightForWidth)
{
  VelUIGridLayout grid(2, 1, 0, 0);
  grid.SetColumnProportion(0, 0);
  auto* label = new FakeItem(40, 10);
  label->WithHeightForWidth([](int) { return 99; });
  grid.SetItem(0, 0, label);
  EXPECT_FALSE(grid.HasHeightForWidth()); // fixed columns are not consulted
  auto* text = new FakeItem(60, 10);
  text->WithHeightForWidth([](int width) { return 3000 / width; });
  grid.SetItem(1, 0, text);
  EXPECT_TRUE(grid.HasHeightForWidth());

  // 140 wide: the text column is 100, so 30 high; the label is asked at its own width.
  EXPECT_EQ(grid.GetHeightForWidth(140), 99);
  // Once the label asks for only 5, the text decides: 3000 / 100 = 30.
  label->heightForWidth = [](int) { return 5; };
  EXPECT_EQ(grid.GetHeightForWidth(140), 30);
  grid.SetGeometry(0, 0, 140, 30);
  EXPECT_EQ(text->Last(), (Geometry{40, 0, 100, 30}));
}

TEST(VelUIGridLayout, StretchingRowsTakeWhatTheWrappedTextLeavesAtThePlacedWidth)
{
  VelUIGridLayout grid(1, 2, 0, 0);
  auto* text = new FakeItem(30, 10);
  text->WithHeightForWidth([](int width) { return 3000 / width; });
  auto* list = new FakeItem(10, 10);
  grid.SetItem(0, 0, text);
  grid.SetItem(0, 1, list);
  grid.SetRowProportion(1, 1);
  // The text's height must be taken at the placed width of 100. At its standard width of 30 it
  // would ask for 100 and leave the list too little.
  grid.SetGeometry(0, 0, 100, 200);
  // 100 wide the text needs 30; the stretching row fills the other 170.
  EXPECT_EQ(text->Last(), (Geometry{0, 0, 100, 30}));
  EXPECT_EQ(list->Last(), (Geometry{0, 30, 100, 170}));
}

TEST(VelUIGridLayout, ReplacingACellItemDeletesTheOldOne)
{
  VelUIGridLayout grid(1, 1, 0, 0);
  grid.SetItem(0, 0, new FakeItem(10, 10));
  auto* replacement = new FakeItem(20, 20);
  grid.SetItem(0, 0, replacement);
  // Setting the same item again must not delete it, or the grid would be left holding a dangling
  // pointer.
  grid.SetItem(0, 0, replacement);
  EXPECT_EQ(grid.GetItem(0, 0), replacement);
  EXPECT_EQ(StandardSizeOf(grid), (Size{20, 20}));
}
