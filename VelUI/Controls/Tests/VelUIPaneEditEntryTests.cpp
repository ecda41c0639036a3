#include "TextControlsTestSupport.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIPaneEditEntry.h"
#include "VelUI/Core/VelUIMenu.h"
#include "VelUI/Core/VelUIEditRefusal.h"
#include "VelUI/Core/VelUIMenuItem.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIDoubleModel.h"
#include "VelUI/Models/VelUIStringModel.h"
#include "VelUI/Testing/VelUIRecordingTextImps.h"
#include <memory>
#include <utility>
#include <vector>

using namespace VelUI;
using namespace VelUIControlsTest;

namespace {

class EditEntryTest : public ControlsTest {
protected:
  EditEntryTest()
  {
    entry = new VelUIPaneEditEntry(root.get(), FourCC("name"), VelUIPaneEditEntry::kModeNormal);
    entry->SetConvertor(NewIntConvertor());
    entry->SetModel(&model);
    entry->AddListener(&log);
  }
  ~EditEntryTest() override
  {
    if (entry)
      entry->SetModel(nullptr);
  }
  VelUIRecordingDataEntryImp& Half() const { return dynamic_cast<VelUIRecordingDataEntryImp&>(*entry->GetImp()); }
  // Also logs the model's messages, so that their order against the field's shows.
  void LogModel() { model.AddListener(&log); }

  VelUIPersistentIntModel model{42};
  VelUIPaneEditEntry* entry = nullptr;
  MessageLog log;
};

} // namespace

TEST_F(EditEntryTest, IsBuiltAsATextFieldShowingTheModel)
{
  EXPECT_EQ(entry->GetClassID(), FourCC("edte"));
  EXPECT_EQ(entry->GetCursorID(), 5u);
  ASSERT_EQ(Half().creates.size(), 1u);
  EXPECT_EQ(Half().creates[0].parent, root.get());
  EXPECT_FALSE(Half().secure);
  EXPECT_EQ(entry->GetText(), u"42");

  VelUIPaneEditEntry secure(root.get(), 0, VelUIPaneEditEntry::Mode(7));
  EXPECT_TRUE(secure.IsSecure());
  EXPECT_TRUE(dynamic_cast<VelUIRecordingDataEntryImp&>(*secure.GetImp()).secure);
  EXPECT_EQ(secure.GetText(), u"");
}

TEST_F(EditEntryTest, FollowsTheModelAndWritesItOnlyOnAccept)
{
  model.SetValue(7);
  EXPECT_EQ(entry->GetText(), u"7");
  EXPECT_EQ(Codes(log), "pval");

  log.messages.clear();
  Half().Type(u"0123");
  EXPECT_EQ(model.GetValue(), 7);
  EXPECT_EQ(Codes(log), "vale");

  LogModel();
  log.messages.clear();
  Half().EndEditing();
  EXPECT_EQ(model.GetValue(), 123);
  EXPECT_EQ(entry->GetText(), u"123");
  // The field, the model's first listener, re-reads its rendering ('pval') while the model
  // broadcasts 'modc'; both come before the field's accept.
  EXPECT_EQ(Codes(log), "pval modc vala");
}

TEST_F(EditEntryTest, ReturnEnterAndFocusLossAcceptTheTypedText)
{
  struct Case {
    const char* name;
    int how; // 0 Return, 1 keypad Enter, 2 focus lost
  };
  for (const Case& c : {Case{"Return", 0}, Case{"Enter", 1}, Case{"focus", 2}}) {
    SCOPED_TRACE(c.name);
    model.SetValue(1);
    Focus(entry);
    Half().Type(u"0056");
    if (c.how == 2) {
      VelUIPointerEvent<VelUIPane> lost(FourCC("foou"), entry);
      application->HandleEvent(lost);
      EXPECT_FALSE(Half().HasPendingEdit());
    } else {
      VelUIKeyboardEvent key = Key(c.how == 0 ? 0x24 : 0x4C);
      Half().selections.clear();
      entry->HandleEvent(key);
      EXPECT_FALSE(key.IsHandled());
      ASSERT_FALSE(Half().selections.empty());
      EXPECT_EQ(Half().selections.back(), std::make_pair(0, -1));
    }
    EXPECT_EQ(model.GetValue(), 56);
    // The model's own rendering replaces what was typed.
    EXPECT_EQ(entry->GetText(), u"56");
  }
}

