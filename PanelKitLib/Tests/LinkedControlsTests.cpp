/*
 * Tests how controls write to the value behind them, when they mark the linked activity dirty and
 * what their contextual menus offer. Clicks enter through the recording imps and pass through the
 * control to its member or model; the link then leads to the activity. A control with a null link
 * still changes its value but leaves the activity alone and offers no menu items. The window owns
 * the panes and goes in the fixture's destructor, after the locals of a test.
 */
#include "LinkedWidgetTestSupport.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/HalixImageToggleButton.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/PaneListView.h"
#include "PanelKitLib/PaneRadioButton.h"
#include "PanelKitLib/PaneSegmentedButton.h"
#include "PanelKitLib/PaneStaticText.h"
#include "PanelKitLib/PublicParameterMenu.h"
#include "VelUI/Core/VelUIMenu.h"
#include "VelUI/Core/VelUIMenuItem.h"
#include "VelUI/Models/VelUIIntModel.h"
#include "VelUI/Testing/VelUIRecordingButtonImps.h"

using namespace PanelKitTest;
using VelUI::VelUIPaneCheckBox;

namespace {

class LinkedControlsTest : public LinkedWidgetTest {
protected:
  // The cast to a reference throws if the box has another kind of imp, so a wrong factory fails
  // the test at once.
  static VelUI::VelUIRecordingCheckBoxImp& Half(HalixCheckBox* box)
  {
    return dynamic_cast<VelUI::VelUIRecordingCheckBoxImp&>(*box->GetImp());
  }
  // The commands of the items a pane's contextual menu holds.
  static std::vector<unsigned int> MenuCommands(VelUI::VelUIPane* pane)
  {
    // The menu starts empty, so the commands returned are those the pane added, in its order.
    VelUI::VelUIMenu menu;
    pane->DoSetupContextualMenu(&menu, {0, 0});
    std::vector<unsigned int> commands;
    for (unsigned int i = 0; i < menu.GetNrMenuItems(); ++i)
      commands.push_back(menu.GetMenuItem(i)->GetCommandID());
    return commands;
  }
};

// Compared as a whole vector, so the order of the two items counts as well.
const std::vector<unsigned int> kPublicItems{Halix::kPublicParameterCommand, Halix::kLocalizedNameCommand};

} // namespace

TEST_F(LinkedControlsTest, ACheckBoxOverAnIntMemberShowsOnlyOneAsOnAnyOtherThanZeroAsMixedAndStoresOneWhenClicked)
{
  // Set before the box is built, which reads the member at once: 2 is neither 0 nor 1 and shows as
  // mixed.
  activity.bleed = 2;
  auto* box = new HalixCheckBox(Root(), activity.bleed, u"Bleed", Link("Blee"));
  EXPECT_EQ(box->GetSelectionState(), VelUIPaneCheckBox::kMixed);
  EXPECT_FALSE(activity.IsActivityDirty());
  box->SetSelectionState(VelUIPaneCheckBox::kMixed);
  EXPECT_EQ(activity.bleed, 2) << "mixed keeps the value";

  // From mixed a click goes to on and stores 1, so the 2 is lost; the next click stores 0.
  Half(box).Click();
  EXPECT_EQ(activity.bleed, 1);
  EXPECT_TRUE(activity.IsActivityDirty());
  Half(box).Click();
  EXPECT_EQ(activity.bleed, 0);
}

// Unlike an int member, an int model holding 2 shows as on, so the first click turns it off and
// stores 0.
TEST_F(LinkedControlsTest, ACheckBoxOverAnIntModelShowsEveryNonZeroAsOn)
{
  VelUI::VelUIPersistentIntModel model(2);
  auto* box = new HalixCheckBox(Root(), model, Link("Blee"));
  EXPECT_EQ(box->GetSelectionState(), VelUIPaneCheckBox::kOn);
  Half(box).Click();
  EXPECT_EQ(model.GetValue(), 0);
  EXPECT_TRUE(activity.IsActivityDirty());

  model.SetValue(5);
  box->SetSelectionState(VelUIPaneCheckBox::kMixed);
  EXPECT_EQ(model.GetValue(), 5) << "mixed writes nothing";
  // The model is a local and dies before the box does, so the box must let go of it here.
  box->SetModel(nullptr);
}

