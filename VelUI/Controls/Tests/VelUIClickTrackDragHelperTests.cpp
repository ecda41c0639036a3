/*
 * Pins down how the helper turns presses, releases and pointer moves into calls on a list of
 * rectangular objects. A press picks the first object under the pointer, and that object receives
 * the rest of the gesture wherever the pointer goes. The first drag after a press is a start and
 * later ones are moves; the release is then a drag end, or a hit if there was no drag. Without a
 * gesture, each hover looks up its object afresh.
 */
#include "VelUI/Controls/VelUIClickTrackDragHelper.h"
#include "VelSys/FourCharCode.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace VelUI;
using Rect = VelSys::TemplateRectangle<int>;

namespace {

// A helper whose objects log "<name>.<function> v h" and answer true.
class HelperTest : public testing::Test {
protected:
  // The helper takes ownership, so the returned pointer is good only for as long as the object
  // stays in the helper; Clear ends that.
  VelUIClickTrackDragObject* Add(const std::string& name, const Rect& rectangle)
  {
    auto object = std::make_unique<VelUIClickTrackDragObject>(rectangle);
    // Copies `name` into each function, because the argument is gone by the time the function
    // runs; `what` can stay a pointer as it refers to a literal.
    auto button = [this, name](const char* what) {
      return [this, name, what](const MouseButtonActionParameters& p) {
        log.push_back(name + "." + what + " " + std::to_string(static_cast<int>(p.vertical)) + " " +
                      std::to_string(static_cast<int>(p.horizontal)));
        return true;
      };
    };
    auto track = [this, name](const char* what) {
      return [this, name, what](const TrackMouseActionParameters& p) {
        log.push_back(name + "." + what + " " + std::to_string(static_cast<int>(p.vertical)) + " " +
                      std::to_string(static_cast<int>(p.horizontal)));
        return true;
      };
    };
    object->clickFunction = button("click");
    object->hitFunction = button("hit");
    object->dragStartedFunction = track("started");
    object->dragMovedFunction = track("moved");
    object->dragEndedFunction = track("ended");
    object->trackFunction = track("track");
    VelUIClickTrackDragObject* raw = object.get();
    helper.PushBack(std::move(object));
    return raw;
  }

  // The braces hold pressed, vertical, horizontal, modifiers and button in that order. Drag and
  // Hover below differ only in the leading dragging flag.
  bool Press(double v, double h, int button = 0) { return helper.DoMouseButtonAction({true, v, h, 0, button, 1}); }
  bool Release(double v, double h) { return helper.DoMouseButtonAction({false, v, h, 0, 0, 1}); }
  bool Drag(double v, double h) { return helper.DoTrackMouseAction({true, v, h, 0, 0}); }
  bool Hover(double v, double h) { return helper.DoTrackMouseAction({false, v, h, 0, 0}); }

  VelUIClickTrackDragHelper helper;
  std::vector<std::string> log;
};

} // namespace

TEST_F(HelperTest, AnEmptyHelperAnswersFalseAndStillTracksTheDragFlag)
{
  EXPECT_TRUE(helper.IsEmpty());
  EXPECT_FALSE(Press(1, 1));
  EXPECT_FALSE(Drag(2, 2));
  // The flag follows the events themselves, so it is set even though no object took the drag.
  EXPECT_TRUE(helper.IsDragging());
  EXPECT_FALSE(Drag(3, 3));
  EXPECT_FALSE(Release(3, 3));
  EXPECT_FALSE(helper.IsDragging());
  EXPECT_FALSE(Hover(3, 3));
}

TEST_F(HelperTest, PointsRoundHalvesAwayFromZeroAndEdgesAreInside)
{
  Add("a", Rect(11, 11, 20, 20));
  Add("b", Rect(-20, -20, -11, -11));
  struct Case {
    double v, h;
    const char* expected; // null: none
  };
  // Points are rounded before the test: 10.5 becomes 11 and is inside, 10.49 becomes 10 and is
  // outside, 20.49 becomes 20 and lies on the inclusive edge. -10.5 must become -11 to reach "b";
  // rounding halves upwards would give -10 and miss it.
  const Case cases[] = {{10.5, 10.5, "a"},   {10.49, 15, nullptr}, {20, 20, "a"},    {20.49, 20, "a"},
                        {20.5, 20, nullptr}, {-10.5, -10.5, "b"},  {-10.49, -15, nullptr}, {-20, -20, "b"}};
  for (const Case& c : cases) {
    VelUIClickTrackDragObject* found = helper.FindActiveObject({c.v, c.h});
    const VelUIClickTrackDragObject* expected = !c.expected ? nullptr : helper.Begin()[c.expected[0] == 'a' ? 0 : 1].get();
    EXPECT_EQ(found, expected) << c.v << " " << c.h;
  }
}

