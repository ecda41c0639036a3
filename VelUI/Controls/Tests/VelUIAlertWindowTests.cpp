/*
 * Covers the row of answer buttons, the yes/no dialog around it, and the alerts built on that
 * dialog. Pressing an answer button records the answer in the window, closes it and marks it for
 * deletion, while its object stays readable until posted events are delivered. For an
 * application-modal window, Show runs a recording loop whose `whileRunning` hook plays the user,
 * so the hook has to be set before Show. Answered windows are freed by the fixture's destructor,
 * and a test deletes the windows it leaves unanswered.
 */
#include "ControlsTestSupport.h"
#include <functional>
#include "VelUI/Controls/VelUIAlertWindow.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIPaneCheckBox.h"
#include "VelUI/Controls/VelUIPaneImage.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Core/VelUIApplicationModalLoop.h"
#include "VelUI/Core/VelUIDrawingImage.h"
#include "VelUI/Core/VelUIKeyboardEvent.h"
#include "VelUI/Core/VelUILocalization.h"

using namespace VelUI;
using namespace VelUIControlsTest;

namespace {

// The low part decides about the loop: with 8 Show runs the modal loop, with 4 it returns with the
// window still open.
constexpr unsigned int kModalDialog = 0x100 | 8;
constexpr unsigned int kPlainDialog = 0x100 | 4;

class DialogTest : public ControlsTest {
protected:
  ~DialogTest() override
  {
    // Windows answered in a test delete themselves from the loop.
    ApplicationHalf().DeliverPostedEvents();
    // The maker is shared by all alerts, and the one installed by a test captures that test's
    // locals by reference, so it must not outlive the test.
    VelUIAlertWindow::SetIconMaker(nullptr);
  }

  VelUIRecordingApplicationImp& ApplicationHalf() const
  {
    return dynamic_cast<VelUIRecordingApplicationImp&>(*application->GetImp());
  }
  // Works for plain dialogs as well: they have a loop object too, which Show simply does not
  // start.
  static VelUIRecordingModalLoopImp& LoopOf(const VelUIYesNoWindow& window)
  {
    return dynamic_cast<VelUIRecordingModalLoopImp&>(*window.GetModalLoop()->GetImp());
  }
  static void Press(VelUIPane* button) { button->DoHitAction({0, 0}); }
  // Goes through the window's event handling, unlike Press, and returns whether the key was
  // consumed. With the default character the event's text is one null character, not an empty
  // string.
  static bool Key(VelUIWindow& window, unsigned int key, unsigned int modifiers, Uni16Char character = 0)
  {
    VelUIKeyboardEvent event(FourCC("keyd"), key, modifiers, character, Uni16String(1, character));
    window.HandleEvent(event);
    return event.IsHandled();
  }
};

} // namespace

TEST_F(DialogTest, TheAnswerRowTurnsButtonsIntoAnswers)
{
  auto* row = new VelUIPaneYesNo(root.get(), 0);
  EXPECT_EQ(row->GetClassID(), FourCC("ynca"));
  // Tells answers from other presses by the parameter's type. The cast gives null for a null or
  // different parameter, and a 'ynpa' message without an answer is then logged as -1.
  struct Heard : VelSys::Listener {
    bool ListenToMessageSelf(const VelSys::Broadcaster*, unsigned long code, VelSys::BroadcastParameter* p) override
    {
      if (auto* answer = dynamic_cast<VelSys::BroadcastSingleParameter<ExtendedYesNoAnswers>*>(p))
        answers.push_back(static_cast<int>(answer->GetValue()));
      else if (code == FourCC("ynpa"))
        answers.push_back(-1);
      return true;
    }
    std::vector<int> answers;
  } heard;
  row->AddListener(&heard);
  row->SetYesButton(u"Yes");
  row->SetNoButton(u"No");
  row->SetYesToAllButton(u"Yes to All");
  row->SetCancelButton(u"Cancel");
  row->SetApplyButton(u"Apply");
  VelUIPaneButton* extra = row->AddButton(u"Help", kYesNoButtonHelp);
  for (VelUIPane* button : {static_cast<VelUIPane*>(row->GetYesButton()), static_cast<VelUIPane*>(row->GetNoButton()),
                            static_cast<VelUIPane*>(row->GetYesToAllButton()),
                            static_cast<VelUIPane*>(row->GetCancelButton()), static_cast<VelUIPane*>(row->GetApplyButton()),
                            static_cast<VelUIPane*>(extra)})
    Press(button);
  // Six presses leave five entries: Yes 0, No 1, Yes to All 3, Cancel 2, and a single -1 from the
  // last two buttons, which carry no answer.
  EXPECT_EQ(heard.answers, (std::vector<int>{0, 1, 3, 2, -1}));

  heard.answers.clear();
  row->ShowForAllCheckBox();
  ASSERT_NE(row->GetForAllCheckBox(), nullptr);
  EXPECT_EQ(row->GetForAllCheckBox()->GetText(),
            VelUILocalization::GetString(FourCC("pane"), FourCC("ynca"), "APPLY TO ALL", "VelUIFramework"));
  row->GetForAllCheckBox()->Select();
  Press(row->GetNoButton());
  Press(row->GetYesButton());
  // The selected box turns No from 1 into 4 and Yes from 0 into 3, the same value the Yes to All
  // button gave above.
  EXPECT_EQ(heard.answers, (std::vector<int>{4, 3}));
}

