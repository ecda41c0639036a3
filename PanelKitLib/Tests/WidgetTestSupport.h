#pragma once
// A fixture for the linked widgets: the recording factory, an application, a root pane and an
// activity whose dirty flag the widgets mark through their links.
#include "PanelKitLib/ParameterLinkModel.h"
#include "StepKernel/Activity.h"
#include "VelUI/Controls/Tests/ControlsTestSupport.h"
#include "VelUI/Testing/VelUIRecordingTextImps.h"

namespace PanelKitWidgetTest {

class TestActivity : public StepKernel::Activity {
public:
  TestActivity() : Activity(VelSys::FourCC("tWdg"), "Widget test", 0) {}
  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override {}
};

class WidgetTest : public VelUIControlsTest::ControlsTest {
protected:
  Halix::ParameterLinkModel* NewLink(uint32_t key = VelSys::FourCC("tKey"))
  {
    return new Halix::ParameterLinkModel{&activity, key, 0};
  }
  static VelUI::VelUIRecordingDataEntryImp& HalfOf(VelUI::VelUIPane& entry)
  {
    return dynamic_cast<VelUI::VelUIRecordingDataEntryImp&>(*entry.GetImp());
  }
  // Types the text and accepts it, as Return would.
  static void TypeAndAccept(VelUI::VelUIPane& entry, const Uni16String& text)
  {
    HalfOf(entry).Type(text);
    HalfOf(entry).EndEditing();
  }

  TestActivity activity;
};

} // namespace PanelKitWidgetTest
