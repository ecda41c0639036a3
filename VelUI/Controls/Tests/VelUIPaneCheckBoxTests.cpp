/*
 * Tests the check box, radio button, disclosure button and segmented button. State is set either
 * from code or by a click on the recording half, and a shared log shows which messages follow and
 * in which order. The check box is also bound to models, where the tests tell apart writes to the
 * model, reads from it and the echo it sends back. The radio buttons are tested both as children
 * of one parent and as members of an explicit group.
 */
#include "ControlsTestSupport.h"
#include "VelUI/Controls/VelUIPaneCheckBox.h"
#include "VelUI/Controls/VelUIPaneDisclosureButton.h"
#include "VelUI/Controls/VelUIPaneRadioButton.h"
#include "VelUI/Controls/VelUIPaneSegmentedButton.h"
#include "VelUI/Controls/VelUIPopupMenuParameters.h"
#include "VelUI/Core/VelUIMenu.h"
#include "VelUI/Core/VelUIMenuItem.h"
#include "VelUI/Models/VelUIBoolModel.h"
#include "VelUI/Models/VelUITristateModel.h"
#include "VelUI/Testing/VelUIRecordingButtonImps.h"

using namespace VelUI;
using namespace VelUIControlsTest;

namespace {

// Reduces the log to its codes in order of arrival, so a whole sequence can be compared at once.
std::vector<unsigned long> Codes(const MessageLog& log)
{
  std::vector<unsigned long> codes;
  for (const auto& message : log.messages)
    codes.push_back(message.code);
  return codes;
}

// Counts writes into a tristate model.
class CountingTristateModel : public VelUIPersistentTristateModel {
public:
  // Counts the call before passing it on, so a write that leaves the state unchanged is counted
  // too.
  void SetState(Tristate state) override
  {
    ++writes;
    VelUIPersistentTristateModel::SetState(state);
  }
  int writes = 0;
};

class CheckBoxTest : public ControlsTest {
protected:
  CheckBoxTest()
  {
    box = new VelUIPaneCheckBox(root.get(), FourCC("chk1"), u"Bleed");
    box->AddListener(&log);
  }
  VelUIRecordingCheckBoxImp& Half() const { return dynamic_cast<VelUIRecordingCheckBoxImp&>(*box->GetImp()); }

  VelUIPaneCheckBox* box = nullptr;
  MessageLog log;
};

} // namespace

TEST_F(CheckBoxTest, IsBuiltWithItsTitleThroughTheFactory)
{
  EXPECT_EQ(box->GetClassID(), FourCC("chck"));
  EXPECT_EQ(Half().text, u"Bleed");
  ASSERT_EQ(Half().creates.size(), 1u);
  EXPECT_EQ(Half().creates[0].parent, root.get());
  EXPECT_EQ(box->GetSelectionState(), VelUIPaneCheckBox::kOff);
}

TEST_F(CheckBoxTest, SettingFromCodeBroadcastsAndWritesOnlyOnAChange)
{
  CountingTristateModel model;
  box->SetModel(&model);
  // Binding may send messages of its own, which must not be mistaken for those of Deselect.
  log.messages.clear();
  box->Deselect();
  EXPECT_TRUE(log.messages.empty());
  // The counter has not been reset since the model was made, so this also shows that binding does
  // not write.
  EXPECT_EQ(model.writes, 0);

  box->Select();
  EXPECT_EQ(Codes(log), std::vector<unsigned long>{FourCC("pval")});
  EXPECT_EQ(model.GetState(), VelUITristateModel::kOn);
  EXPECT_EQ(model.writes, 1);

  // Changes what the box shows and tells listeners, but leaves the model at On, unlike Select.
  box->UpdateSelectionState(VelUIPaneCheckBox::kMixed);
  EXPECT_EQ(model.GetState(), VelUITristateModel::kOn) << "updating does not write the model";
  // One from Select and one from the update.
  EXPECT_EQ(log.Count(FourCC("pval")), 2);
  // The model is a local while the box belongs to the fixture and lives longer, so the binding is
  // undone before the model goes.
  box->SetModel(nullptr);
}

