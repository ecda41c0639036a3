#include "TextControlsTestSupport.h"
#include "VelUI/Controls/VelUIPaneComboBox.h"
#include "VelUI/Models/VelUIStringListModel.h"
#include "VelUI/Models/VelUIStringModel.h"
#include "VelUI/Testing/VelUIRecordingTextImps.h"
#include <memory>

using namespace VelUI;
using namespace VelUIControlsTest;

namespace {

using Strings = std::vector<Uni16String>;

class ComboBoxTest : public ControlsTest {
protected:
  ComboBoxTest()
  {
    combo = new VelUIPaneComboBox(root.get(), FourCC("cmbo"));
    combo->SetModel(&model);
    combo->AddListener(&log);
    list.AddString(u"red");
    list.AddString(u"green");
  }
  ~ComboBoxTest() override
  {
    combo->SetModel(nullptr);
    combo->SetStringListModel(nullptr);
  }
  VelUIRecordingComboBoxImp& Half() const { return dynamic_cast<VelUIRecordingComboBoxImp&>(*combo->GetImp()); }

  VelUIPersistentStringModel model{u"blue"};
  VelUIStringListModel list;
  VelUIPaneComboBox* combo = nullptr;
  MessageLog log;
};

} // namespace

TEST_F(ComboBoxTest, ShowsTheModelAndWritesItOnAccept)
{
  EXPECT_EQ(combo->GetClassID(), FourCC("cbox"));
  ASSERT_EQ(Half().creates.size(), 1u);
  EXPECT_EQ(combo->GetText(), u"blue");
  Half().Type(u"green");
  EXPECT_EQ(model.GetString(), u"blue");
  VelUIKeyboardEvent enter = Key(0x24);
  combo->HandleEvent(enter);
  EXPECT_FALSE(enter.IsHandled());
  EXPECT_EQ(model.GetString(), u"green");
  EXPECT_GE(Half().acceptNotices, 1);
  EXPECT_FALSE(Half().HasPendingEdit());
  EXPECT_EQ(Codes(log), "vale vala");
}

TEST_F(ComboBoxTest, EscapeRestoresTheModelsTextWithoutSelecting)
{
  Half().Type(u"grey");
  log.messages.clear();
  VelUIKeyboardEvent escape = Key(0x35);
  combo->HandleEvent(escape);
  EXPECT_TRUE(escape.IsHandled()) << "taking typing back is all Escape does";
  EXPECT_EQ(combo->GetText(), u"blue");
  EXPECT_EQ(Codes(log), "pval valc");
  VelUIKeyboardEvent again = Key(0x35);
  combo->HandleEvent(again);
  EXPECT_FALSE(again.IsHandled());
  VelUIKeyboardEvent letter = Key(0x00);
  combo->HandleEvent(letter);
  EXPECT_TRUE(letter.IsHandled());
}

TEST_F(ComboBoxTest, LosingTheFocusAcceptsAndAValidatorGuardsTheModel)
{
  combo->SetValidator(new DigitsValidator());
  Focus(combo);
  Half().Type(u"abc");
  EXPECT_EQ(combo->GetText(), u"blue");
  Half().Type(u"12");
  VelUIPointerEvent<VelUIPane> lost(FourCC("foou"), combo);
  application->HandleEvent(lost);
  EXPECT_EQ(model.GetString(), u"12");
  EXPECT_FALSE(Half().HasPendingEdit());
}

TEST_F(ComboBoxTest, TheStringsFollowTheStringListModel)
{
  combo->SetStringListModel(&list);
  EXPECT_EQ(combo->GetStringListModel(), &list);
  EXPECT_EQ(Half().Shown(), (Strings{u"red", u"green"}));
  list.AddString(u"blue");
  EXPECT_EQ(Half().Shown(), (Strings{u"red", u"green", u"blue"}));
  list.SetString(0, u"crimson");
  EXPECT_EQ(Half().Shown(), (Strings{u"crimson", u"green", u"blue"}));
}

TEST_F(ComboBoxTest, ABatchOfChangesReachesTheHalfOnce)
{
  combo->SetStringListModel(&list);
  const std::size_t before = Half().stringLists.size();
  list.NotifyBeginAction();
  for (int i = 0; i < 10; ++i)
    list.AddString(u"x");
  EXPECT_EQ(Half().stringLists.size(), before);
  list.NotifyEndAction();
  EXPECT_EQ(Half().stringLists.size(), before + 1);
  EXPECT_EQ(Half().Shown().size(), 12u);

  // A suspension of the old model does not carry over to a new one.
  list.NotifyBeginAction();
  VelUIStringListModel other(1);
  combo->SetStringListModel(&other);
  EXPECT_EQ(Half().Shown(), (Strings{u""}));
  other.AddString(u"y");
  EXPECT_EQ(Half().Shown(), (Strings{u"", u"y"}));
  combo->SetStringListModel(nullptr);
}

TEST_F(ComboBoxTest, SuspendingHoldsBackTheModelsStrings)
{
  combo->SetStringListModel(&list);
  combo->SuspendStringListUpdating();
  list.AddString(u"blue");
  combo->UpdateStringList();
  EXPECT_EQ(Half().Shown().size(), 2u);
  combo->ResumeStringListUpdating();
  EXPECT_EQ(Half().Shown().size(), 3u);

  // Unmatched resumes, by the caller or by an end-of-action from the model, change nothing after.
  combo->ResumeStringListUpdating();
  list.NotifyEndAction();
  list.AddString(u"white");
  EXPECT_EQ(Half().Shown().size(), 4u);
  combo->SuspendStringListUpdating();
  list.AddString(u"black");
  EXPECT_EQ(Half().Shown().size(), 4u);
  combo->ResumeStringListUpdating();
  EXPECT_EQ(Half().Shown().size(), 5u);
}

TEST_F(ComboBoxTest, TheCallersListIsASeparateSource)
{
  combo->SetStringListModel(&list);
  combo->AddString(u"one");
  EXPECT_EQ(Half().Shown(), (Strings{u"one"}));
  combo->SetStringList(Strings{u"a", u"b"});
  EXPECT_EQ(Half().Shown(), (Strings{u"a", u"b"}));
  Strings moved{u"c"};
  combo->SetStringList(std::move(moved));
  EXPECT_EQ(combo->GetStrings(), (Strings{u"c"}));
  combo->Clear();
  EXPECT_TRUE(Half().Shown().empty());
  combo->SetVisibleItemCount(8);
  EXPECT_EQ(Half().visibleItemCounts, std::vector<int>{8});
}

TEST_F(ComboBoxTest, APrototypeOfTenCharactersAsksForWidth103)
{
  Half().standardSize = Rect(0, 0, 26, 60);
  combo->SetPrototypeText(u"0123456789");
  unsigned int width = 0, height = 0;
  combo->GetStandardSize(width, height);
  EXPECT_EQ(width, 103u);
  EXPECT_EQ(height, 26u);
}

TEST_F(ComboBoxTest, ModelsThatDieAreForgotten)
{
  auto value = std::make_unique<VelUIPersistentStringModel>(u"v");
  auto strings = std::make_unique<VelUIStringListModel>(2);
  combo->SetModel(value.get());
  combo->SetStringListModel(strings.get());
  value.reset();
  strings.reset();
  EXPECT_EQ(combo->GetModel(), nullptr);
  EXPECT_EQ(combo->GetStringListModel(), nullptr);
  Half().Type(u"w");
  combo->DoValueFieldAccepted();
  EXPECT_EQ(combo->GetText(), u"w");
}