TEST_F(LinkedControlsTest, UpdateCheckShowsTheMemberAgainAndAlwaysMarksDirty)
{
  auto* box = new HalixCheckBox(Root(), activity.bleed, Link("Blee"));
  // Written behind the box's back; the box shows it after UpdateCheck.
  activity.bleed = 1;
  box->UpdateCheck();
  EXPECT_EQ(box->GetSelectionState(), VelUIPaneCheckBox::kOn);
  EXPECT_TRUE(activity.IsActivityDirty());

  // Cleared so that the next call alone can set the flag; the member still holds 1.
  activity.SetActivityDirty(false);
  box->UpdateCheck();
  EXPECT_TRUE(activity.IsActivityDirty()) << "even when the member did not change";

  VelUI::VelUIPersistentIntModel model(0);
  auto* overModel = new HalixCheckBox(Root(), model, Link("Blee"));
  activity.SetActivityDirty(false);
  overModel->UpdateCheck();
  EXPECT_TRUE(activity.IsActivityDirty());
  overModel->SetModel(nullptr);
}

// Without a link the controls have no activity to tell and no parameter to make public, but clicks
// still work.
TEST_F(LinkedControlsTest, UnlinkedControlsChangeTheirMemberButMarkNothingAndOfferNoItems)
{
  auto* box = new HalixCheckBox(Root(), activity.bleed, nullptr);
  Half(box).Click();
  EXPECT_EQ(activity.bleed, 1);

  auto* radio = new Halix::PaneRadioButton(Root(), u"One", nullptr);
  dynamic_cast<VelUI::VelUIRecordingRadioButtonImp&>(*radio->GetImp()).Click();
  EXPECT_TRUE(radio->IsSelected());

  auto* segments = new ProcessorUI::PaneSegmentedButton(Root(), nullptr);
  segments->SetNumberOfSegments(2);
  segments->SetBehavior(0, VelUI::VelUIPaneSegmentedButton::kSelectOne);
  dynamic_cast<VelUI::VelUIRecordingSegmentedButtonImp&>(*segments->GetImp()).Click(0);

  EXPECT_FALSE(activity.IsActivityDirty());
  // Counting the signals also catches a flag that was set and then cleared again.
  EXPECT_EQ(activity.dirtySignals, 0);
  for (VelUI::VelUIPane* pane : std::initializer_list<VelUI::VelUIPane*>{box, radio, segments})
    EXPECT_TRUE(MenuCommands(pane).empty());
}

// Both radio buttons share one parent, so a click on the second must leave the first unselected.
TEST_F(LinkedControlsTest, LinkedButtonsMarkTheActivityDirtyWhenUsed)
{
  auto* first = new Halix::PaneRadioButton(Root(), FourCC("rad1"), u"One", Link("Mode"));
  auto* second = new Halix::PaneRadioButton(Root(), FourCC("rad2"), u"Two", Link("Mode"));
  EXPECT_EQ(first->GetID(), FourCC("rad1"));
  dynamic_cast<VelUI::VelUIRecordingRadioButtonImp&>(*second->GetImp()).Click();
  EXPECT_TRUE(second->IsSelected());
  EXPECT_FALSE(first->IsSelected());
  EXPECT_TRUE(activity.IsActivityDirty());

  activity.SetActivityDirty(false);
  auto* segments = new ProcessorUI::PaneSegmentedButton(Root(), Link("Mode"));
  segments->SetNumberOfSegments(2);
  segments->SetBehavior(1, VelUI::VelUIPaneSegmentedButton::kSelectOne);
  dynamic_cast<VelUI::VelUIRecordingSegmentedButtonImp&>(*segments->GetImp()).Click(1);
  EXPECT_TRUE(activity.IsActivityDirty());
}

