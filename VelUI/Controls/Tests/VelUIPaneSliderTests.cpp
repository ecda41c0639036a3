#include "ControlsTestSupport.h"
#include "ImageTestSupport.h"
#include "VelUI/Controls/VelUIPaneCheckBox.h"
#include "VelUI/Controls/VelUIPaneImageButton.h"
#include "VelUI/Controls/VelUIPaneIndicators.h"
#include "VelUI/Controls/VelUIPaneHyperlink.h"
#include "VelUI/Controls/VelUIPaneProgressBar.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Controls/VelUIPaneSlider.h"
#include "VelUI/Controls/VelUIPaneSpinButton.h"
#include "VelUI/Core/VelUIDrawingImage.h"
#include "VelUI/Core/VelUIKeyboardEvent.h"
#include "VelUI/Core/VelUIResourceManager.h"
#include "VelUI/Models/VelUITristateModel.h"
#include "VelUI/Models/VelUIIntModel.h"
#include "VelUI/Models/VelUISpinModel.h"
#include "VelUI/Testing/VelUIRecordingButtonImps.h"
#include "VelUI/Testing/VelUIRecordingDrawingImps.h"
#include <thread>

using namespace VelUI;
using namespace VelUIControlsTest;

namespace {

class CountingIntModel : public VelUIPersistentIntModel {
public:
  void SetValue(int value) override
  {
    ++writes;
    VelUIPersistentIntModel::SetValue(value);
  }
  int writes = 0;
};

class SliderTest : public ControlsTest {
protected:
  SliderTest()
  {
    slider = new VelUIPaneSlider(root.get(), 2, VelUIPaneSlider::kVertical, 0, 10);
    slider->AddListener(&log);
  }
  VelUIRecordingSliderImp& Half() const { return dynamic_cast<VelUIRecordingSliderImp&>(*slider->GetImp()); }

  VelUIPaneSlider* slider = nullptr;
  MessageLog log;
};

} // namespace

TEST_F(SliderTest, IsBuiltWithItsOrientationAndRange)
{
  EXPECT_EQ(slider->GetClassID(), FourCC("slid"));
  EXPECT_EQ(Half().orientation, VelUIPaneSlider::kVertical);
  EXPECT_EQ(slider->GetSliderOrientation(), VelUIPaneSlider::kVertical);
  EXPECT_EQ(Half().info, (SliderInfo{0, 10, 0}));
}

TEST_F(SliderTest, PositionsAreClampedAndWrittenToTheModel)
{
  CountingIntModel model;
  slider->SetModel(&model);
  model.writes = 0;
  log.messages.clear();
  slider->SetSliderPosition(15);
  EXPECT_EQ(slider->GetSliderPosition(), 10);
  EXPECT_EQ(log.Count(FourCC("pval")), 1);
  EXPECT_EQ(model.GetValue(), 10);
  slider->SetSliderPosition(10);
  EXPECT_EQ(log.Count(FourCC("pval")), 1) << "no change, no message";
  EXPECT_EQ(model.writes, 2) << "but the model is written again";

  slider->UpdateSliderPosition(-4);
  EXPECT_EQ(slider->GetSliderPosition(), 0);
  EXPECT_EQ(model.GetValue(), 10) << "updating does not write";
  slider->SetModel(nullptr);
}

TEST_F(SliderTest, ModelValuesAreClampedAndNotWrittenBack)
{
  CountingIntModel model;
  model.SetValue(-3);
  model.writes = 0;
  slider->SetSliderPosition(5);
  log.messages.clear();
  slider->SetModel(&model);
  EXPECT_EQ(slider->GetSliderPosition(), 0);
  EXPECT_EQ(log.Count(FourCC("pval")), 1);
  model.SetValue(7);
  EXPECT_EQ(slider->GetSliderPosition(), 7);
  EXPECT_EQ(model.writes, 1);
  slider->SetModel(nullptr);
}

