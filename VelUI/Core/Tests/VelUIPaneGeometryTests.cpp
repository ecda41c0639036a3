// Moving and sizing panes, sizes asked by layouts, scrolling a pane into view, tooltips, saved
// layout state, contextual menus, the sub-pane iterators and the window root pane.
#include "CoreTestSupport.h"
#include "VelUI/Core/VelUIFocusEvent.h"
#include "VelUI/Core/VelUILayout.h"
#include "VelUI/Core/VelUIMenuItem.h"
#include "VelUI/Core/VelUIPaneContaining.h"
#include "VelUI/Core/VelUIPaneScrollBar.h"
#include "VelUI/Core/VelUIPaneWindowPane.h"
#include "VelUI/Core/VelUIScrollRepeater.h"
#include "VelUI/Core/VelUIPointerEvent.h"
#include "VelUI/Testing/VelUIRecordingImps.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Preferences.h"
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

using namespace VelUI;
using namespace VelUITest;
using VelSys::FourCC;
using Rect = VelSys::TemplateRectangle<int>;

namespace {

// Records what the geometry operations tell the pane, and keeps a "split position" that it
// saves in its window's preferences.
class GeometryPane : public TestPane {
public:
  using TestPane::TestPane;

  // The amounts run left, top, right, bottom, while Rect runs top, left, bottom, right, so the two
  // can't be compared field by field. The defaulted equality lets a test compare a whole list of
  // moves at once.
  struct Moves {
    int left, top, right, bottom;
    bool rearranging;
    friend bool operator==(const Moves&, const Moves&) = default;
  };
  std::vector<Moves> moves;
  int split = 0;
  Log* order = nullptr; // hears "<name>.Save" and "<name>.Restore"
  std::vector<AutoScrollParameters> autoScrolls;
  bool takesAutoScroll = false;
  std::vector<VelSys::TemplatePoint<int>> menuPoints;
  std::vector<VelUIMenuItem*> menuChoices;

  using VelUIPane::GetFirstSubPane;

protected:
  // Records the call first and then hands it on, so the pane still behaves as a TestPane while the
  // test sees the exact amounts it was given.
  void MoveBordersSelf(int left, int top, int right, int bottom, bool rearranging) override
  {
    moves.push_back({left, top, right, bottom, rearranging});
    TestPane::MoveBordersSelf(left, top, right, bottom, rearranging);
  }
  void SaveLayoutSelf() override
  {
    if (order)
      order->push_back(name + ".Save");
    // A null group means there is nowhere to keep the state, and the split position is then not
    // saved. The log entry is made before this, so the order of calls can be tested even for a
    // pane without a group.
    if (auto group = GetPanePreferencesGroup(false))
      group->SetInteger("Split", split);
  }
  void RestoreLayoutSelf() override
  {
    if (order)
      order->push_back(name + ".Restore");
    // With true a group is looked up without being made, where saving passes false. When there is
    // none, split keeps the value it had, which RestoringWhatWasNeverSavedChangesNothing checks.
    if (auto group = GetPanePreferencesGroup(true))
      split = group->GetInteger("Split");
  }
  // The answer decides how far the event climbs: true ends it at this pane, false passes it to the
  // parent.
  bool HandleAutoScrollEventSelf(const AutoScrollParameters& parameters) override
  {
    autoScrolls.push_back(parameters);
    return takesAutoScroll;
  }
  // The menu goes unused because the test passes null for it; what matters here is the point,
  // which each pane receives in its own coordinates.
  void DoSetupContextualMenuSelf(VelUIMenu*, const VelSys::TemplatePoint<int>& point) override
  {
    menuPoints.push_back(point);
  }
  void DoExecuteContextualMenuSelf(VelUIMenuItem* item) override { menuChoices.push_back(item); }
};

// A layout that answers fixed sizes and records where it was asked to place its items.
class FixedLayout : public VelUILayout {
public:
  FixedLayout(unsigned int width, unsigned int height) : width(width), height(height) {}
  // Turns x, y, width and height into the top, left, bottom, right order of Rect. A call with 10,
  // 5, 50, 38 is stored as Rect(5, 10, 43, 60).
  void SetGeometry(int x, int y, unsigned int w, unsigned int h) override { placed.push_back({y, x, y + int(h), x + int(w)}); }
  void GetStandardSize(unsigned int& w, unsigned int& h) const override
  {
    w = width;
    h = height;
  }
  bool HasHeightForWidth() const override { return true; }
  // The height depends on the width, so a test can tell from the result which width the layout was
  // asked about: 100 gives 10, 50 gives 20. Widths below 1 count as 1, which avoids a division by
  // zero and gives 1000.
  int GetHeightForWidth(int w) const override { return 1000 / std::max(w, 1); }

  unsigned int width, height;
  std::vector<Rect> placed;
};

// A window whose root pane lies at 100, 200 on the screen, 300 high and 400 wide.
class GeometryTest : public ApplicationTest {
protected:
  GeometryTest() : window(std::make_unique<TestWindow>("window", log))
  {
    auto rootPane = std::make_unique<GeometryPane>(Rect(100, 200, 400, 600));
    // The plain pointer has to be taken before the move, since rootPane is null once the window
    // owns the pane.
    root = rootPane.get();
    window->SetWindowPane(std::move(rootPane));
    root->SetLocalBounds(Rect(100, 200, 400, 600));
  }

  // Makes a pane under the parent and returns a plain pointer. With id 0 SetID is not called, so
  // the pane keeps its generated identifier; the saved layout tests rely on that difference.
  GeometryPane* Child(VelUIPane* parent, const Rect& bounds, unsigned int id = 0)
  {
    auto* pane = new GeometryPane(parent, bounds);
    if (id)
      pane->SetID(id);
    return pane;
  }