TEST_F(DialogTest, SettingAButtonTwiceOnlyRetitlesItAndAcceptIsOptIn)
{
  auto* dialog = new VelUIYesNoWindow(kPlainDialog, FourCC("dlg1"), FourCC("Dlg1"), nullptr);
  dialog->SetYesButton(u"OK", false);
  VelUIPaneButton* yes = dialog->GetYesButton();
  const unsigned int panes = dialog->GetYesNoPane()->GetNrSubPanes();
  // Passing false left the accept pane at 0, so Return has no button assigned until the call below
  // passes true.
  EXPECT_EQ(dialog->GetAcceptPaneID(), 0u);
  dialog->SetYesButton(u"Proceed", true);
  // The same pointer and an unchanged pane count show that the second call reused the button
  // instead of adding another.
  EXPECT_EQ(dialog->GetYesButton(), yes);
  EXPECT_EQ(yes->GetText(), u"Proceed");
  EXPECT_EQ(dialog->GetYesNoPane()->GetNrSubPanes(), panes);
  EXPECT_EQ(dialog->GetAcceptPaneID(), yes->GetID());
  dialog->SetCancelButton(u"Cancel", true);
  EXPECT_EQ(dialog->GetRejectPaneID(), dialog->GetCancelButton()->GetID());
  // The keyword is the second constructor argument; the third, which differs only in its capital
  // letter, is not used for it.
  EXPECT_EQ(dialog->GetModalModeKeyword(), FourCC("dlg1"));
  // Cancel is the value before anything was pressed, so a dialog that closes unanswered reads as
  // cancelled.
  EXPECT_EQ(dialog->GetAnswer(), kAnswerCancel);
  delete dialog;
}

TEST_F(DialogTest, AnApplicationModalDialogReturnsFromShowWithTheAnswer)
{
  auto* dialog = new VelUIYesNoWindow(kModalDialog, 0, FourCC("Dlg2"), nullptr);
  dialog->SetYesButton(u"Yes", true);
  dialog->SetNoButton(u"No");
  VelUIRecordingModalLoopImp& loop = LoopOf(*dialog);
  // Show does not return before the loop has run, so the press has to be planted here beforehand.
  loop.whileRunning = [&] { Press(dialog->GetNoButton()); };
  dialog->Show(nullptr);
  ASSERT_EQ(loop.started.size(), 1u);
  EXPECT_EQ(loop.quit.size(), 1u);
  EXPECT_EQ(dialog->GetAnswer(), kAnswerNo);
  EXPECT_TRUE(dialog->IsDeletePending()); // readable until the loop deletes it
}

TEST_F(DialogTest, ApplyAndAddedButtonsNeitherAnswerNorClose)
{
  auto* dialog = new VelUIYesNoWindow(kPlainDialog, 0, FourCC("Dlg3"), nullptr);
  dialog->SetApplyButton(u"Apply");
  VelUIPaneButton* extra = dialog->AddButton(u"Details", kYesNoButtonPlain);
  dialog->Show(nullptr);
  EXPECT_TRUE(LoopOf(*dialog).started.empty()); // not kind 8: no loop
  Press(dialog->GetApplyButton());
  Press(extra);
  // Cancel is also the initial answer, so this line alone proves little; the two checks after it
  // show that the window was not closed.
  EXPECT_EQ(dialog->GetAnswer(), kAnswerCancel);
  EXPECT_FALSE(dialog->IsDeletePending());
  EXPECT_TRUE(dialog->IsVisible());
  EXPECT_TRUE(dialog->DoClose()); // closed without an answer: Cancel
  EXPECT_EQ(dialog->GetAnswer(), kAnswerCancel);
  delete dialog;
}

