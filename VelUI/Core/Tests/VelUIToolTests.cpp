#include "CoreTestSupport.h"
#include "VelUI/Core/VelUIKeyboardEvent.h"
#include "VelUI/Core/VelUIPaneTool.h"
#include "VelUI/Core/VelUITool.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Uni16String.h"

using namespace VelUI;
using namespace VelUITest;
using VelSys::FourCC;
using Rect = VelSys::TemplateRectangle<int>;

namespace {

// Logs each hook as "<hook> v,h" with the location it got.
class LoggingTool : public VelUITool {
public:
  LoggingTool(Log& log, std::string name = "tool") : log(log), name(std::move(name)) {}

  Log& log;
  std::string name;
  std::vector<VelUIPaneTool*> slaveChanges;

protected:
  void ActivatedSelf(bool active) override { log.push_back(name + (active ? ".on" : ".off")); }
  void DoClickSelf(const MouseClickParameters& p) override { Note("Click", p.location); }
  void DoHitSelf(const MouseHitParameters& p) override { Note("Hit", p.location); }
  void DoTrackSelf(const MouseTrackParameters& p) override { Note("Track", p.location); }
  void DoDragStartedSelf(const MouseDragParameters& p) override { Note("DragStarted", p.location, &p.dragOrigin); }
  void DoDragMovedSelf(const MouseDragParameters& p) override { Note("DragMoved", p.location, &p.dragOrigin); }
  void DoDragEndedSelf(const MouseDragParameters& p) override { Note("DragEnded", p.location, &p.dragOrigin); }
  void SetSlavePaneSelf(VelUIPaneTool* pane) override { slaveChanges.push_back(pane); }

private:
  void Note(const char* hook, const VelSys::TemplatePoint<double>& at, const VelSys::TemplatePoint<double>* origin = nullptr)
  {
    std::string line = std::string(hook) + " " + std::to_string(int(at.v)) + "," + std::to_string(int(at.h));
    if (origin)
      line += " from " + std::to_string(int(origin->v)) + "," + std::to_string(int(origin->h));
    log.push_back(line);
  }
};

// A tool pane that records how it is scrolled.
class ScrollingToolPane : public VelUIPaneTool {
public:
  using VelUIPaneTool::VelUIPaneTool;
  std::vector<std::pair<int, int>> scrolls;

protected:
  bool ScrollBySelf(int horizontal, int vertical) override
  {
    scrolls.emplace_back(horizontal, vertical);
    return true;
  }
};

// A tool pane at 10, 20 in a window whose root pane lies at 100, 200 on the screen.
class ToolTest : public ApplicationTest {
protected:
  ToolTest() : window(std::make_unique<TestWindow>("window", log))
  {
    auto rootPane = std::make_unique<TestPane>(Rect(100, 200, 400, 600));
    root = rootPane.get();
    window->SetWindowPane(std::move(rootPane));
    root->SetLocalBounds(Rect(100, 200, 400, 600));
    pane = new ScrollingToolPane(root);
    pane->SetLocalBounds(Rect(10, 20, 110, 220));
  }
  ~ToolTest() override { VelUITool::SetCurrentTool(nullptr); }

  static MouseButtonActionParameters Press(bool down, double v, double h)
  {
    MouseButtonActionParameters p;
    p.down = down;
    p.vertical = v;
    p.horizontal = h;
    p.clickCount = 1;
    return p;
  }
  static TrackMouseActionParameters Move(bool dragging, double v, double h)
  {
    TrackMouseActionParameters p;
    p.dragging = dragging;
    p.vertical = v;
    p.horizontal = h;
    return p;
  }

  std::unique_ptr<TestWindow> window;
  TestPane* root = nullptr;
  ScrollingToolPane* pane = nullptr;
};

} // namespace