  std::unique_ptr<TestWindow> window;
  GeometryPane* root = nullptr;
};

} // namespace

// Moving and sizing ---------------------------------------------------------------------------------

TEST_F(GeometryTest, GeometryOperationsMoveTheBordersAndSayWhetherTheyRearrange)
{
  struct Case {
    const char* name;
    std::function<void(VelUIPane&)> operation;
    Rect bounds;
    GeometryPane::Moves moves;
  };
  // Each pane starts as Rect(10, 20, 40, 60), which is 40 wide and 30 high. An amount is positive
  // when its border moves outwards: MoveBy(3, 0) takes left from 20 to 23, so -3, and right from
  // 60 to 63, so 3. SetOrigin(0, 5) takes left from 20 to 0, so 20, and top from 10 to 5, so 5.
  // The arguments of the operations put the horizontal value or the width first.
  const std::vector<Case> cases = {
      {"MoveBy", [](VelUIPane& p) { p.MoveBy(3, 0); }, Rect(10, 23, 40, 63), {-3, 0, 3, 0, false}},
      {"MoveBorders", [](VelUIPane& p) { p.MoveBorders(1, 2, 3, 4); }, Rect(8, 19, 44, 63), {1, 2, 3, 4, false}},
      {"SetOrigin", [](VelUIPane& p) { p.SetOrigin(0, 5); }, Rect(5, 0, 35, 40), {20, 5, -20, -5, false}},
      {"SetSize", [](VelUIPane& p) { p.SetSize(50, 20); }, Rect(10, 20, 30, 70), {0, 0, 10, -10, false}},
      {"RearrangeMoveBy", [](VelUIPane& p) { p.RearrangeMoveBy(0, -4); }, Rect(6, 20, 36, 60), {0, 4, 0, -4, true}},
      {"RearrangeMoveBorders", [](VelUIPane& p) { p.RearrangeMoveBorders(0, 0, 5, 0, false); }, Rect(10, 20, 40, 65),
       {0, 0, 5, 0, true}},
      {"RearrangeSetSize", [](VelUIPane& p) { p.RearrangeSetSize(40, 31); }, Rect(10, 20, 41, 60), {0, 0, 0, 1, true}},
      {"RearrangeSetLocalBounds", [](VelUIPane& p) { p.RearrangeSetLocalBounds(Rect(0, 0, 30, 40)); },
       Rect(0, 0, 30, 40), {20, 10, -20, -10, true}},
  };
  for (const Case& c : cases) {
    GeometryPane* pane = Child(root, Rect(10, 20, 40, 60));
    // Drops whatever was recorded while the pane was being made, so that the list holds just the
    // moves of the operation.
    pane->moves.clear();
    c.operation(*pane);
    EXPECT_EQ(pane->GetLocalBounds(), c.bounds) << c.name;
    // Compares with a list of one, so an operation that reached its goal in two steps, or called
    // the hook twice, would fail even with the right final bounds.
    EXPECT_EQ(pane->moves, std::vector<GeometryPane::Moves>{c.moves}) << c.name;
    EXPECT_EQ(pane->GetGlobalBounds(), Rect(c.bounds.top + 100, c.bounds.left + 200, c.bounds.bottom + 100,
                                            c.bounds.right + 200))
        << c.name;
    delete pane;
  }
}

TEST_F(GeometryTest, UnchangedGeometryNeitherMovesBordersNorBroadcasts)
{
  GeometryPane* pane = Child(root, Rect(10, 20, 40, 60));
  // The test goes on reading placed through this pointer after SetLayout, so the pane has to use
  // this very object and keep it alive.
  auto* layout = new FixedLayout(10, 10);
  pane->SetLayout(layout);
  MessageLog messages;
  pane->AddListener(&messages);
  pane->moves.clear();
  // These four calls ask for what the pane already has: 40 wide, 30 high, at 20 from the left and
  // 10 from the top. Each must find that out by itself and leave without a move or a 'pgeo'
  // message.
  pane->SetSize(40, 30);
  pane->MoveBy(0, 0);
  pane->SetOrigin(20, 10);
  pane->MoveBorders(0, 0, 0, 0);
  EXPECT_TRUE(pane->moves.empty());
  EXPECT_EQ(messages.Count(FourCC("pgeo")), 0);

  // A pure move does not lay the children out again; a resize does.
  pane->MoveBy(3, 0);
  // The list is never cleared in this test, so an empty one also shows that SetLayout and the four
  // calls without effect placed nothing.
  EXPECT_TRUE(layout->placed.empty());
  pane->SetSize(50, 30);
  EXPECT_EQ(layout->placed.size(), 1u);
}

// Sizes -------------------------------------------------------------------------------------------

TEST_F(GeometryTest, StandardSizeComesFromTheLayoutWithInsetsOrTheHalfAndRespectsTheMinimum)
{
  GeometryPane* pane = Child(root, Rect(0, 0, 50, 50));
  // The half answers in a Rect of 22 high and 80 wide, while GetStandardSize gives the width
  // first, hence 80 and 22 below.
  pane->Half().standardSize = Rect(0, 0, 22, 80);
  unsigned int w = 0, h = 0;
  pane->GetStandardSize(w, h);
  EXPECT_EQ(std::make_pair(w, h), std::make_pair(80u, 22u));

  pane->Half().insets = Rect(1, 2, 3, 4); // top, left, bottom, right
  pane->SetLayout(new FixedLayout(100, 40));
  pane->GetStandardSize(w, h);
  // The insets are added to what the layout asks for: 100 + 2 + 4 is 106 wide and 40 + 1 + 3 is 44
  // high. The default standard size passes over both layout and insets and stays at the half's 80
  // by 22.
  EXPECT_EQ(std::make_pair(w, h), std::make_pair(106u, 44u));
  pane->GetDefaultStandardSize(w, h);
  EXPECT_EQ(std::make_pair(w, h), std::make_pair(80u, 22u));

  pane->SetMinimumSize(120, 10);
  pane->GetStandardSize(w, h);
  // The minimum is applied to each direction on its own: the width rises from 106 to 120, while
  // the height of 44 is already above 10 and stays.
  EXPECT_EQ(std::make_pair(w, h), std::make_pair(120u, 44u));
  pane->SetMaximumSize(50, 50); // not applied to the standard size
  pane->GetStandardSize(w, h);
  EXPECT_EQ(w, 120u);
}

