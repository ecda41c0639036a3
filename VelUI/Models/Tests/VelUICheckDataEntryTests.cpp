/*
 * Follows text through a checker attached to a pane: an edit starts, each typed text is checked,
 * and the edit is then accepted or cancelled. The plain checker judges length, while the value
 * checker also reads numbers, applies bounds and rewrites the text in canonical form. The tests
 * compare the pane's text with the checker's own and count the messages the pane sends.
 * StartEditEntry comes before the typing because it fixes the text that a cancelled or refused
 * edit returns to.
 */
#include "ValueModelTestSupport.h"
#include "VelUI/Core/VelUIImpFactory.h"
#include "VelUI/Core/VelUIPane.h"
#include "VelUI/Models/VelUICheckDataEntry.h"
#include "VelUI/Models/VelUICheckDataValue.h"
#include "VelUI/Testing/VelUIRecordingImpFactory.h"
#include "VelUI/Testing/VelUIRecordingImps.h"

#include <gtest/gtest.h>
#include <memory>

using namespace VelUI;
using VelUITest::MessageRecorder;

namespace {

// The host field: a pane whose text the test types into.
class EntryPane : public VelUIPane {
public:
  EntryPane() : VelUIPane(nullptr, 0u, std::make_unique<VelUIRecordingPaneImp>(*this, "entry", false)) { InitPane(); }
  void Type(const Uni16String& text) { SetText(text); }
};

class CheckDataTest : public ::testing::Test {
protected:
  // The factory is installed globally before a test body creates its panes. The destructor body
  // runs before the members are destroyed, so the global pointer is cleared while the factory
  // still exists.
  CheckDataTest() { VelUIImpFactory::SetInstance(&factory); }
  ~CheckDataTest() override { VelUIImpFactory::SetInstance(nullptr); }

  // A user edit of the focused field: the pane's text changes, then the checker looks at it.
  bool Type(VelUICheckDataEntry& checker, EntryPane& pane, const Uni16String& text)
  {
    // The pane must change first, because CheckEditEntry reads the text from it. A true result
    // means the checker undid the keystroke; false means the text was left standing.
    pane.Type(text);
    return checker.CheckEditEntry();
  }

  VelUIRecordingImpFactory factory;
};

} // namespace

TEST_F(CheckDataTest, AKeystrokeBeyondTheMaximumLengthIsUndone)
{
  EntryPane pane;
  VelUICheckDataEntry checker(&pane);
  checker.SetMaxCharacters(3);
  EXPECT_TRUE(checker.SetText(u"ab"));
  EXPECT_EQ(checker.GetState(), 0);
  checker.StartEditEntry();
  // The maximum is inclusive: three characters stay, the fourth is undone.
  EXPECT_FALSE(Type(checker, pane, u"abc"));
  EXPECT_TRUE(Type(checker, pane, u"abcd"));
  EXPECT_EQ(pane.GetText(), u"abc");
  EXPECT_EQ(checker.GetText(), u"abc");
  EXPECT_EQ(checker.GetState(), 2);

  // Text set from code is refused as a whole when too long, not cut to "wxy", and the earlier text
  // survives.
  EXPECT_FALSE(checker.SetText(u"wxyz"));
  EXPECT_EQ(pane.GetText(), u"abc");
  EXPECT_FALSE(checker.AcceptText(u"wxyz"));
  EXPECT_EQ(checker.GetText(), u"abc");
}

TEST_F(CheckDataTest, EscapeRestoresTheTextTheEditBeganWith)
{
  EntryPane pane;
  VelUICheckDataEntry checker(&pane);
  checker.SetText(u"start");
  checker.StartEditEntry();
  Type(checker, pane, u"started");
  // The last good keystroke is now "star", so the expected "start" can come only from the text
  // saved when the edit began.
  Type(checker, pane, u"star");
  checker.CancelEditEntry();
  EXPECT_EQ(pane.GetText(), u"start");
  EXPECT_EQ(checker.GetText(), u"start");
}

TEST_F(CheckDataTest, AcceptingAChangedTextTellsThePaneOnce)
{
  EntryPane pane;
  VelUICheckDataEntry checker(&pane);
  checker.SetText(u"old");
  checker.StartEditEntry();
  MessageRecorder recorder(pane);
  Type(checker, pane, u"new");
  // Drops whatever the typing itself sent, leaving the messages of the acceptance alone to be
  // compared, order included.
  recorder.Clear();
  checker.AcceptEditEntry();
  EXPECT_EQ(recorder.lines, (std::vector<std::string>{"pvlu", "pval"}));

  recorder.Clear();
  checker.StartEditEntry();
  checker.AcceptEditEntry(); // the text already accepted
  EXPECT_TRUE(recorder.lines.empty());
}

