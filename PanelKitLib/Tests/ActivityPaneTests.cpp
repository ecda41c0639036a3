/*
 * Tests the activity pane and the helpers around it: links, the commit hook, localisation, dirty
 * marking, the action-list editor hook, path and distance text, and the string models. The pane
 * tests use the fixture's activity and windows, with a recording field implementation in place of
 * real typing. The path, distance and model tests need no fixture. The editor hook is global
 * state, so its test has to leave it uninstalled.
 */
#include "LinkedWidgetTestSupport.h"
#include "PanelKitLib/ActionListEditor.h"
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/DistanceAndPaths.h"
#include "PanelKitLib/StringEditEntry.h"
#include "PanelKitLib/StringPropertyModel.h"
#include "VelGenLib/Units.h"
#include "VelSys/FileSpec.h"
#include "VelUI/Testing/VelUIRecordingTextImps.h"

using namespace PanelKitTest;

namespace {

// Counts the calls that CommitChanges passes on to the protected hook.
class CommittingPane : public Halix::ActivityPane {
public:
  using ActivityPane::ActivityPane;
  int commits = 0;

protected:
  void CommitChangesSelf() override { ++commits; }
};

class ActivityPaneTest : public LinkedWidgetTest {};

} // namespace

TEST_F(ActivityPaneTest, EveryLinkIsANewObjectWithTheActivityAndKey)
{
  StepKernel::acteditpartyp edit;
  auto* pane = new Halix::ActivityPane(Root(), activity, &edit);
  EXPECT_EQ(pane->GetEditParameters(), &edit);
  // The caller owns what GetLink returns, hence the unique pointers.
  std::unique_ptr<Halix::ParameterLinkModel> first(pane->GetLink(FourCC("Blee")));
  std::unique_ptr<Halix::ParameterLinkModel> second(pane->GetLink(FourCC("Blee")));
  // Separate objects matter because a widget such as TemplateButton deletes its link; two widgets
  // sharing one would delete it twice.
  EXPECT_NE(first.get(), second.get());
  for (auto* link : {first.get(), second.get()}) {
    EXPECT_EQ(link->mActivity, &activity);
    EXPECT_EQ(link->mKey, FourCC("Blee"));
    EXPECT_EQ(link->mSubKey, 0);
  }
}

TEST_F(ActivityPaneTest, CommitRunsTheHookAndTheBaseChangesNothing)
{
  auto* plain = new Halix::ActivityPane(Root(), activity, nullptr);
  plain->CommitChanges();
  EXPECT_FALSE(activity.IsActivityDirty());
  EXPECT_EQ(activity.dirtySignals, 0);

  auto* committing = new CommittingPane(Root(), activity, nullptr);
  committing->CommitChanges();
  EXPECT_EQ(committing->commits, 1);
}

TEST_F(ActivityPaneTest, PushedSetupLooksTextsUpUnderTheActivity)
{
  auto* pane = new Halix::ActivityPane(Root(), activity, nullptr);
  const Uni16String before = pane->GetLocalizedStringAsUni16String("BLEED");
  pane->PushLocalizationSetup("PagoraProcessorUI");
  const Uni16String pushed = pane->GetLocalizedStringAsUni16String("BLEED");
  EXPECT_NE(pushed, before);
  EXPECT_NE(pushed.find(u"TstA"), Uni16String::npos) << "a missing text shows its key, module included";
  // The pop goes to the window although the pane did the push; the last comparison shows that the
  // two cancel out.
  window->PopLocalizationSetup();
  EXPECT_EQ(pane->GetLocalizedStringAsUni16String("BLEED"), before);
}

TEST_F(ActivityPaneTest, ALinkedEntryOfThePaneMarksTheActivityDirtyWhenItsTextIsAccepted)
{
  auto* pane = new Halix::ActivityPane(Root(), activity, nullptr);
  auto* entry = new Halix::StringEditEntry(pane, activity.name, pane->GetLink(FourCC("Name")));
  // The cast to a reference throws when the field was built on another implementation, so the test
  // fails here and not later on a wrong object.
  auto& half = dynamic_cast<VelUI::VelUIRecordingDataEntryImp&>(*entry->GetImp());
  half.Type(u"A");
  EXPECT_FALSE(activity.IsActivityDirty()) << "typing may still be taken back";
  EXPECT_EQ(activity.name.GetString(), u"") << "the parameter is written on accept only";
  // Ending the edit is what accepts the text: it goes through the entry's model into the
  // parameter, and the field marks the activity dirty through its link.
  half.EndEditing();
  EXPECT_TRUE(activity.IsActivityDirty());
  EXPECT_EQ(activity.name.GetString(), u"A");
}

