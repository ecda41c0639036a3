/*
 * Checks how button, movement, wheel and key events become calls on an input interface. The
 * convertor keeps state between events, such as the press location and whether a drag was
 * accepted, so the order in which a test feeds them matters. The target writes each call down as
 * text and answers with preset flags. Tests compare the whole log, so a missing, surplus or
 * misplaced call fails them.
 */
#include "InputConvertor.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUIKeyboardEvent.h"
#include "VelSys/FourCharCode.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace VelUI;

namespace {

// Logs each call as text: "press 1,2 m=0", "drag-start 1,2>5,6".
class Target : public InputInterface {
public:
  // The answer decides what follows: true leads to drag-move and drag-end calls, false silences
  // the rest of the drag.
  bool MouseDragStarted(const DragMouseActionParameters& p) override
  {
    Log("drag-start", p);
    return acceptDrag;
  }
  void MouseDragMoved(const DragMouseActionParameters& p) override { Log("drag-move", p); }
  void MouseDragEnded(const DragMouseActionParameters& p) override { Log("drag-end", p); }
  bool MouseWasPressed(const MouseButtonActionParameters& p) override { return Log("press", p); }
  bool MouseWasReleased(const MouseButtonActionParameters& p) override { return Log("release", p); }
  bool MouseWasHit(const MouseButtonActionParameters& p) override { return Log("hit", p); }
  bool MouseWasTracked(const TrackMouseActionParameters& p) override
  {
    calls.push_back("track " + Point(p.vertical, p.horizontal) + " m=" + std::to_string(p.modifiers));
    return handled;
  }
  bool MouseWheelMoved(const MouseWheelActionParameters& p) override
  {
    calls.push_back("wheel " + Point(p.vertical, p.horizontal));
    return handled;
  }
  void KeyWasPressed(VelUIKeyboardEvent& event) override { calls.push_back("key " + std::to_string(event.GetKey())); }

  std::vector<std::string> calls;
  bool acceptDrag = true;
  bool handled = true;

private:
  // Vertical comes first, so "1,2" is row 1, column 2. Fractions are cut off, which is why the
  // tests use whole coordinates.
  static std::string Point(double v, double h) { return std::to_string(int(v)) + "," + std::to_string(int(h)); }
  // The overload is picked by the parameter type. This one returns the preset answer so that the
  // button methods can pass it straight on; the drag one has nothing to return.
  bool Log(const char* what, const MouseButtonActionParameters& p)
  {
    calls.push_back(std::string(what) + " " + Point(p.vertical, p.horizontal) + " m=" + std::to_string(p.modifiers));
    return handled;
  }
  void Log(const char* what, const DragMouseActionParameters& p)
  {
    // The start is where the button went down and the current point is where the pointer is now.
    // Modifiers are not logged for drags.
    calls.push_back(std::string(what) + " " + Point(p.start.v, p.start.h) + ">" + Point(p.current.v, p.current.h));
  }
};

MouseButtonActionParameters Button(bool down, double v, double h, uint32_t modifiers = 0)
{
  MouseButtonActionParameters p;
  p.down = down;
  p.vertical = v;
  p.horizontal = h;
  p.modifiers = modifiers;
  p.clickCount = 1;
  return p;
}

TrackMouseActionParameters Track(bool dragging, double v, double h)
{
  TrackMouseActionParameters p;
  p.dragging = dragging;
  p.vertical = v;
  p.horizontal = h;
  return p;
}

class InputConvertorTest : public testing::Test {
protected:
  // The modifiers are static and outlive the test. Left set, the space bar bit would turn up in
  // the "m=0" that other tests expect.
  ~InputConvertorTest() override { VelUIApplication::sKeyModifiers = 0; }
  Target target;
  // Declared after the target it is built on, so the target exists first and is destroyed last.
  InputConvertor convertor{target};
};

using Calls = std::vector<std::string>;

} // namespace

TEST_F(InputConvertorTest, AClickWithoutMovementIsPressHitAndRelease)
{
  EXPECT_TRUE(convertor.DoMouseButtonAction(Button(true, 1, 2)));
  EXPECT_TRUE(convertor.DoMouseButtonAction(Button(false, 1, 2)));
  // Both hit and release come from the button going up, in this order.
  EXPECT_EQ(target.calls, (Calls{"press 1,2 m=0", "hit 1,2 m=0", "release 1,2 m=0"}));
}