TEST_F(HelperTest, TheEarlierOfTwoOverlappingObjectsWins)
{
  Add("first", Rect(0, 0, 10, 10));
  Add("second", Rect(5, 5, 15, 15));
  // (7, 7) lies in both rectangles, whose overlap runs from 5 to 10, so insertion order decides.
  EXPECT_TRUE(Hover(7, 7));
  EXPECT_TRUE(Press(7, 7));
  EXPECT_TRUE(Release(7, 7));
  EXPECT_EQ(log, (std::vector<std::string>{"first.track 7 7", "first.click 7 7", "first.hit 7 7"}));
}

TEST_F(HelperTest, TheSecondaryButtonIsIgnored)
{
  Add("a", Rect(0, 0, 10, 10));
  EXPECT_FALSE(Press(5, 5, 1));
  EXPECT_FALSE(helper.DoMouseButtonAction({false, 5, 5, 0, 1, 1}));
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(helper.GetActiveObject(), nullptr);
}

TEST_F(HelperTest, AReleaseAnywhereWithoutADragIsAHitOfThePressedObject)
{
  Add("a", Rect(0, 0, 10, 10));
  Press(5, 5);
  // (50, 60) is outside the rectangle, yet the pressed object gets the hit, with the release point
  // and not the press point.
  EXPECT_TRUE(Release(50, 60));
  EXPECT_EQ(log, (std::vector<std::string>{"a.click 5 5", "a.hit 50 60"}));
  EXPECT_EQ(helper.GetActiveObject(), nullptr);
}

TEST_F(HelperTest, ADragStartsMovesAndEndsOnThePressedObjectThenHoversGoWhereThePointerIs)
{
  Add("a", Rect(0, 0, 10, 10));
  Add("b", Rect(20, 0, 30, 10));
  Press(5, 5);
  Drag(6, 6);
  // This point is inside "b", but the gesture belongs to "a" until the release.
  Drag(25, 5);
  helper.DoMouseButtonAction({false, 26, 4, 0x200, 0, 1});
  EXPECT_FALSE(helper.IsDragging());
  Hover(25, 5);
  EXPECT_EQ(log, (std::vector<std::string>{"a.click 5 5", "a.started 6 6", "a.moved 25 5", "a.ended 26 4",
                                           "b.track 25 5"}));
}

TEST_F(HelperTest, TheDragEndIsReportedAsHeldWithButtonOneAndTheReleaseModifiers)
{
  auto* a = Add("a", Rect(0, 0, 10, 10));
  TrackMouseActionParameters ended;
  a->dragEndedFunction = [&](const TrackMouseActionParameters& p) {
    ended = p;
    // The false travels back as the result of the release below, so an object can decline a drag
    // end.
    return false;
  };
  Press(5, 5);
  Drag(6, 6);
  // Sent as a release of button 0, but the object sees it as still dragging with button 1; only
  // the position and modifiers pass through.
  EXPECT_FALSE(helper.DoMouseButtonAction({false, 7, 8, 0x200, 0, 1}));
  EXPECT_TRUE(ended.dragging);
  EXPECT_EQ(ended.button, 1);
  EXPECT_EQ(ended.modifiers, 0x200u);
  EXPECT_EQ(ended.vertical, 7);
  EXPECT_EQ(ended.horizontal, 8);
}

TEST_F(HelperTest, ClearDuringAGestureForgetsItAndTheReleaseCallsNothing)
{
  Add("a", Rect(0, 0, 10, 10));
  Press(5, 5);
  Drag(6, 6);
  // Must also forget the active object, or the release below would call into a destroyed one.
  helper.Clear();
  EXPECT_TRUE(helper.IsEmpty());
  EXPECT_FALSE(helper.IsDragging());
  EXPECT_FALSE(Release(6, 6));
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(HelperTest, APressOutsideEveryObjectLeavesTheGestureInert)
{
  Add("a", Rect(0, 0, 10, 10));
  EXPECT_FALSE(Press(50, 50));
  // (5, 5) is inside "a", but objects are looked up at the press and not during the drag, so this
  // gesture reaches nobody.
  EXPECT_FALSE(Drag(5, 5));
  EXPECT_FALSE(Release(5, 5));
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(helper.IsDragging());
}

TEST_F(HelperTest, NewObjectsCallTheNoOpFunctionsAndKeepTheOwnersParameters)
{
  auto object = std::make_unique<VelUIClickTrackDragObject>(Rect(0, 0, 10, 10));
  object->parameters.SetInt32(VelSys::FourCC("indx"), 3);
  helper.PushBack(std::move(object));
  // A fresh object's functions are callable and answer false, so an owner needs to set only those
  // it cares about.
  EXPECT_FALSE(Press(5, 5));
  EXPECT_FALSE(Drag(5, 6));
  EXPECT_FALSE(Release(5, 6));
  EXPECT_FALSE(Hover(5, 5));
  EXPECT_EQ(helper.Begin()[0]->parameters.GetInt32(VelSys::FourCC("indx")), 3);

  // Null is not the same as the no-op: calling an empty std::function throws, so a function is
  // switched off by assigning one that returns false.
  helper.Begin()[0]->hitFunction = nullptr;
  Press(5, 5);
  EXPECT_THROW(Release(5, 5), std::bad_function_call);
}
