#pragma once
// Doubles of the linked-widget tests: the recording factory (whose modal loops run a test's
// answer), an application, a window with a root pane, and an activity with a flag, a choice,
// a text and a composite parameter that holds a nested one.
#include "PanelKitLib/ParameterLinkModel.h"
#include "StepKernel/Activity.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/BasicActionPreference.h"
#include "StepKernel/Properties.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelSys/FourCharCode.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUIImpFactory.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Testing/VelUIRecordingImpFactory.h"
#include "VelUI/Testing/VelUIRecordingImps.h"
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace PanelKitTest {

using VelSys::FourCC;

// A composed property object with one nested parameter, 'Nest'.
class CompositeProperty : public StepKernel::BasicActionPreference {
public:
  CompositeProperty() { mParameters.push_back(new ActivityParameter(0, FourCC("Nest"), &nested, "Nested")); }
  StepKernel::ActivityParameterList* GetParameters() override { return &mParameters; }
  int32_t nested = 0;

private:
  StepKernel::ActivityParameterList mParameters;
};

inline const int32_t kModeValues[] = {10, 20, 30};
inline const char* const kModeDescriptions[] = {"Never", "Most", "Always", nullptr};

class TestActivity : public StepKernel::Activity {
public:
  TestActivity() : Activity(FourCC("TstA"), "Test activity", 0)
  {
    GetParameters().push_back(new ActivityParameter(14, FourCC("Blee"), &bleed, "Bleed"));
    GetParameters().push_back(new ActivityParameter(9, FourCC("Mode"), &mode, "Mode"));
    GetParameters().push_back(new ActivityParameter(18, FourCC("Name"), &name, "JobName"));
    GetParameters().push_back(new ActivityParameter(18, FourCC("Comp"), &composite, ""));
    dirtyConnection = ConnectDirtySignal([this](bool) { ++dirtySignals; });
  }
  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override {}

  int32_t bleed = 0;
  VelGen::PopupDataModel mode{0, kModeValues, kModeDescriptions};
  StepKernel::StringDataEntry name;
  CompositeProperty composite;
  int dirtySignals = 0;
  boost::signals2::scoped_connection dirtyConnection;
};

// Modal loops run `answer` with their window, as the user would inside the loop.
class AnsweringFactory : public VelUI::VelUIRecordingImpFactory {
public:
  class Loop : public VelUI::VelUIApplicationModalLoopImp {
  public:
    explicit Loop(AnsweringFactory& factory) : mFactory(factory) {}
    void StartModalLoop(VelUI::VelUIWindow* window) override
    {
      ++mFactory.loopsRun;
      if (mFactory.answer)
        mFactory.answer(*window);
    }
    void QuitModalLoop(VelUI::VelUIWindow*) override { ++mFactory.loopsQuit; }

  private:
    AnsweringFactory& mFactory;
  };

  std::unique_ptr<VelUI::VelUIApplicationModalLoopImp> CreateApplicationModalLoopImp() override
  {
    return std::make_unique<Loop>(*this);
  }

  std::function<void(VelUI::VelUIWindow&)> answer;
  int loopsRun = 0;
  int loopsQuit = 0;
};

class LinkedWidgetTest : public testing::Test {
protected:
  LinkedWidgetTest()
  {
    VelUI::VelUIImpFactory::SetInstance(&factory);
    application = std::make_unique<VelUI::VelUIApplication>();
    window = std::make_unique<VelUI::VelUIWindow>(0x100, FourCC("Test"), nullptr);
  }
  ~LinkedWidgetTest() override
  {
    window.reset();
    DeliverPostedEvents();
    application.reset();
    VelUI::VelUIImpFactory::SetInstance(nullptr);
  }

  VelUI::VelUIPane* Root() const { return window->GetWindowPane(); }
  // Runs what the toolkit left for the event loop (delayed deletions).
  void DeliverPostedEvents()
  {
    if (application)
      dynamic_cast<VelUI::VelUIRecordingApplicationImp&>(*application->GetImp()).DeliverPostedEvents();
  }
  Halix::ParameterLinkModel* Link(const char* key, int32_t subKey = 0)
  {
    return new Halix::ParameterLinkModel{&activity, FourCC(key), subKey};
  }

  AnsweringFactory factory;
  std::unique_ptr<VelUI::VelUIApplication> application;
  TestActivity activity;
  std::unique_ptr<VelUI::VelUIWindow> window;
};

} // namespace PanelKitTest
