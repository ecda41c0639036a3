/*
 * Exercises a toolbar that keeps items by four-character identifier, hands row, style and size to
 * a platform half, stores them in preferences and reads them back, and asks the command chain to
 * update what is shown. The fixture adds three buttons and the three spacing items; which of them
 * appear, and in what order, is set by the visible set. Saved state sits under "Toolbars", then
 * the toolbar's identifier, then "Toolbar", with one "Index=n" group for each position in the row.
 * Toolbars with the same identifier therefore share it.
 */
#include "ControlsTestSupport.h"
#include "VelUI/Controls/VelUIToolbar.h"
#include "VelUI/Core/VelUIToolbarEvents.h"
#include "VelUI/Core/VelUIToolbarImp.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelSys/Preferences.h"

using namespace VelUI;
using namespace VelUIControlsTest;

namespace {

using IDs = VelUIToolbar::ItemIDs;

// A toolbar button for the tests.
class Item : public VelUIToolbarItem {
public:
  explicit Item(uint32_t id) : VelUIToolbarItem(FourCC("ticb"), id) {}
  // Copying as an Item keeps the concrete class, which a copy made by the base could not.
  std::unique_ptr<VelUIToolbarItem> Clone() const override { return std::make_unique<Item>(*this); }
};

class ToolbarTest : public ControlsTest {
protected:
  ToolbarTest()
  {
    // Set before the toolbar is made and removed after it is gone, so that whatever the toolbar
    // reads or writes goes through this handler.
    VelSys::Preferences::SetMemoryUserSettingsHandler();
    toolbar = std::make_unique<VelUIToolbar>(FourCC("edit"));
    for (const char* id : {"open", "save", "prnt"})
      toolbar->Add(std::make_unique<Item>(FourCC(id)));
    toolbar->Add(std::make_unique<VelUIToolbarArea>());
    toolbar->Add(std::make_unique<VelUIToolbarFlexibleArea>());
    toolbar->Add(std::make_unique<VelUIToolbarDivider>());
  }
  ~ToolbarTest() override
  {
    // Reset by hand, because a member would otherwise be destroyed after this body, when the
    // settings handler is already removed.
    toolbar.reset();
    VelSys::Preferences::RemoveUserSettingsHandler();
  }
  // Needs a toolbar that has a half; the one built without a half must not be read this way.
  VelUIRecordingToolbarImp& Half() const { return static_cast<VelUIRecordingToolbarImp&>(*toolbar->GetImp()); }
  std::shared_ptr<VelSys::PreferencesGroup> SavedToolbar() const
  {
    // Passing true looks the group up without making it, so it may be null. The restore tests pass
    // false to get a group they can fill.
    auto group = toolbar->GetPreferencesGroup(true);
    return group ? group->GetSubGroup("Toolbar") : nullptr;
  }

  std::unique_ptr<VelUIToolbar> toolbar;
};

} // namespace

TEST_F(ToolbarTest, ItemsKeepTheirKindsIdentifiersAndClonesCopyEveryMember)
{
  // The spacing items have fixed identifiers that differ from their types, so several areas in one
  // row share the identifier "area".
  VelUIToolbarArea area;
  VelUIToolbarFlexibleArea flexible;
  VelUIToolbarDivider divider;
  EXPECT_EQ(area.GetType(), FourCC("tare"));
  EXPECT_EQ(area.GetID(), FourCC("area"));
  EXPECT_EQ(flexible.GetType(), FourCC("tfar"));
  EXPECT_EQ(flexible.GetID(), FourCC("fare"));
  EXPECT_EQ(divider.GetType(), FourCC("tdiv"));
  EXPECT_EQ(divider.GetID(), FourCC("divi"));

  Item item(FourCC("open"));
  EXPECT_TRUE(item.IsRemovable());
  EXPECT_TRUE(item.IsEnabled());
  // Both flags start as true and are turned off here, so a clone that fell back to defaults would
  // be noticed.
  item.SetRemovable(false);
  item.SetLabel(u"Open");
  item.SetTooltip(u"Opens a file");
  item.SetEnabled(false);
  const std::unique_ptr<VelUIToolbarItem> clone = item.Clone();
  EXPECT_NE(dynamic_cast<Item*>(clone.get()), nullptr);
  EXPECT_EQ(clone->GetType(), FourCC("ticb"));
  EXPECT_EQ(clone->GetID(), FourCC("open"));
  EXPECT_FALSE(clone->IsRemovable());
  EXPECT_EQ(clone->GetLabel(), u"Open");
  EXPECT_EQ(clone->GetTooltip(), u"Opens a file");
  EXPECT_FALSE(clone->IsEnabled());
  EXPECT_EQ(divider.Clone()->GetID(), FourCC("divi"));
}