TEST_F(SliderTest, AMinimumAboveTheMaximumClampsToTheMaximum)
{
  slider->SetSliderMinimum(20);
  EXPECT_EQ(slider->GetSliderPosition(), 0) << "changing a bound does not clamp";
  slider->SetSliderPosition(3);
  EXPECT_EQ(slider->GetSliderPosition(), 10);
}

TEST_F(SliderTest, ADragSendsUserValueValueThenWritesAndAcceptsOnRelease)
{
  VelUIPersistentIntModel model(1);
  slider->SetModel(&model);
  model.AddListener(&log);
  log.messages.clear();
  Half().Drag({4, 6});
  EXPECT_EQ(model.GetValue(), 6);
  std::vector<unsigned long> codes;
  for (const auto& message : log.messages)
    codes.push_back(message.code);
  EXPECT_EQ(codes, (std::vector<unsigned long>{FourCC("pvlu"), FourCC("pval"), FourCC("modc"), FourCC("pvlu"), FourCC("pval"),
                                               FourCC("modc"), FourCC("vala")}));
  slider->SetModel(nullptr);
}

TEST_F(ControlsTest, ValueControlsForgetTheirModelWhenItIsDestroyed)
{
  auto* check = new VelUIPaneCheckBox(root.get(), 1, u"Keep");
  auto* toggle = new VelUIPaneImageToggleButton(root.get(), 2);
  auto* slider = new VelUIPaneSlider(root.get(), 3, VelUIPaneSlider::kHorizontal, 0, 10);
  auto* spin = new VelUIPaneSpinButton(root.get(), 4);
  spin->SetConvertor(new VelUIIntModelSpinConvertor(1));
  {
    VelUIPersistentTristateModel checked, toggled;
    VelUIPersistentIntModel position, steps;
    check->SetModel(&checked);
    toggle->SetModel(&toggled);
    slider->SetModel(&position);
    spin->SetModel(&steps);
    spin->OnPositionChanged(1);
    EXPECT_EQ(steps.GetValue(), 1);
  }
  EXPECT_EQ(check->GetModel(), nullptr);
  EXPECT_EQ(toggle->GetModel(), nullptr);
  EXPECT_EQ(slider->GetModel(), nullptr);
  EXPECT_EQ(spin->GetModel(), nullptr);
  // The user's changes afterwards reach no model.
  check->SetSelectionState(true);
  toggle->Select();
  slider->SetSliderPosition(7);
  spin->OnPositionChanged(1);
  EXPECT_TRUE(toggle->IsSelected());
  EXPECT_EQ(slider->GetSliderPosition(), 7);
}

TEST_F(ControlsTest, SpinButtonStepsItsModelByClicksAndArrowKeys)
{
  VelUIRangedPersistentIntModel model;
  model.SetMinimumValue(0);
  model.SetMaximumValue(3);
  auto* spin = new VelUIPaneSpinButton(root.get(), 4);
  auto& half = dynamic_cast<VelUIRecordingSpinButtonImp&>(*spin->GetImp());
  EXPECT_EQ(spin->GetClassID(), FourCC("spbu"));

  VelUIKeyboardEvent up(FourCC("keyd"), 126, 0, 0, Uni16String());
  spin->HandleEvent(up);
  EXPECT_TRUE(up.IsHandled()) << "handled even without a model";

  spin->SetModel(&model);
  spin->SetConvertor(new VelUIIntModelSpinConvertor(2));
  half.Click(true);
  EXPECT_EQ(model.GetValue(), 2);
  VelUIKeyboardEvent down(FourCC("keyd"), 125, 0, 0, Uni16String());
  spin->HandleEvent(down);
  EXPECT_EQ(model.GetValue(), 0);
  spin->OnPositionChanged(0);
  EXPECT_EQ(model.GetValue(), 0);
  half.Click(true);
  half.Click(true);
  EXPECT_EQ(model.GetValue(), 2) << "the ranged model refuses a step past its maximum";
  VelUIKeyboardEvent other(FourCC("keyd"), 124, 0, 0, Uni16String());
  spin->HandleEvent(other);
  EXPECT_FALSE(other.IsHandled());
  spin->SetModel(nullptr);
}