TEST_F(ToolTest, MakingAToolCurrentDeactivatesTheFormerAndReactivatesTheSameOne)
{
  Log tools;
  LoggingTool first(tools, "first"), second(tools, "second");
  VelUITool::SetCurrentTool(&first);
  VelUITool::SetCurrentTool(&second);
  VelUITool::SetCurrentTool(&second);
  EXPECT_EQ(tools, (Log{"first.on", "first.off", "second.on", "second.off", "second.on"}));
  EXPECT_TRUE(second.IsActive());
  EXPECT_FALSE(first.IsActive());
  {
    LoggingTool passing(tools, "passing");
    VelUITool::SetCurrentTool(&passing);
  }
  EXPECT_EQ(VelUITool::GetCurrentTool(), nullptr);
}

TEST_F(ToolTest, TheToolPaneTurnsMouseEventsIntoClicksDragsAndHitsOfTheCurrentTool)
{
  Log tools;
  LoggingTool tool(tools);
  tool.SetCursorID(14);
  VelUITool::SetCurrentTool(&tool);
  pane->MouseEntered(false, 0);
  ASSERT_EQ(tool.GetSlavePane(), pane);
  EXPECT_EQ(pane->GetCursorID(), 14u);

  pane->SetContentSize(400, 400);
  pane->ScrollTo(0, 5); // content lies 5 higher than the pane: a press at 10 is content 15
  pane->DoMouseButtonAction(Press(true, 10, 30));
  pane->DoTrackMouseAction(Move(true, 20, 30));
  pane->DoTrackMouseAction(Move(true, 25, 40));
  EXPECT_TRUE(tool.IsBusy());
  pane->DoMouseButtonAction(Press(false, 25, 40));
  pane->DoTrackMouseAction(Move(false, 26, 41));
  pane->DoMouseButtonAction(Press(true, 1, 2));
  pane->DoMouseButtonAction(Press(false, 1, 2));
  EXPECT_EQ(tools, (Log{"tool.on", "Click 15,30", "DragStarted 20,30 from 15,30", "DragMoved 25,40 from 15,30",
                        "DragEnded 30,40 from 15,30", "Track 26,41", "Click 6,2", "Hit 6,2"}));
  EXPECT_FALSE(tool.IsDragging());
}

TEST_F(ToolTest, ABusyToolSwallowsMenuCommandsAndAnIdleOneLetsThemGoOn)
{
  Log tools;
  LoggingTool tool(tools);
  VelUIMenuItem item(FourCC("copy"));
  EXPECT_FALSE(pane->ExecuteMenuItem(item)); // no tool: the commander's own answer
  VelUITool::SetCurrentTool(&tool);
  pane->MouseEntered(false, 0);
  EXPECT_FALSE(pane->ExecuteMenuItem(item));
  pane->DoMouseButtonAction(Press(true, 10, 10));
  pane->DoTrackMouseAction(Move(true, 30, 10));
  EXPECT_TRUE(pane->ExecuteMenuItem(item));
  pane->DoMouseButtonAction(Press(false, 30, 10));
  EXPECT_FALSE(pane->ExecuteMenuItem(item));
}

TEST_F(ToolTest, ADragBelowTheBottomScrollsByTheDistanceUntilTheButtonIsReleased)
{
  Log tools;
  LoggingTool tool(tools);
  tool.SetAutoScrollable(true);
  VelUITool::SetCurrentTool(&tool);
  pane->MouseEntered(false, 0);
  pane->DoMouseButtonAction(Press(true, 50, 50));
  pane->DoTrackMouseAction(Move(true, 130, 50)); // the pane is 100 high: 30 below it
  EXPECT_TRUE(tool.IsAutoScrolling());
  tool.ExecuteAutoScroll();
  tool.ExecuteAutoScroll();
  EXPECT_EQ(pane->scrolls, (std::vector<std::pair<int, int>>{{0, 30}, {0, 30}}));
  pane->DoTrackMouseAction(Move(true, 50, -5)); // inside vertically, 5 left of it
  tool.ExecuteAutoScroll();
  EXPECT_EQ(pane->scrolls.back(), std::make_pair(-5, 0));
  pane->DoTrackMouseAction(Move(true, 50, 50));
  tool.ExecuteAutoScroll();
  EXPECT_EQ(pane->scrolls.size(), 3u);
  pane->DoMouseButtonAction(Press(false, 50, 50));
  EXPECT_FALSE(tool.IsAutoScrolling());
}

