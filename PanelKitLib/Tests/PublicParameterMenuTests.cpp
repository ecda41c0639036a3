/*
 * Runs the two commands of a parameter link's contextual menu, the public toggle and the localized
 * name dialog, and checks what they change in the activity. Setup builds a fresh menu for a link,
 * Run executes one of its items and delivers the posted events, and AnswerWith, which has to come
 * before Run, tells the window factory what the user does in the dialog. After a toggle the tests
 * read the check mark from a newly built menu.
 */
#include "LinkedWidgetTestSupport.h"
#include "PanelKitLib/PublicParameterMenu.h"
#include "VelSys/Localization.h"
#include "VelUI/Controls/VelUIPaneEditEntry.h"
#include "VelUI/Controls/VelUIYesNoWindow.h"
#include "VelUI/Core/VelUIMenu.h"
#include "VelUI/Core/VelUIMenuItem.h"
#include "VelUI/Testing/VelUIRecordingTextImps.h"

using namespace PanelKitTest;

namespace {

// Searches depth first and takes the pane itself when it is already an edit entry, so the first
// entry in sub pane order wins. Null means that the whole tree has none.
VelUI::VelUIPaneEditEntry* FindEntry(VelUI::VelUIPane* pane)
{
  if (auto* entry = dynamic_cast<VelUI::VelUIPaneEditEntry*>(pane))
    return entry;
  // GetSubPane ends the loop by returning null past the last child, so no count is needed.
  for (unsigned long i = 0; VelUI::VelUIPane* child = pane->GetSubPane(i); ++i)
    if (VelUI::VelUIPaneEditEntry* found = FindEntry(child))
      return found;
  return nullptr;
}

class PublicMenuTest : public LinkedWidgetTest {
protected:
  // The menu for a link; the items stay in `menu`.
  VelUI::VelUIMenuItem* Setup(Halix::ParameterLinkModel& link, unsigned int command)
  {
    // This destroys the menu of the previous call. An item pointer from an earlier Setup must
    // therefore not be used after the next Setup or Run.
    menu = std::make_unique<VelUI::VelUIMenu>();
    Halix::SetupPublicContextualMenu(menu.get(), link);
    return menu->GetMenuItemWithCommand(command);
  }
  void Run(Halix::ParameterLinkModel& link, unsigned int command)
  {
    VelUI::VelUIMenuItem* item = Setup(link, command);
    // A failed ASSERT leaves Run alone, not the calling test, which goes on with its own checks.
    ASSERT_NE(item, nullptr);
    Halix::ExecutePublicContextualMenu(item, link);
    DeliverPostedEvents();
  }
  // The user types `text` in the dialog and answers with Yes or Cancel.
  void AnswerWith(const Uni16String& text, bool yes)
  {
    // The text and the answer are captured by copy, because the lambda runs when a dialog is
    // shown, after AnswerWith has returned.
    factory.answer = [text, yes, this](VelUI::VelUIWindow& shown) {
      auto& dialog = dynamic_cast<VelUI::VelUIYesNoWindow&>(shown);
      title = dialog.GetText();
      VelUI::VelUIPaneEditEntry* entry = FindEntry(dialog.GetWindowPane());
      ASSERT_NE(entry, nullptr);
      // Read before Type replaces it, so shownName is the name the dialog opened with.
      shownName = entry->GetText();
      dynamic_cast<VelUI::VelUIRecordingDataEntryImp&>(*entry->GetImp()).Type(text);
      if (yes)
        dialog.Yes();
      else
        dialog.Cancel();
    };
  }

  std::unique_ptr<VelUI::VelUIMenu> menu;
  Uni16String title;
  Uni16String shownName;
};

} // namespace

TEST_F(PublicMenuTest, ThePublicItemTogglesAndShowsTheStateWithACheckMark)
{
  Halix::ParameterLinkModel link{&activity, FourCC("Blee"), 0};
  VelUI::VelUIMenuItem* item = Setup(link, Halix::kPublicParameterCommand);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->GetText(), VelSys::Localization::GetString("ctxm/menu/PUBLIC", "", "") + u" (Bleed)");
  // 0 means no mark. The same item has mark 18 once the parameter is public.
  EXPECT_EQ(item->GetMark(), 0);
  VelUI::VelUIMenuItem* name = menu->GetMenuItemWithCommand(Halix::kLocalizedNameCommand);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->GetText(), VelSys::Localization::GetString("ctxm/menu/LOCALIZED NAME", "", "") + u"...");
  EXPECT_EQ(menu->GetNrMenuItems(), 2u);

  Run(link, Halix::kPublicParameterCommand);
  EXPECT_TRUE(activity.GetPublicParameterList().IsPublic(FourCC("Blee"), 0));
  EXPECT_TRUE(activity.IsActivityDirty());
  EXPECT_EQ(Setup(link, Halix::kPublicParameterCommand)->GetMark(), 18);

  // Without this reset the flag of the first toggle would still be set, and the check below could
  // not show that switching off marks the activity too.
  activity.SetActivityDirty(false);
  Run(link, Halix::kPublicParameterCommand);
  EXPECT_FALSE(activity.GetPublicParameterList().IsPublic(FourCC("Blee"), 0));
  EXPECT_TRUE(activity.IsActivityDirty());
  EXPECT_EQ(Setup(link, Halix::kPublicParameterCommand)->GetMark(), 0);
}