TEST_F(InputConvertorTest, AnAcceptedDragCarriesThePressLocationToItsEnd)
{
  convertor.DoMouseButtonAction(Button(true, 1, 2));
  EXPECT_TRUE(convertor.DoTrackMouseAction(Track(true, 3, 4)));
  EXPECT_TRUE(convertor.DoTrackMouseAction(Track(true, 5, 6)));
  EXPECT_TRUE(convertor.DoMouseButtonAction(Button(false, 7, 8)));
  // The press location 1,2 stays the start in all three drag calls. The button going up at 7,8
  // ends the drag and gives neither hit nor release.
  EXPECT_EQ(target.calls, (Calls{"press 1,2 m=0", "drag-start 1,2>3,4", "drag-move 1,2>5,6", "drag-end 1,2>7,8"}));
}

TEST_F(InputConvertorTest, ARefusedDragGetsNoFurtherCallsAndTheNextClickIsNormal)
{
  target.acceptDrag = false;
  convertor.DoMouseButtonAction(Button(true, 1, 2));
  EXPECT_FALSE(convertor.DoTrackMouseAction(Track(true, 3, 4)));
  // The refusal is remembered: a second movement does not ask the target again.
  EXPECT_FALSE(convertor.DoTrackMouseAction(Track(true, 5, 6)));
  // After a refused drag the button going up reaches the target in no form, but it clears the
  // refusal, so the click at 9,9 gives its full three calls.
  EXPECT_FALSE(convertor.DoMouseButtonAction(Button(false, 5, 6)));
  convertor.DoMouseButtonAction(Button(true, 9, 9));
  convertor.DoMouseButtonAction(Button(false, 9, 9));
  EXPECT_EQ(target.calls,
            (Calls{"press 1,2 m=0", "drag-start 1,2>3,4", "press 9,9 m=0", "hit 9,9 m=0", "release 9,9 m=0"}));
}

TEST_F(InputConvertorTest, TheSpaceBarBitJoinsTheModifiersTheTargetSees)
{
  // Just the top bit is taken from the application's modifiers. With 0x200 in the event the press
  // shows 0x80000200, without the 0x100, and the movement, which has no modifiers of its own,
  // shows 0x80000000.
  VelUIApplication::sKeyModifiers = 0x80000000u | 0x100u;
  convertor.DoMouseButtonAction(Button(true, 0, 0, 0x200));
  convertor.DoTrackMouseAction(Track(false, 1, 1));
  EXPECT_EQ(target.calls, (Calls{"press 0,0 m=" + std::to_string(0x80000200u), "track 1,1 m=" + std::to_string(0x80000000u)}));
}

TEST_F(InputConvertorTest, WheelKeysAndModifierChangesReachTheTarget)
{
  MouseWheelActionParameters wheel;
  wheel.vertical = 4;
  wheel.horizontal = 5;
  EXPECT_TRUE(convertor.DoHandleMouseWheelEvent(wheel));
  // A modifier change is a move at the last location.
  EXPECT_TRUE(convertor.DoHandleKeyModifiersPress(0x200));
  VelUIKeyboardEvent key(VelSys::FourCC("keyd"), 51, 0, 0, Uni16String());
  convertor.DoHandleKeyEvent(key);
  EXPECT_EQ(target.calls, (Calls{"wheel 4,5", "track 4,5 m=512", "key 51"}));
}

TEST_F(InputConvertorTest, AnInterfaceThatOverridesNothingAnswersFalseAndRefusesDrags)
{
  // The interface's own default answers are used here, not those of the logging target.
  InputInterface nothing;
  InputConvertor plain(nothing);
  EXPECT_FALSE(plain.DoMouseButtonAction(Button(true, 1, 1)));
  EXPECT_FALSE(plain.DoTrackMouseAction(Track(true, 2, 2)));
  EXPECT_FALSE(plain.DoTrackMouseAction(Track(true, 3, 3)));
  EXPECT_FALSE(plain.DoMouseButtonAction(Button(false, 3, 3)));
  // A second button-up with no press before it must be answered with false as well.
  EXPECT_FALSE(plain.DoMouseButtonAction(Button(false, 3, 3)));
  EXPECT_FALSE(plain.DoTrackMouseAction(Track(false, 3, 3)));
  EXPECT_FALSE(plain.DoHandleMouseWheelEvent(MouseWheelActionParameters()));
}
