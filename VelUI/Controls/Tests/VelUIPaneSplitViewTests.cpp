#include "ControlsTestSupport.h"
#include "VelUI/Controls/VelUIClickTrackDragHelper.h"
#include "VelUI/Controls/VelUIPaneSplitView.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelSys/Preferences.h"
#include <string>

using namespace VelUI;
using namespace VelUIControlsTest;

namespace {

class SplitViewTest : public ControlsTest {
protected:
  // A side-by-side split view `width` wide and 100 high with views of the given standard
  // widths (proportion 1), sized to `sizes` as the user would have left them.
  VelUIPaneSplitView* Make(int width, const std::vector<int>& standards, const std::vector<int>& sizes,
                           VelUIPaneSplitView::Orientation orientation = VelUIPaneSplitView::kSideBySide)
  {
    auto* split = new VelUIPaneSplitView(root.get(), 0, orientation);
    split->SetLocalBounds(orientation == VelUIPaneSplitView::kSideBySide ? Rect(0, 0, 100, width) : Rect(0, 0, width, 100));
    for (int standard : standards) {
      auto* view = new VelUIPaneContaining(split, 0u);
      if (orientation == VelUIPaneSplitView::kSideBySide)
        view->SetMinimumSize(static_cast<unsigned int>(standard), 40);
      else
        view->SetMinimumSize(40, static_cast<unsigned int>(standard));
      split->AddView(view, 1);
    }
    if (!sizes.empty()) {
      VelSys::PreferencesGroupRef group = SavedSizes(sizes);
      split->RestoreState(group.get());
      split->UpdateGeometry();
      split->UpdateSnapshotSizes();
    }
    split->AddListener(&log);
    return split;
  }

  static VelSys::PreferencesGroupRef SavedSizes(const std::vector<int>& sizes)
  {
    VelSys::PreferencesGroupRef group = VelSys::PreferencesGroup::Create();
    VelSys::PreferencesGroupRef split = group->AddSubGroup("SplitView");
    for (std::size_t i = 0; i < sizes.size(); ++i)
      split->AddSubGroup("View Index=" + std::to_string(i))->SetInteger("Width", sizes[i]);
    return group;
  }

  static std::vector<int> Sizes(const VelUIPaneSplitView* split)
  {
    std::vector<int> sizes;
    for (int i = 0; i < split->GetNumberOfViews(); ++i)
      sizes.push_back(split->GetSize(i));
    return sizes;
  }

  static TrackMouseActionParameters Track(bool dragging, double horizontal)
  {
    TrackMouseActionParameters parameters;
    parameters.dragging = dragging;
    parameters.vertical = 50;
    parameters.horizontal = horizontal;
    return parameters;
  }

  MessageLog log;
};

} // namespace

TEST_F(SplitViewTest, FreeRoomIsSharedByProportionFromTheSnapshotSizes)
{
  VelUIPaneSplitView* split = Make(156, {100, 50}, {});
  EXPECT_EQ(split->GetClassID(), FourCC("splv"));
  EXPECT_EQ(Sizes(split), (std::vector<int>{100, 50}));
  split->SetLocalBounds(Rect(0, 0, 100, 306));
  EXPECT_EQ(Sizes(split), (std::vector<int>{175, 125}));
  EXPECT_EQ(split->GetView(1)->GetLocalBounds(), Rect(0, 181, 100, 306));
  EXPECT_EQ(log.Count(FourCC("pval")), 1);
  // Back to the old size: the snapshot sizes still hold, so the split returns to them.
  split->SetLocalBounds(Rect(0, 0, 100, 156));
  EXPECT_EQ(Sizes(split), (std::vector<int>{100, 50}));
}

TEST_F(SplitViewTest, WeightsGoToTheLastFlexibleViewWhenNoneHasAProportionAndHintsFixSizes)
{
  auto* split = new VelUIPaneSplitView(root.get(), 0, VelUIPaneSplitView::kStacked);
  split->SetLocalBounds(Rect(0, 0, 212, 80));
  std::vector<VelUIPaneContaining*> views;
  for (int i = 0; i < 3; ++i) {
    views.push_back(new VelUIPaneContaining(split, 0u));
    views.back()->SetMinimumSize(20, 50);
    split->AddView(views.back(), 0);
  }
  split->SetLocalBounds(Rect(0, 0, 312, 80));
  EXPECT_EQ(Sizes(split), (std::vector<int>{100, 50, 150}));
  EXPECT_EQ(views[2]->GetLocalBounds().right, 80); // the full width across

  split->SetSizeHint(2, kSizeHintStandard);
  EXPECT_EQ(Sizes(split)[2], 50);
  split->SetSizeHint(1, kSizeHintCurrent);
  const int kept = Sizes(split)[1];
  split->SetLocalBounds(Rect(0, 0, 412, 80));
  EXPECT_EQ(Sizes(split)[1], kept);
  EXPECT_EQ(Sizes(split)[2], 50);
  EXPECT_EQ(Sizes(split)[0], 412 - 12 - kept - 50);
}