TEST_F(CheckBoxTest, TheModelDrivesTheBoxWithoutBeingWrittenBack)
{
  CountingTristateModel model;
  model.SetState(VelUITristateModel::kMixed);
  // Forgets the write made in preparing the model.
  model.writes = 0;
  box->SetModel(&model);
  EXPECT_EQ(box->GetSelectionState(), VelUIPaneCheckBox::kMixed);
  // Binding moves the box from Off to Mixed, which is a change and so is broadcast once.
  EXPECT_EQ(log.Count(FourCC("pval")), 1);

  model.SetState(VelUITristateModel::kOn);
  EXPECT_EQ(box->GetSelectionState(), VelUIPaneCheckBox::kOn);
  EXPECT_EQ(model.writes, 1) << "only the test's own write";
  box->SetModel(nullptr);
  model.SetState(VelUITristateModel::kOff);
  EXPECT_EQ(box->GetSelectionState(), VelUIPaneCheckBox::kOn) << "an unbound model is no longer heard";
}

TEST_F(CheckBoxTest, AClickWritesTheModelThenSendsUserValueValueAndHit)
{
  VelUIPersistentTristateModel model;
  // A click turns a mixed box On, whereas GetInverseSelectionState turns mixed into Off.
  model.SetState(VelUITristateModel::kMixed);
  box->SetModel(&model);
  log.messages.clear();
  // The log hears both model and box, so it can show that the model is written before the box
  // reports. It is added after the setup to catch only the click.
  model.AddListener(&log);
  Half().Click(0x200);
  EXPECT_EQ(model.GetState(), VelUITristateModel::kOn);
  // At least four, because only the first four have a fixed place; the count of 'pval' below rules
  // out a second value message.
  ASSERT_GE(log.messages.size(), 4u);
  EXPECT_EQ(log.messages[0].sender, &model);
  EXPECT_EQ(log.messages[0].code, FourCC("modc"));
  EXPECT_EQ(log.messages[1].code, FourCC("pvlu"));
  EXPECT_EQ(log.messages[2].code, FourCC("pval"));
  EXPECT_EQ(log.messages[3].code, FourCC("phit"));
  EXPECT_EQ(log.Count(FourCC("pval")), 1) << "the model's echo re-reads the same state";
  box->SetModel(nullptr);
}

TEST_F(CheckBoxTest, ABoolModelShowsThroughItsConvertor)
{
  VelUIPersistentBoolModel model;
  model.SetBool(true);
  // Set ahead of the model, so that the bool can be read as a tristate as soon as it is bound. The
  // click below then goes the other way, from the box back to the bool.
  box->SetConvertor(new VelUIBoolModelTristateConvertor);
  box->SetModel(&model);
  EXPECT_TRUE(box->IsSelected());
  Half().Click();
  EXPECT_FALSE(model.GetBool());
  box->SetModel(nullptr);
}

// Needs no fixture, since the functions are static. Mixed is -1 on the model's side and 2 on the
// box's side, and a value unknown to either side becomes Off.
TEST(CheckBoxStates, ConvertAndInvertAsTheControlsAgree)
{
  EXPECT_EQ(VelUIPaneCheckBox::GetInverseSelectionState(VelUIPaneCheckBox::kOff), VelUIPaneCheckBox::kOn);
  EXPECT_EQ(VelUIPaneCheckBox::GetInverseSelectionState(VelUIPaneCheckBox::kOn), VelUIPaneCheckBox::kOff);
  EXPECT_EQ(VelUIPaneCheckBox::GetInverseSelectionState(VelUIPaneCheckBox::kMixed), VelUIPaneCheckBox::kOff);
  EXPECT_EQ(VelUIPaneCheckBox::GetInverseSelectionState(static_cast<VelUIPaneCheckBox::SelectionState>(7)),
            VelUIPaneCheckBox::kOff);
  EXPECT_EQ(VelUIPaneCheckBox::FromTristate(-1), VelUIPaneCheckBox::kMixed);
  EXPECT_EQ(VelUIPaneCheckBox::FromTristate(5), VelUIPaneCheckBox::kOff);
  EXPECT_EQ(VelUIPaneCheckBox::ToTristate(2), VelUITristateModel::kMixed);
  EXPECT_EQ(VelUIPaneCheckBox::ToTristate(9), VelUITristateModel::kOff);
}

