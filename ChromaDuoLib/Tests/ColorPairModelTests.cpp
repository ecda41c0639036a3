/*
 * Checks hit testing and bounds of single edges, the defaults of the abstract pair model, and
 * selection across a whole list. BarePair implements only the pure duties, so what it answers
 * beyond them comes from the model itself. The ColorPairSelection tests share three horizontal
 * hits, at y = 5 and 12 in the first pair and y = 10 in the second, and their expected numbers
 * follow from those heights.
 */
#include "HostLists.h"
#include <gtest/gtest.h>

using namespace ChromaDuoLib::ColorPairs;

namespace {

boost::shared_ptr<Edge> AddHit(ColorPair& pair, std::initializer_list<Point> points)
{
  auto edge = pair.AddEdge(1);
  for (const Point& p : points)
    edge->AddPoint(p.GetX(), p.GetY());
  return edge;
}

// A pair with nothing but its abstract duties.
struct BarePair : ColorPairModel {
  explicit BarePair(ColorPairList& list) : list(list) {}
  unsigned long GetCount() const override { return 0; }
  const EdgeModel& GetEdge(unsigned long) const override { throw std::out_of_range("no hits"); }
  EdgeModel& GetEdge(unsigned long) override { throw std::out_of_range("no hits"); }
  const ColorPairListModel& GetList() const override { return list; }
  ColorPairListModel& GetList() override { return list; }
  // Claims one key that stays closed to editing although held, TrapPreview, and one that is open,
  // Caps. Opacity is not held and so is closed as well.
  bool HasProperty(Property key) const override { return key == Property::TrapPreview || key == Property::Caps; }
  ColorPairList& list;
};

} // namespace

TEST(ColorPairEdge, ContainsPointLowersTheToleranceToTheDistanceFound)
{
  Edge edge(1);
  edge.AddPoint(0, 0);
  edge.AddPoint(10, 0);
  struct Case {
    Point point;
    double tolerance;
    bool hit;
    double after;
  } cases[] = {
      {Point(5, 3), 2, false, 2},
      {Point(5, 3), 3, true, 3},
      {Point(-1, 1), 1.5, true, 1},  // the line through the segment, not its end
      {Point(0, 0), 0, true, 0},
      {Point(30, 0), 5, false, 5},
  };
  // A distance equal to the tolerance is a hit, and a miss leaves the tolerance alone. (-1, 1) is
  // 1 from the line but about 1.41 from the end point, so the 1 left behind shows which was
  // measured. (30, 0) lies on the line yet 20 past the end, and misses.
  for (const Case& c : cases) {
    double tolerance = c.tolerance;
    EXPECT_EQ(edge.ContainsPoint(c.point, tolerance), c.hit) << c.point.GetX() << "," << c.point.GetY();
    EXPECT_EQ(tolerance, c.after);
  }
  double tolerance = 100;
  EXPECT_FALSE(Edge(1).ContainsPoint(Point(0, 0), tolerance));

  // Two equal points give no direction to measure a line from, so the distance is taken to the
  // point itself: 0.5.
  Edge still(1);
  still.AddPoint(4, 4);
  still.AddPoint(4, 4);
  tolerance = 1;
  EXPECT_TRUE(still.ContainsPoint(Point(4, 4.5), tolerance));
  EXPECT_EQ(tolerance, 0.5);
}

TEST(ColorPairEdge, BoundsAreWorkedOutOnceFromTheFirstPoint)
{
  Edge edge(2);
  edge.AddPoint(3, 4);
  edge.AddPoint(7, 2);
  edge.CacheBoundingBox();
  EXPECT_EQ(edge.GetBounds(), Rectangle(3, 2, 7, 4));
  // A point added after the bounds were cached does not widen them, even when caching is asked for
  // again.
  edge.AddPoint(100, 100);
  edge.CacheBoundingBox();
  EXPECT_EQ(edge.GetBounds(), Rectangle(3, 2, 7, 4));
  EXPECT_EQ(edge.GetType(), 2);
}

TEST(ColorPairModel, SelectionStateFollowsTheHits)
{
  TestList list;
  auto pair = list.AddColorPair();
  // The state is 2 with no hit selected, 1 with some and 0 with all. A pair without hits stays at
  // 2, and selecting it has no effect.
  EXPECT_EQ(pair->GetSelectionState(), 2);
  pair->SetSelected(true);
  EXPECT_FALSE(pair->IsSelected());

  auto a = AddHit(*pair, {Point(0, 0), Point(1, 1)});
  auto b = AddHit(*pair, {Point(2, 2), Point(3, 3)});
  a->SetSelected(true);
  EXPECT_EQ(pair->GetSelectionState(), 1);
  pair->SetSelected(true);
  EXPECT_EQ(pair->GetSelectionState(), 0);
  EXPECT_TRUE(pair->IsSelected());
  EXPECT_FALSE(pair->HasChangedEdges());
  b->SetChanged(true);
  EXPECT_TRUE(pair->HasChangedEdges());
}

