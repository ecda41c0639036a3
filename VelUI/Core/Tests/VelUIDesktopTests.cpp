/*
 * Exercises the desktop object that hides floating windows on F8, keeps the window menu, snaps
 * dragged windows and moves the panels attached below a panel. Most tests use DesktopTest, which
 * holds one counted desktop instance and a list of test windows, and talks to the desktop through
 * key events, direct calls or four-character broadcast messages. A drag goes through "mwis",
 * "mwim" and "mwie", a resize through "mwss", "mwsi" and "mwse", in that order. The broadcast
 * rectangle travels both ways, so the desktop can correct what the user asked for. The singleton
 * count, the main menu bar and the running drag are state that outlasts a single call.
 */
#include "CoreTestSupport.h"
#include "VelUI/Core/VelUIBroadcastMoveWindowParameters.h"
#include "VelUI/Core/VelUIDesktop.h"
#include "VelUI/Core/VelUIKeyboardEvent.h"
#include "VelUI/Core/VelUIMenu.h"
#include "VelUI/Core/VelUIMenuItem.h"
#include "VelSys/FourCharCode.h"
#include <memory>

using namespace VelUI;
using namespace VelUITest;
using VelSys::FourCC;
using Rectangle = VelSys::TemplateRectangle<int>;

namespace {

constexpr unsigned int kNormal = 0x101;
constexpr unsigned int kFloating = 0x202;
constexpr unsigned int kPanel = 0x203;

class DesktopTest : public ApplicationTest {
protected:
  // MakeInstance raises the instance count, and the destructor gives that one count back with
  // ReleaseInstance.
  DesktopTest() : desktop(*VelUIDesktop::MakeInstance()) {}
  ~DesktopTest() override
  {
    // The windows have to go while the desktop still exists, because removing one makes it
    // synchronise the window menu.
    windows.clear();
    VelUIDesktop::ReleaseInstance();
  }

  // A window whose frame is `frame` (no title bar), shown unless told otherwise.
  TestWindow& Add(const char* name, unsigned int layer, const Rectangle& frame = {100, 100, 200, 300}, bool show = true)
  {
    windows.push_back(std::make_unique<TestWindow>(name, log, 0, layer));
    TestWindow& window = *windows.back();
    // With the insets at zero, the outer box is exactly the given frame, so the tests can compare
    // coordinates without allowing for a title bar.
    window.Half().frameInsets = Rectangle();
    window.SetOuterBoundingBox(frame);
    window.SetText(Uni16StringFromName(name));
    if (show)
      window.Show(nullptr);
    return window;
  }
  static Uni16String Uni16StringFromName(const char* name) { return VelSys::Uni16StringFromUTF8(name); }

  std::vector<Uni16String> WindowMenuTexts() const
  {
    // A missing menu and an empty one both give an empty list here, so a test that cares about the
    // difference has to check GetWindowMenu as well.
    std::vector<Uni16String> texts;
    if (VelUIMenu* menu = desktop.GetWindowMenu())
      for (auto item = menu->Begin(); item != menu->End(); ++item)
        texts.push_back(dynamic_cast<VelUIMenuItemSeparator*>(*item) ? u"-" : (*item)->GetText());
    return texts;
  }
  static Rectangle Frame(const VelUIWindow& window)
  {
    Rectangle box;
    window.GetOuterBoundingBox(box);
    return box;
  }
  // Delivers the message straight to the desktop as if the window had broadcast it. The rectangle
  // is both input and output: what the desktop leaves in the parameters is copied back, which is
  // how a test sees a snapped position.
  bool Send(VelUIWindow& window, const char* message, Rectangle& rectangle)
  {
    BroadcastMoveWindowParameters parameters(&window, rectangle);
    const bool answer = desktop.ListenToMessageSelf(&window, FourCC(message), &parameters);
    rectangle = parameters.rectangle;
    return answer;
  }
  // Gives the desktop a key event directly, without the command chain, and checks whether it was
  // marked as handled. An event left unhandled stays available to others.
  void PressKey(unsigned int key, unsigned int modifiers, bool expectTaken)
  {
    VelUIKeyboardEvent event(FourCC("keyd"), key, modifiers, 0, Uni16String());
    desktop.HandleEvent(event);
    EXPECT_EQ(event.IsHandled(), expectTaken);
  }