namespace {

// A view that asks for more room than it can do with: its standard width is larger than its
// minimum width.
class WideView : public VelUIPaneContaining {
public:
  WideView(VelUIPane* parent, unsigned int standard, unsigned int minimum)
      : VelUIPaneContaining(parent, 0u), mStandard(standard)
  {
    SetMinimumSize(minimum, 10);
  }

protected:
  void GetStandardSizeSelf(unsigned int& width, unsigned int& height) const override
  {
    width = mStandard;
    height = 10;
  }

private:
  unsigned int mStandard;
};

} // namespace

TEST_F(SplitViewTest, NarrowerThanItsViewsTheFlexibleViewsShrinkFirstFirstDownToTheirMinimums)
{
  auto* split = new VelUIPaneSplitView(root.get(), 0, VelUIPaneSplitView::kSideBySide);
  split->SetLocalBounds(Rect(0, 0, 100, 412));
  auto* fixed = new WideView(split, 100, 20);
  split->AddView(fixed, 0);
  split->SetSizeHint(0, kSizeHintStandard);
  split->AddView(new WideView(split, 100, 30), 1);
  split->AddView(new WideView(split, 200, 50), 1);
  EXPECT_EQ(Sizes(split), (std::vector<int>{100, 100, 200}));
  struct Case {
    int width;
    std::vector<int> sizes;
  };
  for (const Case& c : {Case{312, {100, 30, 170}}, Case{212, {100, 30, 70}}, Case{192, {100, 30, 50}}}) {
    split->SetLocalBounds(Rect(0, 0, 100, c.width));
    EXPECT_EQ(Sizes(split), c.sizes) << c.width;
  }
  // Within the split view as long as the minimums allow it.
  split->SetLocalBounds(Rect(0, 0, 100, 212));
  EXPECT_EQ(split->GetView(2)->GetLocalBounds().right, 212);
  split->SetLocalBounds(Rect(0, 0, 100, 412));
  EXPECT_EQ(Sizes(split), (std::vector<int>{100, 100, 200}));
}

TEST_F(SplitViewTest, ChokePolicyDecidesWhichViewsADraggedDividerShrinks)
{
  struct Case {
    VelUIPaneSplitView::ChokePolicy policy;
    int divider;
    std::vector<int> sizes;
  };
  for (const Case& c : {Case{VelUIPaneSplitView::kChokeNearest, 306, {200, 100, 200}},
                        Case{VelUIPaneSplitView::kChokeAll, 206, {100, 100, 300}}}) {
    VelUIPaneSplitView* split = Make(512, {100, 100, 100}, {200, 150, 150});
    ASSERT_EQ(Sizes(split), (std::vector<int>{200, 150, 150}));
    split->SetChokePolicy(c.policy);
    split->SetDividerPosition(1, 206);
    EXPECT_EQ(split->GetDividerPosition(1), c.divider) << c.policy;
    EXPECT_EQ(Sizes(split), c.sizes) << c.policy;
    delete split;
  }
}

TEST_F(SplitViewTest, DraggingTowardsTheStartStopsAtTheStandardSize)
{
  VelUIPaneSplitView* split = Make(306, {100, 50}, {175, 125});
  split->SetDividerPosition(0, 20);
  EXPECT_EQ(Sizes(split), (std::vector<int>{100, 200}));
  EXPECT_EQ(split->GetClosestLegalDividerPosition(0, 1000), 250);
  split->SetDividerPosition(0, 1000);
  EXPECT_EQ(Sizes(split), (std::vector<int>{250, 50}));
}

TEST_F(SplitViewTest, ACollapsibleViewCollapsesPastHalfItsSizeAndReopensAtItsStandardSize)
{
  VelUIPaneSplitView* split = Make(356, {100, 100}, {150, 200});
  split->SetCollapsible(0, true);
  split->SetDividerPosition(0, 60);
  EXPECT_EQ(Sizes(split), (std::vector<int>{150, 200})); // 60 left: not yet
  split->SetDividerPosition(0, 50);
  EXPECT_TRUE(split->IsCollapsed(0));
  EXPECT_FALSE(split->GetView(0)->IsVisible());
  EXPECT_EQ(split->GetDividerPosition(0), 0);
  EXPECT_EQ(Sizes(split), (std::vector<int>{0, 350}));

  split->SetDividerPosition(0, 49);
  EXPECT_TRUE(split->IsCollapsed(0));
  split->SetDividerPosition(0, 50);
  EXPECT_FALSE(split->IsCollapsed(0));
  EXPECT_TRUE(split->GetView(0)->IsVisible());
  EXPECT_EQ(Sizes(split), (std::vector<int>{100, 250}));
}