TEST_F(ToolbarTest, PassesEverythingToItsHalf)
{
  EXPECT_EQ(toolbar->GetID(), FourCC("edit"));
  EXPECT_EQ(GetToolbarImp(*toolbar), toolbar->GetImp());
  EXPECT_EQ(Half().GetID(), FourCC("edit"));
  // Three buttons plus the area, the flexible area and the divider.
  EXPECT_EQ(Half().items.size(), 6u);
  toolbar->SetStyle(VelUIToolbar::kStyleLabelOnly);
  toolbar->SetSize(VelUIToolbar::kSizeSmall);
  toolbar->SetCustomizable(true);
  // "nope" was not added to this toolbar, so it is dropped while the other two keep their order.
  toolbar->SetDefaultSet({FourCC("open"), FourCC("nope"), FourCC("save")});
  EXPECT_EQ(toolbar->GetStyle(), VelUIToolbar::kStyleLabelOnly);
  EXPECT_EQ(toolbar->GetSize(), VelUIToolbar::kSizeSmall);
  EXPECT_TRUE(Half().customizable);
  EXPECT_EQ(Half().defaultSet, (IDs{FourCC("open"), FourCC("save")}));
}

TEST_F(ToolbarTest, AVisibleSetShowsASpaceForEachAreaAndNoDivider)
{
  const uint32_t area = FourCC("area");
  // Seven identifiers go in and six come out: the divider is dropped, and the three areas stay
  // separate even where they are neighbours.
  toolbar->SetVisibleSet({FourCC("open"), area, FourCC("divi"), area, area, FourCC("fare"), FourCC("save")});
  EXPECT_EQ(Half().GetVisibleSet(), (IDs{FourCC("open"), area, area, area, FourCC("fare"), FourCC("save")}));
}

TEST_F(ToolbarTest, WithoutAHalfItDoesNothingAndAnswersIconOnlyAndNormal)
{
  // Must be switched off before the toolbar is built, since that is when it gets its half. The
  // fixture's own toolbar already has one.
  factory.toolbarHalves = false;
  VelUIToolbar bare(FourCC("bare"));
  EXPECT_EQ(bare.GetImp(), nullptr);
  bare.Add(std::make_unique<Item>(FourCC("open")));
  bare.SetStyle(VelUIToolbar::kStyleLabelOnly);
  bare.SetVisibleSet({FourCC("open")});
  // The style set above is not remembered: with no half to ask, the toolbar gives fixed answers.
  EXPECT_EQ(bare.GetStyle(), VelUIToolbar::kStyleIconOnly);
  EXPECT_EQ(bare.GetSize(), VelUIToolbar::kSizeNormal);
  // Saving still writes the two fixed answers, but there is no row to write, so no position group
  // appears.
  bare.SaveState();
  const auto toolbarGroup = bare.GetPreferencesGroup(true)->GetSubGroup("Toolbar");
  EXPECT_EQ(toolbarGroup->GetString("Style"), "IconOnly");
  EXPECT_EQ(toolbarGroup->GetString("Size"), "Normal");
  EXPECT_FALSE(toolbarGroup->HasSubGroup("Index=0"));
}

