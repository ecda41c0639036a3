/*
 * Drives a test application with keys, text and mouse positions and checks who hears of them.
 * Mouse moves go through a scripted hit test to find the window and pane, which the application
 * remembers in static members; modifier changes then go to that remembered pane, so those tests
 * move the mouse first. Keys update a shared modifier word, with one bit for a held space bar,
 * while other events run along the command chain or up from a window's focused pane.
 */
#include "CoreTestSupport.h"
#include "VelUI/Core/VelUICursor.h"
#include "VelUI/Core/VelUIKeyboardEvent.h"
#include "VelUI/Core/VelUIPointerEvent.h"
#include "VelUI/Testing/VelUIRecordingImps.h"
#include "VelSys/FourCharCode.h"

using namespace VelUI;
using namespace VelUITest;
using VelSys::FourCC;
using Rect = VelSys::TemplateRectangle<int>;
using Point = VelSys::TemplatePoint<int>;

namespace {

// Bit 31 of the application's modifier word, set while the space bar is held; the platform's own
// modifiers leave it alone.
constexpr unsigned int kSpaceBit = 0x80000000u;
constexpr unsigned int kSpaceBar = 49;

// A window whose root pane lies at 100, 200 on the screen (300 high, 400 wide), with two
// children side by side; the hit test answers the window for points inside its content.
class InputTest : public ApplicationTest {
protected:
  // Rectangles are top, left, bottom, right and points are vertical, then horizontal. The left
  // pane covers 100 to 200 down and 200 to 300 across on the screen, the right one 400 to 500
  // across, so At(150, 250) hits left and At(150, 450) hits right.
  InputTest() : window(std::make_unique<TestWindow>("window", log))
  {
    auto rootPane = std::make_unique<TestPane>(Rect(100, 200, 400, 600));
    // Taken before the move below, which empties rootPane; the window owns the pane from then on.
    root = rootPane.get();
    window->SetWindowPane(std::move(rootPane));
    // As a window places its root pane: local and global bounds on the screen.
    root->SetLocalBounds(Rect(100, 200, 400, 600));
    left = new TestPane(root, Rect(0, 0, 100, 100));
    right = new TestPane(root, Rect(0, 200, 100, 300));
    // Reads the window member on each call, so a test that resets the window must send no mouse
    // input afterwards.
    factory.windowHitTest = [this](const Point& point) -> VelUIWindow* {
      Rect box;
      window->GetContentBoundingBox(box);
      return box.Contains(point) ? window.get() : nullptr;
    };
  }

  static TrackMouseActionParameters At(double vertical, double horizontal)
  {
    TrackMouseActionParameters parameters;
    parameters.vertical = vertical;
    parameters.horizontal = horizontal;
    return parameters;
  }
  // Sends the key as an event through RouteEvent, while some tests call the OnRawKey methods
  // directly; the two entries must agree.
  void Key(unsigned int type, unsigned int key, unsigned int modifiers)
  {
    VelUIKeyboardEvent event(type, key, modifiers, u' ', u" ");
    application->RouteEvent(event);
  }

  std::unique_ptr<TestWindow> window;
  TestPane* root = nullptr;
  TestPane* left = nullptr;
  TestPane* right = nullptr;
};

} // namespace

TEST_F(InputTest, SpaceBarHoldsBit31BetweenPressAndReleaseAndTellsThePaneUnderTheMouse)
{
  application->OnMouseMoved(At(150, 250));
  left->takesModifiers = true;

  // Two presses and one release give just two notices, 0x80000100 and then 0, because the repeat
  // does not change the modifier word.
  Key(FourCC("keyd"), kSpaceBar, 0x100);
  Key(FourCC("keyd"), kSpaceBar, 0x100); // key repeat
  EXPECT_EQ(VelUIApplication::sKeyModifiers, kSpaceBit | 0x100);
  Key(FourCC("keyu"), kSpaceBar, 0);
  EXPECT_EQ(VelUIApplication::sKeyModifiers, 0u);
  EXPECT_EQ(left->modifierPresses, (std::vector<unsigned int>{kSpaceBit | 0x100, 0}));
  EXPECT_TRUE(root->modifierPresses.empty());
}

