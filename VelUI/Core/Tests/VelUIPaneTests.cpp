/*
 * Drives panes through a recording platform half and checks their tree, geometry, visibility,
 * focus and event handling. A test builds a few panes below the root of one window, calls a pane
 * or hands the application an event, then reads the state of the half, the messages a listener
 * collected or the shared log. Rectangles are written top, left, bottom, right and points vertical
 * first, whereas sizes and scroll distances put the horizontal value first. Panes made with new
 * below a parent belong to that parent, so a test deletes by hand just what it detached or wants
 * gone early.
 */
#include "CoreTestSupport.h"
#include "VelUI/Core/VelUICursor.h"
#include "VelUI/Core/VelUIKeyboardEvent.h"
#include "VelUI/Core/VelUIPointerEvent.h"
#include "VelUI/Core/VelUITheme.h"
#include "VelUI/Testing/VelUIRecordingImps.h"
#include "VelSys/FourCharCode.h"

using namespace VelUI;
using namespace VelUITest;
using VelSys::FourCC;
using Rect = VelSys::TemplateRectangle<int>;

namespace {

// A window whose root pane lies at 100, 200 on the screen, 300 high and 400 wide.
class PaneTest : public ApplicationTest {
protected:
  PaneTest() : window(std::make_unique<TestWindow>("window", log))
  {
    auto rootPane = std::make_unique<TestPane>(Rect(100, 200, 400, 600));
    // The raw pointer is taken before the move: the window owns the root pane from then on, and
    // root stays valid as long as the window does.
    root = rootPane.get();
    window->SetWindowPane(std::move(rootPane));
    root->SetLocalBounds(Rect(100, 200, 400, 600));
  }

  // What the platform does once a half took the focus.
  void ReportFocus(VelUIPane* pane, bool gained)
  {
    // The event goes straight to the application rather than through its queue, so its effects can
    // be checked as soon as this returns. A SetFocus alone marks the half as focused; the
    // application learns of it from this event.
    VelUIPointerEvent<VelUIPane> event(FourCC(gained ? "foin" : "foou"), pane);
    application->HandleEvent(event);
  }

  std::unique_ptr<TestWindow> window;
  TestPane* root = nullptr;
};

} // namespace

// Identity and tree -------------------------------------------------------------------------------

TEST(VelUIPaneIdentity, GeneratesIdentifiersFromZzzzUpwards)
{
  // There is no fixture here, so the test installs its own factory for the halves and has to take
  // it out again at the end.
  VelUIRecordingImpFactory factory;
  VelUIImpFactory::SetInstance(&factory);
  // The highest identifier is static and shared by all panes. Starting below "zzzz" shows that
  // generated identifiers begin there and not at "abcd" + 1.
  VelUIPane::msHighestIDInUse = FourCC("abcd");
  {
    // The inner scope destroys the panes while the factory is still installed and before the
    // shared identifier is reset.
    TestPane first(nullptr), second(nullptr);
    EXPECT_EQ(first.GetID(), FourCC("zzzz"));
    EXPECT_EQ(second.GetID(), FourCC("zzzz") + 1);
    EXPECT_TRUE(first.IsIDGenerated());

    // Giving up a generated identifier does not lower the highest one in use, so its number is not
    // handed out a second time.
    first.SetID(FourCC("aaaa"));
    EXPECT_FALSE(first.IsIDGenerated());
    EXPECT_EQ(VelUIPane::msHighestIDInUse, FourCC("zzzz") + 1);
    // An explicit identifier above the highest one raises it: after 0xFFFFFF00 a free range of
    // five starts at 0xFFFFFF01.
    TestPane given(nullptr, 0xFFFFFF00u);
    EXPECT_EQ(VelUIPane::GetFreeRangeOfPaneIDs(5), 0xFFFFFF01u);
  }
  VelUIPane::msHighestIDInUse = 0;
  VelUIImpFactory::SetInstance(nullptr);
}

