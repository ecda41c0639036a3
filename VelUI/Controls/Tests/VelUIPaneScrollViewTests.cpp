#include "ControlsTestSupport.h"
#include "VelUI/Controls/VelUIPaneListHeader.h"
#include "VelUI/Controls/VelUIPaneScrollView.h"
#include "VelUI/Controls/VelUIScrollViewLayout.h"
#include "VelUI/Core/VelUIKeyboardEvent.h"
#include "VelUI/Core/VelUIPaneScrollBar.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Testing/VelUIRecordingContainerImps.h"
#include <algorithm>

using namespace VelUI;
using namespace VelUIControlsTest;

namespace {

VelUIRecordingScrollBarImp& HalfOf(const VelUIPaneScrollBar* bar)
{
  return dynamic_cast<VelUIRecordingScrollBarImp&>(*bar->GetImp());
}

ScrollBarInfo InfoOf(const VelUIPaneScrollBar* bar) { return HalfOf(bar).shown; }

// A containing pane whose standard size is its minimum size.
VelUIPaneContaining* Pane(VelUIPane* parent, unsigned int width, unsigned int height)
{
  auto* pane = new VelUIPaneContaining(parent, 0u);
  pane->SetMinimumSize(width, height);
  return pane;
}

// A scroll view 206 by 206 in a window (200 by 200 inside its frame of 3) with a tied viewport;
// bars are 15 thick, so the viewport shows 185 by 185. Panes report geometry changes ('pgeo')
// only in a window.
class ScrollViewTest : public ControlsTest {
protected:
  ScrollViewTest()
  {
    window = std::make_unique<VelUIWindow>(0x100, FourCC("Scrl"), nullptr);
    view = new VelUIPaneScrollView(window->GetWindowPane(), 0);
    view->SetLocalBounds(Rect(0, 0, 206, 206));
    viewport = Pane(view, 50, 40);
    view->SetViewport(viewport, true);
    vertical = view->GetVerticalScrollBar();
    horizontal = view->GetHorizontalScrollBar();
  }

  static void Key(VelUIPane* pane, unsigned int key, unsigned int modifiers, bool expectHandled)
  {
    VelUIKeyboardEvent event(FourCC("keyd"), key, modifiers, 0, Uni16String());
    pane->HandleEvent(event);
    EXPECT_EQ(event.IsHandled(), expectHandled) << key;
  }

  std::unique_ptr<VelUIWindow> window;
  VelUIPaneScrollView* view = nullptr;
  VelUIPaneContaining* viewport = nullptr;
  VelUIPaneScrollBar* vertical = nullptr;
  VelUIPaneScrollBar* horizontal = nullptr;
};

} // namespace

TEST_F(ScrollViewTest, NewViewShowsBothBarsHidesTheCornerAndMeasuresTheConfiguredViewport)
{
  auto* fresh = new VelUIPaneScrollView(root.get(), 0);
  EXPECT_EQ(fresh->GetClassID(), FourCC("scrv"));
  EXPECT_TRUE(fresh->GetHorizontalScrollBar()->IsVisible());
  EXPECT_TRUE(fresh->GetVerticalScrollBar()->IsVisible());
  ASSERT_NE(fresh->GetCorner(), nullptr);
  EXPECT_FALSE(fresh->GetCorner()->IsVisible());
  EXPECT_EQ(fresh->GetViewport(), nullptr);
  EXPECT_EQ(HalfOf(fresh->GetVerticalScrollBar()).orientation, VelUIPaneScrollBar::kOrientationVertical);
  unsigned int width = 0, height = 0;
  fresh->GetStandardSize(width, height);
  // max(100 + 15, 15) and max(100, 15) + 15, plus the frame of 3 on each side.
  EXPECT_EQ(width, 121u);
  EXPECT_EQ(height, 121u);
}

TEST_F(ScrollViewTest, LayoutPlacesViewportAndBarsInsideTheFrame)
{
  EXPECT_EQ(viewport->GetLocalBounds(), Rect(3, 3, 188, 188));
  EXPECT_EQ(vertical->GetLocalBounds(), Rect(3, 188, 188, 203));
  EXPECT_EQ(horizontal->GetLocalBounds(), Rect(188, 3, 203, 188));
}

TEST_F(ScrollViewTest, BarInfoIsCleanedBeforeItReachesTheHalf)
{
  struct Case {
    int32_t total, visible, position;
    ScrollBarInfo sent;
  };
  for (const Case& c : {Case{100, 150, 30, {100, 150, 0}}, Case{-5, -1, 3, {0, 0, 0}}, Case{500, 200, 120, {500, 200, 120}}}) {
    vertical->SetScrollBarInfo(c.total, c.visible, c.position);
    const ScrollBarInfo sent = HalfOf(vertical).requested.back();
    EXPECT_EQ(sent.total, c.sent.total) << c.total;
    EXPECT_EQ(sent.visible, c.sent.visible) << c.total;
    EXPECT_EQ(sent.position, c.sent.position) << c.total;
  }
}