TEST_F(InputTest, ModifierNoticesClimbToTheFirstPaneThatTakesThem)
{
  application->OnMouseMoved(At(150, 250));
  // Neither pane takes the notice, so the result is false, yet both have been asked and have
  // recorded 0x200.
  EXPECT_FALSE(application->OnRawKeyModifiersChanged(0x200));
  root->takesModifiers = true;
  EXPECT_TRUE(application->OnRawKeyModifiersChanged(0x800));
  EXPECT_EQ(left->modifierPresses, (std::vector<unsigned int>{0x200, 0x800}));
  EXPECT_EQ(root->modifierPresses, (std::vector<unsigned int>{0x200, 0x800}));

  // Bit 31 stays as it was: it is not one of the platform's modifiers.
  EXPECT_FALSE(application->OnRawKeyDown(KeyboardActionParameters(kSpaceBar, 0, ' ')));
  EXPECT_TRUE(application->OnRawKeyModifiersChanged(0x100));
  EXPECT_EQ(VelUIApplication::sKeyModifiers, kSpaceBit | 0x100);
  // The release clears bit 31 and keeps the 0x100 passed with it. The call returns false even
  // though the root pane takes modifier notices.
  EXPECT_FALSE(application->OnRawKeyUp(KeyboardActionParameters(kSpaceBar, 0x100, ' ')));
  EXPECT_EQ(VelUIApplication::sKeyModifiers, 0x100u);
}

TEST_F(InputTest, SpaceBarTypesInTextInputMode)
{
  application->OnMouseMoved(At(150, 250));
  application->BeginTextInputMode();
  ASSERT_TRUE(application->IsTextInputActive());

  // Tries both entries, event and raw key; in text input mode neither may set the space bit or
  // notify the pane.
  Key(FourCC("keyd"), kSpaceBar, 0);
  EXPECT_FALSE(application->OnRawKeyDown(KeyboardActionParameters(kSpaceBar, 0, ' ')));
  EXPECT_EQ(VelUIApplication::sKeyModifiers, 0u);
  EXPECT_TRUE(left->modifierPresses.empty());
  application->EndTextInputMode();
}

TEST_F(InputTest, EnteringTextInputModeReleasesTheSpaceBarAndTellsThePaneUnderTheMouse)
{
  application->OnMouseMoved(At(150, 250));
  Key(FourCC("keyd"), kSpaceBar, 0x200);
  // Read beforehand, so the later check measures only this one call.
  const int begins = ApplicationHalf().beginTextInputCount;

  // Entering the mode acts as a release of the held bar: 0x80000200 falls to 0x200, and the pane
  // hears of it without a key-up.
  application->BeginTextInputMode();
  EXPECT_EQ(VelUIApplication::sKeyModifiers, 0x200u);
  EXPECT_EQ(left->modifierPresses, (std::vector<unsigned int>{kSpaceBit | 0x200, 0x200}));
  EXPECT_EQ(ApplicationHalf().beginTextInputCount, begins + 1);

  application->EndTextInputMode();
  EXPECT_FALSE(application->IsTextInputActive());
}

TEST_F(InputTest, TextInputReachesTheChainOnlyInTextInputMode)
{
  LoggingCommander field("field", log);
  field.takesText = true;
  application->SetSubCommander(&field);

  // Outside text input mode the text is reported as handled but does not reach the field, so the
  // log stays empty.
  EXPECT_TRUE(application->OnUnicodeTextInput({u"a"}));
  EXPECT_TRUE(log.empty());

  field.BeginTextInputMode();
  EXPECT_TRUE(application->OnUnicodeTextInput({u"a"}));
  EXPECT_EQ(log, (Log{"field.Text"}));
  field.EndTextInputMode();
  // The field is a local, so it leaves the chain before it is destroyed.
  field.RemoveFromCommandChain();
}

