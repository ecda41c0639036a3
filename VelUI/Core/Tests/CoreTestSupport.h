#pragma once
// Small doubles shared by the core's tests: a commander that logs its hooks, a menu bar that
// counts its updates, a window that remembers whether it shows, and a fixture with an
// application on the recording factory.
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUICommander.h"
#include "VelUI/Core/VelUIEvent.h"
#include "VelUI/Core/VelUIMenuBar.h"
#include "VelUI/Core/VelUIMenuItem.h"
#include "VelUI/Core/VelUIPane.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Testing/VelUIRecordingImpFactory.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace VelUITest {

using Log = std::vector<std::string>;

class CountingMenuBar : public VelUI::VelUIMenuBar {
public:
  void Update() override { ++updates; }
  int updates = 0;
};

// Logs "<name>.<hook>" for each hook asked; each `takes...` flag makes the hook answer true.
class LoggingCommander : public VelUI::VelUICommander {
public:
  LoggingCommander(std::string name, Log& log) : name(std::move(name)), log(log) {}

  std::string name;
  Log& log;
  bool takesMenuItems = false;     // ExecuteMenuItemSelf
  bool enablesMenuItems = false;   // UpdateMenuItemSelf enables the item
  bool delegateTakes = false;      // both Delegate hooks
  bool takesRawKeys = false;
  bool takesText = false;
  bool takesEvents = false;        // HandleEvent marks the event handled
  int changes = 0;                 // CommandChainHasChangedSelf
  int added = 0;
  int removed = 0;

  void HandleEvent(VelUI::VelUIEvent& event) override
  {
    Note("HandleEvent");
    if (takesEvents)
      event.Handled();
  }

protected:
  void CommandChainHasChangedSelf() override { ++changes; }
  bool HandleRawKeyDownSelf(const VelUI::KeyboardActionParameters&) override { return Note("RawKey"), takesRawKeys; }
  bool HandleUnicodeTextInputSelf(const VelUI::UnicodeTextInputParameters&) override { return Note("Text"), takesText; }
  bool ExecuteMenuItemSelf(VelUI::VelUIMenuItem&) override { return Note("ExecuteSelf"), takesMenuItems; }
  bool ExecuteMenuItemDelegate(VelUI::VelUIMenuItem&) override { return Note("ExecuteDelegate"), delegateTakes; }
  bool UpdateMenuItemSelf(VelUI::VelUIMenuItem& item) override
  {
    Note("UpdateSelf");
    if (enablesMenuItems)
      item.Enable();
    return enablesMenuItems;
  }
  bool UpdateMenuItemDelegate(VelUI::VelUIMenuItem&) override { return Note("UpdateDelegate"), delegateTakes; }
  void AddedToCommandChainSelf() override { ++added; }
  void RemovedFromCommandChainSelf() override { ++removed; }

private:
  void Note(const char* hook) { log.push_back(name + "." + hook); }
};

// A window on the recording half whose client area lies at 100, 200 on the screen, 300 high and
// 400 wide; it logs "<name>.Show" and "<name>.Hide" and keeps its events unless told otherwise.
class TestWindow : public VelUI::VelUIWindow {
public:
  TestWindow(std::string name, Log& log, unsigned int keyword = 0, unsigned int layer = 0x100)
      : VelUI::VelUIWindow(layer, 0, nullptr), name(std::move(name)), log(log)
  {
    if (keyword)
      SetModalModeKeyword(keyword);
    Half().clientRectangle = VelSys::TemplateRectangle<int>(100, 200, 400, 600);
    SyncWithPlatformWindow();
  }

  VelUI::VelUIRecordingWindowImp& Half() const { return static_cast<VelUI::VelUIRecordingWindowImp&>(*GetImp()); }
  void HandleEvent(VelUI::VelUIEvent& event) override
  {
    if (logsEvents)
      log.push_back(name + ".HandleEvent");
    if (takesEvents)
      event.Handled();
  }

  std::string name;
  Log& log;
  bool visible = false;
  bool logsEvents = false;
  bool takesEvents = false;
  VelUI::VelUIWindow* shownOn = nullptr;

protected:
  void ShowSelf(VelUI::VelUIWindow* parent) override
  {
    visible = true;
    shownOn = parent;
    log.push_back(name + ".Show");
    VelUIWindow::ShowSelf(parent);
  }
  void HideSelf() override
  {
    visible = false;
    log.push_back(name + ".Hide");
    VelUIWindow::HideSelf();
  }
};

// A pane on a recording half that records what the tests look at. `log`, when given, hears
// "<name>.~" from the destructor and "<name>.HandleEvent".
class TestPane : public VelUI::VelUIPane {
public:
  using Rectangle = VelSys::TemplateRectangle<int>;