TEST_F(ControlsTest, ProgressBarShowsValuesAndCollapsesRepeatedIndeterminateCalls)
{
  auto* bar = new VelUIPaneProgressBar(root.get(), 9);
  auto& half = dynamic_cast<VelUIRecordingProgressBarImp&>(*bar->GetImp());
  EXPECT_EQ(bar->GetClassID(), FourCC("prob"));
  EXPECT_EQ(half.createdIDs, std::vector<unsigned int>{9u});
  bar->SetProgressRange(50.0f);
  EXPECT_EQ(bar->GetProgressRange(), 50.0f);

  bar->SetProgressValue(12.5f);
  EXPECT_EQ(half.value, 12.5f) << "on the main thread the update runs at once";

  std::thread worker([bar] {
    bar->SetProgressIndetermined();
    bar->SetProgressIndetermined();
    bar->SetProgressIndetermined();
  });
  worker.join();
  EXPECT_TRUE(bar->IsProgressUndetermined());
  EXPECT_EQ(application->GetNrPendingEvents(), 1u);
  std::thread second([bar] { bar->SetProgressValue(0.5f); });
  second.join();
  EXPECT_FALSE(bar->IsProgressUndetermined());
  EXPECT_EQ(application->GetNrPendingEvents(), 2u);
  EXPECT_EQ(half.calls.size(), 1u) << "nothing reaches the half before the main loop runs";
}

TEST(PaneProxy, CreatesOnlyWithAFactoryAndConsent)
{
  int calls = 0;
  auto factory = [&calls](VelUIPane*) -> VelUIPane* {
    ++calls;
    return nullptr;
  };
  EXPECT_EQ(VelUIPaneProxy().Create(nullptr), nullptr);
  VelUIPaneProxy always(factory, nullptr);
  always.Create(nullptr);
  VelUIPaneProxy copy = always;
  copy.Create(nullptr);
  EXPECT_EQ(calls, 2);
  VelUIPaneProxy refused(factory, [] { return false; });
  EXPECT_EQ(refused.Create(nullptr), nullptr);
  EXPECT_EQ(calls, 2);
}

namespace {


VelUIDrawingImage* SolidImage(unsigned width, unsigned height, unsigned char alpha)
{
  auto* image = new VelUIDrawingImage(VelUIDrawingImage::kFormatARGB, width, height);
  for (std::uint64_t i = 0; i < image->GetPixelDataSize(); i += 4)
    image->GetPixelData()[i] = alpha;
  image->UpdateImage();
  return image;
}

} // namespace

TEST_F(ControlsTest, LevelIndicatorLightsTruncatedSegments)
{
  CacheOnce("Level_On", "VelUI", SolidImage(6, 4, 255));
  CacheOnce("Level_Off", "VelUI", SolidImage(6, 4, 255));
  auto* level = new VelUIPaneLevelIndicator(root.get(), 5, 2);
  unsigned int width = 0;
  unsigned int height = 0;
  level->GetStandardSize(width, height);
  EXPECT_EQ(width, 5u * 6u + 4u * 2u);
  EXPECT_EQ(height, 4u);
  struct Case {
    double level;
    unsigned int lit;
  };
  for (const Case c : {Case{0.59, 2}, Case{0.6, 3}, Case{1.0, 5}, Case{3.0, 5}, Case{-1.0, 0}}) {
    level->SetLevel(c.level);
    EXPECT_EQ(level->GetLitSegmentCount(), c.lit) << c.level;
  }
  EXPECT_EQ(level->GetSegmentRectangle(2), Rect(0, 16, 4, 22));
  auto* empty = new VelUIPaneLevelIndicator(root.get(), 0, 2);
  EXPECT_EQ(empty->GetSegmentCount(), 1u);
}