TEST_F(PublicMenuTest, AnUndeclaredKeyWorksOnThePublicListAloneAndHasNoNameToEdit)
{
  Halix::ParameterLinkModel link{&activity, FourCC("Nope"), 0};
  // No declared parameter means no name in parentheses, just the bare localized word.
  EXPECT_EQ(Setup(link, Halix::kPublicParameterCommand)->GetText(),
            VelSys::Localization::GetString("ctxm/menu/PUBLIC", "", ""));
  Run(link, Halix::kPublicParameterCommand);
  EXPECT_TRUE(activity.GetPublicParameterList().IsPublic(FourCC("Nope"), 0));
  EXPECT_EQ(Setup(link, Halix::kPublicParameterCommand)->GetMark(), 18);

  // Run asserts that the item exists, so the name item is offered here as well; executing it opens
  // no dialog.
  Run(link, Halix::kLocalizedNameCommand);
  EXPECT_EQ(factory.loopsRun, 0);
}

TEST_F(PublicMenuTest, ANestedParameterIsPublicButHasNoLocalizedNameItemEffect)
{
  Halix::ParameterLinkModel link{&activity, FourCC("Nest"), 0};
  EXPECT_EQ(Setup(link, Halix::kPublicParameterCommand)->GetText(),
            VelSys::Localization::GetString("ctxm/menu/PUBLIC", "", "") + u" (Nested)");
  Run(link, Halix::kPublicParameterCommand);
  // The state is read from the nested parameter itself, the first one inside the property of the
  // activity's fourth parameter.
  EXPECT_TRUE(activity.GetParameters()[3].GetProperty()->GetParameters()->front().IsPublic(0));

  AnswerWith(u"Verschachtelt", true);
  Run(link, Halix::kLocalizedNameCommand);
  EXPECT_EQ(factory.loopsRun, 0) << "only top-level parameters have the dialog";
}

TEST_F(PublicMenuTest, TheLocalizedNameDialogWritesOnYesAndMarksDirtyOnlyForANewText)
{
  Halix::ParameterLinkModel link{&activity, FourCC("Blee"), 0};
  ActivityParameter& bleed = activity.GetParameters()[0];
  bleed.SetLocalizedName("Beschnitt", 0);

  AnswerWith(u"Anschnitt", true);
  Run(link, Halix::kLocalizedNameCommand);
  EXPECT_EQ(factory.loopsRun, 1);
  EXPECT_EQ(shownName, u"Beschnitt");
  EXPECT_NE(title.find(u" (Bleed)"), Uni16String::npos);
  EXPECT_EQ(bleed.GetLocalizedName(0), "Anschnitt");
  EXPECT_TRUE(activity.IsActivityDirty());

  // Cleared so that the flag can tell whether storing "Anschnitt" over "Anschnitt" counts as a
  // change.
  activity.SetActivityDirty(false);
  AnswerWith(u"Anschnitt", true);
  Run(link, Halix::kLocalizedNameCommand);
  EXPECT_EQ(bleed.GetLocalizedName(0), "Anschnitt");
  EXPECT_FALSE(activity.IsActivityDirty()) << "the same text again is no change";

  // With Cancel the typed text is dropped: both the stored name and the dirty flag stay as they
  // were.
  AnswerWith(u"Verworfen", false);
  Run(link, Halix::kLocalizedNameCommand);
  EXPECT_EQ(bleed.GetLocalizedName(0), "Anschnitt");
  EXPECT_FALSE(activity.IsActivityDirty());
}

TEST_F(PublicMenuTest, SubKeysOfOneParameterHaveTheirOwnStateAndName)
{
  // Both links have the same key and differ in the sub key alone, so state kept per key would show
  // the mark of the first on the second.
  Halix::ParameterLinkModel first{&activity, FourCC("Name"), static_cast<int32_t>(FourCC("fold"))};
  Halix::ParameterLinkModel second{&activity, FourCC("Name"), static_cast<int32_t>(FourCC("file"))};
  Run(first, Halix::kPublicParameterCommand);
  EXPECT_EQ(Setup(first, Halix::kPublicParameterCommand)->GetMark(), 18);
  EXPECT_EQ(Setup(second, Halix::kPublicParameterCommand)->GetMark(), 0);

  AnswerWith(u"Ordner", true);
  Run(first, Halix::kLocalizedNameCommand);
  AnswerWith(u"Datei", true);
  Run(second, Halix::kLocalizedNameCommand);
  const ActivityParameter& name = activity.GetParameters()[2];
  EXPECT_EQ(name.GetLocalizedName(first.mSubKey), "Ordner");
  EXPECT_EQ(name.GetLocalizedName(second.mSubKey), "Datei");
  // Names given to sub keys do not spill over to sub key 0, which still has none.
  EXPECT_EQ(name.GetLocalizedName(0), "");
}

TEST_F(PublicMenuTest, OtherItemsAreIgnored)
{
  Halix::ParameterLinkModel link{&activity, FourCC("Blee"), 0};
  VelUI::VelUIMenu other;
  auto* item = new VelUI::VelUIMenuItem(u"Copy", &other, nullptr);
  // A command that is neither of the menu's two: the call must leave both the dirty flag and the
  // public list untouched.
  item->SetCommandID(FourCC("copy"));
  Halix::ExecutePublicContextualMenu(item, link);
  EXPECT_FALSE(activity.IsActivityDirty());
  EXPECT_EQ(activity.GetPublicParameterList().Count(), 0u);
}