  // A control under `parent` (null: none), with a native half unless `lightweight`.
  explicit TestPane(VelUI::VelUIPane* parent, unsigned int id = 0, bool lightweight = false)
      : VelUIPane(parent, id, MakeHalf(this, lightweight))
  {
    InitPane();
  }
  // A root pane at `bounds` on the screen.
  explicit TestPane(const Rectangle& bounds) : VelUIPane(bounds, MakeHalf(this, false)) { InitPane(); }
  // A child of `parent` at `bounds`.
  TestPane(VelUI::VelUIPane* parent, const Rectangle& bounds) : VelUIPane(parent, bounds, MakeHalf(this, false))
  {
    InitPane();
  }
  ~TestPane() override
  {
    if (log)
      log->push_back(name + ".~");
  }

  VelUI::VelUIRecordingPaneImp& Half() const { return static_cast<VelUI::VelUIRecordingPaneImp&>(*GetImp()); }
  unsigned int GetClassID() const override { return classID ? classID : VelUIPane::GetClassID(); }
  void HandleEvent(VelUI::VelUIEvent& event) override
  {
    if (log)
      log->push_back(name + ".HandleEvent");
    VelUIPane::HandleEvent(event);
  }

  std::string name;
  Log* log = nullptr;
  unsigned int classID = 0;
  bool takesModifiers = false;
  std::vector<unsigned int> modifierPresses;
  std::vector<std::pair<int, int>> scrolls; // ScrollBySelf, horizontal first
  std::vector<VelUI::MouseButtonActionParameters> buttons;
  std::vector<VelUI::TrackMouseActionParameters> tracks;
  int clicks = 0;

protected:
  bool HandleKeyModifiersPressSelf(unsigned int modifiers) override
  {
    modifierPresses.push_back(modifiers);
    return takesModifiers;
  }
  bool ScrollBySelf(int horizontal, int vertical) override
  {
    scrolls.emplace_back(horizontal, vertical);
    return VelUIPane::ScrollBySelf(horizontal, vertical);
  }
  void DoMouseButtonActionSelf(const VelUI::MouseButtonActionParameters& parameters) override { buttons.push_back(parameters); }
  void DoTrackMouseActionSelf(const VelUI::TrackMouseActionParameters& parameters) override { tracks.push_back(parameters); }
  void DoClickActionSelf(const ClickActionParameters&) override { ++clicks; }

private:
  static std::unique_ptr<VelUI::VelUIPaneImp> MakeHalf(VelUI::VelUIPane* pane, bool lightweight)
  {
    // A recording half without a native element stands for a lightweight one: the factory's
    // lightweight half is the toolkit's own, which records nothing.
    if (lightweight)
      return std::make_unique<VelUI::VelUIRecordingPaneImp>(*pane, "CreateLightweightImp", true);
    return VelUI::VelUIImpFactory::Instance()->CreatePaneImp(pane);
  }
};

// Records each message it hears: the sending pane and the code, and the click of a 'pclc'.
class MessageLog : public VelSys::Listener {
public:
  struct Message {
    const VelUI::VelUIPane* sender;
    unsigned long code;
    VelSys::TemplatePoint<double> click;
  };

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long code, VelSys::BroadcastParameter* parameter) override
  {
    Message message{VelUI::BroadcasterToPane(sender), code, {}};
    if (auto* click = dynamic_cast<VelUI::VelUIPane::BroadcastClickActionParameters*>(parameter))
      message.click = click->GetMouseLocation();
    messages.push_back(message);
    return true;
  }
  int Count(unsigned long code, const VelUI::VelUIPane* sender = nullptr) const
  {
    int count = 0;
    for (const Message& message : messages)
      if (message.code == code && (!sender || message.sender == sender))
        ++count;
    return count;
  }

  std::vector<Message> messages;
};

// An application on the recording factory, with a main menu bar that counts its updates.
class ApplicationTest : public testing::Test {
protected:
  ApplicationTest()
  {
    VelUI::VelUIImpFactory::SetInstance(&factory);
    VelUI::VelUIMenuBar::SetMainMenuBar(&menuBar);
    VelUI::VelUIApplication::sKeyModifiers = 0;
    factory.creations.clear(); // the fixture's own menu bar is none of the tests' business
    application = std::make_unique<VelUI::VelUIApplication>();
  }
  ~ApplicationTest() override
  {
    application.reset();
    VelUI::VelUIMenuBar::SetMainMenuBar(nullptr);
    VelUI::VelUIImpFactory::SetInstance(nullptr);
  }

  VelUI::VelUIRecordingApplicationImp& ApplicationHalf()
  {
    return static_cast<VelUI::VelUIRecordingApplicationImp&>(*application->GetImp());
  }

  VelUI::VelUIRecordingImpFactory factory;
  // Registered before the menu bar, which takes its half from it.
  struct Registration {
    explicit Registration(VelUI::VelUIRecordingImpFactory* factory) { VelUI::VelUIImpFactory::SetInstance(factory); }
  } registration{&factory};
  CountingMenuBar menuBar;
  std::unique_ptr<VelUI::VelUIApplication> application;
  Log log;
};

} // namespace VelUITest
