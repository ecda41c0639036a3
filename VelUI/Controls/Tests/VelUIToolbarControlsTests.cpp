/*
 * Exercises toolbar controls as plain holders of state, and the functions that carry their
 * commands and events into the command chain. The handler is hooked in below the application,
 * records what reaches it and marks the events it knows as handled; the routing functions then
 * answer true. Tests of copying, ranges and set states work on the controls alone and do not look
 * at the handler.
 */
#include "ControlsTestSupport.h"
#include "VelUI/Controls/VelUIToolbarControls.h"
#include "VelUI/Core/VelUIMenu.h"
#include "VelUI/Core/VelUIMenuItem.h"
#include "VelUI/Core/VelUIToolbarEvents.h"

using namespace VelUI;
using namespace VelUIControlsTest;

namespace {

using Segmented = VelUIToolbarSegmentedButton;

// The command chain's side: executes every command it is offered and takes toolbar events.
class Handler : public VelUICommander {
public:
  // The type code decides which event class to cast to, so code and class must stay paired. Events
  // of other types are left unhandled.
  void HandleEvent(VelUIEvent& event) override
  {
    if (event.GetType() == FourCC("tbch")) {
      auto& changed = static_cast<VelUIToolbarItemChangedEvent&>(event);
      changes.push_back(changed.GetToolbarItem().GetID());
      event.Handled();
    } else if (event.GetType() == FourCC("utbm")) {
      auto& update = static_cast<VelUIToolbarItemMenuUpdateEvent&>(event);
      menuParts.push_back(update.GetPartID());
      // The added item shows the test that the menu it passed in is the one that arrived here.
      update.GetMenu().AppendMenuItem(new VelUIMenuItem(FourCC("recn")));
      event.Handled();
    }
  }
  std::vector<uint32_t> executed;
  std::vector<uint32_t> changes;
  std::vector<int> menuParts;

protected:
  // A disabled item is refused and not recorded, so an answer of true means the command was really
  // taken.
  bool ExecuteMenuItemSelf(VelUIMenuItem& item) override
  {
    if (!item.IsEnabled())
      return false;
    executed.push_back(item.GetCommandID());
    return true;
  }
};

class ToolbarControlsTest : public ControlsTest {
protected:
  ToolbarControlsTest() { application->SetSubCommander(&handler); }
  // The handler is a member here and is destroyed before the base fixture's application, which
  // must not keep pointing to it.
  ~ToolbarControlsTest() override { application->SetSubCommander(nullptr); }
  Handler handler;
};

} // namespace

TEST_F(ToolbarControlsTest, ItemsHaveTheirKindsAndClonesAreIndependentCopies)
{
  VelUIToolbarEditEntry edit(FourCC("name"));
  VelUIToolbarIconButton icon(FourCC("open"));
  VelUIToolbarSearchField search(FourCC("find"));
  Segmented segmented(FourCC("view"), 2);
  EXPECT_EQ(edit.GetType(), FourCC("edit"));
  EXPECT_EQ(icon.GetType(), FourCC("ticb"));
  EXPECT_EQ(search.GetType(), FourCC("srch"));
  EXPECT_EQ(segmented.GetType(), FourCC("segb"));
  EXPECT_EQ(icon.GetBehavior(), VelUIToolbarIconButton::kBehaviorButton);

  segmented.SetLabel(1, u"List");
  segmented.SetCommandID(1, FourCC("list"));
  segmented.Set(1, true);
  std::unique_ptr<VelUIToolbarItem> clone = segmented.Clone();
  auto& copy = static_cast<Segmented&>(*clone);
  EXPECT_EQ(copy.GetID(), FourCC("view"));
  EXPECT_EQ(copy.GetLabel(1), u"List");
  EXPECT_TRUE(copy.IsSet(1));
  // Changes to the copy must not show in the source, which proves that the segments are copied and
  // not shared.
  copy.Set(1, false);
  copy.SetLabel(1, u"Icons");
  EXPECT_TRUE(segmented.IsSet(1));
  EXPECT_EQ(segmented.GetLabel(1), u"List");

  search.SetText(u"abc");
  search.SetDescriptiveText(u"Search");
  auto searchClone = search.Clone();
  EXPECT_EQ(static_cast<VelUIToolbarSearchField&>(*searchClone).GetDescriptiveText(), u"Search");
}

