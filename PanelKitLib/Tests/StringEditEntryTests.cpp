/*
 * Checks text editing bound to a string model, first in StringEditEntry and then in the list cells
 * that StringViewRenderer creates. Text goes in through the recording half of an entry: Type puts
 * it into the field, and EndEditing accepts it, which writes the model and, for a linked entry,
 * marks the activity dirty. The renderer tests bind a cell to a row with UpdatePane, switch it to
 * edit mode and follow the text through convertor and validator to the row and back to the
 * display.
 */
#include "LinkedWidgetTestSupport.h"
#include "PanelKitLib/PublicParameterMenu.h"
#include "PanelKitLib/StringEditEntry.h"
#include "PanelKitLib/StringViewRenderer.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Controls/VelUIPaneStringView.h"
#include "VelUI/Core/VelUIKeyboardEvent.h"
#include "VelUI/Core/VelUIMenu.h"
#include "VelUI/Models/VelUIStringConvertor.h"
#include "VelUI/Models/VelUIStringModel.h"
#include "VelUI/Models/VelUIValidator.h"
#include "VelUI/Testing/VelUIRecordingTextImps.h"

using namespace PanelKitTest;

namespace {

class StringEntryTest : public LinkedWidgetTest {
protected:
  // The cast to a reference throws when the entry has another kind of imp, so a wrong setup fails
  // at once instead of going on with a null pointer.
  static VelUI::VelUIRecordingDataEntryImp& Half(VelUI::VelUIPane* entry)
  {
    return dynamic_cast<VelUI::VelUIRecordingDataEntryImp&>(*entry->GetImp());
  }
};

// Upper-cases what it shows and counts its shares' calls.
class UpperConvertor : public VelUI::VelUIStringConvertor {
public:
  Uni16String GetString(const VelUI::VelUIModel& model) const override
  {
    Uni16String text = static_cast<const VelUI::VelUIStringModel&>(model).GetString();
    // Changes a to z alone: "one" becomes "ONE", while digits, spaces and accented letters pass as
    // they are.
    for (auto& c : text)
      if (c >= u'a' && c <= u'z')
        c = static_cast<Uni16Char>(c - u'a' + u'A');
    return text;
  }
  // Stores the text as typed. Upper case exists in the display alone, so an accepted "three" is
  // kept as "three" and shown as "THREE".
  void SetString(VelUI::VelUIModel& model, const Uni16String& text) override
  {
    static_cast<VelUI::VelUIStringModel&>(model).SetString(text);
  }
};

class RefuseXValidator : public VelUI::VelUIValidator {
public:
  // One x anywhere makes the text invalid, so "tax" is refused and "three" passes.
  int Validate(const Uni16String& text) override { return text.find(u'x') == Uni16String::npos ? kAcceptable : kInvalid; }
};

} // namespace

// Typing alone changes nothing: Escape could still take it back. The accepted text is stored
// and marks the step.
TEST_F(StringEntryTest, AcceptingCommitsTheTextAndMarksDirtyTypingAloneDoesNot)
{
  activity.name.SetString(u"Job");
  auto* entry = new Halix::StringEditEntry(Root(), activity.name, Link("Name"));
  EXPECT_EQ(entry->GetText(), u"Job");

  Half(entry).Type(u"Job 2");
  EXPECT_FALSE(activity.IsActivityDirty());
  EXPECT_EQ(activity.name.GetString(), u"Job");
  VelUI::VelUIKeyboardEvent escape(VelSys::FourCC("keyd"), 0x35, 0, 0, Uni16String());
  // Escape drops "Job 2" and brings back the model's text, still without marking the activity.
  entry->HandleEvent(escape);
  EXPECT_EQ(entry->GetText(), u"Job");
  EXPECT_FALSE(activity.IsActivityDirty());

  Half(entry).Type(u"Job 2");
  Half(entry).EndEditing();
  EXPECT_EQ(activity.name.GetString(), u"Job 2");
  EXPECT_TRUE(activity.IsActivityDirty());

  activity.name.SetString(u"Preset");
  EXPECT_EQ(entry->GetText(), u"Preset") << "a change from elsewhere shows";
}

TEST_F(StringEntryTest, ASecureEntryStillStoresThePlainText)
{
  auto* entry = new Halix::StringEditEntry(Root(), activity.name, Link("Name"), VelUI::VelUIPaneEditEntry::kModeSecure);
  EXPECT_TRUE(entry->IsSecure());
  EXPECT_TRUE(Half(entry).secure);
  // Secure mode concerns the field; the model has to receive the typed characters themselves.
  Half(entry).Type(u"s3cret");
  Half(entry).EndEditing();
  EXPECT_EQ(activity.name.GetString(), u"s3cret");
}