TEST_F(ScrollViewTest, ActionsAskForPositionsThatTheHalfKeepsInRange)
{
  auto* bar = new VelUIPaneScrollBar(root.get(), 0, VelUIPaneScrollBar::kOrientationVertical);
  bar->SetScrollBarInfo(500, 200, 0);
  bar->DoAction(VelUIPaneScrollBar::kToEnd);
  EXPECT_EQ(HalfOf(bar).requested.back().position, 300);
  EXPECT_EQ(InfoOf(bar).position, 300);
  bar->DoAction(VelUIPaneScrollBar::kToStart);
  bar->DoAction(VelUIPaneScrollBar::kStepBack);
  EXPECT_EQ(HalfOf(bar).requested.back().position, -10);
  EXPECT_EQ(InfoOf(bar).position, 0);
  bar->SetScrollBarPage(150);
  bar->DoAction(VelUIPaneScrollBar::kPageForward);
  bar->DoAction(VelUIPaneScrollBar::kStepForward);
  EXPECT_EQ(InfoOf(bar).position, 160);
  bar->SetScrollBarInfo(100, 150, 0);
  bar->DoAction(VelUIPaneScrollBar::kPageForward);
  EXPECT_EQ(HalfOf(bar).requested.back().position, 0); // the content fits
}

TEST_F(ScrollViewTest, EachBarBroadcastsItsPositionAndTheTiedViewportFollows)
{
  MessageLog log;
  horizontal->AddListener(&log);
  vertical->AddListener(&log);
  viewport->SetContentSize(400, 300);
  log.messages.clear();
  auto heard = [&](const VelUIPaneScrollBar* bar, const char* code) {
    return std::any_of(log.messages.begin(), log.messages.end(), [&](const MessageLog::Message& message) {
      return message.sender == bar && message.code == FourCC(code);
    });
  };
  HalfOf(horizontal).UserMovesTo(50);
  EXPECT_TRUE(heard(horizontal, "scrh"));
  EXPECT_FALSE(heard(horizontal, "scrv"));
  log.messages.clear();
  HalfOf(vertical).UserMovesTo(70);
  EXPECT_TRUE(heard(vertical, "scrv"));
  EXPECT_FALSE(heard(vertical, "scrh"));
  // The tied viewport follows.
  EXPECT_EQ(viewport->GetContentBounds().left, -50);
  EXPECT_EQ(viewport->GetContentBounds().top, -70);
}

TEST_F(ScrollViewTest, TiedBarsFollowTheSlavesExtentsStepAndSnap)
{
  viewport->SetContentSize(185, 600);
  EXPECT_EQ(InfoOf(vertical).total, 600);
  EXPECT_EQ(InfoOf(vertical).visible, 185);
  EXPECT_EQ(vertical->GetScrollBarPage(), 185u);
  viewport->ScrollTo(0, 100);
  EXPECT_EQ(InfoOf(vertical).position, 100);
  EXPECT_TRUE(viewport->IsMouseWheelScrollable());

  struct Case {
    unsigned int step, snap;
    uint32_t barStep, barSnap;
  };
  for (const Case& c : {Case{0, 70000, 10, 1}, Case{16, 8, 16, 8}, Case{70000, 0, 10, 1}}) {
    viewport->SetScrollStep(c.step, c.step);
    viewport->SetScrollSnap(c.snap, c.snap);
    EXPECT_EQ(vertical->GetScrollBarStep(), c.barStep) << c.step;
    EXPECT_EQ(vertical->GetScrollBarSnap(), c.barSnap) << c.snap;
  }
}

TEST_F(ScrollViewTest, UntyingStopsFollowingAndASlaveThatDiesIsForgotten)
{
  vertical->SetSlave(nullptr);
  EXPECT_FALSE(viewport->IsMouseWheelScrollable());
  viewport->SetContentSize(185, 900);
  EXPECT_NE(InfoOf(vertical).total, 900);

  EXPECT_TRUE(vertical->SetSlave(viewport->GetID()));
  EXPECT_EQ(InfoOf(vertical).total, 900);
  EXPECT_FALSE(vertical->SetSlave(0x7FFFFFF0u));
  delete viewport;
  EXPECT_EQ(vertical->GetSlave(), nullptr);
  VelUIKeyboardEvent event(FourCC("keyd"), 125, 0, 0, Uni16String());
  vertical->HandleEvent(event); // dropped, not sent to a dead pane
}

TEST_F(ScrollViewTest, AsNeededPolicyShowsABarOnlyWhileTheContentExceedsTheView)
{
  view->SetVerticalScrollBarPolicy(VelUIPaneScrollView::kPolicyAsNeeded);
  EXPECT_FALSE(vertical->IsVisible());
  EXPECT_EQ(viewport->GetLocalBounds().right, 203); // the bar's room goes to the viewport
  viewport->SetContentSize(200, 500);
  EXPECT_TRUE(vertical->IsVisible());
  EXPECT_EQ(viewport->GetLocalBounds().right, 188);
  EXPECT_EQ(vertical->GetLocalBounds(), Rect(3, 188, 188, 203));
  viewport->SetContentSize(100, 100);
  EXPECT_FALSE(vertical->IsVisible());
  EXPECT_EQ(viewport->GetLocalBounds().right, 203);
}