TEST_F(SplitViewTest, DraggingThroughTheHelperMovesLiveOrOnlyOnRelease)
{
  VelUIPaneSplitView* split = Make(306, {100, 50}, {175, 125});
  VelUIClickTrackDragHelper* helper = split->GetClickTrackDragHelper();
  // Pressed on the divider, moved a little (which starts the drag), then to `to`.
  auto drag = [&](double from, double to) {
    helper->DoMouseButtonAction(Button(true, 50, from));
    helper->DoTrackMouseAction(Track(true, from + 2));
    helper->DoTrackMouseAction(Track(true, to));
  };
  drag(177, 203);
  EXPECT_EQ(split->GetDividerPosition(0), 200); // the pointer holds the divider's middle
  EXPECT_EQ(log.Count(FourCC("pvlu")), 1);
  helper->DoMouseButtonAction(Button(false, 50, 203));
  EXPECT_EQ(log.Count(FourCC("pvlu")), 2);
  split->SetLocalBounds(Rect(0, 0, 100, 307));
  EXPECT_EQ(Sizes(split), (std::vector<int>{200, 101})); // the drag's sizes are the snapshot now

  split->SetLiveResizable(false);
  log.messages.clear();
  drag(202, 123);
  EXPECT_EQ(split->GetDividerPosition(0), 200);
  EXPECT_EQ(log.Count(FourCC("pvlu")), 0);
  helper->DoMouseButtonAction(Button(false, 50, 123));
  EXPECT_EQ(split->GetDividerPosition(0), 120);
  EXPECT_EQ(log.Count(FourCC("pvlu")), 1);
}

TEST_F(SplitViewTest, ADoubleClickOnADividerIsReportedWithItsIndex)
{
  VelUIPaneSplitView* split = Make(306, {100, 50}, {175, 125});
  struct Heard : VelSys::Listener {
    bool ListenToMessageSelf(const VelSys::Broadcaster*, unsigned long code, VelSys::BroadcastParameter* p) override
    {
      if (code == FourCC("didc"))
        events.push_back(dynamic_cast<VelSys::BroadcastSingleParameter<VelUIDividerDoubleClickedEvent>&>(*p).GetValue());
      return true;
    }
    std::vector<VelUIDividerDoubleClickedEvent> events;
  } heard;
  split->AddListener(&heard);
  VelUIClickTrackDragHelper* helper = split->GetClickTrackDragHelper();
  for (unsigned int count : {1u, 2u}) {
    MouseButtonActionParameters press = Button(true, 50, 178, 0x200);
    press.clickCount = count;
    MouseButtonActionParameters release = press;
    release.down = false;
    helper->DoMouseButtonAction(press);
    helper->DoMouseButtonAction(release);
  }
  ASSERT_EQ(heard.events.size(), 1u);
  EXPECT_EQ(heard.events[0].GetIndex(), 0);
  EXPECT_EQ(heard.events[0].GetModifiers(), 0x200u);
}

TEST_F(SplitViewTest, HotRectanglesDividerPositionsAndSizesOfSmallSplits)
{
  VelUIPaneSplitView* empty = Make(100, {}, {});
  unsigned int width = 9, height = 9;
  empty->GetStandardSize(width, height);
  EXPECT_EQ(std::make_pair(width, height), std::make_pair(0u, 0u));
  EXPECT_TRUE(empty->GetClickTrackDragHelper()->IsEmpty());
  EXPECT_EQ(empty->GetDividerPosition(0), -1);

  VelUIPaneSplitView* one = Make(100, {30}, {});
  VelUIClickTrackDragHelper* helper = one->GetClickTrackDragHelper();
  ASSERT_EQ(helper->End() - helper->Begin(), 1);
  EXPECT_EQ((*helper->Begin())->rectangle, Rect(0, 0, 100, 100));

  VelUIPaneSplitView* two = Make(306, {100, 50}, {175, 125});
  helper = two->GetClickTrackDragHelper();
  ASSERT_EQ(helper->End() - helper->Begin(), 2);
  EXPECT_EQ((*helper->Begin())->rectangle, Rect(0, 175, 100, 181));
  EXPECT_EQ((*helper->Begin())->parameters.GetInt32(FourCC("Indx"), -1), 0);
  EXPECT_EQ(two->GetDividerPosition(1), 306); // the far edge of the last view
  EXPECT_EQ(two->GetClosestLegalDividerPosition(1, 10), -1);
  two->GetStandardSize(width, height);
  EXPECT_EQ(std::make_pair(width, height), std::make_pair(156u, 40u));
  two->SetCollapsed(1, true);
  EXPECT_FALSE(two->GetView(1)->IsVisible());
  two->GetStandardSize(width, height);
  EXPECT_EQ(width, 106u);
}