TEST_F(PaneTest, FindsDirectChildrenBeforeDeeperPanes)
{
  // Identifier 7 is used twice on purpose, once two levels down in the first branch and once
  // directly below the root. A plain depth-first search from the root would meet the deep one
  // first.
  auto* first = new TestPane(root, 1);
  auto* deep = new TestPane(first, 7);
  auto* second = new TestPane(root, 7);
  EXPECT_EQ(root->GetSubPaneByIDRecursive(7), second);
  // The search covers the window's whole tree and not just what lies below the pane asked, so deep
  // gets second and not itself.
  EXPECT_EQ(deep->GetAnyPaneByID(7), second);
  EXPECT_EQ(first->GetSubPaneByIDRecursive(7), deep);
  EXPECT_EQ(root->GetSubPaneByIDRecursive(99), nullptr);

  std::vector<VelUIPane*> all;
  root->GetAllSubPanes(all);
  // The list is in depth-first order, with a pane ahead of its own children, and leaves out the
  // root that was asked.
  EXPECT_EQ(all, (std::vector<VelUIPane*>{first, deep, second}));
  deep->classID = FourCC("text");
  std::vector<VelUIPane*> texts;
  root->GetAllSubPanesByClassID(texts, FourCC("text"));
  EXPECT_EQ(texts, (std::vector<VelUIPane*>{deep}));
  EXPECT_EQ(first->GetSibling(), second);
  EXPECT_EQ(second->GetSibling(), nullptr);
  EXPECT_EQ(deep->GetWindowPane(), root);
  EXPECT_EQ(deep->GetWindow(), window.get());
  EXPECT_EQ(BroadcasterToPane(deep), deep);
}

TEST_F(PaneTest, DestroyingAParentDestroysItsChildrenLastFirst)
{
  auto* parent = new TestPane(root);
  auto* a = new TestPane(parent);
  auto* b = new TestPane(parent);
  for (auto [pane, name] : {std::pair{parent, "parent"}, std::pair{a, "a"}, std::pair{b, "b"}}) {
    pane->name = name;
    pane->log = &log;
  }
  delete parent;
  // The parent's own entry comes first because a derived destructor body runs before that of its
  // base class, where the children are destroyed. They go in reverse order of creation, b before
  // a.
  EXPECT_EQ(log, (Log{"parent.~", "b.~", "a.~"}));
  EXPECT_EQ(root->GetNrSubPanes(), 0u);
}

TEST_F(PaneTest, RemovingAPaneThatIsNoChildLeavesItWithItsParent)
{
  auto* parent = new TestPane(root);
  auto* child = new TestPane(parent);
  auto* other = new TestPane(root);
  // The child belongs to another parent, so the call must change neither its parent nor its
  // window.
  other->RemoveSubPane(child);
  EXPECT_EQ(child->GetParent(), parent);
  EXPECT_EQ(child->GetWindow(), window.get());

  parent->RemoveSubPane(child);
  EXPECT_EQ(child->GetParent(), nullptr);
  EXPECT_EQ(child->GetWindow(), nullptr);
  EXPECT_EQ(parent->Half().removedSubPanes, (std::vector<VelUIPane*>{child}));
  // Removing a pane hands its ownership back to the caller; the parent would no longer delete it.
  delete child;
}

TEST_F(PaneTest, ChildrenTakeTheParentsThemeUnlessTheyHaveTheirOwn)
{
  // Both themes are locals and die before the fixture's window. That works because a theme being
  // destroyed takes itself off the panes that use it.
  VelUITheme dialog(FourCC("dlog")), document(FourCC("docu"));
  auto* inherits = new TestPane(root);
  auto* own = new TestPane(root);
  // The pointer decides which theme is used, even where the identifier given with it is a
  // different one. Setting it before the root's theme shows that the later change from above
  // passes this pane by.
  own->SetThemeID(FourCC("mini"), &document);
  root->SetThemeID(FourCC("dlog"), &dialog);
  EXPECT_EQ(inherits->GetTheme(), &dialog);
  EXPECT_EQ(own->GetTheme(), &document);
  // A pane made after the change picks the theme up from its parent at construction.
  auto* later = new TestPane(inherits);
  EXPECT_EQ(later->GetTheme(), &dialog);
}