TEST_F(DialogTest, AlertsMakeOnlyTheButtonsTheyAreGivenAndReturnPressesYes)
{
  // Empty titles are how a caller asks for no button at all, which the null getters below confirm.
  auto* bare = new VelUIAlertWindow(kPlainDialog, 0, u"Nothing to answer.", Uni16String(), Uni16String());
  EXPECT_EQ(bare->GetYesButton(), nullptr);
  EXPECT_EQ(bare->GetCancelButton(), nullptr);
  EXPECT_EQ(bare->GetMessage(), u"Nothing to answer.");
  EXPECT_EQ(bare->GetID(), FourCC("null"));
  EXPECT_TRUE(bare->GetMessagePane()->IsTextMultilined());
  delete bare;

  auto* alert = new VelUIAlertWindow(kPlainDialog, 0, u"The file could not be read.", u"OK");
  ASSERT_NE(alert->GetYesButton(), nullptr);
  EXPECT_EQ(alert->GetCancelButton(), nullptr);
  // Counts the row's panes as well, so a Cancel button that was made but not reported would be
  // noticed.
  EXPECT_EQ(alert->GetYesNoPane()->GetNrSubPanes(), 1u);
  alert->Show(nullptr);
  // Key 36 is Return, which reaches the Yes button without the test having set an accept pane.
  EXPECT_TRUE(Key(*alert, 36, 0));
  EXPECT_EQ(alert->GetAnswer(), kAnswerYes);
  EXPECT_TRUE(alert->IsDeletePending());
}

TEST_F(DialogTest, AModalAlertIsAnsweredThroughTheLoopHook)
{
  auto* alert = new VelUIAlertWindow(kModalDialog, FourCC("aler"), u"Replace the file?", u"Replace", u"Cancel");
  LoopOf(*alert).whileRunning = [&] { EXPECT_TRUE(Key(*alert, 53, 0)); }; // Escape
  alert->Show(nullptr);
  // The hook pressed Escape while Show was running, and the alert can still be read because its
  // deletion is only pending.
  EXPECT_EQ(alert->GetAnswer(), kAnswerCancel);
  EXPECT_TRUE(alert->IsDeletePending());
}

TEST_F(DialogTest, EscapeAnswersAnAlertWhoseOneAnswerIsOk)
{
  auto* alert = new VelUIAlertWindow(kModalDialog, FourCC("aler"), u"Saved.", u"OK");
  LoopOf(*alert).whileRunning = [&] { EXPECT_TRUE(Key(*alert, 53, 0)); }; // Escape
  alert->Show(nullptr);
  // With no Cancel button to press, Escape falls to the only answer there is, so the result is Yes
  // and not the initial Cancel.
  EXPECT_EQ(alert->GetAnswer(), kAnswerYes);
  EXPECT_TRUE(alert->IsDeletePending());
}

TEST_F(DialogTest, IconsComeFromThePlatformAndUnknownKindsEmptyThePicture)
{
  std::vector<IconType> asked;
  VelUIAlertWindow::SetIconMaker([&](IconType icon) {
    asked.push_back(icon);
    auto* image = new VelUIDrawingImage(VelUIDrawingImage::kFormatARGB, 64, 64);
    // An image with pixels alone is not valid yet; UpdateImage gives it the platform image that
    // drawing needs.
    image->UpdateImage();
    return image;
  });
  auto* alert = new VelUIAlertWindow(kPlainDialog, 0, u"Message");
  for (IconType icon : {kIconStop, kIconCaution, kIconNote, kIconQuestion}) {
    alert->SetIcon(icon);
    EXPECT_TRUE(alert->GetPicture()->GetDrawingImage() != nullptr) << icon;
  }
  // An unknown kind drops the picture set by the previous round and never reaches the maker, as
  // the unchanged `asked` list shows.
  alert->SetIcon(static_cast<IconType>(4));
  EXPECT_FALSE(alert->GetPicture()->GetDrawingImage() != nullptr);
  EXPECT_EQ(asked, (std::vector<IconType>{kIconStop, kIconCaution, kIconNote, kIconQuestion}));
  delete alert;

  // Unless the caller chose a picture, the kind of alert decides it as it shows: a question
  // when it offers a second answer, else information. The save question warns.
  struct Case {
    const char* name;
    std::function<VelUIAlertWindow*()> make;
    std::vector<IconType> askedAtShow;
  };
  const Case cases[] = {
    {"one answer", [] { return new VelUIAlertWindow(kPlainDialog, 0, u"Done.", u"OK"); }, {kIconNote}},
    {"two answers", [] { return new VelUIAlertWindow(kPlainDialog, 0, u"Replace?", u"Replace", u"Cancel"); },
     {kIconQuestion}},
    {"chosen", [] {
       auto* alert = new VelUIAlertWindow(kPlainDialog, 0, u"Failed.", u"OK");
       alert->SetIcon(kIconStop);
       return alert;
     }, {}},
    {"save question", [] { return new VelUISaveChangesAlertWindow(kPlainDialog, 0, 0); }, {}},
  };
  for (const Case& c : cases) {
    VelUIAlertWindow* shown = c.make();
    // Clearing between construction and Show leaves only the requests made by Show itself, which
    // is what `askedAtShow` lists.
    asked.clear();
    shown->Show(nullptr);
    EXPECT_EQ(asked, c.askedAtShow) << c.name;
    EXPECT_TRUE(shown->GetPicture()->GetDrawingImage() != nullptr) << c.name;
    delete shown;
  }
  asked.clear();
  // Never shown, so the one request recorded can only come from construction.
  delete new VelUISaveChangesAlertWindow(kPlainDialog, 0, 0);
  EXPECT_EQ(asked, std::vector<IconType>{kIconCaution});
  VelUIAlertWindow::SetIconMaker(nullptr);
}

