#include "TextControlsTestSupport.h"
#include "VelUI/Controls/VelUIPaneDataEntry.h"
#include "VelUI/Models/VelUICheckDataEntry.h"
#include "VelUI/Models/VelUICheckDataValue.h"
#include "VelUI/Testing/VelUIRecordingTextImps.h"

using namespace VelUI;
using namespace VelUIControlsTest;

namespace {

class DataEntryTest : public ControlsTest {
protected:
  DataEntryTest()
  {
    entry = new VelUIPaneDataEntry(root.get(), FourCC("numb"), VelUIPaneDataEntry::kModeNormal);
    entry->AddListener(&log);
  }
  VelUIRecordingDataEntryImp& Half() const { return dynamic_cast<VelUIRecordingDataEntryImp&>(*entry->GetImp()); }
  VelUICheckDataValue* MakeNumeric()
  {
    auto* checker = new VelUICheckDataValue(entry);
    checker->SetMinValue(0);
    checker->SetMaxValue(100);
    checker->SetUseDigits(0, 0, VelUIUnitManager::kDigitsInteger);
    entry->SetDataChecker(checker);
    entry->SetIntValue(10);
    log.messages.clear();
    return checker;
  }

  VelUIPaneDataEntry* entry = nullptr;
  MessageLog log;
};

} // namespace

TEST_F(DataEntryTest, IsBuiltWithAPlainChecker)
{
  EXPECT_EQ(entry->GetClassID(), FourCC("nter"));
  EXPECT_EQ(entry->GetCursorID(), 5u);
  ASSERT_NE(entry->GetDataChecker(), nullptr);
  EXPECT_EQ(entry->GetDataChecker()->GetClassID(), FourCC("basi"));
  EXPECT_EQ(entry->GetDataChecker()->GetDataEntry(), entry);
  ASSERT_EQ(Half().creates.size(), 1u);
  EXPECT_FALSE(Half().secure);
  // Without a value checker the value operations answer nothing and change nothing.
  EXPECT_FALSE(entry->SetIntValue(3));
  EXPECT_FALSE(entry->SetFloatValue(3.5));
  entry->SetMinValue(4);
  EXPECT_EQ(entry->GetIntValue(), 0);
  EXPECT_EQ(entry->GetFloatValue(), 0.0);
  EXPECT_EQ(entry->GetMinValue(), 0.0);
  EXPECT_EQ(entry->GetMaxValue(), 0.0);
  EXPECT_EQ(entry->GetText(), u"");
}

TEST_F(DataEntryTest, SettingACheckerKeepsOnlyANewOneWhichAcceptsTheText)
{
  VelUICheckDataEntry* first = entry->GetDataChecker();
  entry->SetDataChecker(nullptr);
  entry->SetDataChecker(first);
  EXPECT_EQ(entry->GetDataChecker(), first);
  Half().text = u"abc";
  auto* checker = new VelUICheckDataEntry(entry);
  entry->SetDataChecker(checker);
  EXPECT_EQ(entry->GetDataChecker(), checker);
  EXPECT_EQ(checker->GetText(), u"abc");
}

TEST_F(DataEntryTest, ANumericCheckerParsesFormatsAndKeepsItsLimits)
{
  MakeNumeric();
  EXPECT_EQ(entry->GetText(), u"10");
  EXPECT_FALSE(entry->SetIntValue(200));
  EXPECT_EQ(entry->GetText(), u"10");
  EXPECT_EQ(entry->GetMaxValue(), 100.0);

  Focus(entry);
  Half().Type(u"2+3*4");
  log.messages.clear();
  entry->DoValueFieldAccepted();
  EXPECT_EQ(entry->GetIntValue(), 20);
  EXPECT_EQ(entry->GetText(), u"20");
  EXPECT_EQ(Codes(log), "pval pvlu pval vala");
}

TEST_F(DataEntryTest, AnOutOfRangeTextIsRefusedOnAccept)
{
  MakeNumeric();
  Focus(entry);
  Half().Type(u"500");
  entry->DoValueFieldAccepted();
  EXPECT_EQ(entry->GetText(), u"10");
  EXPECT_EQ(entry->GetIntValue(), 10);
  EXPECT_EQ(log.Count(FourCC("pvlu")), 0);
  EXPECT_EQ(log.Count(FourCC("vala")), 1);
}

TEST_F(DataEntryTest, AcceptingAnUnchangedTextOnlyReportsTheAccept)
{
  MakeNumeric();
  Focus(entry);
  log.messages.clear();
  VelUIKeyboardEvent enter = Key(0x4C);
  entry->HandleEvent(enter);
  EXPECT_FALSE(enter.IsHandled());
  EXPECT_EQ(Codes(log), "vala");
}