  VelUIDesktop& desktop;
  std::vector<std::unique_ptr<TestWindow>> windows;
};

} // namespace

TEST_F(DesktopTest, F8HidesAndShowsTheFloatingWindowsAndAnExplicitRequestLocks)
{
  TestWindow& palette = Add("Palette", kFloating);
  TestWindow& document = Add("Document", kNormal);
  PressKey(100, 0x200, false); // with Shift: not the desktop's
  EXPECT_TRUE(palette.IsVisible());

  PressKey(100, 0, true);
  EXPECT_TRUE(desktop.CleanDesktopMode());
  EXPECT_FALSE(palette.IsVisible());
  EXPECT_TRUE(document.IsVisible());
  desktop.DoRestoreCleanDesktop(false); // not explicit: the explicit clean desktop stays
  EXPECT_FALSE(palette.IsVisible());
  PressKey(100, 0, true);
  EXPECT_FALSE(desktop.CleanDesktopMode());
  EXPECT_TRUE(palette.IsVisible());

  // A clean desktop that was not explicit is undone by a restore that is not explicit either,
  // unlike the one made with the key above, which that same call left in place.
  desktop.DoCleanDesktop(false);
  desktop.DoRestoreCleanDesktop(false);
  EXPECT_TRUE(palette.IsVisible());
  // Abort ends the mode without restoring, so the palette stays hidden although CleanDesktopMode
  // is false again.
  desktop.DoCleanDesktop(true);
  desktop.AbortCleanDesktop();
  EXPECT_FALSE(desktop.CleanDesktopMode());
  EXPECT_FALSE(palette.IsVisible()); // abort touches no window
}

TEST_F(DesktopTest, TheWindowMenuListsFloatingWindowsThenVisibleNormalOnesEachByTitle)
{
  Add("Layers", kFloating);
  Add("Colors", kFloating);
  Add("Job", kNormal);
  Add("", kFloating);                           // untitled: not listed
  Add("Hidden", kNormal, {0, 0, 10, 10}, false); // hidden normal: not listed
  TestWindow& tools = Add("Tools", kFloating, {0, 0, 10, 10}, false);
  desktop.SynchronizeWindowMenu();
  ASSERT_NE(desktop.GetWindowMenu(), nullptr);
  // Colors, Layers and Tools form the floating group sorted by title, although Layers was added
  // first. Tools is listed while hidden because its item is the way to bring it back; a hidden
  // normal window is left out.
  EXPECT_EQ(WindowMenuTexts(), (std::vector<Uni16String>{u"Colors", u"Layers", u"Tools", u"-", u"Job"}));
  EXPECT_TRUE(menuBar.IsMenuInMenuBar(desktop.GetWindowMenu()));
  EXPECT_EQ(desktop.GetWindowMenu()->GetMenuItem(0)->GetMark(), VelUIMenuItem::kCheckMark);
  EXPECT_EQ(desktop.GetWindowMenu()->GetMenuItem(2)->GetMark(), 0); // hidden floating window

  // Choosing a floating window's item shows or hides it.
  // The menu is rebuilt from the main loop, after the chosen item has done its work.
  VelUIMenuItem* toolsItem = desktop.GetWindowMenu()->GetMenuItem(2);
  EXPECT_TRUE(toolsItem->Execute());
  EXPECT_TRUE(tools.IsVisible());
  // The same item pointer shows that the menu was not rebuilt during Execute, which would have
  // destroyed the item while it was still running.
  EXPECT_EQ(desktop.GetWindowMenu()->GetMenuItem(2), toolsItem);
  EXPECT_EQ(ApplicationHalf().DeliverPostedEvents(), 1);
  // Delivering the posted event rebuilt the menu, so the item is fetched anew; the pointer from
  // before must not be used any more.
  toolsItem = desktop.GetWindowMenu()->GetMenuItem(2);
  EXPECT_EQ(toolsItem->GetMark(), VelUIMenuItem::kCheckMark);
  application->StartModalMode();
  // During modal mode the item still answers the update itself, hence true, but it comes out
  // disabled.
  EXPECT_TRUE(toolsItem->Update());
  EXPECT_FALSE(toolsItem->IsEnabled());
  application->EndModalMode();
}

