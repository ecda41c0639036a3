/*
 * Drives a tabs pane whose platform half is a recorder and checks both directions of the link.
 * Calls on the pane go down to the half, where titles, tab views and selections are read back,
 * while UserSelects reports a tab upwards as a native control would. What the pane broadcasts
 * lands in a message log, where the order of the codes counts. Rectangles are written top, left,
 * bottom, right, so bounds of (0, 0, 300, 400) are 300 high and 400 wide.
 */
#include "ControlsTestSupport.h"
#include "VelUI/Controls/VelUIPaneTabs.h"
#include "VelUI/Testing/VelUIRecordingContainerImps.h"
#include "VelSys/Preferences.h"

using namespace VelUI;
using namespace VelUIControlsTest;

namespace {

// A tabs pane 300 by 400 in the root whose half has insets of 30 at the top and 10 elsewhere,
// and answers the page area (30, 10, 110, 210) for each tab.
class TabsTest : public ControlsTest {
protected:
  // The insets are set before the bounds, so the first layout already sees them. The log is
  // attached last and so holds nothing from the setup.
  TabsTest()
  {
    tabs = new VelUIPaneTabs(root.get(), 0);
    Half().insets = Rect(30, 10, 10, 10);
    tabs->SetLocalBounds(Rect(0, 0, 300, 400));
    tabs->AddListener(&log);
  }

  VelUIRecordingTabsImp& Half() const { return dynamic_cast<VelUIRecordingTabsImp&>(*tabs->GetImp()); }
  std::vector<unsigned long> Codes() const
  {
    std::vector<unsigned long> codes;
    for (const MessageLog::Message& message : log.messages)
      codes.push_back(message.code);
    return codes;
  }
  void AddTabs(int count)
  {
    for (int i = 0; i < count; ++i)
      pages.push_back(tabs->AppendTabPane(Uni16String(1, static_cast<Uni16Char>('A' + i))));
  }

  VelUIPaneTabs* tabs = nullptr;
  MessageLog log;
  // Kept in order of creation and not adjusted when tabs come or go, so pages[1] is still the
  // second page made after its tab index has changed.
  std::vector<VelUIPaneContaining*> pages;
};

} // namespace

TEST_F(TabsTest, TheFirstPageIsShownAndLaterOnesWaitHidden)
{
  EXPECT_EQ(tabs->GetClassID(), FourCC("ctab"));
  ASSERT_EQ(Half().creates.size(), 1u);
  EXPECT_EQ(Half().creates[0].parent, root.get());
  AddTabs(2);
  EXPECT_EQ(tabs->GetNumberOfTabs(), 2);
  EXPECT_EQ(tabs->GetActiveTab(), 0);
  EXPECT_TRUE(pages[0]->IsVisible());
  EXPECT_FALSE(pages[1]->IsVisible());
  EXPECT_EQ(pages[1]->GetParent(), tabs);
  // A waiting page takes the area the half answers as it is; sizes computed from the insets come
  // with a switch or a resize.
  EXPECT_EQ(pages[1]->GetLocalBounds(), Half().pageArea);
  EXPECT_EQ(Half().titles, (std::vector<Uni16String>{u"A", u"B"}));
  ASSERT_EQ(Half().tabViews.size(), 2u);
  EXPECT_EQ(Half().tabViews[1], std::make_pair(1, static_cast<VelUIPane*>(pages[1])));
  // With two tabs, index 3 would leave a gap and -1 is negative; both give null, as does a null
  // page at a valid index.
  EXPECT_EQ(tabs->InsertTabPane(3, u"X"), nullptr);
  EXPECT_EQ(tabs->InsertTabPane(-1, u"X"), nullptr);
  EXPECT_EQ(tabs->InsertTabPane(0, u"X", nullptr), nullptr);
  EXPECT_EQ(tabs->GetTabPane(2), nullptr);
  EXPECT_TRUE(log.messages.empty());
}

TEST_F(TabsTest, InsertingBeforeTheActiveTabKeepsTheSamePageActive)
{
  AddTabs(2);
  auto* own = new VelUIPaneContaining(tabs, 0u);
  EXPECT_EQ(tabs->InsertTabPane(0, u"Own", own), own);
  // The index goes from 0 to 1 because the active page itself moved; an unchanged index would now
  // mean the new page.
  EXPECT_EQ(tabs->GetActiveTab(), 1);
  EXPECT_EQ(tabs->GetTabPane(1), pages[0]);
  EXPECT_TRUE(pages[0]->IsVisible());
  EXPECT_FALSE(own->IsVisible());
  EXPECT_EQ(own->GetLocalBounds(), Half().pageArea); // moved to the half's page area
}