TEST_F(SplitViewTest, SavedSizesComeBackAsSnapshotsAndAGapKeepsTheCurrentSizes)
{
  VelUIPaneSplitView* split = Make(306, {100, 50}, {200, 100});
  split->SetCollapsible(1, true);
  VelSys::PreferencesGroupRef saved = VelSys::PreferencesGroup::Create();
  split->SaveState(saved.get());
  VelSys::PreferencesGroupRef view1 = saved->GetSubGroup("SplitView")->GetSubGroup("View Index=1");
  ASSERT_TRUE(view1);
  EXPECT_EQ(view1->GetInteger("Width"), 100);
  EXPECT_FALSE(view1->GetBoolean("Collapsed", true));

  split->SetDividerPosition(0, 120);
  split->RestoreState(saved.get());
  EXPECT_EQ(Sizes(split), (std::vector<int>{120, 180})); // nothing laid out yet
  split->UpdateGeometry();
  EXPECT_EQ(Sizes(split), (std::vector<int>{200, 100}));

  // View 0's group alone: the current sizes stay the snapshots, but view 0's collapsed bit stays read.
  VelSys::PreferencesGroupRef partial = SavedSizes({60});
  partial->GetSubGroup("SplitView")->GetSubGroup("View Index=0")->SetBoolean("Collapsed", true);
  split->RestoreState(partial.get());
  EXPECT_TRUE(split->IsCollapsed(0));
  split->SetCollapsed(0, false);
  split->UpdateGeometry();
  EXPECT_EQ(Sizes(split), (std::vector<int>{200, 100}));
}

TEST_F(SplitViewTest, LayoutIsSavedInTheWindowsPaneGroup)
{
  VelSys::Preferences::SetMemoryUserSettingsHandler();
  {
    VelUIWindow window(0x100, FourCC("Splt"), nullptr);
    auto* split = new VelUIPaneSplitView(window.GetWindowPane(), 4321, VelUIPaneSplitView::kSideBySide);
    split->SetLocalBounds(Rect(0, 0, 100, 306));
    for (unsigned int standard : {100u, 50u}) {
      auto* view = new VelUIPaneContaining(split, 0u);
      view->SetMinimumSize(standard, 10);
      split->AddView(view, 1);
    }
    split->SetDividerPosition(0, 120);
    window.GetWindowPane()->SaveLayout();
    split->SetDividerPosition(0, 200);
    window.GetWindowPane()->RestoreLayout();
    split->UpdateGeometry();
    EXPECT_EQ(Sizes(split), (std::vector<int>{120, 180}));
    ASSERT_TRUE(window.GetPreferencesGroup(true));
    EXPECT_TRUE(window.GetPreferencesGroup(true)->GetSubGroup("Pane ID=4321")->GetSubGroup("SplitView"));
  }
  VelSys::Preferences::RemoveUserSettingsHandler();
}

TEST_F(SplitViewTest, HoveringADividerShowsTheResizeCursorOfTheOrientation)
{
  struct Case {
    VelUIPaneSplitView::Orientation orientation;
    unsigned int cursor;
  };
  for (const Case& c : {Case{VelUIPaneSplitView::kSideBySide, 12}, Case{VelUIPaneSplitView::kStacked, 13}}) {
    VelUIPaneSplitView* split = Make(306, {100, 50}, {175, 125}, c.orientation);
    TrackMouseActionParameters hover;
    hover.vertical = c.orientation == VelUIPaneSplitView::kSideBySide ? 50 : 178;
    hover.horizontal = c.orientation == VelUIPaneSplitView::kSideBySide ? 178 : 50;
    split->GetClickTrackDragHelper()->DoTrackMouseAction(hover);
    EXPECT_EQ(split->GetCursorID(), c.cursor);
    hover.vertical = hover.horizontal = 20;
    split->GetClickTrackDragHelper()->DoTrackMouseAction(hover);
    EXPECT_EQ(split->GetCursorID(), 1u);
    delete split;
  }
}