namespace {

class RadioTest : public ControlsTest {
protected:
  RadioTest()
  {
    // The buttons get the IDs 10, 11 and 12. The check box is put between the first two to show
    // that other children are left out of the set.
    for (unsigned int i = 0; i < 3; ++i) {
      buttons.push_back(new VelUIPaneRadioButton(root.get(), 10 + i, u"Choice"));
      if (i == 0)
        new VelUIPaneCheckBox(root.get(), 99, u"Not of the set");
    }
    for (auto* button : buttons)
      button->AddListener(&log);
  }
  static VelUIRecordingRadioButtonImp& Half(VelUIPaneRadioButton* button)
  {
    return dynamic_cast<VelUIRecordingRadioButtonImp&>(*button->GetImp());
  }
  // Reads what the halves show, so a state that never reached its half would be noticed.
  std::vector<VelUIPaneRadioButtonImp::SelectionState> States() const
  {
    std::vector<VelUIPaneRadioButtonImp::SelectionState> states;
    for (auto* button : buttons)
      states.push_back(Half(button).state);
    return states;
  }

  std::vector<VelUIPaneRadioButton*> buttons;
  MessageLog log;
};

using S = VelUIPaneRadioButtonImp::SelectionState;

} // namespace

TEST_F(RadioTest, TheSetIsTheParentsRadioButtonsInChildOrder)
{
  EXPECT_EQ(buttons[1]->GetButtons(), buttons);
  EXPECT_EQ(buttons[0]->GetClassID(), FourCC("radi"));
}

TEST_F(RadioTest, SelectingIsExclusiveAndAlwaysBroadcasts)
{
  buttons[0]->Select();
  buttons[2]->Select();
  EXPECT_EQ(States(), (std::vector<S>{S::kOff, S::kOff, S::kOn}));
  // Asked of button 0 although button 2 is selected, as the answer concerns the whole set.
  EXPECT_EQ(buttons[0]->GetIndexOfSelectedRadioButton(), 2);
  EXPECT_EQ(buttons[0]->GetIDOfSelectedRadioButton(), 12u);
  log.messages.clear();
  // Selecting the selected button again still broadcasts, unlike the check box, which reports only
  // changes.
  buttons[2]->Select();
  ASSERT_EQ(log.messages.size(), 1u);
  EXPECT_EQ(log.messages[0].sender, buttons[2]);
  EXPECT_EQ(log.messages[0].code, FourCC("pval"));
}

TEST_F(RadioTest, AClickSelectsThenSendsValueUserValueAndHit)
{
  buttons[0]->Select();
  log.messages.clear();
  Half(buttons[1]).Click();
  EXPECT_EQ(States(), (std::vector<S>{S::kOff, S::kOn, S::kOff}));
  // The value comes before the user value here, the reverse of the check box. Button 0 goes off
  // without a message of its own.
  EXPECT_EQ(Codes(log), (std::vector<unsigned long>{FourCC("pval"), FourCC("pvlu"), FourCC("phit")}));
}

