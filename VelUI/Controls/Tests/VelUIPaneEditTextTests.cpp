/*
 * Checks the multi-line edit text pane and the search field against recording halves that stand in
 * for the native controls. Tests feed typing and key events in through the half or HandleEvent,
 * then compare the message codes a listener logged, the calls the half recorded and whether an
 * event was left unhandled. Menus are covered in both directions: what the pane puts in or
 * enables, and what it does with a chosen item.
 */
#include "TextControlsTestSupport.h"
#include "VelUI/Controls/VelUIPaneEditText.h"
#include "VelUI/Controls/VelUIPopupMenuParameters.h"
#include "VelUI/Core/VelUIMenu.h"
#include "VelUI/Core/VelUIMenuItem.h"
#include "VelUI/Testing/VelUIRecordingTextImps.h"

using namespace VelUI;
using namespace VelUIControlsTest;

namespace {

class EditTextTest : public ControlsTest {
protected:
  EditTextTest()
  {
    view = new VelUIPaneEditText(root.get(), FourCC("note"), kTextWrap);
    view->AddListener(&log);
  }
  // The reference cast throws std::bad_cast if the pane was given another kind of half, so a wrong
  // factory shows up at once.
  VelUIRecordingEditTextImp& Half() const { return dynamic_cast<VelUIRecordingEditTextImp&>(*view->GetImp()); }

  VelUIPaneEditText* view = nullptr;
  MessageLog log;
};

// Fills the search menu with one item and keeps the item chosen.
class MenuFiller : public VelSys::Listener {
public:
  // Serves both halves of the menu exchange: on pops it adds an item to the menu carried by the
  // message, on pope it notes the item that was picked.
  bool ListenToMessageSelf(const VelSys::Broadcaster*, unsigned long code, VelSys::BroadcastParameter* parameter) override
  {
    if (code == FourCC("pops")) {
      auto* setup = dynamic_cast<BroadcastSetupPopupMenuParameters*>(parameter);
      part = setup->GetPartID();
      new VelUIMenuItem(u"Recent", &setup->GetMenu(), nullptr);
    } else if (code == FourCC("pope")) {
      chosen = dynamic_cast<BroadcastPopupMenuItemParameter*>(parameter)->GetValue();
    }
    return true;
  }
  // Starts at -1 so that the 0 expected later can come just from a received pops message.
  int part = -1;
  VelUIMenuItem* chosen = nullptr;
};

} // namespace

TEST_F(EditTextTest, IsBuiltWithItsWrapModeAndAskesForTheViewportAndScrollBar)
{
  EXPECT_EQ(view->GetClassID(), FourCC("etxt"));
  ASSERT_EQ(Half().creates.size(), 1u);
  EXPECT_EQ(Half().wrap, kTextWrap);
  EXPECT_FALSE(view->IsTooltipEnabled());
  unsigned int width = 0, height = 0;
  view->GetStandardSize(width, height);
  EXPECT_EQ(width, 120u);
  EXPECT_EQ(height, 100u);
  // The viewport size excludes the scroll bar: a width of 300 is reported as 320, while the height
  // of 40 stays as given.
  view->SetViewportStandardSize(300, 40);
  view->GetStandardSize(width, height);
  EXPECT_EQ(width, 320u);
  EXPECT_EQ(height, 40u);
}

TEST_F(EditTextTest, ReportsEditsAndKeepsReturnAndTab)
{
  Half().Type(u"line");
  EXPECT_EQ(Codes(log), "vale");
  // The view keeps 0x24 and 0x30 for itself and marks them handled; the other three must stay
  // unhandled so that something else can act on them.
  for (unsigned int code : {0x24u, 0x30u, 0x35u, 0x4Cu, 0x64u}) {
    VelUIKeyboardEvent key = Key(code);
    view->HandleEvent(key);
    const bool passes = code == 0x35 || code == 0x4C || code == 0x64;
    EXPECT_EQ(key.IsHandled(), !passes) << code;
  }
  log.messages.clear();
  view->ClearText();
  EXPECT_EQ(Codes(log), "pval");
  // The text is already empty, so a second clear must not add another pval.
  view->ClearText();
  EXPECT_EQ(Codes(log), "pval");
}