TEST(ColorPairModel, AbstractDefaultsAnswerForMissingProperties)
{
  TestList list;
  BarePair pair(list);
  EXPECT_EQ(pair.GetSourceLuminance(), -1.0);
  EXPECT_EQ(pair.GetTargetLuminance(), -1.0);
  EXPECT_FALSE(pair.CanModifyProperty(Property::TrapPreview));
  EXPECT_TRUE(pair.CanModifyProperty(Property::Caps));
  EXPECT_FALSE(pair.CanModifyProperty(Property::Opacity));
  EXPECT_EQ(pair.GetSourcePreview(), ColorPatch(ColorPatch::Empty, 1));
  // Equal addresses from two different pairs show that the default patch is shared and does not
  // belong to the pair, so a reference to it outlives the temporary.
  EXPECT_EQ(&pair.GetSourcePreview(), &BarePair(list).GetSourcePreview());
  EXPECT_EQ(pair.GetTrapDescription(), "");
  EXPECT_TRUE(pair.GetPullbackInks().empty());
  EXPECT_EQ(pair.GetOpacity(), 1.0);
  EXPECT_EQ(pair.GetTrapDistance(), 0.0);
  EXPECT_EQ(pair.GetCaps(), Caps::Perpendicular);
  EXPECT_EQ(pair.GetColorPairID(), 0);
  pair.SetOpacity(0.5);
  EXPECT_EQ(pair.GetOpacity(), 1.0);

  int calls = 0;
  pair.NotifyChanged();
  pair.SetNotifyChangedCallBack([&] { ++calls; });
  pair.NotifyChanged();
  pair.SetNotifyChangedCallBack({});
  pair.NotifyChanged();
  EXPECT_EQ(calls, 1);
}

class ColorPairSelection : public ::testing::Test {
protected:
  void SetUp() override
  {
    first = list.AddColorPair();
    second = list.AddColorPair();
    near = AddHit(*second, {Point(0, 10), Point(10, 10)});
    far = AddHit(*first, {Point(0, 12), Point(10, 12)});
    horizontal = AddHit(*first, {Point(0, 5), Point(10, 5)});
  }
  TestList list;
  boost::shared_ptr<ColorPair> first, second;
  boost::shared_ptr<Edge> near, far, horizontal;
};

TEST_F(ColorPairSelection, AClickSelectsTheNearestHitWithinTheTolerance)
{
  // Distances 1 and 2 from (5, 11); the nearer hit wins whatever the list order.
  list.AddToSelection(Point(5, 11), 5, false);
  // near, at y = 10, and far, at y = 12, both lie 1 from (5, 11), while the hit at y = 5 is 6 away
  // and out of reach. The expectation therefore fixes how a tie ends: the hit in the second pair
  // is taken.
  EXPECT_TRUE(near->IsSelected());
  EXPECT_FALSE(far->IsSelected());
  list.AddToSelection(Point(5, 11), 5, true);
  EXPECT_FALSE(near->IsSelected());
  list.AddToSelection(Point(5, 40), 5, false);
  EXPECT_EQ(list.GetSelectionCount(), 0u);
}

TEST_F(ColorPairSelection, ARubberBandTakesInOnlyHitsWhollyInside)
{
  // The box ends at x = 5 and the hits run on to x = 10, so crossing them is not enough. The next
  // box reaches x = 11 but stops at y = 10.5, which leaves out only the hit at y = 12.
  list.AddToSelection(Rectangle(-1, 4, 5, 13), false);
  EXPECT_EQ(list.GetSelectionCount(), 0u);
  list.AddToSelection(Rectangle(-1, 4, 11, 10.5), false);
  EXPECT_TRUE(horizontal->IsSelected());
  EXPECT_TRUE(near->IsSelected());
  EXPECT_FALSE(far->IsSelected());
  list.AddToSelection(Rectangle(-1, 4, 11, 6), true);
  EXPECT_FALSE(horizontal->IsSelected());
}

TEST_F(ColorPairSelection, BoundsCountsAndChangedFlagsCoverTheSelectedHits)
{
  horizontal->SetSelected(true);
  // One horizontal hit gives a box without height, which must survive as bounds and not be dropped
  // as empty.
  EXPECT_EQ(list.GetSelectionBounds(), Rectangle(0, 5, 10, 5));
  far->SetSelected(true);
  EXPECT_EQ(list.GetSelectionBounds(), Rectangle(0, 5, 10, 12));
  EXPECT_EQ(list.GetSelectionCount(), 2u);

  list.MarkSelectedEdgesAsChanged();
  EXPECT_TRUE(first->HasChangedEdges());
  EXPECT_FALSE(second->HasChangedEdges());
  list.MarkAllEdgesAsUnchanged();
  EXPECT_FALSE(first->HasChangedEdges());

  list.ClearSelection();
  EXPECT_EQ(list.GetSelectionCount(), 0u);
  EXPECT_EQ(list.GetSelectionBounds(), Rectangle());
}

TEST_F(ColorPairSelection, TrappingCountsPairsWithAnyTrapKindOn)
{
  EXPECT_EQ(list.GetTrappingCount(), 0u);
  // A trap kind stored as off does not count, so only the second pair is trapping at first.
  first->SetKnockout(false);
  second->SetPullback(true);
  EXPECT_EQ(list.GetTrappingCount(), 1u);
  first->SetRegularTrap(true);
  EXPECT_EQ(list.GetTrappingCount(), 2u);
}
