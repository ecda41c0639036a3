/*
 * Checks when the about window and the splash screen close, and when they stop existing. Closing
 * hides a window at once, but its deletion waits for the application's posted events, so the tests
 * deliver those by hand and then look for the pointer in the window list. The splash is held by
 * both its timer and its owner, and the timer is executed directly instead of being waited for. In
 * the modal case the steps run in the recording loop's hook, during the call that shows the alert.
 */
#include "ControlsTestSupport.h"
#include "VelUI/Controls/VelUIAboutWindow.h"
#include "VelUI/Controls/VelUIAlertWindow.h"
#include "VelUI/Core/VelUIApplicationModalLoop.h"
#include "VelUI/Core/VelUIDrawingImage.h"
#include "VelUI/Core/VelUIOneShotTimer.h"
#include "VelUI/Core/VelUIWindowList.h"
#include "VelSys/Timer.h"

using namespace VelUI;
using namespace VelUIControlsTest;

namespace {

class AboutSplashTest : public ControlsTest {
protected:
  VelUIRecordingApplicationImp& ApplicationHalf() const
  {
    return dynamic_cast<VelUIRecordingApplicationImp&>(*application->GetImp());
  }
  // Compares addresses and never dereferences the argument, so it can be asked about a window that
  // has already been deleted.
  static bool Listed(const VelUIWindow* window)
  {
    for (VelUIWindow* listed : VelUIWindowList::GetWindowList())
      if (listed == window)
        return true;
    return false;
  }
  static void Click(VelUIPane* pane) { pane->DoClickAction(VelUIPane::ClickActionParameters({5, 5}, 0, 1)); }
};

// Draws a marker over the picture.
class InfoAbout : public VelUIAboutWindow {
public:
  InfoAbout() : VelUIAboutWindow(0x300 | 4, FourCC("abou"), nullptr) {}
  void DrawInfoSelf(VelUIDrawing& drawing) const override { drawing.ShowText("Version 1"); }
};

} // namespace

TEST_F(AboutSplashTest, AnAboutWindowIsTheOnlyOneAndAClickClosesAndDeletesIt)
{
  EXPECT_TRUE(VelUIAboutWindow::EnableDoShowAboutWindow());
  auto* about = new InfoAbout();
  // Construction alone turns the answer to false; the window has not been shown yet.
  EXPECT_FALSE(VelUIAboutWindow::EnableDoShowAboutWindow());
  EXPECT_EQ(about->GetThemeVariant(), 3u);
  VelUIDrawingImage picture(VelUIDrawingImage::kFormatARGB, 40, 30);
  about->SetImage(&picture);
  unsigned int width = 0, height = 0;
  about->GetImagePane()->GetStandardSize(width, height);
  EXPECT_EQ(width, 40u);
  EXPECT_EQ(height, 30u);
  about->Show(nullptr);
  EXPECT_TRUE(about->IsVisible());

  Click(about->GetImagePane());
  EXPECT_FALSE(about->IsVisible());
  EXPECT_FALSE(VelUIAboutWindow::EnableDoShowAboutWindow()); // deleted later, not yet
  // The click only posted the deletion, so `about` is a valid pointer up to this call and dangles
  // after it.
  ApplicationHalf().DeliverPostedEvents();
  EXPECT_FALSE(Listed(about));
  EXPECT_TRUE(VelUIAboutWindow::EnableDoShowAboutWindow());
}

TEST_F(AboutSplashTest, APictureLessPaneMeasuresNothingAndDrawsOnlyTheHook)
{
  // Can live on the stack because it is never shown or clicked, so nothing posts its deletion.
  InfoAbout about;
  // Starting from 7 proves that the zeros below were written by the call.
  unsigned int width = 7, height = 7;
  about.GetImagePane()->GetStandardSize(width, height);
  EXPECT_EQ(width, 0u);
  EXPECT_EQ(height, 0u);
  RecordingDrawingContext target;
  {
    VelUIPaintScope scope(*about.GetImagePane(), target);
    about.GetImagePane()->Draw(about.GetImagePane()->GetLocalBounds());
  }
  std::vector<std::string> drawn;
  // `rfind` with position 0 is a prefix test. It drops state operations such as Save, and would
  // still let a stray DrawImage show up.
  for (const std::string& operation : target.operations)
    if (operation.rfind("Draw", 0) == 0)
      drawn.push_back(operation);
  EXPECT_EQ(drawn, (std::vector<std::string>{"DrawText Version 1"}));
}