TEST_F(EditEntryTest, AButtonClickCommitsTheFocusedFieldBeforeItsHit)
{
  auto* button = new VelUIPaneButton(root.get(), FourCC("okay"), u"OK");
  button->AddListener(&log);
  Focus(entry);
  Half().Type(u"9");
  log.messages.clear();
  button->DoHitAction({0, 0});
  EXPECT_EQ(model.GetValue(), 9);
  EXPECT_EQ(Codes(log), "vala phit");
  // The native field holds no edit left to accept once its editing ends.
  EXPECT_FALSE(Half().HasPendingEdit());
  log.messages.clear();
  Half().EndEditing();
  EXPECT_EQ(Codes(log), "");
}

TEST_F(EditEntryTest, TextTheParserRefusesLeavesTheModelAndComesBack)
{
  Half().Type(u"12x");
  entry->DoValueFieldAccepted();
  EXPECT_EQ(model.GetValue(), 42);
  EXPECT_EQ(entry->GetText(), u"42");
  EXPECT_EQ(Codes(log), "vale pval vala");
}

TEST_F(EditEntryTest, TheValidatorJudgesEachEditAndTheAccept)
{
  auto* validator = new DigitsValidator();
  entry->SetValidator(validator);
  // An invalid keystroke puts the last valid text back and still reports the edit.
  Half().Type(u"4");
  log.messages.clear();
  Half().Type(u"4a");
  EXPECT_EQ(entry->GetText(), u"4");
  EXPECT_EQ(Codes(log), "pval vale");

  // An incomplete text stays while typing, but accepting it restores the model's text.
  Half().Type(u"");
  EXPECT_EQ(entry->GetText(), u"");
  entry->DoValueFieldAccepted();
  EXPECT_EQ(model.GetValue(), 42);
  EXPECT_EQ(entry->GetText(), u"42");

  Half().Type(u"17");
  entry->DoValueFieldAccepted();
  EXPECT_EQ(model.GetValue(), 17);
}

// Escape takes typing back and goes no further; without typing it is the window's key (a
// dialog's Cancel, the editor window's close).
TEST_F(EditEntryTest, EscapeRestoresTheModelsTextSelectsItAndGoesOnOnlyWithoutTyping)
{
  Half().Type(u"99");
  log.messages.clear();
  Half().selections.clear();
  VelUIKeyboardEvent escape = Key(0x35);
  entry->HandleEvent(escape);
  EXPECT_TRUE(escape.IsHandled());
  EXPECT_EQ(entry->GetText(), u"42");
  EXPECT_EQ(model.GetValue(), 42);
  EXPECT_EQ(Codes(log), "pval valc");
  ASSERT_EQ(Half().selections.size(), 1u);
  EXPECT_EQ(Half().selections[0], std::make_pair(0, -1));
  EXPECT_FALSE(entry->HasPendingEdit());

  VelUIKeyboardEvent again = Key(0x35);
  entry->HandleEvent(again);
  EXPECT_FALSE(again.IsHandled());
}