// Bounds ------------------------------------------------------------------------------------------

TEST_F(PaneTest, BoundsFollowTheParentsWindowGlobalAndContentOrigins)
{
  auto* parent = new TestPane(root, Rect(10, 20, 110, 220));
  auto* child = new TestPane(parent, Rect(5, 6, 25, 46));
  EXPECT_EQ(root->GetWindowBounds(), Rect(0, 0, 300, 400));
  EXPECT_EQ(root->GetGlobalBounds(), Rect(100, 200, 400, 600));
  // Origins add up along the tree: 10 + 5 = 15 from the top and 20 + 6 = 26 from the left. The
  // global bounds then add the root's 100 and 200, which gives 115 and 226.
  EXPECT_EQ(child->GetWindowBounds(), Rect(15, 26, 35, 66));
  EXPECT_EQ(child->GetGlobalBounds(), Rect(115, 226, 135, 266));
  // The native control is placed relative to its parent pane, so its rectangle equals the local
  // bounds here and not the window bounds.
  EXPECT_EQ(child->Half().controlRectangle, Rect(5, 6, 25, 46));

  parent->SetContentSize(200, 300);
  // The content is 300 high in a pane of 100, so scrolling by 30 is possible. The content's top
  // moves to -30, and the child moves with it in the window from 15 to -15, while its unadjusted
  // bounds stay at 15.
  parent->ScrollTo(0, 30);
  EXPECT_EQ(parent->GetContentBounds(), Rect(-30, 0, 270, 200));
  EXPECT_EQ(child->GetWindowBounds(), Rect(-15, 26, 5, 66));
  EXPECT_EQ(child->GetContentAdjustedLocalBounds(), Rect(-25, 6, -5, 46));
  EXPECT_EQ(child->GetContentUnadjustedWindowBounds(), Rect(15, 26, 35, 66));

  VelSys::TemplatePoint<int> point(100, 100);
  parent->GlobalToContentCoordinates(point);
  // The parent's global origin is 110, 220. The vertical part is 100 - 110 + 30 = 20, with the 30
  // scrolled away added back, and the horizontal one is 100 - 220 = -120. The way back must undo
  // both steps exactly.
  EXPECT_EQ(point, VelSys::TemplatePoint<int>(100 - 110 + 30, 100 - 220));
  parent->ContentToGlobalCoordinates(point);
  EXPECT_EQ(point, VelSys::TemplatePoint<int>(100, 100));
}

TEST_F(PaneTest, SetLocalBoundsBroadcastsGeometryFromTheWholeSubtreeOnlyOnAChange)
{
  auto* parent = new TestPane(root, Rect(0, 0, 50, 50));
  auto* child = new TestPane(parent, Rect(0, 0, 10, 10));
  MessageLog messages;
  parent->AddListener(&messages);
  child->AddListener(&messages);

  // Setting the bounds a pane already has must stay silent.
  parent->SetLocalBounds(Rect(0, 0, 50, 50));
  EXPECT_TRUE(messages.messages.empty());
  parent->SetLocalBounds(Rect(5, 0, 55, 50));
  EXPECT_EQ(messages.Count(FourCC("pgeo"), parent), 1);
  // The child's local bounds did not change, but its place in the window did, so it has to report
  // as well.
  EXPECT_EQ(messages.Count(FourCC("pgeo"), child), 1);

  // Outside a window nothing is broadcast.
  TestPane loose(nullptr);
  loose.AddListener(&messages);
  loose.SetLocalBounds(Rect(0, 0, 20, 20));
  EXPECT_EQ(messages.Count(FourCC("pgeo"), &loose), 0);
}