TEST_F(DesktopTest, OneGroupAloneHasNoSeparatorAndEqualTitlesKeepListOrder)
{
  Add("Beta", kNormal);
  Add("Alpha", kNormal);
  Add("Alphabet", kNormal);
  desktop.SynchronizeWindowMenu();
  // Alpha precedes Alphabet because a title that is the beginning of another sorts first. With no
  // floating windows there is no separator either.
  EXPECT_EQ(WindowMenuTexts(), (std::vector<Uni16String>{u"Alpha", u"Alphabet", u"Beta"}));

  windows.clear(); // each removal synchronises
  EXPECT_TRUE(WindowMenuTexts().empty());
  ASSERT_NE(desktop.GetWindowMenu(), nullptr); // an empty menu stays
  // No explicit synchronisation is needed here: adding the window brings the menu up to date by
  // itself.
  Add("Inks", kFloating);
  EXPECT_EQ(WindowMenuTexts(), (std::vector<Uni16String>{u"Inks"}));
}

TEST_F(DesktopTest, SnapsWithinTenUnitsOfAnEdgeThatComesNear)
{
  struct Case {
    Rectangle moving;
    Rectangle fixed;
    int horizontal;
    int vertical;
  };
  // Rectangles are given as top, left, bottom, right.
  const Rectangle screen{0, 0, 800, 1000};
  // A distance is the moving edge minus the fixed edge, so its sign tells the direction: left 7
  // against 0 gives 7, right 400 against 405 gives -5. Edges count only if the rectangles are also
  // near each other along the other axis. In the fourth case the right edge is again 5 short, but
  // the tops and bottoms lie 15 apart (200 to 215), so neither distance changes.
  const Case cases[] = {
      {{100, 7, 200, 107}, screen, 7, 10},         // 7 from the left edge: snaps by 7
      {{100, 10, 200, 110}, screen, 10, 10},       // 10 away: no snap
      {{100, 300, 200, 400}, {150, 405, 250, 500}, -5, 10}, // right edge 5 short of the other's left
      {{100, 300, 200, 400}, {215, 405, 300, 500}, 10, 10}, // too far below to count
      {{100, 300, 200, 400}, {203, 500, 300, 600}, 10, 10}, // 100 apart across
      {{100, 300, 203, 400}, {205, 300, 300, 400}, 0, -2},  // lined up left, bottom 2 short of its top
  };
  for (const Case& c : cases) {
    // Both values go in as the limit and come out as the best distance found. A result of 10
    // therefore means no snap, and an edge exactly 10 away does not replace it.
    int horizontal = 10, vertical = 10;
    desktop.UpdateSnapDistance(c.moving, c.fixed, horizontal, vertical);
    EXPECT_EQ(horizontal, c.horizontal) << c.moving.left;
    EXPECT_EQ(vertical, c.vertical) << c.moving.top;
  }
}

TEST_F(DesktopTest, ADraggedWindowSnapsToTheScreenEdge)
{
  // The screen bounds are set before "mwis", since the start of the drag is when the desktop
  // gathers the rectangles to snap to.
  factory.physicalScreenBounds = {0, 0, 800, 1000};
  factory.usableScreenBounds = {0, 0, 800, 1000};
  TestWindow& dragged = Add("Dragged", kNormal, {300, 100, 400, 300});
  Rectangle rectangle = Frame(dragged);
  Send(dragged, "mwis", rectangle);
  EXPECT_TRUE(VelUIDesktop::IsDragging());
  EXPECT_EQ(desktop.GetConstraintRectangles().size(), 2u); // the screen and the window itself

  // Left 7 lies within the limit of 10 of the screen's left edge at 0, so the desktop moves the
  // rectangle by 7 and reports left 0.
  rectangle = {300, 7, 400, 207}; // the user drags the left edge to 7
  EXPECT_TRUE(Send(dragged, "mwim", rectangle));
  EXPECT_EQ(rectangle.left, 0);
  EXPECT_EQ(desktop.GetDraggedRectangle().left, 0);

  rectangle = {300, 40, 400, 240}; // far from any edge: taken as it is
  Send(dragged, "mwim", rectangle);
  EXPECT_EQ(rectangle.left, 40);

  Rectangle other = Frame(dragged);
  TestWindow& stranger = Add("Stranger", kNormal, {0, 0, 10, 10});
  EXPECT_TRUE(Send(stranger, "mwim", other)); // not the dragged window: nothing
  EXPECT_FALSE(VelUIDesktop::IsDragging()); // adding a window ended the drag

  // Parameters that name no window are answered with false even though a drag has just been
  // started again; a message about a window that is not being dragged is answered with true.
  BroadcastMoveWindowParameters none(nullptr, rectangle);
  Send(dragged, "mwis", rectangle);
  EXPECT_FALSE(desktop.ListenToMessageSelf(&dragged, FourCC("mwim"), &none));
  Send(dragged, "mwie", rectangle);
  EXPECT_FALSE(VelUIDesktop::IsDragging());
}

