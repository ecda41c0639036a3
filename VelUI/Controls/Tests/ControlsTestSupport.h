#pragma once
// Doubles shared by the controls' tests: a fixture with the recording factory and an
// application, a root pane placed on the screen, a message log and a drawing context that
// records what is drawn.
#include "VelUI/Controls/VelUIDrawingBase.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUIImpFactory.h"
#include "VelUI/Core/VelUIKeyboardEvent.h"
#include "VelUI/Core/VelUIPaneContaining.h"
#include "VelUI/Core/VelUIPointerEvent.h"
#include "VelUI/Testing/VelUIRecordingDrawingImps.h"
#include "VelUI/Testing/VelUIRecordingImpFactory.h"
#include "VelSys/Broadcaster.h"
#include "VelSys/FourCharCode.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace VelUIControlsTest {

using Rect = VelSys::TemplateRectangle<int>;
using VelSys::FourCC;

// A key press of `code` with `modifiers`, as the platform layer reports it.
inline VelUI::VelUIKeyboardEvent Key(unsigned int code, unsigned int modifiers = 0)
{
  return VelUI::VelUIKeyboardEvent(FourCC("keyd"), code, modifiers, 0, Uni16String());
}

// A root pane without a window, at `bounds` on the screen.
class RootPane : public VelUI::VelUIPaneContaining {
public:
  explicit RootPane(const Rect& bounds)
      : VelUIPaneContaining(bounds, VelUI::VelUIImpFactory::Instance()->CreateContainingImp(this))
  {
    UpdateAllBounds();
    InitPane();
  }
};

// Each message heard, in order, with the part code of a 'phit'.
class MessageLog : public VelSys::Listener {
public:
  struct Message {
    const VelSys::Broadcaster* sender;
    unsigned long code;
    int part;
  };

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long code, VelSys::BroadcastParameter* parameter) override
  {
    int part = -1;
    if (auto* hit = dynamic_cast<VelUI::VelUIPane::BroadcastHitActionParameters*>(parameter))
      part = hit->part;
    messages.push_back({sender, code, part});
    return true;
  }
  int Count(unsigned long code) const
  {
    int count = 0;
    for (const Message& message : messages)
      count += message.code == code ? 1 : 0;
    return count;
  }

  std::vector<Message> messages;
};

// Records the drawing operations as text (VelUIRecordingDrawingBaseImp).
using RecordingDrawingContext = VelUI::VelUIRecordingDrawingContext;

// The recording factory and an application; a root pane at (100, 200) on the screen, 300 high
// and 400 wide.
class ControlsTest : public testing::Test {
protected:
  ControlsTest()
  {
    VelUI::VelUIImpFactory::SetInstance(&factory);
    application = std::make_unique<VelUI::VelUIApplication>();
    root = std::make_unique<RootPane>(Rect(100, 200, 400, 600));
  }
  ~ControlsTest() override
  {
    root.reset();
    application.reset();
    VelUI::VelUIImpFactory::SetInstance(nullptr);
  }

  // Gives the pane the focus as the platform reports it.
  void Focus(VelUI::VelUIPane* pane)
  {
    VelUI::VelUIPointerEvent<VelUI::VelUIPane> gained(FourCC("foin"), pane);
    application->HandleEvent(gained);
  }

  static VelUI::MouseButtonActionParameters Button(bool down, double vertical, double horizontal, uint32_t modifiers = 0)
  {
    VelUI::MouseButtonActionParameters parameters;
    parameters.down = down;
    parameters.vertical = vertical;
    parameters.horizontal = horizontal;
    parameters.modifiers = modifiers;
    parameters.clickCount = 1;
    return parameters;
  }

  VelUI::VelUIRecordingImpFactory factory;
  std::unique_ptr<VelUI::VelUIApplication> application;
  std::unique_ptr<RootPane> root;
};

} // namespace VelUIControlsTest