TEST_F(PaneTest, ClipRectangleCoversOnlyTheVisiblePart)
{
  auto* parent = new TestPane(root, Rect(0, 0, 100, 100));
  auto* sticking = new TestPane(parent, Rect(80, 90, 120, 130));
  auto* outside = new TestPane(parent, Rect(200, 200, 220, 220));
  auto* inside = new TestPane(parent, Rect(10, 10, 20, 20));
  EXPECT_TRUE(sticking->IsClipped());
  // The clip rectangle is in the pane's own coordinates. The parent ends at 100, so 100 - 80 = 20
  // rows and 100 - 90 = 10 columns remain visible.
  EXPECT_EQ(sticking->GetClipRect(), Rect(0, 0, 20, 10));
  EXPECT_TRUE(outside->IsClipped());
  // A pane with nothing visible answers an empty rectangle, recognisable by a right edge one less
  // than its left edge.
  EXPECT_EQ(outside->GetClipRect().right, outside->GetClipRect().left - 1);
  EXPECT_FALSE(inside->IsClipped());
  EXPECT_EQ(inside->GetClipRect(), Rect(0, 0, 10, 10));
}

TEST_F(PaneTest, ScrollPositionIsClampedToTheContent)
{
  auto* pane = new TestPane(root, Rect(0, 0, 40, 40));
  pane->SetContentSize(40, 100);
  // The furthest offset is the content height less the pane height, 100 - 40 = 60, so the 80 asked
  // for is cut to 60.
  pane->ScrollBy(0, 80);
  EXPECT_EQ(pane->GetContentBounds().top, -60);
  // Growing the pane to 60 lowers the limit to 100 - 60 = 40. The offset has to be pulled back at
  // once, or the pane would show space below its content.
  pane->SetLocalBounds(Rect(0, 0, 60, 40));
  EXPECT_EQ(pane->GetContentBounds(), Rect(-40, 0, 60, 40));
}

TEST_F(PaneTest, ScrollSnapRoundsToTheNearestStepWithinTheContent)
{
  auto* pane = new TestPane(root, Rect(0, 0, 100, 100));
  pane->SetContentSize(100, 510);
  pane->SetScrollSnap(20, 0);
  unsigned int h = 0, v = 0;
  pane->GetScrollSnap(h, v);
  // A snap of 0 is kept as 1, which means no rounding and avoids a step of zero.
  EXPECT_EQ(v, 1u);
  pane->SetScrollSnap(20, 20);
  struct Case {
    int requested;
    int expected;
  };
  // The furthest offset is 510 - 100 = 410, which is no multiple of 20 but must still be
  // reachable; 402 and 450 both end there. 390 lies halfway between two steps and goes down to
  // 380.
  for (const Case& c : {Case{45, 40}, Case{55, 60}, Case{390, 380}, Case{395, 400}, Case{402, 410}, Case{450, 410}}) {
    pane->ScrollTo(0, c.requested);
    EXPECT_EQ(-pane->GetContentBounds().top, c.expected) << c.requested;
  }
}

TEST_F(PaneTest, DelayedDeleteHidesRemovesAndDeletesOnceFromTheLoop)
{
  auto* pane = new TestPane(root, Rect(0, 0, 30, 40));
  pane->name = "pane";
  pane->log = &log;
  pane->DelayedDelete();
  // The second call finds the deletion already pending and must not post another event, which
  // would reach a pane that is gone.
  pane->DelayedDelete();
  EXPECT_EQ(application->GetNrPendingEvents(), 1u);
  EXPECT_EQ(root->GetNrSubPanes(), 0u);
  EXPECT_FALSE(pane->IsVisible());
  unsigned int width = 0, height = 0;
  // The pane still exists until the loop delivers the event, so calls on it must keep working: it
  // still answers the 40 by 30 of its bounds.
  pane->SetVisible(true);
  pane->GetPreferedSize(width, height);
  EXPECT_EQ(width, 40u);
  EXPECT_EQ(height, 30u);

  EXPECT_EQ(ApplicationHalf().DeliverPostedEvents(), 1);
  EXPECT_EQ(log, (Log{"pane.HandleEvent", "pane.~"}));
}