TEST_F(ToolbarControlsTest, SegmentsOutOfRangeAreIgnoredAndAnswerDefaults)
{
  // With no segments even index 0 is out of range, so setters do nothing and getters give
  // defaults.
  Segmented none(FourCC("none"), 0);
  EXPECT_EQ(none.GetNumberOfSegments(), 0);
  none.SetLabel(0, u"x");
  none.Set(0, true);
  EXPECT_EQ(none.GetLabel(0), u"");
  EXPECT_FALSE(none.IsSet(0));

  Segmented three(FourCC("thre"), 3);
  // The two indexes just outside the valid range of 0 to 2.
  for (int index : {-1, 3}) {
    EXPECT_EQ(three.GetImageName(index), "");
    EXPECT_EQ(three.GetBehavior(index), Segmented::kSelectOne);
    EXPECT_EQ(three.GetCommandID(index), 0u);
    // An index out of range answers disabled, although a real segment starts out enabled, as the
    // last check shows.
    EXPECT_FALSE(three.IsEnabled(index));
  }
  EXPECT_TRUE(three.IsEnabled(2));
}

TEST_F(ToolbarControlsTest, SelectOneSegmentsClearEachOtherAndLeaveOthers)
{
  Segmented segmented(FourCC("view"), 4);
  // Segments 0 and 2 keep the default kSelectOne. Setting 0, 1, 2 in turn therefore leaves 1 and 2
  // set: 2 clears 0, while 1 takes no part in the exclusion.
  segmented.SetBehavior(1, Segmented::kSelectAny);
  segmented.SetBehavior(3, Segmented::kSelectOneMenu);
  segmented.Set(0, true);
  segmented.Set(1, true);
  segmented.Set(2, true);
  EXPECT_FALSE(segmented.IsSet(0));
  EXPECT_TRUE(segmented.IsSet(1));
  EXPECT_TRUE(segmented.IsSet(2));
  segmented.Set(3, true); // behaviour 5 clears behaviour 2
  EXPECT_FALSE(segmented.IsSet(2));
  EXPECT_TRUE(segmented.IsSet(3));
  segmented.Set(0, true); // and the other way round
  EXPECT_FALSE(segmented.IsSet(3));
  // Clearing a segment has no effect on the others.
  segmented.Set(0, false);
  EXPECT_TRUE(segmented.IsSet(1));
}

TEST_F(ToolbarControlsTest, AnIconButtonIsPressedOnlyWithAPressedState)
{
  VelUIToolbarIconButton icon(FourCC("lock"));
  // Without a pressed state this has no visible effect, so the call is repeated once the state is
  // turned on.
  icon.Set(true);
  EXPECT_FALSE(icon.IsSet());
  icon.SetHasPressedState(true);
  icon.Set(true);
  EXPECT_TRUE(icon.IsSet());
  // Taking the pressed state away also makes a pressed button read as not set.
  icon.SetHasPressedState(false);
  EXPECT_FALSE(icon.IsSet());
}

TEST_F(ToolbarControlsTest, ClicksEditsAndMenusGoThroughTheCommandChain)
{
  Segmented segmented(FourCC("view"), 3);
  segmented.SetCommandID(0, FourCC("icon"));
  segmented.SetCommandID(1, FourCC("list"));
  segmented.SetAlternateCommandID(1, FourCC("lis2"));
  struct Case {
    int segment;
    unsigned int modifiers;
    uint32_t command;
  };
  // Modifier 0x800 picks the alternate command where there is one. Segment 2 has no command and
  // segment 7 does not exist, so both give 0, which is not executed.
  const Case cases[] = {
      {0, 0, FourCC("icon")},
      {0, 0x800, FourCC("icon")}, // no alternate: its own command
      {1, 0, FourCC("list")},
      {1, 0x800, FourCC("lis2")},
      {2, 0, 0},
      {7, 0, 0},
  };
  for (const Case& c : cases) {
    // Emptied for each case, because the check below expects exactly the one command of this
    // round, or none.
    handler.executed.clear();
    const uint32_t command = segmented.GetClickCommandID(c.segment, c.modifiers);
    EXPECT_EQ(command, c.command);
    EXPECT_EQ(ExecuteToolbarCommand(command), c.command != 0);
    EXPECT_EQ(handler.executed, c.command ? std::vector<uint32_t>{c.command} : std::vector<uint32_t>{});
  }

  VelUIToolbarSearchField search(FourCC("find"));
  // True because the handler marked the event as handled.
  EXPECT_TRUE(RouteToolbarItemChanged(search));
  EXPECT_EQ(handler.changes, std::vector<uint32_t>{FourCC("find")});

  VelUIMenu menu;
  // The 2 is passed through as the part ID, which tells the handler which segment's menu is being
  // filled.
  EXPECT_TRUE(RouteToolbarItemMenuUpdate(menu, segmented, 2));
  EXPECT_EQ(handler.menuParts, std::vector<int>{2});
  EXPECT_EQ(menu.GetNrMenuItems(), 1u);
}