// A command acts on what the focused field shows: its typed text is committed first, and a text
// the field refuses comes back, selected, and stops the command.
TEST_F(EditEntryTest, AMenuCommandCommitsTheFocusedFieldFirstAndARefusedTextStopsIt)
{
  class Command : public VelUIMenu {
  public:
    explicit Command(const VelUIPersistentIntModel& model) : mModel(model) {}
    bool ExecuteSelf(VelUIMenuItem&) override
    {
      seen.push_back(mModel.GetValue());
      return true;
    }
    std::vector<int> seen; // the model's value at each execution
  private:
    const VelUIPersistentIntModel& mModel;
  } menu(model);
  auto* item = new VelUIMenuItem(u"Save", &menu, nullptr);
  struct Case {
    const char16_t* typed; // null: nothing typed
    bool executed;
    int value;
    const char16_t* shown;
  } const cases[] = {{nullptr, true, 42, u"42"}, {u"56", true, 56, u"56"}, {u"12x", false, 42, u"42"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed ? VelSys::UTF8FromUni16String(c.typed) : "nothing typed");
    model.SetValue(42);
    menu.seen.clear();
    Focus(entry);
    if (c.typed)
      Half().Type(c.typed);
    EXPECT_EQ(entry->HasPendingEdit(), c.typed != nullptr);
    Half().selections.clear();
    item->Execute();
    EXPECT_EQ(menu.seen, c.executed ? std::vector<int>{c.value} : std::vector<int>{});
    EXPECT_EQ(model.GetValue(), c.value);
    EXPECT_EQ(entry->GetText(), c.shown);
    EXPECT_FALSE(entry->HasPendingEdit());
    EXPECT_FALSE(Half().HasPendingEdit()) << "the native field would accept the text again";
    if (!c.executed) {
      ASSERT_FALSE(Half().selections.empty());
      EXPECT_EQ(Half().selections.back(), std::make_pair(0, -1)) << "the text comes back selected";
    }
  }
}

// The field's window, when it listens, is told of each refusal of typed text: the text, why (asked of the convertor
// for a text it does not read, of the validator for one it reads) and the command it stopped; an accepted text and a
// refusal of no typing tell it nothing.
TEST_F(EditEntryTest, ARefusedTextIsToldToItsWindowWithTheCommandItStopped)
{
  class Window : public VelUIWindow, public VelUIEditRefusalListener {
  public:
    Window() : VelUIWindow(0x102, FourCC("edit"), nullptr) {}
    void EditRefused(VelUIPane& refusing, const VelUIEditRefusal& refusal) override
    {
      field = &refusing;
      refusals.push_back(refusal);
    }
    std::vector<VelUIEditRefusal> refusals;
    VelUIPane* field = nullptr;
  } window;
  auto* field = new VelUIPaneEditEntry(window.GetWindowPane(), FourCC("name"), VelUIPaneEditEntry::kModeNormal);
  field->SetConvertor(NewIntConvertor());
  field->SetModel(&model);
  // Whole numbers below 100; anything else stays while typing and is refused on accept.
  class BelowHundred : public VelUIValidator {
  public:
    int Validate(const Uni16String& text) override
    {
      if (text.empty() || text.size() > 2 || text.find_first_not_of(u"0123456789") != Uni16String::npos)
        return kIncomplete;
      return kAcceptable;
    }
    VelUITextRefusal ExplainRefusal(const Uni16String&) const override
    {
      return OutOfRange({0.0, 99.0, false, 0, ""});
    }
  };
  field->SetValidator(new BelowHundred());
  auto& half = dynamic_cast<VelUIRecordingDataEntryImp&>(*field->GetImp());
  VelUIMenu menu;
  auto* save = new VelUIMenuItem(u"Save", &menu, nullptr);

  Focus(field);
  half.Type(u"abc"); // no number: refused by the command
  save->Execute();
  half.Type(u"17");  // accepted
  field->DoValueFieldAccepted();
  field->DoValueFieldAccepted(); // accepted again without typing
  half.Type(u"150"); // a number the validator refuses, by Return: no command
  field->DoValueFieldAccepted();

  ASSERT_EQ(window.refusals.size(), 2u);
  EXPECT_EQ(window.field, field);
  EXPECT_EQ(window.refusals[0].text, u"abc");
  EXPECT_EQ(window.refusals[0].why.reason, VelUITextRefusal::kNotANumber);
  EXPECT_EQ(window.refusals[0].command, u"Save");
  EXPECT_EQ(window.refusals[1].text, u"150");
  EXPECT_EQ(window.refusals[1].why.reason, VelUITextRefusal::kOutOfRange);
  EXPECT_EQ(window.refusals[1].why.limits, u"0 to 99");
  EXPECT_EQ(window.refusals[1].command, u"");
  EXPECT_EQ(GetCommandCommitting(), nullptr);
  EXPECT_EQ(model.GetValue(), 17);
  field->SetModel(nullptr);
}