TEST_F(ToolbarTest, SavesTheRowStyleAndSizeUnderItsFourCharacters)
{
  EXPECT_EQ(toolbar->GetPreferencesGroup(true), nullptr); // nothing saved yet, and nothing made
  EXPECT_FALSE(GetVelUISettingsBaseGroup()->HasSubGroup("Toolbars"));

  toolbar->SetVisibleSet({FourCC("open"), FourCC("divi"), FourCC("area"), FourCC("save")});
  toolbar->SetStyle(VelUIToolbar::kStyleIconAndLabel);
  toolbar->SetSize(VelUIToolbar::kSizeSmall);
  // The dropped divider leaves no gap in the numbering: open is saved at 0, area at 1 and save at
  // 2.
  toolbar->SaveState();

  const auto saved = GetVelUISettingsBaseGroup()->GetSubGroup("Toolbars")->GetSubGroup("edit")->GetSubGroup("Toolbar");
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->GetString("Style"), "IconAndLabel");
  EXPECT_EQ(saved->GetString("Size"), "Small");
  const IDs expected{FourCC("open"), FourCC("area"), FourCC("save")}; // the divider is never reported
  // The identifier is stored as a signed integer and is cast back to unsigned before comparing.
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(static_cast<uint32_t>(saved->GetSubGroup("Index=" + std::to_string(i))->GetInteger("ID")), expected[i]);
  EXPECT_FALSE(saved->HasSubGroup("Index=3"));

  // A shorter row leaves no position of the longer one behind.
  toolbar->SetVisibleSet({FourCC("prnt")});
  toolbar->SetStyle(VelUIToolbar::kStyleIconOnly);
  toolbar->SaveState();
  // The first save wrote positions 0 to 2. If 1 and 2 were left behind, a later restore would
  // bring back items that are no longer in the row.
  EXPECT_EQ(SavedToolbar()->GetSubGroupNames(), std::vector<std::string>{"Index=0"});
  EXPECT_EQ(SavedToolbar()->GetString("Style"), "IconOnly");
}

TEST_F(ToolbarTest, RestoresWhatWasSavedAndTwoToolbarsOfOneIdentifierShareIt)
{
  toolbar->SetVisibleSet({FourCC("save"), FourCC("open")});
  toolbar->SetStyle(VelUIToolbar::kStyleLabelOnly);
  toolbar->SetSize(VelUIToolbar::kSizeSmall);
  toolbar->SaveState();

  // Has the same identifier as the fixture's toolbar and so reads the same group. Its items are
  // added before RestoreState, so that the restored identifiers have something to show.
  VelUIToolbar twin(FourCC("edit"));
  for (const char* id : {"open", "save"})
    twin.Add(std::make_unique<Item>(FourCC(id)));
  twin.RestoreState();
  EXPECT_EQ(static_cast<VelUIRecordingToolbarImp&>(*twin.GetImp()).GetVisibleSet(), (IDs{FourCC("save"), FourCC("open")}));
  EXPECT_EQ(twin.GetStyle(), VelUIToolbar::kStyleLabelOnly);
  EXPECT_EQ(twin.GetSize(), VelUIToolbar::kSizeSmall);
}

TEST_F(ToolbarTest, RestoringReadsUnknownTextsAsIconAndLabelAndNormal)
{
  struct Case {
    const char* style;
    const char* size;
    VelUIToolbar::Style expectedStyle;
    VelUIToolbar::Size expectedSize;
  };
  // Texts must match exactly: "small" is not "Small" and gives the normal size. A null leaves the
  // key out, which ends in the same fallback as an unknown text.
  const Case cases[] = {
      {"IconOnly", "Normal", VelUIToolbar::kStyleIconOnly, VelUIToolbar::kSizeNormal},
      {"LabelOnly", "Small", VelUIToolbar::kStyleLabelOnly, VelUIToolbar::kSizeSmall},
      {"IconAndLabel", "small", VelUIToolbar::kStyleIconAndLabel, VelUIToolbar::kSizeNormal},
      {"Huge", "Big", VelUIToolbar::kStyleIconAndLabel, VelUIToolbar::kSizeNormal},
      {nullptr, nullptr, VelUIToolbar::kStyleIconAndLabel, VelUIToolbar::kSizeNormal},
  };
  for (const Case& c : cases) {
    // Both starting values differ from the fallbacks, so a restore that left them alone would fail
    // the fallback cases.
    toolbar->SetStyle(VelUIToolbar::kStyleIconOnly);
    toolbar->SetSize(VelUIToolbar::kSizeSmall);
    auto saved = toolbar->GetPreferencesGroup(false);
    // The group is made afresh for each case; otherwise the last case, which writes no keys, would
    // still find "Huge" and "Big".
    saved->RemoveSubGroup("Toolbar");
    auto group = saved->AddSubGroup("Toolbar");
    if (c.style)
      group->SetString("Style", c.style);
    if (c.size)
      group->SetString("Size", c.size);
    toolbar->RestoreState();
    EXPECT_EQ(toolbar->GetStyle(), c.expectedStyle) << (c.style ? c.style : "(none)");
    EXPECT_EQ(toolbar->GetSize(), c.expectedSize) << (c.size ? c.size : "(none)");
  }
}