TEST_F(DesktopTest, PanelsAttachedBelowFollowTheMovedPanel)
{
  // A roomy screen keeps the moved rectangle well away from its edges, so no snapping disturbs the
  // exact offsets checked below.
  factory.physicalScreenBounds = {0, 0, 2000, 2000};
  factory.usableScreenBounds = factory.physicalScreenBounds;
  TestWindow& top = Add("Top", kPanel, {100, 100, 200, 300});
  TestWindow& attached = Add("Attached", kPanel, {200, 150, 300, 250});
  TestWindow& chained = Add("Chained", kPanel, {300, 150, 350, 250});
  TestWindow& lower = Add("Lower", kPanel, {201, 100, 300, 300});
  TestWindow& wider = Add("Wider", kPanel, {200, 50, 260, 350});

  VelUIDesktop::StickyWindows sticky;
  desktop.CollectStickyWindows(&top, sticky);
  // Attached starts at 200, where Top ends, and its span 150 to 250 lies within Top's 100 to 300.
  // Chained starts at 300, where Attached ends, so it is found through Attached. Lower misses by
  // one unit (201), and Wider sticks out on both sides (50 to 350).
  EXPECT_EQ(sticky, (VelUIDesktop::StickyWindows{&attached, &chained}));
  VelUIDesktop::StickyWindows none;
  desktop.CollectStickyWindows(&Add("Plain", kNormal, {0, 0, 100, 100}), none);
  EXPECT_TRUE(none.empty());

  Rectangle rectangle = Frame(top);
  Send(top, "mwis", rectangle);
  rectangle = {150, 600, 250, 800}; // 50 down, 500 right
  Send(top, "mwim", rectangle);
  EXPECT_EQ(Frame(attached), (Rectangle{250, 650, 350, 750}));
  EXPECT_EQ(Frame(chained), (Rectangle{350, 650, 400, 750}));
  EXPECT_EQ(Frame(lower), (Rectangle{201, 100, 300, 300}));
  EXPECT_EQ(Frame(wider), (Rectangle{200, 50, 260, 350}));
  Send(top, "mwie", rectangle);
}

TEST_F(DesktopTest, CollapsingAFloatingPanelMovesItsStickyPanelsByTheChangeOfHeight)
{
  TestWindow& top = Add("Top", kPanel, {100, 100, 200, 300});
  TestWindow& attached = Add("Attached", kPanel, {200, 150, 300, 250});
  TestWindow& normal = Add("Normal", kNormal);
  // The answer is true for a window the desktop leaves alone, here a normal one or null, and false
  // once it has collapsed or expanded a panel itself.
  EXPECT_TRUE(desktop.DoCollapseWindow(&normal));
  EXPECT_TRUE(desktop.DoCollapseWindow(nullptr));

  const int before = Frame(top).GetHeight();
  EXPECT_FALSE(desktop.DoCollapseWindow(&top));
  ASSERT_TRUE(top.IsWindowShaded());
  // The change is measured instead of written as a number, so the test does not depend on how tall
  // a shaded window is. Attached has to shift by the same amount to stay at the bottom edge.
  const int change = Frame(top).GetHeight() - before;
  EXPECT_EQ(Frame(attached).top, 200 + change);
  // A second call expands the panel again, and Attached must return to exactly 200 without
  // drifting.
  desktop.DoCollapseWindow(&top);
  EXPECT_EQ(Frame(attached).top, 200);
}

TEST(VelUIDesktop, IsACountedSingleton)
{
  // Holds only if earlier tests gave back all the instances they made, as the pointer and the
  // count are static.
  EXPECT_EQ(VelUIDesktop::sInstance, nullptr);
  VelUIDesktop* first = VelUIDesktop::MakeInstance();
  EXPECT_EQ(VelUIDesktop::MakeInstance(), first);
  EXPECT_EQ(VelUIDesktop::sInstanceCount, 2u);
  VelUIDesktop::ReleaseInstance();
  EXPECT_EQ(VelUIDesktop::sInstance, first);
  VelUIDesktop::ReleaseInstance();
  EXPECT_EQ(VelUIDesktop::sInstance, nullptr);
  VelUIDesktop::ReleaseInstance(); // nothing counted: nothing happens
  EXPECT_EQ(VelUIDesktop::sInstanceCount, 0u);
}

