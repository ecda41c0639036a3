/*
 * Checks the arithmetic that shares space among layout items and places one item in a range, then
 * the layout that wraps a pane. The free functions are mostly driven with FakeItem, which keeps
 * the geometry it was last given, and the pane layout with SizedPane, whose local bounds show
 * where it was put. Range arguments are the edges left, top, right and bottom. A Geometry reads x,
 * y, width, height, but a Rect reads top, left, bottom, right, so the same placement is written
 * differently in the two halves.
 */
#include "LayoutTestSupport.h"
#include "VelUI/Models/VelUIPaneLayout.h"
#include <gtest/gtest.h>

using namespace VelUI;
using namespace VelUITest;

// Size distribution ------------------------------------------------------------------------------

TEST(GetDistributeSizes, DistributesByProportionWithinMinimums)
{
  struct Case {
    std::vector<int> minimum, standard, proportion;
    int available;
    std::vector<int> expected;
  };
  // Items start from their standard size and share the difference by proportion. In the first case
  // 20 + 40 leaves 40 over, so both get 20 more. Rounding leftovers go to the last item (33, 33,
  // 34), and so does the whole surplus when all proportions are 0. A shortage is shared the same
  // way: 60 wanted with 40 available takes 5, 10 and 5 for 1:2:1.
  const Case cases[] = {
      {{10, 10}, {20, 40}, {1, 1}, 100, {40, 60}},
      {{10, 10, 10}, {20, 20, 20}, {1, 1, 1}, 100, {33, 33, 34}},
      {{10, 10, 10}, {20, 20, 20}, {0, 0, 0}, 100, {20, 20, 60}},
      {{10, 10, 10}, {20, 20, 20}, {1, 2, 1}, 40, {15, 10, 15}},
      {{10, 10, 10}, {20, 20, 20}, {1, 1, 0}, 100, {40, 40, 20}},
      {{10, 10, 10}, {20, 20, 20}, {0, 0, 0}, 30, {10, 10, 10}},
      // Less than the minimums: every item at its minimum, the sum overflows.
      {{10, 10}, {20, 20}, {1, 1}, 5, {10, 10}},
      // A minimum above the standard size counts as the wanted size.
      {{50, 0}, {20, 20}, {0, 1}, 100, {50, 50}},
      {{}, {}, {}, 100, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetDistributeSizes(c.minimum, c.standard, c.proportion, c.available), c.expected)
        << "available " << c.available;
}

// Placing one item in a range --------------------------------------------------------------------

TEST(PositionLayoutOnRange, FillHintsTakeTheWholeRange)
{
  // The two fill hints place alike; they differ in the size a layout reports, which the pane
  // layout tests cover.
  for (SizeHint hint : {kSizeHintFill, kSizeHintFillFromZero}) {
    FakeItem item(30, 10, hint, hint);
    PositionLayoutOnRange(5, 7, 105, 57, &item);
    EXPECT_EQ(item.Last(), (Geometry{5, 7, 100, 50}));
  }
}

TEST(PositionLayoutOnRange, CentresFixedItemsAndOverhangsSmallRanges)
{
  FakeItem odd(61, 11, kSizeHintStandard, kSizeHintCurrent);
  PositionLayoutOnRange(100, 0, 150, 100, &odd);
  // 50 wide for 61: overhangs 5 on the left (the odd pixel to the right); 100 high for 11: 44 down.
  EXPECT_EQ(odd.Last(), (Geometry{95, 44, 61, 11}));

  // The 5 spare pixels split into 2 on the left and 3 on the right. The fill hint takes the full
  // height of 30 and ignores the standard 10.
  FakeItem even(20, 10, kSizeHintStandard, kSizeHintFill);
  PositionLayoutOnRange(0, 0, 25, 30, &even);
  EXPECT_EQ(even.Last(), (Geometry{2, 0, 20, 30}));
}

TEST(PositionLayoutOnRange, ClampsNegativeRangesToZero)
{
  // The right and bottom edges lie before the left and top ones. The size becomes 0 instead of -10
  // and -20, while the position stays at the left and top edges.
  FakeItem item(10, 10);
  PositionLayoutOnRange(50, 50, 40, 30, &item);
  EXPECT_EQ(item.Last(), (Geometry{50, 50, 0, 0}));
}

TEST(PositionLayoutOnRange, AsksHeightForWidthAtThePlacedWidthUnlessTheWidthIsFixed)
{
  // The width fills to 200, so the height is 4000 / 200 = 20, centred at (100 - 20) / 2 = 40.
  FakeItem wrapping(100, 10, kSizeHintFill, kSizeHintStandard);
  wrapping.WithHeightForWidth([](int width) { return 4000 / width; });
  PositionLayoutOnRange(0, 0, 200, 100, &wrapping);
  EXPECT_EQ(wrapping.Last(), (Geometry{0, 40, 200, 20}));

  // With a fixed width the standard height of 10 holds, although the callback would give 40. The
  // empty list of asked widths proves that the callback was not even consulted.
  FakeItem fixedWidth(100, 10, kSizeHintStandard, kSizeHintStandard);
  fixedWidth.WithHeightForWidth([](int width) { return 4000 / width; });
  PositionLayoutOnRange(0, 0, 200, 100, &fixedWidth);
  EXPECT_EQ(fixedWidth.Last(), (Geometry{50, 45, 100, 10}));
  EXPECT_TRUE(fixedWidth.askedWidths.empty());
}

TEST(GetHeightForWidth, HonoursTheHintsThatFixTheSize)
{
  auto halve = [](int width) { return width / 2; };
  // -1 means that the height does not depend on the width.
  FakeItem none(10, 7);
  EXPECT_EQ(GetHeightForWidth(none, 100), -1);

  FakeItem fill(10, 7);
  fill.WithHeightForWidth(halve);
  EXPECT_EQ(GetHeightForWidth(fill, 100), 50);

  // A fixed width or a fixed height is enough to get the item's own 7 instead of 100 / 2 = 50.
  FakeItem standardWidth(10, 7, kSizeHintStandard, kSizeHintFill);
  standardWidth.WithHeightForWidth(halve);
  EXPECT_EQ(GetHeightForWidth(standardWidth, 100), 7);

  FakeItem currentHeight(10, 7, kSizeHintFill, kSizeHintCurrent);
  currentHeight.WithHeightForWidth(halve);
  EXPECT_EQ(GetHeightForWidth(currentHeight, 100), 7);
}

TEST(VelUILayout, PreferredSizeIsTheStandardSizeAndHintsStartAtFill)
{
  FakeItem item(12, 34);
  item.SetSizeHints(kSizeHintFill, kSizeHintFill);
  unsigned int width = 0, height = 0;
  item.GetPreferedSize(width, height);
  EXPECT_EQ(width, 12u);
  EXPECT_EQ(height, 34u);
  item.SetSizeHints(kSizeHintCurrent, kSizeHintFillFromZero);
  EXPECT_EQ(item.GetHorizontalSizeHint(), kSizeHintCurrent);
  EXPECT_EQ(item.GetVerticalSizeHint(), kSizeHintFillFromZero);
}

// The pane layout --------------------------------------------------------------------------------

namespace {

// Reads the size through the base class, as code that knows nothing of panes would.
void StandardSize(const VelUILayout& layout, unsigned int& width, unsigned int& height)
{
  layout.GetStandardSize(width, height);
}

} // namespace

TEST(VelUIPaneLayout, StartsWithBorderZeroAndSpaceFiveAndLeavesThePaneAlone)
{
  SizedPane pane(50, 20);
  // Hidden beforehand, so that a constructor that showed the pane would be noticed.
  pane.Hide();
  VelUIPaneLayout layout(&pane, kSizeHintFill, kSizeHintStandard);
  EXPECT_EQ(layout.GetBorder(), 0u);
  EXPECT_EQ(layout.GetSpace(), 5u);
  EXPECT_FALSE(pane.IsVisible());
  EXPECT_EQ(layout.GetVerticalSizeHint(), kSizeHintStandard);
}

TEST(VelUIPaneLayout, CurrentHintReportsTheLocalBoundsAndTheirHeightForWidth)
{
  SizedPane pane(50, 20, Rect(0, 0, 33, 120));
  // The current hint covers the width alone: 120 comes from the bounds, while the height is still
  // the standard 20.
  VelUIPaneLayout current(&pane, kSizeHintCurrent, kSizeHintFill);
  unsigned int width = 0, height = 0;
  StandardSize(current, width, height);
  EXPECT_EQ(width, 120u);
  EXPECT_EQ(height, 20u);

  // The callback is asked at the current width, 120 / 4 = 30, not at the standard width of 50.
  pane.heightForWidth = [](int w) { return w / 4; };
  StandardSize(current, width, height);
  EXPECT_EQ(height, 30u);

  // The callback is still set, but a current height hint outranks it and reports the 33 of the
  // bounds.
  VelUIPaneLayout currentBoth(&pane, kSizeHintFill, kSizeHintCurrent);
  StandardSize(currentBoth, width, height);
  EXPECT_EQ(width, 50u);
  EXPECT_EQ(height, 33u);
}

TEST(VelUIPaneLayout, FillFromZeroReportsZeroButStillFills)
{
  SizedPane pane(50, 20);
  VelUIPaneLayout layout(&pane, kSizeHintFillFromZero, kSizeHintFill);
  unsigned int width = 0, height = 0;
  StandardSize(layout, width, height);
  EXPECT_EQ(width, 0u);
  EXPECT_EQ(height, 20u);
  PositionLayoutOnRange(10, 20, 210, 60, &layout);
  EXPECT_EQ(pane.GetLocalBounds(), Rect(20, 10, 60, 210));
}

TEST(VelUIPaneLayout, AppliesTheBorderOnlyWhereTheAreaHoldsItTwice)
{
  SizedPane pane(50, 20);
  VelUIPaneLayout layout(&pane, kSizeHintFill, kSizeHintFill);
  layout.SetBorder(4);
  // The width of 30 holds the border twice (8), so left and right move in by 4. The height of 7
  // does not, so top and bottom stay at 200 and 207. The standard size below adds 8 in both
  // directions regardless.
  layout.SetGeometry(100, 200, 30, 7);
  EXPECT_EQ(pane.GetLocalBounds(), Rect(200, 104, 207, 126));
  unsigned int width = 0, height = 0;
  StandardSize(layout, width, height);
  EXPECT_EQ(width, 58u);
  EXPECT_EQ(height, 28u);
}

TEST(VelUIPaneLayout, HiddenItemIsEmptyAndNotPlacedButStillAnswersHeightForWidth)
{
  SizedPane pane(50, 20, Rect(0, 0, 10, 10));
  pane.heightForWidth = [](int w) { return w + 1; };
  VelUIPaneLayout layout(&pane, kSizeHintFill, kSizeHintFill);
  layout.SetVisible(false);
  EXPECT_FALSE(pane.IsVisible());

  unsigned int width = 1, height = 1;
  StandardSize(layout, width, height);
  EXPECT_EQ(width, 0u);
  EXPECT_EQ(height, 0u);
  layout.GetPreferedSize(width, height);
  EXPECT_EQ(width, 0u);
  // The pane must keep its old bounds while the item is hidden.
  layout.SetGeometry(0, 0, 300, 300);
  EXPECT_EQ(pane.GetLocalBounds(), Rect(0, 0, 10, 10));
  EXPECT_FALSE(layout.HasHeightForWidth());
  EXPECT_EQ(layout.GetHeightForWidth(40), 41);

  layout.SetVisible(true);
  EXPECT_TRUE(pane.IsVisible());
  EXPECT_TRUE(layout.HasHeightForWidth());
}

TEST(VelUIPaneLayout, NewPaneIsShownOrHiddenToMatchTheItem)
{
  SizedPane first(10, 10), second(10, 10);
  VelUIPaneLayout layout(&first, kSizeHintFill, kSizeHintFill);
  // Hidden before the new pane arrives, so the state must come from the item and not from the
  // pane.
  layout.SetVisible(false);
  layout.SetPane(&second);
  EXPECT_FALSE(second.IsVisible());
  EXPECT_EQ(layout.GetPane(), &second);

  layout.SetPane(nullptr);
  unsigned int width = 1, height = 1;
  // Visible again but without a pane, the item still reports size 0 and no height for width.
  layout.SetVisible(true);
  StandardSize(layout, width, height);
  EXPECT_EQ(width, 0u);
  EXPECT_EQ(layout.GetHeightForWidth(10), -1);
  layout.SetGeometry(0, 0, 10, 10); // nothing to place
}

TEST(VelUIPaneLayout, PreferredSizeIsAtLeastTheStandardSize)
{
  SizedPane pane(50, 20);
  // The larger value wins separately in each direction: 80 over 50 for the width, 20 over 10 for
  // the height.
  pane.SetPreferedSize(80, 10);
  VelUIPaneLayout layout(&pane, kSizeHintFill, kSizeHintFill);
  unsigned int width = 0, height = 0;
  layout.GetPreferedSize(width, height);
  EXPECT_EQ(width, 80u);
  EXPECT_EQ(height, 20u);
}