TEST_F(StringEntryTest, AnUnlinkedEntryMarksNothingAndOffersNoItems)
{
  // Without a link the text is still stored, but there is no activity to mark and no parameter for
  // the menu items.
  auto* entry = new Halix::StringEditEntry(Root(), activity.name, nullptr);
  Half(entry).Type(u"x");
  Half(entry).EndEditing();
  EXPECT_EQ(activity.name.GetString(), u"x");
  EXPECT_FALSE(activity.IsActivityDirty());
  VelUI::VelUIMenu menu;
  entry->DoSetupContextualMenu(&menu, {0, 0});
  EXPECT_EQ(menu.GetMenuItemWithCommand(Halix::kPublicParameterCommand), nullptr);

  // The counterpart with a link shows that the missing item above is due to the null link and not
  // to the menu setup.
  auto* linked = new Halix::StringEditEntry(Root(), activity.name, Link("Name"));
  VelUI::VelUIMenu linkedMenu;
  linked->DoSetupContextualMenu(&linkedMenu, {0, 0});
  EXPECT_NE(linkedMenu.GetMenuItemWithCommand(Halix::kPublicParameterCommand), nullptr);
}

TEST_F(StringEntryTest, TheRendererShowsPlainTextTruncatedInTheMiddleByDefault)
{
  // With neither convertor nor validator the row's text is shown unchanged and the edit below is
  // accepted as typed.
  Halix::StringViewRenderer renderer(nullptr, nullptr);
  VelUI::VelUIPersistentStringModel row(u"A rather long folder name");
  VelUI::VelUIPane* cell = renderer.CreatePane(Root());
  auto* view = dynamic_cast<VelUI::VelUIPaneStringView*>(cell);
  ASSERT_NE(view, nullptr);
  renderer.UpdatePane(*cell, &row, VelUI::VelUIModelRenderer::Options(false, 0));
  EXPECT_EQ(view->GetStaticText()->GetText(), u"A rather long folder name");
  auto& half = dynamic_cast<VelUI::VelUIRecordingStaticTextImp&>(*view->GetStaticText()->GetImp());
  EXPECT_EQ(half.truncateMode, VelUI::kTruncateMiddle);

  view->SetEditModeActive(true);
  Half(view->GetEditField()).Type(u"Anything goes");
  Half(view->GetEditField()).EndEditing();
  EXPECT_EQ(row.GetString(), u"Anything goes");
  // The row ends with this test body while the cell stays in the root pane, so the view has to let
  // go of it first.
  view->SetModel(nullptr);
}

TEST_F(StringEntryTest, CellsShareTheConvertorAndValidatorAndOutliveTheRenderer)
{
  auto renderer = std::make_unique<Halix::StringViewRenderer>(new UpperConvertor(), new RefuseXValidator());
  VelUI::VelUIPersistentStringModel first(u"one");
  VelUI::VelUIPersistentStringModel second(u"two");
  auto* a = static_cast<VelUI::VelUIPaneStringView*>(renderer->CreatePane(Root()));
  auto* b = static_cast<VelUI::VelUIPaneStringView*>(renderer->CreatePane(Root()));
  renderer->UpdatePane(*a, &first, VelUI::VelUIModelRenderer::Options(false, 0));
  renderer->UpdatePane(*b, &second, VelUI::VelUIModelRenderer::Options(false, 1));
  // The renderer goes before the cells are used. Everything below works only if the cells keep the
  // convertor and validator alive themselves.
  renderer.reset();

  EXPECT_EQ(a->GetStaticText()->GetText(), u"ONE");
  EXPECT_EQ(b->GetStaticText()->GetText(), u"TWO");
  b->SetEditModeActive(true);
  Half(b->GetEditField()).Type(u"tax");
  EXPECT_NE(b->GetEditField()->GetText(), u"tax") << "the shared validator refuses it";
  Half(b->GetEditField()).Type(u"three");
  Half(b->GetEditField()).EndEditing();
  // The row holds what SetString stored, and the next check sees the same text after GetString has
  // converted it for display.
  EXPECT_EQ(second.GetString(), u"three");
  EXPECT_EQ(b->GetStaticText()->GetText(), u"THREE");
  a->SetModel(nullptr);
  b->SetModel(nullptr);
}