TEST_F(ApplicationTest, TheDesktopJoinsTheChainWhileTheMainLoopRuns)
{
  bool sawDesktop = false;
  bool keyTaken = false;
  // Stands in for the platform's main loop. The checks have to be made in here, because by the
  // time Run returns the desktop has already been released.
  ApplicationHalf().mainLoop = [&] {
    sawDesktop = VelUIDesktop::sInstance && application->IsSubCommander(VelUIDesktop::sInstance);
    VelUIKeyboardEvent f8(FourCC("keyd"), 100, 0, 0, Uni16String());
    // Routed through the application rather than handed to the desktop, so the key is taken only
    // if the desktop really is in the command chain.
    application->RouteEvent(f8);
    keyTaken = f8.IsHandled() && VelUIDesktop::sInstance->CleanDesktopMode();
  };
  application->Run();
  EXPECT_TRUE(sawDesktop);
  EXPECT_TRUE(keyTaken);
  EXPECT_EQ(VelUIDesktop::sInstance, nullptr);
}

TEST_F(DesktopTest, ResizingMovesTheStickyPanelsWithTheBottomAndLeftEdges)
{
  TestWindow& top = Add("Top", kPanel, {100, 100, 200, 300});
  TestWindow& attached = Add("Attached", kPanel, {200, 150, 300, 250});
  Rectangle rectangle = Frame(top);
  Send(top, "mwss", rectangle);
  // The bottom goes from 200 to 220 and the left edge from 100 to 90, so Attached moves 20 down
  // and 10 left while keeping its own size: {200, 150, 300, 250} becomes {220, 140, 320, 240}.
  rectangle = {100, 90, 220, 300}; // 10 wider to the left, 20 taller
  EXPECT_TRUE(Send(top, "mwsi", rectangle));
  EXPECT_EQ(Frame(attached), (Rectangle{220, 140, 320, 240}));
  // The shift is worked out from the previous rectangle and not from the start of the resize;
  // otherwise this repeat would move Attached a second time.
  EXPECT_TRUE(Send(top, "mwsi", rectangle)); // nothing changed: nothing moves
  EXPECT_EQ(Frame(attached), (Rectangle{220, 140, 320, 240}));
  Send(top, "mwse", rectangle);
  EXPECT_EQ(desktop.GetDraggedWindow(), nullptr);
}

TEST_F(DesktopTest, ANewMainMenuBarGetsItsOwnWindowMenu)
{
  Add("Job", kNormal);
  desktop.SynchronizeWindowMenu();
  VelUIMenu* first = desktop.GetWindowMenu();
  ASSERT_NE(first, nullptr);
  {
    CountingMenuBar other;
    VelUIMenuBar::SetMainMenuBar(&other);
    // The window menu belongs to the current main menu bar, and this one has none until the next
    // synchronisation makes it.
    EXPECT_EQ(desktop.GetWindowMenu(), nullptr);
    desktop.SynchronizeWindowMenu();
    ASSERT_NE(desktop.GetWindowMenu(), nullptr);
    EXPECT_TRUE(other.IsMenuInMenuBar(desktop.GetWindowMenu()));
    EXPECT_TRUE(menuBar.IsMenuInMenuBar(first)); // the old one stays with the old bar
    // The old bar is put back before the local one is destroyed, so the main menu bar does not
    // point to a dead object.
    VelUIMenuBar::SetMainMenuBar(&menuBar);
  }
  desktop.SynchronizeWindowMenu();
  EXPECT_EQ(desktop.GetWindowMenu(), first); // found again rather than made twice
  EXPECT_EQ(std::distance(menuBar.Begin(), menuBar.End()), 1);
  EXPECT_EQ(first->GetNrMenuItems(), 1u);
  // With the menu no longer kept, adding a window leaves it at the single item it had, although
  // the menu itself stays in the bar.
  desktop.SetWindowMenuMode(0x300); // bit 0 clear: not kept
  Add("Later", kNormal);
  EXPECT_EQ(first->GetNrMenuItems(), 1u);
}