// Visibility, enabling and focus ------------------------------------------------------------------

TEST_F(PaneTest, HidingTheFocusedPanesParentMovesTheFocusToTheRoot)
{
  auto* parent = new TestPane(root);
  auto* field = new TestPane(parent);
  auto* unrelated = new TestPane(root);
  field->SetFocus();
  ASSERT_TRUE(field->Half().focused);
  // Both steps are needed: SetFocus sets the flag on the half, and the report tells the
  // application which pane holds the focus.
  ReportFocus(field, true);

  // Hiding a pane that does not contain the focused one must leave the focus where it is.
  unrelated->Hide();
  EXPECT_FALSE(root->Half().focused);
  parent->Hide();
  EXPECT_TRUE(root->Half().focused);
  EXPECT_FALSE(field->IsDeepVisible());
}

TEST_F(PaneTest, FocusEventsKeepTheChainFromTheWindowDownToTheFocusedPane)
{
  auto* parent = new TestPane(root);
  auto* field = new TestPane(parent);
  MessageLog messages;
  field->AddListener(&messages);

  ReportFocus(field, true);
  EXPECT_EQ(application->GetFocusedPane(), field);
  EXPECT_TRUE(field->HasFocus());
  EXPECT_EQ(messages.Count(FourCC("pgfo")), 1);
  // The chain runs from the window's own sub-chain through the root and the parent to the field,
  // so each link is checked in turn.
  EXPECT_EQ(window->GetSubChain()->GetSubCommander(), root);
  EXPECT_EQ(root->GetSubCommander(), parent);
  EXPECT_EQ(parent->GetSubCommander(), field);

  ReportFocus(field, false);
  EXPECT_EQ(application->GetFocusedPane(), nullptr);
  EXPECT_FALSE(field->HasFocus());
  EXPECT_EQ(messages.Count(FourCC("plfo")), 1);
  // Losing the focus cuts the chain at the window's end, not merely at the field.
  EXPECT_EQ(window->GetSubChain()->GetSubCommander(), nullptr);
}

TEST_F(PaneTest, DestroyingTheFocusedPaneReportsTheLossToTheApplication)
{
  auto* field = new TestPane(root);
  ReportFocus(field, true);
  // No loss is reported by the platform here. The destructor itself has to clear the application's
  // focused pane and the parent's link, or both would point at freed memory.
  delete field;
  EXPECT_EQ(application->GetFocusedPane(), nullptr);
  EXPECT_EQ(root->GetSubCommander(), nullptr);
}

TEST_F(PaneTest, FocusRequestsGoThroughTheDelegateAndOnlyToUsablePanes)
{
  auto* outer = new TestPane(root);
  auto* inner = new TestPane(outer);
  outer->SetFocusDelegate(inner);
  outer->SetFocus();
  EXPECT_TRUE(inner->Half().focused);
  EXPECT_FALSE(outer->Half().focused);

  ReportFocus(inner, true);
  // A pane counts as having the focus while its delegate has it.
  EXPECT_TRUE(outer->HasFocus());
  // Clearing the recorded flag makes a further request visible: it would turn true again if the
  // half were asked.
  inner->Half().focused = false;
  outer->SetFocus(); // the delegate has it: nothing is asked
  EXPECT_FALSE(inner->Half().focused);

  auto* disabled = new TestPane(root);
  disabled->Disable();
  disabled->SetFocus();
  EXPECT_FALSE(disabled->Half().focused);
  TestPane windowless(nullptr);
  windowless.SetFocus();
  EXPECT_FALSE(windowless.Half().focused);

  // A delegate chain that loops asks nobody rather than hanging.
  inner->SetFocusDelegate(outer);
  // The focus must be gone first, since a pane whose delegate has it returns early and would not
  // follow the loop. There is nothing to expect from the next call but that it returns.
  ReportFocus(inner, false);
  outer->SetFocus();
  inner->SetFocusDelegate(nullptr);
}

