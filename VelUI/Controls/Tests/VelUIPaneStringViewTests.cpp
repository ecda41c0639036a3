/*
 * Checks a pane that shows a string on a static card and swaps to an edit card while it is being
 * edited. Tests put the row into the selected state, send clicks straight to the pane, type
 * through the recording half of the field, then accept or cancel. Accepting writes the text to the
 * model, cancelling restores it from there, and both return to the static card. The last test
 * covers the variant that edits with a combo box.
 */
#include "TextControlsTestSupport.h"
#include "VelUI/Controls/VelUIPaneComboBox.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Controls/VelUIPaneStringView.h"
#include "VelUI/Core/VelUIThemeOptions.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUICardLayout.h"
#include "VelUI/Models/VelUIStringListModel.h"
#include "VelUI/Models/VelUIStringModel.h"
#include "VelUI/Testing/VelUIRecordingTextImps.h"

using namespace VelUI;
using namespace VelUIControlsTest;

namespace {

// Shows the text in brackets.
class BracketFormatter : public VelUIModelFormatter {
public:
  Uni16String GetString(const VelUIModel& model) const override
  {
    // The cast is unchecked, so this formatter may be used only with string models.
    return u"[" + static_cast<const VelUIStringModel&>(model).GetString() + u"]";
  }
};

class StringViewTest : public ControlsTest {
protected:
  StringViewTest() : window(0x102, FourCC("strv"), nullptr)
  {
    view = new VelUIPaneStringView(window.GetWindowPane());
    view->SetLocalBounds(Rect(0, 0, 24, 200));
    view->UpdateGeometry();
  }
  // Members are destroyed in reverse order, so the model goes before the window that holds the
  // view. The view therefore lets go of the model first.
  ~StringViewTest() override { view->SetModel(nullptr); }
  VelUIRecordingDataEntryImp& FieldHalf() const
  {
    return dynamic_cast<VelUIRecordingDataEntryImp&>(*view->GetEditField()->GetImp());
  }
  // There is no list around the view here, so the theme options alone stand for a selected row.
  void SelectRow()
  {
    VelUIThemeOptions options;
    options.SetSelected(true);
    view->SetThemeOptions(options);
  }
  void Click(unsigned int modifiers = 0, unsigned int count = 1)
  {
    view->DoClickAction(VelUIPane::ClickActionParameters({5, 5}, modifiers, count));
  }

  VelUIWindow window;
  VelUIPersistentStringModel model{u"alpha"};
  VelUIPaneStringView* view = nullptr;
};

} // namespace

TEST_F(StringViewTest, StartsOnTheEditCardUntilAModelIsSet)
{
  EXPECT_EQ(view->GetClassID(), FourCC("strv"));
  EXPECT_EQ(view->GetCardLayout()->GetVisibleCard(), kStringViewEditCard);
  // Without a model, leaving edit mode does not bring up the static card.
  view->SetEditModeActive(false);
  EXPECT_EQ(view->GetCardLayout()->GetVisibleCard(), kStringViewEditCard);
  view->SetModel(&model);
  EXPECT_EQ(view->GetCardLayout()->GetVisibleCard(), kStringViewStaticCard);
  EXPECT_EQ(view->GetStaticText()->GetText(), u"alpha");
  EXPECT_EQ(view->GetEditField()->GetText(), u"alpha");
}

TEST_F(StringViewTest, ASingleClickInASelectedRowEditsAndAcceptingWritesTheModel)
{
  view->SetModel(&model);
  Click();
  EXPECT_FALSE(view->IsEditModeActive()); // the row is not selected
  SelectRow();
  // In a selected row a click with a modifier and a triple click are both refused; so is a plain
  // click while the view is not editable.
  Click(0x100);
  Click(0, 3);
  EXPECT_FALSE(view->IsEditModeActive());
  view->SetEditable(false);
  Click();
  EXPECT_FALSE(view->IsEditModeActive());
  view->SetEditable(true);
  Click();
  EXPECT_TRUE(view->IsEditModeActive());
  EXPECT_EQ(view->GetCardLayout()->GetVisibleCard(), kStringViewEditCard);
  // A further click while editing neither ends the edit nor restarts it.
  Click();
  EXPECT_TRUE(view->IsEditModeActive());

  // Typing goes through the half, as a user's input would, and the model changes only on
  // acceptance.
  FieldHalf().Type(u"beta");
  VelUIKeyboardEvent enter = Key(0x24);
  view->GetEditField()->HandleEvent(enter);
  EXPECT_TRUE(enter.IsHandled()); // not the window's default button
  EXPECT_EQ(model.GetString(), u"beta");
  EXPECT_FALSE(view->IsEditModeActive());
  EXPECT_EQ(view->GetCardLayout()->GetVisibleCard(), kStringViewStaticCard);
  EXPECT_EQ(view->GetStaticText()->GetText(), u"beta");
}

// The second click of a double click finds the row its first click selected: it edits.
TEST_F(StringViewTest, ADoubleClickInARowItsFirstClickSelectedEdits)
{
  view->SetModel(&model);
  Click();
  EXPECT_FALSE(view->IsEditModeActive());
  SelectRow();
  Click(0, 2);
  EXPECT_TRUE(view->IsEditModeActive());
  EXPECT_EQ(view->GetCardLayout()->GetVisibleCard(), kStringViewEditCard);
}