TEST_F(AboutSplashTest, TheSplashStaysUntilBothTheTimerAndTheOwnerReleasedIt)
{
  struct Case {
    const char* name;
    bool timerFirst;
  };
  for (const Case& c : {Case{"owner first", false}, Case{"timer first", true}}) {
    SCOPED_TRACE(c.name);
    auto* splash = new VelUISplashScreenWindow(FourCC("splh"));
    EXPECT_EQ(splash->GetWindowKind(), 9u);
    splash->Begin();
    EXPECT_EQ(splash->GetHoldCount(), 2);
    EXPECT_TRUE(splash->IsVisible());
    EXPECT_TRUE(splash->GetTimer().IsCountingDown());
    // Either release takes the count from 2 to 1, which keeps the splash visible; the other one
    // below brings it to 0 and closes it.
    if (c.timerFirst)
      splash->GetTimer().Execute();
    else
      splash->End();
    EXPECT_TRUE(splash->IsVisible());
    if (c.timerFirst)
      splash->End();
    else
      splash->GetTimer().Execute();
    EXPECT_FALSE(splash->IsVisible());
    ApplicationHalf().DeliverPostedEvents();
    EXPECT_FALSE(Listed(splash));
  }
}

TEST_F(AboutSplashTest, ASplashEndedTwiceClosesAtOnceAndItsTimerGoesWithIt)
{
  auto* splash = new VelUISplashScreenWindow(FourCC("splh"));
  splash->Begin();
  splash->End();
  // Holds are not tied to who took them: this second call uses up the one meant for the timer,
  // which never fired.
  splash->End();
  EXPECT_FALSE(splash->IsVisible());
  EXPECT_FALSE(splash->GetTimer().IsCountingDown());
  // Must come before the posted events are delivered, since the splash is still allocated only
  // until then.
  splash->End(); // after the close: nothing
  ApplicationHalf().DeliverPostedEvents();
  EXPECT_FALSE(Listed(splash));
  EXPECT_EQ(VelSys::TimerQueue::GetNumberOfRunningTimers(), 0);
}

// A start-up alert: the splash, which stays above other windows, makes way for it at once, and
// its three seconds ending inside the alert's loop close it once the alert is answered.
TEST_F(AboutSplashTest, AnApplicationModalWindowHidesTheSplashWhichClosesOnceTheLoopEnds)
{
  struct Case {
    const char* name;
    bool ownerEndsInsideTheLoop;
  };
  for (const Case& c : {Case{"owner ended before", false}, Case{"owner ends inside the loop", true}}) {
    SCOPED_TRACE(c.name);
    auto* splash = new VelUISplashScreenWindow(FourCC("splh"));
    splash->Begin();
    if (!c.ownerEndsInsideTheLoop)
      splash->End();
    auto* alert = new VelUIAlertWindow(0x308, FourCC("aler"), u"The file could not be opened.", u"OK");
    bool hiddenWhileShown = false, listedAfterTheTimer = false;
    // The hook captures locals by reference, which works because it runs inside DoShowModalWindow
    // below, while they are alive.
    dynamic_cast<VelUIRecordingModalLoopImp&>(*alert->GetModalLoop()->GetImp()).whileRunning = [&] {
      hiddenWhileShown = alert->IsVisible() && !splash->IsVisible();
      splash->GetTimer().Execute();
      if (c.ownerEndsInsideTheLoop)
        splash->End();
      // Both holds are gone by now in either case, so this delivery would delete the splash if its
      // close did not wait for the loop to end.
      ApplicationHalf().DeliverPostedEvents();
      listedAfterTheTimer = Listed(splash);
      alert->Yes();
    };
    application->DoShowModalWindow(alert, nullptr);
    EXPECT_TRUE(hiddenWhileShown);
    EXPECT_TRUE(listedAfterTheTimer); // a window closes only once the modal loop is over
    ApplicationHalf().DeliverPostedEvents();
    EXPECT_FALSE(Listed(splash));
    EXPECT_FALSE(Listed(alert));
  }
}