TEST_F(EditTextTest, ReadOnlyDisablesCutAndPasteButNotCopy)
{
  // The view starts out editable, so this is no change and must not reach the half.
  view->SetReadOnly(false);
  EXPECT_TRUE(Half().readOnlyCalls.empty());
  view->SetReadOnly(true);
  EXPECT_EQ(Half().readOnlyCalls, std::vector<bool>{true});
  // With pasting possible in the half and a selection made, read-only is the one thing left that
  // can refuse cut and paste.
  Half().canPaste = true;
  view->SetSelection(0, 3);
  EXPECT_TRUE(view->CanCopy());
  EXPECT_FALSE(view->CanCut());
  EXPECT_FALSE(view->CanPaste());

  VelUIMenu menu;
  view->DoSetupContextualMenu(&menu, {0, 0});
  ASSERT_NE(menu.GetMenuItemWithCommand(FourCC("cut ")), nullptr);
  EXPECT_FALSE(menu.GetMenuItemWithCommand(FourCC("cut "))->IsEnabled());
  EXPECT_TRUE(menu.GetMenuItemWithCommand(FourCC("copy"))->IsEnabled());
  EXPECT_FALSE(menu.GetMenuItemWithCommand(FourCC("past"))->IsEnabled());

  // Placing the caret drops the selection made above.
  view->SetPosition(2);
  EXPECT_FALSE(view->HasSelection());
}

TEST_F(EditTextTest, MenuCommandsActOnTheView)
{
  VelUIMenuItem cut(FourCC("cut "));
  VelUIMenuItem paste(FourCC("past"));
  VelUIMenuItem font(FourCC("shfp"));
  VelUIMenuItem other(FourCC("xxxx"));
  EXPECT_TRUE(view->ExecuteMenuItem(cut));
  EXPECT_TRUE(view->ExecuteMenuItem(paste));
  view->ExecuteMenuItem(font);
  // An unknown command is turned down and must leave no call in the half, which is why the list
  // below has three entries.
  EXPECT_FALSE(view->ExecuteMenuItem(other));
  EXPECT_EQ(Half().calls, (std::vector<std::string>{"Cut", "Paste", "ShowFontDialog"}));
  // The update has to switch the disabled font item back on. For cut it returns false, leaving
  // that item to others.
  font.SetEnabled(false);
  EXPECT_TRUE(view->HandleMenuItemUpdate(font));
  EXPECT_TRUE(font.IsEnabled());
  EXPECT_FALSE(view->HandleMenuItemUpdate(cut));

  VelUIMenu menu;
  view->DoSetupContextualMenu(&menu, {0, 0});
  view->DoExecuteContextualMenu(menu.GetMenuItemWithCommand(FourCC("copy")));
  EXPECT_EQ(Half().calls.back(), "Copy");
}

namespace {

class SearchFieldTest : public ControlsTest {
protected:
  SearchFieldTest()
  {
    field = new VelUIPaneSearchField(root.get(), FourCC("find"));
    field->AddListener(&log);
  }
  VelUIRecordingSearchFieldImp& Half() const { return dynamic_cast<VelUIRecordingSearchFieldImp&>(*field->GetImp()); }

  VelUIPaneSearchField* field = nullptr;
  MessageLog log;
};

} // namespace

TEST_F(SearchFieldTest, ReportsEditsAcceptsOnReturnAndEmptiesOnEscape)
{
  EXPECT_EQ(field->GetClassID(), FourCC("srfd"));
  Half().Type(u"abc");
  // Accepting sends vala but leaves the event unhandled, so the key can still serve the
  // surrounding window. Both 0x24 and 0x4C accept, hence two vala after the vale from typing.
  VelUIKeyboardEvent enter = Key(0x24);
  field->HandleEvent(enter);
  EXPECT_FALSE(enter.IsHandled());
  VelUIKeyboardEvent again = Key(0x4C);
  field->HandleEvent(again);
  EXPECT_EQ(Codes(log), "vale vala vala");

  log.messages.clear();
  VelUIKeyboardEvent escape = Key(0x35);
  field->HandleEvent(escape);
  EXPECT_EQ(field->GetText(), u"");
  EXPECT_EQ(Codes(log), "pval");
  // With the field already empty the same key changes nothing, so the log stays at one pval.
  field->HandleEvent(escape);
  EXPECT_EQ(Codes(log), "pval");

  VelUIKeyboardEvent letter = Key(0x00);
  field->HandleEvent(letter);
  EXPECT_TRUE(letter.IsHandled());
}

TEST_F(SearchFieldTest, PassesItsSettingsAndItsMenuToTheListeners)
{
  field->SetDescriptiveText(u"Search");
  field->SetPrototypeText(u"a long query");
  field->SetHasMenu(true);
  EXPECT_EQ(Half().descriptiveText, u"Search");
  EXPECT_EQ(Half().prototypeText, u"a long query");
  EXPECT_TRUE(Half().hasMenu);

  MenuFiller filler;
  field->AddListener(&filler);
  VelUIPopupMenu menu;
  // The field adds no items itself: the menu is filled by the listener during this call, so the
  // single item counted below is the filler's.
  field->SetupPopupMenu(menu);
  EXPECT_EQ(filler.part, 0);
  ASSERT_EQ(menu.GetNrMenuItems(), 1u);
  field->ExecutePopupMenuItem(*menu.GetMenuItem(0));
  EXPECT_EQ(filler.chosen, menu.GetMenuItem(0));
}