TEST_F(PaneTest, DisablingAContainerDisablesTheNativeControlsBelowIt)
{
  auto* container = new TestPane(root);
  auto* button = new TestPane(container);
  container->Disable();
  // The half is told the combined state of the pane and its ancestors, while the pane's own flag
  // stays set. That flag is what lets the button come back when the container is enabled.
  EXPECT_FALSE(button->Half().enabled);
  EXPECT_TRUE(button->IsEnabled());
  EXPECT_FALSE(button->IsDeepEnabled());
  container->Enable();
  EXPECT_TRUE(button->Half().enabled);
}

TEST_F(PaneTest, SetTextBroadcastsOnlyAChange)
{
  auto* label = new TestPane(root);
  MessageLog messages;
  label->AddListener(&messages);
  label->SetText(u"Name");
  label->SetText(u"Name");
  EXPECT_EQ(messages.Count(FourCC("pval")), 1);
  EXPECT_EQ(label->GetText(), u"Name");
}

// Events, keys and actions ------------------------------------------------------------------------

TEST_F(PaneTest, ArrowKeysScrollOnlyAnExplicitContentWithoutModifiers)
{
  struct Case {
    bool explicitContent;
    unsigned int key;
    unsigned int modifiers;
    std::vector<std::pair<int, int>> scrolls;
  };
  // A step is 5 across and 7 down, so a vertical arrow gives a distance of 7 and a horizontal one
  // 5. The last rows must not scroll: two with a modifier bit set, one with a key that is no
  // arrow, and one whose content size was not set.
  const std::vector<Case> cases = {
      {true, 0x7E, 0, {{0, -7}}},       {true, 0x7D, 0, {{0, 7}}},
      {true, 0x7B, 0, {{-5, 0}}},       {true, 0x7C, 0, {{5, 0}}},
      {true, 0x7D, 0x200, {}},          {true, 0x7D, 0x80000000u, {}},
      {true, 36, 0, {}},                {false, 0x7D, 0, {}},
  };
  for (const Case& c : cases) {
    auto* pane = new TestPane(root, Rect(0, 0, 50, 50));
    pane->SetScrollStep(5, 7);
    if (c.explicitContent)
      pane->SetContentSize(500, 500);
    VelUIKeyboardEvent key(FourCC("keyd"), c.key, c.modifiers, 0, u"");
    pane->HandleEvent(key);
    EXPECT_EQ(pane->scrolls, c.scrolls) << c.key << " " << c.modifiers;
    // A key that scrolls nothing stays unhandled, so that others may still use it.
    EXPECT_EQ(key.IsHandled(), !c.scrolls.empty()) << c.key << " " << c.modifiers;
    delete pane;
  }
}

TEST_F(PaneTest, ClickOnADisabledButtonBroadcastsOnlyFromItsContainerInTheContainersCoordinates)
{
  auto* container = new TestPane(root, Rect(10, 20, 110, 220));
  auto* button = new TestPane(container, Rect(30, 40, 50, 100));
  button->Disable();
  MessageLog messages;
  container->AddListener(&messages);
  button->AddListener(&messages);
  root->AddListener(&messages);

  button->DoClickAction(VelUIPane::ClickActionParameters({3, 4}, 0x100, 2));
  EXPECT_EQ(button->clicks, 0);
  EXPECT_EQ(container->clicks, 1);
  ASSERT_EQ(messages.Count(FourCC("pclc"), container), 1);
  EXPECT_EQ(messages.Count(FourCC("pclc"), button), 0);
  // The point is translated at each level. 3, 4 in the button becomes 30 + 3 = 33 and 40 + 4 = 44
  // in the container, and 33 + 10 = 43 and 44 + 20 = 64 in the root.
  EXPECT_EQ(messages.messages[0].click, (VelSys::TemplatePoint<double>(33, 44)));
  // The click goes on to every ancestor.
  EXPECT_EQ(messages.Count(FourCC("pclc"), root), 1);
  EXPECT_EQ(messages.messages[1].click, (VelSys::TemplatePoint<double>(43, 64)));
}

