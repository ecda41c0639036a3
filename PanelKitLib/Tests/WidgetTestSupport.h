#pragma once
// A fixture for the linked widgets: the recording factory, an application, a root pane and an
// activity whose dirty flag the widgets mark through their links.
#include "PanelKitLib/ParameterLinkModel.h"
#include "StepKernel/Activity.h"
#include "VelUI/Controls/Tests/ControlsTestSupport.h"
#include "VelUI/Core/VelUIEditRefusal.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Testing/VelUIRecordingTextImps.h"

#include <vector>

namespace PanelKitWidgetTest {

class TestActivity : public StepKernel::Activity {
public:
  TestActivity() : Activity(VelSys::FourCC("tWdg"), "Widget test", 0) {}
  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override {}
};

// A window that keeps what the operator would read of the last refusal of one of its fields.
class RefusalWindow : public VelUI::VelUIWindow, public VelUI::VelUIEditRefusalListener {
public:
  RefusalWindow() : VelUIWindow(0x102, VelSys::FourCC("rfsd"), nullptr) {}
  void EditRefused(VelUI::VelUIPane&, const VelUI::VelUIEditRefusal& refusal) override
  {
    said = VelUI::DescribeRefusal(refusal.text, refusal.why);
  }
  Uni16String said;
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
  // A text typed into a field of a RefusalWindow, and what the operator must read of its refusal.
  struct RefusedCase {
    VelUI::VelUIPane* entry;
    const char16_t* typed;
    const char16_t* said;
  };
  // Each text is refused and said so; the field shows its value again.
  static void ExpectRefused(RefusalWindow& window, const std::vector<RefusedCase>& cases)
  {
    for (const RefusedCase& c : cases) {
      SCOPED_TRACE(VelSys::UTF8FromUni16String(c.typed));
      window.said.clear();
      const Uni16String held = c.entry->GetText();
      TypeAndAccept(*c.entry, c.typed);
      EXPECT_EQ(window.said, c.said);
      EXPECT_EQ(c.entry->GetText(), held);
    }
  }

  TestActivity activity;
};

} // namespace PanelKitWidgetTest