TEST_F(TabsTest, SwitchingSizesTheNewPageToTheContentAndReportsIt)
{
  AddTabs(3);
  tabs->SetActiveTab(2);
  // Exactly one call: the selection the half reports back must not be sent down to it again.
  EXPECT_EQ(Half().selectCalls, std::vector<int>{2});
  EXPECT_EQ(tabs->GetActiveTab(), 2);
  EXPECT_FALSE(pages[0]->IsVisible());
  EXPECT_TRUE(pages[2]->IsVisible());
  // 400 − 10 − 10 wide, 300 − 30 − 10 high, at the page area's corner.
  EXPECT_EQ(pages[2]->GetLocalBounds(), Rect(30, 10, 290, 390));
  // The half reports the selection it was told, as a native control does.
  EXPECT_EQ(Codes(), (std::vector<unsigned long>{FourCC("pval"), FourCC("pvlu")}));

  log.messages.clear();
  Half().UserSelects(2); // the tab already active
  // Nothing changed, so 'pval' stays out, while 'pvlu' goes out for the repeated choice too.
  EXPECT_EQ(Codes(), std::vector<unsigned long>{FourCC("pvlu")});
  log.messages.clear();
  Half().UserSelects(1);
  EXPECT_EQ(tabs->GetActiveTab(), 1);
  EXPECT_EQ(Codes(), (std::vector<unsigned long>{FourCC("pval"), FourCC("pvlu")}));
  log.messages.clear();
  tabs->SetActiveTab(1);
  tabs->SetActiveTab(7);
  tabs->UpdateActiveTab(-1);
  EXPECT_TRUE(log.messages.empty());

  // A resize lays the active page out again: 200 − 30 − 10 = 160 high, from 30 to 190, and 300 −
  // 10 − 10 = 280 wide, from 10 to 290.
  tabs->SetLocalBounds(Rect(0, 0, 200, 300));
  EXPECT_EQ(pages[1]->GetLocalBounds(), Rect(30, 10, 190, 290));
}

TEST_F(TabsTest, RemovingTabsMovesTheActiveIndexAsTheTabsMove)
{
  AddTabs(3);
  tabs->SetActiveTab(2);
  tabs->RemoveTabPane(2); // the active last tab
  EXPECT_EQ(tabs->GetActiveTab(), 1);
  EXPECT_TRUE(pages[1]->IsVisible());
  EXPECT_EQ(pages[1]->GetLocalBounds(), Rect(30, 10, 290, 390));

  VelUIPaneContaining* extracted = tabs->ExtractTabPane(0); // before the active tab
  EXPECT_EQ(extracted, pages[0]);
  // Extraction ends the page's role as a tab but leaves it a hidden child of the pane; the caller
  // decides what becomes of it.
  EXPECT_EQ(extracted->GetParent(), tabs);
  EXPECT_FALSE(extracted->IsVisible());
  EXPECT_EQ(tabs->GetActiveTab(), 0);
  EXPECT_TRUE(pages[1]->IsVisible());
  delete extracted;

  tabs->RemoveTabPane(0); // the only tab
  EXPECT_EQ(tabs->GetNumberOfTabs(), 0);
  // 0 is also the answer without tabs, so the index alone does not show that a page exists.
  EXPECT_EQ(tabs->GetActiveTab(), 0);
  EXPECT_EQ(tabs->ExtractTabPane(0), nullptr);
  EXPECT_TRUE(Half().titles.empty());
  tabs->UpdateGeometry(); // no pages: nothing to size
}

TEST_F(TabsTest, TheActiveTabIsSavedAndOnlyAValidIndexIsRestored)
{
  AddTabs(3);
  VelSys::PreferencesGroupRef group = VelSys::PreferencesGroup::Create();
  tabs->SetActiveTab(2);
  tabs->SaveState(group.get());
  EXPECT_EQ(group->GetSubGroup("Tabs")->GetInteger("ActiveTab"), 2);
  tabs->SetActiveTab(0);
  tabs->RestoreState(group.get());
  EXPECT_EQ(tabs->GetActiveTab(), 2);
  EXPECT_EQ(Half().selected, 2);

  for (int stored : {7, -1}) {
    group->GetSubGroup("Tabs")->SetInteger("ActiveTab", stored);
    log.messages.clear();
    tabs->RestoreState(group.get());
    EXPECT_EQ(tabs->GetActiveTab(), 2) << stored;
    EXPECT_TRUE(log.messages.empty());
  }
  tabs->RestoreState(nullptr);
  tabs->SaveState(nullptr);
  tabs->RestoreState(VelSys::PreferencesGroup::Create().get()); // no "Tabs" group
  EXPECT_EQ(tabs->GetActiveTab(), 2);
}

TEST_F(TabsTest, StandardSizeCountsEveryPageOrOnlyTheVisibleOne)
{
  Half().standardSize = Rect(0, 0, 60, 100);
  AddTabs(2);
  pages[0]->SetMinimumSize(200, 80);
  pages[1]->SetMinimumSize(150, 250); // tall but hidden
  unsigned int width = 0, height = 0;
  tabs->GetStandardSize(width, height);
  EXPECT_EQ(width, 220u);  // 200 + 10 + 10
  EXPECT_EQ(height, 290u); // 250 + 30 + 10
  tabs->UseVisibleTabForStandardSize(true);
  tabs->GetStandardSize(width, height);
  // 80 of the shown page + 30 + 10; the hidden page's 250 no longer counts.
  EXPECT_EQ(height, 120u);
  pages[0]->SetMinimumSize(10, 10);
  tabs->GetStandardSize(width, height);
  EXPECT_EQ(width, 170u);  // the widest page counts whether shown or not
  // 10 + 30 + 10 gives 50, less than the control's 60.
  EXPECT_EQ(height, 60u);  // raised to the control's own minimum
  EXPECT_FALSE(tabs->HasHeightForWidth());
}