TEST_F(GeometryTest, PreferredSizeIsTheSizeRememberedOnHidingWhileVisible)
{
  GeometryPane* pane = Child(root, Rect(0, 0, 30, 70));
  pane->Half().standardSize = Rect(0, 0, 10, 10);
  unsigned int w = 0, h = 0;
  // Nothing has been remembered before the first Hide, so the pane falls back on the standard size
  // although it is visible.
  pane->GetPreferedSize(w, h);
  EXPECT_EQ(std::make_pair(w, h), std::make_pair(10u, 10u));
  pane->Hide();
  pane->GetPreferedSize(w, h);
  EXPECT_EQ(std::make_pair(w, h), std::make_pair(10u, 10u)); // hidden: the standard size
  pane->Show();
  pane->GetPreferedSize(w, h);
  // Hide remembered the pane's bounds of 70 by 30. They count again once the pane is shown, in
  // place of the standard 10 by 10.
  EXPECT_EQ(std::make_pair(w, h), std::make_pair(70u, 30u));
}

TEST_F(GeometryTest, HeightForWidthComesFromTheLayoutLessAndPlusTheInsets)
{
  GeometryPane* pane = Child(root, Rect(0, 0, 50, 50));
  EXPECT_FALSE(pane->HasHeightForWidth());
  // Without a layout there is no height to work out, and -1 stands for that; callers must not take
  // it for a size.
  EXPECT_EQ(pane->GetHeightForWidth(100), -1);
  pane->Half().insets = Rect(5, 10, 7, 10);
  pane->SetLayout(new FixedLayout(1, 1));
  EXPECT_TRUE(pane->HasHeightForWidth());
  // The side insets come off the width before the layout is asked, 120 - 10 - 10 = 100, and the
  // upper and lower ones are added to its answer: 10 + 5 + 7 = 22.
  EXPECT_EQ(pane->GetHeightForWidth(120), 1000 / 100 + 12);
  // The side insets take more than the 15 there are, so nothing is left for the layout. It answers
  // 1000 and the result is 1012.
  EXPECT_EQ(pane->GetHeightForWidth(15), 1000 / 1 + 12); // the layout sees 0, not a negative width
}

TEST_F(GeometryTest, LayoutGetsTheContentLessTheInsetsAtLeastOneByOne)
{
  GeometryPane* pane = Child(root, Rect(0, 0, 50, 80));
  auto* layout = new FixedLayout(1, 1);
  pane->SetLayout(layout);
  pane->Half().insets = Rect(5, 10, 7, 20);
  pane->UpdateGeometry();
  pane->Half().insets = Rect(30, 50, 30, 50);
  pane->UpdateGeometry();
  // The pane is 80 wide and 50 high. The first insets leave 80 - 10 - 20 = 50 by 50 - 5 - 7 = 38.
  // The second ones take 100 and 60, more than there is, so the size is held at 1 by 1 while the
  // position still follows the insets. An exact list of two also shows that setting the layout or
  // the insets places nothing until UpdateGeometry.
  EXPECT_EQ(layout->placed, (std::vector<Rect>{Rect(5, 10, 5 + 38, 10 + 50), Rect(30, 50, 31, 51)}));
}

TEST_F(GeometryTest, AdjustToStandardSizeResizesTheSubtreeAndAlwaysBroadcasts)
{
  GeometryPane* parent = Child(root, Rect(10, 10, 20, 20));
  GeometryPane* child = Child(parent, Rect(2, 3, 4, 5));
  parent->Half().standardSize = Rect(0, 0, 40, 60);
  child->Half().standardSize = Rect(0, 0, 7, 9);
  MessageLog messages;
  parent->AddListener(&messages);
  parent->AdjustToStandardSize();
  // The upper left corner stays and the other two borders follow the size: 10 + 40 = 50 and 10 +
  // 60 = 70. The child does the same inside its parent, 2 + 7 = 9 and 3 + 9 = 12.
  EXPECT_EQ(parent->GetLocalBounds(), Rect(10, 10, 50, 70));
  EXPECT_EQ(child->GetLocalBounds(), Rect(2, 3, 9, 12));

  messages.messages.clear();
  // The sizes are already right, yet one message is expected. This differs from SetSize and
  // MoveBy, which keep silent when nothing changes, so the two paths must not share that early
  // exit.
  parent->AdjustToStandardSize();
  EXPECT_EQ(messages.Count(FourCC("pgeo")), 1);
}

TEST_F(GeometryTest, AdjustToEncloseSubPanesGrowsEachBorderToTheOutermostDescendant)
{
  GeometryPane* parent = Child(root, Rect(50, 50, 100, 100));
  GeometryPane* child = Child(parent, Rect(-10, 5, 20, 20));
  Child(child, Rect(0, 0, 10, 80)); // sticks out on the right, in the child's coordinates
  Rect box;
  parent->GetWindowEnclosingBoxOfSubPanes(box);
  // The box starts from the parent's own bounds and is pushed out where a descendant passes them.
  // The child's top gives 50 - 10 = 40, and the grandchild's right border gives 50 + 5 + 80 = 135.
  // Left and bottom stay at 50 and 100, because nothing reaches beyond them.
  EXPECT_EQ(box, Rect(40, 50, 100, 135));
  parent->moves.clear();
  parent->AdjustToEncloseSubPanes();
  EXPECT_EQ(parent->GetLocalBounds(), Rect(40, 50, 100, 135));
  // Top goes from 50 to 40 and right from 100 to 135, both outwards, in a single move; the two
  // borders that already enclose everything get 0.
  EXPECT_EQ(parent->moves, (std::vector<GeometryPane::Moves>{{0, 10, 35, 0, false}}));

  parent->AdjustToEncloseSubPanesRecursive();
  // The child grows to its own child; children keep their local bounds as their parent's top moves.
  EXPECT_EQ(child->GetLocalBounds(), Rect(-10, 5, 20, 85));
}