// Spaces at the ends go first, then a colon is added unless one is there. From a tab and "Mode :"
// the tab goes, and the inner space stays because the text already ends in a colon. Text of spaces
// alone becomes empty and gets no colon.
TEST_F(LinkedControlsTest, LabelTextsAreTrimmedAndEndWithOneColon)
{
  struct Case {
    Uni16String text;
    Uni16String shown;
  };
  const Case cases[] = {
      {u"  Bleed  ", u"Bleed:"}, {u"Bleed:", u"Bleed:"}, {u"   ", u""}, {u"", u""}, {u"\tMode :", u"Mode :"},
  };
  auto* label = new Halix::Label(Root(), Link("Blee"));
  EXPECT_EQ(label->GetText(), u"");
  for (const Case& c : cases) {
    label->SetText(c.text);
    EXPECT_EQ(label->GetText(), c.shown);
  }
  auto* built = new Halix::Label(Root(), u" Size ", nullptr);
  EXPECT_EQ(built->GetText(), u"Size:");
}

TEST_F(LinkedControlsTest, LinkOnlyPanesOfferThePublicItemsAndNeverMarkDirty)
{
  std::vector<VelUI::VelUIPane*> panes{
      new Halix::Label(Root(), u"Bleed", Link("Blee")),
      new Halix::PaneStaticText(Root(), u"Bleed", Link("Blee")),
      new Halix::PaneListView(Root(), Link("Blee")),
      new Halix::PaneImageRadioButton(Root(), "Left", "Manager", Link("Blee")),
  };
  // Relies on the static text being second in the list above; static_cast would not notice another
  // order.
  auto* text = static_cast<Halix::PaneStaticText*>(panes[1]);
  text->SetTextSelectable(true);
  for (VelUI::VelUIPane* pane : panes)
    EXPECT_EQ(MenuCommands(pane), kPublicItems) << "a selectable text offers no copy item either";
  EXPECT_FALSE(activity.IsActivityDirty());
}

TEST_F(LinkedControlsTest, AnImageToggleButtonShowsItsMember)
{
  // A plain local and no link, so the click below can change the value but has no activity to
  // mark.
  int value = 1;
  auto* button = new HalixImageToggleButton(Root(), value, "Lock", "Manager");
  EXPECT_TRUE(button->IsSelected());
  // The button does not watch the int; it follows after NotifyModelChanged.
  value = 0;
  button->NotifyModelChanged();
  EXPECT_FALSE(button->IsSelected());
  button->Select();
  EXPECT_EQ(value, 1);
  EXPECT_FALSE(activity.IsActivityDirty());
}

// Setup merely fills the menu, and executing the item makes the change. The list and the parameter
// itself must then agree that sub key 0 is public.
TEST_F(LinkedControlsTest, AWidgetsContextualMenuTogglesItsParameterPublic)
{
  auto* box = new HalixCheckBox(Root(), activity.bleed, u"Bleed", Link("Blee"));
  VelUI::VelUIMenu menu;
  box->DoSetupContextualMenu(&menu, {0, 0});
  VelUI::VelUIMenuItem* item = menu.GetMenuItemWithCommand(Halix::kPublicParameterCommand);
  ASSERT_NE(item, nullptr);
  box->DoExecuteContextualMenu(item);
  EXPECT_TRUE(activity.GetPublicParameterList().IsPublic(FourCC("Blee"), 0));
  // Index 0 is 'Blee', the first parameter the test activity adds.
  EXPECT_TRUE(activity.GetParameters()[0].IsPublic(0));
  EXPECT_TRUE(activity.IsActivityDirty());
  EXPECT_EQ(activity.bleed, 0) << "the menu leaves the value alone";
}