TEST_F(ScrollViewTest, NeverPolicyMeasuresTheViewportItselfAndHidesTheBar)
{
  auto* header = new VelUIPaneListHeader(view, 0);
  header->SetMinimumSize(300, 20);
  view->SetHeader(header);
  view->SetHorizontalScrollBarPolicy(VelUIPaneScrollView::kPolicyNever);
  EXPECT_FALSE(horizontal->IsVisible());
  unsigned int headerWidth = 0, headerHeight = 0;
  header->GetStandardSize(headerWidth, headerHeight);
  unsigned int width = 0, height = 0;
  view->GetScrollViewLayout()->GetStandardSize(width, height);
  EXPECT_EQ(width, std::max(headerWidth, 50u + 15u));
  viewport->SetMinimumSize(headerWidth + 200, 40);
  view->GetScrollViewLayout()->GetStandardSize(width, height);
  // The viewport's own width, not the configured 100, plus the bar; no horizontal bar below.
  EXPECT_EQ(width, headerWidth + 200 + 15);
  EXPECT_EQ(height, headerHeight + 100);
}

TEST_F(ScrollViewTest, KeysWithoutModifiersMoveTheBars)
{
  viewport->SetContentSize(500, 1000);
  struct Case {
    unsigned int key;
    int vertical, horizontal;
  };
  // The vertical page is the visible 185.
  for (const Case& c : {Case{119, 815, 0}, Case{116, 630, 0}, Case{126, 620, 0}, Case{121, 805, 0}, Case{125, 815, 0},
                        Case{124, 815, 10}, Case{123, 815, 0}, Case{115, 0, 0}}) {
    Key(view, c.key, 0, true);
    EXPECT_EQ(InfoOf(vertical).position, c.vertical) << c.key;
    EXPECT_EQ(InfoOf(horizontal).position, c.horizontal) << c.key;
  }
  HalfOf(vertical).UserMovesTo(100);
  Key(view, 115, 0x200, false); // Shift-Home is the pane base's
  EXPECT_EQ(InfoOf(vertical).position, 100);
  Key(view, 36, 0, false);
}

TEST_F(ScrollViewTest, TheWheelScrollsByLinesTimesTheStepOrLeavesTheEventToTheBase)
{
  viewport->SetContentSize(185, 1000);
  HalfOf(vertical).UserMovesTo(20);
  MouseWheelActionParameters wheel;
  wheel.axis = 1;
  wheel.delta = 3;
  EXPECT_TRUE(view->HandleMouseWheelEvent(wheel));
  EXPECT_EQ(InfoOf(vertical).position, 0);
  EXPECT_FALSE(view->HandleMouseWheelEvent(wheel));
  wheel.delta = -200;
  EXPECT_TRUE(view->HandleMouseWheelEvent(wheel));
  EXPECT_EQ(InfoOf(vertical).position, 815);
  view->SetVerticalScrollBarPolicy(VelUIPaneScrollView::kPolicyNever);
  wheel.delta = 3;
  EXPECT_FALSE(view->HandleMouseWheelEvent(wheel)); // the bar is hidden
  viewport->SetMouseWheelScrollable(false);
  view->SetVerticalScrollBarPolicy(VelUIPaneScrollView::kPolicyAlways);
  EXPECT_FALSE(view->HandleMouseWheelEvent(wheel));
}

TEST_F(ScrollViewTest, DraggingNearAnEdgeScrollsOneStepTowardsIt)
{
  viewport->SetContentSize(600, 1000);
  HalfOf(vertical).UserMovesTo(50);
  AutoScrollParameters pointer;
  // The viewport starts at 3, 3; the bands are 10 wide.
  pointer.vertical = 3 + 10;
  pointer.horizontal = 90;
  EXPECT_TRUE(view->HandleAutoScrollEvent(pointer));
  EXPECT_EQ(InfoOf(vertical).position, 40);
  pointer.vertical = 3 + 185 - 10;
  EXPECT_TRUE(view->HandleAutoScrollEvent(pointer));
  EXPECT_EQ(InfoOf(vertical).position, 50);
  pointer.vertical = 90;
  EXPECT_FALSE(view->HandleAutoScrollEvent(pointer)); // the middle
  pointer.horizontal = 3 + 185;
  EXPECT_TRUE(view->HandleAutoScrollEvent(pointer));
  EXPECT_EQ(InfoOf(horizontal).position, 10);
  HalfOf(vertical).UserMovesTo(0);
  pointer.vertical = 4;
  EXPECT_FALSE(view->HandleAutoScrollEvent(pointer)); // already at the start
}