TEST_F(ToolTest, ClosingTheWindowOrDestroyingThePaneDetachesTheTool)
{
  Log tools;
  LoggingTool tool(tools);
  VelUITool::SetCurrentTool(&tool);
  pane->MouseEntered(false, 0);
  ASSERT_EQ(tool.GetSlavePane(), pane);
  window.reset();
  EXPECT_EQ(tool.GetSlavePane(), nullptr);
  EXPECT_EQ(tool.slaveChanges, (std::vector<VelUIPaneTool*>{pane, nullptr}));
  // Without a pane the tool ignores events.
  tool.DoMouseButton(Press(true, 1, 1));
  EXPECT_EQ(tools, (Log{"tool.on"}));
  tools.clear();

  // A pane that goes during a drag leaves the tool idle.
  auto* loose = new VelUIPaneTool(nullptr);
  loose->MouseEntered(false, 0);
  loose->DoMouseButtonAction(ToolTest::Press(true, 1, 1));
  loose->DoTrackMouseAction(ToolTest::Move(true, 9, 9));
  ASSERT_TRUE(tool.IsBusy());
  delete loose;
  EXPECT_FALSE(tool.IsBusy());

  loose = new VelUIPaneTool(nullptr);
  loose->MouseEntered(false, 0);
  EXPECT_EQ(tool.GetSlavePane(), loose);
  delete loose;
  EXPECT_EQ(tool.GetSlavePane(), nullptr);
}

TEST_F(ToolTest, TheTooltipEndsWithTheCommandKeyAndItsModifiersInOrder)
{
  Log tools;
  struct Case {
    const char* tooltip;
    Uni16Char key;
    unsigned int modifiers;
    const char* expected;
  };
  const Case cases[] = {{"Zoom", u'z', 0x200 | 0x100, "Zoom (Shift+Ctrl+Z)"},
                        {"Hand", u'h', 0x100 | 0x800 | 0x1000, "Hand (Meta+Alt+Ctrl+H)"},
                        {"Zoom", 0, 0, "Zoom"},
                        {"", u'z', 0x100, ""}};
  for (const Case& c : cases) {
    LoggingTool tool(tools);
    tool.SetTooltip(VelSys::Uni16StringFromUTF8(c.tooltip));
    tool.SetCommandKey(c.key, c.modifiers);
    EXPECT_EQ(tool.HasTooltip(), c.tooltip[0] != 0);
    EXPECT_EQ(tool.GetTooltip(), VelSys::Uni16StringFromUTF8(c.expected)) << c.expected;
  }
}

TEST_F(ToolTest, ACommandKeyMatchesOnlyWithExactlyItsModifiers)
{
  Log tools;
  LoggingTool tool(tools);
  tool.SetCommandKey(u'Z', 0x200);
  unsigned short key = 0;
  unsigned int modifiers = 0;
  EXPECT_TRUE(tool.GetCommandKey(key, modifiers));
  EXPECT_EQ(modifiers, 0x200u);
  struct Case {
    Uni16Char typed;
    unsigned int modifiers;
    bool matches;
  };
  const Case cases[] = {{u'Z', 0x200, true}, {u'z', 0x200, true}, {u'z', 0x200 | 0x100, false}, {u'z', 0, false},
                        {u'x', 0x200, false}};
  for (const Case& c : cases) {
    VelUIKeyboardEvent event(FourCC("keyd"), 6, c.modifiers, c.typed, Uni16String(1, c.typed));
    EXPECT_EQ(tool.IsCommandKey(event), c.matches) << char(c.typed) << " " << c.modifiers;
  }
  LoggingTool none(tools);
  EXPECT_FALSE(none.GetCommandKey(key, modifiers));
  EXPECT_FALSE(none.IsCommandKey(VelUIKeyboardEvent(FourCC("keyd"), 6, 0, 0, Uni16String())));
}