TEST_F(CheckDataTest, AnAllowedEmptyTextSkipsTheNumericCheck)
{
  EntryPane pane;
  VelUICheckDataValue checker(&pane);
  checker.SetAllowEmptyValues(true);
  checker.SetUseDigits(0, 1, VelUIUnitManager::kDigitsAll);
  checker.SetFloatValue(2.0);
  checker.StartEditEntry();
  MessageRecorder recorder(pane);
  // Without the allowance the empty text would read as 0 and could be replaced by a written
  // number. Here it is kept, gets its own state 3 and still counts as a changed value on
  // acceptance.
  EXPECT_FALSE(Type(checker, pane, u""));
  EXPECT_EQ(checker.GetState(), 3);
  checker.AcceptEditEntry();
  EXPECT_EQ(pane.GetText(), u"");
  EXPECT_EQ(recorder.Count("pvlu"), 1);

  VelUICheckDataEntry strict(nullptr);
  EXPECT_TRUE(strict.SetText(u""));
  EXPECT_EQ(strict.GetState(), 0);
}

TEST_F(CheckDataTest, OutOfRangeValuesStayWhileTypingAndAreRefusedOnAcceptance)
{
  EntryPane pane;
  VelUICheckDataValue checker(&pane);
  checker.SetMinValue(0);
  checker.SetMaxValue(10);
  checker.SetUseDigits(0, 0, VelUIUnitManager::kDigitsInteger);
  // An assertion rather than an expectation, because 5 is the value that the refused edit below
  // must fall back to.
  ASSERT_TRUE(checker.SetIntValue(5));
  EXPECT_EQ(pane.GetText(), u"5");
  checker.StartEditEntry();

  // A bound cannot be enforced per keystroke, as a number may pass through out-of-range stages
  // while being typed. So 12 stays in the pane and is even reported as the value; the maximum of
  // 10 takes effect on acceptance.
  EXPECT_FALSE(Type(checker, pane, u"12"));
  EXPECT_EQ(pane.GetText(), u"12");
  EXPECT_EQ(checker.GetFloatValue(), 12.0);
  EXPECT_TRUE(Type(checker, pane, u"12a")); // unreadable: undone
  EXPECT_EQ(pane.GetText(), u"12");

  MessageRecorder recorder(pane);
  checker.AcceptEditEntry();
  EXPECT_EQ(pane.GetText(), u"5");
  EXPECT_EQ(checker.GetIntValue(), 5);
  // The value is back at 5, where it began, so no change is announced.
  EXPECT_EQ(recorder.Count("pvlu"), 0);

  EXPECT_FALSE(checker.SetFloatValue(10.5));
  EXPECT_FALSE(checker.SetIntValue(-1));
  EXPECT_EQ(checker.GetIntValue(), 5);
}

TEST_F(CheckDataTest, AcceptingACalculationShowsItsCanonicalNumber)
{
  EntryPane pane;
  VelUICheckDataValue checker(&pane);
  checker.SetUseDigits(0, 2, VelUIUnitManager::kDigitsAll);
  checker.SetFloatValue(1.0);
  checker.StartEditEntry();
  MessageRecorder recorder(pane);
  Type(checker, pane, u"2+3");
  recorder.Clear();
  checker.AcceptEditEntry();
  EXPECT_EQ(pane.GetText(), u"5.00");
  EXPECT_EQ(checker.GetFloatValue(), 5.0);
  // Rewriting "2+3" as "5.00" may send messages of its own first, so just the last two are
  // compared. The assertion also keeps size() - 2 from wrapping below zero.
  ASSERT_GE(recorder.lines.size(), 2u);
  EXPECT_EQ(recorder.lines[recorder.lines.size() - 2], "pvlu");
  EXPECT_EQ(recorder.lines.back(), "pval");

  recorder.Clear();
  // The new edit starts from "5.00", which is already canonical, so accepting it changes nothing
  // and sends nothing.
  checker.StartEditEntry();
  checker.AcceptEditEntry();
  EXPECT_TRUE(recorder.lines.empty());
}

TEST_F(CheckDataTest, AcceptTextLeavesAnotherFieldsEditAlone)
{
  EntryPane editedPane, otherPane;
  VelUICheckDataEntry edited(&editedPane), other(&otherPane);
  edited.SetMaxCharacters(5);
  edited.SetText(u"begin");
  edited.StartEditEntry();
  Type(edited, editedPane, u"begun");

  // Accepting text in a second checker must not disturb the texts remembered for the edit in
  // progress. False says that "elsewhere" needed no correction, not that it was refused.
  EXPECT_FALSE(other.AcceptText(u"elsewhere"));
  EXPECT_EQ(otherPane.GetText(), u"elsewhere");

  // Six characters exceed the maximum of 5. The undo must yield "begun" and the later cancel
  // "begin"; "elsewhere" in either place would mean the two checkers had mixed their saved texts.
  EXPECT_TRUE(Type(edited, editedPane, u"begunX")); // back to the last good keystroke
  EXPECT_EQ(editedPane.GetText(), u"begun");
  edited.CancelEditEntry();
  EXPECT_EQ(editedPane.GetText(), u"begin");
}