TEST_F(ControlsTest, ColorPatchDrawsFillAndAnInsetBorder)
{
  auto* patch = new VelUIPaneColorPatch(root.get(), 3);
  patch->SetBorderWidth(3);
  patch->SetColor(VelUIRGBColor(1, 0, 0));
  EXPECT_EQ(patch->GetClassID(), FourCC("colp"));
  EXPECT_EQ(patch->GetBorderWidth(), 3u);
  EXPECT_EQ(patch->GetRGB(), VelUIRGBColor(1, 0, 0));
  unsigned int width = 0;
  unsigned int height = 0;
  patch->GetDefaultStandardSize(width, height);
  EXPECT_EQ(width, 25u);
  EXPECT_EQ(height, 18u);

  for (bool enabled : {true, false}) {
    VelUIRecordingDrawingContext context;
    context.operations.clear();
    DrawColorPatch(context, Rect(0, 0, 18, 25), VelUIRGBColor(1, 0, 0), 3, enabled);
    std::string all;
    for (const std::string& operation : context.operations)
      all += operation + "\n";
    EXPECT_NE(all.find("FillRectangle"), std::string::npos) << all;
    EXPECT_NE(all.find("MoveTo 1.5 1.5"), std::string::npos) << all;
    EXPECT_NE(all.find("LineTo 23.5 16.5"), std::string::npos) << all;
    EXPECT_NE(all.find("SetStrokeWidth 3"), std::string::npos) << all;
    EXPECT_NE(all.find(enabled ? " 1\n" : " 0.4\n"), std::string::npos) << all;
  }
}

TEST(TimeInterval, IsWrittenInHoursMinutesAndSeconds)
{
  struct Case {
    unsigned int seconds;
    const char16_t* text;
  };
  const Case cases[] = {{0, u"0 seconds"},
                        {1, u"1 second"},
                        {59, u"59 seconds"},
                        {60, u"1 minute"},
                        {3661, u"1 hour, 1 minute, 1 second"},
                        {7320, u"2 hours, 2 minutes"},
                        {86399, u"23 hours, 59 minutes, 59 seconds"}};
  for (const Case& c : cases)
    EXPECT_EQ(CreateUni16StringFromTimeInterval(c.seconds), Uni16String(c.text)) << c.seconds;
}

TEST_F(ControlsTest, ProgressBarReadsItsReportersCurrentRecord)
{
  auto* bar = new VelUIPaneProgressBar(root.get(), 9);
  auto& half = dynamic_cast<VelUIRecordingProgressBarImp&>(*bar->GetImp());
  bar->ProgressInitialize(40.0f);
  EXPECT_EQ(half.range, 40.0f);
  EXPECT_EQ(half.value, 0.0f);
  bar->ProgressUpdate(10.0f);
  EXPECT_EQ(half.value, 10.0f);
  bar->ProgressInitialize(5.0f);
  bar->ProgressUpdate(2.0f);
  EXPECT_EQ(half.range, 5.0f) << "the innermost record";
  EXPECT_EQ(half.value, 2.0f);
  bar->ProgressBusy();
  EXPECT_FALSE(half.undetermined) << "the bar's own hooks never show indeterminate progress";
  bar->ProgressFinalize();
  bar->ProgressFinalize();
  EXPECT_EQ(half.value, 0.0f);
}

namespace {

class ProgressPaneTest : public ControlsTest {
protected:
  ProgressPaneTest() { pane = new VelUIPaneProgress(root.get(), 12); }
  VelUIRecordingProgressBarImp& Bar() const
  {
    return dynamic_cast<VelUIRecordingProgressBarImp&>(*pane->GetProgressBar()->GetImp());
  }
  VelUIPaneProgress* pane = nullptr;
};

} // namespace

TEST_F(ProgressPaneTest, IsBuiltOfATextABarAndAnElapsedText)
{
  EXPECT_EQ(pane->GetClassID(), FourCC("prog"));
  EXPECT_EQ(pane->GetNrSubPanes(), 3u);
  EXPECT_FALSE(pane->GetProgressBar()->IsEnabled());
  EXPECT_EQ(pane->GetElapsedText()->GetPrototypeText(), CreateUni16StringFromTimeInterval(86399));
}