TEST_F(EditEntryTest, OnlyTheWindowsKeysStayUnhandled)
{
  for (unsigned int code : {0x24u, 0x30u, 0x35u, 0x4Cu, 0x64u, 0x00u, 0x7Bu, 0x31u}) {
    SCOPED_TRACE(code);
    VelUIKeyboardEvent key = Key(code);
    entry->HandleEvent(key);
    const bool passes = code == 0x24 || code == 0x30 || code == 0x35 || code == 0x4C || code == 0x64;
    EXPECT_EQ(key.IsHandled(), !passes);
  }
}

TEST_F(EditEntryTest, GainingTheFocusSelectsTheWholeText)
{
  Focus(entry);
  ASSERT_FALSE(Half().selections.empty());
  EXPECT_EQ(Half().selections.back(), std::make_pair(0, -1));
}

TEST_F(EditEntryTest, BindingTheSameModelRereadsAndForeignMessagesAreIgnored)
{
  Half().text = u"stale";
  entry->SetModel(&model);
  EXPECT_EQ(entry->GetText(), u"42");
  EXPECT_TRUE(model.IsListener(entry));

  VelUIPersistentIntModel other(5);
  other.AddListener(entry);
  other.SetValue(6);
  EXPECT_EQ(entry->GetText(), u"42");
  entry->ListenToMessageSelf(&other, kSystemSettingsChangedMessage, nullptr);
  EXPECT_EQ(entry->GetText(), u"42");
  other.RemoveListener(entry);
}

TEST_F(EditEntryTest, ADestroyedModelIsForgottenAndTheTextStays)
{
  auto dying = std::make_unique<VelUIPersistentIntModel>(3);
  entry->SetModel(dying.get());
  log.messages.clear();
  dying.reset();
  EXPECT_EQ(entry->GetModel(), nullptr);
  EXPECT_EQ(entry->GetText(), u"3");
  Half().Type(u"8");
  entry->DoValueFieldAccepted();
  EXPECT_EQ(entry->GetText(), u"8");
  EXPECT_EQ(Codes(log), "vale vala");
}

TEST_F(EditEntryTest, WithoutModelOrConvertorAcceptAndEscapeStillReport)
{
  entry->SetModel(nullptr);
  entry->SetConvertor(nullptr);
  entry->SetModel(&model);
  Half().Type(u"5");
  entry->DoValueFieldAccepted();
  VelUIKeyboardEvent escape = Key(0x35);
  entry->HandleEvent(escape);
  EXPECT_EQ(model.GetValue(), 42);
  EXPECT_EQ(entry->GetText(), u"5");
  EXPECT_EQ(Codes(log), "vale vala valc");
}

TEST_F(EditEntryTest, UpdateModelWritesWithoutCheckOrMessage)
{
  entry->SetValidator(new DigitsValidator());
  Half().text = u"77";
  log.messages.clear();
  entry->UpdateModel();
  EXPECT_EQ(model.GetValue(), 77);
  EXPECT_EQ(Codes(log), "");
}

TEST_F(EditEntryTest, APrototypeTextSetsTheStandardWidth)
{
  Half().standardSize = Rect(0, 0, 22, 50);
  unsigned int width = 0, height = 0;
  entry->GetStandardSize(width, height);
  EXPECT_EQ(width, 50u);
  Half().whitespace = 3;
  Half().frameOutset = 0;
  entry->SetPrototypeText(Uni16String(u"0123456789"));
  entry->GetStandardSize(width, height);
  EXPECT_EQ(width, 96u);
  EXPECT_EQ(height, 22u);
  entry->SetPrototypeText(std::string("\xC3\xA9"));
  entry->GetStandardSize(width, height);
  EXPECT_EQ(width, 24u); // two bytes
}