// Content and scrolling ----------------------------------------------------------------------------

TEST_F(GeometryTest, DefaultContentSizeFollowsThePaneAndResetsTheScrollPosition)
{
  GeometryPane* pane = Child(root, Rect(0, 0, 40, 40));
  pane->SetContentSize(40, 100);
  pane->ScrollTo(0, 30);
  // Content bounds are relative to the pane, so scrolling down by 30 puts the content's top at
  // -30, and its height of 100 puts the bottom at 70.
  EXPECT_EQ(pane->GetContentBounds(), Rect(-30, 0, 70, 40));
  EXPECT_FALSE(pane->HasDefaultContentSize());

  pane->SetDefaultContentSize();
  EXPECT_TRUE(pane->HasDefaultContentSize());
  EXPECT_EQ(pane->GetContentBounds(), Rect(0, 0, 40, 40));
  // Back in the default state the content takes the new pane size by itself. After the explicit 40
  // by 100 set earlier it would not have followed.
  pane->SetSize(50, 60);
  EXPECT_EQ(pane->GetContentBounds(), Rect(0, 0, 60, 50));
}

TEST_F(GeometryTest, ScrollMessagesMoveOneDirectionAndKeepTheOther)
{
  GeometryPane* pane = Child(root, Rect(0, 0, 50, 50));
  pane->SetContentSize(200, 300);
  pane->ScrollTo(30, 40);
  VelSys::Broadcaster bar;
  bar.AddListener(pane);
  VelSys::BroadcastSingleParameter<int> vertical(100);
  bar.DoSendMessage(FourCC("scrv"), &vertical);
  // Both directions start away from 0, at 30 and 40, so a handler that reset the other direction
  // would show. Here vertical goes from 40 to 100 and horizontal stays at 30.
  EXPECT_EQ(pane->GetContentBounds().GetTopLeft(), (VelSys::TemplatePoint<int>{-100, -30}));
  VelSys::BroadcastSingleParameter<int> horizontal(500);
  bar.DoSendMessage(FourCC("scrh"), &horizontal);
  // The request of 500 is held to the end of the range: a content 200 wide in a pane 50 wide can
  // scroll by 150 at most.
  EXPECT_EQ(pane->GetContentBounds().GetTopLeft(), (VelSys::TemplatePoint<int>{-100, -150}));
  // The bar is a local that goes away before the pane does, so the tie between them is undone
  // first.
  bar.RemoveListener(pane);
}

TEST_F(GeometryTest, StepAndSnapBroadcastOnlyChanges)
{
  GeometryPane* pane = Child(root, Rect(0, 0, 50, 50));
  MessageLog messages;
  pane->AddListener(&messages);
  // These are the values a pane starts with, as the missing message shows. The changed values
  // further down bring one message for each setter.
  pane->SetScrollStep(10, 10);
  pane->SetScrollSnap(1, 0);
  EXPECT_EQ(messages.Count(FourCC("pgeo")), 0);
  pane->SetScrollStep(10, 16);
  pane->SetScrollSnap(0, 8);
  EXPECT_EQ(messages.Count(FourCC("pgeo")), 2);
  unsigned int h = 0, v = 0;
  pane->GetScrollStep(h, v);
  EXPECT_EQ(std::make_pair(h, v), std::make_pair(10u, 16u));
}

namespace {

// A view 100 by 100 at 10, 10 in the root pane that scrolls a content 500 by 500 under the
// control of a scroll bar, with a target inside the content.
class ScrollIntoViewTest : public GeometryTest {
protected:
  ScrollIntoViewTest()
  {
    view = Child(root, Rect(10, 10, 110, 110));
    view->SetContentSize(500, 500);
    // The bar is a child of the root, not of the view, so it does not scroll along with the
    // content. SetSlave is what ties it to the view; without a usable bar ScrollIntoView leaves
    // the view where it is.
    bar = new VelUIPaneScrollBar(root, 0);
    bar->SetSlave(view);
  }

  GeometryPane* view = nullptr;
  VelUIPaneScrollBar* bar = nullptr;
};

} // namespace

TEST_F(ScrollIntoViewTest, AScrollRepeaterScrollsByTheMouseDistanceBeyondTheEdges)
{
  // The view lies at 110, 210 on the screen (root at 100, 200; view at 10, 10 in it).
  struct Case {
    VelSys::TemplatePoint<int> mouse; // screen, vertical first
    std::pair<int, int> scroll;       // horizontal first
  };
  VelUIScrollRepeater repeater(10.0);
  // The repeater needs both a successful Start and a pane before Execute has an effect. The steps
  // here add one condition at a time.
  repeater.Execute(); // not repeating: nothing
  ASSERT_TRUE(repeater.Start());
  repeater.Execute(); // no pane: nothing
  EXPECT_TRUE(view->scrolls.empty());
  repeater.SetScrollPane(view);
  // On the screen the view spans 110 to 210 vertically and 210 to 310 horizontally. A mouse at 340
  // is 30 past the right edge; one at 100, 200 is 10 before both the top and the left edge; one at
  // 215 is 5 below. On the edge itself, at 210, 310, the distance is 0.
  for (const Case& c : {Case{{150, 250}, {0, 0}}, Case{{150, 340}, {30, 0}}, Case{{100, 200}, {-10, -10}},
                        Case{{215, 260}, {0, 5}}, Case{{210, 310}, {0, 0}}}) {
    view->scrolls.clear();
    repeater.SetMouseLocation(c.mouse);
    repeater.Execute();
    // A mouse inside the view still causes one scroll call, with 0, 0. The call is not left out,
    // so the count is 1 for every case.
    ASSERT_EQ(view->scrolls.size(), 1u) << c.mouse.v << "," << c.mouse.h;
    EXPECT_EQ(view->scrolls[0], c.scroll) << c.mouse.v << "," << c.mouse.h;
  }
  repeater.Stop();
  view->scrolls.clear();
  repeater.Execute();
  EXPECT_TRUE(view->scrolls.empty());
}