TEST_F(DialogTest, ALongMessageWrapsAtItsWidthAndTheWindowGrowsToShowIt)
{
  auto* alert = new VelUIAlertWindow(kPlainDialog, 0, u"Short.", u"OK");
  alert->Show(nullptr);
  unsigned int width = 0, shortHeight = 0;
  alert->GetSize(width, shortHeight);
  alert->Hide();
  // One run of 300 letters has no space to break at, so wrapping has to work inside a word.
  alert->SetMessage(Uni16String(300, u'x'));
  alert->Show(nullptr);
  unsigned int longWidth = 0, longHeight = 0;
  alert->GetSize(longWidth, longHeight);
  // The width must stay the same: longer text may only make the window taller, with the message
  // pane kept 400 wide.
  EXPECT_EQ(longWidth, width);
  EXPECT_GT(longHeight, shortHeight);
  EXPECT_EQ(alert->GetMessagePane()->GetLocalBounds().GetWidth(), 400);
  delete alert;
}

TEST_F(DialogTest, TheSaveChangesAlertAsksWithTheDocumentsNameAndCommandDDoesNotSave)
{
  auto* alert = new VelUISaveChangesAlertWindow(kPlainDialog, FourCC("save"), FourCC("Save"));
  // Looks the expected texts up by key in the same string table, so the checks hold whatever
  // language is in force.
  auto text = [](const char* key) {
    return VelUILocalization::GetString(FourCC("wind"), FourCC("scha"), key, "VelUIFramework");
  };
  EXPECT_EQ(alert->GetMessage(), text("SAVE CHANGES"));
  EXPECT_EQ(alert->GetYesButton()->GetText(), text("SAVE"));
  EXPECT_EQ(alert->GetNoButton()->GetText(), text("DONT SAVE"));
  EXPECT_EQ(alert->GetAcceptPaneID(), alert->GetYesButton()->GetID());
  EXPECT_EQ(alert->GetRejectPaneID(), alert->GetCancelButton()->GetID());
  // The initial focus is on the button that does not save, although Return is assigned to Save.
  EXPECT_EQ(alert->GetDefaultFocusedPane(), alert->GetNoButton());

  alert->SetDocumentName(u"Carton");
  EXPECT_NE(alert->GetMessage().find(u"Carton"), Uni16String::npos);
  // The name takes the place of a token in the localized text, and no token may be left visible to
  // the user.
  EXPECT_EQ(alert->GetMessage().find(u"__DOCUMENT_NAME__"), Uni16String::npos);
  // An empty name brings back the nameless message, so a name can be withdrawn after it was set.
  alert->SetDocumentName(Uni16String());
  EXPECT_EQ(alert->GetMessage(), text("SAVE CHANGES"));

  alert->Show(nullptr);
  EXPECT_FALSE(Key(*alert, 2, 0x100 | 0x200, u'd')); // Command-Shift-D is the window's
  alert->GetNoButton()->Disable();
  // The shortcut obeys the button's state: while Don't Save is disabled the key is left unhandled
  // and the answer stays as it was.
  EXPECT_FALSE(Key(*alert, 2, 0x100, u'd'));
  alert->GetNoButton()->Enable();
  EXPECT_EQ(alert->GetAnswer(), kAnswerCancel);
  // The same key and modifiers now succeed, so the refusal above was due to the disabled button.
  // The window is answered here and freed by the fixture.
  EXPECT_TRUE(Key(*alert, 2, 0x100, u'd'));
  EXPECT_EQ(alert->GetAnswer(), kAnswerNo);
}