TEST_F(EditEntryTest, AStringModelShowsAndTakesTheTextUnchanged)
{
  VelUIPersistentStringModel text(u"alpha");
  VelUIPaneEditEntry field(root.get(), 0);
  field.SetModel(&text);
  EXPECT_EQ(field.GetText(), u"alpha");
  dynamic_cast<VelUIRecordingDataEntryImp&>(*field.GetImp()).Type(u" beta ");
  field.DoValueFieldAccepted();
  EXPECT_EQ(text.GetString(), u" beta ");
  field.SetModel(nullptr);
}

TEST_F(EditEntryTest, TheModelsOwnTextAcceptedAgainLeavesAFinerValueAlone)
{
  VelUIPersistentDoubleModel fine(0.004);
  VelUIPaneEditEntry field(root.get(), 0);
  field.SetConvertor(new VelUIDefaultStringConvertor(new VelUIDoubleModelFormatter(2, 0), new VelUIDoubleModelParser));
  field.SetModel(&fine);
  EXPECT_EQ(field.GetText(), u"0.00");
  // Return without an edit, and the focus leaving, accept the shown text: it is no edit.
  field.DoValueFieldAccepted();
  VelUIPointerEvent<VelUIPane> lost(FourCC("foou"), &field);
  application->HandleEvent(lost);
  EXPECT_EQ(fine.GetValue(), 0.004);

  // Another text is read as typed, a value finer than the field shows too; the text first shown
  // typed back gives the value first shown back, also after other values.
  auto& half = dynamic_cast<VelUIRecordingDataEntryImp&>(*field.GetImp());
  const std::pair<const char16_t*, double> typings[] = {
      {u"0.5", 0.5}, {u"0.00", 0.004}, {u"0.001", 0.001}, {u"0.5", 0.5}, {u"0", 0.004}, {u"0.01", 0.01}};
  for (const auto& [typed, read] : typings) {
    half.Type(typed);
    field.DoValueFieldAccepted();
    EXPECT_EQ(fine.GetValue(), read) << VelSys::UTF8FromUni16String(typed);
  }
  field.SetModel(nullptr);
}

// One edit accepted by the native field, then by Return, a button's click and the focus leaving:
// only the first writes; the model's text shown rounded is never read back, neither by a
// later accept nor by UpdateModel.
TEST_F(EditEntryTest, AnEditIsWrittenOnceHoweverOftenItIsAccepted)
{
  VelUIPersistentDoubleModel fine(0.05);
  auto* field = new VelUIPaneEditEntry(root.get(), 0);
  field->SetConvertor(new VelUIDefaultStringConvertor(new VelUIDoubleModelFormatter(2, 0), new VelUIDoubleModelParser));
  field->SetModel(&fine);
  auto& half = dynamic_cast<VelUIRecordingDataEntryImp&>(*field->GetImp());
  auto* button = new VelUIPaneButton(root.get(), FourCC("okay"), u"OK");
  Focus(field);
  half.Type(u"0.126");
  half.EndEditing();
  EXPECT_EQ(fine.GetValue(), 0.126);
  EXPECT_EQ(field->GetText(), u"0.13");
  VelUIKeyboardEvent key = Key(0x24);
  field->HandleEvent(key);
  button->DoHitAction({0, 0});
  field->UpdateModel();
  VelUIPointerEvent<VelUIPane> lost(FourCC("foou"), field);
  application->HandleEvent(lost);
  EXPECT_EQ(fine.GetValue(), 0.126);
  EXPECT_EQ(field->GetText(), u"0.13");

  // A new edit is written by UpdateModel as before.
  half.Type(u"0.5");
  field->UpdateModel();
  EXPECT_EQ(fine.GetValue(), 0.5);
  field->SetModel(nullptr);
}