TEST_F(DataEntryTest, EscapeRestoresTheTextTheEditBeganWith)
{
  MakeNumeric();
  Focus(entry);
  Half().Type(u"55");
  log.messages.clear();
  Half().selections.clear();
  VelUIKeyboardEvent escape = Key(0x35);
  entry->HandleEvent(escape);
  EXPECT_TRUE(escape.IsHandled()) << "taking typing back is all Escape does";
  EXPECT_EQ(entry->GetText(), u"10");
  EXPECT_EQ(Codes(log), "pval valc");
  ASSERT_EQ(Half().selections.size(), 1u);
  EXPECT_EQ(Half().selections[0], std::make_pair(0, -1));
  VelUIKeyboardEvent again = Key(0x35);
  entry->HandleEvent(again);
  EXPECT_FALSE(again.IsHandled());
}

TEST_F(DataEntryTest, ATooLongKeystrokeIsUndoneAndFocusLossAccepts)
{
  entry->GetDataChecker()->SetMaxCharacters(3);
  Focus(entry);
  Half().Type(u"abc");
  Half().Type(u"abcd");
  EXPECT_EQ(entry->GetText(), u"abc");
  log.messages.clear();
  VelUIPointerEvent<VelUIPane> lost(FourCC("foou"), entry);
  application->HandleEvent(lost);
  EXPECT_EQ(Codes(log).substr(0, 14), "pvlu pval vala");
  EXPECT_FALSE(Half().HasPendingEdit());
  EXPECT_EQ(entry->GetDataChecker()->GetText(), u"abc");
}

TEST_F(DataEntryTest, StretchToFitGrowsWithTheTextUpToItsWidth)
{
  entry->SetStretchToFit(80);
  struct Case {
    int natural;
    int expected;
  };
  for (const Case& c : {Case{100, 80}, Case{50, 57}}) {
    Half().standardSize = Rect(0, 0, 21, c.natural);
    Half().Type(u"x");
    EXPECT_EQ(entry->GetLocalBounds().right - entry->GetLocalBounds().left, c.expected);
    EXPECT_EQ(entry->GetLocalBounds().bottom - entry->GetLocalBounds().top, 21);
  }
}

TEST_F(DataEntryTest, KeysSelectionClipboardAndFontGoToTheHalf)
{
  for (unsigned int code : {0x24u, 0x30u, 0x35u, 0x4Cu, 0x64u, 0x07u}) {
    VelUIKeyboardEvent key = Key(code);
    entry->HandleEvent(key);
    EXPECT_EQ(key.IsHandled(), code == 0x07u) << code;
  }
  EXPECT_FALSE(entry->CanCopy());
  Half().text = u"hello";
  entry->SetSelection(1, 3);
  EXPECT_TRUE(entry->CanCut());
  EXPECT_TRUE(entry->CanCopy());
  EXPECT_FALSE(entry->CanPaste());
  Half().canPaste = true;
  EXPECT_TRUE(entry->CanPaste());
  entry->Cut();
  entry->Copy();
  entry->Paste();
  EXPECT_EQ(Half().calls, (std::vector<std::string>{"Cut", "Copy", "Paste"}));
  entry->SetFontWeight(VelUIPaneDataEntry::FontWeight(kTextFieldFontBold));
  EXPECT_EQ(Half().fontWeights, std::vector<VelUITextFieldFontWeight>{kTextFieldFontBold});
}

TEST_F(DataEntryTest, APasswordCanBePastedButNeverCutOrCopied)
{
  auto* secure = new VelUIPaneDataEntry(root.get(), FourCC("pass"), VelUIPaneDataEntry::kModeSecure);
  auto& half = dynamic_cast<VelUIRecordingDataEntryImp&>(*secure->GetImp());
  half.text = u"secret";
  half.canPaste = true;
  secure->SetSelection(0, 6);
  EXPECT_FALSE(secure->CanCut());
  EXPECT_FALSE(secure->CanCopy());
  EXPECT_TRUE(secure->CanPaste());
  secure->Cut();
  secure->Copy();
  secure->Paste();
  EXPECT_EQ(half.calls, (std::vector<std::string>{"Paste"}));
}

TEST_F(DataEntryTest, APrototypeTextSetsTheStandardSize)
{
  Half().standardSize = Rect(0, 0, 22, 40);
  Half().whitespace = 2;
  Half().frameOutset = 1;
  entry->SetPrototypeText(u"12345");
  unsigned int width = 0, height = 0;
  entry->GetStandardSize(width, height);
  EXPECT_EQ(width, 51u);
  EXPECT_EQ(height, 22u);
}