namespace {

class FakeEditor : public Halix::ActionListEditor {
public:
  VelUI::VelUIWindow* Create() override { return &created; }
  VelUI::VelUIWindow* OpenActionList(const VelSys::FileSpec&) override
  {
    ++opened;
    return &created;
  }
  // Both operations hand out this one member, so a test can compare addresses, and the window
  // lives just as long as the fake.
  VelUI::VelUIWindow created{0x100, FourCC("ALed"), nullptr};
  int opened = 0;
};

} // namespace

TEST_F(ActivityPaneTest, TheEditorHookAnswersOnlyWhileInstalled)
{
  const VelSys::FileSpec file;
  EXPECT_FALSE(Halix::HaveActionListEditor());
  EXPECT_EQ(Halix::CreateActionListEditor(), nullptr);
  EXPECT_EQ(Halix::OpenActionListEditor(file), nullptr);
  {
    FakeEditor editor;
    Halix::SetActionListEditor(&editor);
    EXPECT_TRUE(Halix::HaveActionListEditor());
    EXPECT_EQ(Halix::CreateActionListEditor(), &editor.created);
    EXPECT_EQ(Halix::OpenActionListEditor(file), &editor.created);
    EXPECT_EQ(editor.opened, 1);
    // The hook keeps a plain pointer, so it is removed before the scope ends and destroys the
    // editor.
    Halix::SetActionListEditor(nullptr);
  }
  EXPECT_FALSE(Halix::HaveActionListEditor());
  EXPECT_EQ(Halix::CreateActionListEditor(), nullptr);
}

TEST(PanelKitPaths, AbsoluteAndGenericPaths)
{
  struct Case {
    const char* path;
    bool absolute;
    bool generic;
  };
  // Absolute depends on the leading slash alone, so "C:/x" is not absolute. Generic fails on a
  // backslash, on a single letter followed by a colon at the start, and on a second colon: "ab:c"
  // passes, "ab:c:d" does not.
  const Case cases[] = {
      {"", false, true},           {"a/b", false, true},        {"/a/b", true, true},
      {"a\\b", false, false},      {"C:/x", false, false},      {"/C:x", true, true},
      {"ab:c", false, true},       {"ab:c:d", false, false},    {"/x\\y", true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Halix::IsAbsolutePath(c.path), c.absolute) << c.path;
    EXPECT_EQ(Halix::IsGenericPath(c.path), c.generic) << c.path;
  }
}

TEST(PanelKitDistances, TextIsTrimmedAndTheUnitFollowsAfterOneBlank)
{
  for (int distance : {0, 72000, -36000, 1234567}) {
    const std::string number = Halix::DistanceToString(distance, false);
    ASSERT_FALSE(number.empty());
    EXPECT_NE(number.front(), '+');
    EXPECT_NE(number.front(), ' ');
    EXPECT_NE(number.back(), '.');
    // The expected unit is asked for at run time, so the test holds whichever unit is set.
    EXPECT_EQ(Halix::DistanceToString(distance, true), number + " " + VelGen::numunistr());
  }
}

TEST(PanelKitStringModels, CarryTextOutsideAsciiBothWays)
{
  StepKernel::StringProperty property;
  StringPropertyModel model(property);
  EXPECT_EQ(model.GetString(), u"");
  // Covers each UTF-8 length: one byte for "G", two for U+00FC, three for U+65E5 and four for
  // U+1F600, which is a surrogate pair in 16-bit text.
  model.SetString(u"Gr\u00fc\u00dfe \u65e5\u672c \U0001F600");
  // The literal is split after \x9f because the following "e" would otherwise be read as another
  // hex digit.
  EXPECT_EQ(property.GetValue(), "Gr\xc3\xbc\xc3\x9f" "e \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80");
  EXPECT_EQ(model.GetString(), u"Gr\u00fc\u00dfe \u65e5\u672c \U0001F600");

  StepKernel::Uni16StringProperty wide;
  Uni16StringPropertyModel wideModel(wide);
  wideModel.SetString(u"\u00e9t\u00e9");
  EXPECT_EQ(wide.GetValue(), u"\u00e9t\u00e9");
  // Passes the property's own value back in, which takes the early return in SetString and must
  // leave the text intact.
  wideModel.SetString(wide.GetValue());
  EXPECT_EQ(wideModel.GetString(), u"\u00e9t\u00e9");
}