TEST_F(ScrollIntoViewTest, ScrollsTheNearestEdgeOfAClippedPaneIntoTheView)
{
  struct Case {
    Rect target;
    VelSys::TemplatePoint<int> scrollPosition; // vertical, horizontal
  };
  // The view shows 100 each way. A target past the lower or right edge is brought in by its far
  // border: 320 - 100 = 220, and for the second case 120 - 100 = 20 and 130 - 100 = 30. The third
  // lies above the view and to its right, so its top of 5 goes to the upper edge while its right
  // border gives 390 - 100 = 290.
  for (const Case& c : {Case{Rect(300, 20, 320, 40), {220, 0}}, Case{Rect(90, 95, 120, 130), {20, 30}},
                        Case{Rect(5, 300, 15, 390), {5, 290}}}) {
    view->ScrollTo(0, 0);
    // Holds for the third case alone. From a position of 50 the view shows 50 to 150, so a target
    // from 5 to 15 has to be reached by scrolling back up.
    if (c.target.top < 20)
      view->ScrollTo(0, 50); // above the view
    GeometryPane* target = Child(view, c.target);
    // Makes sure the target starts out clipped; otherwise the check after scrolling would pass
    // without anything having been done.
    ASSERT_TRUE(target->IsClipped());
    target->ScrollIntoView();
    EXPECT_FALSE(target->IsClipped());
    EXPECT_EQ(-view->GetContentBounds().top, c.scrollPosition.v) << c.target.top;
    EXPECT_EQ(-view->GetContentBounds().left, c.scrollPosition.h) << c.target.top;
    delete target;
  }
}

TEST_F(ScrollIntoViewTest, OnlyEnabledVisibleScrollBarsLetTheirPaneScroll)
{
  GeometryPane* target = Child(view, Rect(300, 20, 320, 40));
  bar->Disable();
  target->ScrollIntoView();
  EXPECT_TRUE(target->IsClipped());
  // The bar is enabled again before it is hidden, so that being hidden is the one thing that holds
  // the scrolling back in the second half.
  bar->Enable();
  bar->Hide();
  target->ScrollIntoView();
  EXPECT_TRUE(target->IsClipped());
  EXPECT_EQ(view->GetContentBounds().top, 0);
  bar->Show();
  target->ScrollIntoView();
  EXPECT_FALSE(target->IsClipped());
}

TEST_F(ScrollIntoViewTest, APaneLargerThanTheViewShowsItsNearEdgeNotItsFarOne)
{
  struct Case {
    Rect target;
    VelSys::TemplatePoint<int> scrollPosition; // vertical, horizontal
  };
  // The view shows 0..100 both ways; the near edge goes to the view's edge.
  for (const Case& c : {Case{Rect(20, 10, 40, 400), {0, 10}}, Case{Rect(10, 20, 300, 40), {10, 0}},
                        Case{Rect(20, 150, 40, 450), {0, 150}}, Case{Rect(150, 20, 450, 40), {150, 0}}}) {
    view->ScrollTo(0, 0);
    GeometryPane* target = Child(view, c.target);
    target->ScrollIntoView();
    EXPECT_EQ(-view->GetContentBounds().top, c.scrollPosition.v) << c.target.top << "," << c.target.left;
    EXPECT_EQ(-view->GetContentBounds().left, c.scrollPosition.h) << c.target.top << "," << c.target.left;
    delete target;
  }
}

TEST_F(ScrollIntoViewTest, GainingTheFocusScrollsThePaneIntoViewUnlessAClickGaveIt)
{
  GeometryPane* target = Child(view, Rect(300, 20, 320, 40));
  // The second argument says whether gaining the focus should scroll. With false the target takes
  // the focus but stays clipped, so the view doesn't move under the mouse.
  VelUIFocusEvent clicked(target, false);
  application->HandleEvent(clicked);
  EXPECT_TRUE(target->HasFocus());
  EXPECT_TRUE(target->IsClipped());
  EXPECT_EQ(view->GetContentBounds().top, 0);
  // Takes the focus away again, so that the next event is a real gain and not a repeat for a pane
  // that already has it.
  VelUIPointerEvent<VelUIPane> lost(FourCC("foou"), target);
  application->HandleEvent(lost);
  // A plain 'foin' (the program's SetFocus, Tab) scrolls, as one that says so does.
  VelUIPointerEvent<VelUIPane> gained(FourCC("foin"), target);
  application->HandleEvent(gained);
  EXPECT_FALSE(target->IsClipped());
  // Puts the target out of sight again. Without this the last check would pass on the scrolling
  // done by the event before.
  view->ScrollTo(0, 0);
  application->HandleEvent(lost);
  VelUIFocusEvent tabbed(target, true);
  application->HandleEvent(tabbed);
  EXPECT_FALSE(target->IsClipped());
}