TEST_F(ProgressPaneTest, ShowsRunningWorkAndEmptiesWhenFinalised)
{
  pane->SetStatusMessage(u"Copying");
  EXPECT_EQ(pane->GetStatusText()->GetText(), u"") << "no progress: no message";
  pane->ProgressInitialize(20.0f);
  pane->ProgressUpdate(5.0f);
  EXPECT_EQ(pane->GetStatusText()->GetText(), u"Copying");
  EXPECT_TRUE(pane->GetProgressBar()->IsEnabled());
  EXPECT_EQ(Bar().range, 20.0f);
  EXPECT_EQ(Bar().value, 5.0f);
  EXPECT_EQ(pane->GetElapsedText()->GetText(), u"0 seconds elapsed");

  pane->ProgressFinalize();
  EXPECT_EQ(pane->GetStatusText()->GetText(), u"");
  EXPECT_EQ(pane->GetElapsedText()->GetText(), u"");
  EXPECT_FALSE(pane->GetProgressBar()->IsEnabled());
  EXPECT_EQ(Bar().range, 100.0f);
  EXPECT_EQ(Bar().value, 0.0f);
}

TEST_F(ProgressPaneTest, BusyWorkShowsAnIndeterminateBar)
{
  pane->SetStatusMessage(u"Waiting");
  pane->ProgressBusy();
  EXPECT_EQ(pane->GetStatusText()->GetText(), u"Waiting");
  EXPECT_TRUE(Bar().undetermined);
  EXPECT_FALSE(pane->GetElapsedText()->GetText().empty());
}

TEST_F(ProgressPaneTest, ReportsFromAWorkerArePostedAndDroppedWhenThePaneGoes)
{
  std::thread worker([this] {
    pane->ProgressInitialize(10.0f);
    pane->ProgressUpdate(3.0f);
  });
  worker.join();
  EXPECT_EQ(application->GetNrPendingEvents(), 2u);
  EXPECT_FALSE(pane->GetProgressBar()->IsEnabled()) << "nothing changes before the main loop runs";
  delete pane; // the posted updates must not reach it
  EXPECT_EQ(application->GetNrPendingEvents(), 2u);
}

TEST_F(ControlsTest, ABarAndABusyIndicatorReportedToFromAWorkerChangeOnlyOnTheMainThread)
{
  auto* bar = new VelUIPaneProgressBar(root.get(), 9);
  auto& barHalf = dynamic_cast<VelUIRecordingProgressBarImp&>(*bar->GetImp());
  auto* busy = new VelUIPaneBusyIndicator(root.get(), 6);
  auto& busyHalf = dynamic_cast<VelUIRecordingBusyIndicatorImp&>(*busy->GetImp());
  const float range = barHalf.range;
  std::thread worker([&] {
    bar->ProgressInitialize(40.0f);
    bar->ProgressUpdate(10.0f);
    busy->ProgressInitialize(1.0f);
    busy->ProgressBusy();
  });
  worker.join();
  EXPECT_EQ(barHalf.range, range) << "the worker touched the bar's half";
  EXPECT_EQ(busyHalf.animations, 0) << "the worker touched the indicator's half";
  dynamic_cast<VelUIRecordingApplicationImp&>(*application->GetImp()).DeliverPostedEvents();
  EXPECT_EQ(barHalf.range, 40.0f);
  EXPECT_EQ(barHalf.value, 10.0f);
  EXPECT_EQ(busyHalf.animations, 2);
}

TEST_F(ControlsTest, BusyIndicatorShowsWhileItsRecordIsBusy)
{
  auto* busy = new VelUIPaneBusyIndicator(root.get(), 6);
  auto& half = dynamic_cast<VelUIRecordingBusyIndicatorImp&>(*busy->GetImp());
  busy->ProgressInitialize(1.0f);
  EXPECT_FALSE(busy->IsVisible());
  EXPECT_EQ(half.animations, 1);
  busy->ProgressUpdate(0.5f);
  EXPECT_EQ(half.animations, 1) << "no animation for determinate work";
  busy->ProgressBusy();
  EXPECT_EQ(half.animations, 2);
  busy->ProgressFinalize();
  busy->ProgressBusy();
  EXPECT_TRUE(busy->IsVisible());
}