TEST_F(CheckDataTest, AcceptTextCorrectsANumberToItsCanonicalForm)
{
  EntryPane pane;
  VelUICheckDataValue checker(&pane);
  checker.SetUseDigits(0, 1, VelUIUnitManager::kDigitsAll);
  // AcceptText returns true when it had to rewrite the text: "3*3" becomes "9.0". "4.0" already
  // has its one decimal, so the next call returns false although the value is taken.
  EXPECT_TRUE(checker.AcceptText(u"3*3"));
  EXPECT_EQ(pane.GetText(), u"9.0");
  EXPECT_FALSE(checker.AcceptText(u"4.0"));
  EXPECT_EQ(checker.GetFloatValue(), 4.0);
}

TEST_F(CheckDataTest, StepsToTheNextMultipleWithinTheBounds)
{
  EntryPane pane;
  VelUICheckDataValue checker(&pane);
  checker.SetStepValue(0.5);
  checker.SetMaxValue(2.0);
  checker.SetUseDigits(0, 4, VelUIUnitManager::kDigitsTrim);
  checker.SetFloatValue(1.0);
  checker.Increment();
  EXPECT_DOUBLE_EQ(checker.GetFloatValue(), 1.5);
  EXPECT_EQ(pane.GetText(), u"1.5");
  // A value very close to a multiple counts as lying on it. 1.4996 therefore steps as if from 1.5
  // and reaches 2.0 instead of stopping at 1.5; 1.5004 goes down to 1.0 in the same way.
  checker.SetFloatValue(1.4996);
  checker.Increment();
  EXPECT_DOUBLE_EQ(checker.GetFloatValue(), 2.0);
  checker.Increment(); // 2.5 is above the maximum
  EXPECT_DOUBLE_EQ(checker.GetFloatValue(), 2.0);
  checker.Decrement();
  EXPECT_DOUBLE_EQ(checker.GetFloatValue(), 1.5);
  checker.SetFloatValue(1.5004);
  checker.Decrement();
  EXPECT_DOUBLE_EQ(checker.GetFloatValue(), 1.0);

  // A step of zero has no multiples to move to and leaves the value alone.
  checker.SetStepValue(0.0);
  checker.Increment();
  EXPECT_DOUBLE_EQ(checker.GetFloatValue(), 1.0);

  // From 1.0 the next multiple of 0.7 is 1.4; integer mode cuts it back to 1, so the value does
  // not move.
  checker.SetStepValue(0.7);
  checker.SetUseDigits(0, 0, VelUIUnitManager::kDigitsInteger);
  checker.Increment(); // 1.4, truncated
  EXPECT_EQ(checker.GetFloatValue(), 1.0);
}

TEST_F(CheckDataTest, CopiesItsTextIntoABoundedBuffer)
{
  VelUICheckDataEntry checker(nullptr);
  // Filled with x so that a missing terminator shows. The size of 4 includes that terminator,
  // which leaves room for "abc".
  Uni16Char buffer[4] = {u'x', u'x', u'x', u'x'};
  checker.GetText(buffer, 4);
  EXPECT_EQ(buffer[0], 0);
  checker.SetText(u"abcdef");
  checker.GetText(buffer, 4);
  EXPECT_EQ(Uni16String(buffer), u"abc");
  EXPECT_EQ(checker.GetClassID(), VelSys::FourCC("basi"));
  EXPECT_EQ(VelUICheckDataValue(nullptr).GetClassID(), VelSys::FourCC("valu"));
}

TEST_F(CheckDataTest, BuffersGrowInStepsOf256)
{
  VelUICheckDataEntry checker(nullptr);
  checker.AdjustDataBuffers(300);
  // The size is read through a static function and may already have been raised by earlier use, so
  // the test checks for a multiple of 256 above 300 rather than for exactly 512.
  EXPECT_EQ(VelUICheckDataEntry::GetDataBufferSize() % 256, 0u);
  EXPECT_GT(VelUICheckDataEntry::GetDataBufferSize(), 300u);
  const unsigned long size = VelUICheckDataEntry::GetDataBufferSize();
  // A smaller request never shrinks the buffers.
  checker.AdjustDataBuffers(10);
  EXPECT_EQ(VelUICheckDataEntry::GetDataBufferSize(), size);
}