TEST_F(GeometryTest, AutoScrollClimbsUntilAPaneScrollsWithTheLocationInEachPanesCoordinates)
{
  GeometryPane* outer = Child(root, Rect(10, 20, 200, 300));
  GeometryPane* inner = Child(outer, Rect(5, 7, 50, 50));
  outer->takesAutoScroll = true;
  // The point is vertical first. Climbing adds the position of the inner pane in the outer one: 3
  // + 5 = 8 down and 4 + 7 = 11 across.
  EXPECT_TRUE(inner->OnAutoScroll({3, 4}));
  ASSERT_EQ(inner->autoScrolls.size(), 1u);
  ASSERT_EQ(outer->autoScrolls.size(), 1u);
  EXPECT_EQ(outer->autoScrolls[0].vertical, 8);
  EXPECT_EQ(outer->autoScrolls[0].horizontal, 11);
  // The outer pane took the event, so the climb ended there and the root was not asked. Once the
  // outer one declines, the root is reached, declines as well, and the whole call answers false.
  EXPECT_TRUE(root->autoScrolls.empty());
  outer->takesAutoScroll = false;
  EXPECT_FALSE(inner->OnAutoScroll({0, 0}));
  EXPECT_EQ(root->autoScrolls.size(), 1u);
}

// Tooltips ----------------------------------------------------------------------------------------

TEST_F(GeometryTest, ATextCutOffOnTheScreenIsItsOwnTooltipUnlessOneIsSet)
{
  GeometryPane* text = Child(root, Rect(10, 350, 30, 450)); // 50 of its 100 lie outside the root
  text->classID = FourCC("text");
  text->SetText(u"A long label");
  // The text needs 90 and the pane is 100 wide, so the tooltip can't come from a pane that is too
  // narrow, but from the part cut off by the root's right border at 400.
  text->Half().standardSize = Rect(0, 0, 20, 90);
  EXPECT_EQ(text->GetTooltip(), Uni16String(u"A long label"));

  text->SetLocalBounds(Rect(10, 10, 30, 110)); // wide enough and whole
  EXPECT_EQ(text->GetTooltip(), Uni16String());
  // The first 10 of 100 lie outside, which leaves 90, as much as the standard width asks for. For
  // class 'text' the cut on the left still brings the tooltip.
  text->SetLocalBounds(Rect(10, -10, 30, 90)); // cut on the left
  EXPECT_EQ(text->GetTooltip(), Uni16String(u"A long label"));
  text->classID = 0; // another kind cut on the left that is wide enough
  text->Half().standardSize = Rect(0, 0, 20, 80);
  EXPECT_EQ(text->GetTooltip(), Uni16String());
  text->classID = FourCC("text");

  text->SetTooltip(u"Explicit");
  EXPECT_EQ(text->GetTooltip(), Uni16String(u"Explicit"));
  // The explicit text wins in GetTooltip but does not replace the default, which is still worked
  // out from the cut-off label. This is why the class was set back to 'text' just before.
  EXPECT_EQ(text->GetDefaultTooltip(), Uni16String(u"A long label"));
  text->DisableTooltip(); // the flag is for the platform; the text stays
  EXPECT_FALSE(text->IsTooltipEnabled());
  EXPECT_EQ(text->GetTooltip(), Uni16String(u"Explicit"));
}

// Saved layout state --------------------------------------------------------------------------------

namespace {

// User settings in a file of a fresh configuration folder, so that saved state goes through
// the file and back.
class SavedLayoutTest : public GeometryTest {
protected:
  SavedLayoutTest()
  {
    // Has to be a writable array and not a pointer to a literal, because mkdtemp replaces the X's
    // in place.
    char pattern[] = "/tmp/velui-layout-XXXXXX";
    folder = ::mkdtemp(pattern);
    // The old value is copied into a string, since the pointer from getenv may not survive the
    // setenv below. The flag keeps a variable that was unset apart from one that was empty, so the
    // destructor can bring back either state.
    if (const char* old = std::getenv("XDG_CONFIG_HOME"))
      oldXdg = old, hadXdg = true;
    ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    // Installed after the variable is set, so that the handler finds the fresh folder and the
    // user's own settings stay untouched.
    VelSys::Preferences::SetStandardUserSettingsHandler("VelUILayoutTest");
    window->SetID(FourCC("Edit"));
  }
  ~SavedLayoutTest() override
  {
    // The handler goes first, while its folder and the changed variable are still in place; the
    // folder is removed last.
    VelSys::Preferences::RemoveUserSettingsHandler();
    if (hadXdg)
      ::setenv("XDG_CONFIG_HOME", oldXdg.c_str(), 1);
    else
      ::unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(folder);
  }

  std::string folder;
  std::string oldXdg;
  bool hadXdg = false;
};

} // namespace

TEST_F(SavedLayoutTest, PaneStateSavedInThePreferencesComesBackTheSame)
{
  GeometryPane* generated = Child(root, Rect(0, 0, 100, 100));
  GeometryPane* split = Child(generated, Rect(0, 0, 50, 50), FourCC("spl1"));
  GeometryPane* other = Child(root, Rect(0, 0, 50, 50), 1234);
  generated->split = 11;
  split->split = 170;
  other->split = -5;
  root->SaveLayout();
  ASSERT_TRUE(VelSys::Preferences::SaveAndClearAllSettings());

  // Clears the values in the panes, so that what is read after restoring can only have come from
  // the preferences.
  generated->split = split->split = other->split = 0;
  root->RestoreLayout();
  EXPECT_EQ(split->split, 170);
  EXPECT_EQ(other->split, -5);
  EXPECT_EQ(generated->split, 0); // a generated identifier keeps no state

  auto group = window->GetPreferencesGroup(true);
  ASSERT_TRUE(group);
  EXPECT_TRUE(group->GetSubGroup("Pane ID=1234"));
  // The group is named after the identifier as a decimal number, even when it was written as a
  // four-character code. Changing this name would orphan state that is already saved.
  EXPECT_TRUE(group->GetSubGroup("Pane ID=" + std::to_string(FourCC("spl1"))));
}

