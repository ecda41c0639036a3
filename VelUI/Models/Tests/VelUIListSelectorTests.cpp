/*
 * Checks how clicks, keys and menu commands in a list become changes of the selection. A selector
 * receives the model rows in display order and a position in that vector, whereas the selection
 * stores model rows, so position 2 stands for row 14 in the fixture. The platform selector selects
 * several rows and passes events to a replaceable implementation; the single selector keeps to one
 * row. Return values matter as much as the selection, because false leaves an event to others.
 */
#include "ModelMessageLog.h"
#include "VelUI/Core/VelUIKeyboardEvent.h"
#include "VelUI/Core/VelUIMenuItem.h"
#include "VelUI/Models/VelUIListSelection.h"
#include "VelUI/Models/VelUIPlatformListSelector.h"
#include "VelUI/Models/VelUISingleListSelector.h"
#include "VelUI/Models/VelUIStandardListSelectorImp.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <vector>

using namespace VelUI;
using namespace VelUITest;

namespace {

// Separate bits, so they can be combined with |.
constexpr unsigned int kCommand = 0x100;
constexpr unsigned int kShift = 0x200;
constexpr unsigned int kOption = 0x800;

VelUIPane::ClickActionParameters Click(unsigned int modifiers = 0)
{
  return VelUIPane::ClickActionParameters(VelSys::TemplatePoint<double>(), modifiers, 1);
}

VelUIKeyboardEvent Key(unsigned int modifiers = 0)
{
  return VelUIKeyboardEvent(VelSys::FourCC("keyd"), 125, modifiers, 0, Uni16String());
}

std::vector<int> Selected(const VelUIListSelection& selection)
{
  return std::vector<int>(selection.Begin(), selection.End());
}

// Shown rows: model rows 10, 11, 12, 13, 14 in display order 12, 10, 14, 11, 13.
class ListSelectorTest : public ::testing::Test {
protected:
  void SetUp() override { listener.Listen(selection); }

  // Anchor and lead are set after the rows, because selecting a row moves both. The log is cleared
  // last, so it holds what the selector causes.
  void Start(const std::vector<int>& selected, int anchor, int lead)
  {
    selection.Clear();
    for (int row : selected)
      selection.SetSelected(row, true);
    selection.SetAnchorIndex(anchor);
    selection.SetLeadIndex(lead);
    log.clear();
  }

