#include "PanelKitLib/ColorChooserWindow.h"

#include "PanelKitLib/ColorSliderPane.h"
#include "VelUI/Controls/VelUIPaneIndicators.h"
#include "VelUI/Core/VelUIApplicationModalLoop.h"
#include "VelUI/Testing/VelUIRecordingImps.h"
#include "WidgetTestSupport.h"

using namespace PanelKitWidgetTest;
using PanelKitLib::CMYKColor;
using PanelKitLib::ColorChooserWindow;

namespace {

constexpr unsigned int kModalDialog = 0x308;

class ColorChooserTest : public WidgetTest {
protected:
  ~ColorChooserTest() override
  {
    // Answered dialogs delete themselves from the event loop.
    dynamic_cast<VelUI::VelUIRecordingApplicationImp&>(*application->GetImp()).DeliverPostedEvents();
  }
  // Opens the dialog on `colour`, runs `whileOpen` inside its modal loop and answers it.
  void Edit(CMYKColor& colour, const std::function<void(ColorChooserWindow&)>& whileOpen)
  {
    auto* window = new ColorChooserWindow(kModalDialog, colour);
    auto& loop = dynamic_cast<VelUI::VelUIRecordingModalLoopImp&>(*window->GetModalLoop()->GetImp());
    loop.whileRunning = [&] { whileOpen(*window); };
    window->EditColor();
    EXPECT_EQ(loop.started.size(), 1u);
  }
  // Mouse locations travel in window coordinates; these take the strip's own.
  static VelUI::TrackMouseActionParameters Drag(const VelUI::VelUIPane& strip, double x)
  {
    VelUI::TrackMouseActionParameters parameters;
    parameters.dragging = true;
    parameters.horizontal = strip.GetWindowBounds().left + x;
    parameters.vertical = strip.GetWindowBounds().top + 30;
    return parameters;
  }
  static VelUI::MouseButtonActionParameters Press(const VelUI::VelUIPane& strip, bool down, double x, double y)
  {
    VelUI::MouseButtonActionParameters parameters;
    parameters.down = down;
    parameters.horizontal = strip.GetWindowBounds().left + x;
    parameters.vertical = strip.GetWindowBounds().top + y;
    parameters.clickCount = 1;
    return parameters;
  }
};

} // namespace

TEST_F(ColorChooserTest, OpensAtRoundedPercentagesAndWritesOnlyOnOk)
{
  CMYKColor colour{0.004, 0.005, 0.5, 1.0};
  Edit(colour, [](ColorChooserWindow& window) {
    EXPECT_EQ(window.GetPercentage(0), 0);
    EXPECT_EQ(window.GetPercentage(1), 1);
    EXPECT_EQ(window.GetPercentage(2), 50);
    EXPECT_EQ(window.GetPercentage(3), 100);
    window.Cancel();
  });
  EXPECT_EQ(colour.cyan, 0.004);
  EXPECT_EQ(colour.magenta, 0.005);

  Edit(colour, [](ColorChooserWindow& window) { window.Yes(); });
  EXPECT_EQ(colour.cyan, 0.0);
  EXPECT_EQ(colour.magenta, 0.01);
  EXPECT_EQ(colour.yellow, 0.5);
  EXPECT_EQ(colour.black, 1.0);
}

TEST_F(ColorChooserTest, TypedPercentagesRecolourTheOtherStripsAndOutOfRangeIsRefused)
{
  CMYKColor colour{0.2, 0, 0, 0};
  Edit(colour, [&](ColorChooserWindow& window) {
    VelUI::VelUIPane& cyanEntry = *window.GetSlider(0)->GetEntry();
    TypeAndAccept(cyanEntry, u"100");
    EXPECT_EQ(window.GetPercentage(0), 100);
    EXPECT_EQ(window.GetSlider(0)->GetSliderPane()->GetPosition(), 100);
    // The magenta strip now starts at full cyan: no red.
    EXPECT_EQ(window.GetSlider(1)->GetSliderPane()->GetGradient()[1], 0);
    const VelUI::VelUIRGBColor patch = window.GetResultPatch()->GetRGB();
    EXPECT_EQ(patch.red, 0.0f);
    EXPECT_EQ(patch.green, 1.0f);

    TypeAndAccept(cyanEntry, u"150");
    EXPECT_EQ(window.GetPercentage(0), 100);
    EXPECT_EQ(cyanEntry.GetText(), u"100");
    window.Yes();
  });
  EXPECT_EQ(colour.cyan, 1.0);
}

TEST_F(ColorChooserTest, DraggingTheMarkerPinsAtBothEnds)
{
  CMYKColor colour{0.5, 0, 0, 0};
  Edit(colour, [&](ColorChooserWindow& window) {
    PanelKitLib::ColorSliderPane& strip = *window.GetSlider(0)->GetSliderPane();
    strip.SetSize(206, 34); // the strip is 200 wide from x = 3
    // A press away from the marker does not start a drag.
    strip.DoMouseButtonAction(Press(strip, true, 140, 30));
    EXPECT_FALSE(strip.IsDragging());
    strip.DoMouseButtonAction(Press(strip, true, 103, 30)); // the marker at 50 %
    ASSERT_TRUE(strip.IsDragging());

    strip.DoTrackMouseAction(Drag(strip, -40));
    EXPECT_EQ(window.GetPercentage(0), 0);
    strip.DoTrackMouseAction(Drag(strip, 153));
    EXPECT_EQ(window.GetPercentage(0), 75);
    EXPECT_EQ(window.GetSlider(0)->GetEntry()->GetText(), u"75");
    strip.DoTrackMouseAction(Drag(strip, 900));
    EXPECT_EQ(window.GetPercentage(0), 100);

    strip.DoMouseButtonAction(Press(strip, false, 103, 30));
    strip.DoTrackMouseAction(Drag(strip, 3));
    EXPECT_EQ(window.GetPercentage(0), 100);
    window.Cancel();
  });
  EXPECT_EQ(colour.cyan, 0.5);
}
