/*
 * Drives a stack of cards, of which one is visible at a time, through registration, switching,
 * placement and size queries. The shared fixture registers its panes as 3, 1, 2, so the order of
 * adding and the order of identifiers give different answers. The tests then read the results back
 * from the layout and from the panes' own visibility and bounds.
 */
#include "LayoutTestSupport.h"
#include "VelUI/Models/VelUICardLayout.h"
#include <gtest/gtest.h>

using namespace VelUI;
using namespace VelUITest;

namespace {

class ThreeCards : public ::testing::Test {
protected:
  ThreeCards()
  {
    layout.AddCard(3, &three);
    layout.AddCard(1, &one);
    layout.AddCard(2, &two);
  }

  // The panes are declared before the layout, so they are built first and destroyed after it; the
  // layout stores their addresses.
  SizedPane one{100, 40}, two{60, 80}, three{50, 10};
  VelUICardLayout layout;
};

} // namespace

TEST_F(ThreeCards, ShowsTheFirstCardAddedAndOrdersByIdentifier)
{
  EXPECT_EQ(layout.GetVisibleCard(), 3);
  EXPECT_TRUE(three.IsVisible());
  EXPECT_FALSE(one.IsVisible());
  EXPECT_FALSE(two.IsVisible());
  EXPECT_EQ(layout.GetNumberOfCards(), 3u);
  // GetCard takes a position in identifier order, while GetPane takes the identifier itself.
  EXPECT_EQ(layout.GetCard(0), 1);
  EXPECT_EQ(layout.GetCard(2), 3);
  EXPECT_EQ(layout.GetPane(2), &two);
  EXPECT_EQ(layout.GetPane(7), nullptr);

  layout.AddCard(2, &one); // replaces the pane under an existing identifier
  EXPECT_EQ(layout.GetPane(2), &one);
  EXPECT_EQ(layout.GetNumberOfCards(), 3u);
}

TEST_F(ThreeCards, ShowingACardHandsItTheBoundsOfTheVisibleOne)
{
  layout.SetGeometry(10, 20, 300, 200);
  // Rect is top, left, bottom, right: y 20, x 10, 20 + 200 and 10 + 300.
  EXPECT_EQ(three.GetLocalBounds(), Rect(20, 10, 220, 310));

  layout.ShowCard(2);
  EXPECT_EQ(two.GetLocalBounds(), Rect(20, 10, 220, 310));
  EXPECT_FALSE(three.IsVisible());
  EXPECT_TRUE(two.IsVisible());
  EXPECT_EQ(layout.GetVisibleCard(), 2);

  // Hiding the pane behind the layout's back makes a repeated ShowCard detectable, since a second
  // pass would show it again.
  two.Hide();
  layout.ShowCard(2); // already visible: nothing
  EXPECT_FALSE(two.IsVisible());
  layout.ShowCard(9); // not registered: nothing
  EXPECT_EQ(layout.GetVisibleCard(), 2);
}

TEST_F(ThreeCards, StandardSizeCoversAllCardsOrTheVisibleOnesHeight)
{
  layout.ShowCard(1);
  layout.RemoveCard(3);
  unsigned int width = 0, height = 0;
  layout.GetStandardSize(width, height);
  // Width 100 comes from card 1 and height 80 from card 2; counting the visible card alone lowers
  // the height to 40.
  EXPECT_EQ(width, 100u);
  EXPECT_EQ(height, 80u);

  layout.UseVisibleCardForStandardSize(true);
  layout.GetStandardSize(width, height);
  EXPECT_EQ(width, 100u);
  EXPECT_EQ(height, 40u);
}

TEST_F(ThreeCards, HeightForWidthFollowsTheCardsThatWrap)
{
  EXPECT_FALSE(layout.HasHeightForWidth());
  EXPECT_EQ(layout.GetHeightForWidth(100), -1);
  two.heightForWidth = [](int width) { return 8000 / width; };
  EXPECT_TRUE(layout.HasHeightForWidth());
  // Card 2 at 200 is 40 high; card 1 keeps 40, card 3 10.
  EXPECT_EQ(layout.GetHeightForWidth(200), 40);
  // 8000 / 50 = 160 now exceeds the 40 of card 1.
  EXPECT_EQ(layout.GetHeightForWidth(50), 160);
  unsigned int width = 0, height = 0;
  layout.GetStandardSize(width, height);
  EXPECT_EQ(height, 80u); // 8000 / 100

  layout.UseVisibleCardForStandardSize(true);
  EXPECT_FALSE(layout.HasHeightForWidth()); // card 3 is visible
  layout.ShowCard(2);
  EXPECT_EQ(layout.GetHeightForWidth(400), 20);
}

TEST(VelUICardLayout, IgnoresNullPanesAndSurvivesARemovedVisibleCard)
{
  VelUICardLayout layout;
  layout.AddCard(1, nullptr);
  EXPECT_EQ(layout.GetNumberOfCards(), 0u);
  layout.ShowCard(1);
  layout.SetGeometry(0, 0, 10, 10);
  unsigned int width = 1, height = 1;
  layout.GetStandardSize(width, height);
  EXPECT_EQ(width, 0u);
  EXPECT_EQ(height, 0u);

  SizedPane first(10, 10), second(20, 20);
  layout.AddCard(1, &first);
  layout.AddCard(2, &second);
  // Removing the visible card does not promote card 2; it stays unplaced until ShowCard names it.
  layout.RemoveCard(1);
  layout.SetGeometry(0, 0, 50, 50); // no visible pane: nothing placed
  layout.ShowCard(2);
  EXPECT_TRUE(second.IsVisible());
  EXPECT_EQ(layout.GetVisibleCard(), 2);
}