TEST_F(StringViewTest, EscapeRestoresTheModelsTextAndShowsTheStaticCard)
{
  view->SetModel(&model);
  view->SetEditModeActive(true);
  MessageLog log;
  // The log listens from before the typing, so the count below covers both steps: typing and
  // cancelling together send a single 'valc'.
  view->GetEditField()->AddListener(&log);
  FieldHalf().Type(u"gamma");
  VelUIKeyboardEvent escape = Key(0x35);
  view->GetEditField()->HandleEvent(escape);
  EXPECT_TRUE(escape.IsHandled()); // not the window's cancel button
  EXPECT_EQ(view->GetEditField()->GetText(), u"alpha");
  EXPECT_EQ(model.GetString(), u"alpha");
  EXPECT_EQ(log.Count(FourCC("valc")), 1);
  EXPECT_FALSE(view->IsEditModeActive());
  EXPECT_EQ(view->GetCardLayout()->GetVisibleCard(), kStringViewStaticCard);
}

TEST_F(StringViewTest, TheEditFieldNeverAsksForMoreThanItsCard)
{
  view->SetLocalBounds(Rect(0, 0, 24, 124));
  view->SetEditModeActive(true);
  VelUIPane* card = view->GetEditField()->GetParent();
  // The limit tested below is the card's width, so the test first makes sure that the card has
  // followed the view's new bounds.
  ASSERT_EQ(card->GetLocalBounds().right - card->GetLocalBounds().left, 124);
  unsigned int width = 0, height = 0;
  FieldHalf().standardSize = Rect(0, 0, 22, 60);
  view->GetEditField()->GetStandardSize(width, height);
  // The field adds 16 to the half's 60. With 300 it would want 316, and the card's 124 caps it.
  EXPECT_EQ(width, 76u);
  FieldHalf().standardSize = Rect(0, 0, 22, 300);
  view->GetEditField()->GetStandardSize(width, height);
  EXPECT_EQ(width, 124u);
}

TEST_F(StringViewTest, AFormatterAndThenNoneMakeTheStaticTextFollowTheConvertorAgain)
{
  view->SetModel(&model);
  view->SetFormatter(new BracketFormatter());
  view->SetModel(&model);
  EXPECT_EQ(view->GetStaticText()->GetText(), u"[alpha]");
  // The formatter changes only the static text; the editor keeps the plain string, so the brackets
  // cannot get into the model.
  EXPECT_EQ(view->GetEditField()->GetText(), u"alpha");
  view->SetFormatter(nullptr);
  EXPECT_EQ(view->GetStaticText()->GetText(), u"alpha");
  // Without convertor the editor writes nothing and the static text shows nothing.
  view->SetConvertor(nullptr);
  EXPECT_EQ(view->GetStaticText()->GetText(), u"");
  view->SetEditModeActive(true);
  FieldHalf().Type(u"delta");
  view->GetEditField()->DoValueFieldAccepted();
  EXPECT_EQ(model.GetString(), u"alpha");
}

TEST_F(StringViewTest, DestroyingTheViewWhileItsFieldHasTheFocusIsSafe)
{
  view->SetModel(&model);
  view->SetEditModeActive(true);
  Focus(view->GetEditField());
  FieldHalf().Type(u"epsilon");
  // The model is detached while typed text is still pending, and neither this nor the deletion of
  // the focused field may write that text.
  view->SetModel(nullptr);
  delete view;
  // The fixture's destructor calls through this pointer, so it needs a live view again.
  view = new VelUIPaneStringView(window.GetWindowPane());
  EXPECT_EQ(model.GetString(), u"alpha");
}

TEST_F(StringViewTest, TheComboViewEditsWithItsComboBox)
{
  auto* combo = new VelUIPaneStringComboView(window.GetWindowPane());
  // The class ID differs from the plain view's 'strv'.
  EXPECT_EQ(combo->GetClassID(), FourCC("cont"));
  VelUIStringListModel strings;
  strings.AddString(u"one");
  combo->SetStringListModel(&strings);
  combo->AddString(u"two");
  auto& half = dynamic_cast<VelUIRecordingComboBoxImp&>(*combo->GetComboBox()->GetImp());
  // Adding a string by hand after setting a list model leaves only that string in the box: "one"
  // is gone.
  EXPECT_EQ(half.Shown(), std::vector<Uni16String>{u"two"});
  combo->SetModel(&model);
  EXPECT_EQ(combo->GetStaticText()->GetText(), u"alpha");
  combo->SetEditModeActive(true);
  EXPECT_EQ(combo->GetCardLayout()->GetVisibleCard(), kStringViewComboCard);
  half.Type(u"two");
  combo->GetComboBox()->DoValueFieldAccepted();
  EXPECT_EQ(model.GetString(), u"two");
  EXPECT_FALSE(combo->IsEditModeActive());

  // The static card is measured on the prototype and the arrow's room.
  auto& textHalf = dynamic_cast<VelUIRecordingStaticTextImp&>(*combo->GetStaticText()->GetImp());
  textHalf.standardSize = Rect(0, 0, 18, 10);
  combo->SetPrototypeText(u"0123456789");
  unsigned int width = 0, height = 0;
  combo->GetStaticText()->GetStandardSize(width, height);
  // The 10 prototype characters and room worth 6 more, at 9 pixels each, make 144; the half's own
  // width of 10 is not used.
  EXPECT_EQ(width, 16u * 9u);
  combo->SetModel(nullptr);
  // The list model is a local, while the combo view lives on in the window, so it has to be
  // detached here. The fixture's destructor detaches the string model from its own view only, not
  // from this one.
  combo->SetStringListModel(nullptr);
}