TEST_F(RadioTest, ListFormsShowSeveralValuesAsMixed)
{
  struct Case {
    std::vector<unsigned int> indices;
    std::vector<S> expected;
  };
  // One index selects; several make their buttons mixed; none clears the set. In the last case
  // index 7 does not exist but still counts as a second value, so button 0 becomes mixed.
  const Case cases[] = {
      {{2}, {S::kOff, S::kOff, S::kOn}},
      {{0, 2}, {S::kMixed, S::kOff, S::kMixed}},
      {{}, {S::kOff, S::kOff, S::kOff}},
      {{0, 7}, {S::kMixed, S::kOff, S::kOff}},
  };
  for (const Case& c : cases) {
    // Starts each case with button 1 on, so the case must also clear it.
    buttons[1]->Select();
    log.messages.clear();
    buttons[1]->SelectByIndex(c.indices);
    EXPECT_EQ(States(), c.expected);
    // One message for the whole call, even when the list is empty.
    EXPECT_EQ(log.Count(FourCC("pval")), 1);
  }
  buttons[0]->SelectByID(std::vector<unsigned int>{10, 12});
  EXPECT_EQ(States(), (std::vector<S>{S::kMixed, S::kOff, S::kMixed}));
  // Without a selected button the index is -1 and the ID is 0.
  EXPECT_EQ(buttons[0]->GetIndexOfSelectedRadioButton(), -1) << "mixed buttons are not selected";
  EXPECT_EQ(buttons[0]->GetIDOfSelectedRadioButton(), 0u);
  buttons[0]->SelectByID(11u);
  EXPECT_EQ(States(), (std::vector<S>{S::kOff, S::kOn, S::kOff}));
  log.messages.clear();
  // A single ID or index that matches no button sends nothing, whereas the list forms above
  // broadcast even for an empty list.
  buttons[0]->SelectByID(55u);
  buttons[0]->SelectByIndex(9u);
  EXPECT_TRUE(log.messages.empty());
}

TEST_F(RadioTest, AnExplicitGroupFormsTheSetAndMovesButtons)
{
  VelUIRadioButtonGroup first;
  VelUIRadioButtonGroup second;
  first.AddButton(buttons[0]);
  first.AddButton(buttons[2]);
  // Adding a member again does not list it twice.
  first.AddButton(buttons[2]);
  EXPECT_EQ(first.GetButtons(), (std::vector<VelUIPaneRadioButton*>{buttons[0], buttons[2]}));
  buttons[1]->Select();
  buttons[0]->Select();
  EXPECT_EQ(States(), (std::vector<S>{S::kOn, S::kOn, S::kOff})) << "the group's set excludes button 1";

  // A button belongs to one group at a time, so joining the second takes it out of the first.
  second.AddButton(buttons[2]);
  EXPECT_EQ(first.GetButtons(), std::vector<VelUIPaneRadioButton*>{buttons[0]});
  EXPECT_EQ(buttons[2]->GetButtonGroup(), &second);

  delete buttons[2];
  // Removes the fixture's pointer to the deleted button, which States would otherwise still
  // follow.
  buttons.pop_back();
  EXPECT_TRUE(second.GetButtons().empty()) << "a destroyed button leaves its group";
  first.RemoveButton(buttons[0]);
  // Button 1 was never a member; removing it must do no harm.
  first.RemoveButton(buttons[1]);
  EXPECT_EQ(buttons[0]->GetButtonGroup(), nullptr);
}

TEST_F(ControlsTest, DisclosureButtonForwardsAndReportsClicks)
{
  auto* button = new VelUIPaneDisclosureButton(root.get(), 5);
  MessageLog log;
  button->AddListener(&log);
  EXPECT_EQ(button->GetClassID(), FourCC("clsu"));
  button->SetDisclosed(true);
  EXPECT_TRUE(button->IsDisclosed());
  button->SetClosed();
  EXPECT_FALSE(button->IsDisclosed());
  // Opening and closing from code is silent; only the click below sends messages.
  EXPECT_TRUE(log.messages.empty());
  dynamic_cast<VelUIRecordingDisclosureButtonImp&>(*button->GetImp()).Click();
  EXPECT_TRUE(button->IsDisclosed());
  EXPECT_EQ(Codes(log), (std::vector<unsigned long>{FourCC("pvlu"), FourCC("pval"), FourCC("phit")}));
}

