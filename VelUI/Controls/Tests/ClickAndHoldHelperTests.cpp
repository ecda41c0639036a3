/*
 * Drives the one process-wide click-and-hold helper through presses, aborts, elapsed time and pane
 * deletion, with a platform half that records its runs instead of opening menus. The helper
 * outlives every test, so the fixture installs a fresh recorder each time and puts the do-nothing
 * half back at the end. Time passes only while a test runs the timer queue.
 */
#include "ControlsTestSupport.h"
#include "VelUI/Controls/ClickAndHoldHelper.h"
#include "VelUI/Controls/VelUIPaneCustom.h"
#include "VelSys/Clock.h"
#include "VelSys/Timer.h"

using namespace VelUI;
using namespace VelUIControlsTest;

namespace {

class RecordingHelperImp : public ClickAndHoldHelperImpBase {
public:
  using ClickAndHoldHelperImpBase::ClickAndHoldHelperImpBase;
  void Execute() override
  {
    // Recorded before the clear below, which would otherwise leave only null to record.
    heldAtExecute.push_back(GetHelper().CurrentClickAndHoldPane());
    executedAt.push_back(VelSys::Clock::Seconds());
    GetHelper().ClearClickAndHoldPane();
  }
  std::vector<VelUIPane*> heldAtExecute;
  std::vector<double> executedAt;
};

class Plain : public VelUIPaneCustom {
public:
  Plain(VelUIPane* parent, const Rectangle& bounds) : VelUIPaneCustom(parent, bounds) {}

protected:
  void DrawSelf(const Rectangle&) override {}
};

class ClickAndHoldTest : public ControlsTest {
protected:
  ClickAndHoldTest()
  {
    helper = ClickAndHoldHelper::Instance();
    auto half = std::make_unique<RecordingHelperImp>(*helper);
    // The helper takes ownership in the next line; this pointer stays valid until the destructor
    // replaces the half.
    imp = half.get();
    helper->SetImp(std::move(half));
    // The root lies at (100, 200), so this pane starts at (110, 220) on the screen and the second
    // at (160, 220).
    first = new Plain(root.get(), Rect(10, 20, 50, 100));
    second = new Plain(root.get(), Rect(60, 20, 90, 100));
  }
  ~ClickAndHoldTest() override
  {
    // A wait left running would carry over into the next test, since the helper is shared.
    helper->AbortClickAndHoldWait();
    helper->SetImp(std::make_unique<ClickAndHoldHelperImpBase>(*helper));
  }

  ClickAndHoldHelper* helper = nullptr;
  RecordingHelperImp* imp = nullptr;
  Plain* first = nullptr;
  Plain* second = nullptr;
};

} // namespace

TEST_F(ClickAndHoldTest, IsOneHelperWithHalfASecondTimeOut)
{
  EXPECT_EQ(ClickAndHoldHelper::Instance(), helper);
  EXPECT_EQ(ClickAndHoldHelper::ExistingInstance(), helper);
  EXPECT_DOUBLE_EQ(ClickAndHoldHelper::kTimeOut, 0.5);
}

TEST_F(ClickAndHoldTest, HoldsThePressedPaneWithThePointInItsContentCoordinates)
{
  helper->MouseDownOnPane(nullptr, {5, 5});
  EXPECT_EQ(helper->CurrentClickAndHoldPane(), nullptr);
  EXPECT_FALSE(helper->IsWaiting());

  // Unscrolled, content coordinates equal the offset from the pane's top left corner.
  first->ScrollTo(0, 0);
  const Rect& at = first->GetGlobalBounds();
  helper->MouseDownOnPane(first, {at.top + 5, at.left + 7});
  EXPECT_EQ(helper->CurrentClickAndHoldPane(), first);
  EXPECT_EQ(helper->GetClickAndHoldPoint(), (VelSys::TemplatePoint<int>(5, 7)));
  EXPECT_TRUE(helper->IsWaiting());

  const Rect& secondAt = second->GetGlobalBounds();
  // No abort in between: the new press itself drops the first pane and restarts the wait.
  helper->MouseDownOnPane(second, {secondAt.top + 5, secondAt.left + 1});
  EXPECT_EQ(helper->CurrentClickAndHoldPane(), second);
  EXPECT_EQ(helper->GetClickAndHoldPoint(), (VelSys::TemplatePoint<int>(5, 1)));
  EXPECT_TRUE(helper->IsWaiting());
}

TEST_F(ClickAndHoldTest, AfterTheTimeOutTheHalfRunsOnceAndNothingStaysHeld)
{
  const double pressed = VelSys::Clock::Seconds();
  helper->MouseDownOnPane(first, {115, 227});
  // The half runs when the time-out is up, however late a busy machine lets the timers run.
  while (imp->heldAtExecute.empty() && VelSys::Clock::Seconds() < pressed + 30)
    VelSys::TimerQueue::RunFor(0.01);
  // Stops the test here if the loop gave up after 30 seconds, as the next line reads element 0.
  ASSERT_EQ(imp->executedAt.size(), 1u);
  EXPECT_GE(imp->executedAt[0] - pressed, ClickAndHoldHelper::kTimeOut - 1e-6) << "it ran before the time-out";
  // Longer than a second time-out, so a wait that repeated would show up as another entry.
  VelSys::TimerQueue::RunFor(ClickAndHoldHelper::kTimeOut + 0.2);
  EXPECT_EQ(imp->heldAtExecute, std::vector<VelUIPane*>{first});
  EXPECT_EQ(helper->CurrentClickAndHoldPane(), nullptr);
  EXPECT_FALSE(helper->IsWaiting());
}

TEST_F(ClickAndHoldTest, AnAbortedWaitRunsNothingAndAbortingTwiceIsHarmless)
{
  helper->AbortClickAndHoldWait();
  helper->MouseDownOnPane(first, {115, 227});
  helper->AbortClickAndHoldWait();
  helper->AbortClickAndHoldWait();
  EXPECT_EQ(helper->CurrentClickAndHoldPane(), nullptr);
  // Outlasts the 0.5 second time-out, so a surviving wait would have run.
  VelSys::TimerQueue::RunFor(0.7);
  EXPECT_TRUE(imp->heldAtExecute.empty());
}

TEST_F(ClickAndHoldTest, DeletingTheHeldPaneEndsTheWait)
{
  helper->MouseDownOnPane(first, {115, 227});
  delete first;
  EXPECT_EQ(helper->CurrentClickAndHoldPane(), nullptr);
  EXPECT_FALSE(helper->IsWaiting());

  helper->MouseDownOnPane(second, {165, 221});
  root.reset(); // takes the held pane with it
  EXPECT_EQ(helper->CurrentClickAndHoldPane(), nullptr);
}