TEST_F(SavedLayoutTest, ChildrenSaveBeforeAndRestoreAfterTheirParent)
{
  Log order;
  root->SetID(1);
  GeometryPane* a = Child(root, Rect(0, 0, 10, 10), 2);
  GeometryPane* b = Child(a, Rect(0, 0, 10, 10), 3);
  GeometryPane* c = Child(root, Rect(0, 0, 10, 10), 4);
  const std::vector<std::pair<GeometryPane*, const char*>> names = {{root, "root"}, {a, "a"}, {b, "b"}, {c, "c"}};
  for (const auto& [pane, name] : names)
    pane->order = &order, pane->name = name;
  root->SaveLayout();
  root->RestoreLayout();
  // Saving finishes a subtree before its parent, and restoring starts at the parent and goes down.
  // Siblings keep the order in which they were made both times: a with its child b, then c.
  EXPECT_EQ(order, (Log{"b.Save", "a.Save", "c.Save", "root.Save", "root.Restore", "a.Restore", "b.Restore",
                        "c.Restore"}));
}

TEST_F(SavedLayoutTest, RestoringWhatWasNeverSavedChangesNothing)
{
  GeometryPane* pane = Child(root, Rect(0, 0, 10, 10), 77);
  pane->split = 9;
  pane->RestoreLayout();
  EXPECT_EQ(pane->split, 9);
  // Restoring must not leave an empty group behind, so the window still has none to find.
  EXPECT_FALSE(window->GetPreferencesGroup(true));
}

// Contextual menus ----------------------------------------------------------------------------------

TEST_F(GeometryTest, ContextualMenuSetUpClimbsToTheRootInEachPanesContentCoordinates)
{
  GeometryPane* outer = Child(root, Rect(10, 20, 200, 300));
  outer->SetContentSize(280, 400);
  outer->ScrollTo(0, 30);
  GeometryPane* inner = Child(outer, Rect(50, 60, 100, 100));
  MessageLog messages;
  inner->AddListener(&messages);
  outer->AddListener(&messages);
  inner->DoSetupContextualMenu(nullptr, {5, 6});
  EXPECT_EQ(inner->menuPoints, (std::vector<VelSys::TemplatePoint<int>>{{5, 6}}));
  EXPECT_EQ(outer->menuPoints, (std::vector<VelSys::TemplatePoint<int>>{{55, 66}}));
  // The inner pane's place in the outer content is added first, 5 + 50 = 55 and 6 + 60 = 66. Then
  // comes the outer pane's place in the root less its scroll position: 55 + 10 - 30 = 35 and 66 +
  // 20 = 86.
  EXPECT_EQ(root->menuPoints, (std::vector<VelSys::TemplatePoint<int>>{{35, 86}})); // outer is scrolled by 30
  EXPECT_EQ(messages.Count(FourCC("cmms"), inner), 1);
  EXPECT_EQ(messages.Count(FourCC("cmms"), outer), 1);

  VelUIMenuItem item(FourCC("copy"));
  inner->DoExecuteContextualMenu(&item);
  for (GeometryPane* pane : {inner, outer, root})
    EXPECT_EQ(pane->menuChoices, std::vector<VelUIMenuItem*>{&item});
  // Three panes get the choice, but the log listens to two of them, inner and outer, so two
  // messages arrive.
  EXPECT_EQ(messages.Count(FourCC("cmme")), 2);
  inner->RemoveListener(&messages);
  outer->RemoveListener(&messages);
}

// Iterators ---------------------------------------------------------------------------------------

TEST_F(GeometryTest, SubPaneIteratorsWalkTheChildrenOfAClassBothWays)
{
  GeometryPane* parent = Child(root, Rect(0, 0, 10, 10));
  std::vector<GeometryPane*> children;
  // The classes alternate, so each step of an iterator has to skip a pane of the other class.
  for (unsigned int classID : {FourCC("butt"), FourCC("text"), FourCC("butt"), FourCC("text")}) {
    children.push_back(Child(parent, Rect(0, 0, 1, 1)));
    children.back()->classID = classID;
  }
  VelUISubPaneIterator it = parent->GetFirstSubPane(FourCC("text"));
  EXPECT_EQ(*it, children[1]);
  ++it;
  EXPECT_EQ(*it, children[3]);
  ++it;
  // Running off either end gives null, and there is no end iterator to compare with. Loops
  // therefore test the pane itself, as the one below does.
  EXPECT_EQ(*it, nullptr);

  it = parent->GetLastSubPane(FourCC("butt"));
  EXPECT_EQ(*it, children[2]);
  --it;
  EXPECT_EQ(*it, children[0]);
  --it;
  EXPECT_EQ(*it, nullptr);

  // Class 0 matches panes of every class.
  VelUISubPaneIterator all = parent->GetFirstSubPane(0);
  std::vector<VelUIPane*> seen;
  for (; *all; ++all)
    seen.push_back(*all);
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_EQ(*parent->GetLastSubPane(0), children[3]);
  EXPECT_EQ(*parent->GetFirstSubPane(FourCC("none")), nullptr);
  EXPECT_EQ(*parent->GetLastSubPane(FourCC("none")), nullptr);
  EXPECT_EQ(*children[0]->GetLastSubPane(0), nullptr);
  EXPECT_EQ(*VelUISubPaneIterator(), nullptr);

  // A copy seeks forward from the copied index.
  VelUISubPaneIterator atButton(parent, FourCC("text"), 2, true);
  EXPECT_EQ(*atButton, children[3]);
  VelUISubPaneIterator copy(atButton);
  EXPECT_EQ(*copy, children[3]);
}