namespace {

// Fills a segment's menu with `count` items on 'pops' and keeps the chosen item of 'pope'.
class MenuFiller : public VelSys::Listener {
public:
  bool ListenToMessageSelf(const VelSys::Broadcaster*, unsigned long code, VelSys::BroadcastParameter* parameter) override
  {
    if (code == FourCC("pops")) {
      auto* setup = dynamic_cast<BroadcastSetupPopupMenuParameters*>(parameter);
      // Noted even when count is 0, so the test can see that the menu was asked for.
      parts.push_back(setup->GetPartID());
      for (int i = 0; i < count; ++i) {
        auto* item = new VelUIMenuItem(u"Item", &setup->GetMenu(), nullptr);
        // IDs run from 100 in item order, so the chosen ID tells which item was picked: 101 is the
        // second.
        item->SetCommandID(100u + static_cast<unsigned int>(i));
      }
    } else if (code == FourCC("pope")) {
      // Keeps the command ID rather than the item, so nothing here depends on how long the menu
      // lives.
      chosen = dynamic_cast<BroadcastPopupMenuItemParameter*>(parameter)->GetValue()->GetCommandID();
    }
    return true;
  }
  int count = 0;
  std::vector<int> parts;
  unsigned int chosen = 0;
};

} // namespace

TEST_F(ControlsTest, SegmentedControlReportsSegmentsAndFillsMenus)
{
  auto* control = new VelUIPaneSegmentedButton(root.get(), 6);
  auto& half = dynamic_cast<VelUIRecordingSegmentedButtonImp&>(*control->GetImp());
  MessageLog log;
  MenuFiller filler;
  control->AddListener(&log);
  control->AddListener(&filler);
  control->SetNumberOfSegments(3);
  // New segments are momentary until they are given another behaviour.
  EXPECT_EQ(half.segments[2].behavior, VelUIPaneSegmentedButton::kMomentary);
  control->Set(1, true);
  control->SetEnabled(2, false);
  EXPECT_TRUE(control->IsSet(1));
  EXPECT_FALSE(control->IsEnabled(2));
  EXPECT_TRUE(log.messages.empty());

  half.Click(2, 0x100);
  ASSERT_EQ(log.messages.size(), 1u);
  EXPECT_EQ(log.messages[0].code, FourCC("phit"));
  EXPECT_EQ(log.messages[0].part, 2);

  control->SetBehavior(0, VelUIPaneSegmentedButton::kMomentaryMenu);
  // The filler's count is still 0, so it is asked but adds no item. The one hit counted below is
  // the earlier one from segment 2.
  half.Click(0);
  EXPECT_EQ(half.menusShown, 0) << "an empty menu shows nothing and reports no hit";
  EXPECT_EQ(log.Count(FourCC("phit")), 1);
  filler.count = 2;
  // The last argument picks item 1, whose command ID is 100 + 1.
  half.Click(0, 0, 1);
  EXPECT_EQ(half.menusShown, 1);
  EXPECT_EQ(filler.chosen, 101u);
  // Both clicks asked for segment 0, so the menu is filled afresh each time it is wanted.
  EXPECT_EQ(filler.parts, (std::vector<int>{0, 0}));

  // An attached menu is filled as soon as the behaviour is set, without a click, so the filler's
  // two items are already in it.
  control->SetBehavior(1, VelUIPaneSegmentedButton::kMomentaryAttachedMenu);
  ASSERT_TRUE(half.attachedMenus[1]);
  EXPECT_EQ(half.attachedMenus[1]->GetNrMenuItems(), 2u);
  EXPECT_EQ(filler.parts.back(), 1);
}
