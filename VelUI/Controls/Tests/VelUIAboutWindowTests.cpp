#include "ControlsTestSupport.h"
#include "VelUI/Controls/VelUIAboutWindow.h"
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
  ApplicationHalf().DeliverPostedEvents();
  EXPECT_FALSE(Listed(about));
  EXPECT_TRUE(VelUIAboutWindow::EnableDoShowAboutWindow());
}

TEST_F(AboutSplashTest, APictureLessPaneMeasuresNothingAndDrawsOnlyTheHook)
{
  InfoAbout about;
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
  splash->End();
  EXPECT_FALSE(splash->IsVisible());
  EXPECT_FALSE(splash->GetTimer().IsCountingDown());
  splash->End(); // after the close: nothing
  ApplicationHalf().DeliverPostedEvents();
  EXPECT_FALSE(Listed(splash));
  EXPECT_EQ(VelSys::TimerQueue::GetNumberOfRunningTimers(), 0);
}