TEST_F(PaneTest, HitActionsBroadcastWhateverTheEnabling)
{
  auto* button = new TestPane(root);
  button->Disable();
  MessageLog messages;
  button->AddListener(&messages);
  // Unlike a click, a hit is not passed over because its pane is disabled.
  button->DoHitAction({0, 0x200});
  EXPECT_EQ(messages.Count(FourCC("phit"), button), 1);
}

TEST_F(PaneTest, MouseReleaseReachesTheConstrainedPaneWhereThePressStarted)
{
  auto* target = new TestPane(root, Rect(0, 0, 50, 50));
  auto* inner = new TestPane(target, Rect(10, 10, 20, 20));
  target->EnableMouseEvents(true);
  MouseButtonActionParameters release;
  release.vertical = 200; // outside the target
  release.horizontal = 200;

  // With the press remembered as having started in the target, the release goes there even though
  // 200 lies beyond its 50. Without this the release would be lost to the control that is waiting
  // for it.
  window->SetDragStartPane(target);
  root->DoMouseButtonAction(release);
  EXPECT_EQ(target->buttons.size(), 1u);
  EXPECT_EQ(target->buttons[0].vertical, 200);

  // A pane between the press and the target that wants mouse events takes the release itself.
  inner->EnableMouseEvents(true);
  window->SetDragStartPane(inner);
  root->DoMouseButtonAction(release);
  EXPECT_EQ(target->buttons.size(), 1u);
  ASSERT_EQ(inner->buttons.size(), 1u);
  // The position arrives in the receiving pane's coordinates: 200 - 10 = 190.
  EXPECT_EQ(inner->buttons[0].vertical, 190);

  MouseButtonActionParameters press;
  press.down = true;
  press.vertical = 15;
  press.horizontal = 15;
  root->DoMouseButtonAction(press);
  ASSERT_EQ(inner->buttons.size(), 2u);
  // 15 - 10 = 5. The press lies inside both panes and the innermost one that wants mouse events
  // takes it.
  EXPECT_EQ(inner->buttons[1].vertical, 5);
  // A disabled pane keeps the press from its children too.
  target->Disable();
  root->DoMouseButtonAction(press);
  EXPECT_EQ(inner->buttons.size(), 2u);
}

TEST_F(PaneTest, TrackingReachesPanesInTheirContentCoordinates)
{
  auto* pane = new TestPane(root, Rect(10, 10, 60, 60));
  pane->EnableMouseEvents(true);
  TrackMouseActionParameters move;
  move.vertical = 30;
  move.horizontal = 40;
  root->DoTrackMouseAction(move);
  ASSERT_EQ(pane->tracks.size(), 1u);
  // The root's 30, 40 becomes 20, 30 once the pane's origin of 10, 10 is taken off.
  EXPECT_EQ(pane->tracks[0].vertical, 20);
  EXPECT_EQ(pane->tracks[0].horizontal, 30);

  move.vertical = 290; // outside the pane, not dragging
  root->DoTrackMouseAction(move);
  EXPECT_EQ(pane->tracks.size(), 1u);
}

TEST_F(PaneTest, HitTestAnswersTheLaterOfOverlappingChildren)
{
  auto* first = new TestPane(root, Rect(0, 0, 100, 100));
  auto* second = new TestPane(root, Rect(50, 50, 150, 150));
  // 75, 75 lies in both children. The later one is drawn over the earlier one, so it has to win
  // the hit.
  EXPECT_EQ(root->GetPaneHitBy({75, 75}), second);
  EXPECT_EQ(root->GetPaneHitBy({25, 25}), first);
  EXPECT_EQ(root->GetPaneHitBy({250, 350}), root);
  second->Hide();
  EXPECT_EQ(root->GetPaneHitBy({75, 75}), first);
  // A point outside the pane that is asked hits nothing, not even that pane.
  EXPECT_EQ(root->GetPaneHitBy({500, 500}), nullptr);
}

