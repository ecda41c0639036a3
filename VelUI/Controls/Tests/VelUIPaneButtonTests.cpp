/*
 * Tests the push button: how it is built, the messages a click sends, and its default and cancel
 * roles. A field double and the button sit under one root and report to one log, so the order of
 * messages from both can be checked. Clicks are made by calling the button's hit action directly,
 * and the effect of the roles is read from the recording half.
 */
#include "ControlsTestSupport.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIPaneButtonImp.h"
#include "VelUI/Controls/VelUIPaneCustom.h"

using namespace VelUI;
using namespace VelUIControlsTest;

namespace {

// Stands for an edit field: accepting its edit commits the text and says so with 'vala'.
class FieldDouble : public VelUIPaneCustom {
public:
  explicit FieldDouble(VelUIPane* parent) : VelUIPaneCustom(parent, 0u) {}

protected:
  // Nothing is drawn, since only the field's focus and its accept message matter here.
  void DrawSelf(const Rectangle&) override {}
  void DoValueFieldAcceptedSelf() override { DoSendMessage(FourCC("vala")); }
};

class ButtonTest : public ControlsTest {
protected:
  ButtonTest()
  {
    field = new FieldDouble(root.get());
    button = new VelUIPaneButton(root.get(), FourCC("okay"), u"OK");
    field->AddListener(&log);
    button->AddListener(&log);
  }
  VelUIRecordingButtonImp& Half() const { return dynamic_cast<VelUIRecordingButtonImp&>(*button->GetImp()); }

  FieldDouble* field = nullptr;
  VelUIPaneButton* button = nullptr;
  MessageLog log;
};

} // namespace

TEST_F(ButtonTest, IsBuiltThroughTheFactoryWithItsTitle)
{
  EXPECT_EQ(button->GetClassID(), FourCC("butt"));
  EXPECT_EQ(button->GetID(), FourCC("okay"));
  EXPECT_EQ(button->GetText(), u"OK");
  EXPECT_EQ(Half().text, u"OK");
  // Asserted rather than expected, because the next line indexes the list.
  ASSERT_EQ(Half().creates.size(), 1u);
  EXPECT_EQ(Half().creates[0].parent, root.get());
  EXPECT_EQ(Half().initializeCount, 1);
  EXPECT_FALSE(Half().IsAcceptButton());
  EXPECT_FALSE(Half().IsRejectButton());
}

TEST_F(ButtonTest, AClickCommitsTheFocusedFieldBeforeItsHit)
{
  Focus(field);
  ASSERT_EQ(application->GetFocusedPane(), field);
  // Drops anything that moving the focus has sent, so the indices below count from the click.
  log.messages.clear();
  // The field's commit must come first, so that whoever handles the hit already finds the new
  // value.
  button->DoHitAction({0, 0x100});
  ASSERT_EQ(log.messages.size(), 2u);
  EXPECT_EQ(log.messages[0].sender, field);
  EXPECT_EQ(log.messages[0].code, FourCC("vala"));
  EXPECT_EQ(log.messages[1].sender, button);
  EXPECT_EQ(log.messages[1].code, FourCC("phit"));
  EXPECT_EQ(log.messages[1].part, 0);
}

TEST_F(ButtonTest, AClickWithoutAFocusedPaneSendsItsHitAlone)
{
  // No pane has been given the focus, so there is no edit to commit and no 'vala' goes out.
  button->DoHitAction({0, 0});
  ASSERT_EQ(log.messages.size(), 1u);
  EXPECT_EQ(log.messages[0].code, FourCC("phit"));
}

TEST_F(ButtonTest, TheDefaultAndCancelRolesGoToTheHalfAndRedrawTheButton)
{
  // Building the button may already have caused redraws, so only the increase is checked: one for
  // each of the two calls.
  const std::size_t before = Half().invalidations.size();
  button->MakeAcceptButton(true);
  EXPECT_TRUE(Half().IsAcceptButton());
  button->MakeAcceptButton(false);
  EXPECT_FALSE(Half().IsAcceptButton());
  EXPECT_EQ(Half().acceptCalls, (std::vector<bool>{true, false}));
  EXPECT_EQ(Half().invalidations.size(), before + 2);

  // The roles are separate: taking the cancel role does not bring back the default role.
  button->MakeRejectButton(true);
  EXPECT_TRUE(Half().IsRejectButton());
  EXPECT_FALSE(Half().IsAcceptButton());
}