TEST_F(ToolbarTest, RestoringWithoutPositionZeroEmptiesTheRowAndWithoutAToolbarGroupDoesNothing)
{
  // This is the first call the half counts, so a count of 1 below means that restoring has not
  // touched the row.
  toolbar->SetVisibleSet({FourCC("open"), FourCC("save")});
  auto saved = toolbar->GetPreferencesGroup(false);
  toolbar->RestoreState(); // no "Toolbar" group yet
  EXPECT_EQ(Half().visibleSetCalls, 1);
  toolbar->RestoreState(nullptr);
  EXPECT_EQ(Half().visibleSetCalls, 1);

  auto group = saved->AddSubGroup("Toolbar");
  group->SetString("Style", "IconOnly");
  group->SetString("Size", "Normal");
  // A row is read from position 0 on. With "Index=0" missing, the item at 1 is not reached.
  group->AddSubGroup("Index=1")->SetInteger("ID", static_cast<int32_t>(FourCC("save")));
  toolbar->RestoreState();
  EXPECT_TRUE(Half().GetVisibleSet().empty());
  // The second call shows that the row was really set to empty and not just skipped.
  EXPECT_EQ(Half().visibleSetCalls, 2);
}

// Updates through the command chain -----------------------------------------------------------

namespace {

// Takes the update of one item: sets its label and state and marks the event handled.
class ToolbarWindow : public VelUIWindow {
public:
  ToolbarWindow() : VelUIWindow(0x102, FourCC("tbar"), nullptr) {}
  // Item updates end here whether taken or not; the handled mark is what tells the toolbar the
  // difference. Other events go on to the base class.
  void HandleEvent(VelUIEvent& event) override
  {
    if (event.GetType() == FourCC("utbi")) {
      auto& update = static_cast<VelUIToolbarItemUpdateEvent&>(event);
      VelUIToolbarItem& item = update.GetToolbarItem();
      // Noted before the check, so the list holds the items that were asked about and not just the
      // one taken.
      seen.push_back(item.GetID());
      if (item.GetID() == takes) {
        item.SetLabel(u"Save All");
        item.SetEnabled(false);
        event.Handled();
      }
      return;
    }
    VelUIWindow::HandleEvent(event);
  }
  uint32_t takes = FourCC("save");
  IDs seen;
};

} // namespace

TEST_F(ToolbarTest, AnUpdateAsksTheCommandChainAboutEveryShownItem)
{
  ToolbarWindow window;
  toolbar->SetVisibleSet({FourCC("open"), FourCC("area"), FourCC("save")});
  // The items are fetched from the half because an update changes them in place, and the checks
  // below read the result from the same objects.
  VelUIToolbarItem* open = Half().FindItem(FourCC("open"));
  VelUIToolbarItem* save = Half().FindItem(FourCC("save"));
  open->SetLabel(u"Open");

  toolbar->Update(window);
  // Spacing items are asked about too, in the order of the row.
  EXPECT_EQ(window.seen, (IDs{FourCC("open"), FourCC("area"), FourCC("save")}));
  ASSERT_EQ(Half().handledUpdates.size(), 1u);
  // One update gives one entry, which names just the items whose event was marked as handled.
  EXPECT_EQ(Half().handledUpdates[0], IDs{FourCC("save")});
  EXPECT_EQ(save->GetLabel(), u"Save All");
  EXPECT_FALSE(save->IsEnabled());
  // Not taken: the item keeps its state.
  EXPECT_EQ(open->GetLabel(), u"Open");
  EXPECT_TRUE(open->IsEnabled());
}