TEST_F(InputTest, MouseMovesTellPanesAndWindowsOfEnteringAndLeaving)
{
  MessageLog messages;
  left->AddListener(&messages);
  right->AddListener(&messages);

  application->OnMouseMoved(At(150, 250));
  EXPECT_EQ(VelUIApplication::sPreviousPaneUnderMouse, left);
  EXPECT_EQ(VelUIApplication::sPreviousWindowUnderMouse, window.get());
  application->OnMouseMoved(At(160, 260)); // the same pane: nothing
  // The single message is the one from entering the pane; moving within it adds none.
  EXPECT_EQ(messages.messages.size(), 1u);

  // Crossing over tells the old pane it was left and the new one it was entered, once each.
  application->OnMouseMoved(At(150, 450));
  EXPECT_EQ(messages.Count(FourCC("pmex"), left), 1);
  EXPECT_EQ(messages.Count(FourCC("pmen"), right), 1);
  EXPECT_EQ(VelUIApplication::sPreviousPaneUnderMouse, right);

  // Leaving every window by a drag keeps the cursor; by a move it becomes the default one.
  VelUICursor::SetCursor(7);
  application->OnMouseDragged(At(1000, 1000));
  EXPECT_EQ(VelUICursor::GetCurrentCursorID(), 7u);
  // Dragging out still sends the leave notice; only the cursor is spared.
  EXPECT_EQ(messages.Count(FourCC("pmex"), right), 1);
  EXPECT_EQ(VelUIApplication::sPreviousWindowUnderMouse, nullptr);
  application->OnMouseMoved(At(1000, 1000));
  EXPECT_EQ(VelUICursor::GetCurrentCursorID(), 1u);
}

TEST_F(InputTest, DestroyedPaneAndWindowStopBeingUnderTheMouse)
{
  application->OnMouseMoved(At(150, 250));
  // Deletes a child before its parent. The pane's destruction must clear the remembered pointer,
  // or the next mouse move would use a dead pane.
  delete left;
  EXPECT_EQ(VelUIApplication::sPreviousPaneUnderMouse, nullptr);
  window.reset();
  EXPECT_EQ(VelUIApplication::sPreviousWindowUnderMouse, nullptr);
}

TEST_F(InputTest, MouseReleaseLetsThePaneChooseTheCursorOrSetsTheDefault)
{
  MouseButtonActionParameters release;
  release.vertical = 150;
  release.horizontal = 450;
  // Only the right pane has a cursor of its own, so a 9 shows the pane was consulted.
  right->SetCursorID(9);
  EXPECT_FALSE(application->OnMouseButtonUp(release));
  EXPECT_EQ(VelUICursor::GetCurrentCursorID(), 9u);

  // Moves the point below every pane and window, where the default cursor, 1, is set.
  release.vertical = 1000;
  application->OnMouseButtonUp(release);
  EXPECT_EQ(VelUICursor::GetCurrentCursorID(), 1u);
}

TEST_F(InputTest, RouteEventForABackgroundWindowClimbsFromItsDefaultFocusedPane)
{
  root->name = "root";
  left->name = "left";
  root->log = left->log = &log;
  window->logsEvents = true;
  window->SetDefaultFocusedPane(left);

  // Nobody takes this event, so it visits the focused pane, its parent and the window in turn and
  // ends unhandled.
  VelUIEvent event(FourCC("test"));
  RouteEventForWindow(event, *window);
  EXPECT_EQ(log, (Log{"left.HandleEvent", "root.HandleEvent", "window.HandleEvent"}));
  EXPECT_FALSE(event.IsHandled());

  log.clear();
  // Without a default focused pane the event goes straight to the window.
  window->SetDefaultFocusedPane(nullptr);
  window->takesEvents = true;
  VelUIEvent taken(FourCC("test"));
  RouteEventForWindow(taken, *window);
  EXPECT_EQ(log, (Log{"window.HandleEvent"}));
  EXPECT_TRUE(taken.IsHandled());
  root->log = left->log = nullptr;
}

TEST_F(InputTest, RouteEventForTheActiveWindowGoesAlongTheWholeChain)
{
  LoggingCommander below("below", log);
  application->SetSubCommander(&below);
  VelUIPointerEvent<VelUIWindow> activate(FourCC("actw"), window.get());
  // Makes the window the active one, so RouteEventForWindow uses the command chain and not the
  // climb from the focused pane.
  application->HandleEvent(activate);
  window->logsEvents = true;
  // Discards what the activation logged, leaving only the routed event to compare.
  log.clear();

  VelUIEvent event(FourCC("test"));
  RouteEventForWindow(event, *window);
  EXPECT_EQ(log, (Log{"below.HandleEvent"})); // the window is not linked below the application here
  below.RemoveFromCommandChain();
}

TEST(VelUIMouseTracker, ListIsEmpty) { EXPECT_EQ(VelUIGetMouseTracker(0), nullptr); }