TEST_F(PaneTest, MouseEnteringSetsTheCursorOfTheNearestEnabledPaneWithOne)
{
  auto* container = new TestPane(root);
  auto* button = new TestPane(container);
  container->SetCursorID(5);
  MessageLog messages;
  button->AddListener(&messages);

  button->MouseEntered(false, 0);
  // The button has no cursor of its own yet, so the search goes up to the container and finds 5.
  EXPECT_EQ(VelUICursor::GetCurrentCursorID(), 5u);
  button->SetCursorID(6);
  button->MouseEntered(true, 0); // a drag leaves the cursor alone
  EXPECT_EQ(VelUICursor::GetCurrentCursorID(), 5u);
  button->MouseExited(false, 0);
  // The entry during the drag is still broadcast; the drag holds back just the cursor.
  EXPECT_EQ(messages.Count(FourCC("pmen")), 2);
  EXPECT_EQ(messages.Count(FourCC("pmex")), 1);

  // Disabling the container also rules out the button's own cursor 6, because a pane below a
  // disabled one does not count as enabled. What remains is the application's default.
  container->Disable();
  button->SetCursor(0);
  EXPECT_EQ(VelUICursor::GetCurrentCursorID(), application->GetDefaultCursor());
}

TEST_F(PaneTest, DrawingReachesTheVisibleLightweightChildrenOnlyInAWindow)
{
  auto* native = new TestPane(root);
  auto* drawn = new TestPane(root, 0, true);
  auto* hidden = new TestPane(root, 0, true);
  hidden->Hide();
  const Rect area(0, 0, 10, 10);
  root->GetImp()->OnDraw(area);
  EXPECT_EQ(root->Half().draws.size(), 1u);
  // A lightweight pane has no native view to be drawn by, so its parent has to pass the drawing
  // on.
  EXPECT_EQ(drawn->Half().draws.size(), 1u);
  EXPECT_TRUE(native->Half().draws.empty()); // its native view draws itself
  EXPECT_TRUE(hidden->Half().draws.empty());

  TestPane loose(nullptr);
  loose.Draw(area);
  EXPECT_TRUE(loose.Half().draws.empty());
}

TEST_F(PaneTest, ControlRectangleLeavesOutTheParentsAndItsOwnInsets)
{
  auto* parent = new TestPane(root, Rect(10, 20, 110, 220));
  auto* child = new TestPane(parent, Rect(5, 6, 25, 46));
  parent->Half().controlInsets = Rect(2, 3, 0, 0);
  child->Half().controlInsets = Rect(1, 1, 1, 1);
  // The insets were written directly to the halves, so the panes have to be told to work out their
  // rectangles again.
  child->UpdateAllBounds();
  // The parent's insets shift the rectangle and the child's own shrink it: top 5 - 2 + 1 = 4, left
  // 6 - 3 + 1 = 4, bottom 25 - 2 - 1 = 22, right 46 - 3 - 1 = 42.
  EXPECT_EQ(child->Half().controlRectangle, Rect(4, 4, 22, 42));
}

TEST_F(PaneTest, IsOnScreenWhenItTouchesTheWindowsContent)
{
  auto* inside = new TestPane(root, Rect(10, 10, 20, 20));
  auto* touching = new TestPane(root, Rect(300, 400, 310, 410));
  auto* beyond = new TestPane(root, Rect(301, 401, 310, 410));
  EXPECT_TRUE(inside->IsOnScreen());
  // The pane shares just the corner 300, 400 with the window's content, and an edge in common is
  // enough. One unit further it is off the screen.
  EXPECT_TRUE(touching->IsOnScreen());
  EXPECT_FALSE(beyond->IsOnScreen());
  TestPane loose(nullptr);
  EXPECT_FALSE(loose.IsOnScreen());
}