TEST_F(GeometryTest, RecursiveIteratorWalksTheSubtreeInPreOrderWithoutItsStart)
{
  GeometryPane* a = Child(root, Rect(0, 0, 10, 10));
  GeometryPane* b = Child(a, Rect(0, 0, 10, 10));
  GeometryPane* c = Child(b, Rect(0, 0, 10, 10));
  GeometryPane* d = Child(a, Rect(0, 0, 10, 10));
  GeometryPane* e = Child(c, Rect(0, 0, 10, 10));
  c->classID = e->classID = FourCC("edte");
  struct Case {
    VelUIPane* start;
    unsigned int classID;
    std::vector<VelUIPane*> expected;
  };
  // The tree is a with children b and d, b with child c, and c with child e. Although e was made
  // after d, it comes before it, since a subtree is finished before the next sibling. Starting at
  // b ends after e and doesn't go on to d, which lies outside that subtree.
  for (const Case& k : {Case{a, 0, {b, c, e, d}}, Case{a, FourCC("edte"), {c, e}}, Case{d, 0, {}}, Case{b, 0, {c, e}},
                        Case{root, FourCC("none"), {}}}) {
    std::vector<VelUIPane*> seen;
    for (VelUISubPaneIteratorRecursive it = k.start->GetFirstSubPaneRecursive(k.classID); *it; ++it)
      seen.push_back(*it);
    EXPECT_EQ(seen, k.expected);
  }
  VelUISubPaneIteratorRecursive it = a->GetFirstSubPaneRecursive(0);
  ++it;
  VelUISubPaneIteratorRecursive copy = it; // the stack is copied
  // From c the original goes to e and then back up to d. The copy must still go from c to e, which
  // would fail if the two shared one stack.
  ++it, ++it;
  ++copy;
  EXPECT_EQ(*copy, e);
  EXPECT_EQ(*it, d);
  EXPECT_EQ(*VelUISubPaneIteratorRecursive(), nullptr);
}

// The window root pane ------------------------------------------------------------------------------

TEST_F(GeometryTest, WindowRootPaneCoversTheClientRectangleAndIsEveryPanesWindowPane)
{
  TestWindow host("host", log);
  auto rootPane = std::make_unique<VelUIPaneWindowPane>(&host, Rect(50, 60, 250, 360));
  VelUIPaneWindowPane* windowPane = rootPane.get();
  host.SetWindowPane(std::move(rootPane));
  // The cast holds while the factory makes window pane halves, which is what its windowPaneHalves
  // flag decides; the last test turns it off.
  auto& half = static_cast<VelUIRecordingWindowPaneImp&>(*windowPane->GetImp());
  ASSERT_EQ(half.creates.size(), 1u);
  EXPECT_EQ(half.creates[0].window, &host);
  EXPECT_EQ(half.creates[0].bounds, Rect(50, 60, 250, 360));
  EXPECT_EQ(windowPane->GetWindowPaneImp(), &half);
  EXPECT_EQ(half.initializeCount, 1);
  EXPECT_TRUE(windowPane->IsEnabled());
  EXPECT_EQ(windowPane->GetClassID(), FourCC("cont"));

  EXPECT_EQ(windowPane->GetParent(), nullptr);
  EXPECT_EQ(windowPane->GetWindow(), &host);
  // The pane is the origin of its window's coordinates, so these bounds start at 0, 0 and keep
  // just the size: 250 - 50 = 200 high and 360 - 60 = 300 wide. The place on the screen shows in
  // the global bounds.
  EXPECT_EQ(windowPane->GetWindowBounds(), Rect(0, 0, 200, 300));
  EXPECT_EQ(windowPane->GetGlobalBounds(), Rect(50, 60, 250, 360));
  EXPECT_EQ(windowPane->GetContentBounds(), Rect(0, 0, 200, 300));
  EXPECT_EQ(half.controlRectangle, Rect(0, 0, 200, 300));

  auto* container = new VelUIPaneContaining(windowPane, 0);
  auto* leaf = new TestPane(container, Rect(1, 2, 3, 4));
  EXPECT_EQ(leaf->GetWindowPane(), windowPane);
  EXPECT_EQ(leaf->GetWindow(), &host);
  // The container adds nothing to the position, so the leaf lies at 50 + 1 and 60 + 2. Its window
  // and window pane are found through the container as well.
  EXPECT_EQ(leaf->GetGlobalBounds(), Rect(51, 62, 53, 64));
}

TEST_F(GeometryTest, WindowRootPaneAtTheScreensOriginIsPlacedToo)
{
  TestWindow host("host", log);
  VelUIPaneWindowPane windowPane(&host, Rect(0, 0, 100, 200));
  auto& half = static_cast<VelUIRecordingWindowPaneImp&>(*windowPane.GetImp());
  // Here the screen and window coordinates are the same, so no difference in position can set off
  // the placing. The half must be given its rectangle all the same.
  EXPECT_EQ(half.controlRectangle, Rect(0, 0, 100, 200));
  EXPECT_EQ(windowPane.GetClipRect(), Rect(0, 0, 100, 200));
}

TEST_F(GeometryTest, WindowRootPaneWorksOnAHalfWithoutTheWindowPaneInterfaceAndPassesFailuresOn)
{
  TestWindow host("host", log);
  factory.windowPaneHalves = false;
  {
    VelUIPaneWindowPane windowPane(&host, Rect(10, 10, 20, 20));
    EXPECT_EQ(windowPane.GetWindowPaneImp(), nullptr);
    EXPECT_TRUE(windowPane.IsEnabled());
  }
  factory.windowPaneHalves = true;
  factory.failWindowPaneCreate = true;
  // The failure while the half is being created leaves through the constructor, so the caller
  // never gets a pane that is only partly set up.
  EXPECT_THROW(VelUIPaneWindowPane(&host, Rect(10, 10, 20, 20)), std::runtime_error);
}
