/*
 * Tests how the message pane splits its text into lines, and how it scales, orders and places them
 * when drawing. Drawing goes to a target that writes each operation down as a string in one shared
 * list, and the tests pick out the strings they need by their beginning. The expected numbers
 * follow from the fixed character size of the recording context, so they don't depend on installed
 * fonts.
 */
#include "ControlsTestSupport.h"
#include "VelUI/Controls/VelUIMessagePane.h"
#include "VelUI/Core/VelUIWindow.h"

using namespace VelUI;
using namespace VelUIControlsTest;

namespace {

// Records font sizes and text positions besides what the recording context records.
class TextHalf : public VelUIRecordingDrawingBaseImp {
public:
  // The same list goes to the base and to mLog, so the operations added here stand in true order
  // among those the base records.
  TextHalf(VelUIDrawingBase& drawing, std::vector<std::string>& operations)
      : VelUIRecordingDrawingBaseImp(drawing, operations), mLog(operations)
  {
  }
  // Recorded first and then passed on, so the base still keeps its own state up to date.
  void SetFontSize(double size) override
  {
    mLog.push_back("SetFontSize " + Text(size));
    VelUIRecordingDrawingBaseImp::SetFontSize(size);
  }
  void SetTextPosition(const VelUIDrawingBase::Point& point) override
  {
    mLog.push_back("SetTextPosition " + Text(point));
    VelUIRecordingDrawingBaseImp::SetTextPosition(point);
  }

private:
  std::vector<std::string>& mLog;
};

// The base with the list comes first because bases are built in order: operations must exist
// before TextHalf takes a reference to it. It is also destroyed last.
struct TextTarget : VelUIRecordedOperations, VelUIDrawingBase {
  // Clearing drops whatever building the drawing has already recorded.
  TextTarget() : VelUIDrawingBase(Matrix(), new TextHalf(*this, operations)) { operations.clear(); }
};

class MessagePaneTest : public ControlsTest {
protected:
  // The inner block ends the paint scope before the list is copied, so operations recorded on
  // leaving the scope are part of the result.
  std::vector<std::string> Draw(VelUIMessagePane& pane)
  {
    target.operations.clear();
    {
      VelUIPaintScope scope(pane, target);
      pane.Draw(pane.GetLocalBounds());
    }
    return target.operations;
  }
  // Searching backwards from position 0 can match only at the start, so this is a test for the
  // prefix. The order of the operations is kept.
  static std::vector<std::string> Starting(const std::vector<std::string>& operations, const std::string& prefix)
  {
    std::vector<std::string> found;
    for (const std::string& operation : operations)
      if (operation.rfind(prefix, 0) == 0)
        found.push_back(operation);
    return found;
  }
  // Panes draw only inside a window.
  std::unique_ptr<VelUIWindow> window = std::make_unique<VelUIWindow>(0x100 | 4, FourCC("mesg"), nullptr);
  TextTarget target;
};

} // namespace

TEST_F(MessagePaneTest, TheTextIsSplitAtEveryMarkerKeepingEmptyPieces)
{
  struct Case {
    Uni16String text;
    std::vector<Uni16String> lines;
  };
  // A text with n markers gives n + 1 pieces, so an empty text still gives one empty line and a
  // marker at the end adds one.
  const Case cases[] = {
      {u"A", {u"A"}},
      {u"", {u""}},
      {u"A__NEWLINE____NEWLINE__B", {u"A", u"", u"B"}},
      {u"A__NEWLINE____NEWLINE____NEWLINE__B", {u"A", u"", u"", u"B"}},
      {u"A__NEWLINE__", {u"A", u""}},
  };
  auto* pane = new VelUIMessagePane(window->GetWindowPane());
  MessageLog log;
  pane->AddListener(&log);
  for (const Case& c : cases) {
    pane->SetText(c.text);
    EXPECT_EQ(pane->GetLines(), c.lines);
  }
  // One message for each of the five texts, the empty one included.
  EXPECT_EQ(log.Count(FourCC("pval")), 5);
}

TEST_F(MessagePaneTest, ANewOrEmptyPaneDrawsOnlyTheWhiteBackground)
{
  auto* pane = new VelUIMessagePane(window->GetWindowPane());
  pane->SetSize(400, 300);
  // The first pass draws a pane whose text was never set, the second one whose text was set to
  // empty.
  for (bool empty : {false, true}) {
    if (empty)
      pane->SetText(u"");
    const std::vector<std::string> drawn = Draw(*pane);
    // The rectangle is written with the bottom edge, 300, before the right edge, 400.
    EXPECT_EQ(Starting(drawn, "FillRectangle"), std::vector<std::string>{"FillRectangle 0 0 300 400"});
    EXPECT_TRUE(Starting(drawn, "DrawText").empty());
  }
}

TEST_F(MessagePaneTest, LinesAreScaledToTheSmallerOfHalfTheWidthAndAThirdOfTheHeight)
{
  auto* pane = new VelUIMessagePane(window->GetWindowPane());
  pane->SetSize(400, 300);
  // The recording context measures 8 units a character and 12 high: "abcdefghijkl" is 96 wide.
  pane->SetText(u"abcdefghijkl");
  std::vector<std::string> drawn = Draw(*pane);
  ASSERT_FALSE(Starting(drawn, "SetFontSize").empty());
  const double size = 400.0 / 96.0 * 0.5;
  // The last size set is the one in force for the text, whatever was set before it.
  EXPECT_EQ(Starting(drawn, "SetFontSize").back(), "SetFontSize " + VelUIRecordingDrawingBaseImp::Text(size));
  EXPECT_EQ(Starting(drawn, "DrawText"), std::vector<std::string>{"DrawText abcdefghijkl"});
  EXPECT_EQ(Starting(drawn, "SetFillColor").back(), "SetFillColor 0.784314 0.784314 0.784314 1");

  // Two short lines in a low pane: the height decides. H = 24, gap 15, T = 39.
  pane->SetSize(400, 39);
  pane->SetText(u"ab__NEWLINE__cd");
  drawn = Draw(*pane);
  // The height gives 39 / 39 / 3 = 1/3; the width would allow 400 / 16 × 0.5 = 12.5.
  EXPECT_EQ(Starting(drawn, "SetFontSize").back(), "SetFontSize " + VelUIRecordingDrawingBaseImp::Text(1.0 / 3.0));
  // Drawn last line first, the first line on top.
  EXPECT_EQ(Starting(drawn, "DrawText"), (std::vector<std::string>{"DrawText cd", "DrawText ab"}));
  // The block (39 × 1/3 high) centred: the last line's baseline at 26, the first 27/3 above it.
  EXPECT_EQ(Starting(drawn, "SetTextPosition"),
            (std::vector<std::string>{"SetTextPosition 197.333 26", "SetTextPosition 197.333 17"}));
}