  // Deliberately not in ascending order, so that mixing up a position with a model row, or display
  // order with numeric order, gives a wrong result.
  const std::vector<int> rows{12, 10, 14, 11, 13};
  Log log;
  MessageLog listener{log};
  VelUIListSelection selection;
};

TEST_F(ListSelectorTest, PlatformClicksFollowTheDesktopRules)
{
  struct Case {
    const char* what;
    std::vector<int> selected;
    int anchor, lead;
    int position;
    unsigned int modifiers;
    std::vector<int> selectedAfter;
    int anchorAfter, leadAfter;
    bool notified;
  };
  // Shift ranges follow the display order: from anchor 10 at position 1 to position 3 lie rows 10,
  // 14 and 11, although 14 is not numerically between them. Row 30 is not shown, so as an anchor
  // it offers no start for a range and the click acts like a plain one. A command click makes its
  // row the lead even when it deselects it, which is why the last case ends with lead 13 outside
  // the selection.
  const Case cases[] = {
      {"beside the rows", {10, 14}, 10, 14, -1, 0, {}, -1, -1, true},
      {"plain on an unselected row", {10, 14}, 10, 14, 4, 0, {13}, 13, 13, true},
      {"plain on a selected row keeps the selection", {10, 14}, 10, 14, 2, 0, {10, 14}, 10, 14, false},
      {"shift selects forward from the anchor", {10}, 10, 10, 3, kShift, {10, 11, 14}, 10, 11, true},
      {"shift selects backward from the anchor", {11}, 11, 11, 0, kShift, {10, 11, 12, 14}, 11, 12, true},
      {"shift with a hidden anchor selects only the row", {10, 30}, 30, 30, 2, kShift, {14}, 14, 14, true},
      {"shift wins over command", {10}, 10, 10, 2, kShift | kCommand, {10, 14}, 10, 14, true},
      {"command adds and keeps the anchor", {10}, 10, 10, 4, kCommand, {10, 13}, 10, 13, true},
      {"command removes and keeps the anchor", {10, 13}, 10, 13, 4, kCommand, {10}, 10, 13, true},
  };
  VelUIPlatformListSelector selector(&selection);
  for (const Case& c : cases) {
    // One selector serves all cases, so each case starts from an empty selection without anchor or
    // lead.
    Start({}, -1, -1);
    for (int row : c.selected)
      selection.SetSelected(row, true);
    selection.SetAnchorIndex(c.anchor);
    selection.SetLeadIndex(c.lead);
    log.clear();
    EXPECT_TRUE(selector.OnMouseDown(rows, c.position, Click(c.modifiers))) << c.what;
    EXPECT_EQ(Selected(selection), c.selectedAfter) << c.what;
    EXPECT_EQ(selection.GetAnchorIndex(), c.anchorAfter) << c.what;
    EXPECT_EQ(selection.GetLeadIndex(), c.leadAfter) << c.what;
    EXPECT_EQ(log, c.notified ? Log{"lslc"} : Log{}) << c.what;
  }
}

TEST_F(ListSelectorTest, PlatformKeysExtendWithExactlyShiftAndSelectOnlyWithoutModifiers)
{
  VelUIPlatformListSelector selector(&selection);
  Start({10}, 10, 10);
  // OnKeyDown takes the event by non-const reference, so it needs a named variable.
  auto shift = Key(kShift);
  EXPECT_TRUE(selector.OnKeyDown(rows, 2, shift));
  EXPECT_EQ(Selected(selection), (std::vector<int>{10, 14}));
  EXPECT_EQ(selection.GetAnchorIndex(), 10);
  EXPECT_EQ(selection.GetLeadIndex(), 14);
  EXPECT_EQ(log, (Log{"lslc"}));

  // Position 3 is row 11. Without modifiers it replaces the range and moves the anchor too, where
  // Shift had kept the anchor at 10.
  auto plain = Key();
  EXPECT_TRUE(selector.OnKeyDown(rows, 3, plain));
  EXPECT_EQ(Selected(selection), (std::vector<int>{11}));
  EXPECT_EQ(selection.GetAnchorIndex(), 11);
  EXPECT_EQ(selection.GetLeadIndex(), 11);

  log.clear();
  // Keys are stricter than clicks: Shift with Command extends on a click but is left unhandled
  // here.
  for (unsigned int modifiers : {kCommand, kShift | kCommand, kOption}) {
    auto other = Key(modifiers);
    EXPECT_FALSE(selector.OnKeyDown(rows, 1, other)) << modifiers;
  }
  // A key without a target row is not handled and keeps the selection, whereas a plain click
  // beside the rows clears it.
  auto nowhere = Key();
  EXPECT_FALSE(selector.OnKeyDown(rows, -1, nowhere));
  EXPECT_EQ(Selected(selection), (std::vector<int>{11}));
  EXPECT_TRUE(log.empty());
}

TEST_F(ListSelectorTest, PlatformSelectAllIsDisabledWhenAsManyRowsAreSelectedAsShown)
{
  VelUIPlatformListSelector selector(&selection);
  VelUIMenuItem selectAll(kSelectAllCommand);
  struct Case {
    std::vector<int> shown;
    std::vector<int> selected;
    bool enabled;
  };
  // With 2 rows shown and 3 selected the command is disabled, and an empty list counts as fully
  // selected. The update returns true in all cases, as it means that the command is known, not
  // that it is enabled.
  const Case cases[] = {
      {rows, {10, 11, 12, 13, 14}, false},
      {{10, 11}, {10, 11, 12}, false}, // hidden rows selected too
      {rows, {10, 11}, true},
      {{}, {}, false},
  };
  // The same menu item is used throughout, so the third case also shows that a disabled item is
  // enabled again.
  for (const Case& c : cases) {
    Start(c.selected, -1, -1);
    EXPECT_TRUE(selector.OnUpdateMenuItem(c.shown, selectAll));
    EXPECT_EQ(selectAll.IsEnabled(), c.enabled) << c.shown.size();
  }
}

TEST_F(ListSelectorTest, PlatformDeselectAllIsEnabledOnlyWithASelection)
{
  VelUIPlatformListSelector selector(&selection);
  VelUIMenuItem deselectAll(kDeselectAllCommand);
  Start({}, -1, -1);
  EXPECT_TRUE(selector.OnUpdateMenuItem(rows, deselectAll));
  EXPECT_FALSE(deselectAll.IsEnabled());
  Start({12}, 12, 12);
  EXPECT_TRUE(selector.OnUpdateMenuItem(rows, deselectAll));
  EXPECT_TRUE(deselectAll.IsEnabled());
}

TEST_F(ListSelectorTest, PlatformSelectAllAndDeselectAllKeepLeadAndAnchorAndNotifyOnce)
{
  VelUIPlatformListSelector selector(&selection);
  Start({11}, 11, 11);
  // Four rows are added but one message is sent, and anchor and lead stay at 11. Repeating the
  // command changes nothing and is silent, though still reported as handled.
  EXPECT_TRUE(selector.OnExecuteMenuItem(rows, VelUIMenuItem(kSelectAllCommand)));
  EXPECT_EQ(Selected(selection), (std::vector<int>{10, 11, 12, 13, 14}));
  EXPECT_EQ(selection.GetAnchorIndex(), 11);
  EXPECT_EQ(selection.GetLeadIndex(), 11);
  EXPECT_EQ(log, (Log{"lslc"}));

  log.clear();
  EXPECT_TRUE(selector.OnExecuteMenuItem(rows, VelUIMenuItem(kSelectAllCommand)));
  EXPECT_TRUE(log.empty());

  // Unlike Clear on the selection, which resets anchor and lead to -1, this empties the set and
  // keeps both.
  EXPECT_TRUE(selector.OnExecuteMenuItem(rows, VelUIMenuItem(kDeselectAllCommand)));
  EXPECT_TRUE(selection.IsEmpty());
  EXPECT_EQ(selection.GetAnchorIndex(), 11);
  EXPECT_EQ(selection.GetLeadIndex(), 11);
  EXPECT_EQ(log, (Log{"lslc"}));
}

TEST_F(ListSelectorTest, PlatformLeavesOtherCommandsAlone)
{
  VelUIPlatformListSelector selector(&selection);
  VelUIMenuItem copy(VelSys::FourCC("copy"));
  // Disabled beforehand, so that a selector that touched the state of a foreign command would be
  // noticed.
  copy.SetEnabled(false);
  EXPECT_FALSE(selector.OnUpdateMenuItem(rows, copy));
  EXPECT_FALSE(copy.IsEnabled());
  EXPECT_FALSE(selector.OnExecuteMenuItem(rows, copy));
  EXPECT_TRUE(log.empty());
}

TEST_F(ListSelectorTest, SelectorsWithoutSelectionHandleNothing)
{
  VelUIPlatformListSelector platform(nullptr);
  VelUISingleListSelector single(nullptr);
  VelUIMenuItem selectAll(kSelectAllCommand);
  auto key = Key();
  // The casts give both pointers the common base type that the braced list needs.
  for (VelUIListSelector* selector : {static_cast<VelUIListSelector*>(&platform), static_cast<VelUIListSelector*>(&single)}) {
    EXPECT_FALSE(selector->OnMouseDown(rows, 0, Click()));
    EXPECT_FALSE(selector->OnKeyDown(rows, 0, key));
    EXPECT_FALSE(selector->OnUpdateMenuItem(rows, selectAll));
    EXPECT_FALSE(selector->OnExecuteMenuItem(rows, selectAll));
  }
}

TEST_F(ListSelectorTest, PlatformSelectorUsesTheInstalledPlatformHalf)
{
  // Answers true for positions 7 and 8, which lie outside the five shown rows, so a true result
  // can come from this replacement alone.
  struct RecordingImp : VelUIPlatformListSelectorImp {
    explicit RecordingImp(VelUIListSelection* selection) : selection(selection) {}
    bool OnMouseDown(const std::vector<int>&, int row, const VelUIPane::ClickActionParameters&) override
    {
      return row == 7;
    }
    bool OnKeyDown(const std::vector<int>&, int row, VelUIKeyboardEvent&) override { return row == 8; }
    VelUIListSelection* selection;
  };
  // Static, so that the lambda can set it without a capture.
  static VelUIListSelection* madeFor = nullptr;
  VelUIPlatformListSelector::SetImpMaker([](VelUIListSelection* s) -> std::unique_ptr<VelUIPlatformListSelectorImp> {
    madeFor = s;
    return std::make_unique<RecordingImp>(s);
  });
  {
    // The maker runs while the selector is constructed and receives the selector's own selection.
    VelUIPlatformListSelector selector(&selection);
    auto key = Key();
    EXPECT_EQ(madeFor, &selection);
    EXPECT_TRUE(selector.OnMouseDown(rows, 7, Click()));
    EXPECT_FALSE(selector.OnMouseDown(rows, 0, Click()));
    EXPECT_TRUE(selector.OnKeyDown(rows, 8, key));
  }
  // The maker is shared by all selectors, so it must be reset or later tests would get the
  // replacement. Null brings back the standard behaviour, shown by position 0 selecting row 12.
  VelUIPlatformListSelector::SetImpMaker(nullptr);
  VelUIPlatformListSelector standard(&selection);
  EXPECT_TRUE(standard.OnMouseDown(rows, 0, Click()));
  EXPECT_EQ(Selected(selection), (std::vector<int>{12}));
}

TEST_F(ListSelectorTest, SingleSelectorSelectsJustTheRowWhateverTheModifiers)
{
  VelUISingleListSelector selector(&selection);
  Start({10, 11}, 10, 11);
  // Position 2 is row 14. Two rows go and one comes, yet a single message is sent.
  EXPECT_TRUE(selector.OnMouseDown(rows, 2, Click(kShift | kCommand)));
  EXPECT_EQ(Selected(selection), (std::vector<int>{14}));
  EXPECT_EQ(selection.GetAnchorIndex(), 14);
  EXPECT_EQ(selection.GetLeadIndex(), 14);
  EXPECT_EQ(log, (Log{"lslc"}));

  log.clear();
  EXPECT_TRUE(selector.OnMouseDown(rows, 2, Click()));
  EXPECT_TRUE(log.empty()); // already the only selected row

  // Handled, but the selection stays, while the platform selector would clear it for a click
  // beside the rows.
  EXPECT_TRUE(selector.OnMouseDown(rows, -1, Click()));
  EXPECT_EQ(Selected(selection), (std::vector<int>{14}));

  auto plain = Key();
  EXPECT_TRUE(selector.OnKeyDown(rows, 0, plain));
  EXPECT_EQ(Selected(selection), (std::vector<int>{12}));
  // Reported as handled even without a target row, where the platform selector returns false.
  auto nowhere = Key();
  EXPECT_TRUE(selector.OnKeyDown(rows, -1, nowhere));
  EXPECT_EQ(Selected(selection), (std::vector<int>{12}));
}

TEST_F(ListSelectorTest, SingleSelectorLeavesModifiedKeysAndCommandsToTheView)
{
  VelUISingleListSelector selector(&selection);
  Start({10}, 10, 10);
  // Position 1 is row 10, already selected, so the result of false is what tells that the key was
  // refused.
  auto shift = Key(kShift);
  EXPECT_FALSE(selector.OnKeyDown(rows, 1, shift));
  VelUIMenuItem selectAll(kSelectAllCommand);
  EXPECT_FALSE(selector.OnUpdateMenuItem(rows, selectAll));
  EXPECT_FALSE(selector.OnExecuteMenuItem(rows, selectAll));
  EXPECT_EQ(Selected(selection), (std::vector<int>{10}));
  EXPECT_TRUE(log.empty());
}

TEST_F(ListSelectorTest, RowOutsideTheShownRowsThrowsWithoutLeavingTheSelectionSuspended)
{
  // The standard implementation is used directly here, so its own exception is tested without the
  // platform selector around it.
  VelUISingleListSelector single(&selection);
  VelUIStandardListSelectorImp platform(&selection);
  Start({10}, 10, 10);
  // Positions run from 0 to 4, so 5 is the first one outside.
  EXPECT_THROW(single.OnMouseDown(rows, 5, Click()), std::out_of_range);
  EXPECT_THROW(platform.OnMouseDown(rows, 9, Click()), std::out_of_range);
  EXPECT_EQ(Selected(selection), (std::vector<int>{10}));
  // Announced at once, which shows that neither exception left a suspension open; otherwise this
  // change would stay silent.
  selection.SetSelected(11, true);
  EXPECT_EQ(log, (Log{"lslc"}));
}

} // namespace
